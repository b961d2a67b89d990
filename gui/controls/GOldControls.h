#pragma once
// The legacy controls: the control family of the cfg dialog datasets, older
// than the dialog files. Each control is a sprite that draws itself (or
// shows one store picture) and takes input in its own region. A cfg object
// describes one (GOldControlDesc), CreateOldControlFromCfg builds it, and a
// GOldControlContainer wraps it so that a dialog can hold it like any other
// control; the container's animator puts the sprite on the dialog's screen.
//
// Kinds, by the cfg key "OldType":
//   1 LABEL (makes nothing), 2 BUTTON, 3 EDIT, 4 STATIC LABEL, 5 TEXT LABEL,
//   6 SCROLL BAR, 7 LIST BOX, 8 PROGRESS BAR.
// Pictures come from the bitmap store by name; texts are drawn with strip
// fonts (GOldFont). Key codes reach the controls as virtual keys.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GRect.h"
#include "graphics/GSprite.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"

class GBitmapStore;
class GCfgNode;
class GImage;
class GInterface;
class GOldFont;
class GOldFontManager;
class GScreen;

enum GOldControlKind : int16_t {
    kOldNone = 0,
    kOldLabel = 1,
    kOldButton = 2,
    kOldEdit = 3,
    kOldStaticLabel = 4,
    kOldTextLabel = 5,
    kOldScrollBar = 6,
    kOldListBox = 7,
    kOldProgressBar = 8,
};

class GOldControl : public GSprite {
public:
    enum State { kHidden = 0, kNormal = 1, kHighlighted = 2, kPressed = 3, kDisabled = 4 };

    GOldControl();
    ~GOldControl() override = default;

    virtual void Clear() {}
    virtual void SetText(const char* text) { m_text = text ? text : ""; }
    virtual const std::string& GetText() const { return m_text; }
    virtual void Hide() { SetStateCode(kHidden); }
    virtual void SetNormal() { SetStateCode(kNormal); }
    virtual void SetHighlighted() { SetStateCode(kHighlighted); }
    virtual void SetPressed() { SetStateCode(kPressed); }
    virtual void SetDisabled() { SetStateCode(kDisabled); }
    virtual int IsHidden() const { return m_state == kHidden; }
    virtual int IsNormal() const { return m_state == kNormal; }
    virtual int IsHighlighted() const { return m_state == kHighlighted; }
    virtual int IsPressed() const { return m_state == kPressed; }
    virtual int IsDisabled() const { return m_state == kDisabled; }
    virtual int GetClicked() const { return m_clicked; }
    virtual void SetClicked(int clicked) { m_clicked = clicked; }
    virtual GRect GetRegion() const { return m_region; }
    virtual void SetRegion(const GRect& region) { m_region = region; }
    virtual int RegionContains(int px, int py) const { return m_region.Contains(px, py); }
    // Places the sprite at (x, y); the region moves along with it.
    virtual void SetPosition(int px, int py);
    virtual int OnKeyDown(int key) { return (void)key, 0; }
    virtual int OnKeyUp(int key) { return (void)key, 0; }
    virtual int OnChar(int ch) { return (void)ch, 0; }
    virtual int OnLButtonDown(int px, int py) { return (void)px, (void)py, 0; }
    virtual int OnLButtonUp(int px, int py) { return (void)px, (void)py, 0; }
    virtual int OnMouseMove(int px, int py) { return (void)px, (void)py, 0; }
    virtual int OnRButtonDown(int px, int py) { return (void)px, (void)py, 0; }
    virtual int Paste(const char* data, int count) { return (void)data, (void)count, 0; }
    virtual int Copy(char* destination, int count) { return (void)destination, (void)count, 0; }
    virtual int Cut(char* destination, int count) { return (void)destination, (void)count, 0; }
    virtual int IsSelected() const { return 0; }
    virtual void SetSelected(int selected) { (void)selected; }

    void SetName(const char* name) { m_name = name ? name : ""; }
    const std::string& GetName() const { return m_name; }
    int GetStateCode() const { return m_state; }
    int PosX() const { return ToInt(x); }
    int PosY() const { return ToInt(y); }
    // Makes the renderer redraw the sprite's old and new bounds next frame.
    void MarkChanged() { prevFrame = GFixed(-1); }

protected:
    // Stores the state, shows the sprite unless hidden and lets the kind
    // show the state's look.
    void SetStateCode(int state);
    virtual void ShowState() {}

    GRect m_region{0, 0, -1, -1};
    std::string m_text;
    int m_clicked = 0;
    int m_state = kNormal;
    std::string m_name;
};

// Draws store picture number index with its top-left at (px, py), clipped:
// a picture with an alpha plane through it times the alpha, an opaque
// picture (format 0) as it is, other formats not at all.
void DrawOldPicture(GImage* target, const GRect* clip, GBitmapStore* store, int index, int px, int py, int alpha);
// The picture's size as a rectangle at (px, py); false without a picture.
bool OldPictureRect(GBitmapStore* store, int index, int px, int py, GRect& out);

// A push button of three pictures: normal, pointer over, pressed.
class GOldButton : public GOldControl {
public:
    // Shows the normal picture at the position; the region is the normal
    // picture's size there. A hover or pressed picture missing from the
    // store shows the normal one.
    int Init(GBitmapStore* store, int px, int py, int normal, int hover, int pressed);
    void SetBitmaps(int normal, int hover, int pressed);
    // Fire (clicked = 1, answer 1) on release, or on Space or Enter, while pressed.
    int OnLButtonUp(int px, int py) override;
    int OnKeyDown(int key) override { return FireByKey(key); }
    int OnKeyUp(int key) override { return FireByKey(key); }

protected:
    void ShowState() override;

private:
    int FireByKey(int key);
    GBitmapStore* m_store = nullptr;
    int m_bitmaps[3] = {-1, -1, -1};
};

// One picture; never normal, highlighted or pressed.
class GOldStaticLabel : public GOldControl {
public:
    int Init(GBitmapStore* store, int px, int py, int bitmap);
    int IsNormal() const override { return 0; }
    int IsHighlighted() const override { return 0; }
    int IsPressed() const override { return 0; }
    int IsDisabled() const override { return 1; }
};

// Lines of text in a strip font, placed by an alignment: 0 left, 1
// centred, 2 right, 6 centred in the region. A region of at least 2 x 2
// clips and bounds it.
class GOldTextLabel : public GOldControl {
public:
    int Init(int px, int py, GOldFont* font, const char* caption, uint32_t colour, int align);
    void SetText(const char* text) override;
    void SetPosition(int px, int py) override;
    void SetRegion(const GRect& region) override;
    int IsNormal() const override { return 0; }
    int IsHighlighted() const override { return 0; }
    int IsPressed() const override { return 0; }
    int IsDisabled() const override { return 1; }
    void Tick() override;
    void Draw(GImage* target, const GRect* clip) override;
    void SetColor(uint32_t colour);
    // Shows the first n characters only (typing effect), at most the text.
    void SetVisibleCount(int n);
    GRect GetBlock() const { return m_block; }

private:
    void Layout();
    bool RegionBounds() const { return m_region.Width() >= 2 && m_region.Height() >= 2; }

    GOldFont* m_font = nullptr;
    uint32_t m_colour = 0;
    int m_align = 0;
    int m_visibleCount = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    std::vector<std::string> m_lines;
    GRect m_block{0, 0, -1, -1};
};

// A one-line text edit with a caret, a window over the text that follows
// the caret, a character filter and a maximum length.
class GOldEdit : public GOldControl {
public:
    GOldEdit();
    int Init(GBitmapStore* store, int px, int py, const GRect& region, int background, uint32_t colour,
             const char* text, GOldFont* font, int maxLength, const char* allowed);
    void SetAlign(int align) { hotSpot = uint8_t(align); }
    void SetColor(uint32_t colour);
    // Exactly these characters (codes 32 and above) may be typed.
    void SetAllowedChars(const char* text);
    void SetMaxLength(int n) { m_maxLength = n < 0 ? 0 : n; }

    void Clear() override;
    void SetText(const char* text) override;
    void Tick() override;
    void Draw(GImage* target, const GRect* clip) override;
    int OnChar(int ch) override;
    int OnKeyDown(int key) override;
    int OnLButtonDown(int px, int py) override;
    int Paste(const char* data, int count) override;
    int Copy(char* destination, int count) override;
    int Cut(char* destination, int count) override;

    int GetCaret() const { return m_caret; }
    int GetFirstVisible() const { return m_first; }
    int GetVisibleCount() const { return m_visibleCount; }
    bool CaretShown() const { return m_blink < 0; }

private:
    // Width the window's text must stay below.
    int WindowLimit() const { return m_region.Width() - 5; }
    int TextWidth(int from, int count) const;
    int TextX(int width) const;
    // Keeps caret and window inside the text, the caret inside the window
    // and the window's text narrower than the limit.
    void Fit();

    int m_maxLength = 500;
    int m_caret = 0;
    int m_first = 0;
    int m_visibleCount = 0;
    int m_blink = 10;
    bool m_allowed[256] = {};
    int m_replaceOnType = 1;
    GOldFont* m_font = nullptr;
    GBitmapStore* m_store = nullptr;
    uint32_t m_colour = 0;
    int m_background = -1;
};

// A scroll bar of a track, a thumb and, when both exist, two arrows;
// upright when the track is taller than wide.
class GOldScrollBar : public GOldControl {
public:
    enum Flags { kVertical = 1, kHasArrows = 2, kTrackPressed = 4, kThumbDragged = 8, kArrow1Held = 16, kArrow2Held = 32 };

    int Init(GBitmapStore* store, int px, int py, int track, int thumb, int arrow1, int arrow2, int minimum,
             int maximum, int position, int step);
    void SetPosition(int px, int py) override;
    // The value: clamped to the range.
    void SetScrollPos(int position);
    void SetRange(int minimum, int maximum);
    void SetStep(int step);
    int GetScrollPos() const { return m_position; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    int GetFlags() const { return m_flags; }

    void Tick() override;
    void Draw(GImage* target, const GRect* clip) override;
    int OnLButtonDown(int px, int py) override;
    int OnLButtonUp(int px, int py) override;
    int OnMouseMove(int px, int py) override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;

    // Where the parts lie now.
    GRect ThumbRect() const;
    GRect TrackRect() const;
    GRect ArrowRect(int which) const;
    // Draws as disabled regardless of its own state (for a list box).
    void DrawWithAlpha(GImage* target, const GRect* clip, int alpha);

private:
    int Along(int px, int py) const { return (m_flags & kVertical) ? py : px; }
    int Length(const GRect& r) const { return (m_flags & kVertical) ? r.Height() : r.Width(); }
    int PictureLength(int index) const;
    int ArrowLength(int which) const;
    void JumpTo(int px, int py);

    GBitmapStore* m_store = nullptr;
    int m_track = -1, m_thumb = -1, m_arrow1 = -1, m_arrow2 = -1;
    int m_flags = 0;
    int m_minimum = 0, m_maximum = 10, m_step = 1, m_position = 5;
    int m_heldKey = 0;
    int m_dragging = 0;
};

// A list of text rows with a selection bar and its own scroll bar.
class GOldListBox : public GOldControl {
public:
    struct Pictures {
        int background = -1, selection = -1, track = -1, thumb = -1, arrow1 = -1, arrow2 = -1;
    };
    int Init(GBitmapStore* store, GOldFont* font, int px, int py, int barX, int barY, const GRect& textRect,
             int spacing, uint32_t colour, uint32_t selectedColour, const Pictures& pictures);
    void SetPosition(int px, int py) override;
    void Clear() override;
    void AddItem(const char* text);
    void RemoveItem(int index);
    int GetSelection() const { return m_selection; }
    void Select(int index);
    const char* GetItem(int index) const;
    int GetItemCount() const { return int(m_items.size()); }
    int GetFirstRow() const { return m_firstRow; }
    int RowsVisible() const;
    GOldScrollBar& ScrollBar() { return m_bar; }

    void Tick() override;
    void Draw(GImage* target, const GRect* clip) override;
    int OnKeyDown(int key) override;
    int OnLButtonDown(int px, int py) override;
    int OnLButtonUp(int px, int py) override;
    int OnMouseMove(int px, int py) override;

private:
    int RowHeight() const;
    void UpdateRange();

    std::vector<std::string> m_items;
    GRect m_textRect;
    int m_selection = -1;
    int m_firstRow = 0;
    uint32_t m_colour = 0, m_selectedColour = 0;
    int m_spacing = 0;
    int m_background = -1, m_selectionBar = -1;
    GOldScrollBar m_bar;
    GOldFont* m_font = nullptr;
    GBitmapStore* m_store = nullptr;
    GPoint m_barOffset;  // from the region's corner
};

// A bar of segments from its region's left edge, in a frame, with an
// overlay and an end cap after the last segment.
class GOldProgressBar : public GOldControl {
public:
    int Init(GBitmapStore* store, int px, int py, const GRect& region, int frame, int segment, int overlay, int cap,
             int minimum, int maximum);
    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    int GetValue() const { return m_value; }
    // Replaces each picture given as 0 or more.
    void SetBitmaps(int frame, int segment, int overlay, int cap);
    // Segments shown for the value: none for an empty range or a segment
    // picture of no width.
    int SegmentCount() const;
    void Draw(GImage* target, const GRect* clip) override;

private:
    GBitmapStore* m_store = nullptr;
    int m_minimum = 0, m_maximum = 0, m_value = 0;
    int m_frame = -1, m_segment = -1, m_overlay = -1, m_cap = -1;
};

// The description of one legacy control, read from its cfg object. Text
// values longer than a field are cut to it, never inside a UTF-8 sequence.
struct GOldControlDesc {
    int16_t kind = kOldNone;
    GPoint position;
    GRect region{0, 0, 0, 0};
    uint32_t colours[10] = {};
    char bitmapNames[1024] = {};
    char name[1024] = {};
    char caption[2048] = {};
    int16_t group = 0;
    GPoint positions[10];
    int32_t data[10] = {};
    char fontName[50] = {};

    // A new record filled from the object; null when none can be made.
    static GOldControlDesc* ReadFromCfg(const GCfgNode* node);
};

// The dialog control that holds one legacy control and forwards to it.
class GOldControlContainer : public GBaseControl {
public:
    static constexpr const char* kClassId = "GOldControlContainer";

    GOldControlContainer() = default;
    ~GOldControlContainer() override;

    void Attach(GOldControl* control, int16_t kind);
    GOldControl* GetControl() const { return m_control; }
    int16_t GetKind() const { return m_kind; }
    virtual void SetFocusable(int focusable) { m_focusable = focusable; }

    GCString GetClassId() const override { return kClassId; }
    void Update() override;
    void Hide() override;
    void Unfocus() override;
    void SetHover(int hover) override;
    void Focus() override;
    void Press() override;
    void Disable() override;
    void StartAppear() override;
    void StartDisappear() override;
    int IsHidden() const override;
    int IsStateNormal() const override;
    int IsHover() const override;
    int IsStatePressed() const override;
    int IsDisabled() const override;
    int IsAppearing() const override { return 0; }
    int IsDisappearing() const override { return 0; }
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnChar(int ch) override;
    int OnLButtonDown(int px, int py) override;
    int OnLButtonUp(int px, int py) override;
    int OnMouseMove(int px, int py) override;
    int OnRButtonDown(int px, int py) override;
    int PasteFromClipboard(const char* text, int length) override;
    int CopyToClipboard(char* buffer, int capacity) override;
    int CutToClipboard(char* buffer, int capacity) override;
    int SpareHook(int a) override { return (void)a, 0; }
    int CanFocus() const override { return m_control ? m_focusable : 0; }
    int IsSelected() const override { return 0; }
    void SetSelected(int selected) override { (void)selected; }
    int16_t GetState() const override { return -1; }
    void SetState(int16_t state) override { (void)state; }
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

private:
    // What the owner is told a change by: the edit's text length, the list
    // box's selection.
    int ChangeMark() const;
    int ReportChange(int before, int answer);

    int16_t m_kind = kOldNone;
    GOldControl* m_control = nullptr;
};

// The strip font of that name, else the current one; null without either.
GOldFont* FindOldFont(GOldFontManager* fonts, const char* name);

// Builds the control the cfg object describes and wraps it in a new
// container named by its "Name". Null for kinds 0 and 1 and when a picture
// the kind needs is missing.
GOldControlContainer* CreateOldControlFromCfg(const GCfgNode* node, GBitmapStore* store, GOldFontManager* fonts);

// The animator of the legacy control container: it puts the wrapped
// control's sprite on the screen and moves it. Without a control it draws
// nothing and its hit test holds no point.
class GOldControlContainerAnimator : public GCAnimator {
public:
    static constexpr const char* kClassId = "GOldControlContainerAnimator";

    explicit GOldControlContainerAnimator(GOldControl* drawable = nullptr) : m_drawable(drawable) {}

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t state) override { (void)state; }
    int16_t GetAnimState() const override { return 0; }
    int Update() override { return 0; }
    int IsLocked() const override { return 0; }
    void SetPos(int16_t px, int16_t py) override;
    void SetCenter(int16_t px, int16_t py) override { (void)px, (void)py; }
    int IsAnimFinished() const override { return 0; }
    int HitTest(int px, int py) const override;
    GPoint GetPos() const override;
    GOldControl* GetDrawable() const { return m_drawable; }

    // Both take the drawable from a legacy container given as the control.
    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
    static GCAnimator* CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control);

private:
    GOldControl* m_drawable;
};

// Registers the type "OLD CONTROL" with no dialog-file factory (dialog
// files make no control of it) and with its cfg factory (CreateOldControlFromCfg with the root's
// bitmap store and strip fonts); and the container's animator with both
// factories.
void RegisterOldControls();
