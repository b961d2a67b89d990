#pragma once
// Sound effects from numbered WAV files ("%s%d.wav"): the sound manager's
// operations over voices read from canonical 44-byte-header WAV files, with
// pan and volume but no rate control. The game does not create it.
#include "audio/GSoundManager.h"

class GWavVoice : public GSoundVoice {
public:
    explicit GWavVoice(GSoundDevice* device) : GSoundVoice(device) {}

    // The format is the 18 bytes at offset 20, the samples start at 44 and
    // their length is the 32-bit value at 40; a file shorter than that is
    // refused.
    bool Decode(const char* path, std::vector<uint8_t>& data, GWaveFormat& format) const override;

protected:
    uint32_t BufferFlags() const override { return GSoundBuffer::kCtrlPan | GSoundBuffer::kCtrlVolume; }
};

class GWavSoundManager : public GSoundManager {
public:
    GWavSoundManager(GSoundDevice* device, const char* folder) : GSoundManager(device, folder ? folder : "WAV\\") {}
    ~GWavSoundManager() override { FreeAll(); }

protected:
    GSoundVoice* NewVoice() override { return new (std::nothrow) GWavVoice(m_device); }
    const char* NumberedFormat() const override { return "%s%d.wav"; }
};
