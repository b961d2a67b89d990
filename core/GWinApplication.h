#pragma once
// The application shell: the one window, its 24-bit back buffer, the frame
// loop, and the translation of window input into calls of virtual handlers.
// The game's application object derives from it (through the dialog-stack
// layer) and overrides the handlers; the loop and the window stay here.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "core/GDebugFont.h"
#include "core/GFrameTimer.h"
#include "core/GRect.h"

class GDibImage;
struct GPlatformEvent;

class GWinApplication {
public:
    static constexpr int kMaxClickIgnoreRects = 10;
    static constexpr int kMaxTitle = 1023;

    GWinApplication();
    virtual ~GWinApplication();
    GWinApplication(const GWinApplication&) = delete;
    GWinApplication& operator=(const GWinApplication&) = delete;

    // --- virtual handlers ---
    // 0 fails Create.
    virtual int OnInit() { return 0; }
    virtual void OnStart() {}
    virtual void OnExit() {}
    // Each frame while active / each frame, with the elapsed milliseconds.
    virtual void OnUpdate(int) {}
    virtual void OnFrame(int) {}
    // Mouse handlers get client coordinates.
    virtual void OnLButtonDown(int16_t, int16_t) {}
    virtual void OnLButtonDblClk(int16_t, int16_t) {}
    virtual void OnRButtonDblClk(int16_t, int16_t) {}
    virtual void OnLButtonUp(int16_t, int16_t) {}
    virtual void OnMouseDrag(int16_t, int16_t) {}
    // A virtual-key code, or kKeyCopy, kKeyPaste, kKeyCut (core/GKeyCodes.h).
    virtual void OnKeyDown(int) {}
    // The virtual-key code as it came.
    virtual void OnKeyUp(int) {}
    // One UTF-16 unit; 8, 9, 13 and 27 for Backspace, Tab, Enter, Escape.
    virtual void OnChar(int) {}
    virtual void OnActivate() { m_inactive = false; }
    virtual void OnDeactivate() { m_inactive = true; }
    virtual void OnMButtonDown(int16_t, int16_t) {}
    virtual void OnMButtonUp(int16_t, int16_t) {}
    virtual void OnMButtonDblClk(int16_t, int16_t) {}
    virtual void OnXButtonDown(int16_t, int16_t) {}
    virtual void OnXButtonUp(int16_t, int16_t) {}
    virtual void OnXButtonDblClk(int16_t, int16_t) {}
    // Screen coordinates; delta +-120 a notch, positive away from the user.
    virtual void OnMouseWheel(int16_t, int16_t, int16_t) {}
    virtual void OnMouseMove(int16_t, int16_t) {}
    virtual void OnRButtonDown(int16_t, int16_t) {}
    virtual void OnRButtonUp(int16_t, int16_t) {}
    virtual intptr_t OnUserMessage(uintptr_t, intptr_t) { return 0; }
    // Non-zero lets the window close.
    virtual int OnCloseQuery() { return 1; }
    // The display went away under the window: keep what is worth keeping,
    // showing nothing and leaving the window alone; the process ends right
    // after.
    virtual void OnDisplayLost() {}

    // --- life ---
    // Makes the hidden window and the back buffer, calls OnInit, centres
    // the window. 1 on success; 0 when any of it fails (after OnInit
    // failed, OnExit has run).
    int Create(const char* title, const char* className, int width, int height, int16_t flags);
    // Presents the whole back buffer and shows the window.
    void Show();
    // The main loop; returns when the quit arrives, after OnExit.
    void Run();
    // Asks the window to close (OnCloseQuery decides) and frees the pointer.
    void Close();
    // Handles one input event as the window procedure would.
    void HandleEvent(const GPlatformEvent& e);

    // --- window ---
    void SetTitle(const char* text);
    void SetWindowRect(int x, int y, int width, int height);
    void GetDesktopSize(int16_t& width, int16_t& height);
    int16_t Width() const { return m_clientWidth; }
    int16_t Height() const { return m_clientHeight; }
    GRect& GetScreenRect(GRect& out) const;
    void GetMousePos(int16_t& x, int16_t& y);
    void SetMousePos(int x, int y);
    // What the program exits with once the main loop ends (0 unless set):
    // RunApplication returns it.
    void SetExitCode(int code) { m_exitCode = code; }
    int ExitCode() const { return m_exitCode; }
    void SetFrameInterval(int ms) { m_frameInterval = ms; }
    int FrameInterval() const { return m_frameInterval; }
    void SetFrameStats(int on) { m_statsOn = on != 0; }
    double AverageFrameWork() const { return m_averageWork; }
    int AddClickIgnoreRect(const GRect& rect);
    void SetRestored(int restore);
    bool Inactive() const { return m_inactive; }
    bool Dragging() const { return m_dragging; }

    // --- back buffer and presentation ---
    GDibImage* GetBackBuffer() const { return m_backBuffer; }
    // Copies the inclusive rectangle of the back buffer to the window,
    // leaving the overlay rectangle out.
    void Present(const GRect& rect);
    // Null clears the overlay.
    void SetOverlayRect(const GRect* rect);

    // Debug text into the back buffer (locked for the drawing); printf
    // rules, cut at 255 bytes.
    void DebugPrint(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void DebugPrintOpaque(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

    // --- full screen ---
    // Desktop full screen with the 800x600 picture scaled and letterboxed.
    // ORBANTA_WINDOWED=1 in the environment keeps the window as it is.
    void SetFullScreen(int on);
    int EnterFullScreen();
    int LeaveFullScreen();
    bool FullScreen() const { return m_fullScreen; }

    // --- pointer ---
    void SetCursorVisible(int show, int confine);
    // id >= 0: the game's own pointer picture number id + 102; id < 0: the
    // system arrow. 0 when the picture does not exist.
    int SetCursorImage(int id);
    int CursorId() const { return m_cursorId; }

    // --- clipboard (UTF-8 text) ---
    // Copies at most max bytes, never half a character, and a terminator:
    // the buffer holds max + 1 bytes. Returns the count.
    int16_t GetClipboardText(char* buffer, int max);
    // Puts the text (its first length bytes; length < 1: all of it) on the
    // clipboard; the old text stays when that fails. Returns the count put.
    int16_t SetClipboardText(const char* text, int length);

    // --- keys ---
    // The character of the last key typed (the last character call since
    // the last key press), 0 for none.
    int LastKeyChar() const { return m_lastKeyChar; }
    int LastKey() const { return m_lastKey; }
    // Narrow text is UTF-8 throughout.
    static int KeyboardCodePage() { return 65001; }

private:
    void LeftButtonDown(int16_t x, int16_t y);
    void LeftButtonUp(int16_t x, int16_t y);
    void KeyDown(int key);
    void KeyUp(int key);
    void CloseRequested();
    void CentreWindow();
    void RunFrame(int elapsed);
    void DebugDraw(bool opaque, int x, int y, const char* format, va_list args);

    bool m_overlaySet = false;
    GRect m_overlay;
    int16_t m_clientWidth = 0, m_clientHeight = 0;
    int16_t m_windowX = 0, m_windowY = 0;
    bool m_inactive = false;
    bool m_cursorShown = true, m_cursorConfine = false;
    GDibImage* m_backBuffer = nullptr;
    uint32_t m_lastFrameTime = 0;
    int m_frameInterval = 30;
    int m_exitCode = 0;
    int m_flags = 0;
    std::string m_title;
    GDebugFont m_debugFont;
    GFrameTimer m_frameTimer{true};
    double m_averageWork = 0, m_accumulatedWork = 0, m_workSamples = 0;
    bool m_statsOn = true;
    bool m_clickSwallowed = false, m_dragging = false;
    int16_t m_lastPressX = 0, m_lastPressY = 0;
    bool m_fullScreen = false;
    bool m_altDown = false, m_ctrlDown = false, m_shiftDown = false;
    GRect m_clickIgnore[kMaxClickIgnoreRects];
    int16_t m_clickIgnoreCount = 0;
    int m_cursorId = -1;
    int m_cursorHandle = 0;
    int m_lastKey = 0;
    int m_lastKeyChar = 0;
};

// Makes the application object with create (null when it cannot be
// allocated), creates its window, runs it and deletes it. 0 after a normal
// run, 1 when the window set-up or OnInit failed, 2 when the object could
// not be allocated; the process exits with this value.
int RunApplication(GWinApplication* (*create)());
