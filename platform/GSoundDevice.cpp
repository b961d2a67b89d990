/*
 * Software mixer behind the sound buffers. Each GSoundBuffer keeps its PCM bytes in a vector, and
 * its controls in atomics that the mixer reads without taking a lock. The device keeps a fixed
 * array of buffer pointers guarded by m_listMutex. Mix clears an int32 stereo accumulator, has
 * each listed buffer add itself through MixInto at the primary rate, then clamps the sums to 16
 * bits. A buffer's play position is a 32.32 fixed-point frame count; MixInto advances it, signals
 * the notifications it passes and writes it back by compare-exchange.
 */
#include "platform/GSoundDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

// Block alignment and byte rate follow from the other fields; for example 2 channels of 16 bits at
// 44100 Hz give blockAlign 4 and avgBytesPerSec 176400.
GWaveFormat GWaveFormat::Pcm(int channels, int rate, int bits) {
    GWaveFormat f;
    f.formatTag = 1;
    f.channels = uint16_t(channels);
    f.samplesPerSec = uint32_t(rate);
    f.bitsPerSample = uint16_t(bits);
    f.blockAlign = uint16_t(bits / 8 * channels);
    f.avgBytesPerSec = uint32_t(rate) * f.blockAlign;
    f.extraSize = 0;
    return f;
}

int SoundLevel::Attenuation(int volume) {
    if (volume <= 0) return kVolumeMin;
    // For example, volume 5000 gives 2000 * log10(0.5) = -602.06, which truncates to -602, and
    // volume 10000 gives 0.
    return int(2000.0 * std::log10(double(volume) / 10000.0));  // truncates toward zero
}

// --- GAudioEvent ---

void GAudioEvent::Signal() {
    {
        // The flag is set under the lock and stays set until a wait consumes it, so a Signal with
        // no waiter is not lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
    }
    m_cond.notify_one();
}

void GAudioEvent::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate returns at once when a signal is already pending and guards against spurious
    // wakeups; clearing the flag afterwards makes the event auto-reset.
    m_cond.wait(lock, [this] { return m_signalled; });
    m_signalled = false;
}

bool GAudioEvent::WaitFor(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // On timeout the flag is still false and is left untouched.
    if (!m_cond.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

// --- GSoundBuffer ---

namespace {
constexpr uint64_t kOne = uint64_t(1) << 32;

bool ValidFormat(const GWaveFormat& f) {
    // avgBytesPerSec and extraSize are not checked, so only the fields the mixer uses must agree.
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

// Linear gain of an attenuation in hundredths of a decibel, 16.16 fixed
// point; 0 dB is exactly 65536.
int32_t GainOf(int hundredthsDb) {
    // Gains never rise above unity, and the floor maps to exact silence rather than the formula's
    // 65536 * 10^-5, which would round to 1. For example, -602 gives about 32770, roughly half.
    if (hundredthsDb >= 0) return 65536;
    if (hundredthsDb <= SoundLevel::kVolumeMin) return 0;
    return int32_t(std::lround(65536.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}

inline int Sample(const uint8_t* data, uint32_t frame, int channel, int channels, int bits) {
    if (bits == 16) {
        const uint8_t* p = data + (size_t(frame) * channels + channel) * 2;
        // 16-bit samples are signed little-endian.
        return int16_t(uint16_t(p[0] | (p[1] << 8)));
    }
    // 8-bit samples are unsigned and centred on 128; scaling by 256 puts both widths on the same
    // ±32768 range, so byte 0xFF becomes 32512.
    return (int(data[size_t(frame) * channels + channel]) - 128) * 256;
}

// One channel's sample at a 32.32 frame position, interpolated linearly
// toward the next frame (the first frame again when the buffer loops, the
// last one when it does not). At a whole position it is the stored sample.
template <int Channels, int Bits>
inline void Fetch(const uint8_t* data, uint32_t frames, uint64_t pos, bool looping, int& left, int& right) {
    const uint32_t i = uint32_t(pos >> 32);
    // f is the top 16 bits of the fraction. At pos 2.5 frames, i = 2 and f = 32768, so the result
    // lies halfway between frames 2 and 3.
    const int f = int((pos >> 16) & 0xFFFF);
    uint32_t j = i + 1;
    if (j >= frames) j = looping ? 0 : i;
    const int l0 = Sample(data, i, 0, Channels, Bits);
    const int l1 = Sample(data, j, 0, Channels, Bits);
    // The difference times f can reach about 65535 * 65535, which overflows 32 bits; hence the
    // 64-bit product.
    left = l0 + int((int64_t(l1 - l0) * f) >> 16);
    if (Channels == 2) {
        const int r0 = Sample(data, i, 1, Channels, Bits);
        const int r1 = Sample(data, j, 1, Channels, Bits);
        right = r0 + int((int64_t(r1 - r0) * f) >> 16);
    } else {
        // A mono source feeds both sides, so pan still acts on it.
        right = left;
    }
}

// Mixes n output frames from pos on with the step; returns the new
// position. The caller keeps the run inside the buffer.
template <int Channels, int Bits>
uint64_t MixRun(const uint8_t* data, uint32_t frames, uint64_t pos, uint64_t step, bool looping, int32_t gl, int32_t gr,
                int32_t* acc, int n) {
    for (int k = 0; k < n; ++k) {
        int l, r;
        Fetch<Channels, Bits>(data, frames, pos, looping, l, r);
        // A 16.16 gain of 65536 leaves the sample unchanged. The 32-bit accumulator lets several
        // buffers sum before Mix clamps the result.
        acc[2 * k] += int32_t((int64_t(l) * gl) >> 16);
        acc[2 * k + 1] += int32_t((int64_t(r) * gr) >> 16);
        pos += step;
    }
    return pos;
}
}  // namespace

GSoundBuffer::GSoundBuffer(GSoundDevice& device, const GWaveFormat& format, uint32_t flags, uint32_t size)
    : m_device(device), m_format(format), m_flags(flags), m_data(size, format.bitsPerSample == 8 ? 0x80 : 0) {}

GSoundResult GSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                                uint32_t* bytes2) {
    if (!part1 || !bytes1) return SoundResult::kInvalidParam;
    if (m_lost.load()) return SoundResult::kBufferLost;
    const uint32_t size = Size();
    // A length equal to the whole buffer is allowed and wraps from any offset. For example, with
    // size 1000, offset 800 and 400 bytes, part 1 is the 200 bytes at 800 and part 2 is the first
    // 200 bytes.
    if (offset >= size || bytes > size) return SoundResult::kInvalidParam;
    const uint32_t first = std::min(bytes, size - offset);
    *part1 = m_data.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = first < bytes ? m_data.data() : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    return SoundResult::kOk;
}

// Lock hands out pointers straight into m_data, so there is nothing to copy back here.
GSoundResult GSoundBuffer::Unlock(void*, uint32_t, void*, uint32_t) {
    return m_lost.load() ? SoundResult::kBufferLost : SoundResult::kOk;
}

GSoundResult GSoundBuffer::Play(bool looping) {
    if (m_lost.load()) return SoundResult::kBufferLost;
    // Looping is stored before playing. A mixer that then loads playing as true also sees the new
    // looping value. The position is not reset, so a stopped buffer resumes where it stopped.
    m_looping.store(looping);
    m_playing.store(true);
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::Stop() {
    m_playing.store(false);
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::GetStatus(uint32_t* status) const {
    if (!status) return SoundResult::kInvalidParam;
    uint32_t s = 0;
    if (m_lost.load()) {
        // A lost buffer reports only the lost bit, even if the playing flag were still set.
        s = kStatusBufferLost;
    } else if (m_playing.load()) {
        s = kStatusPlaying | (m_looping.load() ? uint32_t(kStatusLooping) : 0u);
    }
    *status = s;
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
    if (m_fault.load()) return SoundResult::kNoDriver;
    const uint32_t frame = uint32_t(m_position.load() >> 32);
    const uint32_t p = frame * m_format.blockAlign;
    if (play) *play = p;
    if (write) {
        // Writing is safe from about 10 ms past the play cursor.
        const uint32_t ahead = (m_format.samplesPerSec / 100) * m_format.blockAlign;
        *write = m_playing.load() ? uint32_t((uint64_t(p) + ahead) % Size()) : p;
    }
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::SetCurrentPosition(uint32_t position) {
    if (position >= Size()) return SoundResult::kInvalidParam;
    // The fractional part is cleared. For example, byte 1001 with blockAlign 4 becomes frame 250,
    // which reads back as byte 1000.
    m_position.store(uint64_t(position / m_format.blockAlign) << 32);
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::SetVolume(int hundredthsDb) {
    // The flag is checked first, so a value out of range on a buffer without the control still
    // yields kControlUnavailable.
    if (!(m_flags & kCtrlVolume)) return SoundResult::kControlUnavailable;
    if (hundredthsDb < SoundLevel::kVolumeMin || hundredthsDb > SoundLevel::kVolumeMax) return SoundResult::kInvalidParam;
    m_volume.store(hundredthsDb);
    // The mixer reads only the derived gains, so they must be recomputed after every volume or pan
    // change.
    ApplyGains();
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::GetVolume(int* hundredthsDb) const {
    if (!hundredthsDb) return SoundResult::kInvalidParam;
    *hundredthsDb = m_volume.load();
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::SetPan(int pan) {
    if (!(m_flags & kCtrlPan)) return SoundResult::kControlUnavailable;
    if (pan < SoundLevel::kPanLeft || pan > SoundLevel::kPanRight) return SoundResult::kInvalidParam;
    m_pan.store(pan);
    ApplyGains();
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::GetPan(int* pan) const {
    if (!pan) return SoundResult::kInvalidParam;
    *pan = m_pan.load();
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::SetFrequency(int hz) {
    if (!(m_flags & kCtrlFrequency)) return SoundResult::kControlUnavailable;
    if (hz != SoundLevel::kFrequencyOriginal && (hz < SoundLevel::kFrequencyMin || hz > SoundLevel::kFrequencyMax))
        return SoundResult::kInvalidParam;
    m_frequency.store(hz);
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::GetFrequency(int* hz) const {
    if (!hz) return SoundResult::kInvalidParam;
    const int f = m_frequency.load();
    *hz = f ? f : int(m_format.samplesPerSec);
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::SetNotificationPositions(const Notify* positions, int count) {
    if (!(m_flags & kCtrlPositionNotify)) return SoundResult::kControlUnavailable;
    // The list is refused while the buffer plays, because the mixer walks it. A count of 0 clears
    // it.
    if (m_playing.load() || count < 0 || (count > 0 && !positions)) return SoundResult::kInvalidParam;
    for (int i = 0; i < count; ++i)
        if (positions[i].offset >= Size() || !positions[i].event) return SoundResult::kInvalidParam;
    std::lock_guard<std::mutex> lock(m_device.m_listMutex);  // the mixer reads the list
    m_notify.assign(positions, positions + count);
    return SoundResult::kOk;
}

GSoundResult GSoundBuffer::Restore() {
    // Only the flag is cleared; the data and the position stay as they were.
    m_lost.store(false);
    return SoundResult::kOk;
}

void GSoundBuffer::MarkLost() {
    m_playing.store(false);
    m_lost.store(true);
}

void GSoundBuffer::ApplyGains() {
    // A pan attenuates the opposite channel by its amount.
    const int volume = m_volume.load(), pan = m_pan.load();
    // Positive pan lowers the left side and negative pan lowers the right. For example, volume
    // -1000 with pan 3000 gives left GainOf(-4000) and right GainOf(-1000).
    m_gainLeft.store(GainOf(volume - std::max(pan, 0)));
    m_gainRight.store(GainOf(volume + std::min(pan, 0)));
}

void GSoundBuffer::MixInto(int32_t* acc, int frames, int outputRate) {
    if (!m_playing.load() || m_lost.load()) return;
    const uint32_t block = m_format.blockAlign;
    const uint32_t total = Size() / block;
    if (total == 0) return;
    const int freq = m_frequency.load();
    const uint64_t rate = freq ? uint64_t(freq) : m_format.samplesPerSec;
    // The step is the source frames per output frame in 32.32 fixed point. For example, 22050 into
    // 44100 gives a step of 0.5, so each source frame is used twice.
    const uint64_t step = (rate << 32) / uint64_t(outputRate);
    const bool looping = m_looping.load();
    const int32_t gl = m_gainLeft.load(), gr = m_gainRight.load();
    const uint64_t end = uint64_t(total) << 32;
    const uint64_t start = m_position.load();
    // A stored position at or beyond the end restarts from frame 0.
    uint64_t pos = start >= end ? 0 : start;
    const uint8_t* data = m_data.data();

    int done = 0;
    while (done < frames) {
        // Frames left before the position passes the buffer's end.
        const uint64_t left = (end - pos + step - 1) / step;
        const int n = int(std::min<uint64_t>(left, uint64_t(frames - done)));
        const uint64_t from = pos;
        int32_t* a = acc + 2 * done;
        if (m_format.channels == 2) {
            pos = m_format.bitsPerSample == 16 ? MixRun<2, 16>(data, total, pos, step, looping, gl, gr, a, n)
                                               : MixRun<2, 8>(data, total, pos, step, looping, gl, gr, a, n);
        } else {
            pos = m_format.bitsPerSample == 16 ? MixRun<1, 16>(data, total, pos, step, looping, gl, gr, a, n)
                                               : MixRun<1, 8>(data, total, pos, step, looping, gl, gr, a, n);
        }
        done += n;
        // Notifications whose offsets the cursor passed in this run.
        const uint64_t fromByte = (from >> 32) * block;
        const uint64_t toByte = pos >= end ? uint64_t(Size()) : (pos >> 32) * block;
        for (const Notify& note : m_notify)
            if (note.offset >= fromByte && note.offset < toByte) note.event->Signal();
        if (pos >= end) {
            if (!looping) {
                // A one-shot buffer stops at its end and starts from 0 when
                // played again, unless another thread moved it meanwhile.
                uint64_t expected = start;
                // On either outcome the call returns here and skips the write-back at the bottom.
                if (m_position.compare_exchange_strong(expected, 0)) m_playing.store(false);
                return;
            }
            // A looping buffer continues from the start within the same call, so the output has no
            // gap.
            pos -= end;
        }
    }
    // A SetCurrentPosition from another thread during the mix wins.
    uint64_t expected = start;
    m_position.compare_exchange_strong(expected, pos);
}

// --- GSoundDevice ---

GSoundDevice::GSoundDevice() : m_primary(GWaveFormat::Pcm(2, 44100, 16)) {}

GSoundDevice::~GSoundDevice() {
    std::lock_guard<std::mutex> lock(m_listMutex);
    // The device owns every buffer it created; buffers not yet released are deleted here.
    for (int i = 0; i < m_count; ++i) delete m_buffers[i];
    m_count = 0;
}

GSoundResult GSoundDevice::SetPrimaryFormat(const GWaveFormat& format) {
    // The primary format accepts a narrower set than secondary buffers: only 16-bit data at
    // 8000..192000 Hz.
    if (!ValidFormat(format) || format.bitsPerSample != 16 || format.samplesPerSec < 8000 ||
        format.samplesPerSec > 192000)
        return SoundResult::kInvalidParam;
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_primary = format;
    return SoundResult::kOk;
}

GSoundResult GSoundDevice::CreateBuffer(const GWaveFormat& format, uint32_t flags, uint32_t size, GSoundBuffer** out) {
    if (!out) return SoundResult::kInvalidParam;
    *out = nullptr;
    // Size must hold at least one frame and stay within 0x10000000 bytes. It is then rounded down
    // to whole frames, so 1001 bytes at blockAlign 4 becomes 1000.
    if (!ValidFormat(format) || size < format.blockAlign || size > 0x10000000u) return SoundResult::kInvalidParam;
    // The buffer is allocated before the lock is taken, so Mix is not held up by the allocation.
    GSoundBuffer* buffer = new (std::nothrow) GSoundBuffer(*this, format, flags, size - size % format.blockAlign);
    if (!buffer) return SoundResult::kOutOfMemory;
    std::lock_guard<std::mutex> lock(m_listMutex);
    // When the list is full, the new buffer is deleted and kOutOfMemory is returned.
    if (m_count == kMaxBuffers) {
        delete buffer;
        return SoundResult::kOutOfMemory;
    }
    m_buffers[m_count++] = buffer;
    *out = buffer;
    return SoundResult::kOk;
}

void GSoundDevice::ReleaseBuffer(GSoundBuffer* buffer) {
    if (!buffer) return;
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        for (int i = 0; i < m_count; ++i) {
            if (m_buffers[i] == buffer) {
                // Removal is swap-with-last. Order is not kept, which the mixer does not need
                // because it only sums. A pointer not found in the list is still deleted below.
                m_buffers[i] = m_buffers[--m_count];
                m_buffers[m_count] = nullptr;
                break;
            }
        }
    }
    // The buffer is deleted after the lock is released. It is already out of the list, so Mix can
    // no longer reach it.
    delete buffer;
}

int GSoundDevice::BufferCount() {
    std::lock_guard<std::mutex> lock(m_listMutex);
    return m_count;
}

void GSoundDevice::Mix(int16_t* out, int frames) {
    while (frames > 0) {
        // Each piece is bounded by the accumulator, which holds kMaxMixFrames stereo frames.
        const int n = std::min(frames, kMaxMixFrames);
        std::fill(m_acc, m_acc + 2 * n, 0);
        int channels;
        {
            // The lock spans a whole piece. List edits, SetPrimaryFormat and
            // SetNotificationPositions therefore wait for at most one piece's mix.
            std::lock_guard<std::mutex> lock(m_listMutex);
            channels = m_primary.channels;
            const int rate = int(m_primary.samplesPerSec);
            for (int i = 0; i < m_count; ++i) m_buffers[i]->MixInto(m_acc, n, rate);
        }
        for (int k = 0; k < n; ++k) {
            // Clamping after summing means, for example, two buffers at 30000 sum to 60000 and are
            // output as 32767.
            const int32_t l = std::clamp<int32_t>(m_acc[2 * k], -32768, 32767);
            const int32_t r = std::clamp<int32_t>(m_acc[2 * k + 1], -32768, 32767);
            if (channels == 2) {
                out[2 * k] = int16_t(l);
                out[2 * k + 1] = int16_t(r);
            } else {
                // Mono output averages the two clamped sides.
                out[k] = int16_t((l + r) / 2);
            }
        }
        out += n * channels;
        frames -= n;
    }
}
