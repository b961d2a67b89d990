#pragma once
// Animators that draw their text with a bitmap font, as a row of glyph
// sprites (GBmpText): the button with a bitmap-font caption and the
// bitmap-font label.
//
// They share one group of XML keys, the bitmap-font text settings: "Fontname"
// picks the font (the font manager's current one when no font has that
// name) and "UnderLineDistance", "WChar", "HChar", "SpaceSize", "Distance",
// "Align", "Vertical" and "FixedFont" fill the layout record GBmpTextFormat;
// a missing key keeps the default the reader passes.
//
// Without any bitmap font there is no glyph row: the button then has no
// caption and the label cannot be made.
#include <cstdint>
#include <memory>

#include "core/GString.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GTextLabel.h"
#include "gui/fonts/GBmpText.h"

class GBmpFont;
class GBmpFontManager;
class GDictionary;
class GInterface;

// The layout defaults of the button, label and edit: lines 10 pixels apart,
// 20 x 20 cells, spaces of 10, 2 pixels after every character.
constexpr GBmpTextFormat kBmpTextDefaults{10, 20, 20, 10, 2, 0, 0, 0};

// The eight layout keys of the element, each defaulting to its field of defaults.
GBmpTextFormat ReadBmpTextFormat(GXmlNode* element, const GBmpTextFormat& defaults);
// Writes the eight layout keys.
void WriteBmpTextFormat(GXmlNode* node, const GBmpTextFormat& format);
// The font "Fontname" names; null without a manager or any font.
GBmpFont* FindBmpFont(GXmlNode* element, const GBmpFontManager* fonts);
// The name of the font, empty for none.
GString BmpFontName(const GBmpFont* font);

// A bitmap button (the three pictures of GStButtonAnimator) with a
// bitmap-font caption. Each look (0 normal, 1 hovered, 2 pressed) may have
// its own caption font, layout, colour and offset; a look without a font
// leaves the caption as it was.
class GStBmpFontButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GStBmpFontButtonAnimator";
    enum Look { kLookNormalText = 0, kLookActiveText = 1, kLookPressedText = 2, kLookCount = 3 };

    GStBmpFontButtonAnimator() = default;
    ~GStBmpFontButtonAnimator() override = default;

    // Not the button's: an animator of this class answers the base id.
    GCString GetClassId() const override { return "GCAnimator"; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    int SaveToXml(GXmlNode* node) override;

    // Reads one look's settings from the element; carried format and offset
    // are the defaults and become that look's. Returns 1.
    int LoadStateSettings(int look, GXmlNode* element, GBmpTextFormat* format, GPoint* offset,
                          const GBmpFontManager* fonts);
    // Loading never fails.
    int LoadXml(GXmlNode* element, GBitmapStore* store, const GBmpFontManager* fonts, GDictionary* dictionary);

    GBmpText* GetCaption() const { return m_caption.get(); }
    GBmpFont* GetLookFont(int look) const { return m_fonts[look]; }
    uint32_t GetLookColor(int look) const { return m_colours[look]; }
    GPoint GetLookOffset(int look) const { return m_offsets[look]; }
    const GBmpTextFormat& GetLookFormat(int look) const { return m_formats[look]; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    void PlaceCaption(GPoint offset);
    // The caption takes the look's font, layout, place and colour.
    void ApplyCaptionLook(int look);
    // The sprite shows the picture; the bounds follow it, or the caption
    // when there is none.
    void SetButtonFrame(int16_t bitmap);
    GRect CaptionBox() const;

    std::unique_ptr<GBmpText> m_caption;
    GBmpFont* m_fonts[kLookCount] = {};
    GBmpTextFormat m_formats[kLookCount] = {GBmpTextFormat{0, 0, 0, 0, 0, 0, 0, 0}, GBmpTextFormat{0, 0, 0, 0, 0, 0, 0, 0},
                                           GBmpTextFormat{0, 0, 0, 0, 0, 0, 0, 0}};
    GPoint m_offsets[kLookCount];
    uint32_t m_colours[kLookCount] = {};
    int16_t m_alpha = 255;
    int m_shown = 0;  // look codes 1 and 0/2; the sprite follows it
    int m_translate = 1;
    GString m_captionKey;
};

// What sets up a bitmap-font label.
struct GBmpLabelSettings {
    GPoint position;
    GString caption;
    uint32_t colour = 0xFFFFFFFF;
    GBmpFont* font = nullptr;
    int maxCharacters = 15;
    GBmpTextFormat format;
    const GRect* bounds = nullptr;  // the animator's bounds when given
};

// A text label drawn with a bitmap font. Look codes 0 and 2 hide the text,
// 1 and 5 show it.
class GStBmpTextLabelAnimator : public GBaseTextLabelAnimator {
public:
    static constexpr const char* kClassId = "GStBmpTextLabelAnimator";

    GStBmpTextLabelAnimator() = default;
    ~GStBmpTextLabelAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    int SaveToXml(GXmlNode* node) override;
    // With Translate on and a dictionary, the text is a dictionary key.
    void SetText(const GString& text) override;
    GString GetText() const override;

    // 0 without a font manager or when the glyph row cannot be made (no
    // font). The font given (none: "Fontname" is read) changes the default
    // of "MaxTextLength" from 15 to 30.
    int LoadXml(GXmlNode* element, GInterface* root, const GBmpFontManager* fonts, GBmpFont* font);
    // 0 when the glyph row cannot be made.
    int InitCommon(const GBmpLabelSettings& settings);
    void SetTranslate(int translate) { m_translate = translate; }
    int GetTranslate() const { return m_translate; }
    void SetDictionary(GDictionary* dictionary) { m_dictionary = dictionary; }
    // The caller's sprites show the glyphs from now on.
    void UseExternalSprites(const GArray<GSprite*>& sprites);
    GBmpText* GetBmpText() const { return m_text.get(); }
    GBmpFont* GetFont() const { return m_font; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    std::unique_ptr<GBmpText> m_text;
    GBmpFont* m_font = nullptr;
    int m_translate = 1;
    GDictionary* m_dictionary = nullptr;
    GString m_captionKey;
};
