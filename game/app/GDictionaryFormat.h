#pragma once
// Dictionary texts that take values ("Welcome, %s!", "$%d left, %d
// bonuses"), formatted without trusting the text: the caller states what it
// passes, and the text is used as a format only when its conversions take
// exactly those kinds of value, in that order.
//
//   GString text = FormatDictionary(root, "lblBonusesText", {money, bought});
//   GString line = FormatChecked(GString("%s's store"), {name}, log, "title");
//
// Conversions: %d %i %u %x %X %o take a number, %s a text, %% is a percent
// sign; flags (- + space # 0), a width and a precision may stand between.
// A text with fewer conversions than values is formatted with the first
// ones (as printf would ignore the rest). A text with more conversions, one
// of the other kind, a '*', a %n or any other conversion is shown as it
// stands, and the log gets a line naming the text.
#include <cstdint>
#include <initializer_list>

#include "core/GString.h"

class GHtmlLog;
class GInterface;

// One value for a format: a number or a text.
class GFormatValue {
public:
    GFormatValue(int32_t number) : m_isText(false), m_number(number) {}
    GFormatValue(const GString& text) : m_isText(true), m_text(&text) {}
    bool IsText() const { return m_isText; }
    int32_t Number() const { return m_number; }
    const GString& Text() const { return *m_text; }

private:
    bool m_isText;
    int32_t m_number = 0;
    const GString* m_text = nullptr;  // lives as long as the call
};

// The format with the values, or the format itself when its conversions do
// not fit them (with an error line naming what in the log, when given).
GString FormatChecked(const GString& format, std::initializer_list<GFormatValue> values, GHtmlLog* log,
                      const char* what);

// The root's dictionary text for the key (the key itself when missing),
// formatted as FormatChecked does; the root's log gets the line.
GString FormatDictionary(GInterface* root, const char* key, std::initializer_list<GFormatValue> values);
