#pragma once
// The dialog states the game's screens share: the Normal state every game
// screen derives from, the Appear and Disappear states that move a whole
// screen down into place and down off the screen, and the sliding panels
// ("ctTop", "ctBottom", "ctCenter") that most screens bring in and take out.
// Also the small helpers screens use to swap pictures and show controls.
//
// While panels slide out the command invoker holds ordinary commands back,
// so a screen may post "cmDisappearDialog" and the next screen's command at
// once: they run when the panels are gone.
#include <cstdint>

#include "gui/GDialogState.h"

class GBaseControl;
class GControlCollection;
class GGameInterface;
class GString;

// The Normal state of every game screen: its buttons report to the GUI
// root's interface event handler as well.
class GDialogNormalStateEx : public GDialogNormalState {
public:
    static constexpr const char* kClassId = "GDialogNormalStateEx";
    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
};

// Every control comes down from above the top edge, in ten equal steps
// (one a frame), until the control "Background" is back in its place.
class GAppearStateMovingDown : public GDialogState {
public:
    static constexpr const char* kClassId = "GAppearStateMovingDown";
    static constexpr int kStepCount = 10;
    GCString GetClassId() const override { return kClassId; }

    int Enter() override;
    int Update() override;
    // Sets the distance, the step and the start offset of the motion.
    virtual void InitMotion();
    // The step of the given step index; constant.
    virtual int16_t GetStepDelta(int16_t stepIndex) const;

protected:
    int16_t m_stepCount = kStepCount;
    int16_t m_startOffset = 0;
    int16_t m_targetRow = 0;
    int16_t m_step = 0;
    int16_t m_stepIndex = 0;
    int32_t m_delay = 0;
    int32_t m_delayReload = 0;
    GBaseControl* m_background = nullptr;

    // The background's row now.
    int BackgroundRow() const;
    // Moves every control that has an animator down by dy pixels.
    void MoveControls(int dy);
};

// Every control goes down off the bottom edge in ten equal steps.
class GDisappearStateMovingDown : public GAppearStateMovingDown {
public:
    static constexpr const char* kClassId = "GDisappearStateMovingDown";
    GCString GetClassId() const override { return kClassId; }
    void InitMotion() override;
};

// The in-game menu goes down as the intro music comes back.
class GLocalMenuDisappearState : public GDisappearStateMovingDown {
public:
    static constexpr const char* kClassId = "GLocalMenuDisappearState";
    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
};

// One sliding panel: its container, where it is, where it goes and where it
// rests.
struct GSlidingPanel {
    GBaseControl* control = nullptr;
    int32_t current = 0, target = 0, rest = 0;

    // The height of its child "lblPanel", 100 without one.
    int Height() const;
    // Moves it to its column and the current row.
    void Place() const;
    // One step of at most step pixels towards the target; true when it moved.
    bool StepTowardsTarget(int step);
    // Target off the screen: above it for the top panel, below for others.
    void SetOffScreenTarget(bool top);
};

// The Normal state of screens with sliding panels: the panels slide in on
// every Enter and out when the screen leaves (SetPanelMotion(-1)).
class GMovedPanelsNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GMovedPanelsNormalState";
    GCString GetClassId() const override { return kClassId; }

    int Enter() override;
    int Update() override;
    // Called once the panels have arrived after sliding in.
    virtual void OnPanelsIn() {}
    // 1 slides in (from the rest rows recorded the first time), -1 slides
    // out with the priority filter on, 0 stops with the filter off.
    void SetPanelMotion(int direction);
    // One step in or out; 1 when no panel moved.
    int StepIn();
    int StepOut();
    int GetPanelMotion() const { return m_direction; }
    const GSlidingPanel& Top() const { return m_top; }
    const GSlidingPanel& Bottom() const { return m_bottom; }
    const GSlidingPanel& Center() const { return m_center; }

private:
    GSlidingPanel m_top, m_bottom, m_center;
    int32_t m_restKnown = 0;
    int32_t m_panelsFound = 0;
    int32_t m_direction = 0;
};

// The Disappear state of screens with sliding panels: they slide out, and
// the dialog goes when they are gone.
class GMovedPanelsDisappearState : public GDialogStandardDisappear {
public:
    static constexpr const char* kClassId = "GMovedPanelsDisappearState";
    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
    int Update() override;

private:
    GSlidingPanel m_top, m_bottom, m_center;
};

// --- Helpers of the screens ---

// Shows the named store picture in the named static label; an unknown
// picture is alerted and the label shows none.
void SetLabelBitmap(GControlCollection* controls, const char* bitmapName, const char* controlName);
// show 1 gives the control its normal look, 0 hides it.
void ShowControl(GControlCollection* controls, const char* controlName, int show);
// The control's normal look when usable, else disabled; nothing without one.
void SetUsable(GBaseControl* control, bool usable);
// The control "Background" shows image number n of the interface folder.
void SetBackgroundImage(GControlCollection* controls, int16_t number);
// The game's GUI root of the controls' dialog; null outside the game.
GGameInterface* GameRootOf(GControlCollection* controls);
// The text of a text label control; nothing for other controls.
void SetControlText(GBaseControl* control, const GString& text);
// The pointer over a screen that follows the control under it: the focused
// control hears the move, and so does the topmost control that takes the
// pointer, which takes the focus. Returns that control, or null when there
// is none (the focus is then removed); *newlyFocused tells whether the
// focus came to it with this move.
GBaseControl* FollowPointer(GControlCollection* controls, int x, int y, bool* newlyFocused);
