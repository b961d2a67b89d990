/*
 * Implements list columns whose items an animator draws one window at a time, plus the TrueType
 * and bitmap-font animators that draw them. The column keeps the items, the top index, the current
 * item and the count of whole rows. Refresh cuts the window out of the items and hands it to the
 * animator through GTextColumnView, together with the selected row and the highlight's y. Each
 * animator gets that interface by mixing GHighlightedLabel into its label. Rows are measured on
 * the first Unfocus or StartAppear. Each animator owns a highlight sprite, either a named bitmap
 * or an image generated in a bitmap-store slot that is freed when it leaves a screen; the TrueType
 * one also generates a background block and can grey rows.
 */
#include "gui/controls/GTextColumn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GFill.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GStandardControls.h"
#include "gui/fonts/GBmpFont.h"

// --- GBaseTextColumn ---

GBaseTextColumn::GBaseTextColumn() {
    m_focusable = 1;
    // Up and Down reach the column once a click made it the keyboard control.
    m_wantsKeyboard = 1;
}

// Null when there is no animator or it does not implement GTextColumnView; each caller checks for
// that.
GTextColumnView* GBaseTextColumn::View() const { return dynamic_cast<GTextColumnView*>(m_animator); }

int GBaseTextColumn::RowHeight() const {
    const GTextColumnView* view = View();
    const int height = view ? view->GetRowHeight() : 0;
    // Falls back to kDefaultRowHeight, so Refresh and MoveSelection never divide by zero.
    return height ? height : kDefaultRowHeight;
}

void GBaseTextColumn::RemoveItem(int index) {
    if (index >= 0 && index < GetItemCount()) m_items.RemoveRange(uint32_t(index), 1);
}

GString GBaseTextColumn::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[uint32_t(index)] : GString();
}

void GBaseTextColumn::SetItemIndex(int index) {
    if (index >= 0 && index < GetItemCount()) m_itemIndex = int16_t(index);
}

void GBaseTextColumn::Refresh() {
    GTextColumnView* view = View();
    if (!view) return;
    const int count = GetItemCount();
    const int rowHeight = RowHeight();
    const int areaHeight = view->GetTextArea().Height();
    // Whole rows only: a 110 px area with 25 px rows gives 4. The 10 px left over is more than 2,
    // so a TrueType column also hands over a fifth row.
    m_visibleRows = int16_t(areaHeight / rowHeight);
    int last = m_top + m_visibleRows - 1;
    // A TrueType column draws the partly visible row below the whole ones.
    if (IsTrueType() && areaHeight % rowHeight > 2) ++last;
    // Clamping to the last item can leave last below m_top (an empty list gives -1), which leaves
    // the row list empty.
    if (last >= count) last = count - 1;
    m_lastRow = int16_t(last);
    GArray<GString> rows;
    for (int i = m_top; i <= last; ++i) rows.PushBack(m_items[uint32_t(i)]);
    // Keeps the current item inside a list that shrank; an empty list sets it to -1, which
    // MoveSelection later treats as 0.
    if (m_itemIndex > count - 1) m_itemIndex = int16_t(count - 1);
    const int row = m_itemIndex - m_top;
    // The highlight appears only on a whole row, never on the partly visible TrueType row. Its y
    // is the row times the row height, so row 2 of 25 px rows sits at 50.
    if (m_selection && row >= 0 && row <= m_visibleRows - 1) {
        view->SetSelectedRow(int16_t(row));
        view->SetHighlight(int16_t(row * rowHeight), 1, m_visible);
    } else {
        view->SetSelectedRow(-1);
        view->SetHighlight(0, 0, m_visible);
    }
    // The animator always receives at least one row; an empty list shows blanks.
    if (rows.IsEmpty()) rows.PushBack(GString("   "));
    view->SetRows(rows);
}

int GBaseTextColumn::MoveSelection(int delta) {
    GTextColumnView* view = View();
    if (IsTrueType()) {
        // One move per presented frame: a held key does not run ahead.
        if (view && view->IsTextPending()) return 0;
    } else {
        if (!view) return 0;
        // The bitmap column recounts whole rows from the current text area, so the window rule
        // below uses the present size.
        m_visibleRows = int16_t(view->GetTextArea().Height() / RowHeight());
    }
    const int old = m_itemIndex;
    if (delta == 0) return 0;
    // The -1 that Refresh leaves for an empty list counts as the first item.
    if (m_itemIndex < 0) m_itemIndex = 0;
    const int count = GetItemCount();
    if (m_itemIndex == 0 && delta < 0) return 0;
    if (m_itemIndex >= count - 1 && delta > 0) return 0;
    // With 10 items, index 8 and delta 5, the index becomes 9.
    m_itemIndex = int16_t(std::max(0, std::min(count - 1, m_itemIndex + delta)));
    // Scrolls just enough to keep the new item among the whole rows: with top 0 and 4 rows, moving
    // to item 4 sets top 1.
    if (m_itemIndex < m_top)
        SetTopIndex(m_itemIndex);
    else if (m_itemIndex > m_top + m_visibleRows - 1)
        SetTopIndex(m_itemIndex - m_visibleRows + 1);
    Refresh();
    // Only a real change is reported, and the owner hears of it after the rows are redrawn. Up and
    // Down still count as handled when the move is refused.
    if (m_itemIndex != old && m_owner) m_owner->OnControlEvent(this);
    return 1;
}

int GBaseTextColumn::Scroll(int delta) {
    const GTextColumnView* view = View();
    if (IsTrueType() && view && view->IsTextPending()) return 0;
    if (delta == 0) return 0;
    if (delta < 0 && m_top <= 0) return 0;
    // Scrolling down stops once the top passes the item count minus the visible rows; SetTopIndex
    // clamps the result anyway.
    if (delta > 0 && m_top > GetItemCount() - m_visibleRows) return 0;
    SetTopIndex(m_top + delta);
    Refresh();
    return 1;
}

void GBaseTextColumn::SetTopIndex(int index) {
    const int count = GetItemCount();
    // Keeps the last window full: 10 items and 4 rows allow a top of at most 6. Fewer items than
    // rows drop below zero and end at 0.
    if (index > count - m_visibleRows) index = count - m_visibleRows;
    // A bitmap column also stays within the items when m_visibleRows is 0 or less.
    if (!IsTrueType() && index > count - 1) index = count - 1;
    if (index < 0) index = 0;
    m_top = int16_t(index);
}

void GBaseTextColumn::EnsureItemVisible() {
    // Applies the same window rule as MoveSelection but without redrawing, so callers call
    // Refresh.
    if (m_itemIndex < m_top) SetTopIndex(m_itemIndex);
    if (m_itemIndex > m_top + m_visibleRows - 1) SetTopIndex(m_itemIndex - m_visibleRows + 1);
}

int16_t GBaseTextColumn::GetItemAt(int x, int y) const {
    (void)x;
    const GTextColumnView* view = View();
    const int rowHeight = view ? view->GetRowHeight() : 0;
    // Uses the animator's own row height rather than the default, so an unset height yields -1.
    if (!m_animator || rowHeight == 0) return -1;
    // x is ignored because every row spans the column. With the animator at y 100, 25 px rows and
    // top 3, y 160 gives 60 / 25 = 2, so item 5.
    const int index = (y - m_animator->GetPos().y) / rowHeight + m_top;
    return int16_t(index >= 0 && index < GetItemCount() ? index : -1);
}

void GBaseTextColumn::MeasureRows() {
    GTextColumnView* view = View();
    // A TrueType column without a view stays unmeasured, so the next Unfocus or StartAppear tries
    // again.
    if (IsTrueType() && !view) return;
    m_measured = 1;
    Refresh();
    // Recounts whole rows from the view's height only when it is set; otherwise the count Refresh
    // made from the default height stands.
    if (IsTrueType() && view->GetRowHeight() != 0)
        m_visibleRows = int16_t(view->GetTextArea().Height() / view->GetRowHeight());
}

int GBaseTextColumn::OnKeyDown(int key) {
    // Up and Down report the key as handled even when the move is refused at an end of the list.
    switch (VirtualKeyToKeyCode(key)) {
        case kKeyUp: MoveSelection(-1); return 1;
        case kKeyDown: MoveSelection(1); return 1;
        case kKeyLeft:
        // Left and Right are claimed as handled with no effect; other keys return 0.
        case kKeyRight: return 1;
        default: return 0;
    }
}

int GBaseTextColumn::OnLButtonDown(int x, int y) {
    // Every click is claimed, even one outside the column or on the current item.
    if (!m_animator || !m_animator->HitTest(x, y)) return 1;
    const int index = GetItemAt(x, y);
    if (index < 0 || index == m_itemIndex) return 1;
    m_itemIndex = int16_t(index);
    // A click on the partly visible last row scrolls it into view.
    if (m_visibleRows > 0 && m_itemIndex > m_top + m_visibleRows - 1) m_top = int16_t(m_itemIndex - m_visibleRows + 1);
    Refresh();
    // Only the TrueType column reports a click to its owner; the bitmap column just redraws.
    if (IsTrueType() && m_owner) m_owner->OnControlEvent(this);
    return 1;
}

void GBaseTextColumn::Unfocus() {
    // m_measured makes the measuring happen only once.
    if (!m_measured) MeasureRows();
    if (!m_enabled) SetEnabled(1);
    if (!m_visible) SetVisible(1);
    if (m_hover) SetHover(0);
}

void GBaseTextColumn::StartAppear() {
    if (!m_measured) MeasureRows();
    if (!m_visible) SetVisible(1);
    GTextLabel::StartAppear();
}

void GBaseTextColumn::LoadXml(GXmlNode* element) {
    ReadControlXml(this, element);
    if (!element) return;
    m_keptName = element->GetAttrString("Name", "");
    SetItemIndex(element->GetAttrInt("ItemIndex", 0));
    SetSelection(element->GetAttrInt("Selection", 1));
    // Items come from splitting Text at the two-character sequence backslash n. Name and Text are
    // kept raw, so SaveToXml writes back what was read, not items added or removed by code since.
    m_keptText = element->GetAttrString("Text", "");
    for (const GString& item : m_keptText.Split(GString("\\n"))) AddItem(item);
}

int GBaseTextColumn::SaveToXml(GXmlNode* node) {
    if (!node || !GBaseControl::SaveToXml(node)) return 0;
    node->SetAttrString("Name", m_keptName);
    // ItemIndex and Selection are written with their current values.
    node->SetAttrInt("ItemIndex", GetItemIndex());
    node->SetAttrInt("Selection", GetSelection());
    node->SetAttrString("Text", m_keptText);
    return 1;
}

namespace {
// Returns null only when allocation fails.
template <class Column>
GBaseControl* MakeColumn(GXmlNode* element) {
    auto* column = new (std::nothrow) Column;
    if (column) column->LoadXml(element);
    return column;
}
}  // namespace

GBaseControl* GStTtfTextColumn::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    return MakeColumn<GStTtfTextColumn>(element);
}

GBaseControl* GStBmpTextColumn::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    return MakeColumn<GStBmpTextColumn>(element);
}

// --- GColumnHighlight ---

void GColumnHighlight::Set(int16_t rowY, int isShown, int visible, int originX, int originY) {
    // y is remembered only while the control is visible, so a later Place puts the highlight back
    // at the last visible row. The sprite still moves to the given row and shows only when both
    // flags are set.
    if (visible) y = rowY;
    MoveSprite(&sprite, originX + offsetX, originY + rowY + offsetY, GSprite::kHotTopLeft);
    sprite.visible = isShown && visible ? 1 : 0;
    shown = isShown;
}

void GColumnHighlight::Place(int originX, int originY) {
    MoveSprite(&sprite, originX + offsetX, originY + y + offsetY, GSprite::kHotTopLeft);
}

void GColumnHighlight::Look(int16_t code) {
    switch (code) {
        case 0:
        case 2: sprite.visible = 0; break;
        case 1:
        case 5:
            // Looks 1 and 5 restore the sprite only if the last Set asked for it to be shown, so a
            // hidden highlight stays hidden.
            if (shown) sprite.visible = 1;
            break;
        case 3: sprite.alpha = 128; break;
        case 4: sprite.alpha = 255; break;
        default: break;
    }
}

int GColumnHighlight::Generate(GBitmapStore* store, int width, int height, uint32_t colour) {
    if (!store) return -1;
    // A zero or negative size still makes a 1x1 image, so the store is never asked for an empty
    // one.
    const int slot = store->CreateImage(std::max(width, 1), std::max(height, 1), 0, 3, nullptr, nullptr, -1);
    GImage* image = slot >= 0 ? store->GetSlotTable()->GetImage(slot) : nullptr;
    if (!image) return -1;
    FillImage(image, colour);
    // Clears one alpha byte per pixel; the size_t product avoids int overflow on large images.
    std::memset(image->Alpha(), 0, size_t(image->Width()) * size_t(image->Height()));
    // Generated slots are numbered after the store's bitmaps, so the sprite's frame is the slot
    // plus that count.
    SetSpriteFrame(&sprite, slot + store->GetBitmapCount());
    // A prevFrame of -1 differs from the new frame, so the sprite counts as changed by the same
    // test that IsTextPending uses.
    sprite.prevFrame = GFixed(-1);
    return slot;
}

void GColumnHighlight::Free(GBitmapStore* store, int16_t* slot) {
    // Free resets the slot to -1, so a second Free, as the destructor may do after
    // RemoveFromScreen, does nothing.
    if (*slot >= 0 && store) store->FreeBitmap(*slot);
    if (*slot >= 0) SetSpriteFrame(&sprite, -1);
    *slot = -1;
}

// --- GStTtfTextColumnAnimator ---

GStTtfTextColumnAnimator::~GStTtfTextColumnAnimator() {
    // A highlight taken from FrameSel keeps slot -1, so nothing is freed for it here.
    m_highlight.Free(m_store, &m_highlightSlot);
    m_back.Free(m_store, &m_backSlot);
}

int GStTtfTextColumnAnimator::LoadXml(GXmlNode* element, GInterface* root) {
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    SetXmlNode(element);
    // A missing element leaves the defaults in place and still reports success.
    if (!element) return 1;
    const int16_t x = int16_t(element->GetAttrInt("Pos_x", 0)), y = int16_t(element->GetAttrInt("Pos_y", 0));
    const int width = element->GetAttrInt("Width", 100), height = element->GetAttrInt("Height", 100);
    GRect box;
    box.SetPosSize(x, y, width, height);
    SetBounds(GRect(x, y, int16_t(x + width), int16_t(y + height)));
    SetAlign(element->GetAttrInt("AlignText", 0), 0);
    m_itemHeight = int16_t(element->GetAttrInt("ItemHeight", 25));
    // ItemHeight becomes the label's fixed line step, which GetRowHeight hands to the column.
    SetFixedHeight(m_itemHeight);
    m_colorBgSel = uint32_t(element->GetAttrInt("ColorBgSel", 0));
    m_colorFontSel = uint32_t(element->GetAttrInt("ColorFontSel", 0));
    SetNameString(element->GetAttrString("FrameSel", ""));
    m_highlight.sprite.alpha = 255;
    // With FrameSel the highlight shows that named bitmap, and Render never generates one.
    if (!GetName().IsEmpty() && store) SetSpriteFrame(&m_highlight.sprite, store->FindBitmap(GetName().CStr(), 0, -1));
    m_highlight.offsetX = element->GetAttrInt("SelectionDirX", 0);
    m_highlight.offsetY = element->GetAttrInt("SelectionDirY", 0);
    m_bgAlpha = element->GetAttrInt("ColorBgAlpha", 255);
    SetHighlightAlpha(m_bgAlpha);
    // ColorBg's presence is tested as a string because 0 is a valid colour and cannot mark its
    // absence.
    m_hasBack = element->GetAttrString("ColorBg", "").IsEmpty() ? 0 : 1;
    m_colorBg = uint32_t(element->GetAttrInt("ColorBg", 0));
    m_colorGrey = uint32_t(element->GetAttrInt("ColorGrey", 0x808080));
    m_back.sprite.alpha = 255;
    // caption and fontName must stay alive until Init, because settings holds only their character
    // pointers.
    const GString caption = element->GetAttrString("Caption", "");
    const GString fontName = element->GetAttrString("Fontname", "");
    GTtfLabelSettings settings;
    settings.store = store;
    settings.dictionary = root ? root->GetDictionary() : nullptr;
    settings.position = GPoint(x, y);
    settings.caption = caption.CStr();
    settings.colour = uint32_t(element->GetAttrInt("Color0", 255));
    settings.fontName = fontName.CStr();
    settings.fontSize = int16_t(element->GetAttrInt("Fontsize", 0));
    // A width or height of 1 or less gives no text box.
    settings.textBox = width > 1 && height > 1 ? &box : nullptr;
    // "Ellipsis" ends a row wider than the column in an ellipsis instead of
    // cutting it at the column's edge.
    if (element->GetAttrInt("Ellipsis", 0)) SetFrame(width, 0);
    Init(settings);
    // Look 0 starts the highlight hidden.
    SetAnimState(0);
    return 1;
}

void GStTtfTextColumnAnimator::Render() {
    GStTtfTextLabelAnimator::Render();
    RenderBackground();
    // No highlight is generated when FrameSel names a bitmap, when there is no store, or when
    // there is no text image yet.
    if (!GetName().IsEmpty() || !m_store || !m_image) return;
    const int width = m_image->Width(), height = m_fixedHeight;
    const GImage* generated = m_highlightSlot >= 0 ? m_store->GetSlotTable()->GetImage(m_highlightSlot) : nullptr;
    // A size change, such as a wider text image, frees the old image and makes a new one. The
    // height is compared under Generate's at-least-1 rule, so a zero line step does not remake the
    // image every frame.
    if (generated && (generated->Width() != width || generated->Height() != std::max(height, 1)))
        m_highlight.Free(m_store, &m_highlightSlot);
    if (m_highlightSlot < 0) m_highlightSlot = int16_t(m_highlight.Generate(m_store, width, height, m_colorBgSel));
}

uint32_t GStTtfTextColumnAnimator::GetLineColor(int line) const {
    // Grey wins over selection, so a greyed selected row stays grey.
    if (IsRowGreyed(line)) return m_colorGrey;
    return line == m_selectedRow ? m_colorFontSel : m_colour;
}

void GStTtfTextColumnAnimator::SetRowGreyed(int row, bool greyed) {
    // Rows beyond the int16 range are ignored; the flag array grows with zeros up to the row.
    if (row < 0 || row > 0x7FFF) return;
    while (int(m_greyed.Count()) <= row)
        if (!m_greyed.Add(0)) return;  // no memory for the row: it stays as it was
    m_greyed[uint32_t(row)] = greyed ? 1 : 0;
}

bool GStTtfTextColumnAnimator::IsRowGreyed(int row) const {
    return row >= 0 && row < int(m_greyed.Count()) && m_greyed[uint32_t(row)];
}

void GStTtfTextColumnAnimator::RenderBackground() {
    if (!m_hasBack || !m_store) return;
    // Rows come from the row list when the label uses one, else a non-empty caption counts as one
    // row. Four rows of 25 px give a 100 px block.
    const int rows = m_useRows ? int(m_rows.Count()) : (m_caption.IsEmpty() ? 0 : 1);
    const int width = m_image ? m_image->Width() : m_textBox.Width(), height = rows * std::max<int>(m_fixedHeight, 1);
    const GImage* made = m_backSlot >= 0 ? m_store->GetSlotTable()->GetImage(m_backSlot) : nullptr;
    if (made && (made->Width() != width || made->Height() != height)) m_back.Free(m_store, &m_backSlot);
    m_back.shown = rows > 0 ? 1 : 0;
    if (rows > 0 && m_backSlot < 0) m_backSlot = int16_t(m_back.Generate(m_store, width, height, m_colorBg));
    m_back.Place(m_x, m_y);
    const GSprite* text = GetSprite();
    // The block follows the text sprite: it is hidden while the text is hidden or when no image
    // could be made.
    m_back.sprite.visible = m_back.shown && m_backSlot >= 0 && text && text->visible ? 1 : 0;
}

void GStTtfTextColumnAnimator::SetPos(int16_t x, int16_t y) {
    // The rows' area moves with the column.
    const int dx = x - m_x, dy = y - m_y;
    m_textBox = GRect(int16_t(m_textBox.left + dx), int16_t(m_textBox.top + dy), int16_t(m_textBox.right + dx),
                      int16_t(m_textBox.bottom + dy));
    GHighlightedLabel<GStTtfTextLabelAnimator>::SetPos(x, y);
    m_back.Place(x, y);
}

void GStTtfTextColumnAnimator::SetAnimState(int16_t code) {
    GHighlightedLabel<GStTtfTextLabelAnimator>::SetAnimState(code);
    // Without a generated block there is nothing to show or hide.
    if (m_backSlot < 0) return;
    const GSprite* text = GetSprite();
    m_back.sprite.visible = m_back.shown && text && text->visible ? 1 : 0;
}

int GStTtfTextColumnAnimator::IsTextPending() const {
    const GSprite* sprite = GetSprite();
    // A hidden text never counts as pending, so keys are not held back while the column is
    // invisible.
    return sprite && sprite->visible && ToInt(sprite->prevFrame) != ToInt(sprite->frame);
}

void GStTtfTextColumnAnimator::SetAlpha(uint8_t alpha) {
    // The highlight takes the label's alpha; the background keeps its own.
    m_highlight.sprite.alpha = alpha;
    GStTtfTextLabelAnimator::SetAlpha(alpha);
}

void GStTtfTextColumnAnimator::AddToScreen(GScreen* screen) {
    // Sprites join the screen in the order background, highlight, label; RemoveFromScreen takes
    // them off in reverse.
    if (screen && m_hasBack) screen->AddSprite(&m_back.sprite);
    if (screen) screen->AddSprite(&m_highlight.sprite);
    GStTtfTextLabelAnimator::AddToScreen(screen);
}

void GStTtfTextColumnAnimator::RemoveFromScreen(GScreen* screen) {
    GStTtfTextLabelAnimator::RemoveFromScreen(screen);
    if (screen) screen->RemoveSprite(&m_highlight.sprite);
    if (screen && m_hasBack) screen->RemoveSprite(&m_back.sprite);
    // Made again with the text when the column next joins a screen.
    if (GetName().IsEmpty()) m_highlight.Free(m_store, &m_highlightSlot);
    // The background is always freed; RenderBackground makes it again once rows exist.
    m_back.Free(m_store, &m_backSlot);
}

int GStTtfTextColumnAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    char text[16];
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    node->SetAttrInt("Width", m_bounds.Width() + 1);
    node->SetAttrInt("Height", m_bounds.Height() + 1);
    node->SetAttrInt("Fontsize", m_fontSize);
    node->SetAttrInt("AlignText", m_alignText);
    node->SetAttrInt("ItemHeight", m_itemHeight);
    // Colours are written as hex text; the 16-byte buffer holds 0x plus 8 digits and the
    // terminator.
    std::snprintf(text, sizeof text, "0x%X", unsigned(m_colorBgSel));
    node->SetAttrString("ColorBgSel", GString(text));
    std::snprintf(text, sizeof text, "0x%X", unsigned(m_colorFontSel));
    node->SetAttrString("ColorFontSel", GString(text));
    node->SetAttrString("FrameSel", GetName());
    node->SetAttrInt("SelectionDirX", m_highlight.offsetX);
    node->SetAttrInt("SelectionDirY", m_highlight.offsetY);
    node->SetAttrInt("ColorBgAlpha", m_bgAlpha);
    std::snprintf(text, sizeof text, "0x%X", unsigned(m_colour));
    node->SetAttrString("Color0", GString(text));
    // ColorGrey is written only with a background, so a column without ColorBg reloads with the
    // default grey.
    if (m_hasBack) {
        std::snprintf(text, sizeof text, "0x%X", unsigned(m_colorBg));
        node->SetAttrString("ColorBg", GString(text));
        std::snprintf(text, sizeof text, "0x%X", unsigned(m_colorGrey));
        node->SetAttrString("ColorGrey", GString(text));
    }
    node->SetAttrString("Caption", m_captionKey);
    node->SetAttrString("Fontname", m_fontName);
    return 1;
}

GCAnimator* GStTtfTextColumnAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    // LoadXml always returns 1, so only a failed allocation yields null.
    auto* animator = new (std::nothrow) GStTtfTextColumnAnimator;
    if (animator) animator->LoadXml(element, root);
    return animator;
}

// --- GStBmpTextColumnAnimator ---

GStBmpTextColumnAnimator::~GStBmpTextColumnAnimator() {
    // Only a generated highlight belongs to this animator; a bitmap found by ID is left in the
    // store.
    if (m_generated) m_highlight.Free(m_store, &m_highlightSlot);
}

int GStBmpTextColumnAnimator::LoadXml(GXmlNode* element, GInterface* root) {
    m_store = root ? root->GetBitmapStore() : nullptr;
    SetXmlNode(element);
    // A missing element counts as a failure here, and CreateFromXml then deletes the animator.
    if (!element) return 0;
    const int16_t x = int16_t(element->GetAttrInt("Pos_x", 0)), y = int16_t(element->GetAttrInt("Pos_y", 0));
    const int width = element->GetAttrInt("Width", 100), height = element->GetAttrInt("Height", 100);
    const GRect bounds(x, y, int16_t(x + width), int16_t(y + height));
    m_itemWidth = int16_t(element->GetAttrInt("ItemWidth", 100));
    m_itemHeight = int16_t(element->GetAttrInt("ItemHeight", 50));
    // The -1 default gives 0xFFFFFFFF, the same bits SaveToXml writes back through int32.
    m_highlightColour = uint32_t(element->GetAttrInt("Color0", -1));
    SetAlphaAll(uint8_t(element->GetAttrInt("Alpha", 255)));
    GBmpTextFormat format;
    format.Align = uint8_t(element->GetAttrInt("AlignText", 0));
    format.SpaceSize = int8_t(element->GetAttrInt("SpaceSize", 5));
    format.UnderLineDistance = int8_t(element->GetAttrInt("UnderlineDistance", 0));
    format.Distance = int8_t(element->GetAttrInt("Distance", 0));
    m_highlightName = element->GetAttrString("ID", "");
    m_highlight.offsetX = element->GetAttrInt("HL_OffsetX", 0);
    m_highlight.offsetY = element->GetAttrInt("HL_OffsetY", 0);
    m_maxChar = element->GetAttrInt("MaxChar", 25);
    m_translate = 0;
    GBmpLabelSettings settings;
    settings.position = GPoint(x, y);
    settings.colour = uint32_t(element->GetAttrInt("Color1", 0));
    settings.font = FindBmpFont(element, root ? root->GetBmpFontManager() : nullptr);
    settings.maxCharacters = m_maxChar;
    settings.format = format;
    settings.bounds = &bounds;
    const int result = InitCommon(settings);
    // SetPos also places the highlight, using the offsets read above.
    SetPos(x, y);
    // A bitmap named by ID is used as it is; otherwise an image of the item size in Color0 is
    // generated and marked as owned.
    const int found = !m_highlightName.IsEmpty() && m_store ? m_store->FindBitmap(m_highlightName.CStr(), 0, -1) : -1;
    if (found >= 0) {
        SetSpriteFrame(&m_highlight.sprite, found);
    } else {
        m_generated = 1;
        m_highlightSlot = int16_t(m_highlight.Generate(m_store, m_itemWidth, m_itemHeight, m_highlightColour));
    }
    SetAnimState(0);
    return result;
}

void GStBmpTextColumnAnimator::SetRows(const GArray<GString>& rows) {
    // Without a text object the rows are dropped.
    if (m_text) m_text->SetLines(rows);
}

void GStBmpTextColumnAnimator::SetAlpha(uint8_t alpha) {
    // The highlight never shows above its configured alpha.
    SetSpriteAlpha(&m_highlight.sprite, m_store, alpha <= m_alpha ? alpha : m_highlight.sprite.alpha);
    GStBmpTextLabelAnimator::SetAlpha(alpha);
}

void GStBmpTextColumnAnimator::SetAlphaAll(uint8_t alpha) {
    m_alpha = alpha;
    m_highlight.sprite.alpha = alpha;
}

void GStBmpTextColumnAnimator::AddToScreen(GScreen* screen) {
    // A removal let the generated highlight go: a slot that may have been
    // given to another owner since is never shown again.
    if (m_generated && m_highlightSlot < 0)
        m_highlightSlot = int16_t(m_highlight.Generate(m_store, m_itemWidth, m_itemHeight, m_highlightColour));
    if (screen) screen->AddSprite(&m_highlight.sprite);
    GStBmpTextLabelAnimator::AddToScreen(screen);
}

void GStBmpTextColumnAnimator::RemoveFromScreen(GScreen* screen) {
    GStBmpTextLabelAnimator::RemoveFromScreen(screen);
    if (screen) screen->RemoveSprite(&m_highlight.sprite);
    if (m_generated) m_highlight.Free(m_store, &m_highlightSlot);
}

int GStBmpTextColumnAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    node->SetAttrInt("Width", m_bounds.Width());
    node->SetAttrInt("Height", m_bounds.Height());
    node->SetAttrInt("ItemWidth", m_itemWidth);
    node->SetAttrInt("ItemHeight", m_itemHeight);
    node->SetAttrInt("Color0", int32_t(m_highlightColour));
    node->SetAttrInt("Alpha", m_alpha);
    // Without a text object the default format and colour 0 are written.
    const GBmpTextFormat format = m_text ? m_text->GetFormat() : GBmpTextFormat();
    node->SetAttrInt("AlignText", format.Align);
    node->SetAttrInt("SpaceSize", format.SpaceSize);
    node->SetAttrInt("UnderlineDistance", format.UnderLineDistance);
    node->SetAttrInt("Distance", format.Distance);
    node->SetAttrString("Fontname", BmpFontName(m_font));
    node->SetAttrString("ID", m_highlightName);
    node->SetAttrInt("HL_OffsetX", m_highlight.offsetX);
    node->SetAttrInt("HL_OffsetY", m_highlight.offsetY);
    node->SetAttrInt("Color1", int32_t(m_text ? m_text->GetColor() : 0));
    node->SetAttrInt("MaxChar", m_maxChar);
    return 1;
}

GCAnimator* GStBmpTextColumnAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStBmpTextColumnAnimator;
    // A failed load deletes the half-made animator, so callers see null.
    if (animator && !animator->LoadXml(element, root)) {
        delete animator;
        return nullptr;
    }
    return animator;
}
