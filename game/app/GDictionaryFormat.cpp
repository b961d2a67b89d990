/*
 * Fills a printf-style text with values, but only after checking that its conversions match the
 * given values one by one, in count and in kind. Parse breaks the format into Conversion records.
 * FormatChecked checks those records against the values, then rebuilds the text: plain runs are
 * copied, numbers go through snprintf in FormatNumber, and texts are padded or cut by FormatText.
 * A format that fails the check is returned unchanged, with an error logged when a log is given.
 */
#include "game/app/GDictionaryFormat.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/GDictionary.h"
#include "core/GHtmlLog.h"
#include "gui/GInterface.h"

namespace {
// Widths and precisions above this are not taken from a text.
constexpr int kMostDigits = 999;

struct Conversion {
    uint32_t start = 0, end = 0;  // the units of "%...c" in the format
    std::string flags;
    int width = -1, precision = -1;
    int length = 0;  // -2 hh, -1 h, 0 none, 1 l, 2 ll
    char kind = 0;   // 'd' 'i' 'u' 'x' 'X' 'o' 's'
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number of digits at i, at most kMostDigits; -2 when larger.
int ReadNumber(const GString& format, uint32_t& i) {
    int value = 0;
    while (i < format.Length() && IsDigit(format.At(i))) {
        value = value * 10 + (format.At(i++) - u'0');
        // Stops as soon as the value passes the cap, so a long digit run cannot overflow; "1000"
        // returns -2 at its fourth digit.
        if (value > kMostDigits) return -2;
    }
    return value;
}

// The conversions of the format; false for a text that is no format the
// values may go through (a '*', %n, an unknown conversion, a lone '%').
bool Parse(const GString& format, std::vector<Conversion>& out) {
    for (uint32_t i = 0; i < format.Length(); ++i) {
        if (format.At(i) != u'%') continue;
        Conversion c;
        c.start = i++;
        if (i < format.Length() && format.At(i) == u'%') {
            c.end = i + 1;
            out.push_back(c);  // kind 0: a percent sign
            continue;
        }
        while (i < format.Length() && std::u16string(u"-+ #0").find(format.At(i)) != std::u16string::npos)
            c.flags += char(format.At(i++));
        // Width is assigned inside the test, so without digits it stays -1; with digits, only a
        // value over the cap fails.
        if (i < format.Length() && IsDigit(format.At(i)) && (c.width = ReadNumber(format, i)) < 0) return false;
        if (i < format.Length() && format.At(i) == u'.') {
            ++i;
            // A '.' with no digits gives precision 0.
            if ((c.precision = ReadNumber(format, i)) < 0) return false;
        }
        // Takes at most two length letters; a mix such as "hl" fails, and a third letter is read
        // as the kind and fails there.
        for (int n = 0; n < 2 && i < format.Length() && (format.At(i) == u'h' || format.At(i) == u'l'); ++n, ++i) {
            const int step = format.At(i) == u'l' ? 1 : -1;
            if (c.length != 0 && (c.length > 0) != (step > 0)) return false;
            c.length += step;
        }
        if (i >= format.Length()) return false;
        const char16_t kind = format.At(i);
        if (kind > 0x7F || std::string("diuxXos").find(char(kind)) == std::string::npos) return false;
        c.kind = char(kind);
        if (c.kind == 's' && c.length != 0) return false;
        c.end = i + 1;
        out.push_back(c);
    }
    return true;
}

GString FormatNumber(const Conversion& c, int32_t value) {
    std::string spec = "%" + c.flags;
    if (c.width >= 0) spec += std::to_string(c.width);
    if (c.precision >= 0) spec += "." + std::to_string(c.precision);
    // The spec always says ll, and the value is widened or narrowed first, so snprintf gets
    // exactly the type the spec names; l and ll print as no length.
    spec += "ll";
    spec += c.kind;
    const bool isSigned = c.kind == 'd' || c.kind == 'i';
    // Holds a width and a precision both at the 999 cap, plus sign and prefix.
    char buffer[kMostDigits * 2 + 64];
    if (isSigned) {
        long long v = value;
        if (c.length == -1) v = int16_t(value);
        if (c.length == -2) v = int8_t(value);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
    } else {
        // For example, -1 under "%u" prints 4294967295, and under "%hu" prints 65535.
        unsigned long long v = uint32_t(value);
        if (c.length == -1) v = uint16_t(value);
        if (c.length == -2) v = uint8_t(value);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
    }
    return GString(buffer);
}

GString FormatText(const Conversion& c, const GString& text) {
    // For example, "%5.2s" with "hello" cuts the text to "he" and pads it to "   he"; the '-' flag
    // puts the padding after it instead.
    GString shown = c.precision >= 0 && uint32_t(c.precision) < text.Length() ? text.Substring(0, c.precision) : text;
    if (c.width < 0 || shown.Length() >= uint32_t(c.width)) return shown;
    GString padding;
    for (uint32_t n = shown.Length(); n < uint32_t(c.width); ++n) padding.AppendChar(u' ');
    return c.flags.find('-') != std::string::npos ? shown + padding : padding + shown;
}
}  // namespace

GString FormatChecked(const GString& format, std::initializer_list<GFormatValue> values, GHtmlLog* log,
                      const char* what) {
    std::vector<Conversion> conversions;
    bool fits = Parse(format, conversions);
    size_t taken = 0;
    for (const Conversion& c : conversions) {
        // "%%" entries take no value. Values left over after the last conversion are allowed, but
        // a missing value or one of the wrong kind fails the whole check.
        if (!fits || c.kind == 0) continue;
        if (taken >= values.size() || (c.kind == 's') != values.begin()[taken].IsText()) fits = false;
        ++taken;
    }
    if (!fits) {
        if (log) log->Error("The text of %s is not a format for what it shows; shown as it stands", what ? what : "");
        return format;
    }
    GString out;
    uint32_t at = 0;
    taken = 0;
    for (const Conversion& c : conversions) {
        // Copies the plain text between the previous conversion's end and this one's start.
        out.Append(format.Substring(at, c.start - at));
        at = c.end;
        if (c.kind == 0) {
            out.AppendChar(u'%');
            continue;
        }
        const GFormatValue& value = values.begin()[taken++];
        out.Append(value.IsText() ? FormatText(c, value.Text()) : FormatNumber(c, value.Number()));
    }
    out.Append(format.Substring(at, format.Length() - at));
    return out;
}

GString FormatDictionary(GInterface* root, const char* key, std::initializer_list<GFormatValue> values) {
    const GString name(key ? key : "");
    GDictionary* dictionary = root ? root->GetDictionary() : nullptr;
    // Without a root or a dictionary, the key itself is used as the format.
    const GString text = dictionary ? dictionary->Lookup(name) : name;
    return FormatChecked(text, values, root ? root->GetLog() : nullptr, name.CStr());
}
