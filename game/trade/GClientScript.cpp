/*
 * Runs the store customer's dialogue script. Files are read only by plain name and size-checked
 * before reading, then descrambled and parsed into blocks. The blocks reach the rest of the
 * program through entry and answer lookups that share a current block. Expand draws "(a|b)"
 * choices and then replaces "&kind[...]" substitutions. Through Substitute it writes the wish, the
 * price bounds and the check flags into the customer's record. StartForClient must come first,
 * because it sets the client, profile and dictionary that Substitute, Block and ChooseFavorite
 * read. Every random draw comes from m_random.
 */
#include "game/trade/GClientScript.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScrambler.h"
#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

// Block raises a customer whose respect is below 5 back to 50.
constexpr int kLowestRespect = 5, kRestoredRespect = 50;
// A customer blocked past this many levels, but below the "never" range,
// comes back at this progress index.
constexpr int kLatestReturn = 93, kNeverReturn = 1000;

// How much of a text a log line quotes.
constexpr uint32_t kShownChars = 48;

// Saturates a 64-bit sum into int, so a huge block count cannot wrap to a negative level.
int Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v); }

// A half-open range; an empty or reversed range gives an empty string.
GString Sub(const GString& text, uint32_t from, uint32_t to) {
    return from < to ? text.Substring(from, to - from) : GString();
}

// At most kShownChars of text[from, to), as a log line quotes it.
GString Quoted(const GString& text, uint32_t from, uint32_t to) {
    // The end is computed in 64 bits so that from plus 49 cannot wrap. At most kShownChars+1
    // characters are copied before the cut.
    GString quoted = Sub(text, from, uint32_t(std::min<uint64_t>(to, uint64_t(from) + kShownChars + 1)));
    quoted.CutTo(kShownChars);
    return quoted;
}

// Returns -1 when c is absent or from is at or past the end.
int FindChar(const GString& text, char16_t c, uint32_t from) {
    for (uint32_t i = from; i < text.Length(); ++i)
        if (text.At(i) == c) return int(i);
    return -1;
}

// Calls visit(start, end) for every non-empty piece of text[from, to)
// between the separators, in order, until it answers false.
template <class Visit>
void ForEachPiece(const GString& text, uint32_t from, uint32_t to, char16_t separator, Visit visit) {
    uint32_t start = from;
    // i runs up to and including to, so the last piece closes at the end. Adjacent separators give
    // empty pieces, and those are skipped. For example, "a||b" over 0..4 visits (0,1) and (3,4).
    for (uint32_t i = from; i <= to; ++i) {
        if (i < to && text.At(i) != separator) continue;
        if (i > start && !visit(start, i)) return;
        start = i + 1;
    }
}

// The player's name as text of the conversation's markup: it cannot open a
// tag.
GString MarkupSafe(const GString& name) {
    GString text;
    // Escaping the name as markup text keeps a name holding '<' from opening a tag in the talk.
    text.FromUtf8(EscapeMarkupText(name.CStr()).c_str());
    return text;
}

}  // namespace

bool GClientScript::IsPlainFileName(const GString& name) {
    if (name.IsEmpty() || name.Length() > GProfile::kLongestId || name == "." || name == "..") return false;
    for (uint32_t i = 0; i < name.Length(); ++i)
        if (name.At(i) == u'/' || name.At(i) == u'\\') return false;
    return true;
}

bool GClientScript::ReadScript(const GString& interfaceFolder, const GString& file, int key, GScriptBlocks& blocks) {
    GHtmlLog& log = LogOrDefault(m_log);
    if (!IsPlainFileName(file)) {
        log.Error("A dialogue script was refused: \"%s\" is no plain file name of at most %u characters",
                  file.CStr(), GProfile::kLongestId);
        return false;
    }
    const std::string path = std::string(interfaceFolder.CStr()) + kScriptsFolder + file.CStr();
    // The size is checked before reading, so an oversized script is never loaded into memory.
    const long length = FileSize(path.c_str());
    if (length > long(GScriptLimits::kMostBytes)) {
        log.Error("The dialogue script %s was refused: it holds %ld bytes, more than %zu", file.CStr(), length,
                  GScriptLimits::kMostBytes);
        return false;
    }
    size_t size = 0;
    std::unique_ptr<char[]> data(ReadWholeFile(path.c_str(), &size));
    // No data counts as success only for a zero-length file; the blocks then stay empty.
    if (!data) return length == 0;  // an empty script holds nothing
    // A key of 0, or an empty read, skips descrambling.
    if (key && size) DescrambleData(data.get(), nullptr, uint32_t(size), key);
    std::string refusal;
    if (!ParseScript(data.get(), size, blocks, &refusal)) {
        log.Error("The dialogue script %s was refused: %s", file.CStr(), refusal.c_str());
        return false;
    }
    return true;
}

bool GClientScript::LoadText(const char* data, size_t size) {
    m_blocks.Clear();
    if (ParseScript(data, size, m_blocks)) return true;
    // Cleared again so that a parse which fails midway leaves no partial blocks.
    m_blocks.Clear();
    return false;
}

int GClientScript::LoadFile(const GString& interfaceFolder, const GString& file, int key) {
    // Parsing into a local object leaves m_blocks and scriptInUse untouched when reading fails.
    GScriptBlocks blocks;
    if (!ReadScript(interfaceFolder, file, key, blocks)) return 0;
    m_blocks = std::move(blocks);
    if (m_client) m_client->scriptInUse = file;
    return 1;
}

int GClientScript::LoadFile(GGameInterface* root, const GString& file, int key) {
    if (!root) return 0;
    // A log already set by SetLog is kept; the root's log is used only when none is set.
    if (!m_log) m_log = root->GetLog();
    return LoadFile(root->GetInterfaceDir(), file, key);
}

int GClientScript::LoadSavedFile(GGameInterface* root, int key) {
    if (!root) return 0;
    if (!m_log) m_log = root->GetLog();
    return LoadSavedFile(root->GetInterfaceDir(), key);
}

int GClientScript::LoadSavedFile(const GString& interfaceFolder, int key) {
    if (!m_client) return 0;
    GString file = m_client->scriptInUse;
    if (!IsPlainFileName(file)) {
        LogOrDefault(m_log).Error("The saved dialogue script \"%s\" of %s is no plain file name; %s is read instead",
                                  file.CStr(), m_client->name.CStr(), m_client->script.CStr());
        // When the fallback succeeds, LoadFile also writes this name into scriptInUse, replacing
        // the refused one.
        file = m_client->script;
    }
    return LoadFile(interfaceFolder, file, key);
}

int GClientScript::StartForClient(GClientInfo* client, GProfile* profile, GGameInterface* root, int key) {
    if (!root) return 0;
    // Unlike LoadFile, this always replaces any log set before with the root's.
    m_log = root->GetLog();
    return StartForClient(client, profile, root->GetInterfaceDir(), root->GetScriptDictionary(), key);
}

int GClientScript::StartForClient(GClientInfo* client, GProfile* profile, const GString& interfaceFolder,
                                  GDictionary* dictionary, int key) {
    // The client is stored before the null checks, so even a failing call changes which record the
    // other methods touch.
    m_client = client;
    if (!client || !profile) return 0;
    GScriptBlocks blocks;
    // The script is read before any conversation state is cleared, so a missing or refused script
    // leaves the blocks and the current entry as they were.
    if (!ReadScript(interfaceFolder, client->script, key, blocks)) return 0;
    m_blocks = std::move(blocks);
    m_currentBlock.Clear();
    m_currentEntry = -1;

    m_profile = profile;
    // Every conversation fact is reset first. RestoreVisitorState then puts back what earlier
    // visits stored, such as savedPoint, which the next steps test.
    client->minPrice = client->maxPrice = -1;
    client->savedPoint.Clear();
    client->sold.Clear();
    client->offeredJewelry.Clear();
    client->wishedJewelry.Clear();
    client->discount = 0;
    ResetChecks();
    profile->RestoreVisitorState(client);
    // An interrupted talk goes on in the script it had turned to.
    if (client->savedPoint.IsEmpty() || client->scriptInUse.IsEmpty()) client->scriptInUse = client->script;
    // A visit that takes up a talk where it was interrupted talks about the
    // same piece; a new one about the next.
    ChooseFavorite(!client->savedPoint.IsEmpty());
    // The dictionary is set last; Lookup returns keys unchanged until it is set.
    m_dictionary = dictionary;
    profile->TakeNote(*client);
    return 1;
}

void GClientScript::ChooseFavorite(bool sameAsBefore) {
    // The next favourite (or, taking up a talk, the same one) that the
    // customer has not bought yet; the last one when she has them all.
    const GArray<GString>& favorites = m_client->favorites;
    const int64_t count = favorites.Count();
    m_favorite.Clear();
    // This is computed in 64 bits so that a lastFavorite of INT_MAX plus 1 cannot overflow.
    // Out-of-range values restart at 0. For example, with 3 favourites and lastFavorite 2, a new
    // visit gives 3, which becomes 0.
    int64_t i = int64_t(m_client->lastFavorite) + (sameAsBefore ? 0 : 1);
    if (i < 0 || i >= count) i = 0;
    m_client->lastFavorite = int(i);
    // The walk stops at the first favourite not bought, or at the last index. With no favourites
    // it never runs, and m_favorite stays empty.
    while (i < count) {
        m_favorite = favorites[uint32_t(i)];
        if (!m_profile->VisitorHistoryContains(m_client->name, m_favorite) || i == count - 1) break;
        m_client->lastFavorite = int(++i);
    }
    // The walk stopped at the last favourite although she bought it: she
    // asks for the first one she has not bought, if any is left.
    if (m_favorite.IsEmpty() || !m_profile->VisitorHistoryContains(m_client->name, m_favorite)) return;
    // Favourites before the walk's start are searched here. For example, with 3 favourites, a
    // start at 1, and 1 and 2 bought, the walk ends on 2 and this loop picks 0 if she has not
    // bought it. If all are bought, the last one stays.
    for (int64_t first = 0; first < count; ++first) {
        if (m_profile->VisitorHistoryContains(m_client->name, favorites[uint32_t(first)])) continue;
        m_client->lastFavorite = int(first);
        m_favorite = favorites[uint32_t(first)];
        return;
    }
}

// --- the blocks ---

const std::vector<GScriptEntry>* GClientScript::Entries(const GString& block) const {
    // An empty name means the current block, set by GetEntryText.
    return m_blocks.Find(block.IsEmpty() ? m_currentBlock : block);
}

const GScriptEntry* GClientScript::Entry(const GString& block, int entry) const {
    const std::vector<GScriptEntry>* entries = Entries(block);
    // Negative or too-large indices, like an unknown block, give nullptr.
    if (!entries || entry < 0 || size_t(entry) >= entries->size()) return nullptr;
    return &(*entries)[size_t(entry)];
}

// Without a dictionary, the key itself is the text.
GString GClientScript::Lookup(const GString& key) const { return m_dictionary ? m_dictionary->Lookup(key) : key; }

GString GClientScript::GetEntryText(const GString& block, int entry, bool expand) {
    const GScriptEntry* e = Entry(block, entry);
    if (!e) return GString(kNull);
    // The block and entry become current only for a valid entry; an empty block name keeps the
    // current block.
    if (!block.IsEmpty()) m_currentBlock = block;
    m_currentEntry = entry;
    const GString text = Lookup(e->text);
    // Entry texts expand non-quietly and may set the checks; answer texts expand quietly.
    return expand ? Expand(text, false) : text;
}

GString GClientScript::GetEntryName(const GString& block, int entry) const {
    const GScriptEntry* e = Entry(block, entry);
    return e ? e->name : GString(kNull);
}

int GClientScript::FindEntry(const GString& block, const GString& name) const {
    const std::vector<GScriptEntry>* entries = Entries(block);
    if (!entries) return -1;
    // Duplicate names resolve to the lowest index.
    for (size_t i = 0; i < entries->size(); ++i)
        if ((*entries)[i].name == name) return int(i);
    return -1;
}

GString GClientScript::GetAnswerText(const GString& block, int entry, int answer, bool expand) {
    const GScriptEntry* e = Entry(block, entry);
    if (!e || answer < 0 || size_t(answer) >= e->answers.size()) return GString(kNull);
    const GString text = Lookup(e->answers[size_t(answer)].text);
    return expand ? Expand(text, true) : text;
}

int GClientScript::GetEntryCount(const GString& block) const {
    const std::vector<GScriptEntry>* entries = Entries(block);
    return entries ? int(entries->size()) : 0;
}

int GClientScript::GetAnswerCount(const GString& block, int entry) const {
    const GScriptEntry* e = Entry(block, entry);
    return e ? int(e->answers.size()) : 0;
}

void GClientScript::DrawActions(std::vector<GScriptCall>& out, const GScriptActionList& actions) {
    for (const GScriptAction& action : actions) {
        if (action.calls.empty()) continue;
        // One of the action's alternatives is drawn by index below its count. An action with no
        // alternatives adds nothing.
        out.push_back(action.calls[size_t(m_random.NextBelow(int32_t(action.calls.size())))]);
    }
}

int GClientScript::GetEntryActions(std::vector<GScriptCall>& out, const GString& block, int entry) {
    if (const GScriptEntry* e = Entry(block, entry)) DrawActions(out, e->actions);
    // Always 1, even when the entry is invalid.
    return 1;
}

int GClientScript::GetAnswerActions(std::vector<GScriptCall>& out, const GString& block, int entry, int answer) {
    const GScriptEntry* e = Entry(block, entry);
    if (e && answer >= 0 && size_t(answer) < e->answers.size()) DrawActions(out, e->answers[size_t(answer)].actions);
    return 1;
}

// --- the conversation ---

GString GClientScript::Expand(const GString& text, bool quiet) {
    // What is left out past kMostExpandedChars, and a substitution of more
    // than two arguments, are each logged once for the text.
    bool cutLogged = false, extraLogged = false;
    // At most one cut line is logged per Expand call, whichever pass cuts.
    auto logCut = [&](const GString& at) {
        if (cutLogged) return;
        cutLogged = true;
        LogOrDefault(m_log).Error("The talk's text \"%s\" grows past %u characters%s%s; what follows is left out",
                                  Quoted(text, 0, text.Length()).CStr(), kMostExpandedChars,
                                  at.IsEmpty() ? "" : " at the substitution &", Quoted(at, 0, at.Length()).CStr());
    };
    // The sum is taken in 64 bits so that a long piece cannot wrap past the limit check.
    auto full = [](const GString& built, uint32_t more) {
        return uint64_t(built.Length()) + more > kMostExpandedChars;
    };

    // Pass 1: "(a|b|c)" becomes one of its non-empty alternatives, drawn.
    GString chosen;
    const uint32_t n = text.Length();
    for (uint32_t i = 0; i < n; ++i) {
        const char16_t c = text.At(i);
        // A '(' that is the text's last character is copied literally.
        if (c != u'(' || i + 1 == n) {
            if (full(chosen, 1)) {
                logCut(GString());
                break;
            }
            chosen.AppendChar(c);
            continue;
        }
        const int close = FindChar(text, u')', i + 1);
        // With no ')', the '(' is dropped, the rest is copied, and pass 1 ends. For example, "a(b"
        // gives "ab".
        if (close < 0) {
            const GString rest = Sub(text, i + 1, n);
            if (full(chosen, rest.Length())) {
                logCut(GString());
                break;
            }
            chosen += rest;
            break;
        }
        // The alternatives are counted and the drawn one is copied, so a
        // choice costs no more than its own text whatever it holds. A
        // choice of nothing but empty alternatives yields nothing.
        int32_t count = 0;
        // Choices do not nest: the first ')' closes the choice. So "(a(b)c)" draws from "a(b", and
        // "c)" is copied as plain text.
        ForEachPiece(text, i + 1, uint32_t(close), u'|', [&](uint32_t, uint32_t) {
            ++count;
            return true;
        });
        // "(|)" counts no pieces, so it yields nothing, and i still jumps past the ')'.
        if (count > 0) {
            int32_t drawn = m_random.NextBelow(count);
            ForEachPiece(text, i + 1, uint32_t(close), u'|', [&](uint32_t from, uint32_t to) {
                // drawn counts down across the non-empty pieces; the piece where it reaches zero
                // is copied, and the walk stops.
                if (drawn-- > 0) return true;
                if (full(chosen, to - from))
                    logCut(GString());
                else
                    chosen += Sub(text, from, to);
                return false;
            });
            // A cut inside a choice ends pass 1, so nothing after the cut is copied.
            if (cutLogged) break;
        }
        i = uint32_t(close);
    }

    // Pass 2: "&kind[first,second]" becomes what the kind gives.
    GString out;
    const uint32_t m = chosen.Length();
    for (uint32_t i = 0; i < m; ++i) {
        const char16_t c = chosen.At(i);
        if (c != u'&') {
            if (full(out, 1)) {
                logCut(GString());
                break;
            }
            out.AppendChar(c);
            continue;
        }
        const uint32_t at = i;
        // The kind runs up to the next '[' anywhere later in the text. With no '[', the rest of
        // the text is the kind and the pass ends.
        const int open = FindChar(chosen, u'[', i + 1);
        GString kind, arguments;
        if (open < 0) {
            kind = Sub(chosen, i + 1, m);
            i = m;
        } else {
            kind = Sub(chosen, i + 1, uint32_t(open));
            const int close = FindChar(chosen, u']', uint32_t(open) + 1);
            // A missing ']' makes the arguments run to the end of the text.
            const uint32_t end = close < 0 ? m : uint32_t(close);
            arguments = Sub(chosen, uint32_t(open) + 1, end);
            i = end;
        }
        // The first argument is the piece before the first comma; the second
        // is the piece after it only when there are exactly two pieces, so
        // "&p[-1,300,x]" reads as "&p[-1]". More pieces than two are logged
        // once for the text.
        const int comma = FindChar(arguments, u',', 0);
        // Exactly one comma means exactly two arguments.
        const bool two = comma >= 0 && FindChar(arguments, u',', uint32_t(comma) + 1) < 0;
        if (comma >= 0 && !two && !extraLogged) {
            extraLogged = true;
            LogOrDefault(m_log).Error("The substitution \"%s\" has more than two arguments; only its first is read",
                                      Quoted(chosen, at, i < m ? i + 1 : m).CStr());
        }
        const GString word = Substitute(kind, comma < 0 ? arguments : Sub(arguments, 0, uint32_t(comma)),
                                        two ? Sub(arguments, uint32_t(comma) + 1, arguments.Length()) : GString(),
                                        quiet);
        // A word that would pass the limit is dropped whole, and the log names the substitution's
        // kind.
        if (full(out, word.Length())) {
            logCut(kind);
            break;
        }
        out += word;
    }
    return out;
}

GString GClientScript::Substitute(const GString& kind, const GString& first, const GString& second, bool quiet) {
    // A missing profile gives an empty word; the player's name is escaped, and the client's name
    // below is returned as stored.
    if (kind == "player") return m_profile ? MarkupSafe(m_profile->GetDefaultProfileName()) : GString();
    if (!m_client) return GString();
    GClientInfo& c = *m_client;
    if (kind == "client") return c.name;

    // The jewel the substitution is about.
    const bool talkAbout = first == "talk_about" && !c.offeredJewelry.IsEmpty();
    GString id;
    // "favorite", or an empty first argument, means the chosen favourite when she has any
    // favourites. Any other value is used as the id literally.
    if (talkAbout)
        id = c.offeredJewelry;
    else if ((first.IsEmpty() || first == "favorite") && !c.favorites.IsEmpty())
        id = m_favorite;
    else
        id = first;
    const bool price = kind == "p" || kind == "ph";
    // Every non-price kind outside talk_about records the wish, including kinds that later give no
    // word.
    if (!talkAbout && !price) {
        // Her record keeps the wish: a word longer than a piece's id names
        // no piece, and she then wishes none.
        const bool named = id.Length() <= GProfile::kLongestId;
        c.wishedJewelry = named ? id : GString();
        if (!named)
            LogOrDefault(m_log).Error("A text names the piece %s wishes \"%s...\", longer than a piece's id (%u "
                                      "characters); she wishes none",
                                      c.name.CStr(), Quoted(id, 0, id.Length()).CStr(), GProfile::kLongestId);
    }
    const GJewelryInfo* jewel = m_profile ? m_profile->FindJewelry(id) : nullptr;

    if (price) {
        const bool shown = kind == "p";
        GString out;
        // Quiet expansion and talk_about mentions leave checkPrice unset.
        if (!talkAbout && !quiet) c.checkPrice = 1;
        // The upper bound from the jewel...
        if (id == "-1") {
            // "-1" clears the upper bound only when the second argument is "-1" or empty;
            // otherwise maxPrice is kept.
            if (!talkAbout && (second == "-1" || second.IsEmpty())) c.maxPrice = -1;
        } else if (jewel) {
            if (!talkAbout) c.maxPrice = jewel->price;
            if (shown) out += GString(jewel->price, 10);
        } else if (!talkAbout) {
            // An id that names no piece is read as a number for the upper bound.
            c.maxPrice = id.ToInt(10);
            if (shown) out += GString(c.maxPrice, 10);
        }
        // ... the lower one from the second argument.
        const GJewelryInfo* low = m_profile ? m_profile->FindJewelry(second) : nullptr;
        if (second == "-1") {
            if (!talkAbout) c.minPrice = -1;
        } else if (low) {
            if (!talkAbout) c.minPrice = low->price;
            // The lower bound is shown only when no upper bound is set.
            if (shown && c.maxPrice == -1) out += GString(low->price, 10);
        } else if (!talkAbout && !second.IsEmpty()) {
            c.minPrice = second.ToInt(10);
            if (shown && c.maxPrice == -1) out += GString(c.minPrice, 10);
        }
        return out;
    }

    // The gem, type and article kinds need a known piece; otherwise they give nothing.
    if (!jewel) return GString();
    int table = kTableGems;
    GString word;
    if (kind == "g" || kind == "gh") {
        if (talkAbout) {
            // Talking about the offered piece: the wished gem where the
            // piece has it.
            const GJewelryInfo* wished = m_profile->FindJewelry(c.wishedJewelry);
            // She names the gem of her wished piece when the offered piece has it, else the
            // offered piece's first gem. With no wished piece known, nothing is said.
            if (!wished) return GString();
            if (!wished->gems.IsEmpty() && ListContains(jewel->gems, wished->gems[0]))
                word = wished->gems[0];
            else if (!jewel->gems.IsEmpty())
                word = jewel->gems[0];
        } else {
            if (!jewel->gems.IsEmpty()) word = jewel->gems[0];
            // The checkGem flag is raised even when the piece has no gem.
            if (!quiet) c.checkGem = 1;
        }
    } else if (kind == "t" || kind == "th") {
        table = kTableTypes;
        word = jewel->type;
        if (!talkAbout && !quiet) c.checkType = 1;
    } else if (kind == "i") {
        table = kTableArticlesIn;
        if (!jewel->articlesIn.IsEmpty()) word = jewel->articlesIn[0];
    } else if (kind == "d") {
        table = kTableArticlesDe;
        if (!jewel->articlesDe.IsEmpty()) word = jewel->articlesDe[0];
    } else {
        return GString();
    }
    // A jewel without that gem or article has no word.
    if (kind == "gh" || kind == "th" || word.IsEmpty()) return GString();
    return m_profile->GetTypeText(table, word, second, GString("a"));
}

void GClientScript::ResetChecks() {
    if (!m_client) return;
    m_client->checkGem = m_client->checkType = m_client->checkPrice = 0;
}

void GClientScript::AddRespect(int amount) {
    if (!m_client) return;
    // Summed in 64 bits and clamped to 0..100. For example, 95 plus 10 gives 100.
    const int64_t respect = int64_t(m_client->respect) + amount;
    m_client->respect = int(respect < 0 ? 0 : respect > 100 ? 100 : respect);
}

int GClientScript::GetRespect() const { return m_client ? m_client->respect : 0; }

void GClientScript::Block(int levels) {
    if (levels < 0 || !m_client || !m_profile) return;
    GClientInfo& c = *m_client;
    // The block counts from the levels completed so far; for example, 12 completed plus 3 blocked
    // gives 15.
    c.minLevel = Clamp32(int64_t(levels) + m_profile->GetCompletedLevelCount());
    if (c.respect < kLowestRespect) c.respect = kRestoredRespect;
    if (c.minLevel > kLatestReturn && c.minLevel < kNeverReturn) c.minLevel = kLatestReturn;
    // The block is stored in the profile at once, separately from the other conversation facts.
    m_profile->StoreVisitorState(m_client);
}
