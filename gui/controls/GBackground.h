#pragma once
// The background (type "BACKGROUND"): a whole-screen picture loaded from a
// numbered image file of the interface folder into a dynamic slot of the
// bitmap store. It never takes the focus and is never hit: it answers to
// the dialog as disabled.
#include <cstdint>

#include "graphics/GSprite.h"
#include "gui/controls/GBaseAnimators.h"
#include "gui/controls/GStaticLabel.h"

class GBitmapStore;
class GCfgNode;
class GInterface;
class GRandom;

class GBackground : public GStaticControl {
public:
    GBackground() = default;
    ~GBackground() override = default;

    GCString GetClassId() const override { return "GBackground"; }
    void Unfocus() override;
    void Disable() override {}
    // Always, so that the dialog never hit-tests or focuses a background.
    int IsDisabled() const override { return 1; }
    int OnKeyDown(int key) override { return (void)key, 0; }
    int OnKeyUp(int key) override { return (void)key, 0; }
    int OnLButtonDown(int x, int y) override { return (void)x, (void)y, 0; }
    int OnLButtonUp(int x, int y) override { return (void)x, (void)y, 0; }
    int OnMouseMove(int x, int y) override { return (void)x, (void)y, 0; }
    void SetEnabled(int enabled) override { (void)enabled; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);
    static GBaseControl* CreateFromCfg(GCfgNode* node, GInterface* root);
};

class GStBackgroundAnimator : public GBaseBackgroundAnimator {
public:
    static constexpr const char* kClassId = "GStBackgroundAnimator";
    // How the image was loaded.
    enum : int16_t { kLoadNone = 0, kLoadMasked = 1, kLoadJpeg = 2 };

    GStBackgroundAnimator() { m_sprite.alpha = 255; }
    ~GStBackgroundAnimator() override { ReleaseImage(); }

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    // Not held back by the lock.
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;
    // Loads image number (negative: none) of the folder into a dynamic slot
    // of the store: TGA, else JPM, else plain JPEG. An image held before is
    // freed once the new one has its slot, so that the sprite's frame
    // changes and the renderer draws the new picture. 1 on success, 0 when nothing could be loaded.
    int LoadImage(int16_t number, const char* folder) override;
    // Shows a black picture of that size, opaque like a JPEG, in place of
    // one that could not be read: nothing drawn before stays under what is
    // drawn on top. 1 when it could be made.
    int ShowBlack(int width, int height);
    GSprite* GetSprite() const override { return &m_sprite; }
    // Frees the slot of the loaded image, once.
    void ReleaseImage();
    virtual int16_t GetSlot() const { return m_slot; }
    virtual int16_t GetLoadKind() const { return m_loadKind; }

    // The store and image number; loads the image from the folder.
    void Setup(GBitmapStore* store, int16_t number, const char* folder);
    int16_t GetImageNumber() const { return m_number; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
    // "ID" may list several image numbers ("3,7,9"); one is picked with the
    // root's random generator.
    static GCAnimator* CreateFromCfg(GCfgNode* node, GInterface* root, GBaseControl* control);

private:
    mutable GSprite m_sprite;  // always its own
    GBitmapStore* m_store = nullptr;
    int16_t m_slot = -1;
    int16_t m_number = -1;
    int16_t m_loadKind = kLoadNone;
};

// One number of a comma-separated list of image numbers: the only one, or
// one picked with the generator when there are several; -1 for none.
int16_t PickImageNumber(const char* list, GRandom* random);
