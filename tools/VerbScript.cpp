// script check <script> <dict2.xml> [script key [dictionary key]]
// script dump <script> [key]
// script write <from> <to>
//
// The customer dialogue scripts, read with the game's own parser.
// check fails (1) when a block the customer screen speaks from is missing
// or empty (COMMON, HAVE_PURPOSE, NO_RESPECT and every verdict), when a jump
// or a "next_point" names an entry the script lacks (a script that
// customers turn to with "file" only: the scripts of those customers,
// where their next visits start), or when a text key
// (entries, answers, "say" and "message") is not a key of dict2.xml; it
// also refuses a dictionary text with "@", "#" or "*", which the script
// parser reads as markers. It also fails on a circle of entries that jump
// to each other (or ask for a verdict again) without a pause: the store
// would cut such a talk short, and on words of high praise in what a verdict
// other than a full match says. Jumps that follow a "file" call in the same
// action list are looked up in that file (beside the script), and those
// after a "set_client" in the script of that customer, which clients.xml
// beside the script names (read with the dictionary's key). Every script
// is read as the game reads it: plain names of the script's folder only, no
// larger than a script may be and within the bounds of what it may hold, or
// the check fails. A jump without a block goes on in the block of the
// customer's last line with answers: from an entry of a block the screen
// speaks itself (a verdict, HAVE_PURPOSE, NO_RESPECT) that has no answers of
// its own, that is every block from which a verdict may be asked (an entry
// with the answer "%PURPOSE%" or an answer that calls "answer"), and each
// of them must have the entry. dump prints the blocks; write scrambles a plain script with the dialogue scripts' key.
// Keys are named as in core/GScramblerKeys.h or given as numbers; 0 (the
// default) reads plain files.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameData.h"
#include "game/trade/GClientScript.h"
#include "game/trade/GSaleVerdict.h"
#include "game/trade/GScriptParser.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"
#include "tools/VerbScramble.h"

namespace {

// The calls the customer screen runs itself; every other name is a jump.
const char* const kScreenCalls[] = {"exit", "respect",  "discount", "rich", "next_point", "say",  "message",
                                    "set_client", "set_info", "block",  "file", "answer",     "sold"};

bool IsJump(const GString& name) {
    for (const char* call : kScreenCalls)
        if (name == call) return false;
    return true;
}

bool ReadBytes(const std::string& path, int key, std::string& bytes) {
    if (!IsToolInputFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "script: cannot read %s\n", path.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (key && !bytes.empty()) ScrambleData(&bytes[0], nullptr, uint32_t(bytes.size()), key);
    return true;
}

// Reads a script as the game does: no larger than a script may be, parsed
// within the bounds of what it may hold. False, with the reason on standard
// error, when the game would not read it.
bool ReadScript(const std::string& path, int key, GScriptBlocks& blocks) {
    if (!IsToolInputFile(path)) return false;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > GScriptLimits::kMostBytes) {
        std::fprintf(stderr, "%s: refused: it holds %ju bytes, more than the %zu a script may\n", path.c_str(), size,
                     GScriptLimits::kMostBytes);
        return false;
    }
    std::string bytes;
    if (!ReadBytes(path, key, bytes)) return false;
    std::string why;
    if (!ParseScript(bytes.data(), bytes.size(), blocks, &why)) {
        std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// The text after the first comma of a call's argument ("delay,text"), or
// the fallback without a comma.
GString AfterComma(const GString& argument, const GString& fallback) {
    const int comma = argument.Find(GString(","));
    if (comma < 0) return fallback;
    return argument.Substring(uint32_t(comma) + 1, argument.Length() - uint32_t(comma) - 1);
}

std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class ScriptChecker {
public:
    ScriptChecker(const std::string& path, int key) : m_path(path), m_key(key) {}

    bool ReadDictionary(const std::string& path, int key) {
        std::string bytes;
        GXmlDocument doc;
        if (!ReadBytes(path, 0, bytes) || !doc.LoadFromMemory(bytes.data(), bytes.size(), key)) {
            std::fprintf(stderr, "script: %s cannot be read as XML\n", path.c_str());
            return false;
        }
        bool ok = true;
        ForEachChildElement(doc.GetFirstChild("Dictionary"), "Row", [&](GXmlNode* row) {
            const GString k = row->GetAttrString("Key", ""), v = row->GetAttrString("Value", "");
            m_keys.insert(k.CStr());
            m_values[k.CStr()] = v;
            for (const char* text : {k.CStr(), v.CStr()}) {
                if (std::string(text).find_first_of("@#*") == std::string::npos) continue;
                std::fprintf(stderr, "%s: the text \"%s\" holds a script marker (@, # or *)\n", path.c_str(), text);
                ok = false;
            }
        });
        return ok;
    }

    // The customers' scripts by id, from clients.xml beside the script.
    void ReadClients(int key) {
        std::string bytes;
        GXmlDocument doc;
        const std::string path = Folder(m_path) + "clients.xml";
        std::ifstream probe(path);
        if (!probe || !ReadBytes(path, 0, bytes) || !doc.LoadFromMemory(bytes.data(), bytes.size(), key)) return;
        ForEachChildElement(doc.GetFirstChild("Clients"), "Client", [&](GXmlNode* c) {
            m_clientScripts[c->GetAttrString("ID", "").CStr()] = c->GetAttrString("Script", "").CStr();
        });
    }

    bool Run() {
        if (!ReadScript(m_path, m_key, m_blocks)) return false;
        std::vector<const char*> spoken = {"COMMON", "HAVE_PURPOSE", "NO_RESPECT"};
        spoken.insert(spoken.end(), std::begin(GVerdict::kAll), std::end(GVerdict::kAll));
        for (const char* block : spoken) {
            const std::vector<GScriptEntry>* entries = m_blocks.Find(GString(block));
            if (!entries || entries->empty()) Fail(std::string("the block ") + block + " is missing or empty");
        }
        m_asking = AskingBlocks(m_blocks);
        for (const GScriptBlocks::Block& block : m_blocks.All()) {
            for (const GScriptEntry& entry : block.entries) {
                const std::string where = std::string(block.name.CStr()) + "." + entry.name.CStr();
                Key(entry.text, where);
                CheckActions(entry.actions, CurrentBlocks(entry, block.name), where);
                for (const GScriptAnswer& answer : entry.answers) {
                    Key(answer.text, where + " (answer)");
                    CheckActions(answer.actions, {block.name}, where + " (answer)");
                }
                if (IsVerdict(block.name) && !GVerdict::MayPraise(block.name)) NoPraise(entry, where);
            }
        }
        CheckCircles();
        return m_ok;
    }

private:
    void Fail(const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", m_path.c_str(), what.c_str());
        m_ok = false;
    }
    static bool IsVerdict(const GString& block) {
        for (const char* verdict : GVerdict::kAll)
            if (block == verdict) return true;
        return false;
    }
    // The blocks from which a verdict may be asked: those with an entry
    // that shows the picker or has an answer that asks for one.
    static std::vector<GString> AskingBlocks(const GScriptBlocks& blocks) {
        std::vector<GString> asking;
        for (const GScriptBlocks::Block& block : blocks.All()) {
            bool asks = false;
            for (const GScriptEntry& entry : block.entries)
                for (const GScriptAnswer& answer : entry.answers) {
                    asks = asks || answer.text == "%PURPOSE%";
                    for (const GScriptAction& action : answer.actions)
                        for (const GScriptCall& call : action.calls) asks = asks || call.name == "answer";
                }
            if (asks) asking.push_back(block.name);
        }
        return asking;
    }
    // The blocks a jump without a block from the entry's own actions may go
    // to: the entry's block, unless the screen speaks the entry itself
    // without making its block current.
    std::vector<GString> CurrentBlocks(const GScriptEntry& entry, const GString& block) const {
        const bool spoken = IsVerdict(block) || block == "NO_RESPECT";
        if ((spoken && entry.answers.empty()) || block == "HAVE_PURPOSE") return m_asking;
        return {block};
    }
    // What a verdict's entry says (its text, its answers, the texts of
    // "say" and "message") holds no high praise.
    void NoPraise(const GScriptEntry& entry, const std::string& where) {
        std::vector<GString> keys = {entry.text};
        auto sayings = [&](const GScriptActionList& actions) {
            for (const GScriptAction& action : actions)
                for (const GScriptCall& call : action.calls)
                    if (call.name == "say" || call.name == "message") keys.push_back(AfterComma(call.argument, call.argument));
        };
        sayings(entry.actions);
        for (const GScriptAnswer& answer : entry.answers) {
            keys.push_back(answer.text);
            sayings(answer.actions);
        }
        for (const GString& key : keys) {
            const auto it = m_values.find(key.CStr());
            if (it != m_values.end() && GVerdict::HighPraise(it->second))
                Fail(where + ": the text \"" + key.CStr() + "\" praises the piece, which only a full match may");
        }
    }
    void Key(const GString& key, const std::string& where) {
        if (!m_keys.count(key.CStr())) Fail(where + ": the text key \"" + key.CStr() + "\" is not in dict2.xml");
    }
    // Another script of the folder, by a name the game opens only when it
    // is plain; null when the game would not read it.
    const GScriptBlocks* Other(const std::string& file) {
        auto it = m_others.find(file);
        if (it != m_others.end()) return it->second.ok ? &it->second.blocks : nullptr;
        Script& other = m_others[file];
        GString name;
        name.FromUtf8(file.c_str());
        if (!GClientScript::IsPlainFileName(name)) {
            Fail("the script \"" + file + "\" is no plain file name: the game refuses it");
        } else if (!ReadScript(Folder(m_path) + file, m_key, other.blocks)) {
            Fail("the script \"" + file + "\" of a file or set_client call cannot be read");
        } else {
            other.ok = true;
            return &other.blocks;
        }
        return nullptr;
    }
    // Whether the script has that entry; the names of each script's entries
    // are gathered once.
    void Target(const GScriptBlocks& blocks, const GString& block, const GString& name, const std::string& where) {
        std::set<std::string>& names = m_entryNames[&blocks];
        if (names.empty())
            for (const GScriptBlocks::Block& b : blocks.All())
                for (const GScriptEntry& e : b.entries) names.insert(EntryName(b.name, e.name));
        if (!names.count(EntryName(block, name))) Fail(where + ": no entry " + block.CStr() + "." + name.CStr());
    }
    // A next visit starts in the customer's own script: this one, or for a
    // script that customers only turn to with "file", each of theirs.
    void NextPoint(const GString& block, const GString& name, const std::string& where) {
        const std::string self = m_path.substr(Folder(m_path).size());
        bool own = false;
        for (const auto& entry : m_clientScripts) own = own || entry.second == self;
        std::vector<const GScriptBlocks*> starts;
        if (!own) {
            for (const auto& entry : m_clientScripts) {
                const GScriptBlocks* other = Other(entry.second);
                if (other && TurnsTo(*other, self)) starts.push_back(other);
            }
        }
        if (starts.empty()) starts = {&m_blocks};
        for (const GScriptBlocks* blocks : starts) Target(*blocks, block, name, where);
    }
    static bool TurnsTo(const GScriptBlocks& blocks, const std::string& file) {
        auto turns = [&](const GScriptActionList& actions) {
            for (const GScriptAction& action : actions)
                for (const GScriptCall& call : action.calls)
                    if (call.name == "file" && call.argument == GString(file.c_str())) return true;
            return false;
        };
        for (const GScriptBlocks::Block& b : blocks.All())
            for (const GScriptEntry& e : b.entries) {
                if (turns(e.actions)) return true;
                for (const GScriptAnswer& a : e.answers)
                    if (turns(a.actions)) return true;
            }
        return false;
    }
    static std::string EntryName(const GString& block, const GString& name) {
        return std::string(block.CStr()) + '\n' + name.CStr();
    }
    void CheckActions(const GScriptActionList& actions, const std::vector<GString>& current, const std::string& where) {
        const GScriptBlocks* target = &m_blocks;
        for (const GScriptAction& action : actions) {
            for (const GScriptCall& call : action.calls) {
                if (call.name == "file") {
                    target = Other(call.argument.CStr());
                    if (!target) return;
                } else if (call.name == "set_client") {
                    const auto it = m_clientScripts.find(AfterComma(call.argument, GString()).CStr());
                    if (it == m_clientScripts.end()) {
                        Fail(where + ": set_client names no customer of clients.xml: " + call.argument.CStr());
                        return;
                    }
                    target = Other(it->second);
                    if (!target) return;
                } else if (call.name == "next_point") {
                    const GArray<GString> parts = call.argument.Split(GString("."));
                    if (parts.Count() != 2) Fail(where + ": next_point needs a block and an entry");
                    else NextPoint(parts[0], parts[1], where);
                } else if (call.name == "say" || call.name == "message") {
                    Key(AfterComma(call.argument, call.argument), where + " (" + call.name.CStr() + ")");
                } else if (IsJump(call.name)) {
                    if (!call.prefix.IsEmpty()) {
                        Target(*target, call.prefix, call.name, where);
                    } else {
                        for (const GString& block : current) Target(*target, block, call.name, where);
                    }
                }
            }
        }
    }

    // --- circles of jumps that never wait for the player ---

    struct Node {
        std::string name;  // BLOCK.entry
        std::vector<size_t> next;
        int colour = 0;  // 0 not seen, 1 on the walk, 2 done
        size_t parent = 0;
    };

    static bool Pauses(const GScriptCall& call) {
        const std::string argument = call.argument.CStr();
        return call.name == "exit" || argument == "pause" || argument.rfind("pause,", 0) == 0;
    }

    // The entries a spoken entry leads to at once: its own jumps in this
    // script (up to a "file" or "set_client"), and the verdict (the node
    // that leads to every verdict's entries) when it asks for one. None
    // when one of its actions waits for the player whichever alternative is
    // drawn.
    static void Edges(const std::map<std::string, size_t>& first, size_t verdict, const GScriptEntry& entry,
                      const std::vector<GString>& current, Node& node) {
        for (const GScriptAction& action : entry.actions) {
            bool all = !action.calls.empty();
            for (const GScriptCall& call : action.calls) all = all && Pauses(call);
            if (all) return;
        }
        for (const GScriptAction& action : entry.actions) {
            for (const GScriptCall& call : action.calls) {
                if (call.name == "file" || call.name == "set_client") return;
                if (Pauses(call)) continue;
                if (call.name == "answer") {
                    node.next.push_back(verdict);
                } else if (IsJump(call.name)) {
                    const std::vector<GString> blocks = call.prefix.IsEmpty() ? current : std::vector<GString>{call.prefix};
                    for (const GString& block : blocks) {
                        const auto it = first.find(EntryName(block, call.name));
                        if (it != first.end()) node.next.push_back(it->second);
                    }
                }
            }
        }
    }

    void CheckCircles() {
        std::vector<Node> nodes;
        std::map<std::string, size_t> first;
        std::vector<std::pair<const GScriptEntry*, GString>> entries;
        for (const GScriptBlocks::Block& block : m_blocks.All()) {
            for (const GScriptEntry& entry : block.entries) {
                Node node;
                node.name = std::string(block.name.CStr()) + "." + entry.name.CStr();
                first.emplace(EntryName(block.name, entry.name), nodes.size());
                nodes.push_back(node);
                entries.emplace_back(&entry, block.name);
            }
        }
        const size_t verdict = nodes.size();
        nodes.push_back(Node{"(a verdict)", {}, 0, 0});
        for (size_t i = 0; i < verdict; ++i) {
            Edges(first, verdict, *entries[i].first, CurrentBlocks(*entries[i].first, entries[i].second), nodes[i]);
            for (const char* name : GVerdict::kAll)
                if (entries[i].second == name) nodes[verdict].next.push_back(i);
        }
        // A depth-first walk; an edge back to an entry on the walk closes a
        // circle. The first few are named, the others counted.
        constexpr int kNamed = 8;
        int circles = 0;
        for (size_t start = 0; start < nodes.size(); ++start) {
            if (nodes[start].colour) continue;
            std::vector<std::pair<size_t, size_t>> stack = {{start, 0}};
            nodes[start].colour = 1;
            while (!stack.empty()) {
                auto& [at, edge] = stack.back();
                if (edge == nodes[at].next.size()) {
                    nodes[at].colour = 2;
                    stack.pop_back();
                    continue;
                }
                const size_t to = nodes[at].next[edge++];
                if (nodes[to].colour == 0) {
                    nodes[to].colour = 1;
                    nodes[to].parent = at;
                    stack.push_back({to, 0});
                } else if (nodes[to].colour == 1 && ++circles <= kNamed) {
                    std::string circle = nodes[to].name;
                    std::vector<std::string> way;
                    for (size_t n = at; n != to; n = nodes[n].parent) way.push_back(nodes[n].name);
                    for (auto it = way.rbegin(); it != way.rend(); ++it) circle += " -> " + *it;
                    Fail(circle + " -> " + nodes[to].name + ": these entries lead to each other without a pause");
                }
            }
        }
        if (circles > kNamed) Fail(std::to_string(circles - kNamed) + " more circles without a pause");
    }

    struct Script {
        GScriptBlocks blocks;
        bool ok = false;
    };
    std::string m_path;
    int m_key;
    GScriptBlocks m_blocks;
    std::map<std::string, Script> m_others;
    std::map<const GScriptBlocks*, std::set<std::string>> m_entryNames;
    std::set<std::string> m_keys;
    std::map<std::string, GString> m_values;
    std::map<std::string, std::string> m_clientScripts;
    std::vector<GString> m_asking;
    bool m_ok = true;
};

bool OptionalKey(const std::vector<std::string>& args, size_t i, int& key) {
    key = 0;
    return args.size() <= i || ParseScramblerKey(args[i], key);
}

int Script(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? std::string() : args[0];
    if (verb == "check" && (args.size() >= 3 && args.size() <= 5)) {
        int scriptKey = 0, dictionaryKey = 0;
        if (!OptionalKey(args, 3, scriptKey) || !OptionalKey(args, 4, dictionaryKey)) return 2;
        ScriptChecker checker(args[1], scriptKey);
        const bool dictionary = checker.ReadDictionary(args[2], dictionaryKey);
        checker.ReadClients(dictionaryKey);
        return checker.Run() && dictionary ? 0 : 1;
    }
    if (verb == "dump" && (args.size() == 2 || args.size() == 3)) {
        int key = 0;
        if (!OptionalKey(args, 2, key)) return 2;
        GScriptBlocks blocks;
        if (!ReadScript(args[1], key, blocks)) return 1;
        std::fputs(DumpScript(blocks).c_str(), stdout);
        return 0;
    }
    if (verb == "write" && args.size() == 3) {
        std::string bytes;
        if (!ReadBytes(args[1], 0, bytes)) return 1;
        std::vector<uint8_t> out(bytes.begin(), bytes.end());
        if (!out.empty()) ScrambleData(out.data(), nullptr, uint32_t(out.size()), ScramblerKeys::kDialogueScript);
        return WriteToolFile(args[2], out) ? 0 : 1;
    }
    std::fprintf(stderr, "script: expected check <script> <dict2.xml> [keys], dump <script> [key] or write <from> <to>\n");
    return 2;
}

ToolVerb reg("script", "check <script> <dict2.xml> [script key [dictionary key]] | dump <script> [key] | write <from> <to>",
             Script);

}  // namespace
