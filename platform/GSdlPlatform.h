#pragma once
// The SDL2 backend: the real window, input, clock and desktop services.
//
// SIGTERM and SIGINT arrive as a close request (the window's close
// button); a process that has not ended five seconds later, or that gets
// a second signal, ends at once with 128 + the signal's number.
#include <deque>
#include <map>
#include <vector>

#include "platform/GPictureScaler.h"
#include "platform/GPlatform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Surface;
union SDL_Event;

// The Windows virtual-key code of an SDL key (SDL_Keycode) with the
// modifier state (SDL_Keymod); keypad keys follow NumLock. 0 when the key
// has no code the game knows.
int SdlKeyToVirtualKey(int sdlKey, int sdlMod);

// How the back buffer reaches the window. The window surface takes the
// changed rectangles, at the back buffer's own size or scaled by the
// game's own scaler; SDL's renderer scales the whole picture on the GPU.
// A picture at its own size always goes through the window surface (where
// the driver gives one); a scaled one through the renderer only where
// OpenGL runs on a GPU and SDL knows the window's real size.
// ORBANTA_PRESENTER=renderer takes the renderer wherever SDL knows the
// window's size, ORBANTA_PRESENTER=surface never takes it.
enum class GPresenter { Surface, Renderer };

class GSdlPlatform : public GPlatform {
public:
    GSdlPlatform();
    ~GSdlPlatform() override;

    uint32_t Ticks() override;
    double PreciseMs() override;
    void WaitForEvents(int ms) override;
    bool PollEvent(GPlatformEvent& e) override;
    bool NumLockOn() override;
    bool CreateWindow(const char* title, int width, int height) override;
    void DestroyWindow() override;
    bool HasWindow() const override { return m_window != nullptr; }
    void ShowWindow() override;
    void MinimizeWindow() override;
    void RestoreWindow() override;
    void SetTitle(const char* title) override;
    void SetWindowIcon(const uint32_t* argb, int width, int height) override;
    void SetWindowPos(int x, int y) override;
    void GetDesktopSize(int& width, int& height) override;
    bool SetFullScreen(bool on) override;
    void Present(const uint8_t* pixels, int stride, const GPresentRect* rects, int count) override;
    void GetMousePos(int& x, int& y) override;
    void SetMousePos(int x, int y) override;
    void ShowCursor(bool show) override;
    void ConfineCursor(bool confine) override;
    int CreateCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) override;
    void DestroyCursor(int handle) override;
    void SetCursor(int handle) override;
    bool HasArrowCursor() override;
    bool GetClipboardText(std::string& out) override;
    bool SetClipboardText(const std::string& text) override;
    void Alert(const char* caption, const char* text) override;
    GAnswer Ask(const char* caption, const char* text, GQuestion buttons) override;
    bool OpenUrl(const char* url) override;
    bool StartSound(GSoundDevice& device) override;
    void StopSound() override;

    // The presenter in use now.
    GPresenter Presenter() const { return m_renderer ? GPresenter::Renderer : GPresenter::Surface; }
    // What the window shows now, as B, G, R rows of its own size; false when
    // there is no window or it cannot be read.
    bool ReadWindow(std::vector<uint8_t>& bgr, int& width, int& height);

    // The display went away: nothing more is asked of it, the display-lost
    // handler runs and the process ends with exitcode::kDisplayLost.
    [[noreturn]] void DisplayLost();

    // The size the display shows the window at, where it differs from what
    // SDL believes (a full screen that no window manager carried out keeps
    // the window's size while SDL takes the desktop's). The backend learns
    // it from X's own notices, and asks X after a switch of full screen and
    // whenever SDL tells of a new size; a test plays such a window manager
    // with it.
    void WindowShownAt(int width, int height);

private:
    bool InitVideo();
    // Turns one SDL event into the game's events, queued in m_pending.
    void Translate(const SDL_Event& ev);
    void Push(GPlatformEvent e);
    // A mouse event's window point as a client point.
    void Place(GPlatformEvent& e, int x, int y);
    // Switch the presenter; false when the driver cannot give it. The next
    // present copies the whole back buffer.
    bool UseSurface();
    bool UseRenderer();
    void PresentToSurface(SDL_Surface* surface, const uint8_t* pixels, int stride, const GPresentRect* rects,
                          int count);
    void PresentScaled(SDL_Surface* surface, const uint8_t* pixels, int stride, const GPresentRect* rects, int count);
    void PresentToRenderer(const uint8_t* pixels, int stride, const GPresentRect* rects, int count);
    // Whether SDL's renderer would draw on a GPU.
    bool RendererOnGpu();
    // The window's size as shown; where the picture stands in it.
    void ShownSize(int& width, int& height);
    // Takes the size the display itself gives the window, where it can
    // tell (on X).
    void AskShownSize();
    GLetterbox Box();
    // A window point to a client point, where the game scales the picture
    // itself (SDL does it for the renderer).
    void ToClient(int& x, int& y);

    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0, m_height = 0;
    bool m_surfaceAllowed = true;  // the driver gives a window surface
    bool m_forceRenderer = false, m_forceSurface = false;
    int m_rendererOnGpu = -1;      // SDL's renderer would draw on a GPU (-1: not asked yet)
    bool m_wholeNext = true;       // the next present copies the whole back buffer
    uint32_t m_xWindow = 0;        // the window's X id, 0 off X
    bool m_shownKnown = false;     // the display told the shown size (else it is SDL's)
    int m_shownWidth = 0, m_shownHeight = 0;
    GPictureScaler m_scaler;
    std::vector<uint32_t> m_row;  // a scaled row on its way to a surface of another format
    uint64_t m_perfFrequency = 0;
    std::deque<GPlatformEvent> m_pending;
    GDoubleClickRule m_clicks;
    std::map<int, SDL_Cursor*> m_cursors;
    int m_nextCursor = 1;
    uint32_t m_audioDevice = 0;  // SDL_AudioDeviceID, 0 = none
    bool m_displayGone = false;
    bool m_noDisplay = false;  // SDL found no screen, only a driver without one that nobody asked for
    bool m_terminationSeen = false;  // the close request of a termination signal was handed out
};
