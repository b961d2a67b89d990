#pragma once
// Sound decoders that the start does not need, loaded when a sound or
// track of their kind first opens, so that starting the game maps and
// binds neither them nor what they bring along: libvorbisfile (Ogg Vorbis,
// with libvorbis and libogg), libopenmpt (tracker modules) and libmad
// (MP3). Their functions are the libraries' own, found by name. Where a
// library cannot be loaded its kind of sound does not open, and standard
// error says so once.
#include <libopenmpt/libopenmpt.h>
#include <mad.h>
#include <vorbis/vorbisfile.h>

struct GVorbisCalls {
    decltype(&ov_open) open;
    decltype(&ov_info) info;
    decltype(&ov_clear) clear;
    decltype(&ov_read) read;
    decltype(&ov_time_seek) timeSeek;
    decltype(&ov_pcm_total) pcmTotal;
};

struct GOpenmptCalls {
    decltype(&openmpt_module_create_from_memory2) createFromMemory;
    decltype(&openmpt_module_destroy) destroy;
    decltype(&openmpt_module_read_interleaved_float_stereo) readFloatStereo;
    decltype(&openmpt_module_set_position_seconds) setPositionSeconds;
    decltype(&openmpt_log_func_silent) logSilent;
};

struct GMadCalls {
    decltype(&mad_stream_init) streamInit;
    decltype(&mad_stream_finish) streamFinish;
    decltype(&mad_stream_buffer) streamBuffer;
    decltype(&mad_frame_init) frameInit;
    decltype(&mad_frame_finish) frameFinish;
    decltype(&mad_frame_decode) frameDecode;
    decltype(&mad_synth_init) synthInit;
    decltype(&mad_synth_frame) synthFrame;
};

// The calls, the library loaded at the first call (from any thread); null
// when it cannot be loaded or lacks one of them.
const GVorbisCalls* Vorbis();
const GOpenmptCalls* Openmpt();
const GMadCalls* Mad();
