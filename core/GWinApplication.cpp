/*
 * Runs the game's single window from start to exit. RunApplication makes the object and calls
 * Create, which builds the hidden window and the 24-bit back buffer and calls OnInit; then
 * OnStart, Show and Run follow in that order. Run alternates between handing queued input to
 * HandleEvent, which turns each event into calls of the virtual handlers, and running a frame
 * every m_frameInterval milliseconds, until CloseRequested posts the quit. The subclass draws into
 * the back buffer, and Present copies rectangles of it to the window, leaving the overlay out.
 * Modifier keys, drag and click-swallow state, cursor visibility and confinement, and the
 * full-screen flag are shared across the handlers.
 */
#include "core/GWinApplication.h"

#include "core/GCharHelpers.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/GDibImage.h"
#include "core/GFiles.h"
#include "core/GKeyCodes.h"
#include "platform/GExitCodes.h"
#include "platform/GPlatform.h"

namespace {

// The game's pointer pictures by number; 102 is the one the game selects.
// 'X' outline, '.' fill, ' ' transparent; the hot spot is the top-left tip.
const char* const kPointer102[] = {
    "X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ",
    "X....X      ", "X.....X     ", "X......X    ", "X.......X   ", "X........X  ",
    "X.........X ", "X......XXXXX", "X...X..X    ", "X..XX..X    ", "X.X  X..X   ",
    "XX   X..X   ", "X     X..X  ", "      X..X  ", "       XX   ",
};

bool PointerPicture(int number, std::vector<uint32_t>& argb, int& width, int& height) {
    // Only number 102 exists; any other number gives false and leaves the outputs untouched. The
    // size comes from the table: 19 rows of 12 characters give a 12x19 picture.
    if (number != 102) return false;
    height = int(sizeof kPointer102 / sizeof kPointer102[0]);
    width = int(std::strlen(kPointer102[0]));
    argb.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = kPointer102[y][x];
            // Each 'X' becomes an opaque outline pixel and each '.' an opaque fill pixel; anything
            // else is 0, fully transparent.
            argb[size_t(y) * width + x] = c == 'X' ? 0xFF302010u : c == '.' ? 0xFFF0C848u : 0u;
        }
    }
    return true;
}

// The window's icon: a shaded orb, lit from the upper left.
std::vector<uint32_t> WindowIcon(int size) {
    std::vector<uint32_t> argb(size_t(size) * size_t(size), 0);
    // Pixels outside the circle stay 0, transparent. For size 32 the centre is 15.5, the radius
    // 15, and the light point sits at (10.25, 9.5).
    const double centre = (size - 1) / 2.0, radius = size / 2.0 - 1;
    const double lightX = centre - radius * 0.35, lightY = centre - radius * 0.4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - centre, dy = y - centre;
            if (dx * dx + dy * dy > radius * radius) continue;
            const double lx = x - lightX, ly = y - lightY;
            // Brightness falls linearly with distance from the light point and reaches zero 1.6
            // radii away; it is floored at 0.15 so the far rim stays visible. At the centre the
            // distance is about 7.97, which gives 1 - 7.97/24 ≈ 0.67 and a red of about 160.
            double light = 1.0 - std::sqrt(lx * lx + ly * ly) / (radius * 1.6);
            if (light < 0.15) light = 0.15;
            const uint32_t r = uint32_t(240 * light), g = uint32_t(190 * light), b = uint32_t(60 * light);
            // Packed as opaque ARGB; each channel is at most its full-light value, below 256, so
            // no shift spills into the next channel.
            argb[size_t(y) * size + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return argb;
}

bool WindowedByEnvironment() {
    const char* value = std::getenv("ORBANTA_WINDOWED");
    // Only the exact value "1" counts. An unset variable, "0", "true" or "1 " all leave full
    // screen allowed.
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

GWinApplication::GWinApplication() = default;

GWinApplication::~GWinApplication() {
    // The display-lost handler captures this, so it is removed before anything else is released.
    // The custom cursor and the window are released only when they exist.
    Platform().SetDisplayLostHandler(nullptr);
    delete m_backBuffer;
    m_backBuffer = nullptr;
    if (m_cursorHandle) Platform().DestroyCursor(m_cursorHandle);
    if (Platform().HasWindow()) Platform().DestroyWindow();
}

int GWinApplication::Create(const char* title, const char*, int width, int height, int16_t flags) {
    m_flags = flags;
    GPlatform& platform = Platform();
    if (!platform.CreateWindow(title, width, height)) {
        platform.Alert("Error", "Cannot create window");
        return 0;
    }
    // The handler captures this and stays installed until the destructor removes it.
    platform.SetDisplayLostHandler([this] { OnDisplayLost(); });
    const int kIconSize = 32;
    // The icon pixels live in a temporary vector that lasts only until the end of this statement.
    platform.SetWindowIcon(WindowIcon(kIconSize).data(), kIconSize, kIconSize);
    // The stored title is cut to at most kMaxTitle characters; a null title is stored as empty.
    m_title.assign(title ? title : "", 0, kMaxTitle);
    m_clientWidth = static_cast<int16_t>(width);
    m_clientHeight = static_cast<int16_t>(height);
    m_backBuffer = GDibImage::Create(width, height, 24);
    if (!m_backBuffer) return 0;  // no back buffer, no game: the caller alerts
    // OnInit runs with the window and the back buffer already in place. When it refuses, OnExit
    // runs, and the window is left for the destructor.
    if (!OnInit()) {
        OnExit();
        return 0;
    }
    // Centring comes after OnInit and uses the client size as it stands then, so a size set
    // through SetWindowRect during OnInit is honoured.
    CentreWindow();
    return 1;
}

void GWinApplication::CentreWindow() {
    int16_t sw = 0, sh = 0;
    GetDesktopSize(sw, sh);
    // A 1920x1080 desktop and an 800x600 client place the window at (560, 240). A desktop smaller
    // than the client gives negative coordinates.
    SetWindowRect((sw - m_clientWidth) / 2, (sh - m_clientHeight) / 2, m_clientWidth, m_clientHeight);
}

void GWinApplication::Show() {
    GRect all;
    // The whole back buffer is presented before the window is made visible, so the window first
    // appears with its content.
    Present(GetScreenRect(all));
    Platform().ShowWindow();
}

void GWinApplication::Run() {
    GPlatform& platform = Platform();
    // Frame timing starts here, not at Create, so the first frame comes one interval after Run
    // begins.
    m_lastFrameTime = platform.Ticks();
    for (;;) {
        GPlatformEvent e;
        if (platform.PollEvent(e)) {
            if (e.type == GEventType::Quit) break;
            HandleEvent(e);
            continue;  // pending input always goes before a frame
        }
        // Sleep until input arrives or the next frame is due, at least 1 ms:
        // no busy waiting, and no wake-ups that find nothing to do.
        const int32_t due = m_frameInterval - static_cast<int32_t>(platform.Ticks() - m_lastFrameTime);
        // With the default 30 ms interval and 12 ms since the last frame, due is 18 and the wait
        // lasts up to 18 ms. When the frame is already late, due is zero or negative and the wait
        // is the 1 ms floor. Taking the difference of unsigned ticks keeps it right across a wrap
        // of the tick counter.
        platform.WaitForEvents(due > 1 ? due : 1);
        const uint32_t now = platform.Ticks();
        const int32_t elapsed = static_cast<int32_t>(now - m_lastFrameTime);
        // An event or an early wake-up before the interval has passed goes back to polling without
        // running a frame.
        if (elapsed < m_frameInterval) continue;
        m_lastFrameTime = now;
        // Elapsed time is measured from the previous frame's start, so a late frame passes a
        // larger value, such as 45 instead of 30.
        RunFrame(elapsed);
    }
    // Reached only through a Quit event. The pointer is unconfined after OnExit so the confinement
    // never outlives the loop.
    OnExit();
    platform.ConfineCursor(false);
}

void GWinApplication::RunFrame(int elapsed) {
    // The timer measures only this frame's OnUpdate and OnFrame.
    if (m_statsOn) {
        m_frameTimer.Reset();
        m_frameTimer.Start();
    }
    // OnUpdate is skipped while the application is inactive, but OnFrame still runs every frame.
    if (!m_inactive) OnUpdate(elapsed);
    OnFrame(elapsed);
    if (m_statsOn) {
        m_frameTimer.Stop();
        m_accumulatedWork += m_frameTimer.Total();
        m_workSamples += 1;
        // The average is refreshed after 11 frames or once the summed work passes 500, whichever
        // comes first. Eleven frames of 2 ms each give 22 / 11 = 2.00.
        if (m_workSamples > 10 || m_accumulatedWork > 500) {
            m_averageWork = m_accumulatedWork / m_workSamples;
            m_accumulatedWork = 0;
            m_workSamples = 0;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.2f ms", m_averageWork);
        // While statistics are on, the window title shows the average every frame and replaces any
        // title set through SetTitle.
        Platform().SetTitle(text);
    }
}

void GWinApplication::Close() {
    // Close goes through the same OnCloseQuery check as the window's close button. The pointer is
    // unconfined even when the close is refused.
    CloseRequested();
    Platform().ConfineCursor(false);
}

void GWinApplication::CloseRequested() {
    // When the close is refused nothing happens. When it is accepted the window goes and a Quit
    // carrying m_exitCode is posted, which ends Run's loop.
    if (!OnCloseQuery()) return;
    Platform().DestroyWindow();
    Platform().PostQuit(m_exitCode);
}

void GWinApplication::HandleEvent(const GPlatformEvent& e) {
    const int16_t x = e.x, y = e.y;
    switch (e.type) {
        case GEventType::Close:
            CloseRequested();
            break;
        case GEventType::Activate:
            OnActivate();
            // Activation restores the remembered visibility but always drops confinement, because
            // SetCursorVisible stores the confine argument, here 0.
            SetCursorVisible(m_cursorShown, 0);
            break;
        case GEventType::Deactivate:
            OnDeactivate();
            // Losing focus frees the pointer. m_cursorConfine is left as it is, and the next
            // activation resets it.
            Platform().ConfineCursor(false);
            break;
        case GEventType::Expose: {
            GRect all;
            Present(GetScreenRect(all));
            break;
        }
        case GEventType::MouseMove:
            // The drag handler runs before the plain move handler for the same position.
            if (m_dragging) OnMouseDrag(x, y);
            OnMouseMove(x, y);
            break;
        case GEventType::ButtonDown:
            switch (e.button) {
                case kButtonLeft: LeftButtonDown(x, y); break;
                case kButtonRight: OnRButtonDown(x, y); break;
                case kButtonMiddle: OnMButtonDown(x, y); break;
                // Every button number other than left, right and middle goes to the X-button
                // handlers.
                default: OnXButtonDown(x, y); break;
            }
            break;
        case GEventType::ButtonUp:
            switch (e.button) {
                case kButtonLeft: LeftButtonUp(x, y); break;
                case kButtonRight: OnRButtonUp(x, y); break;
                case kButtonMiddle: OnMButtonUp(x, y); break;
                default: OnXButtonUp(x, y); break;
            }
            break;
        case GEventType::ButtonDblClk:
            switch (e.button) {
                case kButtonLeft: OnLButtonDblClk(x, y); break;
                case kButtonRight: OnRButtonDblClk(x, y); break;
                case kButtonMiddle: OnMButtonDblClk(x, y); break;
                default: OnXButtonDblClk(x, y); break;
            }
            break;
        case GEventType::MouseWheel:
            OnMouseWheel(x, y, e.delta);
            break;
        case GEventType::KeyDown:
            KeyDown(e.code);
            break;
        case GEventType::KeyUp:
            KeyUp(e.code);
            break;
        case GEventType::Char:
            // The character is stored before OnChar, so the handler can already read it through
            // LastKeyChar.
            m_lastKeyChar = e.code;
            OnChar(e.code);
            break;
        case GEventType::None:
        case GEventType::Quit:
            break;
    }
}

// A press on the top row, or inside a click-ignore rectangle when there
// are any, is swallowed together with its release.
void GWinApplication::LeftButtonDown(int16_t x, int16_t y) {
    // The press position is recorded even when the press is swallowed.
    m_lastPressX = x;
    m_lastPressY = y;
    bool swallow = false;
    // When ignore rectangles exist they replace the top-row rule, so a press at y = 0 outside all
    // of them is passed on.
    if (m_clickIgnoreCount > 0) {
        for (int i = 0; i < m_clickIgnoreCount && !swallow; ++i) swallow = m_clickIgnore[i].Contains(x, y) != 0;
    } else {
        // y <= 0 covers the top row and any press reported above the client area.
        swallow = y <= 0;
    }
    if (swallow) {
        // The flag makes the matching release be swallowed too; m_dragging is not set.
        m_clickSwallowed = true;
        return;
    }
    m_dragging = true;
    OnLButtonDown(x, y);
}

// The release arrives also when it happens outside the window, so dragging
// always ends.
void GWinApplication::LeftButtonUp(int16_t x, int16_t y) {
    if (!m_clickSwallowed) {
        m_dragging = false;
        OnLButtonUp(x, y);
    }
    // The flag is cleared after every release, so one swallowed press swallows exactly one
    // release.
    m_clickSwallowed = false;
}

void GWinApplication::KeyDown(int key) {
    m_lastKey = key;
    m_lastKeyChar = 0;
    // With Num Lock on, numeric-keypad digits stop here: OnKeyDown is not called for them, though
    // LastKey still records them.
    if (key >= vk::kNumpad0 && key <= vk::kNumpad9 && Platform().NumLockOn()) return;
    if (key == vk::kControl) m_ctrlDown = true;
    if (key == vk::kShift) m_shiftDown = true;
    if (key == vk::kMenu) m_altDown = true;
    int code = key;
    // Control wins over Shift, so Ctrl+Shift+Insert gives kKeyCopy. Ctrl+C or Ctrl+Insert copies,
    // Ctrl+V pastes and Ctrl+X cuts. Without Control, Shift+Insert pastes and Shift+Delete cuts.
    // Every other key passes through unchanged.
    if (m_ctrlDown) {
        if (key == 'C' || key == vk::kInsert) code = kKeyCopy;
        else if (key == 'V') code = kKeyPaste;
        else if (key == 'X') code = kKeyCut;
    } else if (m_shiftDown) {
        if (key == vk::kInsert) code = kKeyPaste;
        else if (key == vk::kDelete) code = kKeyCut;
    }
    OnKeyDown(code);
}

void GWinApplication::KeyUp(int key) {
    // The handler runs before the modifier flag clears, so on a Control release it still sees
    // Control held.
    OnKeyUp(key);
    if (key == vk::kControl) m_ctrlDown = false;
    if (key == vk::kShift) m_shiftDown = false;
    if (key == vk::kMenu) m_altDown = false;
}

void GWinApplication::SetTitle(const char* text) { Platform().SetTitle(text ? text : ""); }

void GWinApplication::SetWindowRect(int x, int y, int width, int height) {
    m_windowX = static_cast<int16_t>(x);
    m_windowY = static_cast<int16_t>(y);
    // A zero width or height keeps the current client size.
    if (width) m_clientWidth = static_cast<int16_t>(width);
    if (height) m_clientHeight = static_cast<int16_t>(height);
    // In full screen only the stored position changes; the window is not moved.
    if (!m_fullScreen) Platform().SetWindowPos(m_windowX, m_windowY);
}

void GWinApplication::GetDesktopSize(int16_t& width, int16_t& height) {
    int w = 0, h = 0;
    Platform().GetDesktopSize(w, h);
    width = static_cast<int16_t>(w);
    height = static_cast<int16_t>(h);
}

GRect& GWinApplication::GetScreenRect(GRect& out) const {
    // Bounds are inclusive: an 800x600 client gives (0, 0, 799, 599).
    out.Set(0, 0, m_clientWidth - 1, m_clientHeight - 1);
    return out;
}

void GWinApplication::GetMousePos(int16_t& x, int16_t& y) {
    int px = 0, py = 0;
    Platform().GetMousePos(px, py);
    x = static_cast<int16_t>(px);
    y = static_cast<int16_t>(py);
}

void GWinApplication::SetMousePos(int x, int y) { Platform().SetMousePos(x, y); }

int GWinApplication::AddClickIgnoreRect(const GRect& rect) {
    // At most kMaxClickIgnoreRects rectangles are kept; a further one is refused with 0.
    if (m_clickIgnoreCount >= kMaxClickIgnoreRects) return 0;
    m_clickIgnore[m_clickIgnoreCount++] = rect;
    return 1;
}

void GWinApplication::SetRestored(int restore) {
    // Minimising marks the application inactive, which stops OnUpdate in RunFrame, and frees the
    // pointer. Restoring clears the mark at once, without waiting for an activation event.
    m_inactive = !restore;
    if (restore) {
        Platform().RestoreWindow();
    } else {
        Platform().MinimizeWindow();
        Platform().ConfineCursor(false);
    }
}

void GWinApplication::SetOverlayRect(const GRect* rect) {
    m_overlaySet = rect != nullptr;
    // With null the old rectangle stays stored but is no longer used.
    if (rect) m_overlay = *rect;
}

void GWinApplication::Present(const GRect& r) {
    if (!m_backBuffer) return;
    GPresentRect bands[4];
    int count = 0;
    auto add = [&](int l, int t, int rt, int b) {
        // Inclusive edges become width and height, and empty bands are dropped; left 0 and right
        // 799 give a width of 800.
        if (rt >= l && b >= t) bands[count++] = {l, t, rt - l + 1, b - t + 1};
    };
    if (m_overlaySet) {
        // Up to four bands around the overlay; they are not clipped to r,
        // and never reach into the overlay.
        const GRect& o = m_overlay;
        // Example: the whole screen (0, 0, 799, 599) around an overlay (100, 100, 299, 199) gives
        // a top band (0, 0, 799, 99), a left band (0, 100, 99, 199), a right band (300, 100, 799,
        // 199) and a bottom band (0, 200, 799, 599).
        if (r.top < o.top) add(r.left, r.top, r.right, o.top - 1);
        if (r.left < o.left) add(r.left, o.top, o.left - 1, o.bottom);
        if (r.right > o.right) add(o.right + 1, o.top, r.right, o.bottom);
        if (r.bottom > o.bottom) add(r.left, o.bottom + 1, r.right, r.bottom);
    } else {
        add(r.left, r.top, r.right, r.bottom);
    }
    // A rectangle lying wholly inside the overlay gives no band, and then the back buffer is not
    // locked at all.
    if (count == 0) return;
    // The lock spans the whole copy, so the pixel pointer and stride stay valid while the platform
    // reads them.
    m_backBuffer->Lock();
    Platform().Present(m_backBuffer->Pixels(), m_backBuffer->Stride(), bands, count);
    m_backBuffer->Unlock();
}

void GWinApplication::DebugDraw(bool opaque, int x, int y, const char* format, va_list args) {
    char text[GDebugFont::kFormatSize];
    // Formatting comes first and is cut at kFormatSize - 1 bytes. Without a back buffer the text
    // is dropped.
    std::vsnprintf(text, sizeof text, format, args);
    if (!m_backBuffer) return;
    if (opaque)
        m_debugFont.DrawOpaque(*m_backBuffer, x, y, text);
    else
        m_debugFont.DrawTransparent(*m_backBuffer, x, y, text);
}

void GWinApplication::DebugPrint(int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    DebugDraw(false, x, y, format, args);
    va_end(args);
}

void GWinApplication::DebugPrintOpaque(int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    DebugDraw(true, x, y, format, args);
    va_end(args);
}

void GWinApplication::SetFullScreen(int on) {
    // Asking for the current state does nothing, and the cursor is not touched either.
    if ((on != 0) == m_fullScreen) return;
    if (on)
        EnterFullScreen();
    else
        LeaveFullScreen();
    // Confinement depends on the mode, so the stored visibility and confinement are applied again
    // after each switch.
    SetCursorVisible(m_cursorShown, m_cursorConfine);
}

int GWinApplication::EnterFullScreen() {
    if (m_fullScreen) return 1;
    // Refused with 0, and nothing changes, while ORBANTA_WINDOWED is 1.
    if (WindowedByEnvironment()) return 0;
    // A refused switch leaves the window as it was.
    m_fullScreen = Platform().SetFullScreen(true);
    return m_fullScreen ? 1 : 0;
}

int GWinApplication::LeaveFullScreen() {
    // The stored flag takes whatever the platform reports for the switch back. The window is then
    // centred and shown again.
    m_fullScreen = Platform().SetFullScreen(false);
    CentreWindow();
    Platform().ShowWindow();
    return 1;
}

void GWinApplication::SetCursorVisible(int show, int confine) {
    m_cursorConfine = confine != 0;
    m_cursorShown = show != 0;
    Platform().ShowCursor(m_cursorShown);
    // Confinement is applied only in windowed mode; in full screen it is remembered but the
    // pointer stays free.
    Platform().ConfineCursor(!m_fullScreen && m_cursorConfine);
}

int GWinApplication::SetCursorImage(int id) {
    GPlatform& platform = Platform();
    if (id >= 0) {
        std::vector<uint32_t> argb;
        int width = 0, height = 0;
        // The picture number is id + 102, so id 0 gives picture 102. A number without a picture
        // returns 0 and leaves the current cursor unchanged.
        if (!PointerPicture(static_cast<uint16_t>(id + 102), argb, width, height)) return 0;
        const int handle = platform.CreateCursor(argb.data(), width, height, 0, 0);
        if (!handle) return 0;
        // The new cursor is made and checked before the old one is destroyed, so a failure keeps
        // the current pointer.
        if (m_cursorHandle) platform.DestroyCursor(m_cursorHandle);
        m_cursorHandle = handle;
        m_cursorId = id;
        platform.SetCursor(handle);
        return 1;
    }
    // Without a system arrow nothing changes.
    if (!platform.HasArrowCursor()) return 0;
    m_cursorId = id;
    // The arrow is selected before the custom cursor is destroyed, so the destroyed cursor is
    // never the current pointer.
    platform.SetCursor(0);
    if (m_cursorHandle) platform.DestroyCursor(m_cursorHandle);
    m_cursorHandle = 0;
    return 1;
}

int16_t GWinApplication::GetClipboardText(char* buffer, int max) {
    const int16_t limit = static_cast<int16_t>(max);
    std::string text;
    // A null buffer, a max that is below 1 after narrowing to 16 bits, or a failed clipboard read
    // gives 0 and leaves the buffer untouched.
    if (!buffer || limit < 1 || !Platform().GetClipboardText(text)) return 0;
    // n stops before any UTF-8 character that would cross limit. With limit 5 and a 3-byte
    // character starting at byte 3, n is 3.
    const int n = int(Utf8BoundedLength(text.c_str(), uint32_t(limit)));
    std::memcpy(buffer, text.data(), size_t(n));
    buffer[n] = 0;
    return static_cast<int16_t>(n);
}

int16_t GWinApplication::SetClipboardText(const char* text, int length) {
    if (!text) return 0;
    int16_t limit = static_cast<int16_t>(length);
    // A length below 1 takes the whole string, capped at INT16_MAX bytes so the count fits the
    // int16_t result.
    if (limit < 1) {
        const size_t whole = std::strlen(text);
        limit = static_cast<int16_t>(whole > INT16_MAX ? INT16_MAX : whole);
    }
    // The new text is ready before the old one goes.
    const int n = int(Utf8BoundedLength(text, uint32_t(limit)));
    // The platform call gets its own copy of the first n bytes, and a refusal returns 0.
    return Platform().SetClipboardText(std::string(text, size_t(n))) ? static_cast<int16_t>(n) : 0;
}

int RunApplication(GWinApplication* (*create)()) {
    // The base folder is reset before create is called.
    ResetBaseFolder();
    GWinApplication* app = create ? create() : nullptr;
    if (!app) {
        // A null factory is treated like a failed allocation.
        ShowAlert("Not enough memory!! Close some application then try again!");
        return exitcode::kOutOfMemory;
    }
    AssertAllocated(app);
    int result = exitcode::kNormal;
    // The title, the class name and the 800x600 client size are fixed here, and flags are 0.
    if (app->Create("Orbanta", "Orbanta", 800, 600, 0)) {
        // OnStart runs after OnInit and centring but before the first present, so it can still
        // draw into the back buffer before the window shows.
        app->OnStart();
        app->Show();
        app->Run();
        result = app->ExitCode();
    } else {
        ShowAlert("Cannot initialize the application! Please reinstall.");
        result = exitcode::kCannotStart;
    }
    // Deleting the object runs the destructor, which releases the cursor and the window if they
    // still exist.
    delete app;
    return result;
}
