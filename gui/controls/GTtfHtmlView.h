#pragma once
// The HTML view (type "TTFHTML VIEW"): a rectangle that shows a page of
// markup text in TrueType fonts, scrolls it vertically and follows its
// links. A page is a scrambled file of the interface folder named by the
// control's RuleName, or a text the program hands in. A link to another page
// loads it and remembers where it came from; the target "goback" returns
// there; a web address (http or https only) goes to the browser.
//
// The view never draws: its animator owns the markup layout, draws it into
// an image of its own and shows that image with one sprite. When the text
// scrolls by less than the view's height, the animator moves the image's
// rows and draws only the band the move uncovered.
//
// Page names are bare file names: a name holding a path separator, a ".."
// or more than kMaxPageName bytes is refused with a log line.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/GArray.h"
#include "core/GRect.h"
#include "core/GString.h"
#include "gui/GBaseControl.h"
#include "gui/controls/GBaseAnimators.h"

class GBitmapStore;
class GCfgNode;
class GHtmlArea;
class GHtmlFont;
class GHtmlLayout;
class GImage;
class GInterface;
class GStTtfHtmlViewAnimator;

class GTtfHtmlView : public GBaseControl {
public:
    static constexpr const char* kType = "TTFHTML VIEW";
    static constexpr size_t kMaxPageName = 1023;

    enum Status : uint8_t {
        kStatusEmpty = 0,      // nothing loaded (after Clear)
        kStatusNamed = 1,      // a page name is set but not loaded
        kStatusLaidOut = 3,    // text laid out
        kStatusLinkFollowed = 4  // a link was just followed
    };

    // Takes the focus, so that presses reach its links.
    GTtfHtmlView() { m_focusable = 1; }

    GCString GetClassId() const override { return "GTtfHtmlView"; }
    void Update() override;
    void Hide() override { SetVisible(0); }
    void Unfocus() override { SetVisible(1); }
    void SetHover(int hover) override { (void)hover; }
    void Focus() override {}
    void Press() override {}
    void Disable() override { SetEnabled(0); }
    // Shows the view and reads its page again.
    void StartAppear() override;
    void StartDisappear() override;
    int IsHidden() const override { return !m_visible; }
    int IsStateNormal() const override { return m_state == kStateNormal; }
    int IsHover() const override { return m_hover; }
    int IsStatePressed() const override { return m_state == kStatePressed; }
    int IsDisabled() const override { return !m_enabled; }
    int IsAppearing() const override;
    int IsDisappearing() const override;
    int OnKeyDown(int key) override { return (void)key, 1; }
    // Follows the link under the point, unless hidden; 0.
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override { return (void)x, (void)y, 1; }
    int OnMouseMove(int x, int y) override { return (void)x, (void)y, 1; }
    // "Type", "IsContainer", "Name", "RuleName".
    int SaveToXml(GXmlNode* node) override;
    void SetState(int16_t state) override { (void)state; }
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;
    // Also takes the animator's layout (none unless it is an HTML view animator).
    void SetAnimator(GCAnimator* animator) override;

    // Keeps the root; empties folder, last link and page name. 1.
    virtual int Init(GInterface* root);
    virtual GString GetLastLink() const { return m_lastLink; }
    // Reads, descrambles and lays out the page of the folder; 1, or 0 with
    // the view unchanged when the name is refused or the file unreadable.
    virtual int LoadPage(const char* name);
    // The same with each "%s" of the page replaced by the next of the four
    // values (markup in them shown as text); other '%' stay as they are.
    virtual int LoadPageWithArgs(const char* name, const GString& a, const GString& b, const GString& c,
                                 const GString& d);
    virtual void SetFolder(const char* folder) { m_folder = GString(folder ? folder : ""); }
    // Frees the layout's text; status empty.
    virtual void Clear();
    // Lays out the markup text and shows it from the top; an empty text
    // changes nothing. Page name and history stay.
    virtual void SetHtmlText(const GString& text);
    // Keeps the first keep bytes of the text laid out and puts the pieces
    // after them, laying out and redrawing only from where the text
    // changed (GHtmlLayout::Relayout); otherwise as SetHtmlText, except
    // that the scroll position stays for the caller to move.
    virtual void ReplaceHtmlEnd(uint32_t keep, const std::string_view* pieces, size_t count);
    // Names the page to show (status named); loads nothing.
    virtual void SetPageName(const GString& name);
    // Loads the named page and shows it from the top; 1 or 0.
    virtual int ReloadPage();
    virtual GString GetPageName() const { return m_pageName; }
    // A page link loads that page and pushes the page left; "goback" (or
    // an empty target) returns; an http(s) address opens in the browser;
    // any other target is refused with a log line. The view then shows the
    // top. A negative index does nothing.
    virtual void OnLinkClicked(int16_t index);
    // The link under the screen point, or -1, to OnLinkClicked.
    virtual void ClickAt(int x, int y);
    // Loads the page on top of the history; 0 when it is empty.
    virtual int GoBack();

    uint8_t GetStatus() const { return m_status; }
    void SetStatus(uint8_t status) { m_status = status; }
    GHtmlLayout* GetLayout() const { return m_layout; }
    GStTtfHtmlViewAnimator* GetHtmlAnimator() const;
    // The pages the history refers to, each once, and the history itself.
    const GArray<GString>& PageTable() const { return m_pageTable; }
    const GArray<uint16_t>& History() const { return m_history; }

    // A bare page name: not empty, at most kMaxPageName bytes, no path
    // separator or drive colon, not "." or "..".
    static bool IsBarePageName(const std::string& name);

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);
    static GBaseControl* CreateFromCfg(const GCfgNode* node, GInterface* root);

private:
    // The page's bytes descrambled; false (with a log line for a refused
    // name) when there are none.
    bool ReadPage(const char* name, std::string* text);
    // Lays the text out; with a name, as the loaded page of that name.
    bool ShowPage(const char* name, const std::string& text);
    void Log(const char* format, const char* value) const;

    GInterface* m_root = nullptr;
    uint8_t m_status = kStatusEmpty;
    GString m_folder;
    GString m_lastLink;
    GString m_pageName;
    GHtmlLayout* m_layout = nullptr;  // the animator's
    GArray<GString> m_pageTable;
    GArray<uint16_t> m_history;
};

// Its animator: owns the layout, the drawing area over its image and the
// default font, and draws what the scroll position needs.
class GStTtfHtmlViewAnimator : public GStandardAnimatorBase {
public:
    static constexpr const char* kClassId = "GStTtfHtmlViewAnimator";

    GStTtfHtmlViewAnimator();
    // Frees the image slot.
    ~GStTtfHtmlViewAnimator() override;

    GCString GetClassId() const override { return kClassId; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    // 0 and 2 hide, 1 and 5 show, 3 alpha 128, 4 alpha 255; not stored.
    void SetAnimState(int16_t code) override;
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override { (void)x, (void)y; }
    // Redraws what the scroll position needs.
    int Update() override;
    int SaveToXml(GXmlNode* node) override;
    virtual void SetFrame(int index);
    virtual GSprite* GetSprite() const { return m_sprite.Get(); }

    // The rectangle is inclusive; 1 when the image could be made.
    int Init(GInterface* root, const GRect& rect, int shadow, int align);
    void SetTextColor(uint32_t colour);
    void SetDefaultFont(const char* name, int size);
    const char* GetFontName() const { return m_fontName.c_str(); }
    void SetFixedHeight(int height) { m_fixedHeight = int16_t(height); }

    // The next Update shows the text from document y, the image taken to
    // show the scroll position it was last set to.
    void SetScroll(int y);
    // The same, the image taken to show what the last Update drew.
    void ScrollTo(int y) { m_targetScroll = int16_t(y); }
    // The text changed from document y down: the next Update draws those
    // rows again (and moves the others with the scroll).
    void RedrawFrom(int y) { m_changedFrom = std::min(m_changedFrom, y); }
    int GetScroll() const { return m_targetScroll; }
    // How far the text scrolls: to the first line that starts where the
    // text's end shows, so that the top line is whole; for a text that fits,
    // its height less the view's plus 1.
    int GetMaxScroll() const;
    // Back to the top, everything redrawn.
    void ResetScroll();
    // Everything redrawn (from the top) at the next Update.
    void Invalidate() { m_drawnScroll = -1; }
    // The link under a point of the view (relative to its top-left) as the
    // view shows it now; -1 when none.
    int LinkAt(int x, int y) const;

    GHtmlLayout* GetLayout() const { return m_layout.get(); }
    GHtmlArea* GetArea() const { return m_area.get(); }
    GHtmlFont* GetFont() const { return m_font.get(); }
    GImage* GetImage() const;
    GPoint GetSize() const { return m_size; }

    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
    static GCAnimator* CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control);

private:
    // The steps both factories share after Init.
    void Setup(uint32_t colour, const char* fontName, int fontSize);

    GInterface* m_root = nullptr;
    GBitmapStore* m_store = nullptr;
    std::unique_ptr<GHtmlFont> m_font;
    std::unique_ptr<GHtmlArea> m_area;
    std::unique_ptr<GHtmlLayout> m_layout;
    GRect m_rect;
    GAnimatorSprite m_sprite;
    uint32_t m_textColor = 0xFFFFFF;
    GPoint m_size;
    int16_t m_targetScroll = 0;
    int16_t m_drawnScroll = -1;
    // Document y from which the text changed since the last Update.
    static constexpr int kUnchanged = INT32_MAX;
    int m_changedFrom = kUnchanged;
    int m_shadow = 0;
    int m_align = 0;
    int16_t m_fixedHeight = 0;
    int m_slot = -1;
    std::string m_fontName;
};

// Registers "TTFHTML VIEW" and "GStTtfHtmlViewAnimator" with both factories.
void RegisterHtmlView();
