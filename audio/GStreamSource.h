#pragma once
// Stream sources: one music file turned into signed 16-bit little-endian
// PCM on demand, channels interleaved. The music player picks a source by
// the file's extension, opens it, reads from it into its streaming buffer
// and closes it at the track's end. GOggDecoder beside them decodes a whole
// Ogg Vorbis file for the sound voices and the Ogg engine.
//
// Paths are data paths ("MUSIC\\a.ogg"), resolved by the file layer.
#include <cstdint>
#include <cstdio>

#include <mad.h>

#include "platform/GSoundDevice.h"

struct OggVorbis_File;
struct openmpt_module;

// The bytes of a decoded frame that a read ending inside it did not take.
struct GPcmCarry {
    uint8_t bytes[16];
    int count = 0;
    int pos = 0;
};

class GStreamSource {
public:
    virtual ~GStreamSource() = default;
    // Opens the file; value is a per-track setting the tracker source may
    // use (the game passes 0). Fills the wave format.
    virtual bool Open(const char* path, int value) = 0;
    virtual void Close() = 0;
    // Up to length bytes into buffer; fewer at the end of the stream.
    virtual bool Read(void* buffer, int length, int* outBytes) = 0;
    virtual bool Rewind() = 0;
    const GWaveFormat& Format() const { return m_format; }

protected:
    GWaveFormat m_format;
};

// Ogg Vorbis through vorbisfile.
class GOggSource : public GStreamSource {
public:
    ~GOggSource() override { Close(); }
    bool Open(const char* path, int value) override;
    void Close() override;
    bool Read(void* buffer, int length, int* outBytes) override;
    bool Rewind() override;

private:
    OggVorbis_File* m_file = nullptr;
    GPcmCarry m_carry;
};

// MPEG audio (MP3) through libmad. One frame is always decoded ahead: Open
// decodes the first, each Read synthesises the current one and decodes the
// next. Samples of a frame that do not fit a read are kept for the next.
class GMpegSource : public GStreamSource {
public:
    static constexpr int kWindow = 4096;
    ~GMpegSource() override { Close(); }
    bool Open(const char* path, int value) override;
    void Close() override;
    bool Read(void* buffer, int length, int* outBytes) override;
    bool Rewind() override;

    // A libmad sample (28 fraction bits) as a 16-bit sample, rounded and
    // saturated.
    static int16_t MadSampleToShort(mad_fixed_t s);

private:
    bool DecodeFrame();
    // False when the MP3 library cannot be loaded.
    bool StartDecoder();
    void StopDecoder();

    FILE* m_file = nullptr;
    unsigned char m_window[kWindow];
    int m_fill = 0;
    bool m_guardAdded = false;  // the zero bytes libmad needs after the last frame
    bool m_decoder = false;
    bool m_haveFrame = false;
    mad_stream m_stream;
    mad_frame m_frame;
    mad_synth m_synth;
    int m_channels = 0;
    int m_rate = 0;
    // PCM of the last synthesised frame not yet delivered.
    uint8_t m_pending[1152 * 2 * 2];
    int m_pendingBytes = 0;
    int m_pendingPos = 0;
};

// Tracker modules (.xm, .mod, .s3m, .it) rendered by libopenmpt at 44100 Hz
// stereo, in blocks of 2048 frames. A request is served from the rest of
// the previous block first; the unread tail of the last block is kept, so
// no rendered sample is lost or repeated. The module's end ends the stream.
class GTrackerSource : public GStreamSource {
public:
    static constexpr int kBlockFrames = 2048;
    static constexpr int kBlockBytes = kBlockFrames * 4;
    static constexpr int kRate = 44100;

    ~GTrackerSource() override;
    // Prepares the renderer and the wave format (stereo, 44100 Hz, 16-bit).
    bool Connect();
    bool Open(const char* path, int value) override;
    void Close() override;
    bool Read(void* buffer, int length, int* outBytes) override;
    bool Rewind() override;
    // Blocks rendered since the module was opened (for tests).
    int BlocksRendered() const { return m_blocksRendered; }

private:
    bool RenderBlock();

    bool m_connected = false;
    openmpt_module* m_module = nullptr;
    bool m_ended = false;
    float m_float[kBlockFrames * 2];
    int16_t m_block[kBlockFrames * 2];
    int m_blockBytes = 0;  // bytes the last block holds (short at the end)
    int m_position = -1;   // delivery position inside the block, -1 = empty
    int m_blocksRendered = 0;
};

// A whole Ogg Vorbis file, decoded by the caller in one go.
class GOggDecoder {
public:
    ~GOggDecoder() { Release(); }
    // 0 on success, SoundResult::kInvalidParam for a null path or a file
    // that does not open as Ogg Vorbis.
    GSoundResult Open(const char* path);
    GSoundResult Read(void* buffer, int length, int* outBytes);
    GSoundResult Rewind();
    // PCM size in bytes of the whole stream.
    uint32_t Size() const { return m_size; }
    const GWaveFormat& Format() const { return m_format; }
    void Release();

private:
    OggVorbis_File* m_file = nullptr;
    GPcmCarry m_carry;
    GWaveFormat m_format;
    uint32_t m_size = 0;
};
