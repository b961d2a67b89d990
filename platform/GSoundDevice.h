#pragma once
// The sound device the audio players talk to: a primary output format and
// secondary buffers, each with a play and a write cursor, looping, position
// notifications, a volume in hundredths of a decibel, a pan and a playback
// rate. Behind it stands a software mixer: the platform pulls mixed 16-bit
// frames from GSoundDevice::Mix, in SDL's audio callback for real runs and
// in the caller's own thread for the headless backend (tests).
//
// Threads: buffers are created, written, started and released by the game's
// threads; Mix runs on the output thread. Mix never allocates; it shares one
// mutex with the operations that add or remove buffers, each of which holds
// it only for a list edit, and reads every control value from atomics.
// The bytes of a buffer are written through Lock without a lock of their
// own, as with any streaming sound buffer: writers keep to the parts of the
// buffer that the play cursor has left.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Results in the style of the sound interfaces the players were written for:
// 0 is success, anything else a failure.
using GSoundResult = int32_t;
namespace SoundResult {
constexpr GSoundResult kOk = 0;
constexpr GSoundResult kInvalidParam = int32_t(0x80070057u);
constexpr GSoundResult kBufferLost = int32_t(0x88780096u);
constexpr GSoundResult kNoDriver = int32_t(0x88780078u);
constexpr GSoundResult kControlUnavailable = int32_t(0x8878001Eu);
constexpr GSoundResult kNotInitialized = int32_t(0x800401F0u);
constexpr GSoundResult kOutOfMemory = int32_t(0x8007000Eu);
}  // namespace SoundResult

// The 18-byte PCM format record, compared and copied byte for byte.
#pragma pack(push, 1)
struct GWaveFormat {
    uint16_t formatTag = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;

    // PCM with the block alignment and byte rate that follow from the rest.
    static GWaveFormat Pcm(int channels, int rate, int bits);
};
#pragma pack(pop)
static_assert(sizeof(GWaveFormat) == 18, "the format record is 18 bytes");

// Volume in hundredths of a decibel and pan limits.
namespace SoundLevel {
constexpr int kVolumeMin = -10000, kVolumeMax = 0;
constexpr int kPanLeft = -10000, kPanRight = 10000;
constexpr int kFrequencyMin = 100, kFrequencyMax = 100000;
constexpr int kFrequencyOriginal = 0;
// Attenuation of a linear volume 0..10000: -10000 for 0, else
// 2000 * log10(volume / 10000) truncated toward zero.
int Attenuation(int volume);
}  // namespace SoundLevel

// An auto-reset event: Signal wakes one waiter (or the next one to wait);
// a wait consumes the signal.
class GAudioEvent {
public:
    void Signal();
    void Wait();
    // False when the time ran out without a signal.
    bool WaitFor(int milliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_signalled = false;
};

class GSoundDevice;

class GSoundBuffer {
public:
    // Creation flags.
    enum : uint32_t {
        kCtrlFrequency = 0x20,
        kCtrlPan = 0x40,
        kCtrlVolume = 0x80,
        kCtrlPositionNotify = 0x100,
        kGetCurrentPosition2 = 0x10000,
    };
    // Status bits.
    enum : uint32_t { kStatusPlaying = 1, kStatusBufferLost = 2, kStatusLooping = 4 };

    struct Notify {
        uint32_t offset;
        GAudioEvent* event;
    };

    uint32_t Size() const { return uint32_t(m_data.size()); }
    const GWaveFormat& Format() const { return m_format; }
    uint32_t Flags() const { return m_flags; }

    // The range [offset, offset + bytes) of the buffer, in up to two parts
    // when it runs past the end. Fails on a lost buffer or a range larger
    // than the buffer.
    GSoundResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                      uint32_t* bytes2);
    GSoundResult Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);

    GSoundResult Play(bool looping);
    GSoundResult Stop();
    GSoundResult GetStatus(uint32_t* status) const;
    // Play cursor and write cursor (where writing is safe from), in bytes.
    GSoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    // Moves the play cursor (rounded down to a whole frame).
    GSoundResult SetCurrentPosition(uint32_t position);

    GSoundResult SetVolume(int hundredthsDb);  // -10000..0
    GSoundResult GetVolume(int* hundredthsDb) const;
    GSoundResult SetPan(int pan);  // -10000 (left) .. 10000 (right)
    GSoundResult GetPan(int* pan) const;
    // Hz in 100..100000, or 0 for the format's own rate.
    GSoundResult SetFrequency(int hz);
    GSoundResult GetFrequency(int* hz) const;

    // Events signalled when the play cursor passes the offsets. Only on a
    // stopped buffer made with kCtrlPositionNotify; offsets inside it.
    GSoundResult SetNotificationPositions(const Notify* positions, int count);

    // A lost buffer must be restored before it can be written or played;
    // its contents are undefined afterwards.
    GSoundResult Restore();
    // Test hooks: marks the buffer lost, as when another program takes the
    // device; makes the cursors unreadable, as a failing device does.
    void MarkLost();
    void SimulateFault(bool on) { m_fault.store(on); }

private:
    friend class GSoundDevice;
    GSoundBuffer(GSoundDevice& device, const GWaveFormat& format, uint32_t flags, uint32_t size);
    void ApplyGains();
    // Adds up to frames output frames into acc (interleaved stereo).
    void MixInto(int32_t* acc, int frames, int outputRate);

    GSoundDevice& m_device;
    GWaveFormat m_format;
    uint32_t m_flags;
    std::vector<uint8_t> m_data;
    std::vector<Notify> m_notify;  // changed only while stopped

    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_looping{false};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_fault{false};
    // Play position in frames, 32.32 fixed point in the upper/lower halves.
    std::atomic<uint64_t> m_position{0};
    std::atomic<int> m_volume{0};
    std::atomic<int> m_pan{0};
    std::atomic<int> m_frequency{0};  // 0 = the format's rate
    // Linear gains of the two output channels, 16.16 fixed point.
    std::atomic<int32_t> m_gainLeft{65536};
    std::atomic<int32_t> m_gainRight{65536};
};

class GSoundDevice {
public:
    static constexpr int kMaxBuffers = 1024;

    // The output runs at the primary format; 16-bit stereo 44100 Hz until
    // SetPrimaryFormat says otherwise.
    GSoundDevice();
    ~GSoundDevice();
    GSoundDevice(const GSoundDevice&) = delete;
    GSoundDevice& operator=(const GSoundDevice&) = delete;

    // The primary format. Only 16-bit PCM with 1 or 2 channels at
    // 8000..192000 Hz is accepted.
    GSoundResult SetPrimaryFormat(const GWaveFormat& format);
    const GWaveFormat& PrimaryFormat() const { return m_primary; }

    // A secondary buffer of size bytes in the format (PCM, 8 or 16 bits,
    // 1 or 2 channels). Released with ReleaseBuffer.
    GSoundResult CreateBuffer(const GWaveFormat& format, uint32_t flags, uint32_t size, GSoundBuffer** out);
    void ReleaseBuffer(GSoundBuffer* buffer);
    int BufferCount();

    // Mixes frames frames of the primary format into out (interleaved
    // 16-bit), advancing every playing buffer and firing its notifications.
    // Never allocates; frames above kMaxMixFrames are mixed in pieces.
    void Mix(int16_t* out, int frames);
    static constexpr int kMaxMixFrames = 4096;

private:
    friend class GSoundBuffer;
    GWaveFormat m_primary;
    std::mutex m_listMutex;
    GSoundBuffer* m_buffers[kMaxBuffers] = {};
    int m_count = 0;
    int32_t m_acc[kMaxMixFrames * 2];
};
