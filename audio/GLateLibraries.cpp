/*
 * Binds three decoder libraries at run time. Each accessor loads its library with dlopen on its
 * first call and looks up the functions by name with dlsym into a local array. It then copies them
 * into a static table of typed pointers and keeps that table's address. The table is built in a
 * function-local static initialiser, so the work runs once even when several threads call at the
 * same time. A failure stays null for the process's life and is never retried.
 */
#include "audio/GLateLibraries.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// Loads the library and finds each named function into its slot; false
// (said on standard error) when something is missing. The library stays
// loaded for the process's life.
template <size_t N>
bool Bind(const char* library, void* (&slots)[N], const char* const (&names)[N]) {
    // RTLD_NOW resolves the library's own symbols at load, so a broken library fails here and not
    // at a later call; RTLD_LOCAL keeps its symbols out of the global lookup.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Cannot load %s: %s\n", library, dlerror());
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        slots[i] = dlsym(handle, names[i]);
        // One missing name fails the whole binding, and the slots already filled are then not
        // used.
        if (!slots[i]) {
            std::fprintf(stderr, "%s has no %s\n", library, names[i]);
            return false;
        }
    }
    return true;
}

// dlsym gives a void*; the cast gives it the pointer type of the field it fills.
template <typename T>
T Cast(void* f) {
    return reinterpret_cast<T>(f);
}

}  // namespace

const GVorbisCalls* Vorbis() {
    static const GVorbisCalls* const calls = [] {
        // The order of names must match the initialisers of bound below: names[i] lands in f[i].
        // For example ov_read goes to f[3], and f[3] fills bound.read.
        static const char* const names[] = {"ov_open", "ov_info", "ov_clear", "ov_read", "ov_time_seek", "ov_pcm_total"};
        void* f[6] = {};
        // The static_cast gives both returns of the lambda the same pointer type.
        if (!Bind("libvorbisfile.so.3", f, names)) return static_cast<GVorbisCalls*>(nullptr);
        // bound is static so that the address returned stays valid after the lambda ends.
        static GVorbisCalls bound{Cast<decltype(bound.open)>(f[0]),     Cast<decltype(bound.info)>(f[1]),
                                  Cast<decltype(bound.clear)>(f[2]),    Cast<decltype(bound.read)>(f[3]),
                                  Cast<decltype(bound.timeSeek)>(f[4]), Cast<decltype(bound.pcmTotal)>(f[5])};
        return &bound;
    }();
    return calls;
}

const GOpenmptCalls* Openmpt() {
    static const GOpenmptCalls* const calls = [] {
        static const char* const names[] = {"openmpt_module_create_from_memory2", "openmpt_module_destroy",
                                            "openmpt_module_read_interleaved_float_stereo",
                                            "openmpt_module_set_position_seconds", "openmpt_log_func_silent"};
        void* f[5] = {};
        if (!Bind("libopenmpt.so.0", f, names)) return static_cast<GOpenmptCalls*>(nullptr);
        static GOpenmptCalls bound{Cast<decltype(bound.createFromMemory)>(f[0]), Cast<decltype(bound.destroy)>(f[1]),
                                   Cast<decltype(bound.readFloatStereo)>(f[2]),
                                   Cast<decltype(bound.setPositionSeconds)>(f[3]),
                                   Cast<decltype(bound.logSilent)>(f[4])};
        return &bound;
    }();
    return calls;
}

const GMadCalls* Mad() {
    static const GMadCalls* const calls = [] {
        static const char* const names[] = {"mad_stream_init", "mad_stream_finish", "mad_stream_buffer",
                                            "mad_frame_init",  "mad_frame_finish",  "mad_frame_decode",
                                            "mad_synth_init",  "mad_synth_frame"};
        void* f[8] = {};
        if (!Bind("libmad.so.0", f, names)) return static_cast<GMadCalls*>(nullptr);
        static GMadCalls bound{Cast<decltype(bound.streamInit)>(f[0]),  Cast<decltype(bound.streamFinish)>(f[1]),
                               Cast<decltype(bound.streamBuffer)>(f[2]), Cast<decltype(bound.frameInit)>(f[3]),
                               Cast<decltype(bound.frameFinish)>(f[4]),  Cast<decltype(bound.frameDecode)>(f[5]),
                               Cast<decltype(bound.synthInit)>(f[6]),    Cast<decltype(bound.synthFrame)>(f[7])};
        return &bound;
    }();
    return calls;
}
