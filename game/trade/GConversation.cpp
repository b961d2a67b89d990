/*
 * Runs one customer's visit. Begin picks the visitor, and StartClient loads her script and queues
 * a paused jump to where the talk begins. CompileActions applies the calls that act at once and
 * queues the rest. RunQueue hands at most one queued call a frame to RunCall, which speaks through
 * Jump, SpeakRandomEntry or AppendSpeech and passes the calls it draws back to CompileActions.
 * m_continue and m_linesAlone are shared by the queue and the player's actions: Answer, Offer and
 * Continue reset the count of lines spoken alone. PanelOut either ends the visit or stores it at
 * SavedPoint, depending on m_leave.
 */
#include "game/trade/GConversation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GDictionary.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "game/app/GProfile.h"
#include "game/trade/GSaleVerdict.h"
#include "game/trade/GVisitors.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

// The player's colour as the markup reader takes it, in the line's tag and
// in the text that greys the line down.
constexpr const char* kPlayerColour = "c=042486";

// Replaces the two characters backslash and n, not a real newline.
GString WithoutLineBreaks(const GString& text) {
    GString out = text;
    out.ReplaceAll("\\n", " ");
    return out;
}

// The delay a "say", "message" or "set_client" argument gives before its
// first comma: "pause" waits for the player, a number counts frames (from 0
// to the longest delay); the rest is the call's argument.
int ReadDelay(const GString& text) {
    // atoi gives 0 for text that is not a number, so "soon" runs at once. "500" clamps to 200 and
    // "-5" to 0, so only "pause" yields a negative marker.
    if (text == GString("pause")) return GConversation::kWaitForPlayer;
    return std::clamp(std::atoi(text.CStr()), 0, GConversation::kLongestDelay);
}

int Atoi(const GString& text) { return std::atoi(text.CStr()); }

// "BLOCK.entry": the block before the first dot, the entry after it with
// any further dots dropped.
void SplitPoint(const GString& point, GString* block, GString* entry) {
    // For "SHOP.greet.2" the block is "SHOP" and the entry is "greet2". Without a dot the whole
    // text is the block and the entry is empty.
    const std::string text = std::string(point.CStr());
    const size_t dot = text.find('.');
    std::string name = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    block->FromUtf8(text.substr(0, dot).c_str());
    entry->FromUtf8(name.c_str());
}

}  // namespace

GString SpeechMarkup(const GString& name, const GString& text, int speaker) {
    std::string line;
    switch (speaker) {
        // The player's tag carries kPlayerColour so that FadedSpeechMarkup can find and replace
        // it.
        case kSpeakerPlayer: line = std::string("<F ") + kPlayerColour + " s=14 n=TIMES.TTF> "; break;
        case kSpeakerNarrator: line = "<F c=666666 s=14 n=TIMESI.TTF>"; break;
        default: line = "<F c=1c2e2e s=14 n=TIMES.TTF> "; break;
    }
    // A name the player typed is shown as the text it is.
    if (!name.IsEmpty()) line += EscapeMarkupText(std::string(name.CStr())) + ": ";
    // An empty text leaves only the name and the closing tag.
    const GString said = WithoutLineBreaks(text);
    if (!said.IsEmpty()) line += std::string(said.CStr());
    line += "</F><BR>";
    GString markup;
    markup.FromUtf8(line.c_str());
    return markup;
}

// The narrator's colour is not replaced, so her lines only shrink.
GString FadedSpeechMarkup(const GString& markup) {
    GString faded = markup;
    faded.ReplaceAll("s=14", "s=12");
    faded.ReplaceAll("c=1c2e2e", "c=6b6b6b");
    faded.ReplaceAll(kPlayerColour, "c=444a70");
    return faded;
}

GConversation::GConversation() = default;

void GConversation::SetContext(const GConversationContext& context) {
    m_context = context;
    m_script.SetLog(context.log);
}

// --- the visit ---

GClientInfo* GConversation::Begin() {
    // The queue is emptied before the start. The visit is counted only when StartClient succeeds,
    // but the client is returned either way.
    GProfile* profile = Profile();
    GClientInfo* client = profile ? NextVisitor(*profile) : nullptr;
    m_queue.clear();
    if (client && StartClient(client, 1, 1)) {
        ++client->visits;
        NoteVisit(*profile, client->id);
    }
    return client;
}

bool GConversation::ComeBack() {
    // Only a return from the menu drops the visitors who can no longer come. When the customer
    // left, m_leave stays as it is and the panel stays down.
    if (m_leave == kLeaveMenu && Profile()) RemoveGoneVisitors(*Profile());
    if (m_leave != kLeaveMenu && m_leave != kLeaveInfo) return false;
    m_leave = kLeaveCustomer;
    return true;
}

// The script is loaded and the state stored before any place is looked for. With start 0, as
// set_client uses it, nothing is queued and the talk does not move.
int GConversation::StartClient(GClientInfo* client, int clearTranscript, int start) {
    GProfile* profile = Profile();
    if (!client || !profile) return 0;
    if (!m_script.StartForClient(client, profile, m_context.interfaceFolder, m_context.scriptDictionary,
                                 ScramblerKeys::kDialogueScript)) {
        VisitorRefused(*profile, client->id, m_random);
        m_view->Alert("Failed to load NPC data", true);
        return 0;
    }
    profile->StoreVisitorState(client);
    client->currentPatience = client->patience;
    profile->conversation = profile->myJewelry;
    m_view->CustomerComes();
    if (!start) return 1;

    GString block, entry;
    bool placed = false;
    if (!client->nextPoint.IsEmpty()) {
        // The next point is cleared before the lookup, so it is used once even when it names no
        // entry.
        const GString point = client->nextPoint;
        client->nextPoint = GString();
        SplitPoint(point, &block, &entry);
        placed = m_script.FindEntry(block, entry) >= 0;
        if (placed && clearTranscript) {
            m_lastSpeech = m_transcript = GString();
            m_talkShown = false;
        }
        if (!placed) UnknownPlace(*client, point);
    } else if (!client->savedPoint.IsEmpty()) {
        // A saved file is loaded only when she was talking from a script other than her own.
        if (!client->scriptInUse.IsEmpty())
            m_script.LoadSavedFile(m_context.interfaceFolder, ScramblerKeys::kDialogueScript);
        SplitPoint(client->savedPoint, &block, &entry);
        placed = m_script.FindEntry(block, entry) >= 0;
        // Resuming restores the sales and the transcript and shows them at once, before any line
        // is spoken.
        if (placed) {
            profile->soldToday = client->sold;
            m_transcript = client->history;
            m_view->ShowTalk(m_transcript, m_lastSpeech);
            m_talkShown = true;
        } else {
            UnknownPlace(*client, client->savedPoint);
            ForgetPlace(*client);
        }
    }
    // Falls back to a random entry of the common block. If the block is empty the start fails,
    // even though the script was already loaded and her state stored.
    if (!placed) {
        const int count = m_script.GetEntryCount(GString(GClientScript::kCommonBlock));
        if (count <= 0) {
            char text[300];
            std::snprintf(text, sizeof text, "Failed to get common block in file: %s", client->script.CStr());
            m_view->Alert(text, false);
            return 0;
        }
        block = GString(GClientScript::kCommonBlock);
        entry = m_script.GetEntryName(block, m_random.Next() % count);
    }
    GScriptCall jump;
    jump.prefix = block;
    jump.name = entry;
    // The jump is queued as kPaused with m_continue set, so the next RunQueue runs it at once.
    // RunCall then clears m_continue for the next pause.
    jump.delay = kPaused;
    m_queue.push_back(jump);
    m_continue = 1;
    m_linesAlone = 0;
    return 1;
}

void GConversation::UnknownPlace(const GClientInfo& client, const GString& point) const {
    LogOrDefault(m_context.log)
        .Error("The place %s of %s names no entry of her script %s; her visit starts afresh", point.CStr(),
               client.name.CStr(), client.scriptInUse.CStr());
}

void GConversation::ForgetPlace(GClientInfo& client) {
    // Read before scriptInUse is overwritten, because afterwards the two always match.
    const bool otherScript = client.scriptInUse != client.script;
    client.savedPoint.Clear();
    client.ResetConversation();
    client.discount = 0;
    client.scriptInUse = client.script;
    // The stored record keeps a place until another one replaces it.
    if (GProfile* profile = Profile()) {
        GClientInfo* record = profile->GetVisitor(client.name);
        // Skipped when the record is this same object, which was cleared just above.
        if (record && record != &client) {
            record->savedPoint.Clear();
            record->ResetConversation();
        }
    }
    if (otherScript) m_script.LoadFile(m_context.interfaceFolder, client.script, ScramblerKeys::kDialogueScript);
}

void GConversation::PanelOut() {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    // kLeaveInfo stores nothing: the talk stays where it is until the player comes back.
    if (m_leave == kLeaveCustomer) {
        EndVisit();
    } else if (m_leave == kLeaveMenu) {
        if (client && profile) {
            client->history = m_transcript;
            // An empty day's list does not wipe sales stored with an earlier interrupted visit.
            if (profile->soldToday.Count() > 0) client->sold = profile->soldToday;
            client->savedPoint = SavedPoint();
            profile->StoreVisitorState(client);
            // An interrupted visit is on disk at once, as a sale is.
            profile->Save();
        }
    }
}

// m_block is set once an entry has been spoken. FindEntry's -1 for a missing entry makes the place
// empty. The result "BLOCK.entry" is read back by SplitPoint in StartClient.
GString GConversation::SavedPoint() const {
    GString block = m_block, entry;
    if (!block.IsEmpty()) {
        // A jump to no entry leaves the talk nowhere to come back to.
        if (m_entry < 0 || m_entry >= m_script.GetEntryCount(m_block)) return GString();
        entry = m_script.GetEntryName(m_block, m_entry);
    } else if (!m_queue.empty() && m_queue[0].delay == kPaused && !m_queue[0].prefix.IsEmpty() &&
               m_script.FindEntry(m_queue[0].prefix, m_queue[0].name) >= 0) {
        // Gone before her first line: she comes back to it.
        block = m_queue[0].prefix;
        // The first queued call is still the opening paused jump, for example "SHOP.greet".
        entry = m_queue[0].name;
    } else {
        return GString();
    }
    block += GString(".");
    block += entry;
    return block;
}

void GConversation::EndVisit() {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (!profile) return;
    if (client) {
        client->history = m_transcript;
        // m_lastSpeech already holds the faded form of the last line.
        client->history += m_lastSpeech;
        // Clears the place, wish, offer and discount so that her next visit starts afresh. Unlike
        // PanelOut, sold is overwritten even when nothing sold today.
        client->wishedJewelry = client->offeredJewelry = client->savedPoint = GString();
        client->discount = 0;
        client->sold = profile->soldToday;
        profile->StoreVisitorState(client);
    }
    VisitorLeft(*profile, m_random);
    // A finished visit is on disk at once, as a sale is.
    profile->Save();
    // VisitOver comes only after the save.
    m_view->VisitOver(profile->soldToday.Count() > 0);
}

// --- the talk ---

void GConversation::SetInfo(GClientInfo& client, const GString& argument) {
    const std::string text = std::string(argument.CStr());
    const size_t comma = text.find(',');
    // "1,likes rubies" puts the item into the parts at index 1, and "9,x" with fewer parts appends
    // it. Without a comma the item is empty and nothing changes. A non-number index reads as 0.
    const int index = std::atoi(text.substr(0, comma).c_str());
    const std::string item = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    if (index < 0 || item.empty()) return;
    GArray<GString> parts = SplitList(client.info, ";");
    GString value;
    value.FromUtf8(item.c_str());
    if (uint32_t(index) >= parts.Count())
        parts.Add(value);
    else
        parts.InsertAt(value, uint32_t(index));
    const GString info = JoinList(parts, ";");
    // The length is checked on the joined result, so an overlong note drops the whole change.
    if (info.Length() > GProfile::kLongestNote) {
        LogOrDefault(m_context.log)
            .Error("The note about %s would grow past %u characters with \"%s\"; it is kept as it was",
                   client.name.CStr(), GProfile::kLongestNote, value.CStr());
        return;
    }
    client.info = info;
    // The note under her name keeps what her talk adds for later runs.
    if (GProfile* profile = Profile()) profile->SetInfo(client.name, client.info);
}

void GConversation::CompileActions(const std::vector<GScriptCall>& calls, int pauseEmpty) {
    GClientInfo* client = GetClient();
    for (const GScriptCall& drawn : calls) {
        GScriptCall call = drawn;
        const std::string name = std::string(call.name.CStr());
        // Any call with an empty argument is queued whatever its name. RunCall then treats an
        // unknown name as a jump to the entry of that name.
        if (call.argument.IsEmpty()) {
            call.delay = pauseEmpty ? kWaitForPlayer : 0;
            m_queue.push_back(call);
        } else if (name == "respect") {
            // The delay is fixed at ten frames; the argument stays the amount that RunCall adds to
            // respect.
            call.delay = kRespectDelay;
            m_queue.push_back(call);
        } else if (name == "discount") {
            // A percentage: outside 0..100 it would raise prices or make them negative.
            if (client) client->discount = std::clamp(Atoi(call.argument), 0, 100);
        } else if (name == "rich") {
            // Wealth is floored at 0: "-50" on 20 gives 0.
            if (client) client->rich = std::max(0, client->rich + Atoi(call.argument));
        } else if (name == "next_point") {
            // Her record keeps the place: a longer one names no entry.
            if (call.argument.Length() > GProfile::kLongestPlace) {
                GString shown = call.argument;
                shown.CutTo(GProfile::kLongestPlace);
                LogOrDefault(m_context.log)
                    .Error("The place \"%s...\" where the talk of %s goes on next is longer than %u characters; it "
                           "is left out",
                           shown.CStr(), client ? client->name.CStr() : "", GProfile::kLongestPlace);
            } else if (client) {
                client->nextPoint = call.argument;
            }
        } else if (name == "say" || name == "message" || name == "set_client") {
            const std::string argument = std::string(call.argument.CStr());
            const size_t comma = argument.find(',');
            // "pause,HELLO" waits for the player and says HELLO, and "30,HELLO" waits 30 frames.
            // Without a comma the call runs at once and the whole argument is the text.
            call.delay = 0;
            if (comma != std::string::npos) {
                GString delay;
                delay.FromUtf8(argument.substr(0, comma).c_str());
                call.delay = ReadDelay(delay);
                call.argument.FromUtf8(argument.substr(comma + 1).c_str());
            }
            m_queue.push_back(call);
        } else if (name == "set_info") {
            if (client) SetInfo(*client, call.argument);
        } else if (name == "block") {
            m_script.Block(Atoi(call.argument));
        } else if (name == "file") {
            m_script.LoadFile(m_context.interfaceFolder, call.argument, ScramblerKeys::kDialogueScript);
        } else {
            // Any other call takes its whole argument as the delay, so "exit" with "50" waits 50
            // frames.
            call.delay = call.argument == GString("pause") ? kWaitForPlayer : ReadDelay(call.argument);
            m_queue.push_back(call);
        }
    }
}

void GConversation::AppendSpeech(const GString& name, const GString& text, int speaker) {
    // The previous line, already faded, moves into the transcript. The new line is shown at full
    // size and then stored faded for the next append.
    m_transcript += m_lastSpeech;
    m_lastSpeech = SpeechMarkup(name, text, speaker);
    // The first line of a talk shows the whole talk; later ones only add to it.
    if (m_talkShown)
        m_view->AddToTalk(m_transcript, m_lastSpeech);
    else
        m_view->ShowTalk(m_transcript, m_lastSpeech);
    m_talkShown = true;
    m_lastSpeech = FadedSpeechMarkup(m_lastSpeech);
    m_view->LineSpoken();
}

void GConversation::FillAnswers(int show) {
    const int count = m_script.GetAnswerCount(m_block, m_entry);
    for (int k = 0; k < kAnswers; ++k)
        m_answers[size_t(k)] = k < count ? m_script.GetAnswerText(m_block, m_entry, k, true) : GString();
    m_view->ShowAnswers(show);
}

void GConversation::RunQueue() {
    for (size_t i = 0; i < m_queue.size(); ++i) {
        GScriptCall& call = m_queue[i];
        // On its first frame a waiting call shows the pause and becomes kPaused, unless another
        // call is already paused. From then on the kPaused call stops the loop until the player
        // goes on.
        if (call.delay == kWaitForPlayer && !m_continue) {
            m_view->ShowPause(call.name == GString("exit"));
            bool paused = false;
            for (const GScriptCall& other : m_queue) paused = paused || other.delay == kPaused;
            if (!paused) call.delay = kPaused;
            continue;
        }
        // Only the first call in line that does not wait for the player runs or counts down.
        if (call.delay == 0 || ((call.delay == kPaused || call.delay == kWaitForPlayer) && m_continue)) {
            RunCall(i);
            return;
        }
        // A delay of 2 counts 2→1, then 1→0, and the call runs on the third frame.
        if (call.delay > 0) --call.delay;
        return;
    }
}

void GConversation::RunCall(size_t index) {
    // A copy, because the branches below may clear or grow m_queue.
    GScriptCall call = m_queue[index];
    if (call.delay == kPaused) {
        m_view->HidePause();
        // Clearing m_continue makes the next pause wait for the player again.
        m_continue = 0;
    }
    GClientInfo* client = GetClient();
    GProfile* profile = Profile();
    std::vector<GScriptCall> drawn;
    const std::string name = std::string(call.name.CStr());
    auto remove = [this, index]() {
        if (index < m_queue.size()) m_queue.erase(m_queue.begin() + long(index));
    };
    if (name == "exit") {
        CustomerLeaves();
        // Returns without remove; CustomerLeaves has already emptied the queue.
        return;
    }
    // Checked before any call but "exit" runs, so the 33rd line in a row is never spoken.
    if (m_linesAlone >= kMostLinesAlone) {
        // The script goes round without the player: the customer goes.
        LogOrDefault(m_context.log)
            .Error("The dialogue script %s of %s spoke %d lines in a row without the player; she leaves",
                   client ? client->scriptInUse.CStr() : "", client ? client->name.CStr() : "", m_linesAlone);
        CustomerLeaves();
        return;
    }
    if (name == "respect") {
        m_script.AddRespect(Atoi(call.argument));
        const int respect = m_script.GetRespect();
        m_view->ShowRespect(respect, 1);
        if (respect == 0) {
            // Returns before remove, so the NO_RESPECT calls just queued are not erased at this
            // index.
            m_queue.clear();
            SpeakRandomEntry("NO_RESPECT", drawn, false);
            CompileActions(drawn, 0);
            return;
        }
    } else if (name == "say" || name == "message") {
        GDictionary* words = m_context.scriptDictionary;
        // The argument is looked up as a dictionary key when a dictionary is set, then expanded.
        const GString text = m_script.Expand(words ? words->Lookup(call.argument) : call.argument, true);
        if (name == "say")
            AppendSpeech(profile ? profile->GetDefaultProfileName() : GString(), text, kSpeakerPlayer);
        else
            AppendSpeech(GString(), text, kSpeakerNarrator);
    } else if (name == "set_client") {
        GClientInfo* other = profile ? profile->FindClient(call.argument) : nullptr;
        if (other) {
            if (client) {
                // The customer handed over loses her place and script in her stored record.
                client->savedPoint = client->scriptInUse = GString();
                profile->StoreVisitorState(client);
            }
            // Started with start 0, so her talk goes on from the current queue. Her place is only
            // put back into nextPoint for a later visit.
            if (StartClient(other, 0, 0)) {
                // A talk of her own that the player left for the menu is
                // given up for this one, which ends with her place emptied:
                // her next visit starts where her own talk stood, not afresh.
                if (other->nextPoint.IsEmpty()) other->nextPoint = other->savedPoint;
                // The customer she takes over from has had her visit.
                if (client && client != other) profile->NoteLeftToday(client->id);
                ++other->visits;
                NoteVisit(*profile, other->id);
                // The new customer takes the first slot of today's visitors.
                if (profile->todaysVisitors.Count() > 0)
                    profile->todaysVisitors[0] = other->id;
                else
                    profile->todaysVisitors.Add(other->id);
            }
            // Answers and picker are hidden whenever the customer is found, even when her start
            // failed.
            FillAnswers(0);
            m_view->ShowPicker(0);
        }
    } else if (name == "answer") {
        SpeakVerdict(drawn);
    } else if (name == "sold") {
        if (client && profile)
            SellOfferedJewel(*client, *profile, call.argument, m_context.root, m_context.announcer);
        // Setting m_continue lets a queued pause pass after a sale.
        m_continue = 1;
        m_view->PickerToStart();
    } else {
        Jump(call.prefix, call.name, drawn);
    }
    // The bounds check in remove covers a queue emptied meanwhile, as when a missing block makes
    // the customer leave.
    remove();
    // New calls join behind the ones still waiting.
    CompileActions(drawn, 0);
}

void GConversation::CustomerLeaves() {
    if (GClientInfo* client = GetClient()) {
        // Clearing scriptInUse means her next start uses her own script.
        client->wishedJewelry = client->offeredJewelry = client->savedPoint = client->scriptInUse = GString();
        client->discount = 0;
    }
    // kLeaveCustomer makes PanelOut end the visit rather than store it.
    m_leave = kLeaveCustomer;
    m_view->PanelDown();
    if (GProfile* profile = Profile()) profile->conversation.Clear();
    m_queue.clear();
}

void GConversation::Jump(const GString& block, const GString& name, std::vector<GScriptCall>& drawn) {
    GClientInfo* client = GetClient();
    // An empty block stays in the current one.
    const GString target = block.IsEmpty() ? m_block : block;
    const int entry = m_script.FindEntry(target, name);
    m_block = target;
    // A missing entry is kept as -1, which makes SavedPoint empty.
    m_entry = entry;
    ++m_linesAlone;
    AppendSpeech(client ? client->name : GString(), m_script.GetEntryText(target, entry, true), kSpeakerCustomer);
    m_script.GetEntryActions(drawn, target, entry);
    // An entry without answers hides them and clears m_continue, so a following pause waits for
    // the player.
    if (m_script.GetAnswerCount(target, entry) == 0) {
        FillAnswers(0);
        m_continue = 0;
    } else {
        FillAnswers(1);
    }
}

bool GConversation::SpeakRandomEntry(const char* block, std::vector<GScriptCall>& drawn, bool fromPlayer) {
    const GString name(block);
    const int count = m_script.GetEntryCount(name);
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (count <= 0) {
        // A script without the block: the customer leaves as after "exit".
        LogOrDefault(m_context.log).Error("A customer's script has no block %s", name.CStr());
        CustomerLeaves();
        return false;
    }
    const int entry = m_random.Next() % count;
    // A player's line counts no line alone and leaves m_block and m_entry, and with them the
    // answers, as they were.
    if (fromPlayer) {
        m_script.GetEntryActions(drawn, name, entry);
        AppendSpeech(profile ? profile->GetDefaultProfileName() : GString(), m_script.GetEntryText(name, entry, true),
                     kSpeakerPlayer);
        return true;
    }
    ++m_linesAlone;
    // The current entry moves only to an entry with answers, since Answer reads its actions from
    // m_block and m_entry.
    if (m_script.GetAnswerCount(name, entry) > 0) {
        m_block = name;
        m_entry = entry;
        FillAnswers(1);
    } else {
        FillAnswers(0);
    }
    m_script.GetEntryActions(drawn, name, entry);
    AppendSpeech(client ? client->name : GString(), m_script.GetEntryText(name, entry, true), kSpeakerCustomer);
    return true;
}

bool GConversation::SpeakVerdict(std::vector<GScriptCall>& drawn) {
    GClientInfo* client = GetClient();
    GProfile* profile = Profile();
    if (!client || !profile) return false;
    // The verdict names the block to speak from; empty means nothing is said.
    const GString verdict = DecideVerdict(*client, profile->jewelry, m_random);
    if (verdict.IsEmpty()) return false;
    return SpeakRandomEntry(verdict.CStr(), drawn, false);
}

// --- the player ---

void GConversation::Answer(int k) {
    if (k < 0 || k >= kAnswers) return;
    // Any answer resets the count of customer lines spoken alone.
    m_linesAlone = 0;
    GProfile* profile = Profile();
    AppendSpeech(profile ? profile->GetDefaultProfileName() : GString(), m_answers[size_t(k)], kSpeakerPlayer);
    std::vector<GScriptCall> drawn;
    // The text comes from m_answers as FillAnswers expanded it; the actions come from the current
    // entry.
    m_script.GetAnswerActions(drawn, m_block, m_entry, k);
    CompileActions(drawn, 0);
}

void GConversation::Offer(const GString& jewelId) {
    GClientInfo* client = GetClient();
    if (!client) return;
    m_linesAlone = 0;
    client->offeredJewelry = jewelId;
    std::vector<GScriptCall> drawn;
    // If her script lacks HAVE_PURPOSE, the customer leaves and CompileActions gets no calls.
    SpeakRandomEntry("HAVE_PURPOSE", drawn, true);
    CompileActions(drawn, 0);
}
