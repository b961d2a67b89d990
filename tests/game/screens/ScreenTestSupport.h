#pragma once
// A picture of a given size that only records where it is put: enough of an
// animator for screens that move controls about.
#include "gui/GCAnimator.h"

class BoxAnimator : public GCAnimator {
public:
    BoxAnimator(int width, int height) { m_bounds.SetPosSize(0, 0, int16_t(width), int16_t(height)); }
    void AddToScreen(GScreen*) override {}
    void RemoveFromScreen(GScreen*) override {}
    void SetAnimState(int16_t state) override { m_animState = state; }
    int Update() override { return 0; }
    int IsAnimFinished() const override { return 1; }
};
