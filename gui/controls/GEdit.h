#pragma once
// GEdit: a caption control of the cfg datasets. It keeps a text and shows
// or hides itself through its animator, but takes no input. Its animators:
// GEditAnimator draws nothing; GEditTextAnimator shows a caption drawn once
// in a strip font into an image of its own.
#include <cstdint>

#include "core/GCString.h"
#include "core/GRect.h"
#include "gui/GBaseControl.h"
#include "graphics/GSprite.h"
#include "gui/GCAnimator.h"

class GBitmapStore;
class GCfgNode;
class GImage;
class GInterface;
class GOldFont;

class GEdit : public GBaseControl {
public:
    static constexpr const char* kClassId = "GEdit";

    GEdit();
    ~GEdit() override = default;

    GCString GetClassId() const override { return kClassId; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    void Unfocus() override { SetVisible(1); }
    void SetHover(int hover) override { (void)hover; }
    void Focus() override {}
    void Press() override {}
    void Disable() override { SetEnabled(0); }
    void StartAppear() override { SetAnimatorState(GCAnimator::kAnimAppear); }
    void StartDisappear() override { SetAnimatorState(GCAnimator::kAnimDisappear); }
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_visible; }
    int IsHover() const override { return 0; }
    int IsStatePressed() const override { return 0; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    void SetState(int16_t state) override { (void)state; }
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    virtual void SetText(const GCString& text) { m_text = text; }
    virtual GCString GetText() const { return m_text; }
    virtual void SetLimit(int32_t limit) { m_limit = limit; }
    // Passes the colour to the animator, which keeps it for its next caption.
    virtual void SetColor(uint32_t colour);

    // "animator.class", "Name", "Group" (0).
    static GBaseControl* CreateFromCfg(const GCfgNode* node, GInterface* root);

private:
    GCString m_text;
    int32_t m_limit = 0;  // kept for the datasets that set it; nothing reads it
};

// The animator of a GEdit that shows nothing.
class GEditAnimator : public GCAnimator {
public:
    static constexpr const char* kClassId = "GEditAnimator";

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override { (void)screen; }
    void RemoveFromScreen(GScreen* screen) override { (void)screen; }
    void SetAnimState(int16_t state) override { (void)state; }
    int Update() override { return 0; }
    int IsAnimFinished() const override { return 1; }
    virtual GSprite* GetSprite() const { return nullptr; }
    virtual void SetColor(uint32_t colour) { (void)colour; }

    static GCAnimator* CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control);
};

// Shows a caption drawn once, in one colour, into an image of the
// rectangle's size; the part of the text past the image is cut off.
class GEditTextAnimator : public GEditAnimator {
public:
    static constexpr const char* kClassId = "GEditTextAnimator";

    GEditTextAnimator();
    ~GEditTextAnimator() override;

    GCString GetClassId() const override { return kClassId; }
    // 0 without a store, a font or a text, or when no image can be made.
    int Init(GBitmapStore* store, const GRect& rect, GOldFont* font, const char* text, uint32_t colour);
    void AddToScreen(GScreen* screen) override;
    // Takes the sprite off and frees the caption's image.
    void RemoveFromScreen(GScreen* screen) override;
    // 0 and 2 hide, 1 and 5 show, 3 and 4 set the alpha to 128 and 255.
    void SetAnimState(int16_t state) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetCenter(int16_t x, int16_t y) override;
    GSprite* GetSprite() const override { return const_cast<GSprite*>(&m_sprite); }
    void SetColor(uint32_t colour) override { m_colour = colour; }
    GImage* GetImage() const { return m_image; }
    int GetImageIndex() const { return m_imageIndex; }

    // "FontName" (else the current strip font), "region_x1" .. "region_y2",
    // "Color0", "Caption"; none when Init fails.
    static GCAnimator* CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control);

private:
    void FreeImage();

    GSprite m_sprite;
    GOldFont* m_font = nullptr;
    int m_imageIndex = -1;
    GBitmapStore* m_store = nullptr;
    GImage* m_image = nullptr;
    uint32_t m_colour = 0;
    GRect m_rect;
};

// Registers the cfg factories of "GEdit" and of its two animators.
void RegisterEdits();
