#pragma once
// Command lists: commands separated by ';', each a name with an optional
// parenthesised, comma-separated parameter text, e.g.
// "cmDisappearDialog;cmLoadLevel(0,0,0)". There is no trimming: blanks are
// part of names and parameters. Lists and fields have no length limit.
#include <string>

#include "core/GArray.h"

// Records where the separators of a text lie; the text itself is not copied,
// so every field request passes the same text again.
class GStringSplitter {
public:
    explicit GStringSplitter(char separator = ',') : m_separator(separator) {}

    // 1 + the number of separators fields; none for a null or empty text.
    void Split(const char* text);
    int GetCount() const { return int(m_separators.Count()) + (m_hasText ? 1 : 0); }
    // Field i of the text last split, or null for an index out of range. The
    // result lives until the next call.
    const char* GetField(int index, const char* text);
    void Clear();
    void SetSeparator(char separator) { m_separator = separator; }

private:
    char m_separator;
    bool m_hasText = false;
    size_t m_length = 0;
    GArray<uint32_t> m_separators;  // positions, in order
    std::string m_field;
};

class GCommandListParser {
public:
    void Reset();
    void Parse(const char* list);
    int GetCommandCount() const { return m_list.GetCount(); }
    // 1 when command index exists and is now selected, else 0.
    int SelectCommand(int index, const char* list);
    // The name of command index, selecting it first; null for a bad index.
    const char* GetName(int index, const char* list);
    // The selected command's parameter text, null when it has none.
    const char* GetParams() const;
    // Parameter index of the selected command, null for a bad index.
    const char* GetParam(int index);

private:
    GStringSplitter m_list{';'};
    GStringSplitter m_params{','};
    std::string m_command;  // the selected command's text
    std::string m_name;
    std::string m_paramText;
    int m_selected = -1;
};
