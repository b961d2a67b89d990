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

int16_t ToPosition(int value) { return int16_t(std::clamp(value, 0, int(INT16_MAX))); }
}  // namespace

void GTtfHtmlBox::FindSubcontrols() {
    struct Named {
        const char* name;
        GBaseControl** field;
    } const buttons[] = {{"btnUp", &m_btnUp},         {"btnDown", &m_btnDown}, {"btnPageUp", &m_btnPageUp},
                         {"btnPageDown", &m_btnPageDown}, {"btnTop", &m_btnTop},   {"btnEnd", &m_btnEnd}};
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
    if (m_mainView) {
        SetVisible(1);
    } else if (GHtmlLog* log = m_root ? m_root->GetLog() : nullptr) {
        log->Error("Cannot find main subcontrol in Htmlbox!");
    }
}

int GTtfHtmlBox::LoadChildrenFromXml(GXmlNode* element) {
    const int result = GBaseGroupControl::LoadChildrenFromXml(element);
    FindSubcontrols();
    return result;
}

int GTtfHtmlBox::LoadChildrenFromCfg(const GCfgNode* node) {
    const int result = GBaseGroupControl::LoadChildrenFromCfg(node);
    FindSubcontrols();
    return result;
}

int GTtfHtmlBox::TextHeight() const {
    const GHtmlLayout* layout = m_mainView ? m_mainView->GetLayout() : nullptr;
    int total = 0;
    if (layout)
        for (const GHtmlLine& line : layout->Lines()) total += line.height;
    return total;
}

int GTtfHtmlBox::ViewHeight() const {
    const GCAnimator* animator = m_mainView ? m_mainView->GetAnimator() : nullptr;
    return animator ? animator->GetBounds().Height() : 0;
}

void GTtfHtmlBox::Update() {
    GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr;
    if (!animator) return;
    int scroll = animator->GetScroll();
    for (GBaseControl* child : m_children) {
        if (!child->IsStatePressed()) continue;
        const GString name = child->GetName();
        bool handled = false;
        if (name == "btnUp" || name == "btnDown") {
            const int max = animator->GetMaxScroll();
            if (name == "btnUp" && scroll > 0) {
                scroll -= std::min(scroll, kButtonStep);
                handled = true;
            } else if (name == "btnDown" && max >= scroll) {
                scroll += std::min(max - scroll, kButtonStep);
                handled = true;
            }
            if (handled) {
                animator->SetScroll(scroll);
                if (m_scrollBar) m_scrollBar->SetPosition(scroll);
            }
        } else if (name == "btnPageUp" || name == "btnPageDown" || name == "btnTop" || name == "btnEnd") {
            handled = true;
        } else if (name == kScrollBarName && m_scrollBar) {
            scroll = m_scrollBar->GetPosition();
            animator->SetScroll(scroll);
            handled = true;
        }
        if (handled) break;
    }
    for (GBaseControl* child : m_children)
        if (GCAnimator* childAnimator = child->GetAnimator()) childAnimator->Update();
}

int GTtfHtmlBox::OnLButtonDown(int x, int y) {
    for (GBaseControl* child : m_children) child->OnLButtonDown(x, y);
    if (m_mainView && m_mainView->GetStatus() == GTtfHtmlView::kStatusLinkFollowed) RefreshAfterLink();
    return 1;
}

int GTtfHtmlBox::OnKeyDown(int key) {
    GBaseControl* focused = GetFocused();
    if (focused && focused->IsUsable()) {
        if (focused->OnKeyDown(key)) return 1;
        if (focused != m_mainView && m_mainView) return m_mainView->OnKeyDown(key) ? 1 : 0;
    }
    switch (VirtualKeyToKeyCode(key)) {
        case kKeyCentre:
            if (focused) focused->Press();
            return 1;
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
    return TextHeight() >= layout->GetArea()->GetHeight() - layout->MarginTop() - layout->MarginBottom();
}

int GTtfHtmlBox::SetTextScrollToEnd(const GString& text) {
    if (!m_mainView) return 1;
    m_mainView->SetHtmlText(text);
    m_mainView->Update();
    const int total = TextHeight(), h = ViewHeight();
    if (total > h) {
        const int16_t end = ToPosition(total - h);
        if (m_scrollBar) {
            m_scrollBar->Unfocus();
            m_scrollBar->SetRange(0, end);
            m_scrollBar->SetPosition(end);
        }
        if (GStTtfHtmlViewAnimator* animator = m_mainView->GetHtmlAnimator()) animator->SetScroll(end);
    } else if (m_scrollBar) {
        m_scrollBar->Hide();
    }
    return 1;
}

int GTtfHtmlBox::ReloadPage() { return m_mainView ? m_mainView->ReloadPage() : 0; }

int GTtfHtmlBox::SetPage(const GString& name) {
    if (!m_mainView) return 0;
    m_mainView->SetPageName(name);
    return m_mainView->ReloadPage();
}

void GTtfHtmlBox::ScrollToEnd() {
    if (GStTtfHtmlViewAnimator* animator = m_mainView ? m_mainView->GetHtmlAnimator() : nullptr)
        animator->SetScroll(animator->GetMaxScroll());
}

void GTtfHtmlBox::RefreshAfterLink() {
    if (!m_mainView) return;
    GStTtfHtmlViewAnimator* animator = m_mainView->GetHtmlAnimator();
    if (m_scrollBar && animator) {
        UpdateScrollBar();
        m_scrollBar->SetRange(0, ToPosition(animator->GetMaxScroll()));
        m_scrollBar->SetPosition(0);
        const int16_t step = int16_t(animator->GetFont() ? animator->GetFont()->GetCharHeight('W') : 1);
        m_scrollBar->SetSteps(step, step);
    }
    m_mainView->SetStatus(GTtfHtmlView::kStatusLaidOut);
}

GBaseControl* GTtfHtmlBox::CreateFromXml(GXmlNode* element, GInterface* root) {
    auto* box = new (std::nothrow) GTtfHtmlBox;
    if (!box) return nullptr;
    box->LoadFromXml(element, root);
    if (element) {
        box->SetTypeScroll(int16_t(element->GetAttrInt("TypeScroll", 0)));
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
