/*
 * TestControl keeps its visible, focusable, hover and press state in GBaseControl's fields. It
 * writes each call into one journal shared by every instance, so a test can read the order in
 * which a dialog, container or state reached its controls. A release on a pressed control reports
 * to its owner, the way a real button clicks. TestAnimator is a fixed rectangle that counts how
 * often it is put on and taken off a screen. Nothing here clears the journal; the fixtures and
 * tests do.
 */
#pragma once
// Small test-only control and animator classes: a push button after the
// standard one's contract, and an animator that is a plain rectangle.
#include <string>
#include <vector>

#include "core/GXml.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GListener.h"

namespace guitest {

class TestAnimator : public GCAnimator {
public:
    TestAnimator(int x, int y, int width, int height) {
        // Bounds are inclusive: x 20 with width 10 spans 20..29. The hit region starts equal to
        // the bounds.
        m_bounds.Set(int16_t(x), int16_t(y), int16_t(x + width - 1), int16_t(y + height - 1));
        m_region = m_bounds;
        m_x = int16_t(x);
        m_y = int16_t(y);
    }
    // onScreen rises on each add and falls on each removal, so 0 after detaching means they
    // balanced.
    void AddToScreen(GScreen*) override { ++onScreen; }
    void RemoveFromScreen(GScreen*) override { --onScreen; }
    void SetAnimState(int16_t state) override {
        // While the animator is locked, requested states are dropped and the current one is kept.
        if (!m_lock) m_animState = state;
    }
    int Update() override { return 1; }
    int IsAnimFinished() const override { return finished; }

    int onScreen = 0;
    // Animations count as finished by default. A test sets this to 0 to make its control count as
    // appearing or disappearing.
    int finished = 1;
};

class TestControl : public GBaseControl {
public:
    // Every call the dialog and its states make, as "name op", in order.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

    TestControl() = default;
    explicit TestControl(const char* name) { SetName(name); }

    GCString GetClassId() const override { return classId.c_str(); }
    void Hide() override {
        m_visible = 0;
        Note("Hide");
    }
    void Unfocus() override {
        // Unfocus also re-enables and shows the control, so it restores one that was disabled or
        // hidden, and the tests rely on that.
        m_state = kStateNormal;
        m_enabled = 1;
        m_visible = 1;
        m_hover = 0;
        Note("Unfocus");
    }
    void Focus() override {
        m_hover = 1;
        Note("Focus");
    }
    void Press() override {
        m_state = kStatePressed;
        Note("Press");
    }
    // Disabling also drops the hover, and it leaves no journal line.
    void Disable() override { m_enabled = m_hover = 0; }
    void StartAppear() override {
        // A hidden control simply becomes visible; only an already visible one starts its appear
        // animation.
        if (!m_visible) m_visible = 1;
        else SetAnimatorState(GCAnimator::kAnimAppear);
        Note("StartAppear");
    }
    void StartDisappear() override {
        SetAnimatorState(GCAnimator::kAnimDisappear);
        Note("StartDisappear");
    }
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_state == kStateNormal; }
    int IsHover() const override { return m_hover == 1; }
    int IsStatePressed() const override { return m_state == kStatePressed; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override { return Animating(GCAnimator::kAnimAppear); }
    int IsDisappearing() const override { return Animating(GCAnimator::kAnimDisappear); }
    void Update() override { Note("Update"); }
    int OnLButtonDown(int, int) override { return Note("Down"), 1; }
    // A release on a pressed button activates it: it reports to its owner.
    int OnLButtonUp(int, int) override {
        Note("Up");
        if (IsStatePressed() && m_owner) {
            // The state returns to normal before the owner hears of it, so a second release that
            // reaches the same control does not report again.
            m_state = kStateNormal;
            m_owner->OnControlCommand(this);
        }
        return 1;
    }
    int OnMouseMove(int, int) override { return Note("Move"), 1; }
    int OnKeyDown(int key) override { return Note("KeyDown " + std::to_string(key)), 1; }
    int OnKeyUp(int key) override { return Note("KeyUp " + std::to_string(key)), 1; }
    int CopyToClipboard(char* buffer, int capacity) override {
        // Refuses an empty clip and any buffer without room for the terminating zero: a
        // 5-character clip needs a capacity of at least 6.
        if (clip.empty() || int(clip.size()) >= capacity) return 0;
        clip.copy(buffer, clip.size());
        buffer[clip.size()] = 0;
        return 1;
    }
    int PasteFromClipboard(const char* text, int length) override {
        // Takes exactly length bytes and does not look for a terminator.
        pasted.assign(text, size_t(length));
        return 1;
    }
    int CutToClipboard(char*, int) override { return 0; }
    int WantsKeyboard() const override { return keyboard; }
    int IsSelected() const override { return selected; }
    void SetSelected(int s) override { selected = s; }

    void MakeUsable(int x, int y, int width, int height) {
        // Unlike Ready(), this also gives the control its own animator, for tests that build
        // controls without a dialog file.
        SetAnimator(new TestAnimator(x, y, width, height));
        m_visible = 1;
        m_focusable = 1;
        m_state = kStateNormal;
    }
    void SetFocusable(int f) { m_focusable = f; }
    // Visible, focusable and idle, as a button after its factory.
    void Ready() {
        m_visible = 1;
        m_focusable = 1;
        m_state = kStateNormal;
    }

    std::string classId = "TestControl";
    int keyboard = 0;
    int selected = 0;
    std::string clip;
    std::string pasted;

private:
    int Animating(int16_t state) const {
        // A control counts as animating only while its animator is in that state and has not
        // finished, so with finished left at 1 it never does.
        return m_animator && m_animator->GetAnimState() == state && !m_animator->IsAnimFinished();
    }
    void Note(const std::string& op) { Journal().push_back(std::string(GetName().CStr()) + " " + op); }
};

}  // namespace guitest
