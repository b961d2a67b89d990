/*
 * Implements a one-line text edit: a control that applies the editing rules, and two animators
 * that hold the text, the caret index and the window of shown characters, and draw them with a
 * TrueType label or a bitmap glyph row plus a blinking caret sprite. Key, character, paste and
 * click events reach GTextEdit, which acts only while it is the process's single active edit (the
 * static s_activeEdit). It edits a copy of the animator's text, passes it back through SetText
 * (which tells the owner and posts OnChange), then moves the caret. Inside the animator, SetText
 * and SetCaretPos go through ScrollTo, which refills the shown window via SetShownText, and
 * PlaceCaret, which moves the caret sprite. Loading must run ReadKeys, Setup, font setup, SetPos,
 * SetText, InitCaret and SetCaretPos(-1) in that order. AddToScreen rebuilds the drawn caret image
 * that RemoveFromScreen freed.
 */
#include "gui/controls/GTextEdit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/GDictionary.h"
#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GBmpTextAnimators.h"
#include "gui/controls/GStandardControls.h"
#include "gui/fonts/GBmpFont.h"

namespace {
// Look codes for SetAnimState and TextLook; 3 and 5 equal GTextEdit's kEditDisabled and
// kEditNormal.
enum : int16_t { kEditHidden = 0, kEditDimmed = 3, kEditShown = 5 };

// Upper-case hex with a 0x prefix, e.g. 0xFF8000 gives "0xFF8000"; 16 bytes hold "0x", eight
// digits and the terminator.
GString HexColour(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(colour));
    return GString(text);
}

// One row holding the text as it stands: a backslash and n typed into an
// edit stay two characters.
GArray<GString> OneRow(const GString& text) {
    GArray<GString> rows;
    rows.PushBack(text);
    return rows;
}
}  // namespace

// --- GCaretSprite ---

int GCaretSprite::Init(const GCaretSettings& s) {
    // Any slot from an earlier Init is released first, so re-initialising does not keep a second
    // drawn image.
    FreeBitmap();
    m_store = s.store;
    // The box may leave no room between its margins: the caret keeps one row.
    m_height = std::max<int16_t>(1, s.height);
    m_colour = s.colour;
    m_drawn = s.bitmap == -1;
    alpha = 255;
    // For a store picture the frame is the bitmap index itself; for a drawn caret BuildImage
    // replaces it with the dynamic slot's frame.
    frame = GFixed(s.bitmap);
    if (m_drawn) BuildImage(s.colour);
    // The caret does not blink until StartBlink is called.
    m_counter = 0;
    m_period = kBlinkPeriod;
    m_blinking = 0;
    return 1;
}

void GCaretSprite::BuildImage(uint32_t colour) {
    if (!m_store) return;
    // Reuses the slot already held, or passes -1 to take a new one; the other arguments go to the
    // store unchanged.
    const int slot = m_store->CreateImage(3, m_height, 0, 2, nullptr, nullptr, m_slot >= 0 ? m_slot : -1);
    GImage* image = slot >= 0 ? m_store->GetSlotTable()->GetImage(slot) : nullptr;
    // On failure the caret has neither slot nor frame, so nothing is drawn until Rebuild succeeds.
    if (!image) {
        m_slot = -1;
        frame = GFixed(-1);
        return;
    }
    m_slot = int16_t(slot);
    // Every alpha byte starts at 255 and only column 0 is then set to 0, so column 0 alone differs
    // from the rest.
    std::memset(image->Alpha(), 255, size_t(3) * size_t(m_height));
    std::memset(image->Pixels(), 0, size_t(image->Height()) * size_t(image->Width()) * 3);
    // Column 0, rows 0 .. height - 1: the line, opaque.
    for (int y = 0; y < m_height; ++y) {
        // Rows are strided by the image's own width, which may exceed 3. Bytes are written low
        // byte first: 0xFF8000 stores 0x00, 0x80, 0xFF.
        uint8_t* p = image->Pixels() + (size_t(y) * size_t(image->Width())) * 3;
        p[0] = uint8_t(colour);
        p[1] = uint8_t(colour >> 8);
        p[2] = uint8_t(colour >> 16);
        image->Alpha()[size_t(y) * 3] = 0;
    }
    // Dynamic slots are framed after the store's ordinary bitmaps, hence the bitmap count added to
    // the slot.
    frame = GFixed(m_slot + m_store->GetBitmapCount());
    prevFrame = GFixed(-1);
}

void GCaretSprite::FreeBitmap() {
    if (m_slot >= 0 && m_store) m_store->FreeBitmap(m_slot);
    // A store-picture caret never holds a slot, so its frame survives this call.
    if (m_slot >= 0) frame = GFixed(-1);
    m_slot = -1;
}

void GCaretSprite::Rebuild() {
    // Uses the colour kept by Init; store-picture carets and carets that still hold a slot are
    // left alone.
    if (m_drawn && m_slot < 0) BuildImage(m_colour);
}

void GCaretSprite::SetAlpha(uint8_t a) { SetSpriteAlpha(this, m_store, a); }

void GCaretSprite::Tick() {
    if (!m_blinking) return;
    // The counter is incremented before the test, so with period 10 visibility flips on every 11th
    // tick. Stop hides the caret without resetting the counter.
    if (++m_counter > m_period) {
        visible = visible ? 0 : 1;
        m_counter = 0;
    }
}

// --- GTextEditBaseAnimator ---

void GTextEditBaseAnimator::ReadKeys(GXmlNode* e, Keys* k) {
    k->position = GPoint(e->GetAttrInt("Pos_x", 0), e->GetAttrInt("Pos_y", 0));
    k->width = int16_t(e->GetAttrInt("Width", 100));
    k->height = int16_t(e->GetAttrInt("Height", 20));
    k->caretOffsetX = e->GetAttrInt("iTypeCurOffsetX", 0);
    k->caretOffsetY = e->GetAttrInt("iTypeCurOffsetY", 0);
    static const char* const kTabs[4] = {"TabLeft", "TabRight", "TabTop", "TabBottom"};
    for (int i = 0; i < 4; ++i) k->tabs[i] = int8_t(e->GetAttrInt(kTabs[i], 2));
    // The bounds come from Pos, Width and Height before the Reg keys override the box, so bounds
    // and box can differ.
    k->box.SetPosSize(k->position.x, k->position.y, k->width, k->height);
    // A box needs both sides over 1; otherwise the bounds become an empty rectangle.
    k->hasBox = k->width > 1 && k->height > 1;
    SetBounds(k->hasBox ? k->box : GRect());
    k->box.Set(e->GetAttrInt("Reg_x1", k->box.left), e->GetAttrInt("Reg_y1", k->box.top),
               e->GetAttrInt("Reg_x2", k->box.right), e->GetAttrInt("Reg_y2", k->box.bottom));
    k->background = e->GetAttrString("BackGround", "");
    k->cursor = e->GetAttrString("Cursor", "");
    k->passwordChar = e->GetAttrString("PasswordChar", "");
    k->caretColour = uint32_t(e->GetAttrInt("CursorColor", 0));
    k->fixedHeight = e->GetAttrInt("FixedHeight", -1);
    k->translate = e->GetAttrInt("Translate", 0);
}

// Each margin is checked against the whole side, not against the sum of both margins. With height
// 20, top 25 becomes 2, but top 15 and bottom 15 both stay.
void GTextEditBaseAnimator::Setup(const Keys& k, GBitmapStore* store, int background) {
    m_store = store;
    std::copy(k.tabs, k.tabs + 4, m_tabs);
    // Margins that leave no room in the box become 2.
    if (m_tabs[kTabTop] >= k.height) m_tabs[kTabTop] = 2;
    if (m_tabs[kTabBottom] >= k.height) m_tabs[kTabBottom] = 2;
    if (m_tabs[kTabLeft] >= k.width) m_tabs[kTabLeft] = 2;
    if (m_tabs[kTabRight] >= k.width) m_tabs[kTabRight] = 2;
    m_caretOffsetX = k.caretOffsetX;
    m_caretOffsetY = k.caretOffsetY;
    m_caretPos = 0;
    m_width = k.width;
    m_height = k.height;
    m_box = k.box;
    m_passwordText = k.passwordChar;
    // Only the first character of PasswordChar is used for masking; the whole string is kept for
    // saving.
    m_passwordChar = k.passwordChar.IsEmpty() ? 0 : k.passwordChar.At(0);
    m_backgroundName = k.background;
    m_cursorName = k.cursor;
    m_caretColour = k.caretColour;
    m_fixedHeight = k.fixedHeight;
    m_translate = k.translate;
    // The background sprite exists only when its bitmap was found, so every use checks it.
    if (background != -1) {
        m_background.reset(NewAnimatorSprite());
        SetSpriteFrame(m_background.get(), background);
    }
}

void GTextEditBaseAnimator::InitCaret(int bitmap, uint32_t colour) {
    GCaretSettings s;
    s.store = m_store;
    // With height 20 and margins 2 the caret is 16 rows tall.
    s.height = int16_t(m_height - m_tabs[kTabTop] - m_tabs[kTabBottom]);
    s.bitmap = bitmap;
    s.colour = colour;
    m_caret.Init(s);
}

// Writes the same attribute names ReadKeys reads, with the position from GetPos and the colour as
// a hex string.
void GTextEditBaseAnimator::WriteKeys(GXmlNode* node, const char* classId) const {
    node->SetAttrString("Class", GString(classId));
    static const char* const kTabs[4] = {"TabLeft", "TabRight", "TabTop", "TabBottom"};
    for (int i = 0; i < 4; ++i) node->SetAttrInt(kTabs[i], m_tabs[i]);
    node->SetAttrString("CursorColor", HexColour(m_caretColour));
    node->SetAttrInt("Translate", m_translate);
    node->SetAttrInt("FixedHeight", m_fixedHeight);
    node->SetAttrString("PasswordChar", m_passwordText);
    node->SetAttrString("BackGround", m_backgroundName);
    node->SetAttrString("Cursor", m_cursorName);
    const GPoint pos = GetPos();
    node->SetAttrInt("Pos_x", pos.x);
    node->SetAttrInt("Pos_y", pos.y);
    node->SetAttrInt("Width", m_width);
    node->SetAttrInt("Height", m_height);
    WriteRegionXml(node, m_box);
}

// Index and count are clamped to the text: with "abc", Shown(1, 5) yields two characters. With a
// password character, "abc" gives "**" rather than "bc".
GString GTextEditBaseAnimator::Shown(int index, int count) const {
    const int length = int(m_text.Length());
    index = std::max(index, 0);
    count = std::min(count, length - index);
    if (count <= 0) return GString();
    if (!m_passwordChar) return m_text.Substring(uint32_t(index), uint32_t(count));
    GString shown;
    for (int i = 0; i < count; ++i) shown.AppendChar(m_passwordChar);
    return shown;
}

// Characters are measured one at a time and summed. With 96 pixels available and 10-pixel
// characters, the tenth brings the total to 100 and is dropped, leaving nine shown.
void GTextEditBaseAnimator::ScrollTo(int first) {
    const int available = m_width - m_tabs[kTabLeft] - m_tabs[kTabRight];
    const int length = int(m_text.Length());
    const int from = std::max(first, 0);
    const int most = MaxShown();
    int i = from, taken = 0;
    // MaxShown also caps the window. A start at or past the end shows nothing.
    while (i < length && taken < available && i - from < most) {
        taken += MeasureWidth(Shown(i, 1));
        ++i;
    }
    // A character that does not fit entirely is not shown.
    if (taken > available) --i;
    m_first = int16_t(from);
    m_count = int16_t(std::max(i - from, 0));
    SetShownText(Shown(m_first, m_count));
}

GPoint GTextEditBaseAnimator::CaretOrigin() const {
    const GPoint pos = GetPos();
    return GPoint(pos.x + m_tabs[kTabLeft], pos.y + m_tabs[kTabTop]);
}

// The caret sits after its character, so the width covers the shown text from m_first through
// m_caretPos inclusive. Caret -1, or a caret before the window, gives width 0 at the left margin.
void GTextEditBaseAnimator::PlaceCaret() {
    int w = 0;
    if (m_caretPos >= m_first) w = MeasureWidth(Shown(m_first, m_caretPos - m_first + 1));
    const GPoint origin = CaretOrigin();
    m_caret.x = GFixed(origin.x + w + m_caretOffsetX);
    m_caret.y = GFixed(origin.y + m_caretOffsetY);
}

// Empty text always clamps to -1.
void GTextEditBaseAnimator::SetCaretPos(int position) {
    const int length = int(m_text.Length());
    position = std::max(position, -1);
    if (position >= length) position = length - 1;
    // A caret before the window makes its character the first shown; -1 scrolls to 0.
    if (position < m_first) {
        ScrollTo(position);
    } else if (position >= m_first + m_count) {
        // With window 0..8 (count 9) and position 12, the window first tries to start at 12 - 9 +
        // 1 = 4 so it ends at the caret.
        ScrollTo(std::max(0, position - std::max<int>(m_count, 1) + 1));
        // Wider characters may have come in: on until the caret's is shown.
        while (position >= m_first + m_count && m_first < position) ScrollTo(m_first + 1);
    }
    m_caretPos = int16_t(position);
    PlaceCaret();
}

// The old first index is kept when still inside the new text; the caret is clamped before
// scrolling, then SetCaretPos scrolls again as needed.
void GTextEditBaseAnimator::SetText(const GString& text) {
    const int first = m_first;
    m_text = text;
    const int length = int(m_text.Length());
    if (m_caretPos >= length) m_caretPos = int16_t(length - 1);
    ScrollTo(std::max(0, std::min(first, length - 1)));
    SetCaretPos(m_caretPos);
}

void GTextEditBaseAnimator::PlaceCaretAt(int x, int y) {
    if (m_count <= 0) return;
    const GPoint origin = CaretOrigin();
    // Clicks count from half the box height above the origin down to 1.5 heights below it: height
    // 20 and origin y 102 give rows 92 to 131.
    const int top = origin.y - m_height / 2, bottom = top + 2 * m_height;
    if (y < top || y >= bottom) return;
    // Each character takes the clicks from the middle of the one before it
    // to its own middle; the halves of odd widths leave no gap.
    int left = origin.x, previous = 0;
    for (int i = m_first; i < m_first + m_count; ++i) {
        const int w = MeasureWidth(Shown(i, 1));
        // The lower bound subtracts the larger half of the previous width. With widths 7 and 9
        // from x 10, the first character takes x 10..12 and the second 13..20.
        if (left - (previous - previous / 2) <= x && x < left + w / 2) {
            SetCaretPos(i - 1);
            return;
        }
        left += w;
        previous = w;
    }
    // Past the middle of the last character, inside the box: after it.
    if (x < origin.x || x >= GetPos().x + m_width) return;
    SetCaretPos(m_first + m_count);
}

void GTextEditBaseAnimator::SetActive(int active) {
    // Any non-zero value counts as 1; a repeated value changes nothing.
    active = active ? 1 : 0;
    if (active == m_active) return;
    m_active = active;
    if (active)
        m_caret.StartBlink();
    else
        m_caret.Stop();
}

void GTextEditBaseAnimator::SetAnimState(int16_t code) {
    // Dimmed leaves the background's visibility as it was, and shown does not start the caret;
    // activation alone does that.
    switch (code) {
        case kEditHidden:
            if (m_background) m_background->visible = 0;
            SetActive(0);
            TextLook(code);
            break;
        case kEditDimmed:
            SetActive(0);
            TextLook(code);
            break;
        case kEditShown:
            if (m_background) m_background->visible = 1;
            TextLook(code);
            break;
        default: break;
    }
}

int GTextEditBaseAnimator::Update() {
    UpdateText();
    m_caret.Tick();
    return m_animState;
}

void GTextEditBaseAnimator::AddToScreen(GScreen* screen) {
    if (!screen) return;
    if (m_background) screen->AddSprite(m_background.get());
    // RemoveFromScreen let the drawn caret's image go.
    m_caret.Rebuild();
    screen->AddSprite(&m_caret);
    AttachText(screen);
}

void GTextEditBaseAnimator::RemoveFromScreen(GScreen* screen) {
    if (!screen) return;
    if (m_background) screen->RemoveSprite(m_background.get());
    DetachText(screen);
    screen->RemoveSprite(&m_caret);
    // Only a drawn caret's slot is released; the next AddToScreen makes it again.
    m_caret.FreeBitmap();
}

namespace {
int FindNamedBitmap(GBitmapStore* store, const GString& name) {
    // -1 when the name is empty or there is no store, matching the frame Setup and InitCaret treat
    // as none.
    return !name.IsEmpty() && store ? store->FindBitmap(name.CStr(), 0, -1) : -1;
}

// An edit animator loaded from its element; none when that fails.
template <class Edit>
GCAnimator* MakeEdit(GXmlNode* element, GInterface* root) {
    // Both loaders return 0 only for a null element, so the result is null only for a null element
    // or a failed allocation.
    auto* animator = new (std::nothrow) Edit;
    if (animator && !animator->LoadXml(element, root)) {
        delete animator;
        return nullptr;
    }
    return animator;
}
}  // namespace

// --- GStBMPTextEditAnimator ---

int GStBMPTextEditAnimator::LoadXml(GXmlNode* element, GInterface* root) {
    if (!element) return 0;
    SetXmlNode(element);
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    Keys keys;
    ReadKeys(element, &keys);
    Setup(keys, store, FindNamedBitmap(store, keys.background));
    // Setup runs before the font is looked up; the glyph row's slot count is box width / 5, e.g.
    // 20 for width 100.
    m_font = FindBmpFont(element, root ? root->GetBmpFontManager() : nullptr);
    // Without a bitmap font the text is still edited, only not shown.
    m_glyphs.reset(GBmpText::Create(m_font, m_width / 5));
    if (m_glyphs) m_glyphs->SetFormat(ReadBmpTextFormat(element, kBmpTextDefaults));
    GString text = element->GetAttrString("Text", "");
    // With Translate set, the text is the dictionary entry for Caption instead of the Text key.
    if (m_translate && root && root->GetDictionary())
        text = root->GetDictionary()->Lookup(element->GetAttrString("Caption", ""));
    // The position is set before the text so that ScrollTo and PlaceCaret work from the final
    // place. The caret starts before the first character.
    SetPos(keys.position.x, keys.position.y);
    GTextEditBaseAnimator::SetText(text);
    InitCaret(FindNamedBitmap(store, keys.cursor), keys.caretColour);
    SetCaretPos(-1);
    return 1;
}

int GStBMPTextEditAnimator::MeasureWidth(const GString& text) const {
    // Without a glyph row every width is 0, so the window is limited only by MaxShown whenever
    // there is any room between the margins.
    if (!m_glyphs || text.IsEmpty()) return 0;
    int w = 0, h = 0;
    m_glyphs->MeasureText(text, &w, &h);
    return w;
}

// Glyph slots bound the window because each shown character needs one sprite.
int GStBMPTextEditAnimator::MaxShown() const { return m_glyphs ? m_glyphs->GetMaxSlots() : 0x7FFF; }

void GStBMPTextEditAnimator::SetShownText(const GString& text) {
    if (m_glyphs) m_glyphs->SetLines(OneRow(text));
}

void GStBMPTextEditAnimator::TextLook(int16_t code) {
    if (!m_glyphs) return;
    // Hidden and dimmed both draw at alpha 128; only shown restores 255 and makes the row visible
    // again.
    if (code == kEditHidden) m_glyphs->SetVisible(0);
    m_glyphs->SetAlpha(code == kEditShown ? 255 : 128);
    if (code == kEditShown) m_glyphs->SetVisible(1);
}

void GStBMPTextEditAnimator::AttachText(GScreen* screen) {
    if (m_glyphs) m_glyphs->AttachToScreen(screen);
}

void GStBMPTextEditAnimator::DetachText(GScreen* screen) {
    if (m_glyphs) m_glyphs->DetachFromScreen(screen);
}

void GStBMPTextEditAnimator::SetPos(int16_t x, int16_t y) {
    MoveSprite(m_background.get(), x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
    // The glyph row starts inside the left and top margins, the same point CaretOrigin gives.
    if (m_glyphs) m_glyphs->MoveTo(GFixed(x + m_tabs[kTabLeft]), GFixed(y + m_tabs[kTabTop]));
    PlaceCaret();
}

void GStBMPTextEditAnimator::SetAlpha(uint8_t alpha) {
    SetSpriteAlpha(m_background.get(), m_store, alpha);
    if (m_glyphs) m_glyphs->SetAlpha(alpha);
    m_caret.SetAlpha(alpha);
}

int GStBMPTextEditAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    WriteKeys(node, kClassId);
    node->SetAttrString("Fontname", BmpFontName(m_font));
    // The current text is saved under Caption, the key LoadXml reads only when Translate is set.
    node->SetAttrString("Caption", m_text);
    return 1;
}

GCAnimator* GStBMPTextEditAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return MakeEdit<GStBMPTextEditAnimator>(element, root);
}

// --- GTextEditAnimator ---

int GTextEditAnimator::LoadXml(GXmlNode* element, GInterface* root) {
    if (!element) return 0;
    SetXmlNode(element);
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    Keys keys;
    ReadKeys(element, &keys);
    Setup(keys, store, FindNamedBitmap(store, keys.background));
    m_fontName = element->GetAttrString("Fontname", "");
    m_fontSize = element->GetAttrInt("Fontsize", 8);
    // A missing Color0 gives -1, i.e. 0xFFFFFFFF.
    m_textColour = uint32_t(element->GetAttrInt("Color0", -1));
    // The fixed height must reach the label before Init.
    if (m_fixedHeight != -1) m_label.SetFixedHeight(int16_t(m_fixedHeight));
    GTtfLabelSettings settings;
    settings.store = store;
    settings.dictionary = root ? root->GetDictionary() : nullptr;
    settings.position = keys.position;
    settings.caption = "";
    settings.colour = m_textColour;
    settings.fontName = m_fontName.CStr();
    settings.fontSize = int16_t(m_fontSize);
    settings.textBox = keys.hasBox ? &keys.box : nullptr;
    // A font that cannot be opened leaves the text undrawn; the edit still works.
    m_label.Init(settings);
    SetPos(keys.position.x, keys.position.y);
    // Without Translate the edit starts empty; m_initialText stays empty and is what SaveToXml
    // writes back as Text.
    if (m_translate) {
        m_initialText = element->GetAttrString("Text", "");
        SetText(settings.dictionary ? settings.dictionary->Lookup(m_initialText) : m_initialText);
    }
    InitCaret(FindNamedBitmap(store, keys.cursor), keys.caretColour);
    SetCaretPos(-1);
    return 1;
}

int GTextEditAnimator::GetLineHeight() {
    // 0 marks the height as unmeasured; a measured height of 0 is therefore measured again on
    // every call.
    if (m_lineHeight == 0) {
        int w = 0, h = 0;
        m_label.MeasureString(m_text.IsEmpty() ? GString("Mjg") : m_text, &w, &h);
        m_lineHeight = int16_t(h);
    }
    return m_lineHeight;
}

void GTextEditAnimator::SetText(const GString& text) {
    // An empty text keeps the cached height, so an emptied edit keeps the last text's height.
    if (!text.IsEmpty()) m_lineHeight = 0;
    GTextEditBaseAnimator::SetText(text);
}

void GTextEditAnimator::SetShownText(const GString& text) { m_label.SetRows(OneRow(text)); }

int GTextEditAnimator::MeasureWidth(const GString& text) const {
    int w = 0, h = 0;
    if (!text.IsEmpty()) m_label.MeasureString(text, &w, &h);
    return w;
}

// GetPos returns this given point, while the GCAnimator position is the label's point; the caret
// is placed from the given point.
void GTextEditAnimator::SetPos(int16_t x, int16_t y) {
    m_origin = GPoint(x, y);
    MoveSprite(m_background.get(), x, y, GSprite::kHotTopLeft);
    const int inner = m_height - m_tabs[kTabTop] - m_tabs[kTabBottom];
    const int16_t labelX = int16_t(x + m_tabs[kTabLeft]);
    // The label is centred between the margins: height 20, margins 2 and line height 12 give inner
    // 16 and labelY = y + 2 + 2.
    const int16_t labelY = int16_t(y + m_tabs[kTabTop] + (inner - GetLineHeight()) / 2);
    m_label.SetPos(labelX, labelY);
    GCAnimator::SetPos(labelX, labelY);
    PlaceCaret();
}

int GTextEditAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    WriteKeys(node, kClassId);
    node->SetAttrInt("Fontsize", m_fontSize);
    node->SetAttrString("Color0", HexColour(m_textColour));
    node->SetAttrString("Fontname", m_fontName);
    node->SetAttrString("Text", m_initialText);
    return 1;
}

GCAnimator* GTextEditAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return MakeEdit<GTextEditAnimator>(element, root);
}

// --- GTextEdit ---

GTextEdit* GTextEdit::s_activeEdit = nullptr;

// State 0 is the created state; the control takes focus and keyboard input.
GTextEdit::GTextEdit() {
    m_focusable = 1;
    m_wantsKeyboard = 1;
    m_state = 0;
}

GTextEdit::~GTextEdit() {
    // Clears the shared pointer so no other edit deactivates a destroyed one.
    if (s_activeEdit == this) s_activeEdit = nullptr;
}

// Null when the animator is missing or not an edit animator; every caller checks.
GTextEditBaseAnimator* GTextEdit::Edit() const { return dynamic_cast<GTextEditBaseAnimator*>(m_animator); }

void GTextEdit::Update() {
    if (m_animator) m_animator->Update();
}

int GTextEdit::IsAppearing() const {
    // Both edit animators here report IsAnimFinished as 1, so with either one this is always 0.
    return m_animator && m_state == kEditAppearing && !m_animator->IsAnimFinished();
}

int GTextEdit::IsDisappearing() const {
    return m_animator && m_state == kEditDisappearing && !m_animator->IsAnimFinished();
}

void GTextEdit::SetState(int16_t state) {
    // A repeated state changes nothing, not even the animator.
    if (state == m_state) return;
    // Any change of state ends typing until the next click.
    SetActive(0);
    m_state = state;
    switch (state) {
        case kEditDisappearing: SetActive(0); break;
        case kEditDisabled: SetEnabled(0); break;
        case kEditEnabled: SetEnabled(1); break;
        case kEditNormal:
            SetVisible(1);
            SetActive(0);
            break;
        default: break;
    }
    // The state code itself goes to the animator, so 3 (disabled) and 5 (normal) match the dimmed
    // and shown looks.
    SetAnimatorState(state);
}

void GTextEdit::SetVisible(int visible) {
    // The animator hears of visibility only on a change.
    if (visible == m_visible) return;
    m_visible = visible;
    SetAnimatorState(visible ? kLookAppear : kLookDisappear);
}

void GTextEdit::SetEnabled(int enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kEditEnabled : kEditDisabled);
}

void GTextEdit::SetActive(int active) {
    active = active ? 1 : 0;
    if (active == IsActive()) return;
    // A hard-marker edit that is already active stays active. When another edit takes over, this
    // edit's caret keeps blinking but s_activeEdit moves to the new edit, so this one gets no more
    // keys.
    if (m_hardMarker) active = 1;
    if (active && s_activeEdit && s_activeEdit != this) s_activeEdit->SetActive(0);
    if (active)
        s_activeEdit = this;
    else if (s_activeEdit == this)
        s_activeEdit = nullptr;
    if (GTextEditBaseAnimator* edit = Edit()) edit->SetActive(active);
}

// Storing only non-empty texts makes no mask mean any character and no filter mean none barred.
void GTextEdit::SetMask(const GString& mask) { m_mask.reset(mask.IsEmpty() ? nullptr : new GString(mask)); }

void GTextEdit::SetFilter(const GString& filter) {
    m_filter.reset(filter.IsEmpty() ? nullptr : new GString(filter));
}

bool GTextEdit::IsCharAllowed(char16_t c) const {
    const GString one(c);
    // The filter is checked first: with mask "0123456789" and filter "0", typing 5 is allowed and
    // 0 is not.
    if (m_filter && m_filter->Find(one) >= 0) return false;
    return !m_mask || m_mask->Find(one) >= 0;
}

bool GTextEdit::Insert(GString* text, int* caret, char16_t c) const {
    // A limit of 0 means no limit.
    if (m_maxTextLength != 0 && int(text->Length()) >= m_maxTextLength) return false;
    if (!IsCharAllowed(c)) return false;
    // Inserts after the character before the caret: "ab" with caret 0 gives "axb" and caret 1;
    // caret -1 inserts at index 0.
    text->Insert(GString(c), uint32_t(*caret + 1));
    ++*caret;
    return true;
}

GString GTextEdit::GetText() const {
    const GTextEditBaseAnimator* edit = Edit();
    return edit ? edit->GetText() : GString();
}

// The owner is told and OnChange is posted on every call, even for the same text or with no edit
// animator.
void GTextEdit::SetText(const GString& text) {
    if (GTextEditBaseAnimator* edit = Edit()) edit->SetText(text);
    if (m_owner) m_owner->OnControlEvent(this);
    if (!m_onChange.IsEmpty() && m_root) m_root->PostCommandList(m_onChange.CStr());
}

int GTextEdit::OnEnter() {
    // The owner runs the OnClick list (a dialog posts it); without one the
    // edit posts it itself. Either way it runs once per Enter.
    if (m_owner)
        m_owner->OnControlCommand(this);
    else if (!m_onClick.IsEmpty() && m_root)
        m_root->PostCommandList(m_onClick.CStr());
    return 1;
}

int GTextEdit::OnKeyDown(int key) {
    GTextEditBaseAnimator* edit = Edit();
    if (!IsActive() || !edit) return 0;
    GString text = edit->GetText();
    // With empty text every key, Enter included, is left unhandled.
    if (text.IsEmpty()) return 0;
    const int caret = edit->GetCaretPos();
    const int length = int(text.Length());
    switch (VirtualKeyToKeyCode(key)) {
        case kKeyLeft: edit->SetCaretPos(caret - 1); return 1;
        case kKeyRight: edit->SetCaretPos(caret + 1); return 1;
        case kKeyHome: edit->SetCaretPos(-1); return 1;
        case kKeyEnd: edit->SetCaretPos(length - 1); return 1;
        case kKeyBackspace:
            // Backspace removes the character before the caret; at -1 there is none and the key is
            // not taken.
            if (caret == -1) return 0;
            text.Erase(uint32_t(caret), 1);
            // The caret moves before SetText, which then keeps it clamped to the shorter text.
            edit->SetCaretPos(caret - 1);
            SetText(text);
            return 1;
        case kKeyDelete:
            // With the caret after the last character nothing changes and
            // nothing is reported.
            if (caret + 1 < length) {
                text.Erase(uint32_t(caret + 1), 1);
                SetText(text);
                // Re-applying the unchanged index rescrolls and repositions the caret for the
                // shorter text.
                edit->SetCaretPos(edit->GetCaretPos());
            }
            return 1;
        case kKeyCentre: return 1;  // the space arrives as a character
        case kKeyEnter: return OnEnter();
        default: return 0;
    }
}

int GTextEdit::OnChar(int ch) {
    GTextEditBaseAnimator* edit = Edit();
    // Control characters and code points past 0xFFFF are not taken; any other character returns 1
    // even when Insert refuses it.
    if (ch < 32 || ch > 0xFFFF || !IsActive() || !edit) return 0;
    GString text = edit->GetText();
    int caret = edit->GetCaretPos();
    // SetText keeps the old caret index, so the caret is moved after it to follow the inserted
    // character.
    if (Insert(&text, &caret, char16_t(ch))) {
        SetText(text);
        edit->SetCaretPos(caret);
    }
    return 1;
}

int GTextEdit::PasteFromClipboard(const char* text, int length) {
    GTextEditBaseAnimator* edit = Edit();
    if (!text || length <= 0 || !IsActive() || !edit) return 0;
    // strnlen stops at the first NUL within the given length.
    const GString pasted(std::string(text, strnlen(text, size_t(length))).c_str());
    GString result = edit->GetText();
    int caret = edit->GetCaretPos();
    bool changed = false;
    // Control characters such as line breaks are skipped, and characters past MaxTextLength are
    // refused while the rest are still tried.
    for (uint32_t i = 0; i < pasted.Length(); ++i)
        if (pasted.At(i) >= 32 && Insert(&result, &caret, pasted.At(i))) changed = true;
    // One change for the whole paste.
    if (changed) {
        SetText(result);
        edit->SetCaretPos(caret);
    }
    return 1;
}

int GTextEdit::OnLButtonDown(int x, int y) {
    // The caret is placed before activation, so a click on an inactive edit both places the caret
    // and makes the edit take keys. Every click returns 1.
    if (GTextEditBaseAnimator* edit = Edit()) edit->PlaceCaretAt(x, y);
    SetActive(1);
    return 1;
}

int GTextEdit::SaveToXml(GXmlNode* node) {
    // Writes the same attribute names CreateFromXml reads, after the common control keys.
    if (!WriteControlXml(this, node)) return 0;
    node->SetAttrInt("HardMarker", m_hardMarker);
    node->SetAttrInt("Group", m_group);
    node->SetAttrString("Mask", GetMask());
    node->SetAttrString("Filter", GetFilter());
    node->SetAttrString("OnChange", m_onChange);
    node->SetAttrString("OnClick", m_onClick);
    node->SetAttrInt("MaxTextLength", m_maxTextLength);
    node->SetAttrInt("Marked", m_marked);
    return 1;
}

GBaseControl* GTextEdit::CreateFromXml(GXmlNode* element, GInterface* root) {
    auto* edit = new (std::nothrow) GTextEdit;
    // The result is null only when allocation fails; a null element leaves the edit with its
    // defaults.
    if (!edit) return nullptr;
    ReadControlXml(edit, element);
    edit->m_root = root;
    if (!element) return edit;
    edit->m_hardMarker = int16_t(element->GetAttrInt("HardMarker", 0));
    edit->SetGroup(int16_t(element->GetAttrInt("Group", 0)));
    edit->SetMask(element->GetAttrString("Mask", ""));
    edit->SetFilter(element->GetAttrString("Filter", ""));
    edit->m_onChange = element->GetAttrString("OnChange", "");
    const GString onClick = element->GetAttrString("OnClick", "");
    // An empty OnClick leaves the default command untouched.
    if (!onClick.IsEmpty()) edit->SetOnClickCommand(onClick.CStr());
    edit->m_maxTextLength = element->GetAttrInt("MaxTextLength", 0);
    edit->m_marked = element->GetAttrInt("Marked", 0);
    return edit;
}
