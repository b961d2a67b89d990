/*
 * Implements GString's storage, editing, searching and conversions. The text is UTF-16 code units
 * in m_chars, which points either at the inline array or at a heap buffer of m_capacity + 1 units,
 * and SetLength always rewrites the terminator after the last unit. Growth goes through
 * ReserveUnits (doubling) or ReserveExact (exact size); both copy the old text with its terminator
 * and leave the string untouched when they fail. CStr builds the UTF-8 copy in m_narrow lazily
 * through NewUtf8, and most changing methods drop it with FreeCache; those that may be handed
 * m_narrow itself read it before it is freed.
 */
#include "core/GString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/GCharHelpers.h"

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;
constexpr uint32_t kFirstHeapCapacity = 256;
// One below the largest uint32_t, so that a capacity plus its terminator (units + 1 in
// ReserveExact) still fits in 32 bits.
constexpr uint32_t kMaxLength = UINT32_MAX - 1;

// Decodes NUL-terminated UTF-8 into out, which has room for one code unit
// per byte (no sequence gives more units than it has bytes), and returns the
// units written. Decoding always reads up to the terminator.
//
// The lead byte alone fixes the length: below 0x80 one byte, 0xF0 and above
// four, 0xE0 and above three, any other two. Continuation bytes are not
// checked; only their low six bits count. Three-byte sequences keep the low
// 16 bits, so surrogates written one by one (CESU-8) come back as the pair.
// Four-byte sequences become a surrogate pair, or U+FFFD beyond U+10FFFF or
// below U+10000. A sequence cut short by the terminator gives U+FFFD and ends
// the text.
uint32_t DecodeUtf8(const char* text, char16_t* out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    char16_t* o = out;
    // The loop ends at the NUL byte; the assignment inside the condition both tests and keeps the
    // lead byte.
    while (const uint32_t b = *p) {
        if (b < 0x80) {
            *o++ = char16_t(b);
            ++p;
            continue;
        }
        const uint32_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        uint32_t k = 1;
        while (k < n && p[k]) ++k;
        // k < n means the terminator came inside the sequence. p moves onto the terminator and the
        // loop stops, so nothing after it is read.
        if (k < n) {
            *o++ = kReplacementChar;
            p += k;
            break;
        }
        // Worked example for three bytes: E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C =
        // U+20AC.
        if (n == 2) {
            *o++ = char16_t((b & 0x3F) << 6 | (p[1] & 0x3F));
        } else if (n == 3) {
            *o++ = char16_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
        } else {
            // Worked example: F0 9F 98 80 gives 0x1F600; minus 0x10000 is 0xF600, so the pair is
            // D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
            uint32_t cp = (b & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                cp -= 0x10000;
                *o++ = char16_t(0xD800 + (cp >> 10));
                *o++ = char16_t(0xDC00 + (cp & 0x3FF));
            } else {
                *o++ = kReplacementChar;
            }
        }
        p += n;
    }
    return uint32_t(o - out);
}

bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Encodes n code units as UTF-8 into out (when out is null only counts) and
// returns the byte count, terminator not included. A surrogate pair becomes
// one 4-byte sequence; every other unit is encoded on its own, an unpaired
// surrogate as 3 bytes.
uint32_t EncodeUtf8(const char16_t* units, uint32_t n, char* out) {
    uint32_t size = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t u = units[i];
        if (u < 0x80) {
            if (out) out[size] = char(u);
            size += 1;
        } else if (u < 0x800) {
            if (out) {
                out[size] = char(0xC0 | u >> 6);
                out[size + 1] = char(0x80 | (u & 0x3F));
            }
            size += 2;
        } else if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(units[i + 1])) {
            // The pair D83D DE00 rebuilds 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. ++i consumes
            // the low half so it is not encoded again.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00u);
            if (out) {
                out[size] = char(0xF0 | u >> 18);
                out[size + 1] = char(0x80 | ((u >> 12) & 0x3F));
                out[size + 2] = char(0x80 | ((u >> 6) & 0x3F));
                out[size + 3] = char(0x80 | (u & 0x3F));
            }
            size += 4;
        } else {
            // Everything from 0x800 up that is not the start of a pair ends here, which includes
            // unpaired high and low surrogates.
            if (out) {
                out[size] = char(0xE0 | u >> 12);
                out[size + 1] = char(0x80 | ((u >> 6) & 0x3F));
                out[size + 2] = char(0x80 | (u & 0x3F));
            }
            size += 3;
        }
    }
    if (out) out[size] = 0;
    return size;
}

// UTF-8 as a new NUL-terminated buffer, or null when it cannot be allocated.
char* NewUtf8(const char16_t* units, uint32_t n) {
    // Two passes: the first only counts bytes to size the buffer, the second writes them.
    char* out = new (std::nothrow) char[EncodeUtf8(units, n, nullptr) + 1];
    if (out) EncodeUtf8(units, n, out);
    return out;
}

}  // namespace

// --- Storage ---

GString::GString(const GString& other) : GString() { Assign(other); }

// Delegates to the default constructor first, so TakeStorage finds this object empty and on its
// inline array.
GString::GString(GString&& other) noexcept : GString() { TakeStorage(other); }

GString::GString(const char* narrow) : GString() { AppendNarrow(narrow); }

GString::GString(const char16_t* wide) : GString() { AppendWide(wide); }

GString::GString(char c) : GString() { AppendNarrowChar(c); }

GString::GString(char16_t c) : GString() { AppendUnits(&c, 1); }

GString::GString(int32_t value, int radix) : GString() {
    if (radix < 2 || radix > 36) return;
    char16_t digits[33];
    uint32_t n = 0;
    // Only radix 10 prints a sign. For other radixes the bits are read as unsigned: -255 in radix
    // 16 gives "ffffff01".
    const bool negative = radix == 10 && value < 0;
    // 0u - uint32_t(value) negates without signed overflow, so INT32_MIN becomes 2147483648.
    uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
    // Digits come out lowest first and are reversed below: -42 in radix 10 collects "24-" and
    // becomes "-42". Radix 2 needs at most 32 digits, which fits the 33-unit array.
    do {
        const uint32_t d = magnitude % uint32_t(radix);
        digits[n++] = char16_t(d < 10 ? u'0' + d : u'a' + d - 10);
        magnitude /= uint32_t(radix);
    } while (magnitude);
    if (negative) digits[n++] = u'-';
    for (uint32_t i = 0; i < n / 2; ++i) {
        const char16_t c = digits[i];
        digits[i] = digits[n - 1 - i];
        digits[n - 1 - i] = c;
    }
    AppendUnits(digits, n);
}

GString::GString(double value) : GString() {
    char text[512];  // "%.7f" of the largest double takes 317 characters
    std::snprintf(text, sizeof text, "%.7f", value);
    AppendNarrow(text);
}

GString::~GString() {
    FreeCache();
    FreeStorage();
}

// The self check matters because FreeStorage would empty the source before TakeStorage reads it.
GString& GString::operator=(GString&& other) noexcept {
    if (this != &other) {
        FreeCache();
        FreeStorage();
        TakeStorage(other);
    }
    return *this;
}

void GString::FreeNarrowCopy() const {
    delete[] m_narrow;
    m_narrow = nullptr;
}

// Leaves the object empty on its inline array. This is the state TakeStorage expects.
void GString::FreeStorage() {
    if (!HasInlineStorage()) delete[] m_chars;
    m_chars = m_inline;
    m_capacity = kInlineLength;
    m_length = 0;
    m_inline[0] = 0;
}

// Takes other's characters and narrow copy; other is left empty.
void GString::TakeStorage(GString& other) {
    // Precondition: this string is empty and inline, which both callers ensure. So only m_capacity
    // of a heap buffer needs copying. Inline text is copied along with its terminator.
    if (other.HasInlineStorage()) {
        std::memcpy(m_inline, other.m_inline, (other.m_length + 1) * sizeof(char16_t));
    } else {
        m_chars = other.m_chars;
        m_capacity = other.m_capacity;
        other.m_chars = other.m_inline;
        other.m_capacity = kInlineLength;
    }
    m_length = other.m_length;
    m_narrow = other.m_narrow;
    other.m_narrow = nullptr;
    other.m_length = 0;
    other.m_inline[0] = 0;
}

bool GString::ReserveUnits(uint32_t units) {
    if (units <= m_capacity) return true;
    // Worked example: capacity 15, need 16 gives 256; capacity 256, need 1000 gives 512 and then
    // 1024. The uint64_t keeps the doubling from wrapping before the clamp.
    uint64_t capacity = m_capacity < kFirstHeapCapacity ? kFirstHeapCapacity : uint64_t(m_capacity) * 2;
    while (capacity < units) capacity *= 2;
    if (capacity > kMaxLength) capacity = kMaxLength;
    return ReserveExact(uint32_t(capacity));
}

bool GString::ReserveExact(uint32_t units) {
    if (units <= m_capacity) return true;
    if (units > kMaxLength) return false;
    char16_t* chars = new (std::nothrow) char16_t[units + 1];
    if (!chars) return false;
    // length + 1 units are copied so that the terminator moves too.
    std::memcpy(chars, m_chars, (m_length + 1) * sizeof(char16_t));
    if (!HasInlineStorage()) delete[] m_chars;
    m_chars = chars;
    m_capacity = units;
    return true;
}

void GString::Clear() {
    FreeCache();
    SetLength(0);
}

// --- Changing the text ---

void GString::AppendUnits(const char16_t* units, uint32_t n) {
    // A length past kMaxLength makes the append do nothing, just as a failed allocation does.
    if (n > kMaxLength - m_length) return;
    // The units may lie in this string's own storage, which growing replaces.
    const bool inside = units >= m_chars && units <= m_chars + m_length;
    const uint32_t offset = inside ? uint32_t(units - m_chars) : 0;
    if (!ReserveUnits(m_length + n)) return;
    if (inside) units = m_chars + offset;
    std::memcpy(m_chars + m_length, units, n * sizeof(char16_t));
    SetLength(m_length + n);
    FreeCache();
}

void GString::AppendWide(const char16_t* wide) {
    if (wide) AppendUnits(wide, WStrLength(wide));
}

void GString::AppendNarrow(const char* narrow) {
    if (!narrow) return;
    // The text may be this string's own narrow copy: it is freed only after
    // the decoding.
    const uint32_t bytes = StrLength(narrow);
    // Each UTF-8 byte yields at most one code unit (a four-byte sequence yields two), so reserving
    // one unit per byte is enough. The real count is set after decoding.
    if (bytes > kMaxLength - m_length || !ReserveUnits(m_length + bytes)) return;
    SetLength(m_length + DecodeUtf8(narrow, m_chars + m_length));
    FreeCache();
}

void GString::AppendNarrowChar(char c) {
    const char text[2] = {c, 0};
    AppendNarrow(text);
}

void GString::Assign(const GString& other) {
    if (&other == this) return;
    FreeCache();
    // If the allocation fails, the text stays as it was and only the narrow copy is gone.
    if (!ReserveExact(other.m_length)) return;
    std::memcpy(m_chars, other.m_chars, other.m_length * sizeof(char16_t));
    SetLength(other.m_length);
}

void GString::AssignWide(const char16_t* wide) {
    // A pointer into this string's own text names a suffix of it. Erasing the prefix leaves
    // exactly that suffix, without reading freed memory.
    if (wide >= m_chars && wide <= m_chars + m_length) {  // a tail of this string
        Erase(0, uint32_t(wide - m_chars));
        return;
    }
    Clear();
    AppendWide(wide);
}

void GString::AssignNarrow(const char* narrow) {
    SetLength(0);  // the narrow copy may be the argument: AppendNarrow frees it
    AppendNarrow(narrow);
}

void GString::AssignChar(char16_t c) {
    Clear();
    AppendChar(c);
}

void GString::AssignNarrowChar(char c) {
    Clear();
    AppendNarrowChar(c);
}

void GString::Insert(const GString& other, uint32_t position) {
    if (position >= m_length) {
        Append(other);
        return;
    }
    if (&other == this) {
        // The copy is needed because growing could reallocate this string's buffer, and the
        // memmove shifts the source under the copy.
        const GString copy(other);
        Insert(copy, position);
        return;
    }
    const uint32_t n = other.m_length;
    if (n > kMaxLength - m_length || !ReserveUnits(m_length + n)) return;
    // Worked example: "abcd" with "XY" at 1 moves "bcd" to index 3 and writes XY at 1, giving
    // "aXYbcd". memmove because the two ranges overlap.
    std::memmove(m_chars + position + n, m_chars + position, (m_length - position) * sizeof(char16_t));
    std::memcpy(m_chars + position, other.m_chars, n * sizeof(char16_t));
    SetLength(m_length + n);
    FreeCache();
}

void GString::Erase(uint32_t position, uint32_t n) {
    FreeCache();
    if (position >= m_length) return;
    // The 64-bit sum keeps a huge n from wrapping: Erase(2, UINT32_MAX) on "hello" leaves "he".
    if (uint64_t(position) + n >= m_length) {
        SetLength(position);
        return;
    }
    std::memmove(m_chars + position, m_chars + position + n, (m_length - position - n) * sizeof(char16_t));
    SetLength(m_length - n);
}

bool GString::CutTo(uint32_t most) {
    if (m_length <= most) return false;
    // Worked example: if unit 2 is a high surrogate, CutTo(3) keeps 2 units rather than leave its
    // pair half alone. The move assignment below frees the old buffer and the narrow copy.
    const uint32_t kept = most > 0 && IsHighSurrogate(m_chars[most - 1]) ? most - 1 : most;
    *this = Substring(0, kept);
    return true;
}

int GString::ReplaceAll(const GString& pattern, const GString& replacement) {
    // Copies are needed when an argument is this string, since Erase and Insert would change the
    // pattern during the search.
    if (&pattern == this || &replacement == this) {
        const GString p(pattern), r(replacement);
        return ReplaceAll(p, r);
    }
    FreeCache();
    int i;
    uint32_t start = 0;
    while ((i = Find(pattern, start)) >= 0) {
        Erase(uint32_t(i), pattern.m_length);
        Insert(replacement, uint32_t(i));
        // Searching resumes after the inserted text: replacing "a" with "aa" in "aXa" gives
        // "aaXaa" after two finds. An empty pattern is never found, so nothing changes.
        start = uint32_t(i) + replacement.m_length;
    }
    return -1;
}

void GString::Trim() {
    TrimLeft();
    TrimRight();
}

void GString::TrimLeft() {
    uint32_t n = 0;
    while (n < m_length && WCharIsSpace(m_chars[n])) ++n;
    // Erase also frees the narrow copy, which TrimRight does with its own FreeCache.
    Erase(0, n);
}

void GString::TrimRight() {
    FreeCache();
    uint32_t length = m_length;
    while (length && WCharIsSpace(m_chars[length - 1])) --length;
    SetLength(length);
}

void GString::MakeLower() {
    FreeCache();
    for (uint32_t i = 0; i < m_length; ++i) m_chars[i] = WCharToLower(m_chars[i]);
}

void GString::MakeUpper() {
    FreeCache();
    for (uint32_t i = 0; i < m_length; ++i) m_chars[i] = WCharToUpper(m_chars[i]);
}

void GString::Reverse() {
    FreeCache();
    for (uint32_t i = 0, j = m_length; i + 1 < j; ++i, --j) {
        const char16_t c = m_chars[i];
        m_chars[i] = m_chars[j - 1];
        m_chars[j - 1] = c;
    }
}

// --- Searching and pieces ---

int GString::Find(const GString& pattern, uint32_t start) const {
    const uint32_t n = pattern.m_length;
    if (n == 0 || n > m_length) return -1;
    // A start past m_length - n runs no iteration and gives -1. Comparing the first unit is a
    // cheap filter before memcmp.
    for (uint32_t i = start; i <= m_length - n; ++i) {
        if (m_chars[i] == pattern.m_chars[0] &&
            std::memcmp(m_chars + i, pattern.m_chars, n * sizeof(char16_t)) == 0)
            return int(i);
    }
    return -1;
}

int GString::FindLast(const GString& pattern) const {
    const uint32_t n = pattern.m_length;
    if (n == 0 || n > m_length) return -1;
    // The post-decrement makes the first index tried m_length - n and lets the loop stop after 0
    // without wrapping.
    for (uint32_t i = m_length - n + 1; i-- > 0;)
        if (std::memcmp(m_chars + i, pattern.m_chars, n * sizeof(char16_t)) == 0) return int(i);
    return -1;
}

GString GString::Substring(uint32_t start, uint32_t n) const {
    GString piece;
    // The 64-bit sum keeps start + n from wrapping past the end.
    if (start < m_length && uint64_t(start) + n <= m_length) piece.AppendUnits(m_chars + start, n);
    return piece;
}

GArray<GString> GString::Split(const GString& separator) const {
    GArray<GString> pieces;
    const uint32_t n = separator.m_length;
    if (m_length == 0) return pieces;
    if (n == 0) {
        pieces.PushBack(*this);
        return pieces;
    }
    uint32_t start = 0;
    auto addPiece = [&](uint32_t end) {
        // Pieces of length zero are dropped, so "a,,b," split at "," gives "a" and "b".
        if (end > start) pieces.PushBack(Substring(start, end - start));
    };
    for (uint32_t pos = 0; pos < m_length;) {
        if (m_chars[pos] == separator.m_chars[0]) {
            uint32_t k = 1;
            while (k < n && pos + k < m_length && m_chars[pos + k] == separator.m_chars[k]) ++k;
            // Worked example: "ab" split at "bc" matches 'b' at the end with k = 1, which counts
            // as a separator and yields "a".
            if (k == n || pos + k == m_length) {  // a separator cut short by the end counts
                addPiece(pos);
                pos += n;
                start = pos;
                continue;
            }
        }
        ++pos;
    }
    addPiece(m_length);
    return pieces;
}

// --- Conversions ---

const char* GString::CStr() const {
    if (!m_narrow) {
        m_narrow = NewUtf8(m_chars, m_length);
        // A failed allocation leaves m_narrow null, so the next call tries again.
        if (!m_narrow) return "";
    }
    return m_narrow;
}

char* GString::ToUtf8() const { return m_length ? NewUtf8(m_chars, m_length) : nullptr; }

int GString::FromUtf8(const char* utf8) {
    // The length is taken before AssignNarrow, which may free utf8 when it is this string's narrow
    // copy.
    const int read = utf8 ? int(StrLength(utf8)) : 0;  // utf8 may be the narrow copy
    AssignNarrow(utf8);
    return read;
}

int32_t GString::ToInt(int radix) const {
    const long long value = std::strtoll(CStr(), nullptr, radix);
    // strtoll works in 64 bits, so "3000000000" is read whole and then clamped to INT32_MAX.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

double GString::ToDouble() const { return std::strtod(CStr(), nullptr); }

// --- Comparison ---

int GString::Compare(const GString& a, const GString& b) {
    if (a.m_length != b.m_length) return a.m_length < b.m_length ? -1 : 1;
    for (uint32_t i = 0; i < a.m_length; ++i)
        if (a.m_chars[i] != b.m_chars[i]) return a.m_chars[i] < b.m_chars[i] ? -1 : 1;
    return 0;
}

GString operator+(const GString& a, const GString& b) {
    GString sum;
    // Reserving the exact sum up front means neither of the two appends reallocates. If it fails,
    // the result is empty.
    if (a.m_length + uint64_t(b.m_length) > kMaxLength || !sum.ReserveExact(a.m_length + b.m_length)) return sum;
    sum.AppendUnits(a.m_chars, a.m_length);
    sum.AppendUnits(b.m_chars, b.m_length);
    return sum;
}

GString operator+(GString&& a, const GString& b) {
    a.Append(b);
    return std::move(a);
}

GString operator+(GString&& a, const char* b) {
    a.AppendNarrow(b);
    return std::move(a);
}

GString operator+(GString&& a, const char16_t* b) {
    a.AppendWide(b);
    return std::move(a);
}

// GString(b) is a temporary on the right, so this calls the const & overload. The next line's
// temporary on the left picks the in-place one.
GString operator+(const GString& a, const char* b) { return a + GString(b); }
GString operator+(const char* a, const GString& b) { return GString(a) + b; }
GString operator+(const GString& a, const char16_t* b) { return a + GString(b); }
GString operator+(const char16_t* a, const GString& b) { return GString(a) + b; }
