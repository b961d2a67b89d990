#pragma once
// The abstract bases of the standard animators. They give every standard
// animator the same defaults: look code -1 after construction; putting on
// and taking off a screen, moving, centring and alpha do nothing; a look
// code is stored unless the animator is locked; Update answers the stored
// code; an animation is always finished. The standard animators override
// what they draw.
#include <cstdint>

#include "gui/GCAnimator.h"

class GSprite;

// The sprite a picture animator drives: its own (made on first use, deleted
// with it) or one a caller handed in (external: never deleted).
class GAnimatorSprite {
public:
    GAnimatorSprite() = default;
    ~GAnimatorSprite();
    GAnimatorSprite(const GAnimatorSprite&) = delete;
    GAnimatorSprite& operator=(const GAnimatorSprite&) = delete;

    GSprite* Get() const { return m_sprite; }
    int IsExternal() const { return m_external; }
    // The own sprite, made when there is none (see NewAnimatorSprite); an
    // external one is let go. Null when memory runs out.
    GSprite* MakeOwn();
    // Drives the caller's sprite from now on. An own sprite is taken off the
    // screen it was put on and deleted.
    void UseExternal(GSprite* sprite);
    // No sprite from now on: an own one is taken off the screen it was put
    // on and deleted, an external one let go.
    void Reset();
    // An external sprite is put on or taken off only when withExternal is set.
    void AddTo(GScreen* screen, bool withExternal);
    void RemoveFrom(GScreen* screen, bool withExternal);

private:
    GSprite* m_sprite = nullptr;
    GScreen* m_screen = nullptr;  // where the own sprite was put
    int m_external = 0;
};

class GStandardAnimatorBase : public GCAnimator {
public:
    void AddToScreen(GScreen* screen) override { (void)screen; }
    void RemoveFromScreen(GScreen* screen) override { (void)screen; }
    void SetAnimState(int16_t code) override {
        if (!m_lock) m_animState = code;
    }
    int Update() override { return m_animState; }
    void SetPos(int16_t x, int16_t y) override { (void)x, (void)y; }
    void SetAlpha(uint8_t alpha) override { (void)alpha; }
    void SetCenter(int16_t x, int16_t y) override { (void)x, (void)y; }
    int IsAnimFinished() const override { return 1; }

protected:
    GStandardAnimatorBase() { m_animState = -1; }
};

class GBaseButtonAnimator : public GStandardAnimatorBase {
protected:
    GBaseButtonAnimator() = default;
};

class GBaseCheckBoxAnimator : public GStandardAnimatorBase {
protected:
    GBaseCheckBoxAnimator() = default;
};

class GBaseStaticLabelAnimator : public GStandardAnimatorBase {
public:
    // Shows another store picture in the same sprite.
    virtual void SetFrame(int16_t index) { (void)index; }
    virtual GSprite* GetSprite() const { return nullptr; }

protected:
    GBaseStaticLabelAnimator() = default;
};

class GBaseBackgroundAnimator : public GStandardAnimatorBase {
public:
    // Loads the numbered image of the folder; 1 on success.
    virtual int LoadImage(int16_t number, const char* folder) { return (void)number, (void)folder, 0; }
    virtual GSprite* GetSprite() const { return nullptr; }

protected:
    GBaseBackgroundAnimator() = default;
};
