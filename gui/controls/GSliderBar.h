#pragma once
// The slider ("SLIDER"): a signed 16-bit value inside a range, shown as a
// thumb on a track. The user drags the thumb, clicks on the track or presses
// keys; every change of the value is reported to the owner as a control
// event. The control knows no geometry: its animator tells it the track's
// first and last thumb coordinate and places the thumb.
//
// Look codes of the slider animators: 1 shown, 2 hidden, 3 drag started,
// 4 normal, 5 pointer over or focus, 6 pointer gone or focus lost,
// 7 disabled, 8 enabled, 9 thumb moved by the user, 10 thumb placed by code.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GRect.h"
#include "core/GString.h"
#include "graphics/GSprite.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"

class GBitmapStore;
class GImage;
class GInterface;
class GBaseSliderBarAnimator;

class GSliderBar : public GBaseControl {
public:
    // States: 0 created, 1 normal, 2 dragging.
    enum : int16_t { kDragging = 2 };

    GSliderBar();

    GCString GetClassId() const override { return "GSliderBar"; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    void Unfocus() override;
    void SetHover(int hover) override;
    void Focus() override { SetHover(1); }
    void Press() override { SetState(kDragging); }
    void Disable() override { SetEnabled(0); }
    void StartAppear() override { SetAnimatorState(1); }
    void StartDisappear() override { SetAnimatorState(2); }
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_state == kStateNormal; }
    int IsHover() const override { return m_hover == 1; }
    int IsStatePressed() const override { return m_state == kDragging; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override { return (void)key, 0; }
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override;
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // The value, then the thumb at its point.
    virtual void SetPosition(int value);
    virtual int16_t GetPosition() const { return m_value; }
    // Any pair is taken (min may exceed max); the value is then kept inside.
    virtual void SetRange(int16_t min, int16_t max);
    virtual int16_t GetMin() const { return m_min; }
    virtual int16_t GetMax() const { return m_max; }
    virtual void SetSteps(int16_t step, int16_t bigStep) { m_step = step, m_bigStep = bigStep; }
    virtual int16_t GetStep() const { return m_step; }
    virtual int16_t GetBigStep() const { return m_bigStep; }
    virtual void SetTrackBarStyle(int style) { m_trackBarStyle = style; }
    virtual int GetTrackBarStyle() const { return m_trackBarStyle; }
    // The value of a point on the track; the value now held.
    virtual int16_t SetValueFromPoint(int x, int y);
    // Where the thumb of that value stands.
    virtual GPoint PointFromValue(int value) const;
    // Kept inside the range; a change is reported to the owner.
    virtual void SetValue(int value);

    void SetFixedPosition(int fixed) { m_fixedPosition = fixed; }
    int GetFixedPosition() const { return m_fixedPosition; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

private:
    GBaseSliderBarAnimator* Slider() const;

    int m_fixedPosition = 0;
    int m_pointerOver = 0;
    int m_trackBarStyle = 0;
    int16_t m_value = 0;
    int16_t m_min = 0;
    int16_t m_max = 100;
    int16_t m_step = 1;
    int16_t m_bigStep = 10;
};

class GBaseSliderBarAnimator : public GCAnimator {
public:
    GBaseSliderBarAnimator() { m_animState = -1; }

    void AddToScreen(GScreen* screen) override { (void)screen; }
    void RemoveFromScreen(GScreen* screen) override { (void)screen; }
    void SetAnimState(int16_t code) override { m_animState = code; }
    int Update() override { return m_animState; }
    int IsAnimFinished() const override { return 1; }

    // The first and the last thumb coordinate along the axis.
    virtual int16_t GetMinX() const { return m_trackStart; }
    virtual int16_t GetMaxX() const { return m_trackEnd; }
    virtual void SetThumbPoint(GPoint point, int byUser) { SetThumbPosition(point.x, point.y, byUser); }
    virtual void SetThumbPosition(int x, int y, int byUser) { (void)x, (void)y, (void)byUser; }

    // 0 horizontal, any other value vertical.
    int16_t GetOrientation() const { return m_orientation; }
    void SetOrientation(int16_t orientation) { m_orientation = orientation; }

protected:
    int16_t m_orientation = 0;
    int16_t m_trackStart = 0;
    int16_t m_trackEnd = 0;
};

class GStSliderBarAnimator : public GBaseSliderBarAnimator {
public:
    static constexpr const char* kClassId = "GStSliderBarAnimator";

    GStSliderBarAnimator();
    // Frees the slots of the background's copy and of the second background.
    ~GStSliderBarAnimator() override;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;
    void SetThumbPosition(int x, int y, int byUser) override;

    // 1, or 0 when the thumb index is negative.
    int Init(GInterface* root, int16_t background, int16_t thumb, int16_t side, int16_t deltaMin, int16_t deltaMax);
    void SetDoubleBackground(int16_t on) { m_doubleBackground = on; }

    GPoint GetThumbPoint() const { return m_thumb; }
    const GSprite& GetBackgroundSprite() const { return m_background; }
    const GSprite& GetThumbSprite() const { return m_thumbSprite; }
    const GSprite* GetSecondSprite() const { return m_second.get(); }
    GImage* GetSecondImage() const;
    int GetCopySlot() const { return m_copySlot; }
    int GetSecondSlot() const { return m_secondSlot; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    // The part of the second background before the thumb becomes
    // transparent, so that it shows the track from the thumb to its end.
    void FillDoubleBackground();
    void ClearDoubleBackground();
    void SetThreeAlpha(uint8_t alpha);
    void RestoreSecondAlpha();
    bool Horizontal() const { return m_orientation == 0; }

    int16_t m_doubleBackground = 0;
    int16_t m_insetMin = 0;
    int16_t m_insetMax = 0;
    int16_t m_trackLength = 0;
    GPoint m_thumb;
    int16_t m_acrossOffset = 0;
    int16_t m_overhang = 0;
    GImage* m_backgroundImage = nullptr;
    int16_t m_copySlot = -1;
    std::unique_ptr<GSprite> m_second;
    GSprite m_background;
    GSprite m_thumbSprite;
    GSprite m_side;
    int16_t m_backgroundIndex = 0;
    int16_t m_thumbIndex = 0;
    int16_t m_sideIndex = 0;
    int m_filled = 0;
    int16_t m_secondSlot = -1;
    std::vector<uint8_t> m_savedAlpha;
    GString m_id;
    int16_t m_deltaMin = -1;
    int16_t m_deltaMax = -1;
    int16_t m_sideWidth = 0;
    GBitmapStore* m_store = nullptr;
};
