#pragma once
// Sound effects: up to 256 short sounds, each decoded whole into a buffer of
// its own (GSoundVoice) and played by a numeric id with a volume, a pan and
// a playback rate per sound and one master volume. Playing costs no
// decoding; overlapping plays of one sound need several loaded copies.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/GSoundDevice.h"

class GSoundPrefetch;

class GSoundVoice {
public:
    explicit GSoundVoice(GSoundDevice* device) : m_device(device) {}
    virtual ~GSoundVoice();
    GSoundVoice(const GSoundVoice&) = delete;
    GSoundVoice& operator=(const GSoundVoice&) = delete;

    // Decodes the file and makes a buffer of its size and format.
    bool CreateBuffer(const char* path);
    // The same with the file decoded already (by Decode).
    bool CreateBuffer(const std::vector<uint8_t>& data, const GWaveFormat& format);
    // Decodes the whole file into data and format; false when it cannot.
    // Touches nothing of the voice: any thread may call it.
    virtual bool Decode(const char* path, std::vector<uint8_t>& data, GWaveFormat& format) const;
    // The decoded data into the buffer, silence after them.
    bool Fill();
    // A lost buffer is restored and refilled; with restart a playing sound
    // starts again from its beginning, without it a playing sound goes on.
    void Play(bool restart);
    void Stop();
    // Volume 0..10000 as an attenuation in hundredths of a decibel.
    void SetVolume(int volume);
    void SetPan(int pan);
    void SetFrequency(int hz);
    int GetFrequency();
    bool IsPlaying();
    GSoundBuffer* Buffer() { return m_buffer; }

protected:
    virtual uint32_t BufferFlags() const {
        return GSoundBuffer::kCtrlFrequency | GSoundBuffer::kCtrlPan | GSoundBuffer::kCtrlVolume;
    }

    GSoundDevice* m_device;
    std::vector<uint8_t> m_data;
    GWaveFormat m_format;
    uint32_t m_readPosition = 0;
    GSoundBuffer* m_buffer = nullptr;
};

class GSoundManager {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kUnknownPan = -10000000;

    GSoundManager(GSoundDevice* device, const char* folder);
    virtual ~GSoundManager();
    GSoundManager(const GSoundManager&) = delete;
    GSoundManager& operator=(const GSoundManager&) = delete;

    // Frees every sound, then loads ids 0..count-1 from the numbered files
    // of the folder; files that do not load are absent.
    void LoadNumbered(int count);
    void FreeAll();
    // Loads (or replaces) the sound of an id; false for a negative id, a
    // full table or a file that does not load.
    bool Load(int id, const char* path);
    // Starts decoding these files on worker threads, each once however often
    // it is named, so that the Loads that follow take them decoded (waiting
    // for a file still being decoded, decoding one no worker has reached
    // yet). What a Load gives is the same either way. The next call, with
    // none, ends it.
    void Prefetch(const std::vector<std::string>& paths);
    // Whether every file of the prefetch is decoded (false without one);
    // never waits.
    bool PrefetchDone() const;
    void Unload(int id);
    void Play(int id, bool restart);
    // One sound (rewound), or every sound for a negative id.
    void Stop(int id);
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    int FindEntry(int id) const;
    int Count() const { return m_count; }

    void SetMasterVolume(int volume);
    int GetMasterVolume() const { return m_masterVolume; }
    void SetVolume(int id, int volume);
    int GetVolume(int id) const;
    void SetFrequency(int id, int percent);
    int GetFrequency(int id) const;
    void SetPan(int id, int pan);
    int GetPan(int id) const;
    // For an unknown or negative id: whether any sound plays.
    bool IsPlaying(int id);
    // The voice of an id, for tests; null when unknown.
    GSoundVoice* Voice(int id);

protected:
    virtual GSoundVoice* NewVoice() { return new (std::nothrow) GSoundVoice(m_device); }
    virtual const char* NumberedFormat() const { return "%s%d.ogg"; }

private:
    struct Entry {
        int id;
        int pan;
        int volume;
        int frequencyPercent;
        int baseFrequency;
        GSoundVoice* voice;
    };
    GSoundVoice* CreateVoice(const char* path);
    std::unique_ptr<GSoundPrefetch> m_prefetch;

protected:
    std::string m_folder;
    GSoundDevice* m_device;

private:
    int m_masterVolume = 10000;
    bool m_enabled = true;
    Entry m_table[kMaxSounds];
    int m_count = 0;
};
