/*
 * Implements the platform interface on SDL2. Video starts lazily, and memory-only drivers are
 * rejected unless SDL_VIDEODRIVER asks for them. Termination signals and a lost X connection lead
 * to an orderly end. SDL events become Windows-style events queued in m_pending. Each Present
 * picks the unscaled window surface, the surface through the letterbox scaler, or a renderer
 * texture; m_wholeNext forces one full copy after any change of path, size or surface. Mouse
 * points are mapped back through the same letterbox, so the game sees back-buffer coordinates.
 */
#include "platform/GSdlPlatform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/GExitCodes.h"
#include "platform/GSdlX11.h"

namespace {

// --- termination signals -------------------------------------------------

constexpr unsigned kTerminationGrace = 5;  // seconds from the close request to the forced end
// Set by the first SIGTERM or SIGINT. sig_atomic_t keeps the write from the handler well defined,
// and PollEvent turns it into a single Close event.
volatile std::sig_atomic_t g_terminationSignal = 0;

void OnTermination(int number) {
    // A second termination signal ends the process at once, with an exit code derived from the
    // first signal's number. The first signal only records itself and arms the grace alarm, so a
    // game that ignores Close still ends kTerminationGrace seconds later.
    if (g_terminationSignal) _exit(exitcode::kSignalBase + g_terminationSignal);
    g_terminationSignal = number;
    alarm(kTerminationGrace);
}

// Runs on SIGALRM when the grace runs out. If the alarm came with no recorded signal, SIGTERM's
// number is used for the exit code.
void OnGraceOver(int) { _exit(exitcode::kSignalBase + (g_terminationSignal ? g_terminationSignal : SIGTERM)); }

// Catches the signals whose disposition nobody has chosen yet (one ignored
// by the caller stays ignored).
void CatchTermination() {
    // Runs once per process, since InitVideo may be reached from many calls.
    static bool caught = false;
    if (caught) return;
    caught = true;
    const struct {
        int number;
        void (*handler)(int);
    } kSignals[] = {{SIGTERM, OnTermination}, {SIGINT, OnTermination}, {SIGALRM, OnGraceOver}};
    for (const auto& s : kSignals) {
        struct sigaction old {};
        // A signal whose query fails, or whose handler is not the default (ignored or set by
        // someone else), is left as it is.
        if (sigaction(s.number, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = s.handler;
        sigemptyset(&action.sa_mask);
        sigaction(s.number, &action, nullptr);
    }
}

// --- a lost X display ------------------------------------------------------

GSdlPlatform* g_displayOwner = nullptr;

int OnXConnectionLost(void*) {
    // The atomic exchange lets only the first thread that sees the broken connection run the save
    // handler; any other thread goes straight to _exit.
    static std::atomic<bool> entered{false};
    if (!entered.exchange(true) && g_displayOwner) g_displayOwner->DisplayLost();
    // _exit skips atexit handlers and static destructors, which could block on the dead display.
    _exit(exitcode::kDisplayLost);
}

// Xlib's own handler of a broken connection calls exit, whose handlers then
// wait on the dead connection for ever. Ours ends the process itself.
void WatchXConnection(GSdlPlatform* owner) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only the x11 driver has an Xlib connection to watch. With any other driver nothing is
    // installed and g_displayOwner stays null.
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // The owner is recorded only if the watcher was installed.
    if (sdlx11::WatchConnection(OnXConnectionLost)) g_displayOwner = owner;
}

// --- input -------------------------------------------------------------------

bool NoDisplayDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Before video starts no driver is current, so the environment variable stands in for it.
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    // The dummy and offscreen drivers draw into memory only, so no window reaches a screen.
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Whether SDL_VIDEODRIVER (one name or a list split by commas, as SDL reads
// it) names the driver SDL runs on.
bool DriverAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver || !asked) return false;
    const size_t length = std::strlen(driver);
    // Walks the comma-separated list. For example, with "wayland,x11" asked and "x11" running, the
    // first name (size 7) fails against length 3, and the second matches regardless of case.
    for (const char* name = asked; *name;) {
        const char* comma = std::strchr(name, ',');
        const size_t size = comma ? size_t(comma - name) : std::strlen(name);
        if (size == length && SDL_strncasecmp(name, driver, length) == 0) return true;
        // The last name was checked without a match, so the walk stops.
        if (!comma) break;
        name = comma + 1;
    }
    return false;
}

// Keys whose code does not depend on NumLock or on the layout's letters.
int FixedKey(SDL_Keycode key) {
    // Left and right Shift, Control and Alt each fold into one code, and keypad Enter gives the
    // same code as Return. Any unlisted key gives 0, which Translate drops.
    switch (key) {
        case SDLK_BACKSPACE: return vk::kBack;
        case SDLK_TAB: return vk::kTab;
        case SDLK_CLEAR: return vk::kClear;
        case SDLK_RETURN: case SDLK_KP_ENTER: return vk::kReturn;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::kShift;
        case SDLK_LCTRL: case SDLK_RCTRL: return vk::kControl;
        case SDLK_LALT: case SDLK_RALT: return vk::kMenu;
        case SDLK_PAUSE: return vk::kPause;
        case SDLK_CAPSLOCK: return vk::kCapital;
        case SDLK_ESCAPE: return vk::kEscape;
        case SDLK_SPACE: return vk::kSpace;
        case SDLK_PAGEUP: return vk::kPrior;
        case SDLK_PAGEDOWN: return vk::kNext;
        case SDLK_END: return vk::kEnd;
        case SDLK_HOME: return vk::kHome;
        case SDLK_LEFT: return vk::kLeft;
        case SDLK_UP: return vk::kUp;
        case SDLK_RIGHT: return vk::kRight;
        case SDLK_DOWN: return vk::kDown;
        case SDLK_PRINTSCREEN: return vk::kSnapshot;
        case SDLK_INSERT: return vk::kInsert;
        case SDLK_DELETE: return vk::kDelete;
        case SDLK_KP_MULTIPLY: return vk::kMultiply;
        case SDLK_KP_PLUS: return vk::kAdd;
        case SDLK_KP_MINUS: return vk::kSubtract;
        case SDLK_KP_DIVIDE: return vk::kDivide;
        case SDLK_NUMLOCKCLEAR: return vk::kNumLock;
        case SDLK_SCROLLLOCK: return vk::kScroll;
        // Punctuation keys give fixed codes chosen by their SDL key code.
        case SDLK_SEMICOLON: return 0xBA;
        case SDLK_EQUALS: return 0xBB;
        case SDLK_COMMA: return 0xBC;
        case SDLK_MINUS: return 0xBD;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_SLASH: return 0xBF;
        case SDLK_BACKQUOTE: return 0xC0;
        case SDLK_LEFTBRACKET: return 0xDB;
        case SDLK_BACKSLASH: return 0xDC;
        case SDLK_RIGHTBRACKET: return 0xDD;
        case SDLK_QUOTE: return 0xDE;
        default: return 0;
    }
}

// Keypad keys: digits and the decimal point with NumLock on, the
// navigation keys printed below them with NumLock off.
int KeypadKey(SDL_Keycode key, bool numLock) {
    // Each keypad key has two codes: the digit or decimal point while NumLock is on, the
    // navigation key otherwise. For example, keypad 7 gives kNumpad0 + 7 with NumLock on and kHome
    // with it off.
    static const struct {
        SDL_Keycode key;
        int on, off;
    } kPad[] = {
        {SDLK_KP_0, vk::kNumpad0 + 0, vk::kInsert}, {SDLK_KP_1, vk::kNumpad0 + 1, vk::kEnd},
        {SDLK_KP_2, vk::kNumpad0 + 2, vk::kDown},   {SDLK_KP_3, vk::kNumpad0 + 3, vk::kNext},
        {SDLK_KP_4, vk::kNumpad0 + 4, vk::kLeft},   {SDLK_KP_5, vk::kNumpad0 + 5, vk::kClear},
        {SDLK_KP_6, vk::kNumpad0 + 6, vk::kRight},  {SDLK_KP_7, vk::kNumpad0 + 7, vk::kHome},
        {SDLK_KP_8, vk::kNumpad0 + 8, vk::kUp},     {SDLK_KP_9, vk::kNumpad0 + 9, vk::kPrior},
        {SDLK_KP_PERIOD, vk::kDecimal, vk::kDelete},
    };
    for (const auto& k : kPad) {
        if (k.key == key) return numLock ? k.on : k.off;
    }
    return 0;
}

// Characters SDL's text input does not deliver but Windows does.
int ControlChar(int vkey) {
    switch (vkey) {
        // Backspace, Tab, Return and Escape are their own character codes, so the key code doubles
        // as the Char code.
        case vk::kBack: case vk::kTab: case vk::kReturn: case vk::kEscape: return vkey;
        default: return 0;
    }
}

}  // namespace

// Letters map to uppercase codes whatever the shift state, digits to '0'..'9', and F1..F12 to
// consecutive codes from kF1. For example, SDLK_c gives 'C' and F10 gives kF1 + 9.
int SdlKeyToVirtualKey(int sdlKey, int sdlMod) {
    const SDL_Keycode key = sdlKey;
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return vk::kF1 + (key - SDLK_F1);
    // NumLock is read from the event's own modifiers, so a keypad key uses the state at the moment
    // it was pressed.
    if (int pad = KeypadKey(key, (sdlMod & KMOD_NUM) != 0)) return pad;
    return FixedKey(key);
}

GSdlPlatform::GSdlPlatform() {
    // A zero frequency means no performance counter, and PreciseMs then falls back to millisecond
    // ticks.
    m_perfFrequency = SDL_GetPerformanceFrequency();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours turn the signals into a close request
}

GSdlPlatform::~GSdlPlatform() {
    // The lost-display owner is cleared first, so the X watcher no longer calls into this object
    // while it is torn down.
    if (g_displayOwner == this) g_displayOwner = nullptr;
    StopSound();
    DestroyWindow();
    for (auto& c : m_cursors) SDL_FreeCursor(c.second);
    // Only the video subsystem that this object started is shut down.
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t GSdlPlatform::Ticks() { return SDL_GetTicks(); }

double GSdlPlatform::PreciseMs() {
    return m_perfFrequency ? double(SDL_GetPerformanceCounter()) * 1000.0 / double(m_perfFrequency) : SDL_GetTicks();
}

void GSdlPlatform::WaitForEvents(int ms) {
    // Events already queued mean no sleep at all. Without video there is nothing to wake on, so
    // the wait becomes a plain delay of the full ms.
    if (m_video && m_pending.empty())
        SDL_WaitEventTimeout(nullptr, ms);
    else if (m_pending.empty())
        SDL_Delay(static_cast<Uint32>(ms));
}

bool GSdlPlatform::InitVideo() {
    // Later calls return at once, and a run that found no display never tries again.
    if (m_video) return true;
    if (m_noDisplay) return false;
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");  // a release outside the window still arrives
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // one close request per close
    // The window surface as the system's own image (shared memory on X11),
    // not a texture that the renderer would draw whole at every update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Signals are caught only once video starts; the constructor has already told SDL to install
    // no handlers of its own.
    CatchTermination();
    m_video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_video) std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    if (m_video && NoDisplayDriver() && !DriverAskedFor()) {
        // With no X server to reach, SDL falls back to a driver that draws
        // into memory: the game would run unseen until killed. A driver
        // without a screen serves only when SDL_VIDEODRIVER asks for it.
        std::fprintf(stderr, "SDL video: no display (%s): the game needs an X server to show its window\n",
                     SDL_getenv("DISPLAY") ? "no X server answers at DISPLAY" : "DISPLAY is not set");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_video = false;
        // m_noDisplay makes every later InitVideo fail at once, so the message above is printed
        // only once.
        m_noDisplay = true;
    }
    // The X watcher is installed only after the driver has passed the check above.
    if (m_video) WatchXConnection(this);
    return m_video;
}

bool GSdlPlatform::NumLockOn() { return (SDL_GetModState() & KMOD_NUM) != 0; }

bool GSdlPlatform::CreateWindow(const char* title, int width, int height) {
    // Only one window may exist; a second call fails while the first is alive.
    if (m_window || !InitVideo()) return false;
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    m_width = width;
    m_height = height;
    // The shown size stays unknown until X reports it or AskShownSize reads it, and SDL's size is
    // used until then.
    m_shownKnown = false;
    const char* forced = SDL_getenv("ORBANTA_PRESENTER");
    // The presenter variable can force the renderer or the surface path; any other value leaves
    // the choice to Present.
    m_forceRenderer = forced && std::strcmp(forced, "renderer") == 0;
    m_forceSurface = forced && std::strcmp(forced, "surface") == 0;
    m_surfaceAllowed = true;
    if (m_window) {
        m_xWindow = sdlx11::WindowId(m_window);
        if (m_xWindow) sdlx11::ReceiveXEvents();
        m_rendererOnGpu = -1;  // asked when a picture is first scaled
    }
    // The surface is tried first. If the window has no surface, the renderer is used and
    // m_surfaceAllowed goes false, so Present never returns to the surface.
    if (m_window && (m_forceRenderer || !UseSurface())) {
        m_surfaceAllowed = m_forceRenderer;  // else for the whole run
        UseRenderer();
    }
    // Fails when there is no window, or when the surface was refused and no texture could be made.
    // The half-made window is destroyed so that a later call can try again.
    if (!m_window || (!m_texture && !m_surfaceAllowed)) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        DestroyWindow();
        return false;
    }
    // Text input is turned on so that SDL_TEXTINPUT events bring typed characters to Translate.
    SDL_StartTextInput();
    return true;
}

bool GSdlPlatform::RendererOnGpu() {
    // Off X, only the dummy and offscreen drivers are known to lack a GPU.
    if (m_rendererOnGpu < 0) m_rendererOnGpu = m_xWindow ? sdlx11::RendersOnGpu(m_window) : !NoDisplayDriver();
    return m_rendererOnGpu > 0;
}

void GSdlPlatform::WindowShownAt(int width, int height) {
    // An unchanged size does nothing. A new size forces the next present to copy the whole picture
    // and redraw the bars.
    if (m_shownKnown && width == m_shownWidth && height == m_shownHeight) return;
    m_shownKnown = true;
    m_shownWidth = width;
    m_shownHeight = height;
    m_wholeNext = true;
}

void GSdlPlatform::AskShownSize() {
    int width = 0, height = 0;
    // Only X windows can be asked; otherwise the cached size stays as it was.
    if (m_xWindow && sdlx11::WindowSize(m_window, width, height)) WindowShownAt(width, height);
}

void GSdlPlatform::ShownSize(int& width, int& height) {
    if (m_shownKnown) {
        width = m_shownWidth;
        height = m_shownHeight;
    } else {
        // Until X has told the size, SDL's own figure stands in.
        SDL_GetWindowSize(m_window, &width, &height);
    }
}

// Without a window the box equals the picture. For example, a 640x480 picture shown at 1280x1024
// gives a box of 1280x960, centred at y = 32.
GLetterbox GSdlPlatform::Box() {
    int w = m_width, h = m_height;
    if (m_window) ShownSize(w, h);
    return GLetterbox::Fit(m_width, m_height, w, h);
}

void GSdlPlatform::ToClient(int& x, int& y) {
    // With a renderer, SDL's logical size already maps points, and with no window there is no box.
    // Otherwise a point is mapped only when the box differs from the picture's own place, so an
    // unscaled window leaves points untouched.
    if (m_renderer || !m_window) return;
    const GLetterbox box = Box();
    if (box.width != m_width || box.height != m_height || box.x != 0 || box.y != 0) box.ToPicture(x, y, x, y);
}

bool GSdlPlatform::UseSurface() {
    // Switching to the surface drops the renderer and texture, and the next present copies
    // everything.
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_wholeNext = true;
    return SDL_GetWindowSurface(m_window) != nullptr;
}

bool GSdlPlatform::UseRenderer() {
    // A texture already made means the renderer is live, so there is nothing to do.
    if (m_texture) return true;
    m_wholeNext = true;
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    // The texture takes B,G,R rows unchanged at the back buffer's size, and the renderer stretches
    // it to the window.
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    if (!m_texture) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return false;
    }
    // The logical size makes the renderer letterbox the picture and lets GetMousePos and
    // SetMousePos map points through it.
    SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
    return true;
}

void GSdlPlatform::DestroyWindow() {
    // The texture goes before the renderer, and the renderer before the window, since each is made
    // from the next.
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_xWindow = 0;
    m_shownKnown = false;
}

void GSdlPlatform::ShowWindow() {
    if (!m_window) return;
    SDL_ShowWindow(m_window);
    // The window is raised as well as shown.
    SDL_RaiseWindow(m_window);
}

void GSdlPlatform::MinimizeWindow() {
    if (m_window) SDL_MinimizeWindow(m_window);
}

void GSdlPlatform::RestoreWindow() {
    if (m_window) SDL_RestoreWindow(m_window);
}

void GSdlPlatform::SetTitle(const char* title) {
    if (m_window) SDL_SetWindowTitle(m_window, title);
}

void GSdlPlatform::SetWindowIcon(const uint32_t* argb, int width, int height) {
    if (!m_window || !argb) return;
    // The surface wraps the caller's pixels without copying them and is freed once the icon is
    // set.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void GSdlPlatform::SetWindowPos(int x, int y) {
    if (m_window) SDL_SetWindowPosition(m_window, x, y);
}

void GSdlPlatform::GetDesktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    // The window's display is used when there is a window; an index below zero from SDL falls back
    // to display 0.
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    if (InitVideo() && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        // With no video or no desktop mode, the back buffer's size stands in.
        width = m_width;
        height = m_height;
    }
}

bool GSdlPlatform::SetFullScreen(bool on) {
    if (!m_window) return false;
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "SDL full screen: %s\n", SDL_GetError());
    m_wholeNext = true;
    // SDL now takes the desktop's size (or the window's own), whether or not
    // a window manager carries the request out; a later change comes as a
    // notice of X.
    AskShownSize();
    // The flag is read back rather than trusting the request, so a refused request reports the
    // state still in force.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

namespace {

// The part of a present rectangle inside a width x height picture; false
// when nothing is left.
bool ClipRect(const GPresentRect& in, int width, int height, SDL_Rect& out) {
    // For example, {-10, 5, 50, 20} in a 640x480 picture becomes {0, 5, 40, 20}: the left edge
    // moves to 0 while the right stays at -10 + 50 = 40.
    const int x0 = in.x < 0 ? 0 : in.x, y0 = in.y < 0 ? 0 : in.y;
    int x1 = in.x + in.w, y1 = in.y + in.h;
    if (x1 > width) x1 = width;
    if (y1 > height) y1 = height;
    // Nothing is left, for example for a rectangle wholly right of the picture or one of width 0.
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// B, G, R rows of a rectangle into a surface of 32-bit pixels 0x00RRGGBB
// (the usual window surface), or through SDL's converter for any other
// format.
void CopyRect(const uint8_t* pixels, int stride, const SDL_Rect& r, SDL_Surface* surface) {
    // s points at the rectangle's first B,G,R pixel, and d at the same place in the surface.
    const uint8_t* s = pixels + size_t(r.y) * stride + size_t(r.x) * 3;
    uint8_t* d = static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * surface->pitch +
                 size_t(r.x) * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    // Only the 32-bit xRGB and ARGB layouts take the loop below; any other format goes through SDL
    // in one call.
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_BGR24, s, stride, format, d, surface->pitch);
        return;
    }
    for (int y = 0; y < r.h; ++y, s += stride, d += surface->pitch) {
        uint32_t* out = reinterpret_cast<uint32_t*>(d);
        int x = 0;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        // Four pixels from three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
        for (; x + 4 <= r.w; x += 4) {
            uint32_t w[3];
            std::memcpy(w, s + 3 * x, sizeof w);
            // The low three bytes of w[0] are B0 G0 R0 in memory order, which reads as the number
            // 0x00R0G0B0. Each later pixel is pieced from the top bytes of one word and the low
            // bytes of the next.
            out[x] = 0xFF000000u | (w[0] & 0xFFFFFFu);
            out[x + 1] = 0xFF000000u | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
            out[x + 2] = 0xFF000000u | w[1] >> 16 | (w[2] & 0xFFu) << 16;
            out[x + 3] = 0xFF000000u | w[2] >> 8;
        }
#endif
        // The remainder, up to three pixels (or every pixel on big-endian), is built byte by byte.
        for (; x < r.w; ++x)
            out[x] = 0xFF000000u | uint32_t(s[3 * x + 2]) << 16 | uint32_t(s[3 * x + 1]) << 8 | s[3 * x];
    }
}

}  // namespace

void GSdlPlatform::Present(const uint8_t* pixels, int stride, const GPresentRect* rects, int count) {
    if (!m_window || !pixels) return;
    int shownWidth = 0, shownHeight = 0, sdlWidth = 0, sdlHeight = 0;
    ShownSize(shownWidth, shownHeight);
    SDL_GetWindowSize(m_window, &sdlWidth, &sdlHeight);
    // Scaling is needed whenever the shown size differs from the back buffer, for example in full
    // screen.
    const bool scaled = shownWidth != m_width || shownHeight != m_height;
    // The renderer draws at the size SDL believes the window has.
    const bool sdlKnows = shownWidth == sdlWidth && shownHeight == sdlHeight;
    // The renderer is used when the surface is not allowed at all. It is also used when SDL's size
    // matches the shown one and either it is forced, or the picture must be scaled, the surface is
    // not forced and the renderer runs on a GPU. Otherwise the surface is used, scaled on the CPU
    // where needed.
    const bool renderer = !m_surfaceAllowed ||
                          (sdlKnows && (m_forceRenderer || (scaled && !m_forceSurface && RendererOnGpu())));
    if (!renderer) {
        // Leaving the renderer for the surface destroys the renderer first.
        if (m_renderer) UseSurface();
        if (SDL_Surface* surface = SDL_GetWindowSurface(m_window)) {
            if (scaled) return PresentScaled(surface, pixels, stride, rects, count);
            return PresentToSurface(surface, pixels, stride, rects, count);
        }
    }
    // When the window surface cannot be had, presenting falls through to the renderer.
    if (UseRenderer()) PresentToRenderer(pixels, stride, rects, count);
}

void GSdlPlatform::PresentToSurface(SDL_Surface* surface, const uint8_t* pixels, int stride, const GPresentRect* rects,
                                    int count) {
    const GPresentRect whole{0, 0, m_width, m_height};
    // After any change, the given rectangles are ignored and the whole picture is copied once.
    if (m_wholeNext) {
        rects = &whole;
        count = 1;
        m_wholeNext = false;
    }
    std::vector<SDL_Rect> moved;
    moved.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        // Rectangles are clipped to the smaller of the surface and the picture, so a smaller
        // surface gets only its own part.
        if (!ClipRect(rects[i], surface->w < m_width ? surface->w : m_width,
                      surface->h < m_height ? surface->h : m_height, r))
            continue;
        CopyRect(pixels, stride, r, surface);
        moved.push_back(r);
    }
    if (moved.empty() || SDL_UpdateWindowSurfaceRects(m_window, moved.data(), int(moved.size())) == 0) return;
    // The surface was given up (the window changed): a new one, copied whole.
    if (rects == &whole) return;
    m_wholeNext = true;
    // The retry runs with m_wholeNext set, so it copies the whole picture into the new surface.
    if (SDL_Surface* again = SDL_GetWindowSurface(m_window)) PresentToSurface(again, pixels, stride, rects, count);
}

void GSdlPlatform::PresentScaled(SDL_Surface* surface, const uint8_t* pixels, int stride, const GPresentRect* rects,
                                 int count) {
    const GLetterbox box = Box();
    const GLetterbox& was = m_scaler.Box();
    // The scaler's tables are rebuilt only when the box or the picture size changes. A rebuild
    // forces a whole redraw, since every window pixel may move.
    if (box.width != was.width || box.height != was.height || box.x != was.x || box.y != was.y ||
        box.pictureWidth != was.pictureWidth || box.pictureHeight != was.pictureHeight) {
        m_scaler.Setup(box);
        m_wholeNext = true;
    }
    // Only the part of the box inside the surface is drawn.
    const int right = std::min(box.x + box.width, surface->w), bottom = std::min(box.y + box.height, surface->h);
    // A box that starts off the surface, or leaves no width or height inside it, draws nothing.
    if (right <= box.x || bottom <= box.y || box.x < 0 || box.y < 0) return;
    // Surfaces with 32-bit xRGB or ARGB pixels take the scaler's rows directly; others go through
    // m_row and SDL's converter.
    const bool direct =
        surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    std::vector<SDL_Rect> moved;
    const GPresentRect whole{0, 0, m_width, m_height};
    // A whole redraw first blacks out the shown area and then draws the whole picture. The filled
    // rectangle covers every drawn part, so only it is sent to the window.
    const bool all = m_wholeNext;
    if (all) {
        m_wholeNext = false;
        rects = &whole;
        count = 1;
        int shownWidth = 0, shownHeight = 0;
        ShownSize(shownWidth, shownHeight);
        const SDL_Rect shown{0, 0, std::min(shownWidth, surface->w), std::min(shownHeight, surface->h)};
        SDL_FillRect(surface, &shown, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
        moved.push_back(shown);
    }
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (int i = 0; i < count; ++i) {
        GPresentRect part;
        // Reach turns a changed picture rectangle into the box rectangle it affects, in box
        // coordinates.
        if (!m_scaler.Reach(rects[i], part)) continue;
        // The reached rectangle is then cut to the part of the box that lies inside the surface.
        part.w = std::min(part.x + part.w, right - box.x) - part.x;
        part.h = std::min(part.y + part.h, bottom - box.y) - part.y;
        if (part.w <= 0 || part.h <= 0) continue;
        if (!direct) m_row.resize(size_t(part.w));
        for (int y = part.y; y < part.y + part.h; ++y) {
            // Each box row lands at the box's place plus the row's offset within the box.
            uint8_t* line = static_cast<uint8_t*>(surface->pixels) + size_t(box.y + y) * surface->pitch +
                            size_t(box.x + part.x) * bytesPerPixel;
            if (direct) {
                m_scaler.DrawRow(pixels, stride, y, part.x, part.w, reinterpret_cast<uint32_t*>(line));
            } else {
                // Another pixel format: the row goes through SDL's converter.
                m_scaler.DrawRow(pixels, stride, y, part.x, part.w, m_row.data());
                SDL_ConvertPixels(part.w, 1, SDL_PIXELFORMAT_ARGB8888, m_row.data(), part.w * 4, surface->format->format,
                                  line, surface->pitch);
            }
        }
        // Window updates take window coordinates, so the box offset is added back.
        if (!all) moved.push_back({box.x + part.x, box.y + part.y, part.w, part.h});
    }
    if (!moved.empty()) SDL_UpdateWindowSurfaceRects(m_window, moved.data(), int(moved.size()));
}

void GSdlPlatform::PresentToRenderer(const uint8_t* pixels, int stride, const GPresentRect* rects, int count) {
    const GPresentRect whole{0, 0, m_width, m_height};
    if (m_wholeNext) {
        rects = &whole;
        count = 1;
        m_wholeNext = false;
    }
    // Only the changed rectangles go into the texture, but the whole texture is drawn every time,
    // after clearing the window to black for the bars.
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (ClipRect(rects[i], m_width, m_height, r))
            SDL_UpdateTexture(m_texture, &r, pixels + size_t(r.y) * stride + size_t(r.x) * 3, stride);
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // Null rectangles stretch the texture over the logical size, which SDL letterboxes in the
    // window.
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

// Reads back what the window shows as B,G,R rows at the window's pixel size, not the back
// buffer's. It reads from the renderer when one is live, else from the window surface.
bool GSdlPlatform::ReadWindow(std::vector<uint8_t>& bgr, int& width, int& height) {
    if (!m_window) return false;
    if (m_renderer) {
        if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
        bgr.assign(size_t(width) * height * 3, 0);
        return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_BGR24, bgr.data(), width * 3) == 0;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    bgr.assign(size_t(width) * height * 3, 0);
    return SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                             SDL_PIXELFORMAT_BGR24, bgr.data(), width * 3) == 0;
}

void GSdlPlatform::GetMousePos(int& x, int& y) {
    // A window point: X's own where it tells (SDL puts a full screen that
    // nobody carried out at the desktop's corner), else the screen point
    // less the window's place.
    int px = 0, py = 0;
    if (!m_xWindow || !sdlx11::PointerInWindow(m_window, px, py)) {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        if (m_window) SDL_GetWindowPosition(m_window, &wx, &wy);
        px = gx - wx;
        py = gy - wy;
    }
    float lx = float(px), ly = float(py);
    // With a renderer, window points are mapped into the logical size; otherwise ToClient undoes
    // the letterbox.
    if (m_renderer) SDL_RenderWindowToLogical(m_renderer, px, py, &lx, &ly);
    x = int(lx);
    y = int(ly);
    if (!m_renderer) ToClient(x, y);
}

void GSdlPlatform::SetMousePos(int x, int y) {
    if (!m_window) return;
    int wx = x, wy = y;
    // This is the inverse mapping: a back-buffer point becomes a window point through the renderer
    // or the letterbox.
    if (m_renderer)
        SDL_RenderLogicalToWindow(m_renderer, float(x), float(y), &wx, &wy);
    else
        Box().ToWindow(x, y, wx, wy);
    SDL_WarpMouseInWindow(m_window, wx, wy);
}

void GSdlPlatform::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void GSdlPlatform::ConfineCursor(bool confine) {
    if (m_window) SDL_SetWindowMouseGrab(m_window, confine ? SDL_TRUE : SDL_FALSE);
}

int GSdlPlatform::CreateCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
    // No video, no pixels or an empty size gives handle 0, which callers read as failure.
    if (!InitVideo() || !argb || width <= 0 || height <= 0) return 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return 0;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor) return 0;
    // Handles count up from m_nextCursor and are not reused within a run.
    m_cursors[m_nextCursor] = cursor;
    return m_nextCursor++;
}

void GSdlPlatform::DestroyCursor(int handle) {
    auto it = m_cursors.find(handle);
    if (it == m_cursors.end()) return;
    // If the cursor in use is being freed, the system arrow is put back first, so SDL never holds
    // a freed cursor.
    if (SDL_GetCursor() == it->second) SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(it->second);
    m_cursors.erase(it);
}

void GSdlPlatform::SetCursor(int handle) {
    auto it = m_cursors.find(handle);
    // A handle not in the map selects the system arrow.
    SDL_Cursor* cursor = it != m_cursors.end() ? it->second : SDL_GetDefaultCursor();
    if (cursor) SDL_SetCursor(cursor);
}

bool GSdlPlatform::HasArrowCursor() { return m_video && SDL_GetDefaultCursor() != nullptr; }

bool GSdlPlatform::GetClipboardText(std::string& out) {
    if (!InitVideo()) return false;
    // SDL allocates the text; it is freed after being copied into out.
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    out = text;
    SDL_free(text);
    return true;
}

bool GSdlPlatform::SetClipboardText(const std::string& text) {
    return InitVideo() && SDL_SetClipboardText(text.c_str()) == 0;
}

void GSdlPlatform::DisplayLost() {
    // Marking the display gone makes Alert and Ask write to standard error instead of opening a
    // box on the dead display.
    m_displayGone = true;
    std::fputs("The display was lost: the game ends.\n", stderr);
    RunDisplayLostHandler();
    // The process ends here whatever the handler did.
    _exit(exitcode::kDisplayLost);
}

void GSdlPlatform::Alert(const char* caption, const char* text) {
    // No box is tried when the display is gone or memory-only, and a box that fails to show also
    // falls back to standard error.
    if (m_displayGone || m_noDisplay || NoDisplayDriver() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, m_window) != 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

GAnswer GSdlPlatform::Ask(const char* caption, const char* text, GQuestion buttons) {
    const GAnswer unseen = UnseenAnswer(buttons);
    if (m_displayGone || m_noDisplay || NoDisplayDriver()) {
        ReportUnseenQuestion(caption, text, unseen);
        return unseen;
    }
    // Return picks Yes; Escape and the window's close button give the
    // button id -1, read as the answer that changes nothing.
    const SDL_MessageBoxButtonData all[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(GAnswer::Yes), "Yes"},
        {buttons == GQuestion::YesNo ? Uint32(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) : 0u, int(GAnswer::No), "No"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(GAnswer::Cancel), "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = m_window;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    // With Yes/No only the first two buttons show, and No takes Escape; with Cancel shown, Escape
    // goes to Cancel. Button ids equal the GAnswer values, so the pressed id converts directly.
    box.numbuttons = buttons == GQuestion::YesNoCancel ? 3 : 2;
    box.buttons = all;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        ReportUnseenQuestion(caption, text, unseen);
        return unseen;
    }
    // An id outside the shown buttons, such as -1 from closing the box, gives the unseen answer.
    // Unlike a box that failed to show, it sets no unseen mark.
    if (pressed < 0 || pressed >= box.numbuttons) return unseen;
    return GAnswer(pressed);
}

bool GSdlPlatform::OpenUrl(const char* url) { return SDL_OpenURL(url) == 0; }

void GSdlPlatform::Push(GPlatformEvent e) { m_pending.push_back(e); }

void GSdlPlatform::Place(GPlatformEvent& e, int x, int y) {
    ToClient(x, y);
    // Coordinates are clamped into int16, for example 40000 becomes 32767.
    e.x = static_cast<int16_t>(std::clamp(x, -32768, 32767));
    e.y = static_cast<int16_t>(std::clamp(y, -32768, 32767));
}

bool GSdlPlatform::PollEvent(GPlatformEvent& e) {
    // A posted quit comes first, then one Close for a termination signal, then queued events.
    if (TakeQuit(e)) return true;
    // A termination signal gives only one Close for the whole run.
    if (g_terminationSignal && !m_terminationSeen) {
        m_terminationSeen = true;
        e = GPlatformEvent();
        e.type = GEventType::Close;
        e.time = Ticks();
        return true;
    }
    // SDL events are translated only until at least one platform event is queued. One SDL event
    // can give none (a size change) or several (a key and its character).
    if (m_video) {
        SDL_Event ev;
        while (m_pending.empty() && SDL_PollEvent(&ev)) Translate(ev);
    }
    if (m_pending.empty()) return false;
    e = m_pending.front();
    m_pending.pop_front();
    return true;
}

void GSdlPlatform::Translate(const SDL_Event& ev) {
    GPlatformEvent e;
    e.time = ev.common.timestamp;
    switch (ev.type) {
        case SDL_QUIT:
            e.type = GEventType::Close;
            Push(e);
            break;
        // X configure notices update the shown size only; they produce no event.
        case SDL_SYSWMEVENT: {
            int width = 0, height = 0;
            if (sdlx11::ConfiguredSize(ev, m_xWindow, width, height)) WindowShownAt(width, height);
            return;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL's size change forces a whole present and asks X for the real shown size.
                    m_wholeNext = true;
                    AskShownSize();
                    return;
                case SDL_WINDOWEVENT_CLOSE: e.type = GEventType::Close; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = GEventType::Activate; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: e.type = GEventType::Deactivate; break;
                case SDL_WINDOWEVENT_EXPOSED: e.type = GEventType::Expose; break;
                default: return;
            }
            Push(e);
            break;
        case SDL_MOUSEMOTION:
            // Motion that SDL makes up from touch input is ignored.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = GEventType::MouseMove;
            Place(e, ev.motion.x, ev.motion.y);
            Push(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            switch (ev.button.button) {
                case SDL_BUTTON_LEFT: e.button = kButtonLeft; break;
                case SDL_BUTTON_RIGHT: e.button = kButtonRight; break;
                case SDL_BUTTON_MIDDLE: e.button = kButtonMiddle; break;
                default: e.button = kButtonX; break;
            }
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? GEventType::ButtonDown : GEventType::ButtonUp;
            Place(e, ev.button.x, ev.button.y);
            // The double-click rule sees presses and releases alike but changes only presses,
            // after Place has mapped the point.
            m_clicks.Apply(e);
            Push(e);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Purely horizontal scrolling gives no event.
            if (ev.wheel.y == 0) return;
            int gx = 0, gy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            // A flipped wheel reports inverted values, so the sign is turned back. Each notch is
            // 120, for example y = -2 gives delta -240.
            const int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            e.type = GEventType::MouseWheel;
            // Wheel points stay in global screen coordinates, as the event type states, with no
            // letterbox mapping.
            e.x = static_cast<int16_t>(gx);
            e.y = static_cast<int16_t>(gy);
            e.delta = static_cast<int16_t>(notches * 120);
            Push(e);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Alt, F10 and presses made with Alt held are system keys: the game
            // never sees them. Other releases always pass, so that no
            // modifier the shell keeps count of stays down.
            const int code = SdlKeyToVirtualKey(ev.key.keysym.sym, ev.key.keysym.mod);
            // kF1 + 9 is F10.
            if (code == 0 || code == vk::kMenu || code == vk::kF1 + 9) return;
            if (ev.type == SDL_KEYDOWN && (ev.key.keysym.mod & KMOD_ALT)) return;
            e.type = ev.type == SDL_KEYDOWN ? GEventType::KeyDown : GEventType::KeyUp;
            e.code = code;
            Push(e);
            // A KeyDown of Backspace, Tab, Return or Escape is followed by a Char with the same
            // code.
            if (ev.type == SDL_KEYDOWN && ControlChar(code)) {
                e.type = GEventType::Char;
                e.code = ControlChar(code);
                Push(e);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // UTF-8 to UTF-16 units; malformed bytes are dropped.
            const unsigned char* s = reinterpret_cast<const unsigned char*>(ev.text.text);
            e.type = GEventType::Char;
            while (*s) {
                uint32_t c = *s;
                // The lead byte tells how many continuation bytes follow, for example 0xE2 gives
                // 2.
                int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                // A stray continuation byte is skipped on its own.
                if (c >= 0x80 && c < 0xC0) { ++s; continue; }
                // Keeps only the payload bits of the lead byte: 0x3F >> 2 = 0x0F for a three-byte
                // sequence.
                if (extra) c &= 0x3F >> extra;
                ++s;
                bool ok = true;
                for (int i = 0; i < extra; ++i, ++s) {
                    // A missing continuation byte drops the character. s stays on the offending
                    // byte, which then starts the next one (or ends the loop if it is the
                    // terminator).
                    if ((*s & 0xC0) != 0x80) { ok = false; break; }
                    c = (c << 6) | (*s & 0x3F);
                }
                // Control characters and DEL are dropped here; the needed ones come from the
                // KeyDown path instead.
                if (!ok || c < 0x20 || c == 0x7F) continue;
                // Beyond U+FFFF the code point splits into a surrogate pair, pushed high first.
                // For example, U+1F600 minus 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D,
                // then 0xDC00 + 0x200 = 0xDE00.
                if (c >= 0x10000) {
                    c -= 0x10000;
                    e.code = 0xD800 + (c >> 10);
                    Push(e);
                    e.code = 0xDC00 + (c & 0x3FF);
                } else {
                    e.code = static_cast<int32_t>(c);
                }
                Push(e);
            }
            break;
        }
        default:
            break;
    }
}
