/*
 * Registers the standard control kinds and animator classes with the class registry, and holds the
 * helpers that the controls' XML and cfg factories share. These helpers read a control's common
 * attributes, look up a picture in the bitmap store, place an animator, read and write regions,
 * and set up sprites. They keep no state of their own and work only on the control, animator, node
 * or sprite they are given. Most of them return early when that node or sprite is null.
 */
#include "gui/controls/GStandardControls.h"

#include <new>

#include "core/GCfg.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GSprite.h"
#include "graphics/GSpriteBitmaps.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GBmpTextAnimators.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GOldControls.h"
#include "gui/controls/GControlsDemo.h"
#include "gui/controls/GEdit.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTabControl.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"

void RegisterStandardControls() {
    RegisterButtonAndCheckBox();
    // This part registers the button's and check box's animator ids, which the radio button below
    // uses as its default.
    RegisterStandardControlsAfterCheckBox();
    RegisterStandardControlExtras();
}

void RegisterButtonAndCheckBox() {
    GClassRegistry& classes = GClassRegistry::Instance();
    // Each kind is registered with the class id of its default animator, and that same id is then
    // registered with its animator factory, so the default named for the kind also has a factory.
    classes.RegisterControl("BUTTON", GStButtonAnimator::kClassId, GButton::CreateFromXml);
    classes.RegisterAnimator(GStButtonAnimator::kClassId, GStButtonAnimator::CreateFromXml);
    classes.RegisterControl("CHECKBOX", GStCheckBoxAnimator::kClassId, GCheckBox::CreateFromXml);
    classes.RegisterAnimator(GStCheckBoxAnimator::kClassId, GStCheckBoxAnimator::CreateFromXml);
}

void RegisterStandardControlsAfterCheckBox() {
    GClassRegistry& classes = GClassRegistry::Instance();
    RegisterGroupControl();  // "CONTAINER" and its animator
    classes.RegisterControl("BACKGROUND", GStBackgroundAnimator::kClassId, GBackground::CreateFromXml);
    classes.RegisterAnimator(GStBackgroundAnimator::kClassId, GStBackgroundAnimator::CreateFromXml);
    classes.RegisterControl("STATIC LABEL", GStStaticLabelAnimator::kClassId, GStaticLabel::CreateFromXml);
    classes.RegisterAnimator(GStStaticLabelAnimator::kClassId, GStStaticLabelAnimator::CreateFromXml);
    classes.RegisterControl("TEXT COLUMN", GStTtfTextColumnAnimator::kClassId, GStTtfTextColumn::CreateFromXml);
    classes.RegisterAnimator(GStTtfTextColumnAnimator::kClassId, GStTtfTextColumnAnimator::CreateFromXml);
    classes.RegisterControl("BMP TEXT COLUMN", GStBmpTextColumnAnimator::kClassId, GStBmpTextColumn::CreateFromXml);
    classes.RegisterAnimator(GStBmpTextColumnAnimator::kClassId, GStBmpTextColumnAnimator::CreateFromXml);
    // List box, radio group and tab control name "GBaseGroupControlAnimator" as their default
    // animator without registering it in this function.
    classes.RegisterControl("LIST BOX", "GBaseGroupControlAnimator", GListBox::CreateFromXml);
    RegisterOldControls();  // "OLD CONTROL", which makes no control, and its animator
    classes.RegisterControl("PROGRESS BAR", "GStProgressBarAnimator", GProgressBar::CreateFromXml);
    classes.RegisterAnimator("GStProgressBarAnimator", GStProgressBarAnimator::CreateFromXml);
    // This animator is registered under its own name only and is the default of no kind, so a
    // control gets it only by naming it in its "Animator" child.
    classes.RegisterAnimator("GFlashProgressBarAnimator", GFlashProgressBarAnimator::CreateFromXml);
    classes.RegisterControl("RADIO BUTTON", GStCheckBoxAnimator::kClassId, GRadioButton::CreateFromXml);
    classes.RegisterControl("RADIO GROUP", "GBaseGroupControlAnimator", GRadioGroup::CreateFromXml);
    classes.RegisterControl("SLIDER", GStSliderBarAnimator::kClassId, GSliderBar::CreateFromXml);
    classes.RegisterAnimator(GStSliderBarAnimator::kClassId, GStSliderBarAnimator::CreateFromXml);
    // These animators are the default of no kind registered here and are reached only by name.
    classes.RegisterAnimator(GStBmpFontButtonAnimator::kClassId, GStBmpFontButtonAnimator::CreateFromXml);
    classes.RegisterAnimator(GStBMPTextEditAnimator::kClassId, GStBMPTextEditAnimator::CreateFromXml);
    classes.RegisterAnimator(GStBmpTextLabelAnimator::kClassId, GStBmpTextLabelAnimator::CreateFromXml);
    classes.RegisterAnimator(GStTtfButtonAnimator::kClassId, GStTtfButtonAnimator::CreateFromXml);
    classes.RegisterAnimator(GStFlashTtfButtonAnimator::kClassId, GStFlashTtfButtonAnimator::CreateFromXml);
    classes.RegisterControl("TAB CONTROL", "GBaseGroupControlAnimator", GTabControl::CreateFromXml);
    classes.RegisterControl("TEXTEDIT", GTextEditAnimator::kClassId, GTextEdit::CreateFromXml);
    classes.RegisterAnimator(GTextEditAnimator::kClassId, GTextEditAnimator::CreateFromXml);
    classes.RegisterControl("TEXT LABEL", GStTextLabelAnimator::kClassId, GTextLabel::CreateFromXml);
    classes.RegisterAnimator(GStTextLabelAnimator::kClassId, nullptr);  // dialog files cannot make one
    classes.RegisterAnimator("GStTtfTextLabelAnimator", GStTtfTextLabelAnimator::CreateFromXml);
    classes.RegisterAnimator("GTTFDoubleTextLabelAnimator", GTTFDoubleTextLabelAnimator::CreateFromXml);
    classes.RegisterAnimator("GTTFDoubleTextLabelAnimatorAppearAlpha",
                             GTTFDoubleTextLabelAnimatorAppearAlpha::CreateFromXml);
    RegisterHtmlView();  // "TTFHTML VIEW" and its animator, with their cfg forms
    RegisterHtmlBox();   // "TTFHTML BOX"
}

void RegisterStandardControlExtras() {
    RegisterEdits();         // the older edits, read from cfg datasets only
    RegisterControlsDemo();  // the states of the controls' demo dialogs
}

// --- Controls ---

void ReadControlXml(GBaseControl* control, GXmlNode* element) {
    // The element is stored even when it is null; only the attribute reads below need it.
    control->SetXmlNode(element);
    if (!element) return;
    // Without an "Animator" child the class name is left untouched, while a child with no "Class"
    // sets it to the empty string.
    if (GXmlNode* animator = element->GetFirstChild("Animator"))
        control->SetAnimatorClassName(animator->GetAttrString("Class", "").CStr());
    control->SetNameString(element->GetAttrString("Name", ""));
}

void ReadControlClickXml(GBaseControl* control, GXmlNode* element) {
    if (!element) return;
    // The attribute is cut to 16 bits, so a "Group" of 70000 becomes 4464.
    control->SetGroup(int16_t(element->GetAttrInt("Group", 0)));
    control->SetDblClick(element->GetAttrInt("DblClick", 0));
    const GString onClick = element->GetAttrString("OnClick", "");
    // An empty or missing "OnClick" leaves any command already set in place instead of clearing
    // it.
    if (!onClick.IsEmpty()) control->SetOnClickCommand(onClick.CStr());
}

void ReadControlCfg(GBaseControl* control, const GCfgNode* node) {
    if (!node) return;
    // Unlike the XML form, this always sets the class name, to the empty string when
    // "animator.class" is missing.
    control->SetAnimatorClassName(node->Get("animator.class", "").CStr());
    control->SetName(node->Get("Name", "").CStr());
}

void ReadControlClickCfg(GBaseControl* control, const GCfgNode* node) {
    if (!node) return;
    // The same 16-bit cut as in the XML form applies here.
    control->SetGroup(int16_t(node->GetI("Group", 0)));
    control->SetDblClick(node->GetI("DblClick", 0));
    const GCString onClick = node->Get("OnClick", "");
    if (!onClick.IsEmpty()) control->SetOnClickCommand(onClick.CStr());
}

int WriteControlXml(GBaseControl* control, GXmlNode* node) {
    // Calling GBaseControl::SaveToXml explicitly skips virtual dispatch, so a control whose
    // SaveToXml override calls this helper does not call itself again. "Name" is written only
    // after the base has succeeded.
    if (!node || !control->GBaseControl::SaveToXml(node)) return 0;
    node->SetAttrString("Name", control->GetName());
    return 1;
}

int IsAnimatorPlaying(const GCAnimator* animator, int16_t code) {
    // A null animator gives 0, and both conditions must hold. For example, a GStSliderBarAnimator
    // inherits IsAnimFinished returning 1, so this is always 0 for it.
    return animator && animator->GetAnimState() == code && !animator->IsAnimFinished();
}

// --- Picture animators ---

namespace {
int FindPicture(GCAnimator* animator, const GString& id, GBitmapStore* store) {
    // The name is set before the lookup, so the animator carries the ID text even when there is no
    // store or the picture is not found.
    animator->SetNameString(id);
    return store ? store->FindBitmap(id.CStr(), 0, -1) : -1;
}
}  // namespace

int FindPictureXml(GCAnimator* animator, GXmlNode* element, GBitmapStore* store) {
    // A null element does not return early; it leads to a lookup of an empty ID.
    return FindPicture(animator, element ? element->GetAttrString("ID", "") : GString(), store);
}

int FindPictureCfg(GCAnimator* animator, const GCfgNode* node, GBitmapStore* store) {
    // The cfg string is copied into a GString, and a null node gives an empty ID.
    return FindPicture(animator, GString(node ? node->Get("ID", "").CStr() : ""), store);
}

void PlaceAnimatorXml(GCAnimator* animator, GXmlNode* element) {
    if (!element) return;
    const int16_t x = int16_t(element->GetAttrInt("Pos_x", 0));
    const int16_t y = int16_t(element->GetAttrInt("Pos_y", 0));
    // Any nonzero "Align" centres the animator, so an Align of 2 calls SetCenter just as 1 does.
    if (element->GetAttrInt("Align", 0) == 0)
        animator->SetPos(x, y);
    else
        animator->SetCenter(x, y);
}

void PlaceAnimatorCfg(GCAnimator* animator, const GCfgNode* node) {
    if (!node) return;
    // Either centre key alone selects centring, and the missing one reads as 0. For example, only
    // cpos_x=50 centres at (50, 0), and pos_x/pos_y are then ignored.
    if (node->HasParam("cpos_x") || node->HasParam("cpos_y"))
        animator->SetCenter(int16_t(node->GetI("cpos_x", 0)), int16_t(node->GetI("cpos_y", 0)));
    else
        animator->SetPos(int16_t(node->GetI("pos_x", 0)), int16_t(node->GetI("pos_y", 0)));
}

GRect ReadRegionXml(GXmlNode* element) {
    // With a null element, the rectangle is returned as it was constructed.
    GRect region;
    if (element)
        region.Set(element->GetAttrInt("Reg_x1", 0), element->GetAttrInt("Reg_y1", 0), element->GetAttrInt("Reg_x2", 0),
                   element->GetAttrInt("Reg_y2", 0));
    return region;
}

void WriteRegionXml(GXmlNode* node, const GRect& region) {
    // The coordinates are written under the same keys, and in the same order, that ReadRegionXml
    // passes to Set.
    node->SetAttrInt("Reg_x1", region.left);
    node->SetAttrInt("Reg_y1", region.top);
    node->SetAttrInt("Reg_x2", region.right);
    node->SetAttrInt("Reg_y2", region.bottom);
}

GRect ReadRegionCfg(const GCfgNode* node) {
    GRect region;
    if (node)
        region.Set(node->GetI("region_x1", 0), node->GetI("region_y1", 0), node->GetI("region_x2", 0),
                   node->GetI("region_y2", 0));
    return region;
}

int WritePictureAnimatorXml(const GCAnimator* animator, const char* classId, GXmlNode* node) {
    if (!node) return 0;
    // An animator placed by its centre is saved as its top-left position with Align 0, so reading
    // it back calls SetPos, not SetCenter.
    const GPoint pos = animator->GetPos();
    node->SetAttrString("ID", animator->GetName());
    node->SetAttrString("Class", GString(classId));
    node->SetAttrInt("Pos_x", pos.x);
    node->SetAttrInt("Pos_y", pos.y);
    node->SetAttrInt("Align", 0);
    return 1;
}

// --- Sprites ---

GSprite* NewAnimatorSprite() {
    // With nothrow new, a failed allocation hands null to the caller, and the alpha is set only on
    // a real sprite.
    GSprite* sprite = new (std::nothrow) GSprite;
    if (sprite) sprite->alpha = 255;
    return sprite;
}

void SetSpriteAlpha(GSprite* sprite, const GBitmapStore* store, uint8_t alpha) {
    if (!sprite) return;
    // The bitmap view wraps the store only for this call, and the draw mode is chosen through it
    // before the alpha is set.
    const GStoreBitmaps bitmaps(store);
    SetSpriteAlphaDrawMode(sprite, &bitmaps);
    sprite->alpha = alpha;
}

void MoveSprite(GSprite* sprite, int x, int y, uint8_t hotSpot) {
    if (!sprite) return;
    // The hot spot decides which point of the picture lands on (x, y). The coordinates are stored
    // as fixed-point values.
    sprite->hotSpot = hotSpot;
    sprite->x = GFixed(x);
    sprite->y = GFixed(y);
}

void ShowLabelLook(GSprite* sprite, int16_t code) {
    if (!sprite) return;
    // The disabled and enabled codes touch only the alpha, so a disabled label stays visible at
    // alpha 128 until it is hidden. Codes outside the set leave the sprite unchanged.
    switch (code) {
        case kLabelHidden:
        case kLabelDisappear: sprite->visible = 0; break;
        case kLabelShown:
        case kLabelHover: sprite->visible = 1; break;
        case kLabelDisabled: sprite->alpha = 128; break;
        case kLabelEnabled: sprite->alpha = 255; break;
        default: break;
    }
}

void SetSpriteFrame(GSprite* sprite, int index) {
    // The bitmap index is stored as a fixed-point frame number.
    if (sprite) sprite->frame = GFixed(index);
}
