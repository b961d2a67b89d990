/*
 * Bitmap-font text for buttons and labels. Shared helpers read and write the text-format
 * attributes and find a font by the "Fontname" attribute. The button animator keeps a colour,
 * font, text offset and format for each of its three text looks (normal, active, pressed). It
 * loads them in a cascade, so each look starts from the values of the look before, and it
 * reapplies a look whenever a state code switches the button picture. The label animator owns one
 * text object, which InitCommon builds from the settings LoadXml reads, and it can translate its
 * text through the interface's dictionary. Each CreateFromXml factory builds its animator from an
 * element and the interface root.
 */
#include "gui/controls/GBmpTextAnimators.h"

#include <cstdio>
#include <new>

#include "core/GDictionary.h"
#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"
#include "gui/fonts/GBmpFont.h"

// --- The bitmap-font text settings ---

GBmpTextFormat ReadBmpTextFormat(GXmlNode* element, const GBmpTextFormat& d) {
    // Every field starts from the defaults, so a null element or a missing attribute keeps the
    // default value; each value is narrowed by the cast to its field's width.
    GBmpTextFormat f = d;
    if (!element) return f;
    f.UnderLineDistance = int8_t(element->GetAttrInt("UnderLineDistance", d.UnderLineDistance));
    f.WChar = int16_t(element->GetAttrInt("WChar", d.WChar));
    f.HChar = int16_t(element->GetAttrInt("HChar", d.HChar));
    f.SpaceSize = int8_t(element->GetAttrInt("SpaceSize", d.SpaceSize));
    f.Distance = int8_t(element->GetAttrInt("Distance", d.Distance));
    f.Align = uint8_t(element->GetAttrInt("Align", d.Align));
    f.Vertical = element->GetAttrInt("Vertical", d.Vertical);
    f.FixedFont = element->GetAttrInt("FixedFont", d.FixedFont);
    return f;
}

// Writes the same eight attributes ReadBmpTextFormat reads, so writing a format and reading it
// back gives the same values. The node must not be null.
void WriteBmpTextFormat(GXmlNode* node, const GBmpTextFormat& f) {
    node->SetAttrInt("UnderLineDistance", f.UnderLineDistance);
    node->SetAttrInt("WChar", f.WChar);
    node->SetAttrInt("HChar", f.HChar);
    node->SetAttrInt("SpaceSize", f.SpaceSize);
    node->SetAttrInt("Distance", f.Distance);
    node->SetAttrInt("Align", f.Align);
    node->SetAttrInt("Vertical", f.Vertical);
    node->SetAttrInt("FixedFont", f.FixedFont);
}

// The name is the element's "Fontname", or empty when there is no element or no such attribute;
// null without a font manager.
GBmpFont* FindBmpFont(GXmlNode* element, const GBmpFontManager* fonts) {
    if (!fonts) return nullptr;
    return fonts->FindFont(element ? element->GetAttrString("Fontname", "") : GString());
}

GString BmpFontName(const GBmpFont* font) { return font ? font->GetName() : GString(); }

namespace {
// A caption of three characters or more that starts with "~" is shown as it
// stands, without the "~"; any other such caption is a dictionary key.
GString TranslateCaption(const GString& key, int translate, GDictionary* dictionary) {
    // With translation on, "~OK" shows "OK", "OK" (only two characters) and "~A" stay as they are,
    // and "Start" is looked up in the dictionary, or kept when there is none.
    if (!translate || key.Length() <= 2) return key;
    if (key.At(0) == u'~') return key.Substring(1, key.Length() - 1);
    return dictionary ? dictionary->Lookup(key) : key;
}
}  // namespace

// --- GStBmpFontButtonAnimator ---

int GStBmpFontButtonAnimator::LoadStateSettings(int look, GXmlNode* element, GBmpTextFormat* format, GPoint* offset,
                                                const GBmpFontManager* fonts) {
    // An out-of-range look or a null element reads nothing but still gives 1. A look without
    // "Color" takes the previous look's colour (0 for the first).
    if (look < 0 || look >= kLookCount || !element) return 1;
    m_colours[look] = uint32_t(element->GetAttrInt("Color", look > 0 ? int32_t(m_colours[look - 1]) : 0));
    m_fonts[look] = FindBmpFont(element, fonts);
    m_offsets[look] = GPoint(element->GetAttrInt("Text_x", offset->x), element->GetAttrInt("Text_y", offset->y));
    // The format and offset are written back through the pointers, so the next look starts from
    // them: with Text_x 4 in NormalState and none in ActiveState, the active look also gets 4.
    m_formats[look] = ReadBmpTextFormat(element, *format);
    *format = m_formats[look];
    *offset = m_offsets[look];
    return 1;
}

int GStBmpFontButtonAnimator::LoadXml(GXmlNode* element, GBitmapStore* store, const GBmpFontManager* fonts,
                                      GDictionary* dictionary) {
    m_alpha = 255;
    const GString id = element ? element->GetAttrString("ID", "") : GString();
    SetNameString(id);
    // The first picture for the "ID"; -1 without an ID or a bitmap store.
    const int first = !id.IsEmpty() && store ? store->FindBitmap(id.CStr(), 0, -1) : -1;
    GBmpTextFormat format = kBmpTextDefaults;
    GPoint offset;
    // The element's own attributes set the normal look first; then NormalState, ActiveState and
    // PressState refine their looks in that order, each starting from the values left by the one
    // before.
    LoadStateSettings(kLookNormalText, element, &format, &offset, fonts);
    static const char* const kLookElements[kLookCount] = {"NormalState", "ActiveState", "PressState"};
    for (int look = 0; look < kLookCount; ++look)
        if (GXmlNode* child = element ? element->GetFirstChild(kLookElements[look]) : nullptr)
            LoadStateSettings(look, child, &format, &offset, fonts);

    // Without an element the caption holds 10 characters.
    const int maxCharacters = element ? element->GetAttrInt("MaxTextLength", 10) : 10;
    // Without any font there is no caption; the button works without one.
    m_caption.reset(GBmpText::Create(m_fonts[kLookNormalText], maxCharacters));
    m_captionKey = element ? element->GetAttrString("Caption", "") : GString();
    m_translate = element ? element->GetAttrInt("Translate", 1) : 1;
    // The caption is translated once, here; SaveToXml writes the key back while translation is on.
    if (m_caption) {
        m_caption->SetText(TranslateCaption(m_captionKey, m_translate, dictionary));
        ApplyCaptionLook(kLookNormalText);
    }

    m_store = store;
    SetBitmaps(store, int16_t(PictureOf(first, 0)), int16_t(PictureOf(first, 1)), int16_t(PictureOf(first, 2)));

    // The region is replaced only when both its width and its height are at most 1 (a 0×20 region
    // stays). It then becomes the first picture's size at the origin or, without a picture, the
    // caption's box.
    GRect bounds = ReadRegionXml(element);
    if (bounds.Width() <= 1 && bounds.Height() <= 1) {
        const GImage* picture = first >= 0 && store ? store->GetBitmap(first) : nullptr;
        if (picture)
            bounds.Set(0, 0, picture->Width(), picture->Height());
        else
            bounds = CaptionBox();
    }
    SetBounds(bounds);
    // SetPos comes after SetBounds and also moves the caption to the normal look's offset from the
    // new position.
    if (element) SetPos(int16_t(element->GetAttrInt("Pos_x", 0)), int16_t(element->GetAttrInt("Pos_y", 0)));
    return 1;
}

GRect GStBmpFontButtonAnimator::CaptionBox() const {
    // The caption's current position and text size; without a caption, a zero-size box at the
    // animator's position.
    GRect box;
    if (!m_caption) {
        box.SetPosSize(m_x, m_y, 0, 0);
        return box;
    }
    const GFixedPoint at = m_caption->GetPosition();
    box.SetPosSize(ToInt(at.x), ToInt(at.y), m_caption->GetTextWidth(), m_caption->GetTextHeight());
    return box;
}

void GStBmpFontButtonAnimator::PlaceCaption(GPoint offset) {
    if (m_caption) m_caption->MoveTo(GFixed(m_x + offset.x), GFixed(m_y + offset.y));
}

void GStBmpFontButtonAnimator::ApplyCaptionLook(int look) {
    if (!m_caption || !m_fonts[look]) return;
    m_caption->SetFormat(m_formats[look]);
    m_caption->SetFont(m_fonts[look]);
    PlaceCaption(m_offsets[look]);
    m_caption->SetColor(m_colours[look]);
}

void GStBmpFontButtonAnimator::SetButtonFrame(int16_t bitmap) {
    GSprite* sprite = m_sprite.Get();
    if (sprite) SetSpriteFrame(sprite, bitmap);
    // Bitmap -1 means no picture: the sprite is hidden and the bounds follow the caption's box.
    // Otherwise the sprite's visibility follows m_shown, and the bounds take the picture's size at
    // the animator's position; a picture the store does not have leaves the bounds unchanged.
    if (bitmap == -1) {
        if (sprite) sprite->visible = 0;
        m_bounds = CaptionBox();
        return;
    }
    if (sprite) sprite->visible = uint8_t(m_shown);
    if (const GImage* picture = m_store ? m_store->GetBitmap(bitmap) : nullptr)
        m_bounds.SetPosSize(m_x, m_y, picture->Width(), picture->Height());
}

void GStBmpFontButtonAnimator::SetAnimState(int16_t code) {
    // A locked animator ignores every code. Hidden and disappear hide the picture and the caption;
    // appear shows the sprite only when it has a picture. Pressed, normal and hover switch the
    // picture and the caption look. Codes this switch does not name are only recorded.
    if (m_lock) return;
    m_animState = code;
    GSprite* sprite = m_sprite.Get();
    switch (code) {
        case kLookHidden:
        case kLookDisappear:
            m_shown = 0;
            if (sprite) sprite->visible = 0;
            if (m_caption) m_caption->SetVisible(0);
            break;
        case kLookAppear:
            m_shown = 1;
            if (sprite) sprite->visible = sprite->BitmapIndex() >= 0;
            if (m_caption) m_caption->SetVisible(1);
            break;
        case kLookPressed:
            SetButtonFrame(m_pressed);
            ApplyCaptionLook(kLookPressedText);
            break;
        case kLookNormal:
        case kLookLeave:
        case kLookPressCancelled:
            SetButtonFrame(m_normal);
            ApplyCaptionLook(kLookNormalText);
            break;
        case kLookHover:
            SetButtonFrame(m_hover);
            ApplyCaptionLook(kLookActiveText);
            break;
        case kLookDisabled:
        case kLookEnabled: {
            // Both alpha and ceiling become 128 when disabled and 255 when enabled. SetAlpha then
            // refuses anything above that value.
            const uint8_t alpha = code == kLookDisabled ? 128 : 255;
            m_alpha = m_ceiling = alpha;
            if (m_caption) m_caption->SetAlpha(alpha);
            if (sprite && code == kLookDisabled && sprite->BitmapIndex() >= 0)
                SetSpriteAlpha(sprite, m_store, alpha);
            else if (sprite)
                sprite->alpha = alpha;
            break;
        }
        default: break;
    }
}

void GStBmpFontButtonAnimator::SetPos(int16_t x, int16_t y) {
    GStButtonAnimator::SetPos(x, y);
    // The caption always takes the normal look's offset here, whatever look is current.
    PlaceCaption(m_offsets[kLookNormalText]);
}

void GStBmpFontButtonAnimator::SetAlpha(uint8_t alpha) {
    // An alpha above m_alpha is ignored: after disabling (128), a fade to 255 changes nothing,
    // while 100 applies.
    if (alpha > m_alpha) return;
    GStButtonAnimator::SetAlpha(alpha);
    if (m_caption) m_caption->SetAlpha(alpha);
}

void GStBmpFontButtonAnimator::AddToScreen(GScreen* screen) {
    GStButtonAnimator::AddToScreen(screen);
    if (m_caption) m_caption->AttachToScreen(screen);
}

void GStBmpFontButtonAnimator::RemoveFromScreen(GScreen* screen) {
    GStButtonAnimator::RemoveFromScreen(screen);
    if (m_caption) m_caption->DetachFromScreen(screen);
}

int GStBmpFontButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrString("ID", GetName());
    node->SetAttrString("Fontname", BmpFontName(m_fonts[kLookNormalText]));
    // With translation on, or without a caption, the key is saved; otherwise the shown text is
    // saved.
    node->SetAttrString("Caption", m_translate || !m_caption ? m_captionKey : m_caption->GetText());
    node->SetAttrInt("Translate", m_translate);
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    WriteRegionXml(node, m_bounds);
    node->SetAttrInt("MaxTextLength", m_caption ? m_caption->GetMaxSlots() : 0);
    static const char* const kLookElements[kLookCount] = {"NormalState", "ActiveState", "PressState"};
    for (int look = 0; look < kLookCount; ++look) {
        // A missing state element is added only when the node is a GXmlDocument, otherwise that
        // look is skipped. Each look saves just its font, space size, distance and text offset.
        GXmlNode* child = node->GetFirstChild(kLookElements[look]);
        if (!child)
            if (auto* document = dynamic_cast<GXmlDocument*>(node)) child = document->AddChild(GString(kLookElements[look]));
        if (!child) continue;
        child->SetAttrString("Fontname", BmpFontName(m_fonts[look]));
        child->SetAttrInt("SpaceSize", m_formats[look].SpaceSize);
        child->SetAttrInt("Distance", m_formats[look].Distance);
        child->SetAttrInt("Text_x", m_offsets[look].x);
        child->SetAttrInt("Text_y", m_offsets[look].y);
    }
    return 1;
}

GCAnimator* GStBmpFontButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    // With std::nothrow a failed allocation gives null instead of throwing. The store, fonts and
    // dictionary come from the root, all null without one.
    auto* animator = new (std::nothrow) GStBmpFontButtonAnimator;
    if (!animator) return nullptr;
    animator->LoadXml(element, root ? root->GetBitmapStore() : nullptr, root ? root->GetBmpFontManager() : nullptr,
                      root ? root->GetDictionary() : nullptr);
    animator->SetXmlNode(element);
    return animator;
}

// --- GStBmpTextLabelAnimator ---

int GStBmpTextLabelAnimator::InitCommon(const GBmpLabelSettings& s) {
    // Bounds are set only when the settings carry them. 0 when no text object could be created;
    // SetPos runs before SetText, so the text appears at its position.
    if (s.bounds) SetBounds(*s.bounds);
    m_font = s.font;
    m_text.reset(GBmpText::Create(s.font, s.maxCharacters));
    if (!m_text) return 0;
    m_text->SetFormat(s.format);
    m_text->SetColor(s.colour);
    SetPos(int16_t(s.position.x), int16_t(s.position.y));
    SetText(s.caption);
    return 1;
}

int GStBmpTextLabelAnimator::LoadXml(GXmlNode* element, GInterface* root, const GBmpFontManager* fonts,
                                     GBmpFont* font) {
    // Needs both an element and a font manager; otherwise 0, and CreateFromXml then deletes the
    // label.
    if (!fonts || !element) return 0;
    SetXmlNode(element);
    GBmpLabelSettings s;
    s.position = GPoint(element->GetAttrInt("Pos_x", 0), element->GetAttrInt("Pos_y", 0));
    const int width = element->GetAttrInt("Width", 0), height = element->GetAttrInt("Height", 0);
    GRect bounds;
    bounds.SetPosSize(s.position.x, s.position.y, width, height);
    // A region is kept only when width and height both exceed 1: 100×1 gives none.
    if (width > 1 && height > 1) s.bounds = &bounds;
    s.format = ReadBmpTextFormat(element, kBmpTextDefaults);
    SetTranslate(element->GetAttrInt("Translate", 1));
    m_captionKey = element->GetAttrString("Caption", "");
    s.caption = m_captionKey;
    // A font passed in wins over "Fontname" and allows 30 characters by default, against 15
    // otherwise. A missing "Color" is -1, which becomes 0xFFFFFFFF.
    s.font = font ? font : FindBmpFont(element, fonts);
    s.maxCharacters = element->GetAttrInt("MaxTextLength", font ? 30 : 15);
    s.colour = uint32_t(element->GetAttrInt("Color", -1));
    // The dictionary is stored before InitCommon, because InitCommon's SetText already translates.
    m_dictionary = root ? root->GetDictionary() : nullptr;
    return InitCommon(s);
}

void GStBmpTextLabelAnimator::SetText(const GString& text) {
    if (!m_text) return;
    GString shown = text;
    // With translation and a dictionary, the text is a key: it is kept for saving and its lookup
    // is shown. Otherwise the text is shown as given and the key stays as it was.
    if (m_translate && m_dictionary) {
        m_captionKey = text;
        shown = m_dictionary->Lookup(text);
    }
    m_text->SetText(shown);
}

GString GStBmpTextLabelAnimator::GetText() const { return m_text ? m_text->GetText() : GString(); }

void GStBmpTextLabelAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    if (!m_text) return;
    // Hover shows the text as well; any other code is only recorded.
    if (code == kLabelHidden || code == kLabelDisappear) m_text->SetVisible(0);
    if (code == kLabelShown || code == kLabelHover) m_text->SetVisible(1);
}

void GStBmpTextLabelAnimator::SetPos(int16_t x, int16_t y) {
    if (m_text) m_text->MoveTo(GFixed(x), GFixed(y));
    GCAnimator::SetPos(x, y);
}

void GStBmpTextLabelAnimator::SetAlpha(uint8_t alpha) {
    if (m_text) m_text->SetAlpha(alpha);
}

void GStBmpTextLabelAnimator::AddToScreen(GScreen* screen) {
    if (m_text) m_text->AttachToScreen(screen);
}

void GStBmpTextLabelAnimator::RemoveFromScreen(GScreen* screen) {
    if (m_text) m_text->DetachFromScreen(screen);
}

void GStBmpTextLabelAnimator::UseExternalSprites(const GArray<GSprite*>& sprites) {
    if (m_text) m_text->UseSprites(sprites);
}

int GStBmpTextLabelAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    char colour[16];
    // The colour is written in hex, for example "0xFF0000"; 0 without a text object.
    std::snprintf(colour, sizeof colour, "0x%X", unsigned(m_text ? m_text->GetColor() : 0));
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrString("Caption", m_translate ? m_captionKey : GetText());
    node->SetAttrString("Fontname", BmpFontName(m_font));
    node->SetAttrString("Color", GString(colour));
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    node->SetAttrInt("Width", m_bounds.Width());
    node->SetAttrInt("Height", m_bounds.Height());
    node->SetAttrInt("Translate", m_translate);
    node->SetAttrInt("MaxTextLength", m_text ? m_text->GetMaxSlots() : 0);
    if (m_text) WriteBmpTextFormat(node, m_text->GetFormat());
    return 1;
}

GCAnimator* GStBmpTextLabelAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* label = new (std::nothrow) GStBmpTextLabelAnimator;
    if (!label) return nullptr;
    // A null font makes LoadXml use "Fontname"; a failed load deletes the label and gives null.
    if (!label->LoadXml(element, root, root ? root->GetBmpFontManager() : nullptr, nullptr)) {
        delete label;
        return nullptr;
    }
    return label;
}
