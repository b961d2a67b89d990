/*
 * Holds the out-of-line parts of the field file reader and the check that keeps a level file name
 * inside the levels folder.
 */
#include "game/play/GLevelFormat.h"

bool GFieldReader::Take(void* v, size_t n) {
    // The test compares n with the bytes left rather than computing m_pos + n, so a large n cannot
    // wrap the sum.
    if (m_size - m_pos < n) return false;
    std::memcpy(v, m_bytes + m_pos, n);  // the file is little-endian, as is every machine this runs on
    m_pos += n;
    return true;
}

bool GFieldReader::Count(uint32_t& n, size_t recordBytes, const char* what) {
    if (uint64_t(n) * recordBytes > Left())
        return Fail(std::string(what) + " count " + std::to_string(n) + " is more than the " +
                    std::to_string(Left()) + " byte(s) left in the file hold");
    return true;
}

namespace LevelFormat {

bool IsSafeLevelFileName(const char* name) {
    if (!name || !*name) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    // OR with 0x20 folds an ASCII capital to lower case, so "C:" and "c:" are both refused.
    if (((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z') && name[1] == ':') return false;
    const char* start = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            // A component ends at a separator or the terminator; only one that is exactly two dots
            // is refused, so "..a" passes.
            if (p - start == 2 && start[0] == '.' && start[1] == '.') return false;
            if (*p == 0) break;
            start = p + 1;
        }
    }
    return true;
}

}  // namespace LevelFormat
