#pragma once
// The standard controls of the dialog files and what they share: their
// registration, the look codes a control sends its animator, and the steps
// every XML (and cfg) factory of a control or picture animator takes.
//
// A control never touches sprites: it sends small look codes to its
// animator (GBaseControl::SetAnimatorState), and the animator decides what
// each code means for its pictures.
#include <cstdint>

#include "core/GRect.h"

class GBaseControl;
class GBitmapStore;
class GCAnimator;
class GCfgNode;
class GSprite;
class GXmlNode;

// Registers every standard control kind with its default animator and XML
// factory, and every standard animator class. Names already registered stay
// as they are, so it may run again after a GUI root's destruction emptied
// the registry. Call it next to RegisterFrameworkClasses().
void RegisterStandardControls();
// Its three parts, in the dialog files' fixed order: the button and the
// check box with their animators; every other control kind followed by its
// animators; then the extras below.
void RegisterButtonAndCheckBox();
void RegisterStandardControlsAfterCheckBox();
// What the standard controls register beyond the dialog files' classes:
// the older edits' cfg forms and the demo dialogs' states.
void RegisterStandardControlExtras();

// The push-button look codes; the other kinds reuse them where the meaning
// is the same (check boxes add kLookUnchecked for their unchecked looks).
enum GLookCode : int16_t {
    kLookHidden = 0,          // after set-up
    kLookAppear = 1,          // shown
    kLookDisappear = 2,       // hidden
    kLookPressed = 3,
    kLookNormal = 4,
    kLookHover = 5,           // pointer over, or focused
    kLookLeave = 6,           // pointer gone, or focus lost
    kLookPressCancelled = 7,  // pointer left while pressed
    kLookDisabled = 8,        // alpha 128
    kLookEnabled = 9,         // alpha 255
    kLookUnchecked = 10,      // added to a code for the unchecked look
};

// Static labels and backgrounds have a shorter set of their own.
enum GLabelLookCode : int16_t {
    kLabelHidden = 0,
    kLabelShown = 1,
    kLabelDisappear = 2,
    kLabelDisabled = 3,  // alpha 128 (labels)
    kLabelEnabled = 4,   // alpha 255 (labels)
    kLabelHover = 5,     // shown, as 1
};

// --- Control factories ---

// The steps every control's XML factory takes first: remembers the element,
// the "Class" of a child "Animator" (empty: the kind's default), "Name".
void ReadControlXml(GBaseControl* control, GXmlNode* element);
// "Group" (16-bit, 0), "DblClick" (0) and "OnClick" (set when not empty).
void ReadControlClickXml(GBaseControl* control, GXmlNode* element);
// The cfg twins, with the flat keys "animator.class", "Name", "Group",
// "DblClick" and "OnClick".
void ReadControlCfg(GBaseControl* control, const GCfgNode* node);
void ReadControlClickCfg(GBaseControl* control, const GCfgNode* node);
// Writes "Type", "IsContainer" and "Name"; 1, or 0 without a node.
int WriteControlXml(GBaseControl* control, GXmlNode* node);
// 1 while the animator shows that look code and its animation runs.
int IsAnimatorPlaying(const GCAnimator* animator, int16_t code);

// --- Picture animator factories ---

// "ID" looked up over every slot of the store; the ID text becomes the
// animator's name. The index, or -1 when there is no store or no such
// picture (FindBitmap then shows its alert).
int FindPictureXml(GCAnimator* animator, GXmlNode* element, GBitmapStore* store);
int FindPictureCfg(GCAnimator* animator, const GCfgNode* node, GBitmapStore* store);
// The picture offset places after the first of a set; a set whose first
// picture was not found has no pictures at all.
constexpr int PictureOf(int first, int offset) { return first < 0 ? -1 : first + offset; }
// "Pos_x", "Pos_y" (16-bit, 0) and "Align" (0): SetPos at the point with
// Align 0, else SetCenter there.
void PlaceAnimatorXml(GCAnimator* animator, GXmlNode* element);
// "cpos_x"/"cpos_y" (centre) when present, else "pos_x"/"pos_y".
void PlaceAnimatorCfg(GCAnimator* animator, const GCfgNode* node);
// "Reg_x1", "Reg_y1", "Reg_x2", "Reg_y2" (left, top, right, bottom; 0 each).
GRect ReadRegionXml(GXmlNode* element);
// "region_x1" .. "region_y2".
GRect ReadRegionCfg(const GCfgNode* node);
// Writes the rectangle as "Reg_x1", "Reg_y1", "Reg_x2", "Reg_y2".
void WriteRegionXml(GXmlNode* node, const GRect& region);
// Writes "ID" (the animator's name), "Class", "Pos_x", "Pos_y" (the
// position) and "Align" = 0; 1, or 0 without a node.
int WritePictureAnimatorXml(const GCAnimator* animator, const char* classId, GXmlNode* node);

// --- Sprites ---

// A sprite of the animator's own: opaque (global alpha 255), hidden, drawn
// as its picture's format says (draw mode 6) until the animator sets a mode.
GSprite* NewAnimatorSprite();
// Switches the sprite to the draw mode that applies its global alpha (mode
// 6 is resolved through the format of the picture it shows), then sets the
// global alpha.
void SetSpriteAlpha(GSprite* sprite, const GBitmapStore* store, uint8_t alpha);
// Places the sprite with its hot spot at (x, y).
void MoveSprite(GSprite* sprite, int x, int y, uint8_t hotSpot);
// What a label look code does to a label's one sprite: 0 and 2 hide it, 1
// and 5 show it, 3 and 4 set its alpha to 128 and 255; others nothing.
void ShowLabelLook(GSprite* sprite, int16_t code);
// Shows the store picture in the sprite; frames name bitmap indices.
void SetSpriteFrame(GSprite* sprite, int index);
