/*
 * Turns a dialogue script's bytes into GScriptBlocks in one pass of a character state machine, and
 * can list the result back as text. ScriptParser::Run either switches state on a marker byte or
 * adds the byte to a line buffer. Each line break or "=>" files that buffer according to the
 * state, making entries and answers in the current block through GScriptBlocks::Get and reaching
 * the newest ones through Find. Action text goes to ParseActions, which splits it at ';' into
 * alternative calls and counts calls across the whole script. The first bound passed records a
 * refusal that ends the scan, and everything filed before it stays in the blocks.
 */
#include "game/trade/GScriptParser.h"

#include <string>

namespace {

// Space and the ASCII controls 9 to 13; no byte of a UTF-8 multi-byte sequence counts as blank.
bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string Trimmed(const std::string& s) {
    size_t from = 0, to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    // An all-blank string gives an empty one, because from meets to.
    return s.substr(from, to - from);
}

// Every stored name and text goes through this UTF-8 conversion.
GString Text(const std::string& utf8) {
    GString text;
    text.FromUtf8(utf8.c_str());
    return text;
}

// A call of the trimmed name: "BLOCK.entry" (one dot, neither first nor
// last) splits into prefix and name.
GScriptCall MakeCall(const std::string& buffer) {
    GScriptCall call;
    const std::string name = Trimmed(buffer);
    const size_t dot = name.find('.');
    // E.g. "A.b" gives prefix A and name b, while ".b", "A." and "a.b.c" keep the whole text as
    // the name.
    if (dot != std::string::npos && dot >= 1 && dot + 1 < name.size() && name.find('.', dot + 1) == std::string::npos) {
        call.prefix = Text(name.substr(0, dot));
        call.name = Text(name.substr(dot + 1));
    } else {
        call.name = Text(name);
    }
    return call;
}

bool ParseActions(const std::string& text, GScriptActionList& actions, size_t& calls, size_t most);

// kEntryActions and kAnswerActions hold the rest of a line after "=>". In the After states, a line
// end files nothing.
enum class ScriptState {
    kStart,
    kBlockName,
    kEntryName,
    kAfterEntryName,
    kAfterEntryText,
    kEntryActions,
    kAfterEntryActions,
    kAnswer,
    kAnswerActions,
    kAfterAnswerActions,
};

// Fills the caller's blocks; m_items and m_calls count across the whole run, so the limits apply
// to the script rather than to a line.
class ScriptParser {
public:
    explicit ScriptParser(GScriptBlocks& blocks) : m_blocks(blocks) {}

    // False when the script is past a bound; why in refusal.
    bool Run(const char* data, size_t size) {
        // The size is checked before any byte is read, so an oversized script adds nothing.
        if (size > GScriptLimits::kMostBytes) return Refuse("it holds more than " +
                                                            std::to_string(GScriptLimits::kMostBytes) + " bytes");
        // The scan stops at the first refusal. Markers switch state without filing the buffer, so
        // "abc #x" files the entry name "abc x".
        for (size_t i = 0; i < size && m_refusal.empty(); ++i) {
            const char c = data[i];
            if (c == '@') {
                m_state = ScriptState::kBlockName;
            } else if (c == '#') {
                m_state = ScriptState::kEntryName;
            } else if (c == '*') {
                m_state = ScriptState::kAnswer;
            } else if (c == '\n') {
                // An empty buffer files nothing, so blank lines never advance the state.
                if (!m_buffer.empty()) EndOfLine();
            } else if (c == '/' && i + 1 < size && data[i + 1] == '/') {
                while (i + 1 < size && data[i + 1] != '\n') ++i;
            } else if (c == '=' && i + 1 < size && data[i + 1] == '>') {
                // Skips the '>' so it never reaches the buffer.
                ++i;
                Arrow();
            } else if (c != '\t' && c != '\r') {
                // Spaces are kept here and trimmed when the text is filed.
                m_buffer += c;
            }
        }
        // A pending action line ends with the data; any other text is dropped.
        if (m_refusal.empty() && !m_buffer.empty() &&
            (m_state == ScriptState::kAnswerActions || m_state == ScriptState::kEntryActions))
            EndOfLine();
        return m_refusal.empty();
    }
    const std::string& Refusal() const { return m_refusal; }

private:
    // The last entry of the current block; null while the block has none,
    // and whatever belongs to an entry is then dropped.
    GScriptEntry* LastEntry() {
        // Uses Find, so a block that was never named yields null rather than being created.
        std::vector<GScriptEntry>* entries = m_blocks.Find(m_block);
        return entries && !entries->empty() ? &entries->back() : nullptr;
    }
    GScriptAnswer* LastAnswer() {
        GScriptEntry* entry = LastEntry();
        return entry && !entry->answers.empty() ? &entry->answers.back() : nullptr;
    }
    bool Refuse(const std::string& why) {
        if (m_refusal.empty()) m_refusal = why;
        return false;
    }
    // The name of a block or an entry, or false (refused) when it is longer
    // than a record keeps.
    bool Name(const char* what, GString& name) {
        // Take empties the buffer even when the name is then refused.
        name = Text(Trimmed(Take()));
        if (name.Length() <= GScriptLimits::kLongestName) return true;
        GString shown = name;
        shown.CutTo(GScriptLimits::kLongestName);
        return Refuse(std::string("the ") + what + " name \"" + shown.CStr() + "...\" is longer than " +
                      std::to_string(GScriptLimits::kLongestName) + " characters");
    }
    // One more entry or answer; false (refused) past the most.
    bool CountItem() {
        // Counted before the item is added, so past the bound nothing more is added.
        if (++m_items <= GScriptLimits::kMostItems) return true;
        return Refuse("it has more than " + std::to_string(GScriptLimits::kMostItems) + " entries and answers");
    }
    // ParseActions reports only false, so one message covers both of its bounds.
    void Actions(const std::string& text, GScriptActionList& actions) {
        if (!ParseActions(text, actions, m_calls, GScriptLimits::kMostCalls))
            Refuse("an action has more than " + std::to_string(GScriptLimits::kMostCallsPerAction) +
                   " alternatives, or the script more than " + std::to_string(GScriptLimits::kMostCalls) + " calls");
    }
    // Without an entry in the current block, the answer is dropped uncounted.
    void AddAnswer(const std::string& text) {
        if (GScriptEntry* entry = LastEntry()) {
            if (!CountItem()) return;
            GScriptAnswer answer;
            answer.text = Text(Trimmed(text));
            entry->answers.push_back(std::move(answer));
        }
    }
    // The swap hands over the text and leaves m_buffer empty.
    std::string Take() {
        std::string text;
        text.swap(m_buffer);
        return text;
    }

    void EndOfLine() {
        switch (m_state) {
        case ScriptState::kBlockName:
            // A refused name is still stored in m_block, but the refusal ends the run.
            Name("block", m_block);
            break;
        case ScriptState::kEntryName: {
            if (!CountItem()) return;
            GScriptEntry entry;
            // A refused entry has been counted but is not added.
            if (!Name("entry", entry.name)) return;
            // m_block starts empty, so entries before any '@' go to the block with the empty name.
            m_blocks.Get(m_block).push_back(std::move(entry));
            m_state = ScriptState::kAfterEntryName;
            break;
        }
        // The entry text line without "=>": the entry gets no actions of its own.
        case ScriptState::kAfterEntryName: {
            const std::string text = Take();
            if (GScriptEntry* entry = LastEntry()) entry->text = Text(Trimmed(text));
            m_state = ScriptState::kAfterEntryText;
            break;
        }
        case ScriptState::kAnswer:
            // The state stays kAnswer, so each following unmarked line becomes another answer of
            // the same entry.
            AddAnswer(Take());
            break;
        case ScriptState::kAnswerActions: {
            const std::string text = Take();
            if (GScriptAnswer* answer = LastAnswer()) Actions(Trimmed(text), answer->actions);
            m_state = ScriptState::kAfterAnswerActions;
            break;
        }
        case ScriptState::kEntryActions: {
            const std::string text = Take();
            if (GScriptEntry* entry = LastEntry()) Actions(Trimmed(text), entry->actions);
            m_state = ScriptState::kAfterEntryActions;
            break;
        }
        default:
            // The text stays and starts the next item.
            break;
        }
    }

    void Arrow() {
        // Right after an entry name, "=>" ends the entry text. In every other state, even in the
        // middle of a '#' line, the buffer is filed as a new answer whose actions follow.
        if (m_state == ScriptState::kAfterEntryName) {
            const std::string text = Take();
            if (GScriptEntry* entry = LastEntry()) entry->text = Text(Trimmed(text));
            m_state = ScriptState::kEntryActions;
            return;
        }
        m_state = ScriptState::kAnswerActions;
        AddAnswer(Take());
    }

    GScriptBlocks& m_blocks;
    GString m_block;
    std::string m_buffer;
    ScriptState m_state = ScriptState::kStart;
    size_t m_items = 0, m_calls = 0;
    std::string m_refusal;
};

// kAlternatives covers inside "(a|b)" or after a '|'; kArgument covers between a call's '(' and
// ')'.
enum class CallState { kStart, kAlternatives, kArgument, kAfterArgument };

// An empty piece adds no action; the swap leaves calls empty for reuse.
void AppendAction(GScriptActionList& actions, std::vector<GScriptCall>& calls) {
    if (calls.empty()) return;
    GScriptAction action;
    action.calls.swap(calls);
    actions.push_back(std::move(action));
}

std::string DumpText(const GString& text) { return std::string("\"") + text.CStr() + "\""; }

// All actions of an item go on one line, e.g. "=> a(1) | b ; c".
void DumpActions(std::string& out, const GScriptActionList& actions, const char* indent) {
    if (actions.empty()) return;
    out += indent;
    out += "=>";
    for (size_t a = 0; a < actions.size(); ++a) {
        out += a ? " ; " : " ";
        const std::vector<GScriptCall>& calls = actions[a].calls;
        for (size_t c = 0; c < calls.size(); ++c) {
            if (c) out += " | ";
            if (!calls[c].prefix.IsEmpty()) out += std::string(calls[c].prefix.CStr()) + ".";
            out += calls[c].name.CStr();
            if (!calls[c].argument.IsEmpty()) out += std::string("(") + calls[c].argument.CStr() + ")";
        }
    }
    out += "\n";
}

}  // namespace

const std::vector<GScriptEntry>* GScriptBlocks::Find(const GString& name) const {
    const auto it = m_index.find(name);
    // The pointer points into m_blocks, and a push_back in Get may move it, so it holds only until
    // a new block is added.
    return it == m_index.end() ? nullptr : &m_blocks[it->second].entries;
}

std::vector<GScriptEntry>* GScriptBlocks::Find(const GString& name) {
    const auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_blocks[it->second].entries;
}

std::vector<GScriptEntry>& GScriptBlocks::Get(const GString& name) {
    if (std::vector<GScriptEntry>* entries = Find(name)) return *entries;
    // The index is set before the push, so it equals the new block's position.
    m_index[name] = m_blocks.size();
    m_blocks.push_back(Block{name, {}});
    return m_blocks.back().entries;
}

bool ParseScript(const char* data, size_t size, GScriptBlocks& blocks, std::string* refusal) {
    // Null data counts as an empty script and succeeds with the blocks untouched.
    if (!data) return true;
    ScriptParser parser(blocks);
    if (parser.Run(data, size)) return true;
    if (refusal) *refusal = parser.Refusal();
    return false;
}

namespace {

// Parses one action text; every call made counts against calls, and the
// walk stops (false) when an action would take more alternatives than
// allowed or calls would pass most.
bool ParseActions(const std::string& text, GScriptActionList& actions, size_t& calls, size_t most) {
    // The buffer is shared by the pieces: what one leaves behind starts the
    // next one's first call.
    std::string buffer;
    // Using <= lets text ending in ';', or empty text, run one more empty piece, which
    // AppendAction discards.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = Trimmed(text.substr(start, end - start));
        start = end + 1;
        std::vector<GScriptCall> alternatives;
        CallState state = CallState::kStart;
        bool over = false;
        // Both bounds are checked before a call is added. When one is passed, the piece's
        // remaining characters are skipped and the parse fails, and actions already appended stay.
        auto makeCall = [&] {
            if (alternatives.size() >= GScriptLimits::kMostCallsPerAction || calls >= most) {
                over = true;
                return;
            }
            alternatives.push_back(MakeCall(buffer));
            ++calls;
            buffer.clear();
        };
        for (size_t i = 0; i < piece.size() && !over; ++i) {
            const char c = piece[i];
            const bool last = i + 1 == piece.size();
            if (c == '(') {
                // A '(' at the start of a piece opens a group. Any later '(' files the pending
                // name as a call and starts its argument: "a(1)" makes call a with argument 1.
                if (i == 0 && state == CallState::kStart) {
                    state = CallState::kAlternatives;
                } else {
                    makeCall();
                    state = CallState::kArgument;
                }
            } else if (c == ')') {
                if (state == CallState::kArgument) {
                    if (!alternatives.empty()) alternatives.back().argument = Text(Trimmed(buffer));
                    buffer.clear();
                    state = CallState::kAfterArgument;
                } else if (state == CallState::kAlternatives) {
                    // The group's ')' files its last alternative: "(a|b)" files a at '|' and b
                    // here.
                    makeCall();
                }
            } else if (c == '|') {
                // After an argument, '|' only marks that more alternatives follow; "a(1)|b(2)"
                // files b at its '('.
                if (state == CallState::kAlternatives)
                    makeCall();
                else
                    state = CallState::kAlternatives;
            } else if (last) {
                // The last character completes a bare name, so "jump" is filed at 'p'. In the
                // other states a last character is not added.
                if (state == CallState::kStart || state == CallState::kAlternatives) {
                    buffer += c;
                    makeCall();
                }
            } else {
                buffer += c;
            }
        }
        // Actions from earlier pieces stay appended.
        if (over) return false;
        AppendAction(actions, alternatives);
    }
    return true;
}

}  // namespace

bool ParseScriptActions(const std::string& text, GScriptActionList& actions) {
    size_t calls = 0;
    // Starts a fresh call count, so the whole-script bound applies to this one text.
    return ParseActions(text, actions, calls, GScriptLimits::kMostCalls);
}

bool ParseScriptActions(const GString& text, GScriptActionList& actions) {
    return ParseScriptActions(std::string(text.CStr()), actions);
}

// Each level indents two more spaces: blocks, entries, then entry actions and answers, with answer
// actions deepest.
std::string DumpScript(const GScriptBlocks& blocks) {
    std::string out;
    for (const GScriptBlocks::Block& block : blocks.All()) {
        out += "@" + std::string(block.name.CStr()) + "\n";
        for (const GScriptEntry& entry : block.entries) {
            out += "  #" + std::string(entry.name.CStr()) + " " + DumpText(entry.text) + "\n";
            DumpActions(out, entry.actions, "    ");
            for (const GScriptAnswer& answer : entry.answers) {
                out += "    * " + DumpText(answer.text) + "\n";
                DumpActions(out, answer.actions, "      ");
            }
        }
    }
    return out;
}
