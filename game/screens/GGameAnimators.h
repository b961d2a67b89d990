#pragma once
// The animators made for the game's own dialogs, each a standard animator
// with a look of its own, driven by the standard look codes:
//
// - GBoxButtonAnimator (button): a back picture shown behind the button
//   while the pointer is over it (and at the disabled and enabled looks).
// - GMaskedSliderBarAnimator (slider): a thumb, a box over the track that
//   closes and opens in frames, and a mask drawn over the thumb.
// - GTTFTextCheckBoxAnimator (check box): the six check-box pictures and a
//   TrueType caption with a white copy two pixels below it.
// - GBoxLabelAnimator (static label): a box shown open, with a picture in
//   it, or closed.
// - GIconButtonAnimator (button): one picture, drawn lighter while hovered;
//   screens change the icon at run time.
// - GJewelryButtonAnimator (button): a jewel with a highlight picture. The
//   room screen makes it by code, so it is not registered.
#include <cstdint>

#include "core/GString.h"
#include "graphics/GSprite.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"

class GBitmapStore;
class GDialog;
class GInterface;
class GXmlNode;

// Registers the five XML animators with the class registry under their names.
void RegisterGameAnimators();

class GBoxButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GBoxButtonAnimator";

    GBoxButtonAnimator();
    ~GBoxButtonAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void SetAnimState(int16_t code) override;
    // "Class", "BackID", "FrontID", the bounds as "Reg_x1" .. "Reg_y2", the
    // position as "Back_X", "Back_Y" and "Front_X", "Front_Y".
    int SaveToXml(GXmlNode* node) override;

    // The back picture in the button's sprite (made when there is none) and
    // the front picture, which is kept but never put on a screen. Look code
    // 0. Returns 1.
    int SetBitmaps(GBitmapStore* store, int16_t back, int16_t front);
    void SetFrontPos(int x, int y);
    // With the flag set the back picture shows at the plain looks too.
    void SetOn(int on) { m_on = on; }

    void SetFrontId(GString id) { m_frontId = std::move(id); }
    const GString& GetFrontId() const { return m_frontId; }
    const GSprite& GetFrontSprite() const { return m_front; }
    int GetFrontX() const { return m_frontX; }
    int GetFrontY() const { return m_frontY; }
    int GetOn() const { return m_on; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    int m_frontX = 0;
    int m_frontY = 0;
    GString m_frontId;
    GSprite m_front;
    int m_on = 0;
};

class GMaskedSliderBarAnimator : public GBaseSliderBarAnimator {
public:
    static constexpr const char* kClassId = "GMaskedSliderBarAnimator";
    // The thumb picture is drawn this far left of the thumb's track x plus
    // its own width: a thumb 20 pixels wide stands on its x.
    static constexpr int kThumbOffset = 20;
    // How much the thumb's alpha changes a frame while it fades.
    static constexpr int kFadeStep = 50;
    enum Direction : int { kStill = 0, kClosing = 1, kOpening = 2 };

    GMaskedSliderBarAnimator();
    ~GMaskedSliderBarAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    // One frame of the box closing or opening and the thumb fading.
    int Update() override;
    // Moves box, mask, thumb and bounds by the change of position.
    void SetPos(int16_t x, int16_t y) override;
    // The thumb's alpha.
    void SetAlpha(uint8_t alpha) override { m_thumb.alpha = alpha; }
    void SetCenter(int16_t x, int16_t y) override { (void)x, (void)y; }
    // "SliderID", "BoxID", "MaskID", the six positions, "BoxFramesCount",
    // "Min_X" and "Max_X".
    int SaveToXml(GXmlNode* node) override;
    // The thumb's x kept inside Min_X .. Max_X; y is ignored.
    void SetThumbPosition(int x, int y, int byUser) override;

    // The pictures (store indices, -1: none) and where they stand; the box
    // runs from its first frame (open) to first + frames (closed). The bounds
    // cover the thumb's whole travel from min x. Returns 1.
    int Init(GBitmapStore* store, GPoint thumb, GPoint box, GPoint mask, int16_t thumbIndex, int16_t boxIndex,
             int16_t maskIndex, int16_t frames, int16_t minX, int16_t maxX);

    void SetBoxId(GString id) { m_boxId = std::move(id); }
    void SetMaskId(GString id) { m_maskId = std::move(id); }
    const GSprite& GetThumbSprite() const { return m_thumb; }
    const GSprite& GetBoxSprite() const { return m_box; }
    const GSprite& GetMaskSprite() const { return m_mask; }
    GPoint GetThumbPoint() const { return m_thumbPoint; }
    int16_t GetThumbX() const { return m_thumbX; }
    int16_t GetBoxFrame() const { return m_boxFrame; }
    int16_t GetFirstBoxFrame() const { return m_firstBoxFrame; }
    int GetDirection() const { return m_direction; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    // Where the thumb picture stands for the thumb's track x.
    GPoint ThumbPoint() const;
    void PlaceThumb();

    GSprite m_mask;
    GSprite m_thumb;
    GSprite m_box;
    GString m_boxId;
    GString m_maskId;
    GPoint m_boxPos;
    GPoint m_maskPos;
    int16_t m_thumbX = 0;
    int16_t m_thumbY = 0;
    int16_t m_boxFrames = 0;
    int16_t m_boxFrame = -1;
    int16_t m_firstBoxFrame = -1;
    int m_direction = kStill;
    int16_t m_thumbWidth = 0;
    GPoint m_thumbPoint;
};

class GTTFTextCheckBoxAnimator : public GStCheckBoxAnimator {
public:
    static constexpr const char* kClassId = "GTTFTextCheckBoxAnimator";
    // The white copy lies this much below the caption.
    static constexpr int kEdgeDrop = 2;

    GTTFTextCheckBoxAnimator() = default;
    ~GTTFTextCheckBoxAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    int Update() override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override;
    // The check box's keys, then the caption's, "Translate", "DeltaTextX"
    // and "DeltaTextY".
    int SaveToXml(GXmlNode* node) override;

    // The check box's pictures; the captions are dictionary keys from now on.
    int SetBitmaps(GBitmapStore* store, const int16_t (&pictures)[kPictureCount]);
    // Both captions centred on their point, the copy in white 2 pixels
    // lower. 1 when both were set up.
    int InitText(const GTtfLabelSettings& settings);
    // The captions' centre from the animator's position; applies at the
    // next SetPos or SetCenter.
    void SetTextOffset(int dx, int dy);
    void SetText(const GString& text);
    GString GetText() const { return m_caption.GetText(); }

    GStTtfTextLabelAnimator& Caption() { return m_caption; }
    GStTtfTextLabelAnimator& Edge() { return m_edge; }
    int16_t GetTextOffsetX() const { return m_dx; }
    int16_t GetTextOffsetY() const { return m_dy; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    void PlaceText(int x, int y);

    GStTtfTextLabelAnimator m_caption;
    GStTtfTextLabelAnimator m_edge;
    int16_t m_dx = 0;
    int16_t m_dy = 0;
};

class GBoxLabelAnimator : public GStStaticLabelAnimator {
public:
    static constexpr const char* kClassId = "GBoxLabelAnimator";

    GBoxLabelAnimator() = default;
    ~GBoxLabelAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t code) override;
    // "ID", "ClosedID", "InboxID", "Class", the position, the closed and
    // inbox positions and "Align" = 0.
    int SaveToXml(GXmlNode* node) override;
    int16_t GetBitmapIndex() const override { return m_bitmap; }

    // The open box (ID), the closed box and the picture inside. With a
    // sprite given the box is drawn in it (never deleted, never put on a
    // screen) and there is no picture inside. Returns 1.
    int SetBitmaps(GBitmapStore* store, int16_t id, int16_t closed, int16_t inbox, GSprite* sprite);
    void SetClosedPos(int x, int y);
    void SetInboxPos(int x, int y);
    // Closed: the closed picture at the closed position, nothing inside.
    // Open: the open box at the position, the picture inside shown.
    void SetClosed(int closed);
    void SetInboxBitmap(int16_t index);

    void SetClosedId(GString id) { m_closedId = std::move(id); }
    void SetInboxId(GString id) { m_inboxId = std::move(id); }
    const GString& GetClosedId() const { return m_closedId; }
    const GString& GetInboxId() const { return m_inboxId; }
    GSprite* GetInboxSprite() const { return m_inbox.Get(); }
    int16_t GetClosedBitmap() const { return m_closedIndex; }
    int16_t GetInboxBitmap() const { return m_inboxIndex; }
    int IsClosed() const { return m_closed; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    GAnimatorSprite m_inbox;  // own, or none beside an external box sprite
    int16_t m_closedIndex = -1;
    int16_t m_inboxIndex = -1;
    int m_closedX = 0;
    int m_closedY = 0;
    int m_inboxX = 0;
    int m_inboxY = 0;
    int m_closed = 0;
    GString m_closedId;
    GString m_inboxId;
};

class GIconButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GIconButtonAnimator";
    // The alpha of a hovered icon.
    static constexpr uint8_t kHoverAlpha = 200;

    GIconButtonAnimator() = default;
    ~GIconButtonAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void SetAnimState(int16_t code) override;
    // "Class", "ID", the bounds as "Reg_x1" .. "Reg_y2", "Pos_X", "Pos_Y".
    int SaveToXml(GXmlNode* node) override;

    // The icon in the button's sprite (made when there is none). Look code 0.
    int SetBitmaps(GBitmapStore* store, int16_t index);
    // Shows another store picture.
    void SetIcon(int16_t index);

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
};

class GJewelryButtonAnimator : public GStButtonAnimator {
public:
    static constexpr const char* kClassId = "GJewelryButtonAnimator";

    GJewelryButtonAnimator() = default;
    ~GJewelryButtonAnimator() override = default;

    GCString GetClassId() const override { return kClassId; }
    void SetAnimState(int16_t code) override;
    // "Class", "ID", the bounds as "Reg_x1" .. "Reg_y2", "Pos_X", "Pos_Y".
    int SaveToXml(GXmlNode* node) override;

    // The jewel's picture and its highlight (-1: none) in the button's
    // sprite (made when there is none). Look code 0.
    int SetBitmaps(GBitmapStore* store, int16_t normal, int16_t highlight);
    // On: the highlight picture, shown when there is one. Off: the normal
    // picture, shown when there is one and the button is not hidden.
    void SetHighlight(int on);
    void SetPicture(int16_t index);

    int16_t GetHighlightBitmap() const { return m_highlight; }
    int IsHighlighted() const { return m_highlighted; }
    // What the room screen keeps with a jewel's button.
    void SetLevel(int room, int stage, int level) { m_room = room, m_stage = stage, m_level = level; }
    int GetRoom() const { return m_room; }
    int GetStage() const { return m_stage; }
    int GetLevel() const { return m_level; }
    void SetJewelId(GString id) { m_jewelId = std::move(id); }
    const GString& GetJewelId() const { return m_jewelId; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    int16_t m_highlight = -1;
    int m_highlighted = 0;
    int m_room = 0;
    int m_stage = 0;
    int m_level = 0;
    GString m_jewelId;
};

// A hidden jewelry button with the pictures (-1: none), on the dialog's
// screen, reporting to the dialog and added to its controls; null when it
// cannot be made.
GButton* AddJewelryButton(GDialog& dialog, GBitmapStore* store, int16_t normal, int16_t highlight);
// Bounds of the picture's size (none without the picture).
void SizeToPicture(GCAnimator& animator, GBitmapStore* store, int picture);
