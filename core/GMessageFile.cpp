/*
 * Reads a numbered data file through a one-file cache, descrambles it in place, and parses its
 * bytes with a three-state machine into name and text pairs. It keeps the first error code and its
 * byte position. Load must run before the lookups, and each Load drops the previous entries.
 */
#include "core/GMessageFile.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/GDataFileCache.h"
#include "core/GScrambler.h"

namespace {

const char* const kErrorTexts[] = {
    "Ошибки не обнаружены",
    "Не обнаружен файл",
    "Лишнний символ '{'",
    "Лишнний символ '}'",
    "Не завершено последнее сообщение",
};

}  // namespace

int GMessageFile::Load(int fileNumber, const char* folder, int key, int keepTexts) {
    m_entries.Free();
    Fail(kNoError, 0);
    m_keepTexts = keepTexts;
    std::unique_ptr<GDataFileCache> cache(GDataFileCache::Create(1));
    size_t size = 0;
    uint8_t* file = cache ? cache->Load(fileNumber, &size, folder) : nullptr;
    // Parse takes a 32-bit size, so a larger file counts as missing.
    if (file == nullptr || size > UINT32_MAX) {
        Fail(kNoFile, 0);
        return m_error;
    }
    // The buffer is this load's own: descrambled where it lies.
    if ((key & 0xFF) != 0) DescrambleData(file, nullptr, static_cast<uint32_t>(size), key);
    Parse(file, static_cast<uint32_t>(size));
    cache->Release(fileNumber, folder);
    return m_error;
}

void GMessageFile::Parse(const uint8_t* data, uint32_t size) {
    // kBetween builds a name, kAfterEquals waits for the opening brace, and kInText gathers the
    // text.
    enum State { kBetween, kAfterEquals, kInText };
    State state = kBetween;
    std::string name, text;
    for (uint32_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        switch (state) {
            case kBetween:
                // Line breaks are dropped even inside a name, and spaces only before its first
                // character. So "  Bye  =" gives "Bye" once the trailing spaces go at the '='.
                if (c == '\r' || c == '\n' || (c == ' ' && name.empty())) break;
                if (c == '{') return Fail(kExtraOpen, i);
                if (c == '}') return Fail(kExtraClose, i);
                if (c == '=') {
                    // When the name is all spaces or empty, find_last_not_of gives npos and npos +
                    // 1 wraps to 0, so the whole name is erased.
                    name.erase(name.find_last_not_of(' ') + 1);
                    state = kAfterEquals;
                    break;
                }
                name += c;
                break;
            // Any character other than a brace between '=' and '{' is skipped.
            case kAfterEquals:
                if (c == '{') state = kInText;
                if (c == '}') return Fail(kExtraClose, i);
                break;
            case kInText:
                if (c == '{') return Fail(kExtraOpen, i);
                if (c == '}') {
                    m_entries.PushBack(Entry{GCString(name.c_str()), GCString(text.c_str())});
                    name.clear();
                    text.clear();
                    state = kBetween;
                    break;
                }
                if (m_keepTexts) text += c;
                break;
        }
    }
    // The position is the size: "A={x" ends inside the text and fails at 4.
    if (state != kBetween) Fail(kUnfinished, size);
}

const GCString* GMessageFile::Lookup(const GCString& name) const {
    for (const Entry& entry : m_entries)
        if (entry.name.Compare(name) == 0) return &entry.text;
    return nullptr;
}

GArray<GCString> GMessageFile::GetNames() const {
    GArray<GCString> names;
    for (const Entry& entry : m_entries) names.PushBack(entry.name);
    return names;
}

GCString GMessageFile::GetErrorText() const {
    const int count = static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]));
    GCString text(m_error >= 0 && m_error < count ? kErrorTexts[m_error] : "");
    // Errors at byte 0 or 1 show no position, and neither does kNoFile, which always records 0.
    if (m_errorPosition >= 2) {
        char position[32];
        std::snprintf(position, sizeof position, " Позиция %u", static_cast<unsigned>(m_errorPosition));
        text.Append(position);
    }
    return text;
}
