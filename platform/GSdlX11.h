#pragma once
// What the SDL backend asks of X itself, where SDL does not tell: a broken
// connection, the size a window is really shown at, where the pointer is
// over it, and whether the server renders OpenGL on a GPU. The calls go to
// the libX11 that SDL loaded for its x11 driver; nothing is linked or
// loaded for them.
#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace sdlx11 {

// The window's X id; 0 when it is not on X (another video driver).
uint32_t WindowId(SDL_Window* window);

// Sets the handler Xlib calls when the connection breaks. Xlib ends the
// process if it returns, so it must end the process itself. False when
// libX11 is not loaded.
bool WatchConnection(int (*handler)(void* display));

// SDL hands out X's own events as SDL_SYSWMEVENT from now on, so that
// ConfiguredSize can read them.
void ReceiveXEvents();

// The size a ConfigureNotify of the window gives (SDL keeps the size it
// asked for when no window manager carried the request out); false for
// any other event.
bool ConfiguredSize(const SDL_Event& event, uint32_t windowId, int& width, int& height);

// The size the window has on the X server now (one round trip): SDL
// takes the desktop's size for a full screen that nobody carried out, and
// no X event tells otherwise. False off X.
bool WindowSize(SDL_Window* window, int& width, int& height);

// The pointer's place from the window's top-left corner on the X server
// (one round trip), wherever the window really stands: SDL takes the
// desktop's corner for a full screen that nobody carried out. False off X
// or when the pointer is on another screen.
bool PointerInWindow(SDL_Window* window, int& x, int& y);

// Whether the window's X server offers direct rendering (DRI3 or DRI2) and
// the machine has a render node: OpenGL there runs on a GPU, not in a
// software rasteriser.
bool RendersOnGpu(SDL_Window* window);

}  // namespace sdlx11
