#pragma once
// Keeps the process alive when a file it has mapped is cut short under it
// (copied over in place, or on a drive that fails). Reading a page of such a
// mapping past the file's new end raises SIGBUS, which would end the game
// without a word. For the mappings guarded here the handler maps a page of
// zeros over the page that faulted, so that what the file lost reads as
// blank, notes the cut, and lets the read go on; any other SIGBUS goes on to
// the handler that was there before (or ends the process as it would have).
// Report, called from the main loop, then says which files were cut.
#include <cstddef>

class GMappedFileGuard {
public:
    // Guards the bytes of a mapping of the named file (size bytes from
    // bytes, the page holding the last one included). False when it cannot
    // be guarded (every place of the table is taken, or the handler could
    // not be set): the caller should then read the file rather than map it.
    static bool Add(const void* bytes, size_t size, const char* name);
    // Ends the guard of the mapping that starts at bytes, before it is
    // unmapped.
    static void Remove(const void* bytes);

    // For each file that lost bytes under a guarded mapping since the last
    // call and was not reported before: one error line in the default log,
    // and on the first of the process an alert. The number of such files.
    static int Report();

    // The most mappings guarded at once.
    static constexpr int kCapacity = 1024;
};
