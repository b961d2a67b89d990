#pragma once
// GParticleEmitter: the emitter record of one effect instance, read by the
// jet shapes and by the particles it emitted.
#include <cstdint>

#include "game/play/GEmitterTrack.h"

struct GParticleEmitter {
    int32_t x = -1000;  // emitter position; off screen until the first jet
    int32_t y = -1000;
    float trackT = 0.0f;  // track parameter and its step per frame
    float trackStep = 0.0f;
    int32_t index = 0;    // particle being emitted, counted down from jetSize - 1
    int32_t jetSize = 0;  // particles in the current jet
    GEmitterTrack track;
    GEmitterTrack secondTrack;
};
