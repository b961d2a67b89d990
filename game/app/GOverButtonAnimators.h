#pragma once
// The hover animators of the game's dialogs and its self-playing picture:
//
// - GOverButtonAnimator shows a button's picture only while the pointer is
//   over it (or it has the focus) and while it is pressed. Its hit area is
//   the "Reg" rectangle of the dialog file, in screen coordinates.
// - GOverButtonAnimatorEx is the same, but the "Reg" rectangle gives only
//   the hit area's size; the area sits at the animator's position.
// - GAnimatedOverButtonAnimator plays a run of frames forwards while the
//   pointer comes and backwards when it leaves (or, looping, the whole run
//   once each time); it can wait for another one to finish first.
// - GAnimatedStaticLabel, an animator of static labels, plays a run of
//   frames by itself a number of times; Play starts it again.
//
// Frames are consecutive bitmap-store indices from the first to the last.
#include <cstdint>
#include <utility>

#include "core/GString.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GStaticLabel.h"

class GBitmapStore;
class GInterface;
class GSprite;
class GXmlNode;

// Registers the four classes with the class registry under their names.
void RegisterOverButtonAnimators();

class GOverButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GOverButtonAnimator";

    GOverButtonAnimator() = default;
    ~GOverButtonAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void SetAnimState(int16_t code) override;
    // "ID", "Class" = GOverButtonAnimator, the position, "Align" = 0 and the
    // bounds as "Reg_x1" .. "Reg_y2".
    int SaveToXml(GXmlNode* node) override;

    // The one picture for every look.
    void SetBitmap(GBitmapStore* store, int16_t index) { SetBitmaps(store, index, index, index); }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
};

class GOverButtonAnimatorEx : public GOverButtonAnimator {
public:
    static constexpr const char* kClassId = "GOverButtonAnimatorEx";

    GOverButtonAnimatorEx() = default;
    ~GOverButtonAnimatorEx() override = default;

    GCString GetClassId() const override { return kClassId; }
    // As the plain one, but "Class" = GOverButtonAnimatorEx and the bounds
    // written as "Reg_x1" .. "Reg_y2" relative to the position, as read.
    int SaveToXml(GXmlNode* node) override;

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
};

class GAnimatedOverButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GAnimatedOverButtonAnimator";
    enum Direction : int { kIdle = 0, kForwards = 1, kBackwards = 2 };
    // Frames between two steps of the run.
    static constexpr int kPause = 2;

    GAnimatedOverButtonAnimator() = default;
    ~GAnimatedOverButtonAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void SetAnimState(int16_t code) override;
    // One frame: a step of the run every third frame (every frame while it
    // waits for another animator).
    int Update() override;
    // "FirstID", "LastID", "Class", the position, "Align" = 0, the bounds as
    // "Reg_x1" .. "Reg_y2" and "Loop".
    int SaveToXml(GXmlNode* node) override;

    // The run from first to last (store indices), looped or not; the sprite
    // (made when there is none) shows the first frame, hidden. Returns 1.
    virtual int Init(GBitmapStore* store, int16_t first, int16_t last, int loop);

    // A run forwards waits until that animator is idle; not owned, cleared
    // once the wait is over. Returns this animator.
    GAnimatedOverButtonAnimator* SetWaitFor(GAnimatedOverButtonAnimator* other) {
        m_waitFor = other;
        return this;
    }
    GAnimatedOverButtonAnimator* GetWaitFor() const { return m_waitFor; }

    void SetLastId(GString id) { m_lastId = std::move(id); }
    const GString& GetLastId() const { return m_lastId; }
    int GetLoop() const { return m_loop; }
    int16_t GetFirstFrame() const { return m_first; }
    int16_t GetLastFrame() const { return m_last; }
    int16_t GetCurrentFrame() const { return m_current; }
    int GetDirection() const { return m_direction; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    void Step();
    void ShowCurrent();
    void Hide();

    int m_loop = 0;
    GString m_lastId;
    int16_t m_first = 0;
    int16_t m_last = 0;
    int16_t m_current = 0;
    int m_direction = kIdle;
    int m_step = 0;
    GAnimatedOverButtonAnimator* m_waitFor = nullptr;
};

class GAnimatedStaticLabel : public GStStaticLabelAnimator {
public:
    static constexpr const char* kClassId = "GAnimatedStaticLabel";
    static constexpr int kEndless = -1;

    GAnimatedStaticLabel() = default;
    ~GAnimatedStaticLabel() override = default;

    GCString GetClassId() const override { return kClassId; }
    // One frame: the next frame of the run every "Delay" + 2 frames.
    int Update() override;
    // The static label's keys, "LastID", "Class", "AutoPlay", "Delay" and
    // "Count".
    int SaveToXml(GXmlNode* node) override;
    int16_t GetBitmapIndex() const override { return m_first; }

    // The run from first to last (store indices) from its start, its first
    // frame shown in the sprite given (never deleted) or in its own.
    virtual int Init(GBitmapStore* store, int16_t first, int16_t last, GSprite* sprite);
    virtual void SetLastId(GString id) { m_lastId = std::move(id); }
    const GString& GetLastId() const { return m_lastId; }

    // Plays from the frame it shows; runs > 0 also sets the number of runs
    // (kEndless: for ever), else the number set before stays.
    void Play(int runs);
    void Stop();

    int IsPlaying() const { return m_playing; }
    int GetDelay() const { return m_delay; }
    int GetCount() const { return m_count; }
    int GetRunsPlayed() const { return m_played; }
    int16_t GetFirstFrame() const { return m_first; }
    int16_t GetLastFrame() const { return m_last; }
    int16_t GetCurrentFrame() const { return m_current; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    GString m_lastId;
    int16_t m_first = 0;
    int16_t m_last = 0;
    int16_t m_current = 0;
    int m_step = 0;
    int m_delay = 0;
    int m_playing = 1;
    int m_count = 0;
    int m_played = 0;
    int m_autoPlay = 1;  // as the dialog file gave it, for the writer
};
