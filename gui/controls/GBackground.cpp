/*
 * Creates background controls and drives the background animator. The animator loads a numbered
 * picture into a dynamic slot of the bitmap store and shows it through its own sprite, which it
 * puts on and takes off screens, moves and fades. The store must be set by Setup before any load:
 * each LoadImage or ShowBlack replaces the held slot, and ReleaseImage, also run by the
 * destructor, gives it back. PickImageNumber turns a configured list of numbers into the single
 * one to load.
 */
#include "gui/controls/GBackground.h"

#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "core/GCfg.h"
#include "core/GCharHelpers.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GRandom.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageLoaders.h"
#include "graphics/GScreen.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

// --- GBackground ---

void GBackground::Unfocus() {
    // Unfocus here only shows a hidden background again.
    if (!m_visible) SetVisible(1);
}

GBaseControl* GBackground::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    // Null when memory runs out; otherwise the shared control properties are read from the
    // element.
    auto* background = new (std::nothrow) GBackground;
    if (background) ReadControlXml(background, element);
    return background;
}

GBaseControl* GBackground::CreateFromCfg(GCfgNode* node, GInterface* root) {
    (void)root;
    auto* background = new (std::nothrow) GBackground;
    if (background) ReadControlCfg(background, node);
    return background;
}

// --- GStBackgroundAnimator ---

void GStBackgroundAnimator::Setup(GBitmapStore* store, int16_t number, const char* folder) {
    // The store is set before LoadImage, which loads nothing without it; the animator then starts
    // hidden until a look code shows it, and SetPos puts the sprite at the stored position.
    m_sprite.alpha = 255;
    m_number = number;
    m_store = store;
    LoadImage(number, folder);
    SetAnimState(kLabelHidden);
    SetPos(m_x, m_y);
}

int GStBackgroundAnimator::LoadImage(int16_t number, const char* folder) {
    // The image held before goes once the new one has a slot of its own: a
    // new picture in the old slot would keep the sprite's frame, and the
    // renderer would not see the change.
    struct Held {
        // Held gives back the slot taken from m_slot when LoadImage returns by any path, by which
        // time a new picture, if there is one, already holds a different slot.
        GStBackgroundAnimator* self;
        int16_t slot;
        ~Held() {
            if (slot >= 0 && self->m_store) self->m_store->FreeBitmap(slot);
        }
    } held{this, m_slot};
    // The slot and frame are cleared at once, so a failed load leaves no picture and bounds of
    // zero size at the position.
    m_slot = -1;
    SetSpriteFrame(&m_sprite, -1);
    m_loadKind = kLoadNone;
    m_bounds.SetPosSize(m_x, m_y, 0, 0);
    // A negative number or a missing store returns here, before any error is logged.
    if (number < 0 || !m_store) return 0;
    int slot = -1;
    // TGA is tried first, then JPM, both counted as masked; a plain JPEG is tried only when both
    // fail. Each loader writes the slot it took into slot.
    if (LoadTgaImage(number, &slot, m_store, folder) ||
        LoadJpmImage(number, &slot, m_store, folder, ScramblerKeys::kJpmImage))
        m_loadKind = kLoadMasked;
    else if (LoadJpegImage(number, &slot, m_store, folder))
        m_loadKind = kLoadJpeg;
    // The store's index of a dynamic slot is its bitmap count plus the slot number; ShowBlack
    // reckons it the same way.
    const int index = m_store->GetBitmapCount() + slot;
    const GImage* image = slot >= 0 ? m_store->GetBitmap(index) : nullptr;
    if (m_loadKind == kLoadNone || !image) {
        m_loadKind = kLoadNone;
        // A slot taken without a readable picture is given back before the error is logged.
        if (slot >= 0) m_store->FreeBitmap(slot);
        GDefaultHtmlLog::Instance().Error("Background picture Data%d.dat in %s cannot be read", int(number),
                                          ShownPath(folder && *folder ? folder : ".").c_str());
        return 0;
    }
    m_slot = int16_t(slot);
    m_bounds.SetPosSize(m_x, m_y, image->Width(), image->Height());
    SetSpriteFrame(&m_sprite, index);
    // Picture alpha times global alpha where the picture has an alpha plane;
    // global alpha alone for a picture without one (a plain JPEG or a 24-bit
    // TGA), which the masked mode would not draw at all.
    m_sprite.drawMode = m_loadKind == kLoadMasked && image->GetAlphaPlane() ? 3 : 7;
    return 1;
}

int GStBackgroundAnimator::ShowBlack(int width, int height) {
    // The old slot is given back before the new image is made, unlike in LoadImage.
    ReleaseImage();
    m_loadKind = kLoadNone;
    m_bounds.SetPosSize(m_x, m_y, 0, 0);
    if (!m_store) return 0;
    const int slot = m_store->CreateImage(width, height, 0, 0, nullptr, nullptr, -1);
    const int index = m_store->GetBitmapCount() + slot;
    GImage* image = slot >= 0 ? m_store->GetBitmap(index) : nullptr;
    if (!image) {
        if (slot >= 0) m_store->FreeBitmap(slot);
        return 0;
    }
    // Zeroes three bytes per pixel row by row, stepping by the image's stride rather than by width
    // times three; 640 by 480 clears 480 rows of 1920 bytes.
    for (int y = 0; y < height; ++y) std::memset(image->Pixels() + size_t(y) * size_t(image->Stride()), 0, size_t(width) * 3);
    m_slot = int16_t(slot);
    // Counted as a JPEG load and drawn with mode 7, the mode LoadImage gives a picture without an
    // alpha plane.
    m_loadKind = kLoadJpeg;
    m_bounds.SetPosSize(m_x, m_y, width, height);
    SetSpriteFrame(&m_sprite, index);
    m_sprite.drawMode = 7;
    return 1;
}

void GStBackgroundAnimator::ReleaseImage() {
    if (m_slot >= 0 && m_store) m_store->FreeBitmap(m_slot);
    m_slot = -1;
    // The slot may soon hold another animator's picture.
    SetSpriteFrame(&m_sprite, -1);
}

void GStBackgroundAnimator::SetAnimState(int16_t code) {
    // The code is stored even while the animator is locked; only the four listed codes change
    // visibility, any other leaves the sprite as it was.
    m_animState = code;
    switch (code) {
        case kLabelHidden:
        case kLabelDisappear: m_sprite.visible = 0; break;
        case kLabelShown:
        case 3: m_sprite.visible = 1; break;  // 3 shows it as 1 does
        default: break;
    }
}

void GStBackgroundAnimator::SetPos(int16_t x, int16_t y) {
    // The sprite is anchored by its top-left corner, then the base stores the position.
    MoveSprite(&m_sprite, x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
}

// The base centres the bounds through SetPos, which moves the sprite along.
void GStBackgroundAnimator::SetCenter(int16_t x, int16_t y) { GCAnimator::SetCenter(x, y); }

void GStBackgroundAnimator::SetAlpha(uint8_t alpha) { SetSpriteAlpha(&m_sprite, m_store, alpha); }

void GStBackgroundAnimator::AddToScreen(GScreen* screen) {
    // A null screen is ignored, here and in RemoveFromScreen.
    if (screen) screen->AddSprite(&m_sprite);
}

void GStBackgroundAnimator::RemoveFromScreen(GScreen* screen) {
    if (screen) screen->RemoveSprite(&m_sprite);
}

int GStBackgroundAnimator::SaveToXml(GXmlNode* node) {
    // The shared picture-animator attributes come first; only the image number is added, not how
    // the picture was loaded.
    if (!WritePictureAnimatorXml(this, kClassId, node)) return 0;
    node->SetAttrInt("ID", m_number);
    return 1;
}

GCAnimator* GStBackgroundAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStBackgroundAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    // The folder string lives until Setup returns, so its CStr stays valid while loading. A
    // missing "ID" reads as -1, which loads nothing.
    const GString folder = root ? root->GetInterfaceDir() : GString();
    animator->Setup(root ? root->GetBitmapStore() : nullptr, int16_t(element->GetAttrInt("ID", -1)), folder.CStr());
    PlaceAnimatorXml(animator, element);
    return animator;
}

GCAnimator* GStBackgroundAnimator::CreateFromCfg(GCfgNode* node, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStBackgroundAnimator;
    if (!animator) return nullptr;
    // The list defaults to "-1", which PickImageNumber turns into -1, so no image is loaded.
    const GCString list = node->Get("ID", "-1");
    const GString folder = root ? root->GetInterfaceDir() : GString();
    animator->Setup(root ? root->GetBitmapStore() : nullptr, PickImageNumber(list.CStr(), root ? root->GetRandom() : nullptr),
                    folder.CStr());
    PlaceAnimatorCfg(animator, node);
    return animator;
}

int16_t PickImageNumber(const char* list, GRandom* random) {
    // Splits on commas, skips items made only of blanks and tabs, and converts each other item
    // from its first non-blank: "3, 7,,9" gives 3, 7 and 9, then an index from 0 to 2 is drawn.
    std::vector<int16_t> numbers;
    std::stringstream in(list ? list : "");
    for (std::string item; std::getline(in, item, ',');) {
        const size_t start = item.find_first_not_of(" \t");
        if (start != std::string::npos) numbers.push_back(int16_t(StrToInt(item.c_str() + start)));
    }
    // A null or blank list gives -1; without a generator, or with a single number, the first
    // number is taken.
    if (numbers.empty()) return -1;
    if (!random || numbers.size() == 1) return numbers[0];
    return numbers[size_t(random->NextInRange(0, int16_t(numbers.size() - 1)))];
}
