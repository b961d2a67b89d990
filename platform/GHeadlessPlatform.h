#pragma once
// The backend for tests: no display and no sound card. The test sets the
// clock and injects events; the window's picture, presented rectangles,
// alerts, opened URLs and pointer calls are recorded for inspection.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/GPlatform.h"

class GHeadlessPlatform : public GPlatform {
public:
    GHeadlessPlatform();
    ~GHeadlessPlatform() override;

    // Installs the backend as the platform for its lifetime, then puts
    // back the one that was there before.
    struct Scope {
        GHeadlessPlatform& p;
        GPlatform* const previous;
        explicit Scope(GHeadlessPlatform& platform) : p(platform), previous(SetPlatform(&p)) {}
        ~Scope() { SetPlatform(previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // --- test controls ---
    uint32_t now = 0;
    // A wait moves the clock on by its time, or to the next queued event
    // when that comes sooner. onWait is called after every wait and may
    // inject events or move the clock further.
    std::function<void(GHeadlessPlatform&)> onWait;
    // Events wait in the queue until the clock reaches their time.
    void Inject(GPlatformEvent e);
    void InjectAt(uint32_t time, GPlatformEvent e);
    void Press(int x, int y, uint8_t button = kButtonLeft);
    void Release(int x, int y, uint8_t button = kButtonLeft);
    void Move(int x, int y);
    void KeyDown(int vkey);
    void KeyUp(int vkey);
    void Char(int code);
    void Close();
    // The display goes away: the display-lost handler runs (the process
    // goes on, for the test to look).
    void LoseDisplay() { displayLost = true, RunDisplayLostHandler(); }
    size_t PendingEvents() const { return m_queue.size(); }

    bool numLock = false;
    bool fullScreenAllowed = true;
    bool clipboardWorks = true;
    bool hasArrow = true;
    int desktopWidth = 1024, desktopHeight = 768;
    // Questions take their answers from the queue first, then from answer;
    // with neither set, nobody sees them and they get UnseenAnswer. A Cancel
    // given to a Yes/No question answers No.
    std::deque<GAnswer> answers;
    bool answerSet = false;
    GAnswer answer = GAnswer::No;
    void SetAnswer(GAnswer a) { answerSet = true, answer = a; }

    // --- records ---
    bool windowCreated = false, windowShown = false, minimized = false, fullScreen = false, displayLost = false;
    int windowX = 0, windowY = 0, clientWidth = 0, clientHeight = 0;
    std::string title;
    int iconWidth = 0, iconHeight = 0;
    std::vector<uint8_t> front;  // the window's picture, B,G,R, clientWidth * 3 per row
    std::vector<GPresentRect> presented;
    std::vector<std::string> alerts;
    struct AskedQuestion {
        std::string caption, text;
        GQuestion buttons;
        GAnswer answer;
    };
    std::vector<AskedQuestion> questions;
    std::vector<std::string> urls;
    std::string clipboard;
    bool cursorShown = true, cursorConfined = false;
    int cursor = 0;  // handle selected, 0 = arrow
    int mouseX = 0, mouseY = 0;
    int cursorsCreated = 0, cursorsLive = 0;
    int waits = 0;
    int fullScreenSwitches = 0;

    // --- sound: nothing plays by itself; MixSound pulls frames from the
    // started device into mixed (interleaved, primary format) ---
    bool soundWorks = true;
    GSoundDevice* sound = nullptr;
    std::vector<int16_t> mixed;
    void MixSound(int frames);

    // --- GPlatform ---
    uint32_t Ticks() override { return now; }
    double PreciseMs() override { return now; }
    void WaitForEvents(int ms) override;
    bool PollEvent(GPlatformEvent& e) override;
    bool NumLockOn() override { return numLock; }
    bool CreateWindow(const char* title, int width, int height) override;
    void DestroyWindow() override { windowCreated = windowShown = false; }
    bool HasWindow() const override { return windowCreated; }
    void ShowWindow() override { windowShown = true; minimized = false; }
    void MinimizeWindow() override { minimized = true; }
    void RestoreWindow() override { minimized = false; }
    void SetTitle(const char* text) override { title = text; }
    void SetWindowIcon(const uint32_t*, int width, int height) override { iconWidth = width, iconHeight = height; }
    void SetWindowPos(int x, int y) override { windowX = x; windowY = y; }
    void GetDesktopSize(int& width, int& height) override;
    bool SetFullScreen(bool on) override;
    void Present(const uint8_t* pixels, int stride, const GPresentRect* rects, int count) override;
    void GetMousePos(int& x, int& y) override { x = mouseX; y = mouseY; }
    void SetMousePos(int x, int y) override { mouseX = x; mouseY = y; }
    void ShowCursor(bool show) override { cursorShown = show; }
    void ConfineCursor(bool confine) override { cursorConfined = confine; }
    int CreateCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) override;
    void DestroyCursor(int handle) override;
    void SetCursor(int handle) override { cursor = handle; }
    bool HasArrowCursor() override { return hasArrow; }
    bool GetClipboardText(std::string& out) override;
    bool SetClipboardText(const std::string& text) override;
    void Alert(const char* caption, const char* text) override;
    GAnswer Ask(const char* caption, const char* text, GQuestion buttons) override;
    bool OpenUrl(const char* url) override;
    bool StartSound(GSoundDevice& device) override;
    void StopSound() override { sound = nullptr; }

private:
    struct Timed {
        uint32_t time;
        GPlatformEvent e;
    };
    std::deque<Timed> m_queue;
    GDoubleClickRule m_clicks;
};
