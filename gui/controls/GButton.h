#pragma once
// The push button (type "BUTTON") and its default animator, which shows
// three consecutive pictures of the bitmap store: normal, hover, pressed.
//
// A button reports a click to its owner (the dialog or a group control) and
// to its interface event handlers. It can repeat its click while held down:
// the repeat runs in Update, counted in frames.
#include <cstdint>

#include "gui/GBaseControl.h"
#include "gui/controls/GBaseAnimators.h"

class GBitmapStore;
class GCfgNode;
class GInterface;
class GSprite;

class GButton : public GBaseControl {
public:
    // States: 0 until the dialog's Normal state first unfocuses it.
    enum : int16_t { kStateInactive = 0 };
    static constexpr int16_t kDefaultFirstDelay = 20;

    GButton();
    ~GButton() override = default;

    GCString GetClassId() const override { return "GButton"; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    void Unfocus() override;
    void SetHover(int hover) override;
    void Focus() override { SetHover(1); }
    void Press() override { SetState(kStatePressed); }
    void Disable() override;
    void StartAppear() override;
    void StartDisappear() override;
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_state == kStateNormal; }
    int IsHover() const override { return m_hover == 1; }
    int IsStatePressed() const override { return m_state == kStatePressed; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override;
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // Auto-repeat on when value is not 0; the repeat delay is value (0 when
    // negative), the delay before the second repeat tick firstDelay.
    virtual void SetClickWhenDown(int value, int16_t firstDelay);
    virtual int GetClickWhenDown() const { return m_clickWhenDown; }
    virtual int16_t GetRepeatDelay() const { return m_repeatDelay; }
    // Repeat ticks to pass between two repeated clicks (low 8 bits).
    virtual void SetAutoRepeatDelay(int value) { m_skipReload = int8_t(value); }
    // Tells the owner, then every handler; the number of handlers.
    virtual int Click();

    // The factories of type "BUTTON".
    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);
    static GBaseControl* CreateFromCfg(GCfgNode* node, GInterface* root);

private:
    int Inside(int x, int y) const;
    bool Usable() const { return m_animator && m_enabled && m_visible; }
    template <class Event>
    void Notify(Event event);

    int m_pressedInside = 0;
    int m_pointerInside = 0;
    int m_clickWhenDown = 0;
    int16_t m_repeatDelay = 0;
    int16_t m_countdown = 0;
    int16_t m_repeating = 0;
    int16_t m_firstDelay = kDefaultFirstDelay;
    int8_t m_skip = 0;
    int8_t m_skipReload = 0;
};

class GStButtonAnimator : public GBaseButtonAnimator {
public:
    static constexpr const char* kClassId = "GStButtonAnimator";

    GStButtonAnimator() = default;
    ~GStButtonAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;

    // Keeps the store and the three pictures (-1: none), shows the normal
    // one, takes the hover picture's size as the bounds at the present
    // position and sends look code 0. Returns 1.
    virtual int SetBitmaps(GBitmapStore* store, int16_t normal, int16_t hover, int16_t pressed);
    // Drives the caller's sprite from now on (put on and taken off screens
    // like an own one); the animator never deletes it.
    void UseExternalSprite(GSprite* sprite);

    GSprite* GetSprite() const { return m_sprite.Get(); }
    int IsExternalSprite() const { return m_sprite.IsExternal(); }
    int16_t GetNormalBitmap() const { return m_normal; }
    int16_t GetHoverBitmap() const { return m_hover; }
    int16_t GetPressedBitmap() const { return m_pressed; }
    int16_t GetAlphaCeiling() const { return m_ceiling; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
    static GCAnimator* CreateFromCfg(GCfgNode* node, GInterface* root, GBaseControl* control);

protected:
    // The look of the code on the sprite, lock or not.
    void ApplyLook(int16_t code);

    GAnimatorSprite m_sprite;
    int16_t m_normal = 0;
    int16_t m_hover = 0;
    int16_t m_pressed = 0;
    GBitmapStore* m_store = nullptr;
    int16_t m_ceiling = 255;
};
