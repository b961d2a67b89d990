#pragma once
// The button animators with a TrueType caption: the three button pictures
// with the caption on top, and beneath it the same caption in white 2
// pixels lower, which gives the text a light edge. The flash form adds a
// glow picture whose transparency the screen sets.
#include <cstdint>

#include "core/GRect.h"
#include "core/GString.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GTextLabel.h"

class GDictionary;
class GInterface;
class GXmlNode;

// What InitCaptions takes: the label settings with the word wrap.
struct GTtfCaptionSettings : GTtfLabelSettings {
    int wordWrap = 0;
    int16_t maxWidth = 0;
    // The frame the captions keep inside (GStTtfTextLabelAnimator::SetFrame);
    // 0 x 0 for none.
    int frameWidth = 0;
    int frameHeight = 0;
};

class GStTtfButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GStTtfButtonAnimator";
    // The light edge lies this much below the caption.
    static constexpr int kEdgeDrop = 2;

    GStTtfButtonAnimator() = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    int Update() override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    int SaveToXml(GXmlNode* node) override;
    // The button's pictures; the caption's centre lies at the middle of the
    // bounds, and the captions are dictionary keys.
    int SetBitmaps(GBitmapStore* store, int16_t normal, int16_t hover, int16_t pressed) override;

    // Both captions, centred on their position; the edge in white. 1 when
    // both were set up.
    virtual int InitCaptions(const GTtfCaptionSettings& settings);
    // Moves the captions' centre; applies at the next SetPos or SetCenter.
    virtual void AddTextOffset(int dx, int dy);
    virtual void SetText(const GString& text);
    virtual GString GetText() const { return m_caption.GetText(); }
    void UseExternalSprites(GSprite* button, GSprite* caption, GSprite* edge);

    GStTtfTextLabelAnimator& Caption() { return m_caption; }
    GStTtfTextLabelAnimator& Edge() { return m_edge; }
    int16_t GetTextOffsetX() const { return m_offsetX; }
    int16_t GetTextOffsetY() const { return m_offsetY; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    // The steps both TrueType button factories share, after the pictures
    // are set: captions, offsets, bounds and position.
    void ReadCaptionXml(GXmlNode* element, GInterface* root, bool withWrap, bool captionOnly);
    void WriteCaptionXml(GXmlNode* node);

    GStTtfTextLabelAnimator m_caption;
    GStTtfTextLabelAnimator m_edge;
    int16_t m_offsetX = 0;
    int16_t m_offsetY = 0;
};

class GStFlashTtfButtonAnimator : public GStTtfButtonAnimator {
public:
    static constexpr const char* kClassId = "GStFlashTtfButtonAnimator";

    GStFlashTtfButtonAnimator();
    ~GStFlashTtfButtonAnimator() override;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetPos(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;

    // The button's pictures, then the glow: visible at the flash alpha.
    virtual int SetFlashBitmaps(GBitmapStore* store, int16_t normal, int16_t hover, int16_t pressed, int16_t flash);
    void SetFlashAlpha(uint8_t alpha);
    uint8_t GetFlashAlpha() const { return m_flashAlpha; }
    void SetFlashDir(int16_t x, int16_t y) { m_flashDirX = x, m_flashDirY = y; }
    GSprite* GetFlashSprite() const { return m_flash.get(); }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    uint8_t m_flashAlpha = 0;
    std::unique_ptr<GSprite> m_flash;
    GString m_flashId;
    int16_t m_flashDirX = 0;
    int16_t m_flashDirY = 0;
};
