#pragma once
// Text columns ("TEXT COLUMN" in a TrueType font, "BMP TEXT COLUMN" in a
// bitmap font) and their animators.
//
// A column shows a list of items, one per row of fixed height, inside its
// animator's text area: a window of consecutive items from the top index,
// with the current item (ItemIndex) highlighted while Selection is set. Up
// and Down move the current item, a click picks one; code fills the list
// and scrolls it. A change of the current item by keys is reported to the
// owner as a control event. Callers that change items or indexes call
// Refresh themselves.
//
// The rows reach the animator as a list, so an item holding a backslash
// and n stays one row.
#include <cstdint>

#include "core/GArray.h"
#include "core/GRect.h"
#include "core/GString.h"
#include "graphics/GSprite.h"
#include "gui/controls/GBmpTextAnimators.h"
#include "gui/controls/GTextLabel.h"

class GBitmapStore;
class GInterface;

// What a column asks of its animator.
class GTextColumnView {
public:
    virtual ~GTextColumnView() = default;
    // Where the rows are drawn.
    virtual GRect GetTextArea() const = 0;
    // The row height; 0 when unset.
    virtual int GetRowHeight() const = 0;
    virtual void SetRows(const GArray<GString>& rows) = 0;
    // The shown row that is the current item, -1 for none.
    virtual void SetSelectedRow(int16_t row) = 0;
    // The highlight y pixels below the first row, shown or hidden; the
    // control's visible flag.
    virtual void SetHighlight(int16_t y, int shown, int visible) = 0;
    // The last text given has not reached the screen yet.
    virtual int IsTextPending() const { return 0; }
};

class GBaseTextColumn : public GTextLabel {
public:
    static constexpr int kDefaultRowHeight = 25;

    GBaseTextColumn();

    GCString GetClassId() const override { return "GBaseTextColumn"; }
    void Unfocus() override;
    void SetHover(int hover) override { m_hover = hover; }
    void Focus() override { SetHover(1); }
    void StartAppear() override;
    int OnKeyDown(int key) override;
    int OnLButtonDown(int x, int y) override;
    int SaveToXml(GXmlNode* node) override;

    // 1 when the current item moved by delta (clamped into the items); 0
    // when it could not move.
    virtual int MoveSelection(int delta);
    // 1 when the window scrolled; the current item stays.
    virtual int Scroll(int delta);
    virtual void MeasureRows();
    virtual int16_t GetItemCount() const { return int16_t(m_items.Count()); }
    virtual int16_t GetVisibleRows() const { return m_visibleRows; }
    virtual void AddItem(const GString& text) { m_items.PushBack(text); }
    virtual void RemoveItem(int index);
    virtual void ClearItems() { m_items.Clear(); }
    // Empty for an index outside the items.
    virtual GString GetItem(int index) const;
    // Hands the shown rows and the highlight to the animator.
    virtual void Refresh();
    // Taken only inside the items; nothing is redrawn or reported.
    virtual void SetItemIndex(int index);
    virtual void SetSelection(int selection) { m_selection = selection; }
    virtual int GetSelection() const { return m_selection; }
    virtual int16_t GetItemIndex() const { return m_itemIndex; }
    virtual int16_t GetTopIndex() const { return m_top; }
    virtual void EnsureItemVisible();
    virtual void SetTopIndex(int index);
    // The item of the row under the point, -1 when none.
    virtual int16_t GetItemAt(int x, int y) const;

    // Reads "Name", "ItemIndex", "Selection" and the items of "Text".
    void LoadXml(GXmlNode* element);

protected:
    // The TrueType column draws a partly visible last row, accepts one key
    // per presented frame and reports clicks.
    virtual bool IsTrueType() const = 0;
    GTextColumnView* View() const;
    int RowHeight() const;

    GArray<GString> m_items;
    int16_t m_top = 0;
    int16_t m_lastRow = 0;
    int16_t m_visibleRows = 0;
    int16_t m_itemIndex = 0;
    int m_selection = 1;
    int m_measured = 0;
    GString m_keptName;
    GString m_keptText;
};

class GStTtfTextColumn : public GBaseTextColumn {
public:
    GCString GetClassId() const override { return "GStTtfTextColumn"; }
    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

protected:
    bool IsTrueType() const override { return true; }
};

class GStBmpTextColumn : public GBaseTextColumn {
public:
    GCString GetClassId() const override { return "GStBmpTextColumn"; }
    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);

protected:
    bool IsTrueType() const override { return false; }
};

// The highlight beneath a column's rows: placed from the animator's
// position, the offset and the row's y.
class GColumnHighlight {
public:
    GSprite sprite;
    int offsetX = 0;
    int offsetY = 0;
    int shown = 0;
    int16_t y = 0;

    void Set(int16_t rowY, int isShown, int visible, int originX, int originY);
    void Place(int originX, int originY);
    // Hidden for looks 0 and 2, back for 1 and 5 when shown; alpha 128 for
    // look 3, 255 for look 4.
    void Look(int16_t code);
    // An image of the size in the colour, opaque, in a free dynamic slot,
    // shown by the sprite; the slot, or -1.
    int Generate(GBitmapStore* store, int width, int height, uint32_t colour);
    void Free(GBitmapStore* store, int16_t* slot);
};

// What both column animators add to their label: the highlight beneath the
// rows and the selected row.
template <class Label>
class GHighlightedLabel : public Label, public GTextColumnView {
public:
    void SetPos(int16_t x, int16_t y) override {
        Label::SetPos(x, y);
        m_highlight.Place(x, y);
    }
    void SetAnimState(int16_t code) override {
        Label::SetAnimState(code);
        m_highlight.Look(code);
    }
    void SetSelectedRow(int16_t row) override { m_selectedRow = row; }
    void SetHighlight(int16_t y, int shown, int visible) override {
        m_highlight.Set(y, shown, visible, this->m_x, this->m_y);
    }
    const GSprite& GetHighlight() const { return m_highlight.sprite; }
    int GetHighlightSlot() const { return m_highlightSlot; }
    int16_t GetSelectedRow() const { return m_selectedRow; }

protected:
    GColumnHighlight m_highlight;
    int16_t m_selectedRow = -1;
    int16_t m_highlightSlot = -1;  // the generated highlight's slot
};

class GStTtfTextColumnAnimator : public GHighlightedLabel<GStTtfTextLabelAnimator> {
public:
    static constexpr const char* kClassId = "GStTtfTextColumnAnimator";

    ~GStTtfTextColumnAnimator() override;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAlpha(uint8_t alpha) override;
    int SaveToXml(GXmlNode* node) override;
    uint32_t GetLineColor(int line) const override;

    GRect GetTextArea() const override { return GetTextBox(); }
    int GetRowHeight() const override { return GetFixedHeight(); }
    void SetRows(const GArray<GString>& rows) override { GStTtfTextLabelAnimator::SetRows(rows); }
    int IsTextPending() const override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAnimState(int16_t code) override;

    void SetHighlightAlpha(int alpha) { m_highlight.sprite.alpha = uint8_t(alpha); }
    // Shown rows drawn in the "ColorGrey" colour (menu items that cannot be
    // chosen); the rows show it from the next rendering on.
    void SetRowGreyed(int row, bool greyed);
    bool IsRowGreyed(int row) const;
    // With "ColorBg", an opaque block of that colour lies beneath the rows
    // shown, as wide as the text area: a column that makes its own panel
    // (a pop-up menu of any length).
    const GSprite& GetBackground() const { return m_back.sprite; }
    int GetBackgroundSlot() const { return m_backSlot; }
    // Always 1. With "Ellipsis" a row wider than the column ends in an
    // ellipsis (the label's frame, as wide as the column); without it the
    // column's edge cuts the row.
    int LoadXml(GXmlNode* element, GInterface* root);

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

protected:
    // The text, then the generated highlight: one line step high, as wide
    // as the text image.
    void Render() override;

private:
    // The block beneath the rows, made again when their count changes.
    void RenderBackground();

    uint32_t m_colorBgSel = 0;
    uint32_t m_colorFontSel = 0;
    int16_t m_itemHeight = 25;
    int m_bgAlpha = 255;
    int m_hasBack = 0;
    uint32_t m_colorBg = 0;
    uint32_t m_colorGrey = 0x808080;
    GColumnHighlight m_back;
    int16_t m_backSlot = -1;
    GArray<uint8_t> m_greyed;  // by shown row
};

class GStBmpTextColumnAnimator : public GHighlightedLabel<GStBmpTextLabelAnimator> {
public:
    static constexpr const char* kClassId = "GStBmpTextColumnAnimator";

    ~GStBmpTextColumnAnimator() override;

    GCString GetClassId() const override { return kClassId; }
    // Makes the generated highlight again when a removal freed it.
    void AddToScreen(GScreen* screen) override;
    // Frees the generated highlight.
    void RemoveFromScreen(GScreen* screen) override;
    void SetAlpha(uint8_t alpha) override;
    int SaveToXml(GXmlNode* node) override;

    GRect GetTextArea() const override { return m_bounds; }
    int GetRowHeight() const override { return m_itemHeight; }
    void SetRows(const GArray<GString>& rows) override;

    void SetAlphaAll(uint8_t alpha);
    uint32_t GetHighlightColor(int ignored) const { return (void)ignored, m_highlightColour; }
    int16_t GetItemHeight() const { return m_itemHeight; }
    // Fails when the label cannot be made (no bitmap font).
    int LoadXml(GXmlNode* element, GInterface* root);

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    int16_t m_itemWidth = 100;
    int16_t m_itemHeight = 50;
    uint32_t m_highlightColour = 0xFFFFFFFF;
    int m_generated = 0;
    uint8_t m_alpha = 255;
    GBitmapStore* m_store = nullptr;
    GString m_highlightName;
    int m_maxChar = 25;
};
