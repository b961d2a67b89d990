// The SDL backend's sound output: SDL's audio callback pulls the mix.
#include <SDL.h>

#include <cstdio>

#include "platform/GSdlPlatform.h"
#include "platform/GSoundDevice.h"

namespace {
void SDLCALL PullMix(void* user, Uint8* stream, int len) {
    GSoundDevice* device = static_cast<GSoundDevice*>(user);
    const int frameBytes = 2 * device->PrimaryFormat().channels;
    device->Mix(reinterpret_cast<int16_t*>(stream), len / frameBytes);
}
}  // namespace

bool GSdlPlatform::StartSound(GSoundDevice& device) {
    StopSound();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Sound output: %s\n", SDL_GetError());
        return false;
    }
    const GWaveFormat& format = device.PrimaryFormat();
    SDL_AudioSpec want{}, have{};
    want.freq = int(format.samplesPerSec);
    want.format = AUDIO_S16SYS;
    want.channels = uint8_t(format.channels);
    want.samples = 1024;  // about 23 ms at 44.1 kHz
    want.callback = PullMix;
    want.userdata = &device;
    // SDL converts to what the hardware takes, so the mix keeps its format.
    m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_audioDevice == 0) {
        std::fprintf(stderr, "Sound output: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_audioDevice, 0);
    return true;
}

void GSdlPlatform::StopSound() {
    if (m_audioDevice == 0) return;
    SDL_CloseAudioDevice(m_audioDevice);  // waits for a running callback
    m_audioDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
