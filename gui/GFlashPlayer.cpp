/*
 * Wraps a movie kit in a sprite. Init records the rectangle and loads the kit's code but makes no
 * window. Each movie operation first calls EnsureWindow, which loads the code if needed and
 * creates the window on first use. Kit notifications and the kit's due "Loaded" report reach the
 * listeners through OnKitNotify, in list order. Tick keeps the bounds in step with the sprite
 * position, and Draw only records where a copy would go.
 */
#include "gui/GFlashPlayer.h"

#include <cstring>

// The player starts visible and in the self-drawing mode, so the sprite's own Draw is used.
GFlashPlayer::GFlashPlayer() {
    drawMode = kDrawSelf;
    visible = 1;
}

GFlashPlayer::~GFlashPlayer() { CloseWindow(); }

int GFlashPlayer::Init(GWinApplication* application, GBitmapStore* store, GFlashPlayerListener* listener, int x,
                       int y, int width, int height) {
    m_codeLoaded = 0;
    m_application = application;
    m_store = store;
    AddListener(listener);
    // The rectangle is kept as int16_t, so values outside -32768..32767 wrap. EnsureWindow later
    // rebuilds the window from these narrowed copies.
    m_x = int16_t(x), m_y = int16_t(y), m_width = int16_t(width), m_height = int16_t(height);
    // On failure the listener stays added and m_codeLoaded stays 0, so the next EnsureWindow runs
    // Init again.
    if (!m_kit.LoadCode()) return 0;
    m_codeLoaded = 1;
    // The create argument of 0 only stores the rectangle. The window waits for the first movie
    // operation.
    return CreatePlayerWindow(x, y, width, height, 0);
}

int GFlashPlayer::CreatePlayerWindow(int x, int y, int width, int height, int create) {
    m_x = int16_t(x), m_y = int16_t(y), m_width = int16_t(width), m_height = int16_t(height);
    if (!m_codeLoaded) {
        if (!m_kit.LoadCode()) return 0;
        m_codeLoaded = 1;
    }
    // Without create, or when a window already exists, the call succeeds without touching the kit.
    // An existing window is not moved to the new rectangle.
    if (!create || m_kit.HasWindow()) return 1;
    return m_kit.CreateWindow(x, y, width, height) ? 1 : 0;
}

// If the code never loaded, Init is retried with a null listener, which AddListener refuses, so
// the list does not grow. The window is then created from the stored rectangle.
int GFlashPlayer::EnsureWindow() {
    if (m_codeLoaded) return CreatePlayerWindow(m_x, m_y, m_width, m_height, 1);
    return Init(m_application, m_store, nullptr, m_x, m_y, m_width, m_height) &&
           CreatePlayerWindow(m_x, m_y, m_width, m_height, 1);
}

void GFlashPlayer::CloseWindow() { m_kit.CloseWindow(); }

int GFlashPlayer::LoadMovieFromFile(const char* path, int layer, int fromMemory) {
    (void)fromMemory;  // the kit reads the file either way
    if (!EnsureWindow()) return 0;
    // The kit reports failure with a negative result. Any value of zero or more counts as success.
    return m_kit.LoadMovie(path, layer) >= 0 ? 1 : 0;
}

int GFlashPlayer::Play() {
    if (!EnsureWindow()) return 0;
    return m_kit.Play() >= 0 ? 1 : 0;
}

int GFlashPlayer::IsPlaying() {
    if (!EnsureWindow()) return 0;
    int playing = 0;
    // The kit's flag is returned narrowed through int16_t. When the kit call fails, the result is
    // 0 (not playing).
    return m_kit.IsPlaying(playing) >= 0 ? int(int16_t(playing)) : 0;
}

int GFlashPlayer::CallLabel(const char* target, const char* label) {
    if (!EnsureWindow()) return 0;
    return m_kit.CallLabel(target, label) >= 0 ? 1 : 0;
}

// Duplicates are not checked. A listener added twice is called twice per notification, and
// RemoveListener takes out only its first entry. The returned index is that of the new last entry.
int GFlashPlayer::AddListener(GFlashPlayerListener* listener) {
    if (!listener) return -1;
    m_listeners.Add(listener);
    return int(m_listeners.Count()) - 1;
}

void GFlashPlayer::RemoveListener(GFlashPlayerListener* listener) {
    if (!listener) return;
    for (uint32_t i = 0; i < m_listeners.Count(); ++i)
        if (m_listeners[i] == listener) {
            m_listeners.RemoveRange(i, 1);
            return;
        }
}

GFlashPlayerListener* GFlashPlayer::GetListener(int index) const {
    // Out-of-range indices, negative ones included, give null rather than reaching the array.
    return index >= 0 && index < GetListenerCount() ? m_listeners[uint32_t(index)] : nullptr;
}

void GFlashPlayer::OnKitNotify(const GFlashNotification& n) {
    // Null texts become empty strings, so listeners never receive a null pointer.
    const char* text1 = n.text1 ? n.text1 : "";
    const char* text2 = n.text2 ? n.text2 : "";
    switch (n.code) {
        case GFlashNotification::kFSCommand:
            for (GFlashPlayerListener* l : m_listeners) l->OnFSCommand(text1, text2);
            break;
        case GFlashNotification::kNotifyValue:
            for (GFlashPlayerListener* l : m_listeners) l->OnNotifyValue(n.value);
            break;
        case GFlashNotification::kNotifyValueSecond:
            for (GFlashPlayerListener* l : m_listeners) l->OnNotifyValueSecond(n.value);
            break;
        case GFlashNotification::kRepaint:
            for (GFlashPlayerListener* l : m_listeners) l->OnRepaint(n.rect);
            prevFrame = GFixed(-1);  // the renderer redraws the area
            break;
        case GFlashNotification::kFlashCall: {
            char response[kResponseSize];
            // One zeroed buffer is shared by all listeners in turn, so each listener sees what
            // earlier listeners wrote.
            std::memset(response, 0, sizeof response);
            for (GFlashPlayerListener* l : m_listeners) l->OnFlashCall(text1, response);
            response[kResponseSize - 1] = 0;  // the stand-in kit takes no answer
            break;
        }
        case GFlashNotification::kNotifyStrings:
            for (GFlashPlayerListener* l : m_listeners) l->OnNotifyStrings(text1, text2);
            break;
        default: break;
    }
}

void GFlashPlayer::DeliverKitReports() {
    // The kit's report is taken once, and only then turned into an FSCommand "Loaded" with
    // argument "1". It is delivered through OnKitNotify like any other notification.
    if (!m_kit.TakeLoadedReport()) return;
    GFlashNotification loaded;
    loaded.code = GFlashNotification::kFSCommand;
    loaded.text1 = "Loaded";
    loaded.text2 = "1";
    OnKitNotify(loaded);
}

void GFlashPlayer::Hide() {
    visible = 0;
    prevFrame = GFixed(-1);  // the renderer clears its area
    m_kit.Hide();
}

void GFlashPlayer::Tick() {
    // ToInt keeps only the integer part of the position. For example, x = 10.75 with width 200
    // gives bounds left 10, right 210.
    const int left = ToInt(x), top = ToInt(y);
    bounds = GRect(int16_t(left), int16_t(top), int16_t(left + m_width), int16_t(top + m_height));
}

void GFlashPlayer::Draw(GImage* target, const GRect* clip) {
    // Nothing is drawn here. The call stores the target and the clip, with an all-zero rectangle
    // when the clip is null, and marks a copy as pending.
    m_copyPending = 1;
    m_target = target;
    m_clip = clip ? *clip : GRect(0, 0, 0, 0);
}
