/*
 * Runs a group control that finds one HTML view, a slider and scroll buttons among its children,
 * and scrolls the view's text from their input, the wheel and calls from outside. Every scroll
 * asked for goes through ScrollTo, which clamps the y, moves the bar at once and parks the y in
 * m_pendingScroll; Update hands it to the view's animator once a frame. m_placingBar is set around
 * each bar move the box makes itself, so OnControlEvent does not take that move as the player's.
 * Loading children must end in FindSubcontrols. Page loads, links and new text refit the bar with
 * FitScrollBar or ScrollToTextEnd, and both drop any pending scroll.
 */
#include "gui/controls/GTtfHtmlBox.h"

#include <algorithm>
#include <climits>
#include <new>

#include "core/GCfg.h"
#include "core/GHtmlLog.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"

namespace {
constexpr const char* kScrollBarName = "HtmlScrollBar";

// Clamps into what an int16 slider position can hold: -5 gives 0 and 40000 gives 32767.
int16_t ToPosition(int value) { return int16_t(std::clamp(value, 0, INT16_MAX)); }
}  // namespace

void GTtfHtmlBox::FindSubcontrols() {
    struct Named {
        const char* name;
        GBaseControl** field;
    } const buttons[] = {{"btnUp", &m_btnUp},         {"btnDown", &m_btnDown}, {"btnPageUp", &m_btnPageUp},
                         {"btnPageDown", &m_btnPageDown}, {"btnTop", &m_btnTop},   {"btnEnd", &m_btnEnd}};
    // A later child of the same class or name replaces an earlier one; the slider is found by
    // class, but only one named HtmlScrollBar scrolls the text in Update.
    for (GBaseControl* child : m_children) {
        const GCString classId = child->GetClassId();
        if (classId == "GTtfHtmlView") {
            m_mainView = static_cast<GTtfHtmlView*>(child);
        } else if (classId == "GSliderBar") {
            m_scrollBar = static_cast<GSliderBar*>(child);
        } else {
            const GString name = child->GetName();
            for (const Named& b : buttons)
                if (name == b.name) {
                    *b.field = child;
                    break;
                }
        }
    }
    // The box is shown only once a view is found; without one the error goes to the root's log
    // when there is one.
    if (m_mainView) {
        SetVisible(1);
    } else if (GHtmlLog* log = m_root ? m_root->GetLog() : nullptr) {
        log->Error("Cannot find main subcontrol in Htmlbox!");
    }
}

int GTtfHtmlBox::LoadChildrenFromXml(GXmlNode* element) {
    const int result = GBaseGroupControl::LoadChildrenFromXml(element);
    // The search must follow the base load, which is what makes the children.
    FindSubcontrols();
    return result;
}

int GTtfHtmlBox::LoadChildrenFromCfg(const GCfgNode* node) {
    const int result = GBaseGroupControl::LoadChildrenFromCfg(node);
    FindSubcontrols();
    return result;
}

int GTtfHtmlBox::TextHeight() const {
    // The layout sums its lines' heights as it makes them.
    const GHtmlLayout* layout = m_mainView ? m_mainView->GetLayout() : nullptr;
    // This is 0 without a view or layout, so the box then counts as fitting.
    return layout ? layout->GetTotalHeight() : 0;
}

int GTtfHtmlBox::ViewHeight() const {
    const GCAnimator* animator = m_mainView ? m_mainView->GetAnimator() : nullptr;
    return animator ? animator->GetBounds().Height() : 0;
}

void GTtfHtmlBox::Update() {
    GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    if (!animator) return;
    // Read once before the loop, so a scroll still pending from this frame's clicks counts.
    const int scroll = GetScroll();
    for (GBaseControl* child : m_children) {
        if (!child->IsStatePressed()) continue;
        const GString name = child->GetName();
        // The first pressed child that is handled ends the search; the page, top and end buttons
        // count as handled here without scrolling.
        bool handled = true;
        if (name == "btnUp") {
            // At the top a held "Up" lets a later pressed child act.
            handled = scroll > 0;
            if (handled) ScrollTo(scroll - kButtonStep);
        } else if (name == "btnDown") {
            // The step is still taken at the bottom and ScrollTo clamps it: with a maximum of 300
            // and a scroll of 298, the result is 300.
            handled = animator->GetMaxScroll() >= scroll;
            if (handled) ScrollTo(scroll + kButtonStep);
        } else if (name == kScrollBarName && m_scrollBar) {
            ScrollTo(m_scrollBar->GetPosition());
        } else if (name != "btnPageUp" && name != "btnPageDown" && name != "btnTop" && name != "btnEnd") {
            handled = false;
        }
        if (handled) break;
    }
    // The view's rows show what it drew last, whatever it was asked since.
    if (m_pendingScroll >= 0 && m_pendingScroll != animator->GetScroll()) animator->ScrollTo(m_pendingScroll);
    // Cleared every frame, so GetScroll reads the animator again next time.
    m_pendingScroll = -1;
    for (GBaseControl* child : m_children)
        if (GCAnimator* childAnimator = child->GetAnimator()) childAnimator->Update();
}

int GTtfHtmlBox::GetScroll() const {
    if (m_pendingScroll >= 0) return m_pendingScroll;
    const GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    return animator ? animator->GetScroll() : 0;
}

int GTtfHtmlBox::ScrollTo(int y) {
    const GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    if (!animator) return 0;
    // y is held between 0 and the animator's maximum, which is itself clamped into int16; a
    // maximum of 0 or less gives 0.
    m_pendingScroll = std::clamp(y, 0, int(ToPosition(animator->GetMaxScroll())));
    m_placingBar = true;
    if (m_scrollBar) m_scrollBar->SetPosition(int16_t(m_pendingScroll));
    m_placingBar = false;
    return m_pendingScroll;
}

int GTtfHtmlBox::OnControlEvent(GBaseControl* control) {
    // The thumb moved by the player takes the text along, even when the
    // drag ends off the bar in the frame it moved.
    if (control && control == m_scrollBar && !m_placingBar && control->GetName() == kScrollBarName)
        ScrollTo(m_scrollBar->GetPosition());
    return GBaseGroupControl::OnControlEvent(control);
}

int GTtfHtmlBox::LineHeight() const {
    const GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    // Uses the height of 'W'; without a font it is 0, raised to 1 so that steps and wheel moves
    // never vanish.
    const int height = animator && animator->GetFont() ? animator->GetFont()->GetCharHeight('W') : 0;
    return std::max(height, 1);
}

int GTtfHtmlBox::OnLButtonDown(int x, int y) {
    for (GBaseControl* child : m_children) child->OnLButtonDown(x, y);
    // RefreshAfterLink also resets the status, so each followed link is handled only once.
    if (m_mainView && m_mainView->GetStatus() == GTtfHtmlView::kStatusLinkFollowed) RefreshAfterLink();
    // A click shorter than a frame still moves the text by a line.
    if (m_btnUp && m_btnUp->IsStatePressed()) ScrollTo(GetScroll() - LineHeight());
    if (m_btnDown && m_btnDown->IsStatePressed()) ScrollTo(GetScroll() + LineHeight());
    return 1;
}

int GTtfHtmlBox::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    const GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    // Returns 0 when there is nothing to scroll, so the wheel can act elsewhere.
    if (!animator || animator->GetMaxScroll() <= 0 || delta == 0) return 0;
    // Part notches of a fine wheel add up to whole lines.
    ScrollTo(GetScroll() - delta * kWheelLines * LineHeight() / 120);
    return 1;
}

void GTtfHtmlBox::Unfocus() {
    GBaseGroupControl::Unfocus();
    if (m_scrollBar && m_mainView && ViewHeight() >= TextHeight()) m_scrollBar->Hide();
}

void GTtfHtmlBox::StartAppear() {
    GBaseGroupControl::StartAppear();
    FitScrollBar(0);
}

int GTtfHtmlBox::OnKeyDown(int key) {
    GBaseControl* focused = GetFocused();
    if (focused && focused->IsUsable()) {
        // A focused child that takes the key ends the handling; one that declines lets the view
        // try, and the view's answer is final.
        if (focused->OnKeyDown(key)) return 1;
        if (focused != m_mainView && m_mainView) return m_mainView->OnKeyDown(key) ? 1 : 0;
    }
    // Reached when nothing is focused, the focused child is unusable, or the focused view itself
    // declined.
    switch (VirtualKeyToKeyCode(key)) {
        case kKeyCentre:
            if (focused) focused->Press();
            return 1;
        // Tab is declined so the key can go on past the box.
        case kKeyTab: return 0;
        default: return 1;
    }
}

int GTtfHtmlBox::SaveToXml(GXmlNode* node) {
    if (!GBaseGroupControl::SaveToXml(node)) return 0;
    node->SetAttrString("Name", GetName());
    node->SetAttrInt("TypeScroll", m_typeScroll);
    return 1;
}

void GTtfHtmlBox::UpdateScrollBar() {
    if (!m_scrollBar || !m_mainView) return;
    // Text no taller than the view hides the bar and leaves the margin as it was.
    if (ViewHeight() >= TextHeight()) {
        m_scrollBar->Hide();
        return;
    }
    const GCAnimator* bar = m_scrollBar->GetAnimator();
    if (GHtmlLayout* layout = m_mainView->GetLayout())
        layout->SetMarginRight(bar ? bar->GetBounds().Width() : 0);
    m_scrollBar->Unfocus();
}

int GTtfHtmlBox::IsTextTallerThanView() const {
    const GHtmlLayout* layout = m_mainView ? m_mainView->GetLayout() : nullptr;
    if (!layout || !layout->GetArea()) return 0;
    // The text is compared with the area's height less its top and bottom margins; equal heights
    // count as taller.
    return TextHeight() >= layout->GetArea()->GetHeight() - layout->MarginTop() - layout->MarginBottom();
}

int GTtfHtmlBox::SetTextScrollToEnd(const GString& text) {
    if (!m_mainView) return 1;
    m_mainView->SetHtmlText(text);
    // The view is updated before scrolling so the new text's height is known when ScrollToTextEnd
    // reads it.
    m_mainView->Update();
    ScrollToTextEnd();
    return 1;
}

int GTtfHtmlBox::ReplaceEndScrollToEnd(uint32_t keep, const std::string_view* pieces, size_t count) {
    if (!m_mainView) return 1;
    m_mainView->ReplaceHtmlEnd(keep, pieces, count);
    // A text that fits shows from its top.
    if (!ScrollToTextEnd())
        if (GStTtfHtmlViewAnimator* animator = m_mainView->GetHtmlAnimator()) animator->ScrollTo(0);
    return 1;
}

bool GTtfHtmlBox::ScrollToTextEnd() {
    // A pending scroll would override this one at the next Update, so it is dropped first.
    m_pendingScroll = -1;
    const int total = TextHeight(), h = ViewHeight();
    if (total > h) {
        GStTtfHtmlViewAnimator* animator = m_mainView->GetHtmlAnimator();
        // The end shown from the top of a line, the top line whole.
        const int16_t end = ToPosition(m_mainView->GetLayout()->LineTopFrom(total - h));
        if (m_scrollBar) {
            // Ranged first: shown over an empty range it would stay disabled.
            m_placingBar = true;
            m_scrollBar->SetRange(0, end);
            m_scrollBar->Unfocus();
            m_scrollBar->SetPosition(end);
            m_placingBar = false;
        }
        // Set on the animator directly, so the end shows without waiting for Update.
        if (animator) animator->ScrollTo(end);
        return true;
    }
    if (m_scrollBar) m_scrollBar->Hide();
    return false;
}

int GTtfHtmlBox::ReloadPage() {
    // A failed reload gives 0 and leaves the bar as it was.
    if (!m_mainView || !m_mainView->ReloadPage()) return 0;
    FitScrollBar(0);
    return 1;
}

int GTtfHtmlBox::SetPage(const GString& name) {
    if (!m_mainView) return 0;
    m_mainView->SetPageName(name);
    return ReloadPage();
}

void GTtfHtmlBox::ScrollToEnd() {
    m_pendingScroll = -1;
    // Goes to the animator directly; the bar is not moved here.
    if (GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr)
        animator->SetScroll(animator->GetMaxScroll());
}

void GTtfHtmlBox::FitScrollBar(int position) {
    m_pendingScroll = -1;
    GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    if (!m_scrollBar || !animator) return;
    m_placingBar = true;
    // The bar is ranged before UpdateScrollBar shows it, as ScrollToTextEnd also does, and the
    // position set next then falls inside the range.
    m_scrollBar->SetRange(0, ToPosition(animator->GetMaxScroll()));
    UpdateScrollBar();
    m_scrollBar->SetPosition(ToPosition(position));
    m_placingBar = false;
    // Both steps are one line of the default font.
    const int16_t step = int16_t(LineHeight());
    m_scrollBar->SetSteps(step, step);
}

void GTtfHtmlBox::RefreshAfterLink() {
    if (!m_mainView) return;
    FitScrollBar(0);
    // The status goes back to laid out so OnLButtonDown does not refit again.
    m_mainView->SetStatus(GTtfHtmlView::kStatusLaidOut);
}

GBaseControl* GTtfHtmlBox::CreateFromXml(GXmlNode* element, GInterface* root) {
    auto* box = new (std::nothrow) GTtfHtmlBox;
    if (!box) return nullptr;
    box->LoadFromXml(element, root);
    if (element) {
        box->SetTypeScroll(int16_t(element->GetAttrInt("TypeScroll", 0)));
        // A missing Name keeps the one LoadFromXml gave.
        box->SetNameString(element->GetAttrString("Name", box->GetName().CStr()));
    }
    return box;
}

GBaseControl* GTtfHtmlBox::CreateFromCfg(const GCfgNode* node, GInterface* root) {
    auto* box = new (std::nothrow) GTtfHtmlBox;
    if (!box) return nullptr;
    box->LoadFromCfg(node, root);
    if (node) box->SetTypeScroll(int16_t(node->GetI("TypeScroll", 0)));
    return box;
}

void RegisterHtmlBox() {
    GClassRegistry& registry = GClassRegistry::Instance();
    registry.RegisterControl(GTtfHtmlBox::kType, "GBaseGroupControlAnimator", GTtfHtmlBox::CreateFromXml);
    registry.RegisterControlCfg(GTtfHtmlBox::kType, GTtfHtmlBox::CreateFromCfg);
}
