/*
 * Implements the test backend. Injected events wait in a queue stamped with their time, and waits
 * move the test's clock instead of sleeping. Presented rectangles are copied, clipped, into the
 * front buffer that CreateWindow sizes, so CreateWindow must run before Present. Dialogs, URLs,
 * clipboard and cursors only record calls or replay what the test set up. Sound is pulled on
 * demand by MixSound from the device StartSound stored.
 */
#include "platform/GHeadlessPlatform.h"

#include <cstdio>
#include <cstring>

#include "platform/GSoundDevice.h"

GHeadlessPlatform::GHeadlessPlatform() = default;
GHeadlessPlatform::~GHeadlessPlatform() = default;

void GHeadlessPlatform::Inject(GPlatformEvent e) { InjectAt(now, e); }

void GHeadlessPlatform::InjectAt(uint32_t time, GPlatformEvent e) {
    e.time = time;
    // The queue is not sorted: events leave in injection order, and an event with a later time
    // holds back those behind it.
    m_queue.push_back({time, e});
}

static GPlatformEvent MouseEvent(GEventType type, int x, int y, uint8_t button) {
    GPlatformEvent e;
    e.type = type;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.button = button;
    return e;
}

static GPlatformEvent CodeEvent(GEventType type, int code) {
    GPlatformEvent e;
    e.type = type;
    e.code = code;
    return e;
}

void GHeadlessPlatform::Press(int x, int y, uint8_t button) { Inject(MouseEvent(GEventType::ButtonDown, x, y, button)); }
void GHeadlessPlatform::Release(int x, int y, uint8_t button) { Inject(MouseEvent(GEventType::ButtonUp, x, y, button)); }
void GHeadlessPlatform::Move(int x, int y) { Inject(MouseEvent(GEventType::MouseMove, x, y, 0)); }
void GHeadlessPlatform::KeyDown(int vkey) { Inject(CodeEvent(GEventType::KeyDown, vkey)); }
void GHeadlessPlatform::KeyUp(int vkey) { Inject(CodeEvent(GEventType::KeyUp, vkey)); }
void GHeadlessPlatform::Char(int code) { Inject(CodeEvent(GEventType::Char, code)); }
void GHeadlessPlatform::Close() { Inject(CodeEvent(GEventType::Close, 0)); }

void GHeadlessPlatform::WaitForEvents(int ms) {
    ++waits;
    // Like a real wait, input that arrives in the meantime ends it early.
    uint32_t until = now + static_cast<uint32_t>(ms > 0 ? ms : 0);
    // With now 100, ms 50 and the next event at 120, the clock moves to 120. An event already due
    // leaves now at 100, since the clock never moves back.
    if (!m_queue.empty() && m_queue.front().time < until) until = m_queue.front().time;
    if (until > now) now = until;
    if (onWait) onWait(*this);
}

bool GHeadlessPlatform::PollEvent(GPlatformEvent& e) {
    // Whatever TakeQuit yields comes ahead of the queue. Each queued event passes through the
    // double-click rule before the caller sees it.
    if (TakeQuit(e)) return true;
    if (m_queue.empty() || m_queue.front().time > now) return false;
    e = m_queue.front().e;
    m_queue.pop_front();
    m_clicks.Apply(e);
    return true;
}

bool GHeadlessPlatform::CreateWindow(const char* text, int width, int height) {
    windowCreated = true;
    windowShown = false;
    title = text ? text : "";
    clientWidth = width;
    clientHeight = height;
    // Centred on the desktop: a 640x480 window on a 1024x768 desktop lands at 192,144.
    windowX = (desktopWidth - width) / 2;
    windowY = (desktopHeight - height) / 2;
    // Three zeroed bytes per pixel, rows clientWidth * 3 bytes apart.
    front.assign(size_t(width) * size_t(height) * 3, 0);
    return true;
}

void GHeadlessPlatform::GetDesktopSize(int& width, int& height) {
    width = desktopWidth;
    height = desktopHeight;
}

bool GHeadlessPlatform::SetFullScreen(bool on) {
    ++fullScreenSwitches;
    // Leaving full screen always works, while entering it needs fullScreenAllowed. The return
    // value is the resulting state, and every call is counted.
    if (!on || fullScreenAllowed) fullScreen = on;
    return fullScreen;
}

void GHeadlessPlatform::Present(const uint8_t* pixels, int stride, const GPresentRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        GPresentRect r = rects[i];
        // Recorded as asked, before clipping.
        presented.push_back(r);
        // Clip to the window as a real window would.
        int x0 = r.x < 0 ? 0 : r.x, y0 = r.y < 0 ? 0 : r.y;
        int x1 = r.x + r.w > clientWidth ? clientWidth : r.x + r.w;
        int y1 = r.y + r.h > clientHeight ? clientHeight : r.y + r.h;
        for (int y = y0; y < y1; ++y) {
            if (x1 > x0) {
                // Source and window share coordinates: row y of pixels, stride bytes apart, goes
                // to row y of front.
                std::memcpy(&front[(size_t(y) * clientWidth + x0) * 3], pixels + size_t(y) * stride + size_t(x0) * 3,
                            size_t(x1 - x0) * 3);
            }
        }
    }
}

int GHeadlessPlatform::CreateCursor(const uint32_t*, int width, int height, int, int) {
    if (width <= 0 || height <= 0) return 0;
    ++cursorsLive;
    // Handles count up from 1, so 0 stays both the arrow and the failure result.
    return ++cursorsCreated;
}

void GHeadlessPlatform::DestroyCursor(int handle) {
    if (handle > 0) --cursorsLive;
}

bool GHeadlessPlatform::GetClipboardText(std::string& out) {
    if (!clipboardWorks) return false;
    out = clipboard;
    return true;
}

bool GHeadlessPlatform::SetClipboardText(const std::string& text) {
    if (!clipboardWorks) return false;
    clipboard = text;
    return true;
}

void GHeadlessPlatform::Alert(const char*, const char* text) { alerts.push_back(text ? text : ""); }

GAnswer GHeadlessPlatform::Ask(const char* caption, const char* text, GQuestion buttons) {
    GAnswer a = UnseenAnswer(buttons);
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    } else if (answerSet) {
        a = answer;
    } else {
        ReportUnseenQuestion(caption, text, a);
    }
    // The recorded answer is the one returned, after this mapping.
    if (a == GAnswer::Cancel && buttons == GQuestion::YesNo) a = GAnswer::No;
    questions.push_back({caption ? caption : "", text ? text : "", buttons, a});
    return a;
}

bool GHeadlessPlatform::OpenUrl(const char* url) {
    urls.push_back(url);
    return true;
}

bool GHeadlessPlatform::StartSound(GSoundDevice& device) {
    if (!soundWorks) return false;
    sound = &device;
    return true;
}

void GHeadlessPlatform::MixSound(int frames) {
    if (!sound || frames <= 0) return;
    const size_t at = mixed.size();
    // Room for frames * channels interleaved samples is appended, and the device mixes straight
    // into it.
    mixed.resize(at + size_t(frames) * sound->PrimaryFormat().channels);
    sound->Mix(mixed.data() + at, frames);
}
