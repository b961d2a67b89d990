#pragma once
// Stand-in animators for the screens' tests.
#include <vector>

#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/controls/GBackground.h"

// A picture of a given size that only records where it is put: enough of an
// animator for screens that move controls about.
class BoxAnimator : public GCAnimator {
public:
    BoxAnimator(int width, int height) { m_bounds.SetPosSize(0, 0, int16_t(width), int16_t(height)); }
    void AddToScreen(GScreen*) override {}
    void RemoveFromScreen(GScreen*) override {}
    void SetAnimState(int16_t state) override { m_animState = state; }
    int Update() override { return 0; }
    int IsAnimFinished() const override { return 1; }
};

// A background that notes the image numbers it is asked to load.
class NotedBackground : public GStBackgroundAnimator {
public:
    int LoadImage(int16_t number, const char*) override {
        loaded.push_back(number);
        return 1;
    }
    std::vector<int> loaded;
};

// A control of the class, named, with the animator.
template <class Control>
Control* Make(const char* name, GCAnimator* animator = new BoxAnimator(10, 10)) {
    auto* control = new Control;
    control->SetName(name);
    control->SetAnimator(animator);
    return control;
}
