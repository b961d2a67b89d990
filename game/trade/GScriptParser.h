#pragma once
// The records of a customer's dialogue script and its two parsers.
//
// A script is text, lines ending with LF (CR and TAB are ignored
// everywhere):
//   @BLOCK          starts a block; the entries that follow belong to it
//   #entry          starts an entry of the current block
//   text => acts    the entry's text (a key of the script dictionary),
//                   optionally followed by its own actions
//   * answer => ... an answer of the last entry, optionally with actions
//   // comment      runs to the end of the line
// The markers "@", "#" and "*" act wherever they stand and are never part
// of a text. Every line break files what the line collected according to
// the parser's state, and a line whose state files nothing leaves its text
// in front of the next item: the parser accepts every text and reports
// nothing, and malformed input only shapes the tables.
//
// Actions ("=> ..."): pieces separated by ";", each one action made of one
// or more alternative calls: "a(1)|b(2)" or "(a|b)". A call is a name with an
// optional argument in parentheses; "BLOCK.entry" names a block in front of
// the entry a jump goes to.
//
// The texts are UTF-8; the markers are ASCII and never part of a
// multi-byte character.
//
// A script is read whole and kept whole, so its size, its items and its
// calls are bounded (GScriptLimits): past any bound the whole script is
// refused, and what a script costs stays in proportion to its size. So is
// a script with a block or entry name longer than a player's record keeps
// (a place in a script, where a talk stands, is stored with the customer).
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/GString.h"
#include "game/app/GProfile.h"

struct GScriptCall {
    GString prefix;    // the block of a jump; empty: the current block
    GString name;
    GString argument;
    int delay = 0;  // 0 after parsing; the customer screen sets it when it queues the call
};

// One action: its alternative calls, of which one is drawn whenever the
// action is handed out.
struct GScriptAction {
    std::vector<GScriptCall> calls;
};
using GScriptActionList = std::vector<GScriptAction>;

struct GScriptAnswer {
    GString text;  // a key of the script dictionary
    GScriptActionList actions;
};

struct GScriptEntry {
    GString name;
    GString text;  // a key of the script dictionary
    GScriptActionList actions;
    std::vector<GScriptAnswer> answers;
};

// The blocks of a script by name (exact comparison), each with its entries
// in file order; the blocks keep the order of their first appearance.
class GScriptBlocks {
public:
    struct Block {
        GString name;
        std::vector<GScriptEntry> entries;
    };

    void Clear() {
        m_blocks.clear();
        m_index.clear();
    }
    // Null for an unknown block.
    const std::vector<GScriptEntry>* Find(const GString& name) const;
    std::vector<GScriptEntry>* Find(const GString& name);
    // The block of that name, made empty when it is new.
    std::vector<GScriptEntry>& Get(const GString& name);
    const std::vector<Block>& All() const { return m_blocks; }

private:
    std::vector<Block> m_blocks;
    std::map<GString, size_t> m_index;
};

// What one script may hold.
struct GScriptLimits {
    static constexpr size_t kMostBytes = size_t(512) << 10;
    // Entries and answers together.
    static constexpr size_t kMostItems = 8192;
    // Alternatives of one action, and calls of the whole script.
    static constexpr size_t kMostCallsPerAction = 64;
    static constexpr size_t kMostCalls = 16384;
    // Characters of a block's or an entry's name.
    static constexpr uint32_t kLongestName = GProfile::kLongestId;
};

// Parses the script's bytes into the blocks (added to what they hold).
// False when the script is past a bound (and then why, when asked; the
// blocks then hold part of it).
bool ParseScript(const char* data, size_t size, GScriptBlocks& blocks, std::string* refusal = nullptr);
// Parses one action text (the part after "=>") and appends its actions;
// false when an action has more alternatives than a script may give it.
bool ParseScriptActions(const std::string& text, GScriptActionList& actions);
bool ParseScriptActions(const GString& text, GScriptActionList& actions);

// A readable listing of the blocks: every block, entry, text, answer and
// action call, one a line, in file order.
std::string DumpScript(const GScriptBlocks& blocks);
