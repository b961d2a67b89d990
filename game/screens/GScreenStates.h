#pragma once
// The dialog states the game's screens share: the base every screen state
// stands on (the game's root and profile, its controls looked up by name
// and kind), the Normal state every game screen derives from, the Appear
// and Disappear states that move a whole screen down into place and down
// off the screen, and the sliding panels ("ctTop", "ctBottom", "ctCenter")
// that most screens bring in and take out. Also the small helpers screens
// use to swap pictures and show controls.
//
// While panels slide out the command invoker holds ordinary commands back,
// so a screen may post "cmDisappearDialog" and the next screen's command at
// once: they run when the panels are gone.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/GCString.h"
#include "core/GString.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialogState.h"

class GControlCollection;
class GGameInterface;
class GProfile;
class GTrophyPanel;

// --- What a screen state needs of its dialog ---

// A kind of control a screen looks for: a class of control, or the class
// of the control's animator.
struct GControlKind {
    const char* name;
    bool (*matches)(const GBaseControl* control);
};

template <class T>
bool IsOfKind(const GBaseControl* control) {
    if (!control) return false;
    if constexpr (std::is_base_of_v<GCAnimator, T>)
        return dynamic_cast<const T*>(control->GetAnimator()) != nullptr;
    else
        return dynamic_cast<const T*>(control) != nullptr;
}

template <class T>
constexpr GControlKind KindOf(const char* name) {
    return GControlKind{name, &IsOfKind<T>};
}

// The kinds most screens look for.
namespace ControlKinds {
extern const GControlKind kAny;          // any control
extern const GControlKind kContainer;    // a group control
extern const GControlKind kText;         // a text label
extern const GControlKind kPicture;      // a static label's picture
extern const GControlKind kBackground;   // a background picture
extern const GControlKind kButton;       // a push button
extern const GControlKind kCheckBox;     // a check box
extern const GControlKind kRadioGroup;   // a radio group
extern const GControlKind kCaption;      // a TrueType button's caption
extern const GControlKind kHtmlBox;      // an HTML box
}  // namespace ControlKinds

// One control a screen state uses: its name, its kind, the container it
// lies in (null: anywhere in the dialog), and whether the screen does
// without it.
struct GScreenControl {
    std::string name;
    GControlKind kind;
    const char* within = nullptr;
    bool optional = false;
};

// What a screen state needs of its dialog file (the controls it uses) and
// the dialog files it opens.
struct GScreenTable {
    std::vector<GScreenControl> controls;
    std::vector<const char*> dialogs;

    // The entry of the name; null when the table has none.
    const GScreenControl* Control(const char* name) const;
    bool Opens(const char* file) const;
};

// What every screen state of the game stands on: the game's GUI root and
// the profile, and its dialog's controls looked up by name and kind as its
// table declares them. A control the dialog lacks, one of another kind and
// one the table does not name are each logged once (a control the table
// marks optional is not missed).
class GScreenView {
public:
    virtual ~GScreenView() = default;

    // What the state needs of its dialog and opens; empty by default.
    virtual const GScreenTable& Table() const;

    // The game's GUI root; null outside the game.
    GGameInterface* Root() const;
    // The profile the screen works on: the root's unless one is set.
    GProfile* Profile() const;
    void SetProfile(GProfile* profile) { m_profile = profile; }

    // The control of the name, of kind T (a control class, or an animator
    // class: then the control's animator); null when it is missing or of
    // another kind.
    template <class T>
    T* Find(const char* name) {
        GBaseControl* control = Search(name, &IsOfKind<T>);
        if constexpr (std::is_base_of_v<GCAnimator, T>)
            return control ? dynamic_cast<T*>(control->GetAnimator()) : nullptr;
        else
            return dynamic_cast<T*>(control);
    }
    template <class T>
    T* Find(const std::string& name) {
        return Find<T>(name.c_str());
    }

    // The animator of a control found otherwise (under the pointer), of
    // kind T; null for none or another kind.
    template <class T>
    static T* AnimatorOf(const GBaseControl* control) {
        return control ? dynamic_cast<T*>(control->GetAnimator()) : nullptr;
    }

    // The named control's normal look (show) or hidden; its text.
    void Show(const char* name) { Show(Find<GBaseControl>(name)); }
    void Hide(const char* name) { Hide(Find<GBaseControl>(name)); }
    void SetShown(const char* name, bool shown) { SetShown(Find<GBaseControl>(name), shown); }
    void SetText(const char* name, const GString& text);
    // The same on a control found before; nothing for null.
    static void Show(GBaseControl* control);
    static void Hide(GBaseControl* control);
    static void SetShown(GBaseControl* control, bool shown);
    static void Disable(GBaseControl* control);
    static void SetText(GBaseControl* control, const GString& text);
    // The label's text: the dictionary's text of the key with the name for
    // its %s. In a label with a frame the name gives way, shortened to end
    // in an ellipsis, so that the words around it show whole.
    void SetTextWithName(const char* label, const char* key, const GString& name);

    // The dictionary's text of the key; the key itself without one.
    GString Word(const char* key) const;
    // Posts cmShowDialog for a dialog file the table names.
    void OpenDialog(const char* file);
    // Attaches the panel to "btnTrophyArch" with the screens' step and
    // wait; 0 outside the game or without the control.
    int AttachTrophies(GTrophyPanel& panel);

protected:
    virtual GControlCollection* ViewControls() const = 0;
    virtual GCString ViewClassId() const = 0;
    // Logs the problem with the name once for the life of the state.
    void LogOnce(const std::string& name, const char* problem);

private:
    GBaseControl* Search(const char* name, bool (*matches)(const GBaseControl*));

    GProfile* m_profile = nullptr;
    std::vector<std::string> m_logged;
};

// A framework state made a screen state.
template <class Base>
class GScreenState : public Base, public GScreenView {
protected:
    GControlCollection* ViewControls() const override { return this->m_controls; }
    GCString ViewClassId() const override { return this->GetClassId(); }
};

// Whether the control is there and has the name.
inline bool IsNamed(const GBaseControl* control, const char* name) {
    return control && control->GetName() == name;
}

// The Normal state of every game screen: its buttons report to the GUI
// root's interface event handler as well.
class GDialogNormalStateEx : public GScreenState<GDialogNormalState> {
public:
    static constexpr const char* kClassId = "GDialogNormalStateEx";
    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
};

// Every control comes down from above the top edge, in ten equal steps
// (one a frame), until the control "Background" is back in its place.
class GAppearStateMovingDown : public GScreenState<GDialogState> {
public:
    static constexpr const char* kClassId = "GAppearStateMovingDown";
    static constexpr int kStepCount = 10;
    GCString GetClassId() const override { return kClassId; }

    int Enter() override;
    int Update() override;
    // Sets the distance, the step and the start offset of the motion.
    virtual void InitMotion();

protected:
    int16_t m_startOffset = 0;
    int16_t m_targetRow = 0;
    int16_t m_step = 0;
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
class GMovedPanelsDisappearState : public GScreenState<GDialogStandardDisappear> {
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
// The pointer over a screen that follows the control under it: the focused
// control hears the move, and so does the topmost control that takes the
// pointer when it is another, which takes the focus. Returns that control, or null when there
// is none (the focus is then removed); *newlyFocused tells whether the
// focus came to it with this move.
GBaseControl* FollowPointer(GControlCollection* controls, int x, int y, bool* newlyFocused);
