#pragma once
// The text label (type "TEXT LABEL") and the animators that draw text for it
// and for the other TrueType controls.
//
// The label owns no text: it hands the text to its animator, which renders it
// once into an image of a dynamic store slot and shows that image with one
// sprite. The TrueType label lays the text out (dictionary translation, word
// wrap, lines split at the two characters backslash and n, line alignment, a
// fixed line step, an optional fixed box); the double label adds a shadow
// copy of the text, and its fading form fades both in and out. The legacy
// label draws with a strip font and is not made from dialog files.
//
// Look codes of the label animators: 0 hidden, 1 shown, 2 hidden, 3 alpha
// 128, 4 alpha 255, 5 shown.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/GRect.h"
#include "core/GString.h"
#include "gui/GBaseControl.h"
#include "gui/controls/GBaseAnimators.h"
#include "gui/fonts/GTtfFont.h"

class GBitmapStore;
class GCfgNode;
class GDictionary;
class GImage;
class GInterface;
class GOldFont;
class GSprite;

class GTextLabel : public GBaseControl {
public:
    GTextLabel() = default;

    GCString GetClassId() const override { return "GTextLabel"; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    // A dialog entering its Normal state unfocuses every control: this shows the label.
    void Unfocus() override { SetVisible(1); }
    void SetHover(int hover) override { (void)hover; }
    void Focus() override {}
    void Press() override {}
    void Disable() override { SetEnabled(0); }
    void StartAppear() override { SetAnimatorState(1); }
    void StartDisappear() override { SetAnimatorState(2); }
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_visible == 1; }
    int IsHover() const override { return 0; }
    int IsStatePressed() const override { return 0; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override { (void)state; }
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // The animator's text; nothing (empty) without an animator.
    virtual void SetText(const GString& text);
    virtual GString GetText() const;

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);
    static GBaseControl* CreateFromCfg(GCfgNode* node, GInterface* root);
};

// The base of every text-label animator: the caption as shown.
class GBaseTextLabelAnimator : public GStandardAnimatorBase {
public:
    virtual void SetBitmap(int bitmap) { (void)bitmap; }
    virtual GSprite* GetSprite() const { return nullptr; }
    // Sets and renders the text.
    virtual void SetText(const GString& text) { (void)text; }
    virtual GString GetText() const { return GString(); }

protected:
    GString m_caption;
};

// What sets up a TrueType label; every animator that draws TrueType text fills it.
struct GTtfLabelSettings {
    GBitmapStore* store = nullptr;        // required
    GDictionary* dictionary = nullptr;    // for Translate
    GPoint position;
    const char* caption = nullptr;        // required; may be empty
    uint32_t colour = 0;                  // 0xRRGGBB
    const char* fontName = "";            // empty: no face, nothing drawn
    int16_t fontSize = 18;
    const GRect* textBox = nullptr;       // used when wider and higher than 1 pixel
};

class GStTtfTextLabelAnimator : public GBaseTextLabelAnimator {
public:
    GStTtfTextLabelAnimator() = default;
    // Frees the slot of the rendered text; an own sprite goes with it.
    ~GStTtfTextLabelAnimator() override;

    void AddToScreen(GScreen* screen) override;
    // Also frees the rendered image; it is rendered again when the label
    // next joins a screen.
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;
    GSprite* GetSprite() const override { return m_sprite.Get(); }
    void SetText(const GString& text) override;
    GString GetText() const override { return m_caption; }

    // 1, or 0 without store or caption, or when the named font cannot be opened.
    virtual int Init(const GTtfLabelSettings& settings);
    // Shows the rows as they stand, one line each, without translation or
    // wrapping (a backslash and n inside a row does not break it); GetText
    // then gives them joined by backslash and n.
    void SetRows(const GArray<GString>& rows);
    // The size of the text in the label's font and size; 0 x 0 without a font.
    void MeasureString(const GString& text, int* width, int* height) const;
    // Reads the element's keys and calls Init; Init's result.
    int LoadXml(GXmlNode* element, GBitmapStore* store, GDictionary* dictionary);
    int LoadCfg(const GCfgNode* node, GBitmapStore* store, GDictionary* dictionary);
    // The colour of one line.
    virtual uint32_t GetLineColor(int line) const { return (void)line, m_colour; }
    // Recolours the rendered text; nothing before the first rendering.
    void SetColor(uint32_t colour);
    uint32_t GetColor() const { return m_colour; }
    // Each value is taken only when it lies in 0..2.
    void SetAlign(int alignText, int alignPos);
    int16_t GetAlignText() const { return m_alignText; }
    int16_t GetAlignPos() const { return m_alignPos; }
    void SetFixedHeight(int16_t height) { m_fixedHeight = height; }
    int16_t GetFixedHeight() const { return m_fixedHeight; }
    void SetTranslate(int translate) { m_translate = translate; }
    int GetTranslate() const { return m_translate; }
    void SetWordWrap(int wrap) { m_wordWrap = wrap; }
    int GetWordWrap() const { return m_wordWrap; }
    void SetMaxWidth(int16_t width) { m_maxWidth = width; }
    int16_t GetMaxWidth() const { return m_maxWidth; }
    // Keeps the text inside a frame of width x height pixels: a line wider
    // than the width is shortened to end in an ellipsis, and the lines whose
    // bottom would pass the height (above 0) are left out, the last one
    // shown ending in an ellipsis. 0 x 0, the default, is no frame. Takes
    // effect at the next SetText.
    void SetFrame(int width, int height) {
        m_frameWidth = std::max(0, width);
        m_frameHeight = std::max(0, height);
    }
    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }
    // Whether the frame shortened the text last shown: a line ending in its
    // ellipsis, or lines left out.
    int IsShortened() const { return m_shortened; }
    // The part of a text (a name in its sentence) that gives way to the
    // frame: part itself where make(part), the text to show, fits the
    // frame's width at the label's smallest size, or where there is no
    // frame width; else its longest beginning ending in an ellipsis with
    // which it fits at that size.
    GString FitPart(const GString& part, const std::function<GString(const GString&)>& make) const;
    int16_t GetFontSize() const { return m_fontSize; }
    // The size the next SetText renders with.
    void SetFontSize(int16_t size) { m_fontSize = size; }
    // With a frame, a text that does not fit it at the font size is drawn
    // at the largest smaller size, down to this one, at which it fits; the
    // frame shortens it only at this size. 0, the default, or a size not
    // below the font size keeps the font size. Takes effect at the next
    // SetText.
    void SetSmallestFontSize(int16_t size) { m_smallestFontSize = size; }
    int16_t GetSmallestFontSize() const { return m_smallestFontSize; }
    // The size the text last rendered was drawn at.
    int16_t GetShownFontSize() const { return m_shownFontSize; }
    GString GetFontName() const { return m_fontName; }
    GString GetCaption() const { return m_captionKey; }
    GDictionary* GetDictionary() const { return m_dictionary; }
    // The fixed box, or where the rendered text lies when there is none.
    GRect GetTextBox() const { return m_textBox; }
    int HasTextBox() const { return m_hasTextBox; }
    // Makes the whole rendered image transparent.
    void ClearAlpha();
    // Drives the caller's sprite from now on (never added, removed or
    // deleted by the label); the text is rendered again into a new slot.
    void UseExternalSprite(GSprite* sprite);
    int IsExternalSprite() const { return m_sprite.IsExternal(); }
    // The dynamic slot of the rendered text, -1 when none.
    int GetSlot() const { return m_slot; }
    GImage* GetImage() const { return m_image; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    // One laid-out text: its lines with their sizes, and the whole extent.
    struct Layout;
    // A rendered copy of the text: where it lives and what shows it.
    struct Rendering {
        int slot = -1;
        GImage* image = nullptr;
    };

    // The size of the text in the label's font at that size; 0 x 0 without
    // a font.
    void MeasureAt(const GString& text, int size, int* width, int* height) const;
    // Word wrap, line split and measures at this size.
    void LayOut(const GString& text, int size, Layout* layout);
    // The layout at the largest size from the font size down to the
    // smallest at which the frame keeps the text whole (at the smallest
    // size where none does); that size.
    int16_t LayOutToFit(const GString& text, Layout* layout);
    // The smallest size the text may be drawn at.
    int16_t SmallestSize() const {
        return m_smallestFontSize > 0 && m_smallestFontSize < m_fontSize ? m_smallestFontSize : m_fontSize;
    }
    // Shortens the laid-out lines to the frame, measuring with measure.
    void FitFrame(Layout* layout, const std::function<void(const GString&, int*, int*)>& measure);
    // Draws the laid-out text into the rendering's image (made or kept as
    // the box rules say); the image, or null when no slot could be had.
    GImage* Draw(const Layout& layout, int size, uint32_t key, Rendering* rendering, bool shadow);
    void ShowRendering(GSprite* sprite, const Rendering& rendering);
    void Release(Rendering* rendering);
    // Renders the shown caption.
    virtual void Render();
    virtual uint32_t LineColour(int line, bool shadow) const { return (void)shadow, GetLineColor(line); }
    // The Init steps before the rendering; 0 on failure.
    int Setup(const GTtfLabelSettings& settings);

    GString m_captionKey;
    GAnimatorSprite m_sprite;
    int16_t m_slot = -1;
    GBitmapStore* m_store = nullptr;
    GImage* m_image = nullptr;
    uint32_t m_colour = 0;
    int16_t m_maxWidth = -1;
    int16_t m_fixedHeight = 0;
    int16_t m_fontSize = 18;
    int16_t m_smallestFontSize = 0;
    int16_t m_shownFontSize = 18;
    int16_t m_alignText = 0;
    int16_t m_alignPos = 0;
    int m_hasTextBox = 0;
    GRect m_textBox;
    // Labels of one font file share one face and its rendered glyphs; none
    // without a font name.
    std::shared_ptr<GTtfFont> m_font;
    int m_translate = 0;
    GDictionary* m_dictionary = nullptr;
    GString m_fontName;
    int m_wordWrap = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_shortened = 0;
    // RemoveFromScreen let the rendered image go.
    int m_released = 0;
    // SetRows gave the lines; SetText clears it.
    GArray<GString> m_rows;
    int m_useRows = 0;
};

// The label settings with the shadow's colour and font size.
struct GTtfDoubleLabelSettings : GTtfLabelSettings {
    uint32_t shadowColour = 0xFFFFFF;
    int16_t shadowFontSize = 18;
};

// The TrueType label with a shadow copy of its text beneath it, in a colour
// and size of its own, offset by the shadow direction.
class GTTFDoubleTextLabelAnimator : public GStTtfTextLabelAnimator {
public:
    GTTFDoubleTextLabelAnimator() = default;
    ~GTTFDoubleTextLabelAnimator() override;

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    int SaveToXml(GXmlNode* node) override;

    int Init(const GTtfDoubleLabelSettings& settings);
    int LoadXml(GXmlNode* element, GBitmapStore* store, GDictionary* dictionary);
    void SetShadowDir(int dx, int dy);
    // Used at the next rendering.
    void SetShadowColorValue(uint32_t colour) { m_shadowColour = colour; }
    // Recolours the rendered shadow; nothing before it was rendered.
    void SetShadowColor(uint32_t colour);
    uint32_t GetShadowColor() const { return m_shadowColour; }
    void ClearShadowAlpha();
    virtual uint32_t GetShadowLineColor(int line) const { return (void)line, m_shadowColour; }
    void UseExternalSprites(GSprite* mainSprite, GSprite* shadowSprite);
    void UseExternalShadowSprite(GSprite* shadowSprite);
    GSprite* GetShadowSprite() const { return m_shadowSprite.Get(); }
    int GetShadowSlot() const { return m_shadow.slot; }
    GImage* GetShadowImage() const { return m_shadow.image; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    void Render() override;
    uint32_t LineColour(int line, bool shadow) const override {
        return shadow ? GetShadowLineColor(line) : GetLineColor(line);
    }
    void ApplyShadowLook(int16_t code);
    // The shadow sprite (made when there is none) set up as the Init says.
    void MakeShadowSprite();

    GAnimatorSprite m_shadowSprite;
    Rendering m_shadow;
    uint32_t m_shadowColour = 0xFFFFFF;
    int16_t m_shadowFontSize = 18;
    int m_shadowDirX = 0;
    int m_shadowDirY = 0;
};

// The double label that fades both texts in when it appears and out when it
// disappears, one step a frame.
class GTTFDoubleTextLabelAnimatorAppearAlpha : public GTTFDoubleTextLabelAnimator {
public:
    void SetAnimState(int16_t code) override;
    int Update() override;
    int SaveToXml(GXmlNode* node) override;

    void StartAppear();
    void StartDisappear();
    void SetSteps(int16_t appear, int16_t disappear) {
        m_stepAppear = appear;
        m_stepDisappear = disappear;
    }
    int16_t GetFadeDirection() const { return m_fade; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    void SetBothAlpha(uint8_t alpha);

    int16_t m_stepAppear = 6;
    int16_t m_stepDisappear = 20;
    int16_t m_fade = 0;  // 1 fading in, -1 fading out
};

struct GOldLabelSettings {
    GBitmapStore* store = nullptr;
    GPoint position;
    const GOldFont* font = nullptr;
    const char* caption = nullptr;
    uint32_t colour = 0;
    const GRect* textBox = nullptr;  // used when wider and higher than 1 pixel
};

// A label drawn with a legacy strip font. Dialog files cannot make one.
class GStTextLabelAnimator : public GBaseTextLabelAnimator {
public:
    static constexpr const char* kClassId = "GStTextLabelAnimator";

    GStTextLabelAnimator();
    ~GStTextLabelAnimator() override;

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    // Not supported: a log line, and 0.
    int SaveToXml(GXmlNode* node) override;
    void SetBitmap(int bitmap) override;
    GSprite* GetSprite() const override { return m_sprite.get(); }
    void SetText(const GString& text) override;
    GString GetText() const override { return m_caption; }

    int Init(const GOldLabelSettings& settings);
    int GetSlot() const { return m_slot; }
    GImage* GetImage() const { return m_image; }

private:
    void FreeImage();

    std::unique_ptr<GSprite> m_sprite;
    const GOldFont* m_font = nullptr;
    int16_t m_slot = -1;
    GBitmapStore* m_store = nullptr;
    GImage* m_image = nullptr;
    uint32_t m_colour = 0;
    int16_t m_posX = 0;
    int16_t m_posY = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
    int m_hasTextBox = 0;
    GRect m_textBox;
};
