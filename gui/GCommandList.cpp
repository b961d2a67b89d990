/*
 * Splits a ';'-separated command list into commands and the selected command into a name and
 * ','-separated parameters. GStringSplitter stores only the separator positions and the text
 * length, so every GetField call needs the same text that was split. GCommandListParser::Parse
 * splits the list and drops the selection. SelectCommand copies one command, cuts off its name and
 * parameter text, and splits the parameters. GetParams and GetParam then read that selection.
 */
#include "gui/GCommandList.h"

#include <cstring>

void GStringSplitter::Split(const char* text) {
    Clear();
    // A null or empty text leaves m_hasText false, so GetCount is 0.
    if (!text || !*text) return;
    m_hasText = true;
    size_t i = 0;
    for (; text[i]; ++i)
        if (text[i] == m_separator) m_separators.Add(uint32_t(i));
    m_length = i;
}

const char* GStringSplitter::GetField(int index, const char* text) {
    if (index < 0 || index >= GetCount() || !text) return nullptr;
    // Tracing "a,b,": index 1 gives begin 2 and end 3, so "b"; index 2 gives begin 4 and end 4, so
    // "".
    const size_t begin = index == 0 ? 0 : m_separators[uint32_t(index - 1)] + 1;
    const size_t end = uint32_t(index) < m_separators.Count() ? m_separators[uint32_t(index)] : m_length;
    // The copy ends the field with a NUL, and the next call overwrites it.
    m_field.assign(text + begin, end - begin);
    return m_field.c_str();
}

void GStringSplitter::Clear() {
    m_hasText = false;
    m_length = 0;
    m_separators.Clear();
    m_field.clear();
}

void GCommandListParser::Reset() {
    m_selected = -1;
    m_list.Clear();
    m_params.Clear();
}

void GCommandListParser::Parse(const char* list) {
    // The old name and parameter strings stay, but with m_selected at -1 GetParams and GetParam
    // return null.
    m_selected = -1;
    m_params.Clear();
    m_list.Split(list);
}

int GCommandListParser::SelectCommand(int index, const char* list) {
    m_params.Clear();
    m_paramText.clear();
    const char* command = m_list.GetField(index, list);
    if (!command) {
        m_selected = -1;
        return 0;
    }
    m_command = command;
    m_name = m_command;
    // Parameters run from behind the first '(' to the last ')' behind it, or
    // to the end of the command when there is none; text behind the last ')'
    // is ignored and inner parentheses stay. "cmA()" has no parameters;
    // "cmA(" keeps its parenthesis in the name.
    const size_t open = m_command.find('(');
    if (open != std::string::npos) {
        const size_t close = m_command.rfind(')');
        const bool closed = close != std::string::npos && close > open;
        m_paramText = m_command.substr(open + 1, closed ? close - open - 1 : std::string::npos);
        // "cmLoadLevel(0,0,0)" has open 11 and close 17, so the parameters are "0,0,0" and the
        // name is "cmLoadLevel". For "cmA(x" the parameters are "x" and the name is "cmA".
        if (closed || !m_paramText.empty()) m_name.erase(open);
        if (!m_paramText.empty()) m_params.Split(m_paramText.c_str());
    }
    m_selected = index;
    return 1;
}

const char* GCommandListParser::GetName(int index, const char* list) {
    // Asking for the selected index again reuses the cached split; any other index reselects and
    // replaces the parameters.
    if (index != m_selected && !SelectCommand(index, list)) return nullptr;
    if (index < 0 || index >= GetCommandCount()) return nullptr;
    return m_name.c_str();
}

const char* GCommandListParser::GetParams() const {
    return m_selected >= 0 && !m_paramText.empty() ? m_paramText.c_str() : nullptr;
}

const char* GCommandListParser::GetParam(int index) {
    if (m_selected < 0) return nullptr;
    // m_params was split from m_paramText, so that same text has to be passed back.
    return m_params.GetField(index, m_paramText.c_str());
}
