#pragma once
// The machine as the game sees it: one window with a 24-bit back buffer,
// input in Windows terms, a millisecond clock, the alert box, the clipboard,
// the mouse pointer and URL opening.
//
// Everything above this folder speaks these terms only. Two backends stand
// behind the interface: SDL2 for real runs (GSdlPlatform) and an in-memory
// one for tests (GHeadlessPlatform).
#include <cstdint>
#include <functional>
#include <string>

class GSoundDevice;

// Windows virtual-key codes the layer produces and the shell tests.
namespace vk {
constexpr int kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D;
constexpr int kShift = 0x10, kControl = 0x11, kMenu = 0x12, kPause = 0x13, kCapital = 0x14;
constexpr int kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr int kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E;
constexpr int kNumpad0 = 0x60, kNumpad9 = 0x69;
constexpr int kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E, kDivide = 0x6F;
constexpr int kF1 = 0x70;
constexpr int kNumLock = 0x90, kScroll = 0x91;
}  // namespace vk

enum class GEventType : uint8_t {
    None,
    Quit,          // the loop ends; code = exit code
    Close,         // the user asks to close the window
    Activate,
    Deactivate,
    Expose,        // the window must be presented again
    MouseMove,
    ButtonDown,
    ButtonUp,
    ButtonDblClk,  // the second press of a double click, in place of ButtonDown
    MouseWheel,    // x, y in screen coordinates; delta +-120 a notch
    KeyDown,       // code = virtual-key code
    KeyUp,
    Char,          // code = one UTF-16 unit
};

enum GMouseButton : uint8_t { kButtonLeft, kButtonRight, kButtonMiddle, kButtonX };

struct GPlatformEvent {
    GEventType type = GEventType::None;
    uint8_t button = kButtonLeft;
    int16_t x = 0;  // client coordinates (screen coordinates for the wheel)
    int16_t y = 0;
    int16_t delta = 0;
    int32_t code = 0;
    uint32_t time = 0;  // milliseconds on the platform clock
};

// One rectangle of the back buffer to copy to the window, at the same place.
struct GPresentRect {
    int x, y, w, h;
};

// The buttons of a question box, and the answer it gives.
enum class GQuestion : uint8_t { YesNo, YesNoCancel };
enum class GAnswer : uint8_t { Yes, No, Cancel };

// The answer of a question nobody could see: the one that changes nothing,
// No for Yes/No and Cancel for Yes/No/Cancel.
GAnswer UnseenAnswer(GQuestion buttons);

// Windows' double-click rule: a second press of the same button within
// kTime milliseconds and kSlop pixels (each way) of the first is a double
// click; the press after a double click starts over.
class GDoubleClickRule {
public:
    static constexpr uint32_t kTime = 500;
    static constexpr int kSlop = 2;
    // Turns a ButtonDown into ButtonDblClk where the rule says so.
    void Apply(GPlatformEvent& e);
    void Reset() { m_armed = false; }

private:
    bool m_armed = false;
    uint8_t m_button = 0;
    int16_t m_x = 0, m_y = 0;
    uint32_t m_time = 0;
};

class GPlatform {
public:
    virtual ~GPlatform() = default;

    // Clock.
    virtual uint32_t Ticks() = 0;        // milliseconds since start
    virtual double PreciseMs() = 0;      // fine-grained milliseconds for measuring work
    virtual void WaitForEvents(int ms) = 0;  // sleeps until input arrives, at most ms

    // Input. PollEvent hands out a posted quit before anything else.
    virtual bool PollEvent(GPlatformEvent& e) = 0;
    void PostQuit(int code) { m_quitPending = true; m_quitCode = code; }
    bool QuitPending() const { return m_quitPending; }
    virtual bool NumLockOn() = 0;

    // Window: width x height client area, centred, not resizable, hidden.
    virtual bool CreateWindow(const char* title, int width, int height) = 0;
    virtual void DestroyWindow() = 0;
    virtual bool HasWindow() const = 0;
    virtual void ShowWindow() = 0;
    virtual void MinimizeWindow() = 0;
    virtual void RestoreWindow() = 0;
    virtual void SetTitle(const char* title) = 0;
    // The window's icon from 0xAARRGGBB pixels, rows top-down.
    virtual void SetWindowIcon(const uint32_t* argb, int width, int height) = 0;
    virtual void SetWindowPos(int x, int y) = 0;
    virtual void GetDesktopSize(int& width, int& height) = 0;
    // Desktop full screen with the client size kept as the logical size.
    // Returns the state the window is in afterwards.
    virtual bool SetFullScreen(bool on) = 0;
    // Copies rectangles of a B,G,R back buffer (rows top-down) to the window.
    virtual void Present(const uint8_t* pixels, int stride, const GPresentRect* rects, int count) = 0;

    // Mouse pointer.
    virtual void GetMousePos(int& x, int& y) = 0;  // client coordinates
    virtual void SetMousePos(int x, int y) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void ConfineCursor(bool confine) = 0;
    // A colour pointer from 0xAARRGGBB pixels, rows top-down; 0 when it
    // cannot be made. Handle 0 in SetCursor selects the system arrow.
    virtual int CreateCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) = 0;
    virtual void DestroyCursor(int handle) = 0;
    virtual void SetCursor(int handle) = 0;
    virtual bool HasArrowCursor() = 0;

    // Clipboard text, UTF-8.
    virtual bool GetClipboardText(std::string& out) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;

    // Modal message box; where none can be shown the text goes to standard
    // error. A pending quit survives it.
    virtual void Alert(const char* caption, const char* text) = 0;
    // Modal question box with Yes and No buttons (and Cancel): returns the
    // button pressed; closing the box answers Cancel, or No where there is
    // no Cancel. Where no box can be shown the question goes to standard
    // error and the answer is UnseenAnswer(buttons). A pending quit
    // survives it.
    virtual GAnswer Ask(const char* caption, const char* text, GQuestion buttons) = 0;
    // Whether a question went unseen since the last call; clears the mark.
    // A caller tells by it a person's No from nobody's.
    bool TakeUnseenQuestion();
    // Hands an http(s) or file URL to the desktop, never through a shell.
    virtual bool OpenUrl(const char* url) = 0;

    // Sound output: from StartSound on, the output pulls mixed frames in the
    // device's primary format from GSoundDevice::Mix, until StopSound. False
    // when no output can be opened. One device at a time.
    virtual bool StartSound(GSoundDevice& device) = 0;
    virtual void StopSound() = 0;

    // What must be kept when the display goes away under the game (its X
    // server ended): the backend gives up the window, runs the handler once
    // on the thread that noticed, and ends the process at once with
    // exitcode::kDisplayLost, running no exit handlers (they would wait on the
    // dead display). The handler saves; it shows nothing. Null for none.
    void SetDisplayLostHandler(std::function<void()> handler) { m_displayLost = std::move(handler); }

protected:
    // Runs the display-lost handler, once in the backend's life.
    void RunDisplayLostHandler();
    // Hands out the posted quit once.
    bool TakeQuit(GPlatformEvent& e);
    // For Ask where no box can be shown: the one line the question leaves on
    // standard error; marks it unseen.
    void ReportUnseenQuestion(const char* caption, const char* text, GAnswer answer);

private:
    bool m_quitPending = false;
    int m_quitCode = 0;
    bool m_unseenQuestion = false;
    std::function<void()> m_displayLost;
    bool m_displayLostRan = false;
};

// The backend in use: the one installed with SetPlatform, else the SDL
// backend, made on first use.
GPlatform& Platform();
// Installs a backend the caller owns; null goes back to the SDL backend.
// Returns the backend installed before, so that a caller can put it back.
GPlatform* SetPlatform(GPlatform* platform);
