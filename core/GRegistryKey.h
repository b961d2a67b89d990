#pragma once
// A stand-in for the system registry wrapper: this system has no registry,
// so no key ever opens. Every query leaves its output as a failed query
// would (and sets the error flag); every change reports failure. Callers
// that read settings from the registry thus go on without them.
#include <cstdint>

enum class GRegistryRoot : uint8_t { None, LocalMachine, CurrentUser };

class GRegistryKey {
public:
    GRegistryKey() = default;
    ~GRegistryKey() { Close(); }
    GRegistryKey(const GRegistryKey&) = delete;
    GRegistryKey& operator=(const GRegistryKey&) = delete;

    // Closes any open key, then fails: the error flag is set.
    bool Open(GRegistryRoot root, const char* path, bool create, bool readOnly);
    void Close();
    bool IsOpen() const { return false; }
    bool Error() const { return m_error; }

    // value is returned unchanged.
    uint32_t GetDword(const char* name, uint32_t value);
    // Leaves an empty text in the buffer (when it has room) and returns 0,
    // the size read.
    uint32_t GetString(const char* name, char* buffer, uint32_t length);
    uint32_t GetBinary(const char* name, void* buffer, uint32_t length);

    // 1 on failure, as always here.
    int SetDword(const char* name, uint32_t value);
    int SetString(const char* name, const char* text);
    int SetBinary(const char* name, const void* data, uint32_t length);
    int DeleteKey();
    int DeleteValue(const char* name);

    // False: there are no values; the error flag is cleared as at the end
    // of an enumeration.
    bool EnumFirstValue(char* name, uint32_t nameSize);
    bool EnumNextValue(char* name, uint32_t nameSize);

private:
    int Fail() {
        m_error = true;
        return 1;
    }

    bool m_error = false;
};
