/*
 * Builds and runs a picture button whose TrueType caption is drawn twice: once as the text itself
 * and once as a white copy kEdgeDrop pixels lower. Both captions are moved, faded, animated and
 * put on or taken off the screen together with the button's sprite. CreateFromXml finds the
 * pictures, then calls SetBitmaps, which puts the caption's centre at the middle of the bounds,
 * then ReadCaptionXml, which shifts that centre, sets up both captions, fixes the bounds and ends
 * with SetPos. Each of these steps reads what the step before it left, so their order matters.
 * With "Ellipsis", RoomOnFace measures the picture's face around the caption's centre to size the
 * captions' frame, and the flash form adds a glow sprite at a fixed offset from the button.
 */
#include "gui/controls/GTtfButton.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommandList.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

namespace {

// The pixels of a picture's face hide at least three quarters of what lies
// behind them (the alpha plane counts 0 as opaque); no caption goes on the
// rim along its edge.
constexpr int kFaceAlpha = 63;
constexpr int kRim = 3;

// A picture with no alpha plane counts as face everywhere; otherwise the pixel is read row by row,
// so x and y must lie inside the picture.
bool OnFace(const GImage& picture, int x, int y) {
    return !picture.Alpha() || picture.Alpha()[size_t(y) * size_t(picture.Width()) + size_t(x)] <= kFaceAlpha;
}

// The size of the largest caption that, centred at (x, y) of the picture,
// keeps inside its face less the rim, the caption's white edge beneath it
// too: the face is followed from the centre along its row and its column.
// Without a face at the centre the sizes stay as they are.
void RoomOnFace(const GImage& picture, int x, int y, int* width, int* height) {
    // An off-picture or see-through centre returns before either size is written, so the caller
    // keeps the sizes it passed in.
    if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height() || !OnFace(picture, x, y)) return;
    int left = x, right = x, top = y, bottom = y;
    while (left > 0 && OnFace(picture, left - 1, y)) --left;
    while (right + 1 < picture.Width() && OnFace(picture, right + 1, y)) ++right;
    while (top > 0 && OnFace(picture, x, top - 1)) --top;
    while (bottom + 1 < picture.Height() && OnFace(picture, x, bottom + 1)) ++bottom;
    // The span shrinks by the rim on each side, and at the bottom by kEdgeDrop as well, because
    // the white edge hangs below the caption; a span thinner than the rims gives negative sizes,
    // which the clamps below turn into 0.
    left += kRim, right -= kRim, top += kRim, bottom -= kRim + GStTtfButtonAnimator::kEdgeDrop;
    // A caption of size n centred at c spans c - n / 2 to c - n / 2 + n - 1.
    *width = std::max(0, std::min(2 * (x - left) + 1, 2 * (right - x + 1)));
    *height = std::max(0, std::min(2 * (y - top) + 1, 2 * (bottom - y + 1)));
}

}  // namespace

// --- GStTtfButtonAnimator ---

int GStTtfButtonAnimator::SetBitmaps(GBitmapStore* store, int16_t normal, int16_t hover, int16_t pressed) {
    // m_bounds is read only after the base call has set the pictures; the half sizes make the
    // caption's centre the middle of the button until AddTextOffset moves it. The result is 1
    // whatever the base returned.
    GStButtonAnimator::SetBitmaps(store, normal, hover, pressed);
    m_offsetX = int16_t(m_bounds.Width() / 2);
    m_offsetY = int16_t(m_bounds.Height() / 2);
    m_caption.SetTranslate(1);
    m_edge.SetTranslate(1);
    return 1;
}

int GStTtfButtonAnimator::InitCaptions(const GTtfCaptionSettings& settings) {
    // label is a sliced copy, so only the GTtfLabelSettings part reaches Init; the wrap and frame
    // fields go through the setters instead.
    GTtfLabelSettings label = settings;
    int made = 1;
    for (GStTtfTextLabelAnimator* caption : {&m_caption, &m_edge}) {
        caption->SetAlign(1, 1);
        caption->SetWordWrap(settings.wordWrap);
        caption->SetMaxWidth(settings.maxWidth);
        caption->SetFrame(settings.frameWidth, settings.frameHeight);
        // m_caption comes first in the list, so it is initialised with the given colour before
        // label turns white for the edge; swapping the order would make both captions white.
        if (caption == &m_edge) label.colour = 0xFFFFFF;
        // This is a bitwise and, so a 0 from either Init makes the result 0.
        made &= caption->Init(label);
    }
    return made;
}

void GStTtfButtonAnimator::AddTextOffset(int dx, int dy) {
    m_offsetX = int16_t(m_offsetX + dx);
    m_offsetY = int16_t(m_offsetY + dy);
}

void GStTtfButtonAnimator::SetText(const GString& text) {
    m_caption.SetText(text);
    m_edge.SetText(text);
}

void GStTtfButtonAnimator::UseExternalSprites(GSprite* button, GSprite* caption, GSprite* edge) {
    UseExternalSprite(button);
    m_caption.UseExternalSprite(caption);
    m_edge.UseExternalSprite(edge);
}

void GStTtfButtonAnimator::SetAnimState(int16_t code) {
    // While m_lock is set, new looks are ignored for the picture and the captions alike.
    if (m_lock) return;
    GStButtonAnimator::SetAnimState(code);
    // Pressed, hover and leave looks change only the picture.
    int16_t label = -1;
    switch (code) {
        case kLookHidden: label = 0; break;
        case kLookAppear: label = 1; break;
        case kLookDisappear: label = 2; break;
        case kLookNormal: label = 4; break;
        case kLookDisabled: label = 3; break;
        case kLookEnabled: label = 4; break;
        // Any other code leaves both captions in the look they already have.
        default: return;
    }
    m_edge.SetAnimState(label);
    m_caption.SetAnimState(label);
}

int GStTtfButtonAnimator::Update() {
    // The caller sees only the picture's result; the captions' results are dropped.
    const int code = GStButtonAnimator::Update();
    m_caption.Update();
    m_edge.Update();
    return code;
}

void GStTtfButtonAnimator::SetPos(int16_t x, int16_t y) {
    GStButtonAnimator::SetPos(x, y);
    m_caption.SetPos(int16_t(x + m_offsetX), int16_t(y + m_offsetY));
    // The edge sits kEdgeDrop pixels below the caption, the same amount RoomOnFace keeps free at
    // the bottom.
    m_edge.SetPos(int16_t(x + m_offsetX), int16_t(y + m_offsetY + kEdgeDrop));
}

void GStTtfButtonAnimator::SetAlpha(uint8_t alpha) {
    GStButtonAnimator::SetAlpha(alpha);
    m_caption.SetAlpha(alpha);
    m_edge.SetAlpha(alpha);
}

void GStTtfButtonAnimator::AddToScreen(GScreen* screen) {
    // The picture, the edge and the caption are added in that order, so the white copy lies
    // between the picture and the caption; RemoveFromScreen undoes this in reverse.
    GStButtonAnimator::AddToScreen(screen);
    m_edge.AddToScreen(screen);
    m_caption.AddToScreen(screen);
}

void GStTtfButtonAnimator::RemoveFromScreen(GScreen* screen) {
    m_caption.RemoveFromScreen(screen);
    m_edge.RemoveFromScreen(screen);
    GStButtonAnimator::RemoveFromScreen(screen);
}

void GStTtfButtonAnimator::WriteCaptionXml(GXmlNode* node) {
    char colour[16];
    // The colour is written in hex, such as 0xFFFFFF for white; 16 bytes hold the longest 32-bit
    // value with its prefix.
    std::snprintf(colour, sizeof colour, "0x%X", unsigned(m_caption.GetColor()));
    node->SetAttrString("ID", GetName());
    // A translated caption is saved as its key, so reading it back translates it again; an
    // untranslated one is saved as shown.
    node->SetAttrString("Caption", m_caption.GetTranslate() ? m_caption.GetCaption() : m_caption.GetText());
    node->SetAttrString("Fontname", m_caption.GetFontName());
    node->SetAttrInt("Fontsize", m_caption.GetFontSize());
    node->SetAttrString("TextColor", GString(colour));
    node->SetAttrInt("Translate", m_caption.GetTranslate());
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    WriteRegionXml(node, m_bounds);
}

int GStTtfButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    WriteCaptionXml(node);
    node->SetAttrInt("WordWrap", m_caption.GetWordWrap());
    node->SetAttrInt("MaxWidth", m_caption.GetMaxWidth());
    return 1;
}

void GStTtfButtonAnimator::ReadCaptionXml(GXmlNode* element, GInterface* root, bool withWrap, bool captionOnly) {
    // This shift is added to the centre SetBitmaps placed, so SetBitmaps must run first; it
    // reaches the captions at the SetPos at the end.
    AddTextOffset(element->GetAttrInt("DeltaTextX", 0), element->GetAttrInt("DeltaTextY", 0));
    GRect region = ReadRegionXml(element);
    const int16_t x = int16_t(element->GetAttrInt("Pos_x", 0));
    const int16_t y = int16_t(element->GetAttrInt("Pos_y", 0));
    // These are kept as locals for the whole call, so the CStr pointers stored in settings stay
    // valid through InitCaptions.
    const GString fontName = element->GetAttrString("Fontname", "");
    const GString caption = element->GetAttrString("Caption", "");
    GTtfCaptionSettings settings;
    settings.store = m_store;
    settings.dictionary = root ? root->GetDictionary() : nullptr;
    settings.position = GPoint(x, y);
    settings.caption = caption.CStr();
    settings.colour = uint32_t(element->GetAttrInt("TextColor", 0));
    settings.fontName = fontName.CStr();
    settings.fontSize = int16_t(element->GetAttrInt("Fontsize", 18));
    if (withWrap) {
        settings.maxWidth = int16_t(element->GetAttrInt("MaxWidth", 0));
        settings.wordWrap = element->GetAttrInt("WordWrap", 0);
    }
    const GImage* normal = m_store && m_normal >= 0 ? m_store->GetBitmap(m_normal) : nullptr;
    // A region no more than 1 pixel in either direction counts as not given; the normal picture's
    // size at 0, 0 is then used instead.
    const bool regionGiven = region.Width() > 1 || region.Height() > 1;
    if (!regionGiven && normal) region.SetPosSize(0, 0, normal->Width(), normal->Height());
    // "Ellipsis" keeps the caption inside the button: within MaxWidth where
    // it is given, and within the face of the button's picture (its region
    // where it has none) around the caption's middle.
    if (element->GetAttrInt("Ellipsis", 0) && (regionGiven || normal)) {
        int width = region.Width(), height = region.Height();
        // The offsets are the caption's centre in the picture's coordinates; if that point misses
        // the face, the region's size is kept.
        if (normal) RoomOnFace(*normal, m_offsetX, m_offsetY, &width, &height);
        // For example, MaxWidth 120 with 90 pixels of face gives a frame 90 wide, while MaxWidth 0
        // gives the face width; the flash form always has 0, since it reads no wrap.
        settings.frameWidth = settings.maxWidth > 0 ? std::min<int>(settings.maxWidth, width) : width;
        settings.frameHeight = height;
    }
    // A caption that cannot be set up leaves a button that shows its pictures.
    InitCaptions(settings);
    const GRect text = m_caption.GetTextBox();
    // This replaces the DeltaText shift as well as the centre from SetBitmaps.
    if (captionOnly) {
        // The text's top-left corner lies at the position.
        m_offsetX = int16_t(text.Width() / 2);
        m_offsetY = int16_t(text.Height() / 2);
    }
    if (!regionGiven && !normal) region = text;
    SetBounds(region);
    // SetPos comes last, once the offsets and bounds are final, so both captions land in place.
    SetPos(x, y);
}

GCAnimator* GStTtfButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    // An allocation failure gives nullptr; a null element gives an animator with no pictures and
    // no captions.
    auto* animator = new (std::nothrow) GStTtfButtonAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    if (!element) return animator;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const GString id = element->GetAttrString("ID", "");
    animator->SetNameString(id);
    int16_t pictures[3] = {-1, -1, -1};
    if (!id.IsEmpty() && store) {
        GStringSplitter splitter;
        splitter.Split(id.CStr());
        // A single name gives the first picture, and the other two come from it through PictureOf;
        // three fields name each picture directly. Any other count, an empty ID or no store leaves
        // all three at -1.
        if (splitter.GetCount() == 1) {
            const int first = store->FindBitmap(id.CStr());
            for (int i = 0; i < 3; ++i) pictures[i] = int16_t(PictureOf(first, i));
        } else if (splitter.GetCount() == 3) {
            for (int i = 0; i < 3; ++i) pictures[i] = int16_t(store->FindBitmap(splitter.GetField(i, id.CStr())));
        }
    }
    animator->SetBitmaps(store, pictures[0], pictures[1], pictures[2]);
    // An empty ID makes the button caption-only.
    animator->ReadCaptionXml(element, root, true, id.IsEmpty());
    return animator;
}

// --- GStFlashTtfButtonAnimator ---

GStFlashTtfButtonAnimator::GStFlashTtfButtonAnimator() : m_flash(NewAnimatorSprite()) {}

GStFlashTtfButtonAnimator::~GStFlashTtfButtonAnimator() = default;

int GStFlashTtfButtonAnimator::SetFlashBitmaps(GBitmapStore* store, int16_t normal, int16_t hover, int16_t pressed,
                                               int16_t flash) {
    // SetBitmaps runs first, so the flash form keeps the button's pictures and its caption centre.
    SetBitmaps(store, normal, hover, pressed);
    if (m_flash) {
        m_flash->alpha = m_flashAlpha;
        m_flash->visible = 1;
        SetSpriteFrame(m_flash.get(), flash);
        m_flash->drawMode = 3;
    }
    return 1;
}

void GStFlashTtfButtonAnimator::SetFlashAlpha(uint8_t alpha) {
    // The alpha is stored as well as applied, so a glow set up later by SetFlashBitmaps takes it
    // too.
    m_flashAlpha = alpha;
    if (m_flash) m_flash->alpha = alpha;
}

void GStFlashTtfButtonAnimator::SetPos(int16_t x, int16_t y) {
    GStTtfButtonAnimator::SetPos(x, y);
    // The glow's top-left corner sits FlashDir away from the button's position, not from its
    // caption.
    MoveSprite(m_flash.get(), x + m_flashDirX, y + m_flashDirY, GSprite::kHotTopLeft);
}

void GStFlashTtfButtonAnimator::AddToScreen(GScreen* screen) {
    // The TrueType base's AddToScreen is skipped so that the glow goes between the picture and the
    // edge; removal runs in reverse.
    GStButtonAnimator::AddToScreen(screen);
    if (screen && m_flash) screen->AddSprite(m_flash.get());
    m_edge.AddToScreen(screen);
    m_caption.AddToScreen(screen);
}

void GStFlashTtfButtonAnimator::RemoveFromScreen(GScreen* screen) {
    m_caption.RemoveFromScreen(screen);
    m_edge.RemoveFromScreen(screen);
    if (screen && m_flash) screen->RemoveSprite(m_flash.get());
    GStButtonAnimator::RemoveFromScreen(screen);
}

int GStFlashTtfButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    WriteCaptionXml(node);
    // No WordWrap or MaxWidth is written, matching CreateFromXml, which reads neither.
    node->SetAttrString("FlashID", m_flashId);
    node->SetAttrInt("FlashDirX", m_flashDirX);
    node->SetAttrInt("FlashDirY", m_flashDirY);
    return 1;
}

GCAnimator* GStFlashTtfButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStFlashTtfButtonAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    if (!element) return animator;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const GString id = element->GetAttrString("ID", "");
    animator->m_flashId = element->GetAttrString("FlashID", "");
    animator->SetNameString(id);
    int first = -1, flash = -1;
    if (!id.IsEmpty() && store) {
        // The ID is not split here: all three pictures come from the one name.
        first = store->FindBitmap(id.CStr());
        // An empty FlashID names no glow; it is not looked up.
        if (!animator->m_flashId.IsEmpty()) flash = store->FindBitmap(animator->m_flashId.CStr());
    }
    animator->SetFlashBitmaps(store, int16_t(PictureOf(first, 0)), int16_t(PictureOf(first, 1)),
                              int16_t(PictureOf(first, 2)), int16_t(flash));
    // The glow's offset is set before ReadCaptionXml, because the SetPos at its end places the
    // glow too.
    animator->SetFlashDir(int16_t(element->GetAttrInt("FlashDirX", 0)), int16_t(element->GetAttrInt("FlashDirY", 0)));
    // The button is caption-only when there is no ID or no FlashID.
    animator->ReadCaptionXml(element, root, false, id.IsEmpty() || animator->m_flashId.IsEmpty());
    return animator;
}
