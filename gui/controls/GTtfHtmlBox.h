#pragma once
// The HTML box (type "TTFHTML BOX"): a group control round one HTML view,
// with an optional vertical slider as its scroll bar and optional buttons
// that scroll the text ("btnUp", "btnDown": a line at the press, then 5
// pixels a frame while held). The wheel over the box scrolls three lines a
// notch. Screens fill it with markup that should show its end (a
// conversation) or make it read its page again. The slider scrolls the text
// when it is named "HtmlScrollBar"; its range runs from the text's top to
// its end whenever a page is read or a link followed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/GString.h"
#include "gui/controls/GBaseGroupControl.h"

class GSliderBar;
class GTtfHtmlView;

class GTtfHtmlBox : public GBaseGroupControl {
public:
    static constexpr const char* kType = "TTFHTML BOX";
    static constexpr int kButtonStep = 5;
    static constexpr int kWheelLines = 3;

    GTtfHtmlBox() = default;

    GCString GetClassId() const override { return "GTtfHtmlBox"; }
    // Held buttons and a dragged scroll bar scroll the text; then every
    // child's animator updates (the view redraws there).
    void Update() override;
    // The focused child, then the view, hear the key; Space presses the
    // focused child, Tab gives 0, other keys 1.
    int OnKeyDown(int key) override;
    // Every child hears the press; a press on "btnUp" or "btnDown" scrolls a
    // line at once; a link followed resets the scroll bar.
    int OnLButtonDown(int x, int y) override;
    // Scrolls the text three lines a notch, away from the player up; 0 when
    // the text fits its view.
    int OnMouseWheel(int x, int y, int delta) override;
    // The children appear (the view reads its page), then the scroll bar
    // takes the page's range.
    void StartAppear() override;
    // The children's normal look; the scroll bar stays hidden while the
    // text fits its view.
    void Unfocus() override;
    // The group's keys and "TypeScroll".
    int SaveToXml(GXmlNode* node) override;
    int SpareHook(int a) override { return (void)a, 0; }
    // A value the player gives the scroll bar scrolls the text; then the
    // group's handling.
    int OnControlEvent(GBaseControl* control) override;
    // The group's children, then the search for the view, bar and buttons.
    int LoadChildrenFromXml(GXmlNode* element) override;
    int LoadChildrenFromCfg(const GCfgNode* node) override;

    virtual GTtfHtmlView* GetMainView() const { return m_mainView; }
    // Hides the scroll bar when the text fits the view, else shows it and
    // keeps the next layout of the text clear of it.
    virtual void UpdateScrollBar();
    // The text's lines are at least as tall as the view's text area.
    virtual int IsTextTallerThanView() const;

    // Shows the markup text scrolled to its end, from the top of the first
    // line that starts where the end shows (the top line is never cut); 1.
    int SetTextScrollToEnd(const GString& text);
    // The same for a text that keeps the first keep bytes of the one shown
    // and goes on with the pieces: only what changed is laid out and drawn
    // again (GTtfHtmlView::ReplaceHtmlEnd); 1.
    int ReplaceEndScrollToEnd(uint32_t keep, const std::string_view* pieces, size_t count);
    // The view reads its page again from the top; the scroll bar follows.
    int ReloadPage();
    int SetPage(const GString& name);
    void ScrollToEnd();
    // Shows the text from document y, held between its top and its end, at
    // the next Update (the view redraws once a frame, however often the
    // text moved); the scroll bar follows at once. The y to be shown.
    int ScrollTo(int y);
    // Where the text is, or is about to be, scrolled.
    int GetScroll() const;
    // The height of a line of the view's default font (at least 1).
    int LineHeight() const;
    // After a followed link: the scroll bar takes the new page's range,
    // back at the top; the view's status returns to laid out.
    void RefreshAfterLink();
    int16_t GetTypeScroll() const { return m_typeScroll; }
    void SetTypeScroll(int16_t type) { m_typeScroll = type; }
    GSliderBar* GetScrollBar() const { return m_scrollBar; }

    static GBaseControl* CreateFromXml(GXmlNode* element, GInterface* root);
    static GBaseControl* CreateFromCfg(const GCfgNode* node, GInterface* root);

private:
    void FindSubcontrols();
    // The scroll bar shown or hidden by the text's height, ranged from its
    // top to its end, at the position, stepping a line.
    void FitScrollBar(int position);
    // A text taller than the view: the scroll bar and the view's next
    // drawing at its end, true; otherwise the scroll bar hidden, false.
    // Either way no scroll the player asked for is left waiting.
    bool ScrollToTextEnd();
    // The sum of the view's line heights and the height of its rectangle.
    int TextHeight() const;
    int ViewHeight() const;

    GTtfHtmlView* m_mainView = nullptr;
    GSliderBar* m_scrollBar = nullptr;
    GBaseControl* m_btnUp = nullptr;
    GBaseControl* m_btnDown = nullptr;
    GBaseControl* m_btnPageUp = nullptr;
    GBaseControl* m_btnPageDown = nullptr;
    GBaseControl* m_btnTop = nullptr;
    GBaseControl* m_btnEnd = nullptr;
    int16_t m_typeScroll = 0;
    int m_pendingScroll = -1;  // ScrollTo's y until Update hands it on; -1 none
    bool m_placingBar = false;  // the box itself moves the bar: no event back
};

// Registers "TTFHTML BOX" (default animator "GBaseGroupControlAnimator").
void RegisterHtmlBox();
