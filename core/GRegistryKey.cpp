/*
 * Every operation fails. Queries hand back their default or an empty output and set the error flag
 * through Fail, changes return Fail's 1, and enumeration finds nothing.
 */
#include "core/GRegistryKey.h"

bool GRegistryKey::Open(GRegistryRoot, const char*, bool, bool) {
    Close();
    Fail();
    return false;
}

void GRegistryKey::Close() {}

uint32_t GRegistryKey::GetDword(const char*, uint32_t value) {
    Fail();
    return value;
}

uint32_t GRegistryKey::GetString(const char*, char* buffer, uint32_t length) {
    Fail();
    if (buffer && length > 0) buffer[0] = 0;
    return 0;
}

// The buffer is left untouched, unlike in GetString.
uint32_t GRegistryKey::GetBinary(const char*, void*, uint32_t) {
    Fail();
    return 0;
}

// Changes do nothing but set the error flag.
int GRegistryKey::SetDword(const char*, uint32_t) { return Fail(); }
int GRegistryKey::SetString(const char*, const char*) { return Fail(); }
int GRegistryKey::SetBinary(const char*, const void*, uint32_t) { return Fail(); }
int GRegistryKey::DeleteKey() { return Fail(); }
int GRegistryKey::DeleteValue(const char*) { return Fail(); }

// Works the same as a later step, since there is no position to reset.
bool GRegistryKey::EnumFirstValue(char* name, uint32_t nameSize) { return EnumNextValue(name, nameSize); }

bool GRegistryKey::EnumNextValue(char* name, uint32_t nameSize) {
    if (name && nameSize > 0) name[0] = 0;
    m_error = false;
    return false;
}
