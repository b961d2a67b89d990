#pragma once
// The one-line text edit ("TEXTEDIT") and its animators.
//
// The control holds the editing rules: the keys it understands, which
// characters typing may insert (Mask, Filter, MaxTextLength), the single
// active edit of the process, and the command lists it posts on a change
// (OnChange) and on Enter (OnClick). The animator keeps the text, the caret
// position (the index of the character before the caret, -1 before the
// first) and the window of characters that fit the box, and draws them
// with a blinking caret and an optional background: in a TrueType font
// (GTextEditAnimator, the default) or a bitmap font (GStBMPTextEditAnimator).
//
// Look codes of the edit animators: 0 hidden, 3 dimmed (caret stopped),
// 5 shown; the others change nothing.
#include <cstdint>
#include <memory>

#include "core/GRect.h"
#include "core/GString.h"
#include "graphics/GSprite.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/controls/GTextLabel.h"
#include "gui/fonts/GBmpText.h"

class GBitmapStore;
class GBmpFont;
class GDictionary;
class GInterface;

struct GCaretSettings {
    GBitmapStore* store = nullptr;
    int16_t height = 1;
    int32_t bitmap = -1;  // -1: a drawn line
    uint32_t colour = 0;  // 0xRRGGBB of the drawn line
};

// The blinking caret: a store picture, or a line one pixel wide drawn into
// a dynamic slot. Blinking flips its visibility every period + 1 steps.
class GCaretSprite : public GSprite {
public:
    static constexpr int16_t kBlinkPeriod = 10;

    GCaretSprite() = default;
    ~GCaretSprite() override { FreeBitmap(); }

    // The height is taken as at least 1. Returns 1.
    int Init(const GCaretSettings& settings);
    // Draws the line caret (3 x height, column 0 opaque) in its slot or the
    // first free one.
    void BuildImage(uint32_t colour);
    // Frees the drawn caret's slot.
    void FreeBitmap();
    // The drawn caret is made again when its image was freed.
    void Rebuild();
    void StartBlink() { m_blinking = 1; }
    void Stop() {
        m_blinking = 0;
        visible = 0;
    }
    void SetAlpha(uint8_t alpha);
    // One blink step.
    void Tick() override;

    int IsBlinking() const { return m_blinking; }
    int16_t GetHeight() const { return m_height; }
    int16_t GetSlot() const { return m_slot; }

private:
    int m_blinking = 0;
    int16_t m_period = kBlinkPeriod;
    int16_t m_counter = 0;
    int m_drawn = 0;
    uint32_t m_colour = 0;
    GBitmapStore* m_store = nullptr;
    int16_t m_height = 1;
    int16_t m_slot = -1;
};

// What both edit animators share: the margins, the caret, the background,
// the box and the window of shown characters, and the way caret moves and
// clicks map to characters. Each animator measures characters in its font.
class GTextEditBaseAnimator : public GCAnimator {
public:
    enum Margin { kTabLeft, kTabRight, kTabTop, kTabBottom };

    GTextEditBaseAnimator() = default;
    ~GTextEditBaseAnimator() override = default;

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    // Neither stored nor subject to the lock.
    void SetAnimState(int16_t code) override;
    // The text's own update, then one caret blink step.
    int Update() override;
    int IsAnimFinished() const override { return 1; }

    virtual int SpareEditHook(int a, int b) { return (void)a, (void)b, 1; }
    // Gives the visible part of the text to what draws it.
    virtual void SetShownText(const GString& text) = 0;
    // Replaces the whole text; the caret stays inside it.
    virtual void SetText(const GString& text);
    virtual GString GetText() const { return m_text; }
    // Non-zero starts the caret blinking, zero stops and hides it.
    virtual void SetActive(int active);
    // Clamped to -1 .. length - 1; the window scrolls to keep the caret's
    // character in view.
    virtual void SetCaretPos(int position);
    virtual int GetCaretPos() const { return m_caretPos; }
    // The caret to the character boundary nearest the point.
    virtual void PlaceCaretAt(int x, int y);

    // The shown window from the character first.
    void ScrollTo(int first);
    int16_t GetWidth() const { return m_width; }
    int16_t GetHeight() const { return m_height; }
    const int8_t* GetTabs() const { return m_tabs; }
    int GetFirstVisible() const { return m_first; }
    int GetVisibleCount() const { return m_count; }
    int IsActive() const { return m_active; }
    const GCaretSprite& GetCaret() const { return m_caret; }
    GSprite* GetBackground() const { return m_background.get(); }
    const GRect& GetBox() const { return m_box; }
    char16_t GetPasswordChar() const { return m_passwordChar; }

protected:
    // The width of the text in the animator's font.
    virtual int MeasureWidth(const GString& text) const = 0;
    // The most characters the drawing can show at once.
    virtual int MaxShown() const { return 0x7FFF; }
    // Looks 0, 3 and 5 of the text itself.
    virtual void TextLook(int16_t code) = 0;
    virtual void UpdateText() {}
    virtual void AttachText(GScreen* screen) = 0;
    virtual void DetachText(GScreen* screen) = 0;

    // The keys both XML loaders read.
    struct Keys {
        GPoint position;
        int16_t width = 100, height = 20;
        int8_t tabs[4] = {2, 2, 2, 2};
        GRect box;
        int hasBox = 0;
        int32_t caretOffsetX = 0, caretOffsetY = 0;
        GString background, cursor, passwordChar;
        uint32_t caretColour = 0;
        int32_t fixedHeight = -1;
        int32_t translate = 0;
    };
    // Reads them; the animator's bounds become the box when there is one.
    void ReadKeys(GXmlNode* element, Keys* keys);
    // Margins, box, caret offsets, password character and the background
    // sprite (when the frame is not -1).
    void Setup(const Keys& keys, GBitmapStore* store, int background);
    // The caret with the box height less the margins, the drawn caret's colour.
    void InitCaret(int bitmap, uint32_t colour);
    void WriteKeys(GXmlNode* node, const char* classId) const;
    // The displayed character of the text at the index.
    GString Shown(int index, int count) const;
    // The caret to the character index of the shown text, no scrolling.
    void PlaceCaret();
    // Where the shown text and the caret start: the position inside the margins.
    GPoint CaretOrigin() const;

    int32_t m_caretOffsetX = 0;
    int32_t m_caretOffsetY = 0;
    int16_t m_caretPos = -1;
    int8_t m_tabs[4] = {2, 2, 2, 2};
    std::unique_ptr<GSprite> m_background;
    GCaretSprite m_caret;
    int16_t m_width = 0;
    int16_t m_height = 0;
    GRect m_box;
    char16_t m_passwordChar = 0;
    int m_active = 0;
    GString m_text;
    int16_t m_first = 0;
    int16_t m_count = 0;
    GBitmapStore* m_store = nullptr;
    GString m_backgroundName, m_cursorName, m_passwordText;
    uint32_t m_caretColour = 0;
    int32_t m_fixedHeight = -1;
    int32_t m_translate = 0;
};

// The edit drawn with a bitmap font: a glyph row of box width / 5 sprites.
// Without a bitmap font there is no glyph row: the text is kept and edited
// but not shown.
class GStBMPTextEditAnimator : public GTextEditBaseAnimator {
public:
    static constexpr const char* kClassId = "GStBMPTextEditAnimator";

    GCString GetClassId() const override { return kClassId; }
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    GPoint GetPos() const override { return GPoint(m_x, m_y); }
    int SaveToXml(GXmlNode* node) override;
    void SetShownText(const GString& text) override;

    // Reads the keys and sets the edit up; 1.
    int LoadXml(GXmlNode* element, GInterface* root);
    GBmpText* GetGlyphRow() const { return m_glyphs.get(); }
    GBmpFont* GetFont() const { return m_font; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    int MeasureWidth(const GString& text) const override;
    int MaxShown() const override;
    void TextLook(int16_t code) override;
    void AttachText(GScreen* screen) override;
    void DetachText(GScreen* screen) override;

private:
    std::unique_ptr<GBmpText> m_glyphs;
    GBmpFont* m_font = nullptr;
};

// The edit drawn with a TrueType font through an embedded label; the text
// is centred vertically between the margins.
class GTextEditAnimator : public GTextEditBaseAnimator {
public:
    static constexpr const char* kClassId = "GTextEditAnimator";

    GCString GetClassId() const override { return kClassId; }
    void SetPos(int16_t x, int16_t y) override;
    void SetCenter(int16_t x, int16_t y) override { SetPos(x, y); }
    void SetAlpha(uint8_t alpha) override { m_label.SetAlpha(alpha); }
    // The point given to SetPos.
    GPoint GetPos() const override { return m_origin; }
    int SaveToXml(GXmlNode* node) override;
    void SetShownText(const GString& text) override;
    void SetText(const GString& text) override;

    // Reads the keys and sets the edit up; 1.
    int LoadXml(GXmlNode* element, GInterface* root);
    // The height of the text, or of "Mjg" when it is empty; measured once.
    int GetLineHeight();
    const GStTtfTextLabelAnimator& GetLabel() const { return m_label; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    int MeasureWidth(const GString& text) const override;
    void TextLook(int16_t code) override { m_label.SetAnimState(code); }
    void UpdateText() override { m_label.Update(); }
    void AttachText(GScreen* screen) override { m_label.AddToScreen(screen); }
    void DetachText(GScreen* screen) override { m_label.RemoveFromScreen(screen); }

private:
    GStTtfTextLabelAnimator m_label;
    GPoint m_origin;
    int16_t m_lineHeight = 0;
    uint32_t m_textColour = 0xFFFFFFFF;
    GString m_fontName;
    int32_t m_fontSize = 8;
    GString m_initialText;
};

class GTextEdit : public GBaseControl {
public:
    // States: 0 created, 1 appearing, 2 disappearing, 3 disabled, 4 enabled,
    // 5 normal, 6 pointer over it.
    enum : int16_t { kEditAppearing = 1, kEditDisappearing = 2, kEditDisabled = 3, kEditEnabled = 4,
                     kEditNormal = 5, kEditFocused = 6 };

    GTextEdit();
    ~GTextEdit() override;

    GCString GetClassId() const override { return "GTextEdit"; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    void Unfocus() override { SetState(kEditNormal); }
    void Focus() override { SetState(kEditFocused); }
    void Press() override {}
    void Disable() override { SetState(kEditDisabled); }
    void StartAppear() override { SetState(kEditAppearing); }
    void StartDisappear() override { SetState(kEditDisappearing); }
    int IsHidden() const override { return m_visible == 0; }
    int IsStateNormal() const override { return m_visible == 1; }
    int IsHover() const override { return m_state == kEditFocused; }
    int IsStatePressed() const override { return 0; }
    int IsDisabled() const override { return m_enabled == 0; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int OnKeyDown(int key) override;
    int OnChar(int ch) override;
    int OnLButtonDown(int x, int y) override;
    int PasteFromClipboard(const char* text, int length) override;
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override;
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // A non-empty text becomes the mask (the only characters typing may
    // insert) or the filter (characters it may not); an empty one removes it.
    void SetMask(const GString& mask);
    GString GetMask() const { return m_mask ? *m_mask : GString(); }
    void SetFilter(const GString& filter);
    GString GetFilter() const { return m_filter ? *m_filter : GString(); }
    bool IsCharAllowed(char16_t c) const;
    // Tells the owner, which runs the OnClick list; 1.
    int OnEnter();
    void SetOnChange(const GString& commands) { m_onChange = commands; }
    GString GetOnChange() const { return m_onChange; }
    // The animator's text, then the owner is told and OnChange is posted.
    void SetText(const GString& text);
    GString GetText() const;
    // Only the active edit of the process takes keys and characters; making
    // one active deactivates the previous one. With HardMarker set the edit
    // keeps its caret running once active.
    void SetActive(int active);
    int IsActive() const { return s_activeEdit == this; }
    static GTextEdit* GetActiveEdit() { return s_activeEdit; }
    void SetMaxTextLength(int length) { m_maxTextLength = length; }
    int GetMaxTextLength() const { return m_maxTextLength; }
    void SetHardMarker(int16_t marker) { m_hardMarker = marker; }
    void SetInterface(GInterface* root) { m_root = root; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

private:
    GTextEditBaseAnimator* Edit() const;
    // The character after the caret; true when it was taken.
    bool Insert(GString* text, int* caret, char16_t c) const;

    static GTextEdit* s_activeEdit;

    int32_t m_maxTextLength = 0;
    int32_t m_marked = 0;
    std::unique_ptr<GString> m_mask;
    std::unique_ptr<GString> m_filter;
    int16_t m_hardMarker = 0;
    GInterface* m_root = nullptr;
    GString m_onChange;
};
