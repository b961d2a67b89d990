/*
 * Registers the XML factories of five animator classes and implements the game's own animators.
 * Each CreateFromXml reads a dialog element's attributes, looks up the named pictures in the
 * interface's bitmap store, sets up sprites and position, and works out the hit bounds. Each
 * SaveToXml writes the same attribute names back. The animators keep sprites whose frame,
 * visibility and alpha follow SetAnimState codes, and Update steps timed changes such as the
 * slider box opening and closing. The helpers in the anonymous namespace do the null-tolerant
 * lookups and the placement that icon and jewelry buttons share. AddJewelryButton and
 * SizeToPicture build or size animators from code rather than from a file.
 */
#include "game/screens/GGameAnimators.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

// Each factory is keyed by the same kClassId that its SaveToXml writes as "Class".
// GJewelryButtonAnimator is not registered here.
void RegisterGameAnimators() {
    GClassRegistry& registry = GClassRegistry::Instance();
    registry.RegisterAnimator(GBoxButtonAnimator::kClassId, GBoxButtonAnimator::CreateFromXml);
    registry.RegisterAnimator(GMaskedSliderBarAnimator::kClassId, GMaskedSliderBarAnimator::CreateFromXml);
    registry.RegisterAnimator(GBoxLabelAnimator::kClassId, GBoxLabelAnimator::CreateFromXml);
    registry.RegisterAnimator(GIconButtonAnimator::kClassId, GIconButtonAnimator::CreateFromXml);
    registry.RegisterAnimator(GTTFTextCheckBoxAnimator::kClassId, GTTFTextCheckBoxAnimator::CreateFromXml);
}

namespace {

// A null interface gives a null store, and every helper below reads that as "no picture".
GBitmapStore* StoreOf(GInterface* root) { return root ? root->GetBitmapStore() : nullptr; }

// The picture of that name; none, without an alert, for an empty name.
int16_t FindNamed(GBitmapStore* store, const GString& name) {
    // -1 is the "no picture" index that the rest of the file tests with ">= 0". A found index is
    // narrowed to int16_t.
    if (!store || name.IsEmpty()) return -1;
    return int16_t(store->FindBitmap(name.CStr(), 0, -1));
}

// A null result makes callers keep the "Reg" rectangle instead of sizing from a picture.
const GImage* PictureAt(const GBitmapStore* store, int index) {
    return store && index >= 0 ? store->GetBitmap(index) : nullptr;
}

// With no element the fallback is returned, so a factory still gets its defaults, such as font
// size 18.
int IntOf(GXmlNode* element, const char* key, int fallback) {
    return element ? element->GetAttrInt(key, fallback) : fallback;
}

// A missing element or attribute reads as an empty string, which FindNamed then turns into -1.
GString TextOf(GXmlNode* element, const char* key) { return element ? element->GetAttrString(key, "") : GString(); }

// The "Reg" rectangle of a dialog file left at its default: one pixel.
bool IsOnePixel(const GRect& r) { return r.Width() == 1 && r.Height() == 1; }

// The icon and jewelry buttons' bounds: the picture's size when the "Reg"
// rectangle is one pixel and there is a picture, else that rectangle; the
// positioning then moves them to "Pos_X", "Pos_Y".
void PlaceIconXml(GStButtonAnimator* animator, GXmlNode* element, GBitmapStore* store, int16_t picture) {
    // Example: a 1x1 "Reg" and a 40x30 picture give bounds at 0,0 of 40x30. A larger "Reg", or no
    // picture, keeps the rectangle as read.
    GRect bounds = ReadRegionXml(element);
    if (const GImage* image = IsOnePixel(bounds) ? PictureAt(store, picture) : nullptr)
        bounds.SetPosSize(0, 0, image->Width(), image->Height());
    animator->SetBounds(bounds);
    animator->SetPos(int16_t(IntOf(element, "Pos_X", 0)), int16_t(IntOf(element, "Pos_Y", 0)));
}

// The current bounds are written as the region, so an icon that was sized from its picture saves
// that size rather than the one-pixel rectangle it was read with. Returns 0 only for a null node.
int WriteIconXml(const GStButtonAnimator* animator, const char* classId, GXmlNode* node) {
    if (!node) return 0;
    const GPoint pos = animator->GetPos();
    node->SetAttrString("Class", GString(classId));
    node->SetAttrString("ID", animator->GetName());
    WriteRegionXml(node, animator->GetBounds());
    node->SetAttrInt("Pos_X", pos.x);
    node->SetAttrInt("Pos_Y", pos.y);
    return 1;
}

// A new animator of the class for the dialog file's element.
template <class Animator>
Animator* NewFromXml(GXmlNode* element) {
    // With nothrow new, a failed allocation yields nullptr, and every factory then returns nullptr
    // at once. The animator keeps its element through SetXmlNode.
    auto* animator = new (std::nothrow) Animator;
    if (animator) animator->SetXmlNode(element);
    return animator;
}

// The picture the key names; that name becomes the animator's.
int16_t NamedPicture(GCAnimator* animator, GXmlNode* element, const char* key, GBitmapStore* store) {
    // The name is set even when no picture matches, so SaveToXml writes back exactly the name that
    // was read.
    const GString id = TextOf(element, key);
    animator->SetNameString(id);
    return FindNamed(store, id);
}

// The icon and jewelry buttons' factories: the animator for the element,
// given its pictures from the one "ID" names by setUp, then placed.
template <class Animator, class SetUp>
GCAnimator* IconFromXml(GXmlNode* element, GInterface* root, SetUp setUp) {
    // The order matters: the picture index must be known before setUp creates the sprites, and
    // PlaceIconXml needs the same index to size the bounds from the picture.
    auto* animator = NewFromXml<Animator>(element);
    if (!animator) return nullptr;
    GBitmapStore* store = StoreOf(root);
    const int16_t picture = NamedPicture(animator, element, "ID", store);
    setUp(animator, store, picture);
    PlaceIconXml(animator, element, store, picture);
    return animator;
}

// A button animator's own sprite, made when it has none, opaque.
GSprite* OwnButtonSprite(GAnimatorSprite& sprite) {
    // An existing sprite, owned or external, is kept. Otherwise one is made. A null return
    // (MakeOwn failed) makes the caller skip its sprite setup.
    GSprite* shown = sprite.Get() ? sprite.Get() : sprite.MakeOwn();
    if (shown) shown->alpha = 255;
    return shown;
}

}  // namespace

// --- GBoxButtonAnimator ---

GBoxButtonAnimator::GBoxButtonAnimator() {
    // -1 in all three looks means no picture until SetBitmaps runs.
    m_front.alpha = 255;
    m_normal = m_hover = m_pressed = -1;
}

// All three looks share the back picture. The front sprite gets its picture but starts hidden, and
// the state is set to hidden. SetPos(m_x, m_y) re-places the sprites at the position already held.
// Always returns 1.
int GBoxButtonAnimator::SetBitmaps(GBitmapStore* store, int16_t back, int16_t front) {
    m_store = store;
    m_normal = m_hover = m_pressed = back;
    m_ceiling = 255;
    if (GSprite* sprite = OwnButtonSprite(m_sprite)) {
        sprite->alpha = uint8_t(m_ceiling);
        SetSpriteFrame(sprite, back);
    }
    m_front.alpha = 255;
    SetSpriteFrame(&m_front, front);
    m_front.visible = 0;
    SetAnimState(kLookHidden);
    SetPos(m_x, m_y);
    return 1;
}

// The front position is kept for SaveToXml, and the front sprite moves now, hot spot at top-left.
void GBoxButtonAnimator::SetFrontPos(int x, int y) {
    m_frontX = x;
    m_frontY = y;
    MoveSprite(&m_front, x, y, GSprite::kHotTopLeft);
}

// While m_lock is set, nothing changes, not even the stored code. Normal, appear, leave and
// cancelled presses show the back only when m_on is set. Hover shows it regardless. Disabled and
// enabled set the ceiling and fade the back through the store. Unknown codes are only recorded.
// The front sprite is never touched here.
void GBoxButtonAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    GSprite* sprite = m_sprite.Get();
    if (!sprite) return;
    switch (code) {
        case kLookHidden:
        case kLookDisappear: sprite->visible = 0; break;
        case kLookAppear:
        case kLookNormal:
        case kLookLeave:
        case kLookPressCancelled: sprite->visible = m_on ? 1 : 0; break;
        case kLookHover: sprite->visible = 1; break;
        case kLookDisabled:
        case kLookEnabled:
            m_ceiling = code == kLookDisabled ? 128 : 255;
            SetSpriteAlpha(sprite, m_store, uint8_t(m_ceiling));
            sprite->visible = 1;
            break;
        default: break;
    }
}

// The back picture's name goes out as "BackID", and the back and front positions go out as their
// own pairs.
int GBoxButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrString("BackID", GetName());
    node->SetAttrString("FrontID", m_frontId);
    WriteRegionXml(node, m_bounds);
    node->SetAttrInt("Back_X", m_x);
    node->SetAttrInt("Back_Y", m_y);
    node->SetAttrInt("Front_X", m_frontX);
    node->SetAttrInt("Front_Y", m_frontY);
    return 1;
}

// Front_Y falls back to -1 while Front_X falls back to 0. SetBitmaps runs SetPos with the old
// position, and only then does SetPos move the back to Back_X, Back_Y.
GCAnimator* GBoxButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = NewFromXml<GBoxButtonAnimator>(element);
    if (!animator) return nullptr;
    GBitmapStore* store = StoreOf(root);
    const GRect region = ReadRegionXml(element);
    const int16_t backIndex = NamedPicture(animator, element, "BackID", store);
    animator->SetFrontId(TextOf(element, "FrontID"));
    const int frontY = IntOf(element, "Front_Y", -1);
    animator->SetFrontPos(IntOf(element, "Front_X", 0), frontY);
    const int16_t backY = int16_t(IntOf(element, "Back_Y", 0));
    const int16_t backX = int16_t(IntOf(element, "Back_X", 0));
    animator->SetBitmaps(store, backIndex, FindNamed(store, animator->GetFrontId()));
    animator->SetPos(backX, backY);
    // Without a "Reg" rectangle the hit area is the back picture, where it
    // is drawn.
    GRect bounds = region;
    // Example: a 1x1 "Reg" with a 60x20 back picture at Back_X 100, Back_Y 50 gives bounds at
    // 100,50 of 60x20. Unlike the icon buttons, which start at 0,0.
    if (const GImage* picture = IsOnePixel(region) ? PictureAt(store, backIndex) : nullptr)
        bounds.SetPosSize(backX, backY, picture->Width(), picture->Height());
    animator->SetBounds(bounds);
    return animator;
}

// --- GMaskedSliderBarAnimator ---

GMaskedSliderBarAnimator::GMaskedSliderBarAnimator() { m_mask.alpha = m_thumb.alpha = m_box.alpha = 255; }

// boxIndex is both the current and the first box frame. Update steps the box through indices
// boxIndex up to boxIndex + frames. Each sprite is visible only when it has a picture.
// m_thumbPoint starts at the raw thumb position, not at ThumbPoint().
int GMaskedSliderBarAnimator::Init(GBitmapStore* store, GPoint thumb, GPoint box, GPoint mask, int16_t thumbIndex,
                                   int16_t boxIndex, int16_t maskIndex, int16_t frames, int16_t minX, int16_t maxX) {
    m_boxFrame = m_firstBoxFrame = boxIndex;
    m_boxFrames = frames;
    m_thumbX = thumb.x;
    m_thumbY = thumb.y;
    m_thumbPoint = thumb;
    m_boxPos = box;
    m_maskPos = mask;
    m_x = thumb.x;
    m_y = thumb.y;

    SetSpriteFrame(&m_thumb, thumbIndex);
    m_thumb.alpha = 255;
    m_thumb.drawMode = 3;
    MoveSprite(&m_thumb, thumb.x, thumb.y, GSprite::kHotTopLeft);
    m_thumb.visible = thumbIndex >= 0;
    SetSpriteFrame(&m_box, boxIndex);
    m_box.alpha = 255;
    MoveSprite(&m_box, box.x, box.y, GSprite::kHotTopLeft);
    m_box.visible = boxIndex >= 0;
    SetSpriteFrame(&m_mask, maskIndex);
    m_mask.alpha = 255;
    MoveSprite(&m_mask, mask.x, mask.y, GSprite::kHotTopLeft);
    m_mask.visible = maskIndex >= 0;

    m_trackStart = minX;
    m_trackEnd = maxX;
    // Example: minX 100, maxX 300 and a thumb 20 wide and 12 high at y 50 give bounds from 100,50
    // to 320,62. std::max keeps the right edge correct when the ends are given reversed. Without a
    // thumb picture, the width and bounds are left as they were.
    if (const GImage* picture = PictureAt(store, thumbIndex)) {
        m_thumbWidth = int16_t(picture->Width());
        // The thumb can be caught anywhere along its travel.
        m_bounds.Set(minX, thumb.y, int16_t(std::max(minX, maxX) + m_thumbWidth),
                     int16_t(thumb.y + picture->Height()));
    }
    return 1;
}

// The drawn x is the track x shifted by kThumbOffset minus the thumb's width. Example: track x 200
// with a 20-wide thumb draws at 180 + kThumbOffset.
GPoint GMaskedSliderBarAnimator::ThumbPoint() const {
    return GPoint(int16_t(m_thumbX + kThumbOffset - m_thumbWidth), m_thumbY);
}

void GMaskedSliderBarAnimator::PlaceThumb() {
    m_thumbPoint = ThumbPoint();
    MoveSprite(&m_thumb, m_thumbPoint.x, m_thumbPoint.y, GSprite::kHotTopLeft);
}

// The track x is clamped between the lesser and the greater end. Example: ends 100 and 300 with x
// 350 give 300. y is ignored. Codes 9 and 10 both move the thumb sprite in SetAnimState. While
// locked, the stored position changes but the sprite stays.
void GMaskedSliderBarAnimator::SetThumbPosition(int x, int y, int byUser) {
    (void)y;
    m_thumbX = int16_t(std::clamp(x, int(std::min(m_trackStart, m_trackEnd)), int(std::max(m_trackStart, m_trackEnd))));
    m_thumbPoint = ThumbPoint();
    SetAnimState(byUser ? 9 : 10);
}

// Code 0 hides all three sprites. Code 1 shows the box and a fully transparent thumb, hides the
// mask and starts opening. Codes 2 and 7 start closing, and 8 starts opening. Codes 9 and 10 move
// the thumb to m_thumbPoint.
void GMaskedSliderBarAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    switch (code) {
        case 0: m_box.visible = m_thumb.visible = m_mask.visible = 0; break;
        case 1:
            m_box.visible = m_boxFrame >= 0;
            m_thumb.visible = m_thumb.BitmapIndex() >= 0;
            m_thumb.alpha = 0;
            m_mask.visible = 0;
            m_direction = kOpening;
            break;
        case 2:
        case 7: m_direction = kClosing; break;
        case 8: m_direction = kOpening; break;
        case 9:
        case 10: MoveSprite(&m_thumb, m_thumbPoint.x, m_thumbPoint.y, GSprite::kHotTopLeft); break;
        default: break;
    }
}

// Each call takes one step. Closing lowers the thumb's alpha by kFadeStep until it is at or below
// that step. Then the alpha goes to 0, the mask hides, and the box advances one frame per call up
// to firstBoxFrame + frames. Opening first steps the box back to its first frame, then shows the
// mask and raises the thumb's alpha, going straight to 255 once it is past 204. The return value
// is the last code set.
int GMaskedSliderBarAnimator::Update() {
    if (m_direction == kClosing) {
        // The thumb fades first, then the box closes over the track.
        if (m_thumb.alpha > kFadeStep) {
            m_thumb.alpha = uint8_t(m_thumb.alpha - kFadeStep);
        } else {
            m_thumb.alpha = 0;
            m_mask.visible = 0;
            if (m_boxFrame < m_firstBoxFrame + m_boxFrames) SetSpriteFrame(&m_box, ++m_boxFrame);
        }
    } else if (m_direction == kOpening) {
        if (m_boxFrame > m_firstBoxFrame) {
            SetSpriteFrame(&m_box, --m_boxFrame);
        } else {
            m_mask.visible = m_mask.BitmapIndex() >= 0;
            m_thumb.alpha = m_thumb.alpha > 204 ? 255 : uint8_t(m_thumb.alpha + kFadeStep);
        }
    }
    return m_animState;
}

// Every part moves by the difference from the old m_x, m_y, in int16_t arithmetic. The bounds and
// region move with them, and the thumb's drawn point is recomputed from the moved track x.
void GMaskedSliderBarAnimator::SetPos(int16_t x, int16_t y) {
    const int16_t dx = int16_t(x - m_x), dy = int16_t(y - m_y);
    m_boxPos = GPoint(int16_t(m_boxPos.x + dx), int16_t(m_boxPos.y + dy));
    m_maskPos = GPoint(int16_t(m_maskPos.x + dx), int16_t(m_maskPos.y + dy));
    // The thumb moves with its track x, so that moving twice to the same
    // place leaves it where it was.
    m_thumbX = int16_t(m_thumbX + dx);
    m_thumbY = int16_t(m_thumbY + dy);
    m_bounds.Offset(dx, dy);
    m_region.Offset(dx, dy);
    m_x = x;
    m_y = y;
    MoveSprite(&m_box, m_boxPos.x, m_boxPos.y, GSprite::kHotTopLeft);
    PlaceThumb();
    MoveSprite(&m_mask, m_maskPos.x, m_maskPos.y, GSprite::kHotTopLeft);
}

// The sprites are added box, thumb, mask, and removed in reverse order.
void GMaskedSliderBarAnimator::AddToScreen(GScreen* screen) {
    if (!screen) return;
    screen->AddSprite(&m_box);
    screen->AddSprite(&m_thumb);
    screen->AddSprite(&m_mask);
}

void GMaskedSliderBarAnimator::RemoveFromScreen(GScreen* screen) {
    if (!screen) return;
    screen->RemoveSprite(&m_mask);
    screen->RemoveSprite(&m_thumb);
    screen->RemoveSprite(&m_box);
}

// "SliderPos_X" gets the thumb's current track x. After Init that is the value read. After
// SetThumbPosition it is the clamped x.
int GMaskedSliderBarAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrString("SliderID", GetName());
    node->SetAttrString("BoxID", m_boxId);
    node->SetAttrString("MaskID", m_maskId);
    node->SetAttrInt("SliderPos_X", m_thumbX);
    node->SetAttrInt("SliderPos_Y", m_thumbY);
    node->SetAttrInt("BoxPos_X", m_boxPos.x);
    node->SetAttrInt("BoxPos_Y", m_boxPos.y);
    node->SetAttrInt("MaskPos_X", m_maskPos.x);
    node->SetAttrInt("MaskPos_Y", m_maskPos.y);
    node->SetAttrInt("BoxFramesCount", m_boxFrames);
    node->SetAttrInt("Min_X", m_trackStart);
    node->SetAttrInt("Max_X", m_trackEnd);
    return 1;
}

// Every missing position, frame count or track end falls back to -1. The box and mask names are
// stored even when no picture matches them.
GCAnimator* GMaskedSliderBarAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = NewFromXml<GMaskedSliderBarAnimator>(element);
    if (!animator) return nullptr;
    GBitmapStore* store = StoreOf(root);
    const int16_t thumbIndex = NamedPicture(animator, element, "SliderID", store);
    animator->SetBoxId(TextOf(element, "BoxID"));
    animator->SetMaskId(TextOf(element, "MaskID"));
    auto point = [element](const char* x, const char* y) {
        return GPoint(int16_t(IntOf(element, x, -1)), int16_t(IntOf(element, y, -1)));
    };
    const GPoint thumb = point("SliderPos_X", "SliderPos_Y");
    const GPoint box = point("BoxPos_X", "BoxPos_Y");
    const GPoint mask = point("MaskPos_X", "MaskPos_Y");
    const int16_t frames = int16_t(IntOf(element, "BoxFramesCount", -1));
    const int16_t minX = int16_t(IntOf(element, "Min_X", -1));
    const int16_t maxX = int16_t(IntOf(element, "Max_X", -1));
    animator->Init(store, thumb, box, mask, thumbIndex, FindNamed(store, animator->m_boxId),
                   FindNamed(store, animator->m_maskId), frames, minX, maxX);
    return animator;
}

// --- GTTFTextCheckBoxAnimator ---

int GTTFTextCheckBoxAnimator::SetBitmaps(GBitmapStore* store, const int16_t (&pictures)[kPictureCount]) {
    // Both labels are set to translate their captions. Always returns 1.
    GStCheckBoxAnimator::SetBitmaps(store, pictures);
    m_caption.SetTranslate(1);
    m_edge.SetTranslate(1);
    return 1;
}

// The edge is a second label with the same settings, kEdgeDrop lower and in 0xFFFFFF. If the
// caption fails, 0 is returned and the edge is never initialised.
int GTTFTextCheckBoxAnimator::InitText(const GTtfLabelSettings& settings) {
    m_caption.SetAlign(1, 1);
    m_edge.SetAlign(1, 1);
    if (!m_caption.Init(settings)) return 0;
    GTtfLabelSettings edge = settings;
    edge.position = GPoint(settings.position.x, int16_t(settings.position.y + kEdgeDrop));
    edge.colour = 0xFFFFFF;
    return m_edge.Init(edge);
}

// The offsets take effect at the next SetPos or SetCenter, through PlaceText.
void GTTFTextCheckBoxAnimator::SetTextOffset(int dx, int dy) {
    m_dx = int16_t(dx);
    m_dy = int16_t(dy);
}

void GTTFTextCheckBoxAnimator::SetText(const GString& text) {
    m_caption.SetText(text);
    m_edge.SetText(text);
}

// The base state is set first. The label state is then chosen by code: 0, 2 and 12 give 0; 1 and
// 11 give 1; 9 and 19 give 3; 10 and 20 give 4. Any other code leaves the labels as they are.
void GTTFTextCheckBoxAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    GStCheckBoxAnimator::SetAnimState(code);
    int16_t label;
    switch (code) {
        case 0:
        case 2:
        case 12: label = 0; break;
        case 1:
        case 11: label = 1; break;
        case 9:
        case 19: label = 3; break;
        case 10:
        case 20: label = 4; break;
        default: return;
    }
    m_caption.SetAnimState(label);
    m_edge.SetAnimState(label);
}

// The labels step on every call, but only the check box's code is returned.
int GTTFTextCheckBoxAnimator::Update() {
    const int code = GStCheckBoxAnimator::Update();
    m_caption.Update();
    m_edge.Update();
    return code;
}

// Example: x 100, y 40 with offsets 5 and -2 put the caption at 105,38 and the edge at 105, 38 +
// kEdgeDrop.
void GTTFTextCheckBoxAnimator::PlaceText(int x, int y) {
    m_caption.SetPos(int16_t(x + m_dx), int16_t(y + m_dy));
    m_edge.SetPos(int16_t(x + m_dx), int16_t(y + m_dy + kEdgeDrop));
}

void GTTFTextCheckBoxAnimator::SetPos(int16_t x, int16_t y) {
    PlaceText(x, y);
    GStCheckBoxAnimator::SetPos(x, y);
}

void GTTFTextCheckBoxAnimator::SetCenter(int16_t x, int16_t y) {
    // The centre is turned into a top-left corner for the text. Example: 80x20 bounds centred at
    // 200,100 call PlaceText(160, 90).
    PlaceText(x - m_bounds.Width() / 2, y - m_bounds.Height() / 2);
    GStCheckBoxAnimator::SetCenter(x, y);
}

void GTTFTextCheckBoxAnimator::SetAlpha(uint8_t alpha) {
    m_caption.SetAlpha(alpha);
    m_edge.SetAlpha(alpha);
    // The same alpha goes to both labels and to the box.
    GStCheckBoxAnimator::SetAlpha(alpha);
}

void GTTFTextCheckBoxAnimator::AddToScreen(GScreen* screen) {
    // The edge is added before the caption, and RemoveFromScreen takes them off in reverse order.
    GStCheckBoxAnimator::AddToScreen(screen);
    m_edge.AddToScreen(screen);
    m_caption.AddToScreen(screen);
}

void GTTFTextCheckBoxAnimator::RemoveFromScreen(GScreen* screen) {
    m_caption.RemoveFromScreen(screen);
    m_edge.RemoveFromScreen(screen);
    GStCheckBoxAnimator::RemoveFromScreen(screen);
}

int GTTFTextCheckBoxAnimator::SaveToXml(GXmlNode* node) {
    // The base writes its attributes first, and its failure returns 0. A translating caption saves
    // its caption rather than the shown text. The colour is written as hex, e.g. 0xFF0000 becomes
    // "0xFF0000".
    if (!GStCheckBoxAnimator::SaveToXml(node)) return 0;
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%X", unsigned(m_caption.GetColor()));
    node->SetAttrString("Caption", m_caption.GetTranslate() ? m_caption.GetCaption() : m_caption.GetText());
    node->SetAttrString("Fontname", m_caption.GetFontName());
    node->SetAttrInt("Fontsize", m_caption.GetFontSize());
    node->SetAttrString("TextColor", GString(colour));
    node->SetAttrInt("Translate", m_caption.GetTranslate());
    // The caption's offset, so that it reads back where it stood.
    node->SetAttrInt("DeltaTextX", m_dx);
    node->SetAttrInt("DeltaTextY", m_dy);
    // "Class" is set last, so this class id replaces any "Class" the base wrote.
    node->SetAttrString("Class", GString(kClassId));
    return 1;
}

// This factory reads "Pos_x" and "Pos_y" in lower case, unlike the icon buttons. The pictures are
// kPictureCount indices derived from the one "ID" names.
GCAnimator* GTTFTextCheckBoxAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = NewFromXml<GTTFTextCheckBoxAnimator>(element);
    if (!animator) return nullptr;
    GBitmapStore* store = StoreOf(root);
    const int dy = IntOf(element, "DeltaTextY", 0);
    animator->SetTextOffset(IntOf(element, "DeltaTextX", 0), dy);
    const int first = NamedPicture(animator, element, "ID", store);
    int16_t pictures[kPictureCount];
    for (int i = 0; i < kPictureCount; ++i) pictures[i] = int16_t(PictureOf(first, i));
    animator->SetBitmaps(store, pictures);
    const GRect region = ReadRegionXml(element);
    const int16_t x = int16_t(IntOf(element, "Pos_x", 0));
    const int16_t y = int16_t(IntOf(element, "Pos_y", 0));
    const GString fontName = TextOf(element, "Fontname");
    const GString caption = TextOf(element, "Caption");
    GTtfLabelSettings settings;
    settings.store = store;
    settings.dictionary = root ? root->GetDictionary() : nullptr;
    settings.position = GPoint(x, y);
    // caption and fontName are locals. settings holds pointers into them, so InitText has to run
    // while both still exist.
    settings.caption = caption.CStr();
    settings.fontSize = int16_t(IntOf(element, "Fontsize", 18));
    settings.colour = uint32_t(IntOf(element, "TextColor", 0));
    settings.fontName = fontName.CStr();
    // A caption that cannot be set up leaves a check box without text.
    animator->InitText(settings);
    GRect bounds = region;
    // Any region no larger than 1x1, zero-sized included, counts as unset here. It takes the
    // picture's size at 0,0, or, when there is no picture index at all, the caption's text box. An
    // index with no picture keeps the region.
    if (region.Width() <= 1 && region.Height() <= 1) {
        if (const GImage* picture = PictureAt(store, first))
            bounds.SetPosSize(0, 0, picture->Width(), picture->Height());
        else if (first < 0)
            bounds = animator->m_caption.GetTextBox();
    }
    animator->SetBounds(bounds);
    animator->SetPos(x, y);
    return animator;
}

// --- GBoxLabelAnimator ---

int GBoxLabelAnimator::SetBitmaps(GBitmapStore* store, int16_t id, int16_t closed, int16_t inbox, GSprite* sprite) {
    // An external sprite means the box is drawn by the caller, and the inside sprite is dropped.
    // Otherwise both sprites are made here.
    m_store = store;
    if (sprite) {
        // The caller draws the box alone: there is nothing inside.
        m_sprite.UseExternal(sprite);
        m_inbox.Reset();
    } else {
        m_sprite.MakeOwn();
        m_inbox.MakeOwn();
    }
    m_closedIndex = closed;
    m_inboxIndex = inbox;
    if (GSprite* inner = m_inbox.Get()) {
        SetSpriteFrame(inner, inbox);
        inner->alpha = 255;
    }
    m_bitmap = id;
    if (GSprite* box = m_sprite.Get()) {
        SetSpriteFrame(box, id);
        box->alpha = 255;
        // A picture with an alpha plane is drawn in mode 3. The bounds take the picture's size at
        // the current position.
        if (const GImage* picture = PictureAt(store, id)) {
            if (picture->GetAlphaPlane()) box->drawMode = 3;
            m_bounds.SetPosSize(m_x, m_y, picture->Width(), picture->Height());
        }
    }
    SetAnimState(kLabelHidden);
    SetPos(m_x, m_y);
    return 1;
}

// Only stored. It takes effect at the next SetClosed(1).
void GBoxLabelAnimator::SetClosedPos(int x, int y) {
    m_closedX = x;
    m_closedY = y;
}

// Unlike the closed position, the inside sprite moves now.
void GBoxLabelAnimator::SetInboxPos(int x, int y) {
    m_inboxX = x;
    m_inboxY = y;
    MoveSprite(m_inbox.Get(), x, y, GSprite::kHotTopLeft);
}

// Closing swaps the box to the closed picture at the closed position and hides the inside. Opening
// restores the box picture at m_x, m_y and shows the inside sprite at its position, whatever the
// current state.
void GBoxLabelAnimator::SetClosed(int closed) {
    m_closed = closed;
    GSprite* box = m_sprite.Get();
    GSprite* inner = m_inbox.Get();
    if (closed) {
        SetSpriteFrame(box, m_closedIndex);
        MoveSprite(box, m_closedX, m_closedY, GSprite::kHotTopLeft);
        if (inner) inner->visible = 0;
        return;
    }
    SetSpriteFrame(box, m_bitmap);
    MoveSprite(box, m_x, m_y, GSprite::kHotTopLeft);
    if (inner) {
        SetSpriteFrame(inner, m_inboxIndex);
        inner->visible = 1;
        MoveSprite(inner, m_inboxX, m_inboxY, GSprite::kHotTopLeft);
    }
}

// The name is updated only when the store has the picture, so an index with no picture keeps the
// old "InboxID" for saving.
void GBoxLabelAnimator::SetInboxBitmap(int16_t index) {
    m_inboxIndex = index;
    SetSpriteFrame(m_inbox.Get(), index);
    // The writer names what is shown now.
    if (const GImage* picture = PictureAt(m_store, index)) m_inboxId = GString(picture->Name());
}

// Shown and hover show the inside only while the label is open. Disabled and enabled change the
// alpha of both sprites without touching visibility.
void GBoxLabelAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    GSprite* box = m_sprite.Get();
    GSprite* inner = m_inbox.Get();
    switch (code) {
        case kLabelHidden:
        case kLabelDisappear:
            if (box) box->visible = 0;
            if (inner) inner->visible = 0;
            break;
        case kLabelShown:
        case kLabelHover:
            if (box) box->visible = 1;
            if (inner && !m_closed) inner->visible = 1;
            break;
        case kLabelDisabled:
        case kLabelEnabled: {
            const uint8_t alpha = code == kLabelDisabled ? 128 : 255;
            SetSpriteAlpha(box, m_store, alpha);
            SetSpriteAlpha(inner, m_store, alpha);
            break;
        }
        default: break;
    }
}

void GBoxLabelAnimator::AddToScreen(GScreen* screen) {
    // The inside sprite is added after the base label's sprites and removed before them.
    GStStaticLabelAnimator::AddToScreen(screen);
    m_inbox.AddTo(screen, false);
}

void GBoxLabelAnimator::RemoveFromScreen(GScreen* screen) {
    m_inbox.RemoveFrom(screen, false);
    GStStaticLabelAnimator::RemoveFromScreen(screen);
}

// "Align" is always written as 0. "ID" is the open box picture's name.
int GBoxLabelAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("ID", GetName());
    node->SetAttrString("ClosedID", m_closedId);
    node->SetAttrString("InboxID", m_inboxId);
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    node->SetAttrInt("Closed_x", m_closedX);
    node->SetAttrInt("Closed_y", m_closedY);
    node->SetAttrInt("Inbox_x", m_inboxX);
    node->SetAttrInt("Inbox_y", m_inboxY);
    node->SetAttrInt("Align", 0);
    return 1;
}

GCAnimator* GBoxLabelAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    // Passing nullptr makes SetBitmaps create both sprites of its own. PlaceAnimatorXml then does
    // the positioning that the icon buttons do through PlaceIconXml.
    auto* animator = NewFromXml<GBoxLabelAnimator>(element);
    if (!animator) return nullptr;
    GBitmapStore* store = StoreOf(root);
    const int16_t open = NamedPicture(animator, element, "ID", store);
    animator->SetClosedId(TextOf(element, "ClosedID"));
    animator->SetInboxId(TextOf(element, "InboxID"));
    animator->SetBitmaps(store, open, FindNamed(store, animator->m_closedId),
                         FindNamed(store, animator->m_inboxId), nullptr);
    animator->SetClosedPos(IntOf(element, "Closed_x", 0), IntOf(element, "Closed_y", 0));
    animator->SetInboxPos(IntOf(element, "Inbox_x", 0), IntOf(element, "Inbox_y", 0));
    PlaceAnimatorXml(animator, element);
    return animator;
}

// --- GIconButtonAnimator ---

int GIconButtonAnimator::SetBitmaps(GBitmapStore* store, int16_t index) {
    // One picture serves all three looks, drawn in mode 3, and the button starts hidden.
    m_store = store;
    m_normal = m_hover = m_pressed = index;
    m_ceiling = 255;
    if (GSprite* sprite = OwnButtonSprite(m_sprite)) {
        SetSpriteFrame(sprite, index);
        sprite->drawMode = 3;
    }
    SetAnimState(kLookHidden);
    return 1;
}

// Only the picture changes. Visibility and alpha stay as they are.
void GIconButtonAnimator::SetIcon(int16_t index) {
    m_normal = m_hover = m_pressed = index;
    SetSpriteFrame(m_sprite.Get(), index);
}

// Hover dims the icon to kHoverAlpha instead of swapping its picture, and leaving or cancelling a
// press restores full alpha. Disabled and enabled set the ceiling and the alpha together, and show
// the sprite.
void GIconButtonAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    GSprite* sprite = m_sprite.Get();
    if (!sprite) return;
    switch (code) {
        case kLookHidden:
        case kLookDisappear: sprite->visible = 0; break;
        case kLookAppear:
        case kLookPressed: sprite->visible = 1; break;
        case kLookNormal:
            sprite->visible = 1;
            sprite->alpha = 255;
            break;
        case kLookHover: sprite->alpha = kHoverAlpha; break;
        case kLookLeave:
        case kLookPressCancelled: sprite->alpha = 255; break;
        case kLookDisabled:
        case kLookEnabled:
            m_ceiling = code == kLookDisabled ? 128 : 255;
            sprite->alpha = uint8_t(m_ceiling);
            sprite->visible = 1;
            break;
        default: break;
    }
}

// The icon and jewelry buttons share the one writer, differing only in their class id.
int GIconButtonAnimator::SaveToXml(GXmlNode* node) { return WriteIconXml(this, kClassId, node); }

GCAnimator* GIconButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return IconFromXml<GIconButtonAnimator>(element, root, [](GIconButtonAnimator* animator, GBitmapStore* store,
                                                              int16_t icon) { animator->SetBitmaps(store, icon); });
}

// --- GJewelryButtonAnimator ---

int GJewelryButtonAnimator::SetBitmaps(GBitmapStore* store, int16_t normal, int16_t highlight) {
    // The highlight index is stored for hover and SetHighlight. The sprite starts on the normal
    // picture, hidden.
    m_store = store;
    m_normal = m_hover = m_pressed = normal;
    m_highlight = highlight;
    m_ceiling = 255;
    if (GSprite* sprite = OwnButtonSprite(m_sprite)) {
        SetSpriteFrame(sprite, normal);
        sprite->drawMode = 3;
    }
    SetAnimState(kLookHidden);
    return 1;
}

// The flag is kept so that leaving a hover restores the highlight. Turning it on shows the
// highlight picture even in a hidden state, if there is one. Turning it off shows the normal
// picture only when it exists and the state is not hidden or disappearing.
void GJewelryButtonAnimator::SetHighlight(int on) {
    m_highlighted = on;
    GSprite* sprite = m_sprite.Get();
    if (!sprite) return;
    if (on) {
        SetSpriteFrame(sprite, m_highlight);
        sprite->visible = m_highlight >= 0;
    } else {
        SetSpriteFrame(sprite, m_normal);
        sprite->visible = m_normal >= 0 && m_animState != kLookHidden && m_animState != kLookDisappear;
    }
}

void GJewelryButtonAnimator::SetPicture(int16_t index) { SetSpriteFrame(m_sprite.Get(), index); }

// Hover swaps to the highlight only when there is one. Leave and cancelled presses return to the
// normal picture, hide it if there is none, and then reapply a kept highlight. Disabled sets the
// alpha straight to 128, with no ceiling.
void GJewelryButtonAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    GSprite* sprite = m_sprite.Get();
    if (!sprite) return;
    switch (code) {
        case kLookHidden:
        case kLookDisappear: sprite->visible = 0; break;
        case kLookAppear: sprite->visible = m_normal >= 0; break;
        case kLookHover:
            if (m_highlight >= 0) {
                SetSpriteFrame(sprite, m_highlight);
                sprite->visible = 1;
            }
            break;
        case kLookLeave:
        case kLookPressCancelled:
            SetSpriteFrame(sprite, m_normal);
            if (m_normal < 0) sprite->visible = 0;
            if (m_highlighted) SetHighlight(1);
            break;
        case kLookDisabled:
        case kLookEnabled:
            sprite->alpha = code == kLookDisabled ? 128 : 255;
            if (m_normal >= 0) sprite->visible = 1;
            break;
        default: break;
    }
}

int GJewelryButtonAnimator::SaveToXml(GXmlNode* node) { return WriteIconXml(this, kClassId, node); }

GCAnimator* GJewelryButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    // The highlight is the picture after the jewel's; none without a jewel.
    return IconFromXml<GJewelryButtonAnimator>(
        element, root, [](GJewelryButtonAnimator* animator, GBitmapStore* store, int16_t jewel) {
            animator->SetBitmaps(store, jewel, int16_t(PictureOf(jewel, 1)));
        });
}

// If either allocation fails, both are deleted (deleting nullptr does nothing) and nullptr is
// returned. The animator's sprites go onto the dialog before the button takes it. The button
// starts hidden and is added to the dialog's controls.
GButton* AddJewelryButton(GDialog& dialog, GBitmapStore* store, int16_t normal, int16_t highlight) {
    auto* button = new (std::nothrow) GButton;
    auto* animator = new (std::nothrow) GJewelryButtonAnimator;
    if (!button || !animator) {
        delete button;
        delete animator;
        return nullptr;
    }
    animator->SetBitmaps(store, normal, highlight);
    animator->AddToScreen(&dialog);
    button->SetAnimator(animator);
    button->SetOwner(&dialog);
    button->Hide();
    dialog.GetControlCollection()->AddControl(button);
    return button;
}

// Nothing changes without a store, a picture index or a picture. Example: a 40x30 picture gives
// GRect(0, 0, 39, 29).
void SizeToPicture(GCAnimator& animator, GBitmapStore* store, int picture) {
    if (const GImage* image = store && picture >= 0 ? store->GetBitmap(picture) : nullptr)
        animator.SetBounds(GRect(0, 0, int16_t(image->Width() - 1), int16_t(image->Height() - 1)));
}
