// libFuzzer target: a message file read from a data file, then every entry
// looked up by its name. The first byte picks the key (0 for a plain file),
// the second whether texts are kept; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzDataFile.h"
#include "core/GMessageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || !EnterFuzzScratchFolder()) return 0;
    if (!WriteFuzzFile("Data0.dat", data + 2, size - 2)) return 0;
    GMessageFile messages;
    messages.Load(0, nullptr, data[0], data[1] & 1);
    for (uint32_t i = 0; i < messages.Entries().Count(); ++i)
        if (!messages.Lookup(messages.Entries()[i].name)) std::abort();
    messages.GetErrorText();
    return 0;
}
