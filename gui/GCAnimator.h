#pragma once
// The base of every animator: the object that gives a control its look. It
// owns the control's sprites, puts them on the dialog's screen and plays the
// control's animations. The base keeps the geometry every animator shares:
// the bounds for hit tests, a region rectangle and a position.
#include <cstdint>

#include "core/GCString.h"
#include "core/GRect.h"
#include "core/GString.h"

class GScreen;
class GSprite;
class GSpriteBitmaps;
class GXmlNode;

class GCAnimator {
public:
    // Animation states the framework itself starts; others are the class's own.
    enum : int16_t { kAnimAppear = 1, kAnimDisappear = 2 };

    GCAnimator() = default;
    virtual ~GCAnimator() = default;
    GCAnimator(const GCAnimator&) = delete;
    GCAnimator& operator=(const GCAnimator&) = delete;

    virtual GCString GetClassId() const { return "GCAnimator"; }
    // Replace the rectangle; the position stays as it is.
    virtual void SetBounds(const GRect& bounds) { m_bounds = bounds; }
    virtual void GetBoundsCorners(GPoint& topLeft, GPoint& bottomRight) const;
    virtual void SetRegion(const GRect& region) { m_region = region; }
    virtual void GetRegionCorners(GPoint& topLeft, GPoint& bottomRight) const;
    virtual void AddToScreen(GScreen* screen) = 0;
    virtual void RemoveFromScreen(GScreen* screen) = 0;
    // Starts that animation; ignored while locked.
    virtual void SetAnimState(int16_t state) = 0;
    virtual int16_t GetAnimState() const { return m_animState; }
    // Advances the animation by one frame.
    virtual int Update() = 0;
    virtual int IsLocked() const { return m_lock; }
    virtual void SetLock(int lock) { m_lock = lock; }
    // Moves bounds and region so that their top-left corner is (x, y).
    virtual void SetPos(int16_t x, int16_t y);
    virtual void SetAlpha(uint8_t alpha) { (void)alpha; }
    // Centres the bounds on (x, y) (halves truncated); the region takes the
    // same top-left corner and keeps its size.
    virtual void SetCenter(int16_t x, int16_t y);
    virtual int IsAnimFinished() const = 0;
    virtual int HitTest(int x, int y) const { return m_bounds.Contains(x, y) ? 1 : 0; }
    virtual int HitTestRegion(int x, int y) const { return m_region.Contains(x, y) ? 1 : 0; }
    virtual GPoint GetPos() const;
    virtual void SetNameString(GString name) { m_name = std::move(name); }
    virtual void SetName(const char* name) { m_name = GString(name ? name : ""); }
    virtual GString GetName() const { return m_name; }
    virtual int SparePairHook(int a, int b) { return (void)a, (void)b, 0; }
    // Concrete animators write "Class" and their keys and return 1.
    virtual int SaveToXml(GXmlNode* node) { return (void)node, 0; }
    virtual int SpareHook(int a) { return (void)a, 0; }

    GRect GetBounds() const { return m_bounds; }
    GRect GetRegion() const { return m_region; }
    void SetXmlNode(GXmlNode* node) { m_xmlNode = node; }
    GXmlNode* GetXmlNode() const { return m_xmlNode; }
    GCString GetClassName() const { return m_className; }
    void SetClassName(const char* name) { m_className = name ? name : ""; }

protected:
    GRect m_bounds{};
    GRect m_region{};
    int16_t m_x = 0;
    int16_t m_y = 0;
    int16_t m_animState = 0;
    int m_lock = 0;
    GString m_name;
    GXmlNode* m_xmlNode = nullptr;  // owned by the dialog's document
    GCString m_className;
};

// Switches the sprite to the draw mode that applies its alpha. Mode 6 (the
// image's own format) is first resolved through the image the sprite shows;
// without a store it stays 6.
void SetSpriteAlphaDrawMode(GSprite* sprite, const GSpriteBitmaps* store);
