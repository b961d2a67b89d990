#pragma once
// The static label (type "STATIC LABEL"): one picture of the bitmap store,
// such as a frame, a decoration or an icon that a screen swaps at run time.
// It never takes the focus and ignores the mouse. Its animator is also the
// base of animators that show one changing picture, and callers may hand it
// a sprite of their own (a HUD feeds it sprites from its pool).
#include <cstdint>
#include <utility>

#include "gui/GBaseControl.h"
#include "gui/controls/GBaseAnimators.h"

class GBitmapStore;
class GCfgNode;
class GInterface;
class GSprite;

// What the static label and the background share: a picture that shows
// and hides, never takes the focus, is never pressed or hovered, and sends
// look codes of the label set to its animator.
class GStaticControl : public GBaseControl {
public:
    void Update() override;
    void Hide() override { SetVisible(0); }
    void SetHover(int hover) override { (void)hover; }
    void Focus() override {}
    void Press() override {}
    void StartAppear() override;
    void StartDisappear() override;
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_visible; }
    int IsHover() const override { return 0; }
    int IsStatePressed() const override { return 0; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    // "Type", "IsContainer", "Name".
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override { (void)state; }
    void SetVisible(int visible) override;

protected:
    GStaticControl() = default;
};

class GStaticLabel : public GStaticControl {
public:
    GStaticLabel() = default;
    ~GStaticLabel() override = default;

    GCString GetClassId() const override { return "GStaticLabel"; }
    void Unfocus() override;
    void Disable() override { SetEnabled(0); }
    int IsDisabled() const override { return !m_enabled; }
    void SetEnabled(int enabled) override;

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);
    static GBaseControl* CreateFromCfg(GCfgNode* node, GInterface* root);
};

class GStStaticLabelAnimator : public GBaseStaticLabelAnimator {
public:
    static constexpr const char* kClassId = "GStStaticLabelAnimator";

    GStStaticLabelAnimator() = default;
    ~GStStaticLabelAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    // The name is the ID text.
    void SetNameString(GString name) override { m_id = std::move(name); }
    void SetName(const char* name) override { m_id = GString(name ? name : ""); }
    GString GetName() const override { return m_id; }
    int SaveToXml(GXmlNode* node) override;
    void SetFrame(int16_t index) override;
    GSprite* GetSprite() const override { return m_sprite.Get(); }
    virtual int16_t GetBitmapIndex() const { return m_bitmap; }

    // Shows the picture at index (-1: none). With a sprite given, drives that
    // one (never deleted, never put on or taken off a screen); else its own.
    // The bounds take the picture's size at the present position. Returns 1.
    int SetBitmap(GBitmapStore* store, int16_t index, GSprite* sprite);
    int IsExternalSprite() const { return m_sprite.IsExternal(); }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
    static GCAnimator* CreateFromCfg(GCfgNode* node, GInterface* root, GBaseControl* control);

protected:
    GAnimatorSprite m_sprite;
    GBitmapStore* m_store = nullptr;
    GString m_id;
    int16_t m_bitmap = -1;
};
