#pragma once
// The progress bar ("PROGRESS BAR"): a control without input of its own that
// hands its range and value to its animator. The standard animator shows a
// private copy of a bar picture whose passed part it makes transparent (or
// translucent), end caps that follow the boundary, a background and a top
// picture; the flash form adds a glow beneath the bar that can pulse.
#include <cstdint>

#include "core/GRect.h"
#include "core/GString.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"

class GBitmapStore;
class GImage;
class GInterface;

class GBaseProgressBarAnimator;

class GProgressBar : public GBaseControl {
public:
    GCString GetClassId() const override { return "GProgressBar"; }
    void Update() override;
    void Hide() override { SetAnimatorState(0); }
    void Unfocus() override { SetAnimatorState(5); }
    void SetHover(int hover) override { (void)hover; }
    void Focus() override {}
    void Press() override {}
    void Disable() override { SetAnimatorState(3); }
    void StartAppear() override { SetAnimatorState(1); }
    void StartDisappear() override { SetAnimatorState(2); }
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override;
    int IsHover() const override { return 0; }
    int IsStatePressed() const override { return 0; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override { (void)state; }
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // Stored by the animator; the bar changes at its next Update.
    void SetRange(int32_t min, int32_t max);
    void SetProgress(int32_t value);
    // The animator's values; -1 without an animator.
    int32_t GetProgress() const;
    int32_t GetMin() const;
    int32_t GetMax() const;

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

private:
    GBaseProgressBarAnimator* Bar() const;
};

class GBaseProgressBarAnimator : public GCAnimator {
public:
    GBaseProgressBarAnimator() { m_animState = -1; }

    void AddToScreen(GScreen* screen) override { (void)screen; }
    void RemoveFromScreen(GScreen* screen) override { (void)screen; }
    void SetAnimState(int16_t code) override { m_animState = code; }
    // Redraws once when the progress, min or max changed since the last time.
    int Update() override;
    int IsAnimFinished() const override { return 1; }

    virtual void Redraw() {}
    void SetRange(int32_t min, int32_t max) { m_min = min, m_max = max; }
    void SetProgress(int32_t progress) { m_progress = progress; }
    int32_t GetProgress() const { return m_progress; }
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }

protected:
    int32_t m_progress = 0;
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_lastProgress = -1;
    int32_t m_lastMin = -1;
    int32_t m_lastMax = -1;
};

class GStProgressBarAnimator : public GBaseProgressBarAnimator {
public:
    enum Part { kBackground, kBar, kLeftCap, kRightCap, kTop, kPartCount };

    GStProgressBarAnimator();
    // Frees the slot of the bar copy; own sprites go with it.
    ~GStProgressBarAnimator() override;

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    int SaveToXml(GXmlNode* node) override;
    void Redraw() override;

    // Another picture for a part; for the bar, the copy is refilled from it
    // (and made again when its size differs).
    virtual void SetBitmap(int which, int index);
    virtual void SetFlip(int flip) { m_flip = flip; }
    virtual void SetVertical(int vertical) { m_vertical = vertical; }
    virtual void SetPassedAlpha(uint8_t alpha) { m_passedAlpha = alpha; }
    virtual GSprite* GetSprite(int i) const { return i >= 0 && i < kPartCount ? m_sprites[i] : nullptr; }
    // Drives the caller's five sprites from now on; they are never put on or
    // taken off a screen, nor deleted, by the animator.
    virtual void UseExternalSprites(GSprite* const (&sprites)[kPartCount]);
    // A new private copy of the bar picture in a free dynamic slot; the old
    // copy's slot is freed. false without the picture or a free slot.
    virtual bool MakeProgressCopy(int index);
    // Makes the passed part of the image transparent and places the caps.
    virtual void DrawProgress(GImage* image);

    // The offsets of the bar, background and caps from the position.
    struct Offsets {
        GPoint bar, back, left, right;
    };
    // false (nothing drawn) without a bar picture or a free slot.
    bool Init(GBitmapStore* store, const Offsets& offsets, const GRect& region, const int16_t (&indices)[kPartCount]);

    int16_t GetBitmapIndex(int which) const { return m_indices[which]; }
    int GetCopySlot() const { return m_copySlot; }
    GImage* GetBarImage() const { return m_bar; }
    GRect GetCapPositions() const { return m_caps; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    // The keys both animators read, with the flash keys in between for the
    // flash form; the animator is returned even when Init failed.
    static void LoadXml(GStProgressBarAnimator* animator, GXmlNode* element, GInterface* root, bool flash);
    void WriteXml(GXmlNode* node, const char* classId);
    void FreeCopy();
    void DeleteOwnSprites();
    virtual void LoadFlashXml(GXmlNode* element, GBitmapStore* store) { (void)element, (void)store; }

    int16_t m_indices[kPartCount] = {-1, -1, -1, -1, -1};
    GSprite* m_sprites[kPartCount] = {};
    GBitmapStore* m_store = nullptr;
    GImage* m_bar = nullptr;
    GImage* m_leftCap = nullptr;
    GImage* m_rightCap = nullptr;
    GRect m_regionRect;
    GRect m_caps;
    Offsets m_offsets;
    int16_t m_copySlot = -1;
    uint8_t m_passedAlpha = 255;
    int m_vertical = 0;
    int m_flip = 0;
    int m_external = 0;
    GString m_id;
    int32_t m_source = -1;
};

class GFlashProgressBarAnimator : public GStProgressBarAnimator {
public:
    enum FlashState { kIdle, kRising, kFalling, kDone };

    ~GFlashProgressBarAnimator() override;

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetPos(int16_t x, int16_t y) override;
    int Update() override;
    int SaveToXml(GXmlNode* node) override;

    virtual void InitFlash(GBitmapStore* store, const char* flashId, int16_t dirX, int16_t dirY, int32_t step,
                           int32_t minAlpha, int32_t maxAlpha);
    // n pulses, then the glow goes; with hold it stays at the top after them.
    void StartFlash(int pulses);
    void StartFlashAndHold(int pulses);
    void StopFlash();
    void UseExternalFlashSprite(GSprite* sprite);

    int GetFlashState() const { return m_state; }
    // True from StartFlashAndHold until StopFlash.
    int IsHolding() const { return m_hold; }
    int32_t GetFlashAlpha() const { return m_alpha; }
    GSprite* GetFlashSprite() const { return m_flash; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    void LoadFlashXml(GXmlNode* element, GBitmapStore* store) override;

private:
    void Start(int pulses, bool hold);
    void Step();

    GString m_flashId;
    int16_t m_flashDirX = 0;
    int16_t m_flashDirY = 0;
    GSprite* m_flash = nullptr;
    int32_t m_minAlpha = 0;
    int32_t m_maxAlpha = 255;
    int32_t m_stepAlpha = 10;
    int32_t m_alpha = 0;
    int m_state = kIdle;
    int m_hold = 0;
    int m_externalFlash = 0;
    int m_pulses = 1;
    int m_counter = 0;
};
