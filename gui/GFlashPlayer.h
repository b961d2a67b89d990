#pragma once
// The Flash movie control: a self-drawing sprite (draw mode 15) over the
// Flash kit's player window, which lies at a rectangle of the application
// window and is never shown itself. Movie operations go to the kit; the
// kit's notifications go to the listeners, in the order they were added.
//
// The kit here is the platform's stand-in (platform/GFlashKit.h): movies
// load and report themselves stopped at once, and no frame is ever drawn;
// a movie that starts playing reports "Loaded" once, on a later frame.
#include <cstdint>

#include "core/GArray.h"
#include "core/GRect.h"
#include "graphics/GSprite.h"
#include "platform/GFlashKit.h"

class GBitmapStore;
class GImage;
class GWinApplication;

// Receives what the movie reports; every operation does nothing here.
class GFlashPlayerListener {
public:
    virtual void OnRepaint(GRect rect) { (void)rect; }
    // An external call of the movie; response holds 1024 characters.
    virtual void OnFlashCall(const char* request, char* response) { (void)request, (void)response; }
    virtual void OnFSCommand(const char* command, const char* args) { (void)command, (void)args; }
    virtual void OnNotifyValue(int value) { (void)value; }
    virtual void OnNotifyValueSecond(int value) { (void)value; }
    virtual void OnNotifyStrings(const char* a, const char* b) { (void)a, (void)b; }

protected:
    ~GFlashPlayerListener() = default;
};

// A notification of the kit: its code and data.
struct GFlashNotification {
    enum Code : int {
        kFSCommand = 4862,
        kNotifyValue = 4863,
        kNotifyValueSecond = 4864,
        kRepaint = 5110,
        kFlashCall = 5115,
        kNotifyStrings = 5117,
    };
    int code = 0;
    const char* text1 = nullptr;
    const char* text2 = nullptr;
    int value = 0;
    GRect rect;
};

class GFlashPlayer : public GSprite {
public:
    static constexpr int kResponseSize = 1024;

    GFlashPlayer();
    ~GFlashPlayer() override;
    GFlashPlayer(const GFlashPlayer&) = delete;
    GFlashPlayer& operator=(const GFlashPlayer&) = delete;

    // Keeps the application and the store, adds the listener (when not
    // null) and the rectangle, and loads the player code; no window yet.
    int Init(GWinApplication* application, GBitmapStore* store, GFlashPlayerListener* listener, int x, int y,
             int width, int height);
    // Keeps the rectangle; with create, makes the window when there is none.
    // 1 when the call succeeded (with create: the window exists).
    int CreatePlayerWindow(int x, int y, int width, int height, int create);
    int EnsureWindow();
    void CloseWindow();

    // Movie operations; 0 when no window can be made or the kit refuses.
    int LoadMovieFromFile(const char* path, int layer, int fromMemory);
    int Play();
    int IsPlaying();
    int CallLabel(const char* target, const char* label);

    // The listener's index, -1 for null.
    int AddListener(GFlashPlayerListener* listener);
    void RemoveListener(GFlashPlayerListener* listener);
    GFlashPlayerListener* GetListener(int index) const;
    int GetListenerCount() const { return int(m_listeners.Count()); }

    // The kit's notifications, handed to the listeners.
    void OnKitNotify(const GFlashNotification& notification);
    // Once a frame while a movie is shown: the kit's reports that are due
    // (the stand-in's "Loaded" "1") go to the listeners.
    void DeliverKitReports();
    // Hidden: nothing drawn, and the movie's next play reports again.
    void Hide();

    // The bounds follow the position: left and top are its integer parts.
    void Tick() override;
    // The kit gives no frames: nothing to copy.
    void Draw(GImage* target, const GRect* clip) override;

    GFlashKit& Kit() { return m_kit; }

private:
    GFlashKit m_kit;
    GArray<GFlashPlayerListener*> m_listeners;
    GWinApplication* m_application = nullptr;
    GBitmapStore* m_store = nullptr;
    int16_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_codeLoaded = 0;
    GImage* m_target = nullptr;
    GRect m_clip;
    int m_copyPending = 0;
};
