#include "audio/GStreamSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "audio/GLateLibraries.h"
#include "core/GFiles.h"

namespace {
// Opens an Ogg Vorbis file into a new vorbisfile handle and fills the
// format; null (the file closed) when it does not open.
OggVorbis_File* OpenVorbis(const char* path, GWaveFormat& format) {
    if (!path) return nullptr;
    FILE* file = OpenFile(path, "rb");
    if (!file) return nullptr;
    const GVorbisCalls* vorbis = Vorbis();
    OggVorbis_File* vf = vorbis ? new (std::nothrow) OggVorbis_File : nullptr;
    if (!vf || vorbis->open(file, vf, nullptr, 0) != 0) {
        delete vf;
        std::fclose(file);
        return nullptr;
    }
    const vorbis_info* info = vorbis->info(vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 200000) {
        vorbis->clear(vf);  // closes the file
        delete vf;
        return nullptr;
    }
    format = GWaveFormat::Pcm(info->channels, int(info->rate), 16);
    return vf;
}

void CloseVorbis(OggVorbis_File*& vf) {
    if (!vf) return;
    Vorbis()->clear(vf);  // a handle was opened: the library is there
    delete vf;
    vf = nullptr;
}

// ov_read until the request is met or the stream ends. Damaged data (a
// negative result) is skipped, but a run of them ends the stream, so a
// broken file cannot keep the reader busy. ov_read gives whole frames only:
// a request that ends inside a frame takes its first bytes and the carry
// keeps the rest for the next read.
int ReadVorbis(OggVorbis_File* vf, GPcmCarry& carry, void* buffer, int length) {
    char* out = static_cast<char*>(buffer);
    int got = 0, errors = 0;
    auto takeCarry = [&] {
        while (carry.pos < carry.count && got < length) out[got++] = char(carry.bytes[carry.pos++]);
    };
    takeCarry();
    const GVorbisCalls* vorbis = Vorbis();  // a handle was opened: the library is there
    const vorbis_info* info = vorbis->info(vf, -1);
    const int block = 2 * (info ? info->channels : 1);
    while (got < length) {
        const int want = length - got;
        const bool partial = want < block;
        int section = 0;
        const long r = partial ? vorbis->read(vf, reinterpret_cast<char*>(carry.bytes), block, 0, 2, 1, &section)
                               : vorbis->read(vf, out + got, want - want % block, 0, 2, 1, &section);
        if (r == 0) break;
        if (r < 0) {
            if (++errors > 16) break;
            continue;
        }
        errors = 0;
        if (partial) {
            carry.count = int(r);
            carry.pos = 0;
            takeCarry();
        } else {
            got += int(r);
        }
    }
    return got;
}
}  // namespace

// --- GOggSource ---

bool GOggSource::Open(const char* path, int) {
    Close();
    m_carry = GPcmCarry();
    m_file = OpenVorbis(path, m_format);
    return m_file != nullptr;
}

void GOggSource::Close() { CloseVorbis(m_file); }

bool GOggSource::Read(void* buffer, int length, int* outBytes) {
    const int got = (m_file && buffer && length > 0) ? ReadVorbis(m_file, m_carry, buffer, length) : 0;
    if (outBytes) *outBytes = got;
    return true;
}

bool GOggSource::Rewind() {
    m_carry = GPcmCarry();
    return m_file && Vorbis()->timeSeek(m_file, 0.0) == 0;
}

// --- GOggDecoder ---

GSoundResult GOggDecoder::Open(const char* path) {
    if (!path) return SoundResult::kInvalidParam;
    Release();
    m_carry = GPcmCarry();
    m_file = OpenVorbis(path, m_format);
    if (!m_file) {
        m_format = GWaveFormat();
        return SoundResult::kInvalidParam;
    }
    const ogg_int64_t frames = Vorbis()->pcmTotal(m_file, -1);
    const int64_t bytes = frames < 0 ? 0 : int64_t(frames) * m_format.blockAlign;
    if (bytes > 0x7FFFFFFF) {  // more than any buffer can take
        Release();
        return SoundResult::kInvalidParam;
    }
    m_size = uint32_t(bytes);
    return SoundResult::kOk;
}

GSoundResult GOggDecoder::Read(void* buffer, int length, int* outBytes) {
    const int got = (m_file && buffer && length > 0) ? ReadVorbis(m_file, m_carry, buffer, length) : 0;
    if (outBytes) *outBytes = got;
    return SoundResult::kOk;
}

GSoundResult GOggDecoder::Rewind() {
    m_carry = GPcmCarry();
    if (m_file) Vorbis()->timeSeek(m_file, 0.0);
    return SoundResult::kOk;
}

void GOggDecoder::Release() {
    CloseVorbis(m_file);
    m_size = 0;
}

// --- GMpegSource ---

int16_t GMpegSource::MadSampleToShort(mad_fixed_t s) {
    int64_t v = int64_t(s) + 4096;  // rounds at the 13 bits dropped below
    const int64_t one = int64_t(1) << 28;
    if (v >= one) v = one - 1;
    if (v < -one) v = -one;
    return int16_t(v >> 13);
}

bool GMpegSource::StartDecoder() {
    const GMadCalls* mad = Mad();
    if (!mad) return false;
    mad->streamInit(&m_stream);
    mad->frameInit(&m_frame);
    mad->synthInit(&m_synth);
    m_decoder = true;
    m_fill = 0;
    m_guardAdded = false;
    m_haveFrame = false;
    m_pendingBytes = m_pendingPos = 0;
    return true;
}

void GMpegSource::StopDecoder() {
    if (!m_decoder) return;
    // A decoder was started: the library is there.
    Mad()->frameFinish(&m_frame);
    Mad()->streamFinish(&m_stream);
    m_decoder = false;
}

bool GMpegSource::Open(const char* path, int) {
    Close();
    if (!path) return false;
    m_file = OpenFile(path, "rb");
    if (!m_file) return false;
    if (!StartDecoder() || !DecodeFrame()) {
        Close();
        return false;
    }
    m_haveFrame = true;
    m_channels = m_frame.header.mode == MAD_MODE_SINGLE_CHANNEL ? 1 : 2;
    m_rate = int(m_frame.header.samplerate);
    m_format = GWaveFormat::Pcm(m_channels, m_rate, 16);
    return true;
}

void GMpegSource::Close() {
    StopDecoder();
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_haveFrame = false;
    m_pendingBytes = m_pendingPos = 0;
}

bool GMpegSource::DecodeFrame() {
    for (;;) {
        const size_t room = size_t(kWindow - m_fill);
        size_t got = room ? std::fread(m_window + m_fill, 1, room, m_file) : 0;
        if (got == 0 && room >= MAD_BUFFER_GUARD && !m_guardAdded) {
            // The last frame decodes only with zero bytes behind it.
            std::memset(m_window + m_fill, 0, MAD_BUFFER_GUARD);
            got = MAD_BUFFER_GUARD;
            m_guardAdded = true;
        }
        m_fill += int(got);
        if (m_fill == 0) return false;
        Mad()->streamBuffer(&m_stream, m_window, size_t(m_fill));
        const int result = Mad()->frameDecode(&m_frame, &m_stream);
        const unsigned char* next = m_stream.next_frame ? m_stream.next_frame : m_window;
        int used = int(next - m_window);
        if (result != 0 && used == 0) {
            if (got == 0) return false;  // no new bytes and no frame: the end
            if (m_fill == kWindow) used = m_fill;  // a full window without a frame: skip it
        }
        m_fill -= used;
        std::memmove(m_window, m_window + used, size_t(m_fill));
        if (result == 0) return true;
        if (!MAD_RECOVERABLE(m_stream.error) && m_stream.error != MAD_ERROR_BUFLEN) return false;
    }
}

bool GMpegSource::Read(void* buffer, int length, int* outBytes) {
    if (outBytes) *outBytes = 0;
    if (!buffer || length < 0) return false;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int written = 0;
    while (written < length) {
        if (m_pendingPos < m_pendingBytes) {
            const int n = std::min(length - written, m_pendingBytes - m_pendingPos);
            std::memcpy(out + written, m_pending + m_pendingPos, size_t(n));
            m_pendingPos += n;
            written += n;
            continue;
        }
        if (!m_haveFrame) break;
        Mad()->synthFrame(&m_synth, &m_frame);
        const mad_pcm& pcm = m_synth.pcm;
        const int frames = std::min<int>(pcm.length, 1152);
        int16_t* samples = reinterpret_cast<int16_t*>(m_pending);
        for (int i = 0; i < frames; ++i) {
            const mad_fixed_t l = pcm.samples[0][i];
            const mad_fixed_t r = pcm.channels > 1 ? pcm.samples[1][i] : l;
            if (m_channels == 1) {
                samples[i] = MadSampleToShort(l);
            } else {
                samples[2 * i] = MadSampleToShort(l);
                samples[2 * i + 1] = MadSampleToShort(r);
            }
        }
        m_pendingBytes = frames * m_channels * 2;
        m_pendingPos = 0;
        m_haveFrame = DecodeFrame();
    }
    if (outBytes) *outBytes = written;
    return true;
}

bool GMpegSource::Rewind() {
    if (!m_file) return false;
    StopDecoder();
    std::fseek(m_file, 0, SEEK_SET);
    m_haveFrame = StartDecoder() && DecodeFrame();  // the library was there at the open
    return true;
}
