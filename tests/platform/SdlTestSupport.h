#pragma once
// What the SDL backend's tests share: the one window a test made, and the
// events the platform has waiting.
#include <SDL.h>

#include <vector>

#include "platform/GSdlPlatform.h"

// The test's window, whatever id SDL gave it; null when there is none.
inline SDL_Window* OnlyWindow() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
    return window;
}

// Takes every event waiting, into out when given.
inline void Drain(GSdlPlatform& platform, std::vector<GPlatformEvent>* out = nullptr) {
    GPlatformEvent e;
    while (platform.PollEvent(e))
        if (out) out->push_back(e);
}
