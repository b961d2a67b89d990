#pragma once
// The check box ("CHECKBOX"), which toggles on each click; the radio button
// ("RADIO BUTTON"), which a click only checks; the radio group ("RADIO
// GROUP"), a group control whose radio buttons exclude each other and give
// it an item index; and the check kinds' default animator, which shows six
// consecutive pictures of the store.
//
// The check kinds send the push-button look codes for their checked look
// and the same codes plus 10 for their unchecked look.
#include <cstdint>

#include "graphics/GSprite.h"
#include "gui/GBaseControl.h"
#include "gui/controls/GBaseAnimators.h"
#include "gui/controls/GBaseGroupControl.h"

class GBitmapStore;
class GInterface;

class GCheckBox : public GBaseControl {
public:
    // States: 0 until the dialog first unfocuses it.
    enum : int16_t { kUnchecked = 1, kUncheckedPressed = 2, kChecked = 3, kCheckedPressed = 4 };

    GCheckBox();

    GCString GetClassId() const override { return "GCheckBox"; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    void Unfocus() override;
    void SetHover(int hover) override;
    void Focus() override { SetHover(1); }
    void Press() override { SetState(IsChecked() ? kCheckedPressed : kUncheckedPressed); }
    void Disable() override { SetEnabled(0); }
    void StartAppear() override { SendLook(1); }
    void StartDisappear() override { SendLook(2); }
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_state == kUnchecked || m_state == kChecked; }
    int IsHover() const override { return m_hover == 1; }
    int IsStatePressed() const override { return m_state == kUncheckedPressed || m_state == kCheckedPressed; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int SaveToXml(GXmlNode* node) override;
    void SetSelected(int selected) override { SetState(selected ? kChecked : kUnchecked); }
    int IsSelected() const override { return IsChecked(); }
    void SetState(int16_t state) override;
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // Tells the owner, then every handler.
    virtual void Click();

    bool IsChecked() const { return m_state == kChecked || m_state == kCheckedPressed; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

protected:
    // The checked look's code, or the unchecked one's (+10).
    void SendLook(int16_t checkedCode) { SetAnimatorState(int16_t(IsChecked() ? checkedCode : checkedCode + 10)); }
    bool Usable() const { return m_animator && m_enabled && m_visible; }
    bool Inside(int x, int y) const { return m_animator && m_animator->GetBounds().Contains(x, y); }
    // The release of a press: to the next state, clicking or not.
    virtual void Release();

    int m_pointerInside = 0;
    int m_pressedInside = 0;
};

class GRadioButton : public GCheckBox {
public:
    GCString GetClassId() const override { return "GRadioButton"; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

protected:
    // A checked radio button stays checked and reports nothing.
    void Release() override;
};

class GRadioGroup : public GBaseGroupControl {
public:
    GCString GetClassId() const override { return "GRadioGroup"; }
    int SaveToXml(GXmlNode* node) override;
    // The reporting radio button is checked alone, and its position becomes
    // the item index; then the group's own handling.
    int OnControlCommand(GBaseControl* control) override;

    // Checks child index alone; an index outside the children changes nothing.
    void SetItemIndex(int index);
    int16_t GetItemIndex() const { return m_itemIndex; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

private:
    int16_t m_itemIndex = -1;
};

class GStCheckBoxAnimator : public GBaseCheckBoxAnimator {
public:
    static constexpr const char* kClassId = "GStCheckBoxAnimator";
    // The order of the six pictures.
    enum Picture { kUncheckedNormal, kUncheckedHover, kUncheckedPressed, kCheckedNormal, kCheckedHover,
                   kCheckedPressed, kPictureCount };

    GStCheckBoxAnimator();

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    // The sprite's alpha only.
    void SetAlpha(uint8_t alpha) override { m_sprite.alpha = alpha; }
    void SetCenter(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;

    // The six pictures in the order of Picture (-1: none); the bounds take
    // the checked-hover picture's size. Returns 1.
    int SetBitmaps(GBitmapStore* store, const int16_t (&pictures)[kPictureCount]);
    int16_t GetBitmap(int which) const { return m_pictures[which]; }
    const GSprite& GetSprite() const { return m_sprite; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    GSprite m_sprite;
    GBitmapStore* m_store = nullptr;
    int16_t m_pictures[kPictureCount] = {0, 0, 0, 0, 0, 0};
};
