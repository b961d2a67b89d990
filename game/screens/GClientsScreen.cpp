#include "game/screens/GClientsScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GStoreDressing.h"
#include "game/trade/GSaleVerdict.h"
#include "graphics/GBitmapStore.h"
#include "gui/GDialog.h"
#include "gui/markup/GHtmlLayout.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {

// The player's colour as the markup reader takes it, in the line's tag and
// in the text that greys the line down.
constexpr const char* kPlayerColour = "c=042486";

GString WithoutLineBreaks(const GString& text) {
    GString out = text;
    out.ReplaceAll("\\n", " ");
    return out;
}

// The delay a "say", "message" or "set_client" argument gives before its
// first comma: "pause" waits for the player, a number counts frames (never
// below 0); the rest is the call's argument.
int ReadDelay(const GString& text) {
    if (text == GString("pause")) return GClientsNormalState::kWaitForPlayer;
    const int delay = std::atoi(text.CStr());
    return delay < 0 ? 0 : delay;
}

int Atoi(const GString& text) { return std::atoi(text.CStr()); }

GString Printf(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return GString(text);
}

void SetCaption(GBaseControl* button, const GString& text) {
    if (auto* animator = button ? dynamic_cast<GStTtfButtonAnimator*>(button->GetAnimator()) : nullptr)
        animator->SetText(text);
}

void SetLabelText(GBaseControl* label, const GString& text) {
    if (auto* textLabel = dynamic_cast<GTextLabel*>(label)) textLabel->SetText(text);
}

void Look(GBaseControl* control, bool normal) {
    if (!control) return;
    if (normal)
        control->Unfocus();
    else
        control->Hide();
}

}  // namespace

GString SpeechMarkup(const GString& name, const GString& text, int speaker) {
    std::string line;
    switch (speaker) {
        case kSpeakerPlayer: line = std::string("<F ") + kPlayerColour + " s=14 n=TIMES.TTF> "; break;
        case kSpeakerNarrator: line = "<F c=666666 s=14 n=TIMESI.TTF>"; break;
        default: line = "<F c=1c2e2e s=14 n=TIMES.TTF> "; break;
    }
    // A name the player typed is shown as the text it is.
    if (!name.IsEmpty()) line += EscapeMarkupText(std::string(name.CStr())) + ": ";
    const GString said = WithoutLineBreaks(text);
    if (!said.IsEmpty()) line += std::string(said.CStr());
    line += "</F><BR>";
    GString markup;
    markup.FromUtf8(line.c_str());
    return markup;
}

GString FadedSpeechMarkup(const GString& markup) {
    GString faded = markup;
    faded.ReplaceAll("s=14", "s=12");
    faded.ReplaceAll("c=1c2e2e", "c=6b6b6b");
    faded.ReplaceAll(kPlayerColour, "c=444a70");
    return faded;
}

// --- set-up ---

GGameInterface* GClientsNormalState::Root() const {
    return m_controls ? dynamic_cast<GGameInterface*>(m_controls->GetInterface()) : nullptr;
}

GProfile* GClientsNormalState::Profile() const {
    if (m_profile) return m_profile;
    GGameInterface* root = Root();
    return root ? root->GetProfile() : nullptr;
}

GString GClientsNormalState::InterfaceFolder() const {
    GInterface* ui = m_controls ? m_controls->GetInterface() : nullptr;
    return ui ? ui->GetInterfaceDir() : GString();
}

GBaseControl* GClientsNormalState::Child(const char* name) const {
    return m_controls ? m_controls->FindControl(name) : nullptr;
}

void GClientsNormalState::RemoveGoneVisitors() {
    GProfile* profile = Profile();
    if (!profile) return;
    GArray<GString>& visitors = profile->todaysVisitors;
    for (int i = int(visitors.Count()) - 1; i >= 0; --i) {
        GClientInfo* client = profile->FindClient(visitors[uint32_t(i)]);
        if (!client || !profile->IsClientAvailable(*client, -1)) visitors.Remove(uint32_t(i), 1);
    }
}

int GClientsNormalState::Enter() {
    if (m_leave == kLeaveMenu) RemoveGoneVisitors();
    if (m_leave == kLeaveMenu || m_leave == kLeaveInfo) {
        SlideIn();
        m_leave = kLeaveCustomer;
        SetPanelMotion(1);
    }
    if (m_initialised) return 1;
    m_leave = kLeaveCustomer;
    m_initialised = 1;
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = Root();
    if (GBaseControl* arch = Child("btnTrophyArch"))
        m_trophies.Attach(arch, root, GTrophyPanel::kStep, GTrophyPanel::kWait);

    if (GDictionary* dictionary = root ? root->GetDictionary() : nullptr) {
        m_withWord = dictionary->Lookup(GString("lblWith"));
        m_matchWord = dictionary->Lookup(GString("lblComp"));
    }
    m_fade = kStill;
    m_tooltipAlpha = m_tooltipHeight = m_tooltipDelay = 0;
    if ((m_tooltip = Child("ctToolTip")) != nullptr) {
        if (GCAnimator* animator = m_tooltip->GetAnimator()) animator->SetAlpha(0);
        m_tooltipLabel = Child("lblText");
        if (GBaseControl* frame = Child("lblToolTip"))
            if (frame->GetAnimator()) m_tooltipHeight = frame->GetAnimator()->GetBounds().Height();
    }

    m_client = Child("ctClient");
    if (!m_client || !m_client->GetAnimator()) {
        // Without its panel the screen has nothing to show.
        if (root) {
            if (GHtmlLog* log = root->GetLog()) log->Error("The customer screen has no panel \"ctClient\"");
            root->PostCommand("cmDisappearDialog", "");
        }
        return result;
    }
    m_html = dynamic_cast<GTtfHtmlBox*>(Child("hbHTML"));
    GCAnimator* panel = m_client->GetAnimator();
    m_shownRow = panel->GetPos().y;
    panel->SetPos(panel->GetPos().x, kHiddenRow);
    m_continueButton = Child("btnContinue");
    m_closeButton = Child("btnClose");
    m_respect = Child("pbRespect");
    if (auto* bar = dynamic_cast<GProgressBar*>(m_respect)) bar->SetRange(0, 100);
    m_left = Child("btnLeft");
    m_right = Child("btnRight");
    m_menu = Child("btnMenu");
    m_continuePlaying = Child("btnContinuePlaying");
    // The answers show the customer's texts as they are.
    for (int k = 0; k < kAnswers; ++k) {
        const GString name = Printf("btnAnswer%d", k);
        if (auto* answer = dynamic_cast<GStTtfButtonAnimator*>(
                Child(name.CStr()) ? Child(name.CStr())->GetAnimator() : nullptr)) {
            answer->Caption().SetTranslate(0);
            answer->Edge().SetTranslate(0);
        }
    }

    GProfile* profile = Profile();
    GClientInfo* client = nullptr;
    if (profile) {
        if (profile->todaysVisitors.Count() > 0) {
            client = profile->FindClient(profile->todaysVisitors[0]);
        } else if ((client = profile->PickRandomClient()) != nullptr) {
            profile->todaysVisitors.Add(client->id);
        }
    }
    m_queue.clear();
    if (client && StartClient(client, 1, 1)) {
        ++client->visits;
        profile->AddVisitedClient(client->id);
    }
    FillAnswers(0);
    ShowJewelIcons(0);
    // The store behind the panel, as the main menu shows it.
    if (profile) DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    return result;
}

int GClientsNormalState::StartClient(GClientInfo* client, int clearTranscript, int start) {
    GGameInterface* root = Root();
    GProfile* profile = Profile();
    if (!client || !profile) return 0;
    if (m_client) m_client->Unfocus();
    if (!m_script.StartForClient(client, profile, InterfaceFolder(), root ? root->GetScriptDictionary() : nullptr,
                                 ScramblerKeys::kDialogueScript)) {
        if (root) {
            ShowAlert("Failed to load NPC data");
            root->PostCommand("cmDisappearDialog", "");
        }
        return 0;
    }
    profile->StoreVisitorState(client);
    m_pickerOffset = 0;
    client->currentPatience = client->patience;
    profile->conversation = profile->myJewelry;
    SetNameAvatar();
    SlideIn();
    SetRespectBar(client->respect, 0);
    if (!start) return 1;

    auto split = [](const GString& point, GString* block, GString* entry) {
        const std::string text = std::string(point.CStr());
        const size_t dot = text.find('.');
        std::string name = dot == std::string::npos ? std::string() : text.substr(dot + 1);
        name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
        block->FromUtf8(text.substr(0, dot).c_str());
        entry->FromUtf8(name.c_str());
    };
    GString block, entry;
    if (!client->nextPoint.IsEmpty()) {
        if (clearTranscript) m_lastSpeech = m_transcript = GString();
        split(client->nextPoint, &block, &entry);
        entry = m_script.GetEntryName(block, m_script.FindEntry(block, entry));
        client->nextPoint = GString();
    } else if (!client->savedPoint.IsEmpty()) {
        if (!client->scriptInUse.IsEmpty()) m_script.LoadSavedFile(InterfaceFolder(), ScramblerKeys::kDialogueScript);
        split(client->savedPoint, &block, &entry);
        profile->soldToday = client->sold;
        m_transcript = client->history;
        ShowTranscript();
    } else {
        const int count = m_script.GetEntryCount(GString(GClientScript::kCommonBlock));
        if (count <= 0) {
            if (root) {
                char text[300];
                std::snprintf(text, sizeof text, "Failed to get common block in file: %s",
                              client->script.CStr());
                ShowAlert(text);
            }
            return 0;
        }
        block = GString(GClientScript::kCommonBlock);
        entry = m_script.GetEntryName(block, m_random.Next() % count);
    }
    GScriptCall jump;
    jump.prefix = block;
    jump.name = entry;
    jump.delay = kPaused;
    m_queue.push_back(jump);
    m_continue = 1;
    return 1;
}

void GClientsNormalState::CompileActions(const std::vector<GScriptCall>& calls, int pauseEmpty) {
    GClientInfo* client = GetClient();
    for (const GScriptCall& drawn : calls) {
        GScriptCall call = drawn;
        const std::string name = std::string(call.name.CStr());
        if (call.argument.IsEmpty()) {
            call.delay = pauseEmpty ? kWaitForPlayer : 0;
            m_queue.push_back(call);
        } else if (name == "respect") {
            call.delay = kRespectDelay;
            m_queue.push_back(call);
        } else if (name == "discount") {
            // A percentage: outside 0..100 it would raise prices or make them negative.
            if (client) client->discount = std::clamp(Atoi(call.argument), 0, 100);
        } else if (name == "rich") {
            if (client) client->rich = std::max(0, client->rich + Atoi(call.argument));
        } else if (name == "next_point") {
            if (client) client->nextPoint = call.argument;
        } else if (name == "say" || name == "message" || name == "set_client") {
            const std::string argument = std::string(call.argument.CStr());
            const size_t comma = argument.find(',');
            call.delay = 0;
            if (comma != std::string::npos) {
                GString delay;
                delay.FromUtf8(argument.substr(0, comma).c_str());
                call.delay = ReadDelay(delay);
                call.argument.FromUtf8(argument.substr(comma + 1).c_str());
            }
            m_queue.push_back(call);
        } else if (name == "set_info") {
            const std::string argument = std::string(call.argument.CStr());
            const size_t comma = argument.find(',');
            const int index = std::atoi(argument.substr(0, comma).c_str());
            const std::string text = comma == std::string::npos ? std::string() : argument.substr(comma + 1);
            if (client && index >= 0 && !text.empty()) {
                GArray<GString> parts = SplitList(client->info, ";");
                GString item;
                item.FromUtf8(text.c_str());
                if (uint32_t(index) >= parts.Count())
                    parts.Add(item);
                else
                    parts.InsertAt(item, uint32_t(index));
                client->info = JoinList(parts, ";");
            }
        } else if (name == "block") {
            m_script.Block(Atoi(call.argument));
        } else if (name == "file") {
            m_script.LoadFile(InterfaceFolder(), call.argument, ScramblerKeys::kDialogueScript);
        } else {
            call.delay = call.argument == GString("pause") ? kWaitForPlayer : ReadDelay(call.argument);
            m_queue.push_back(call);
        }
    }
}

// --- the conversation ---

void GClientsNormalState::ShowTranscript() {
    if (!m_html) return;
    GString page("<BODY> ");
    page += m_transcript;
    page += m_lastSpeech;
    page += GString(" </BODY>");
    m_html->SetTextScrollToEnd(page);
}

void GClientsNormalState::AppendSpeech(const GString& name, const GString& text, int speaker) {
    m_transcript += m_lastSpeech;
    m_lastSpeech = SpeechMarkup(name, text, speaker);
    ShowTranscript();
    m_lastSpeech = FadedSpeechMarkup(m_lastSpeech);
    if (GGameInterface* root = Root()) root->PlaySound(kMessageSound, 1);
}

void GClientsNormalState::FillAnswers(int show) {
    GBaseControl* buttons[kAnswers];
    const int count = m_script.GetAnswerCount(m_block, m_entry);
    for (int k = 0; k < kAnswers; ++k) {
        buttons[k] = Child(Printf("btnAnswer%d", k).CStr());
        m_answers[size_t(k)] = k < count ? m_script.GetAnswerText(m_block, m_entry, k, true) : GString();
        SetCaption(buttons[k], m_answers[size_t(k)]);
    }
    const int pickerBefore = m_pickerShown;
    for (int k = 0; k < kAnswers; ++k) {
        if (!buttons[k]) continue;
        const GString& caption = m_answers[size_t(k)];
        if (caption == GString("%PURPOSE%"))
            ShowJewelIcons(show);
        else if (k == 0)
            ShowJewelIcons(0);
        const bool hide = (show && m_pickerShown && (k == 0 || caption.IsEmpty())) || !show || caption.IsEmpty();
        Look(buttons[k], !hide);
    }
    // The answers below the picker trade places with the ones beside it.
    if (pickerBefore != m_pickerShown) {
        GBaseControl* one = buttons[1];
        GBaseControl* two = buttons[2];
        if (one && two && one->GetAnimator() && two->GetAnimator()) {
            const GPoint a = one->GetAnimator()->GetPos(), b = two->GetAnimator()->GetPos();
            one->GetAnimator()->SetPos(b.x, b.y);
            two->GetAnimator()->SetPos(a.x, a.y);
        }
    }
}

void GClientsNormalState::DisableAnswers() {
    for (int k = 0; k < kAnswers; ++k) {
        GBaseControl* button = Child(Printf("btnAnswer%d", k).CStr());
        if (!button) continue;
        const GString& caption = m_answers[size_t(k)];
        if (caption == GString("%PURPOSE%")) HideJewelIcons();
        if ((m_pickerShown && k == 0) || caption.IsEmpty())
            button->Hide();
        else
            button->Disable();
    }
}

const GJewelryInfo* GClientsNormalState::PickerJewel(int slot) const {
    GProfile* profile = Profile();
    const int index = m_pickerOffset + slot;
    if (!profile || index < 0 || index >= int(profile->conversation.Count())) return nullptr;
    return profile->FindJewelry(profile->conversation[uint32_t(index)]);
}

void GClientsNormalState::ShowJewelIcons(int show) {
    m_pickerShown = show;
    if (show) m_arrowRepeat = 0;
    GProfile* profile = Profile();
    const int count = profile ? int(profile->conversation.Count()) : 0;
    if (m_pickerOffset > count - kPickerSlots) m_pickerOffset = count - kPickerSlots;
    if (m_pickerOffset < 0) m_pickerOffset = 0;
    GGameInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const GClientInfo* client = GetClient();
    for (int i = 0; i < kPickerSlots; ++i) {
        GBaseControl* icon = Child(Printf("btnIcon%d", i).CStr());
        GBaseControl* back = Child(Printf("lblIconBack%d", i).CStr());
        GBaseControl* price = Child(Printf("txtPrice%d", i).CStr());
        const GJewelryInfo* jewel = PickerJewel(i);
        m_iconJewels[size_t(i)] = jewel ? jewel->id : GString();
        m_iconPrices[size_t(i)] = GString();
        if (!jewel) {
            // An empty slot, or a jewel the data does not know: its back only.
            Look(icon, false);
            Look(price, false);
            Look(back, show != 0);
            continue;
        }
        if (auto* animator = icon ? dynamic_cast<GIconButtonAnimator*>(icon->GetAnimator()) : nullptr)
            animator->SetIcon(int16_t(store ? store->FindBitmap(jewel->icon.CStr()) : -1));
        const int discount = client ? std::clamp(int(client->discount), 0, 100) : 0;
        m_iconPrices[size_t(i)] = Printf("$%d", DiscountedPrice(jewel->price, discount));
        SetLabelText(price, m_iconPrices[size_t(i)]);
        Look(icon, show != 0);
        Look(back, show != 0);
        Look(price, show != 0);
    }
    if (show) {
        for (GBaseControl* arrow : {m_left, m_right})
            if (arrow && !arrow->IsHover()) arrow->Unfocus();
        if (count > kPickerSlots) {
            if (m_left && m_pickerOffset == 0) m_left->Disable();
            if (m_right && m_pickerOffset + kPickerSlots >= count) m_right->Disable();
        } else {
            if (m_left) m_left->Disable();
            if (m_right) m_right->Disable();
        }
    } else {
        Look(m_left, false);
        Look(m_right, false);
    }
    if (m_fade == kStill) StartTooltipFadeOut();
}

void GClientsNormalState::HideJewelIcons() {
    for (int i = 0; i < kPickerSlots; ++i) {
        GBaseControl* icon = Child(Printf("btnIcon%d", i).CStr());
        if (icon && !icon->IsHidden()) icon->Disable();
        if (GBaseControl* price = Child(Printf("txtPrice%d", i).CStr())) price->Disable();
    }
    if (m_left) m_left->Disable();
    if (m_right) m_right->Disable();
    if (m_fade == kStill) StartTooltipFadeOut();
}

void GClientsNormalState::StartTooltipFadeOut() {
    m_fade = kFadingOut;
    m_tooltipDelay = 0;
}

void GClientsNormalState::ShowJewelTooltip(int slot) {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (!profile || !client || slot < 0 || slot >= kPickerSlots) return;
    const GJewelryInfo* jewel = profile->FindJewelry(m_iconJewels[size_t(slot)]);
    if (!jewel) return;
    GString gems;
    for (uint32_t g = 0; g < jewel->gems.Count(); ++g) {
        GString word = profile->GetTypeText(0, jewel->gems[g], GString("t"));
        if (word.IsEmpty()) word = profile->GetTypeText(0, jewel->gems[g], GString("a"));
        if (g) gems += GString(", ");
        gems += word;
    }
    std::string text = std::string(profile->GetTypeText(1, jewel->type, GString("a")).CStr()) + " " + std::string(m_withWord.CStr()) + " " +
                       std::string(gems.CStr());
    if (!client->wishedJewelry.IsEmpty()) {
        const int percent =
            MatchPercent(*client, profile->FindJewelry(client->wishedJewelry), jewel, m_random);
        if (percent >= 0) text += " \\n" + std::string(m_matchWord.CStr()) + " " + std::to_string(percent) + "%";
    }
    m_tooltipText.FromUtf8(text.c_str());
    GBaseControl* icon = Child(Printf("btnIcon%d", slot).CStr());
    if (m_tooltip && m_tooltip->GetAnimator() && icon && icon->GetAnimator()) {
        const GPoint at = icon->GetAnimator()->GetPos();
        m_tooltip->GetAnimator()->SetPos(at.x, int16_t(at.y - m_tooltipHeight));
    }
    m_fade = kFadingIn;
    m_tooltipDelay = m_tooltipAlpha == 0 ? kTooltipDelay : 0;
    SetLabelText(m_tooltipLabel, m_tooltipText);
}

void GClientsNormalState::UpdateTooltip() {
    if (m_tooltipDelay > 0) --m_tooltipDelay;
    if (m_fade == kFadingIn && m_tooltipDelay == 0) {
        m_tooltipAlpha = std::min(255, m_tooltipAlpha + kFadeStep);
        if (m_tooltipAlpha == 255) m_fade = kStill;
    } else if (m_fade == kFadingOut) {
        m_tooltipAlpha = std::max(0, m_tooltipAlpha - kFadeStep);
        if (m_tooltipAlpha == 0) m_fade = kStill;
    } else {
        return;
    }
    if (m_tooltip && m_tooltip->GetAnimator()) m_tooltip->GetAnimator()->SetAlpha(uint8_t(m_tooltipAlpha));
}

void GClientsNormalState::SetNameAvatar() {
    Look(m_continueButton, false);
    Look(m_closeButton, false);
    GClientInfo* client = GetClient();
    if (!client) return;
    GGameInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    if (GBaseControl* avatar = Child("lblAvatar")) {
        const int picture = store ? store->FindBitmap(client->avatar.CStr()) : -1;
        auto* animator = dynamic_cast<GStStaticLabelAnimator*>(avatar->GetAnimator());
        if (picture >= 0 && animator) {
            animator->SetFrame(int16_t(picture));
            avatar->Unfocus();
        } else {
            avatar->Hide();
        }
    }
    SetLabelText(Child("lblName"), client->name);
}

void GClientsNormalState::SetRespectBar(int respect, int flash) {
    auto* bar = dynamic_cast<GProgressBar*>(m_respect);
    if (!bar) return;
    bar->SetProgress(100 - respect);
    if (flash)
        if (auto* animator = dynamic_cast<GFlashProgressBarAnimator*>(bar->GetAnimator())) animator->StartFlash(3);
}

// --- every frame ---

int GClientsNormalState::Update() {
    GCAnimator* panel = m_client ? m_client->GetAnimator() : nullptr;
    if (panel && m_motion == kSlidingIn) {
        const GPoint at = panel->GetPos();
        if (at.y - kSlideStep > m_shownRow) {
            panel->SetPos(at.x, int16_t(at.y - kSlideStep));
        } else {
            panel->SetPos(at.x, int16_t(m_shownRow));
            m_motion = kAtRest;
            if (GClientInfo* client = GetClient()) SetRespectBar(client->respect, 0);
        }
    } else if (panel && m_motion == kSlidingOut) {
        const GPoint at = panel->GetPos();
        if (at.y + kSlideStep < kHiddenRow) {
            panel->SetPos(at.x, int16_t(at.y + kSlideStep));
        } else {
            panel->SetPos(at.x, kHiddenRow);
            PanelOut();
        }
    } else if (m_motion == kAtRest) {
        const size_t before = m_queue.size();
        RunQueue();
        if (m_pickerShown) PickerArrows();
        if (before > 0 && m_queue.empty()) {
            Look(m_menu, true);
            Look(m_continuePlaying, true);
        }
        if (!m_queue.empty()) {
            if (m_menu) m_menu->Disable();
            if (m_continuePlaying) m_continuePlaying->Disable();
        }
    }
    UpdateTooltip();
    m_trophies.Update();
    return GMovedPanelsNormalState::Update();
}

void GClientsNormalState::PanelOut() {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (m_leave == kLeaveCustomer) {
        m_motion = kAtRest;
        EndVisit();
    } else if (m_leave == kLeaveMenu) {
        m_motion = kAtRest;
        if (client && profile) {
            client->history = m_transcript;
            if (profile->soldToday.Count() > 0) client->sold = profile->soldToday;
            client->savedPoint = m_block;
            client->savedPoint += GString(".");
            client->savedPoint += m_script.GetEntryName(m_block, m_entry);
            profile->StoreVisitorState(client);
            // An interrupted visit is on disk at once, as a sale is.
            profile->Save();
        }
    } else {
        m_motion = kAtRest;
    }
}

void GClientsNormalState::EndVisit() {
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    GGameInterface* root = Root();
    if (!profile) return;
    if (client) {
        client->history = m_transcript;
        client->history += m_lastSpeech;
        client->wishedJewelry = client->offeredJewelry = client->savedPoint = GString();
        client->discount = 0;
        client->sold = profile->soldToday;
        profile->StoreVisitorState(client);
    }
    if (profile->todaysVisitors.Count() > 0) profile->todaysVisitors.Remove(0, 1);
    RemoveGoneVisitors();
    if (profile->todaysVisitors.Count() == 0) {
        const int most = profile->maxClients > 0 ? profile->maxClients : 1;
        profile->PickVisitors(m_random.Next() % most + 1, profile->todaysVisitors);
    }
    // A finished visit is on disk at once, as a sale is.
    profile->Save();
    if (root) {
        root->PostCommand("cmDisappearDialog", "");
        if (profile->soldToday.Count() > 0) root->PostCommand("cmShowDialog", "sold.xml");
    }
}

void GClientsNormalState::PickerArrows() {
    if (m_arrowRepeat > 2) {
        if (m_left && m_left->IsHover() && m_left->IsStatePressed()) {
            --m_pickerOffset;
            ShowJewelIcons(1);
        } else if (m_right && m_right->IsHover() && m_right->IsStatePressed()) {
            ++m_pickerOffset;
            ShowJewelIcons(1);
        }
    } else {
        ++m_arrowRepeat;
    }
}

void GClientsNormalState::RunQueue() {
    for (size_t i = 0; i < m_queue.size(); ++i) {
        GScriptCall& call = m_queue[i];
        if (call.delay == kWaitForPlayer && !m_continue) {
            Look(call.name == GString("exit") ? m_closeButton : m_continueButton, true);
            bool paused = false;
            for (const GScriptCall& other : m_queue) paused = paused || other.delay == kPaused;
            if (!paused) call.delay = kPaused;
            continue;
        }
        if (call.delay == 0 || ((call.delay == kPaused || call.delay == kWaitForPlayer) && m_continue)) {
            RunCall(i);
            return;
        }
        if (call.delay > 0) --call.delay;
        return;
    }
}

void GClientsNormalState::RunCall(size_t index) {
    GScriptCall call = m_queue[index];
    if (call.delay == kPaused) {
        Look(m_continueButton, false);
        Look(m_closeButton, false);
        m_continue = 0;
    }
    GClientInfo* client = GetClient();
    GProfile* profile = Profile();
    GGameInterface* root = Root();
    std::vector<GScriptCall> drawn;
    const std::string name = std::string(call.name.CStr());
    auto remove = [this, index]() {
        if (index < m_queue.size()) m_queue.erase(m_queue.begin() + long(index));
    };
    if (name == "exit") {
        CustomerLeaves();
        return;
    }
    if (name == "respect") {
        m_script.AddRespect(Atoi(call.argument));
        const int respect = m_script.GetRespect();
        SetRespectBar(respect, 1);
        if (respect == 0) {
            m_queue.clear();
            SpeakRandomEntry("NO_RESPECT", drawn, false);
            CompileActions(drawn, 0);
            return;
        }
    } else if (name == "say" || name == "message") {
        GDictionary* words = root ? root->GetScriptDictionary() : nullptr;
        const GString text = m_script.Expand(words ? words->Lookup(call.argument) : call.argument, true);
        if (name == "say")
            AppendSpeech(profile ? profile->GetDefaultProfileName() : GString(), text, kSpeakerPlayer);
        else
            AppendSpeech(GString(), text, kSpeakerNarrator);
    } else if (name == "set_client") {
        GClientInfo* other = profile ? profile->FindClient(call.argument) : nullptr;
        if (other) {
            if (client) {
                client->savedPoint = client->scriptInUse = GString();
                profile->StoreVisitorState(client);
            }
            if (StartClient(other, 0, 0)) {
                ++other->visits;
                profile->AddVisitedClient(other->id);
            }
            if (profile->todaysVisitors.Count() > 0)
                profile->todaysVisitors[0] = other->id;
            else
                profile->todaysVisitors.Add(other->id);
            FillAnswers(0);
            ShowJewelIcons(0);
        }
    } else if (name == "answer") {
        SpeakVerdict(drawn);
    } else if (name == "sold") {
        if (client && profile)
            SellOfferedJewel(*client, *profile, call.argument, root, &m_trophies);
        m_continue = 1;
        m_pickerOffset = 0;
    } else {
        Jump(call.prefix, call.name, drawn);
    }
    remove();
    CompileActions(drawn, 0);
}

void GClientsNormalState::CustomerLeaves() {
    if (GClientInfo* client = GetClient()) {
        client->wishedJewelry = client->offeredJewelry = client->savedPoint = client->scriptInUse = GString();
        client->discount = 0;
    }
    m_leave = kLeaveCustomer;
    SlideOut();
    if (GProfile* profile = Profile()) profile->conversation.Clear();
    m_queue.clear();
}

void GClientsNormalState::Jump(const GString& block, const GString& name, std::vector<GScriptCall>& drawn) {
    GClientInfo* client = GetClient();
    const GString target = block.IsEmpty() ? m_block : block;
    const int entry = m_script.FindEntry(target, name);
    m_block = target;
    m_entry = entry;
    AppendSpeech(client ? client->name : GString(), m_script.GetEntryText(target, entry, true), kSpeakerCustomer);
    m_script.GetEntryActions(drawn, target, entry);
    if (m_script.GetAnswerCount(target, entry) == 0) {
        FillAnswers(0);
        m_continue = 0;
    } else {
        FillAnswers(1);
    }
}

bool GClientsNormalState::SpeakRandomEntry(const char* block, std::vector<GScriptCall>& drawn, bool fromPlayer) {
    const GString name(block);
    const int count = m_script.GetEntryCount(name);
    GProfile* profile = Profile();
    GClientInfo* client = GetClient();
    if (count <= 0) {
        // A script without the block: the customer leaves as after "exit".
        if (GGameInterface* root = Root())
            if (GHtmlLog* log = root->GetLog()) log->Error("A customer's script has no block %s", name.CStr());
        CustomerLeaves();
        return false;
    }
    const int entry = m_random.Next() % count;
    if (fromPlayer) {
        m_script.GetEntryActions(drawn, name, entry);
        AppendSpeech(profile ? profile->GetDefaultProfileName() : GString(), m_script.GetEntryText(name, entry, true),
                     kSpeakerPlayer);
        return true;
    }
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

bool GClientsNormalState::SpeakVerdict(std::vector<GScriptCall>& drawn) {
    GClientInfo* client = GetClient();
    GProfile* profile = Profile();
    if (!client || !profile) return false;
    const GString verdict = DecideVerdict(*client, profile->jewelry, m_random);
    if (verdict.IsEmpty()) return false;
    return SpeakRandomEntry(verdict.CStr(), drawn, false);
}

// --- the player ---

int GClientsNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    const std::string name = std::string(control->GetName().CStr());
    GProfile* profile = Profile();
    if (name.rfind("btnAnswer", 0) == 0 && name.size() == 10) {
        const int k = name[9] - '0';
        if (k < 0 || k >= kAnswers) return 1;
        AppendSpeech(profile ? profile->GetDefaultProfileName() : GString(), m_answers[size_t(k)], kSpeakerPlayer);
        std::vector<GScriptCall> drawn;
        m_script.GetAnswerActions(drawn, m_block, m_entry, k);
        CompileActions(drawn, 0);
        DisableAnswers();
    } else if (name.rfind("btnIcon", 0) == 0) {
        const int slot = name.size() == 8 ? name[7] - '0' : -1;
        GClientInfo* client = GetClient();
        if (slot < 0 || slot >= kPickerSlots || !client) return 1;
        client->offeredJewelry = m_iconJewels[size_t(slot)];
        std::vector<GScriptCall> drawn;
        SpeakRandomEntry("HAVE_PURPOSE", drawn, true);
        CompileActions(drawn, 0);
        DisableAnswers();
        HideJewelIcons();
    } else if (name == "btnLeft" || name == "btnRight") {
        m_arrowRepeat = 4;
    } else if (name == "btnContinue" || name == "btnClose") {
        m_continue = 1;
    } else if (name == "btnInfo") {
        m_leave = kLeaveInfo;
        SlideOut();
        SetPanelMotion(-1);
    } else if (name == "btnMenu" || name == "btnContinuePlaying") {
        m_leave = kLeaveMenu;
        SlideOut();
        SetPanelMotion(-1);
    }
    return 1;
}

int GClientsNormalState::OnPointerMove(int x, int y) {
    const int result = GMovedPanelsNormalState::OnPointerMove(x, y);
    int hovered = -1;
    for (int i = 0; i < kPickerSlots && hovered < 0; ++i) {
        GBaseControl* icon = Child(Printf("btnIcon%d", i).CStr());
        if (icon && !icon->IsHidden() && !icon->IsDisabled() && icon->HitTest(x, y)) hovered = i;
    }
    if (hovered >= 0) {
        if (m_fade != kFadingIn || m_tooltipText.IsEmpty()) ShowJewelTooltip(hovered);
    } else if (m_tooltipAlpha > 0 || m_fade == kFadingIn) {
        StartTooltipFadeOut();
    }
    return result;
}

int GClientsNormalState::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    if (!m_pickerShown) return 0;
    GProfile* profile = Profile();
    const int count = profile ? int(profile->conversation.Count()) : 0;
    if (delta > 0) {
        if (m_pickerOffset + kPickerSlots < count) ++m_pickerOffset;
    } else if (m_pickerOffset > 0) {
        --m_pickerOffset;
    }
    ShowJewelIcons(1);
    return 1;
}
