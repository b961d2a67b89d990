/*
 * Implements an HTML page view and the animator that draws it. The view reads a scrambled page
 * file from its folder, descrambles it, hands the text to the layout and formats it. The layout
 * belongs to the animator, so nothing loads until SetAnimator has given the view that layout. Each
 * page link the view follows stores the page left behind in a name table and pushes that table
 * index on a history stack, which GoBack pops. The animator owns the font, the drawing area and an
 * image slot in the root's bitmap store. On Update it redraws only the rows that a scroll or a
 * text change exposed.
 */
#include "gui/controls/GTtfHtmlView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/GCfg.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GSprite.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

// The link target that returns to the page before.
constexpr const char* kGoBack = "goback";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Web addresses are the only outside targets a page may open.
bool IsWebAddress(const std::string& target) {
    std::string lower = target.substr(0, 8);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return StartsWith(lower, "http://") || StartsWith(lower, "https://");
}

}  // namespace

// --- GTtfHtmlView ---

bool GTtfHtmlView::IsBarePageName(const std::string& name) {
    // Names such as "..x" or "a.b" pass, because only the exact names "." and ".." are refused
    // here.
    if (name.empty() || name.size() > kMaxPageName || name == "." || name == "..") return false;
    // A link range can hold a NUL byte inside a std::string, so embedded NULs are refused along
    // with '/', '\\' and ':'.
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

void GTtfHtmlView::Log(const char* format, const char* value) const {
    // Nothing is logged when there is no root or the root has no log.
    if (GHtmlLog* log = m_root ? m_root->GetLog() : nullptr) {
        // A refused name may be long; the line shows its start.
        const std::string shown = std::string(value).substr(0, 200);
        log->Error(format, shown.c_str());
    }
}

int GTtfHtmlView::Init(GInterface* root) {
    // Init also empties m_folder, so callers must call SetFolder after Init, as both factories do.
    m_root = root;
    m_folder = GString();
    m_lastLink = GString();
    m_pageName = GString();
    return 1;
}

GStTtfHtmlViewAnimator* GTtfHtmlView::GetHtmlAnimator() const {
    // Gives null when no animator is set or the animator is of another type.
    return dynamic_cast<GStTtfHtmlViewAnimator*>(m_animator);
}

void GTtfHtmlView::SetAnimator(GCAnimator* animator) {
    GBaseControl::SetAnimator(animator);
    GStTtfHtmlViewAnimator* html = GetHtmlAnimator();
    // m_layout is only borrowed: it points into the animator's own layout and stays valid only as
    // long as that animator does.
    m_layout = html ? html->GetLayout() : nullptr;
}

void GTtfHtmlView::Update() {
    if (m_animator) m_animator->Update();
}

void GTtfHtmlView::StartAppear() {
    SetAnimatorState(kLabelShown);
    // A failed reload is ignored: the view is still shown, with whatever text it already had.
    ReloadPage();
}

void GTtfHtmlView::StartDisappear() { SetAnimatorState(kLabelDisappear); }

int GTtfHtmlView::IsAppearing() const { return IsAnimatorPlaying(m_animator, kLabelShown); }

int GTtfHtmlView::IsDisappearing() const { return IsAnimatorPlaying(m_animator, kLabelDisappear); }

int GTtfHtmlView::OnLButtonDown(int x, int y) {
    if (!IsHidden()) ClickAt(x, y);
    return 0;
}

int GTtfHtmlView::SaveToXml(GXmlNode* node) {
    if (!WriteControlXml(this, node)) return 0;
    node->SetAttrString("RuleName", m_pageName);
    return 1;
}

void GTtfHtmlView::SetVisible(int visible) {
    m_visible = visible;
    // SetVisible sets the animator state on every call, even with an unchanged value, while
    // SetEnabled returns early when nothing changes.
    SetAnimatorState(visible ? kLabelShown : kLabelDisappear);
}

void GTtfHtmlView::SetEnabled(int enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kLabelEnabled : kLabelDisabled);
}

bool GTtfHtmlView::ReadPage(const char* name, std::string* text) {
    const std::string page = name ? name : "";
    if (!IsBarePageName(page)) {
        Log("HTML view: page name refused: %s", page.c_str());
        return false;
    }
    // The resolver folds the doubled separator after a folder that ends in one.
    const std::string path = std::string(m_folder.CStr()) + "/" + page;
    size_t size = 0;
    // unique_ptr<char[]> takes ownership of the read buffer and frees it with delete[] on every
    // path out of this method.
    std::unique_ptr<char[]> file(ReadWholeFile(path.c_str(), &size));
    if (!file) return false;
    // The bytes are descrambled in place with the page key. The size is narrowed to 32 bits for
    // the call.
    DescrambleData(file.get(), nullptr, uint32_t(size), ScramblerKeys::kHtmlPage);
    text->assign(file.get(), size);
    return true;
}

bool GTtfHtmlView::ShowPage(const char* name, const std::string& text) {
    // A layout that refuses the text leaves the page name, the last link and the status as they
    // were.
    if (!m_layout || !m_layout->SetText(text.data(), uint32_t(text.size()))) return false;
    // A new text starts in the view's own default face.
    if (GStTtfHtmlViewAnimator* animator = GetHtmlAnimator()) m_layout->SetFontName(animator->GetFontName());
    // Without a name, as in SetHtmlText, m_pageName keeps the name of the last page that was
    // loaded.
    if (name) m_pageName = GString(name);
    m_layout->SetBackground(0);
    m_lastLink = GString();
    m_layout->Format();
    m_status = kStatusLaidOut;
    return true;
}

int GTtfHtmlView::LoadPage(const char* name) {
    std::string text;
    // A refused name or an unreadable file returns before ShowPage, so the view keeps its current
    // text.
    if (!m_layout || !ReadPage(name, &text)) return 0;
    return ShowPage(name, text) ? 1 : 0;
}

int GTtfHtmlView::LoadPageWithArgs(const char* name, const GString& a, const GString& b, const GString& c,
                                   const GString& d) {
    std::string page;
    if (!m_layout || !ReadPage(name, &page)) return 0;
    const GString* values[] = {&a, &b, &c, &d};
    std::string text;
    text.reserve(page.size());
    size_t used = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // After four replacements every further "%s" is copied as it stands. A lone '%' at the end
        // of the page is copied too, because it has no next byte.
        if (page[i] == '%' && i + 1 < page.size() && page[i + 1] == 's' && used < 4) {
            // Example: the page "%s/%s%" with a "1" and b "2" gives "1/2%". The values are passed
            // through EscapeMarkupText, so markup in them shows as text.
            text += EscapeMarkupText(values[used++]->CStr());
            ++i;
        } else {
            text += page[i];
        }
    }
    return ShowPage(name, text) ? 1 : 0;
}

void GTtfHtmlView::Clear() {
    if (m_layout) m_layout->FreeText();
    // Only the text is freed: the page name, the history and the last link stay.
    m_status = kStatusEmpty;
}

void GTtfHtmlView::SetHtmlText(const GString& text) {
    // The text passes through CStr into a std::string, so it ends at its first NUL byte.
    if (text.IsEmpty() || !ShowPage(nullptr, text.CStr())) return;
    // Invalidate sets the drawn scroll to -1, so the next Update redraws the whole image and also
    // sets the scroll back to 0.
    if (GStTtfHtmlViewAnimator* animator = GetHtmlAnimator()) animator->Invalidate();
}

void GTtfHtmlView::ReplaceHtmlEnd(uint32_t keep, const std::string_view* pieces, size_t count) {
    if (!m_layout) return;
    GStTtfHtmlViewAnimator* animator = GetHtmlAnimator();
    // As a text shown whole: in the view's own default face, over a clear
    // background.
    if (animator) m_layout->SetFontName(animator->GetFontName());
    m_layout->SetBackground(0);
    // Relayout gives the document y from which the text changed, or a negative value on failure.
    const int32_t changed = m_layout->Relayout(keep, pieces, count);
    if (changed < 0) return;
    m_lastLink = GString();
    m_status = kStatusLaidOut;
    // RedrawFrom keeps the smallest y passed since the last Update, so several replacements before
    // one Update merge into one redraw from the highest change.
    if (animator) animator->RedrawFrom(changed);
}

void GTtfHtmlView::SetPageName(const GString& name) {
    m_pageName = name;
    m_status = kStatusNamed;
}

int GTtfHtmlView::ReloadPage() {
    // The name is copied first, so the pointer handed to LoadPage does not point into m_pageName
    // while ShowPage assigns a new value to it.
    const std::string name = m_pageName.CStr();
    // A view given its text by the program has no page to read.
    if (name.empty() || !LoadPage(name.c_str())) return 0;
    if (GStTtfHtmlViewAnimator* animator = GetHtmlAnimator()) animator->ResetScroll();
    return 1;
}

void GTtfHtmlView::OnLinkClicked(int16_t index) {
    if (index < 0 || !m_layout || uint32_t(index) >= m_layout->Links().Count()) return;
    // The current name is captured before LoadPage can replace it; it is the page pushed on the
    // history.
    const GString previous = m_pageName;
    const GHtmlLink& link = m_layout->Links()[uint32_t(index)];
    std::string target;
    // The target is the byte range [targetStart, targetEnd). A missing or empty range gives an
    // empty target, which goes back.
    if (link.targetStart && link.targetEnd > link.targetStart)
        target.assign(link.targetStart, size_t(link.targetEnd - link.targetStart));

    // The length check comes first, so even a web address longer than kMaxPageName bytes is
    // refused.
    if (target.size() > kMaxPageName) {
        Log("HTML view: link target too long, refused: %s", target.c_str());
    } else if (IsBarePageName(target) && LoadPage(target.c_str())) {
        // Each page name is stored once: visiting the same page again reuses its index.
        int at = m_pageTable.IndexOf(previous);
        // The table is capped at 0x10000 names so that every index fits the uint16_t history
        // entries. When the table is full and the previous page is not in it, the move is not
        // recorded.
        if (at < 0 && m_pageTable.Count() < 0x10000u) {
            m_pageTable.Add(previous);
            at = int(m_pageTable.Count()) - 1;
        }
        if (at >= 0) m_history.Add(uint16_t(at));
    } else if (target.empty() || target == kGoBack) {
        GoBack();
    } else if (IsWebAddress(target)) {
        if (!ShellOpen(target.c_str())) Log("HTML view: address not opened: %s", target.c_str());
    } else if (!IsBarePageName(target)) {
        Log("HTML view: link target refused: %s", target.c_str());
    } else {
        // This branch is reached only by a bare name whose file could not be read.
        Log("HTML view: no page %s", target.c_str());
    }

    // The last link, the status, the scroll reset and the highlight reset happen for every index
    // that passed the range check, even when the target was refused or nothing was loaded.
    m_lastLink = GString(target.c_str());
    m_status = kStatusLinkFollowed;
    if (GStTtfHtmlViewAnimator* animator = GetHtmlAnimator()) animator->ResetScroll();
    if (m_layout) m_layout->SetHighlightedLink(-1);
}

void GTtfHtmlView::ClickAt(int x, int y) {
    GStTtfHtmlViewAnimator* animator = GetHtmlAnimator();
    if (!animator) return;
    // Wrapped links span whole lines: only points over the view may hit them.
    if (!animator->HitTest(x, y)) return OnLinkClicked(-1);
    const GPoint at = animator->GetPos();
    // Screen coordinates are made relative to the view: with the view at (100, 50), a press at
    // (130, 70) asks LinkAt for (30, 20).
    OnLinkClicked(int16_t(animator->LinkAt(x - at.x, y - at.y)));
}

int GTtfHtmlView::GoBack() {
    if (m_history.IsEmpty()) return 0;
    const uint16_t index = m_history[m_history.Count() - 1];
    // The entry is popped before the load, so it is gone even if the load fails. Table names are
    // never removed, so the stored indices stay valid.
    m_history.RemoveRange(m_history.Count() - 1, 1);
    const std::string name = m_pageTable[index].CStr();
    // LoadPage is called directly and not through OnLinkClicked, so going back pushes nothing on
    // the history.
    return LoadPage(name.c_str());
}

GBaseControl* GTtfHtmlView::CreateFromXml(GXmlNode* element, GInterface* root) {
    auto* view = new (std::nothrow) GTtfHtmlView;
    if (!view) return nullptr;
    ReadControlXml(view, element);
    if (element) {
        // The element's "Class", then its "Name", name the view.
        const GString byClass = element->GetAttrString("Class", "");
        // "Name" wins. When it is absent, the "Class" attribute names the view, and when both are
        // absent the name is empty.
        view->SetNameString(element->GetAttrString("Name", byClass.CStr()));
    }
    // Init runs after the XML is read and before the folder and page name are set, because it
    // empties both.
    view->Init(root);
    view->SetFolder(root ? root->GetInterfaceDir().CStr() : "");
    // Only the name is set here. The page itself is read when StartAppear calls ReloadPage.
    view->SetPageName(element ? element->GetAttrString("RuleName", "") : GString());
    return view;
}

GBaseControl* GTtfHtmlView::CreateFromCfg(const GCfgNode* node, GInterface* root) {
    auto* view = new (std::nothrow) GTtfHtmlView;
    if (!view) return nullptr;
    ReadControlCfg(view, node);
    view->Init(root);
    view->SetFolder(root ? root->GetInterfaceDir().CStr() : "");
    // A null node gives an empty page name, so ReloadPage later returns 0.
    view->SetPageName(GString(node ? node->Get("rule_name", "").CStr() : ""));
    return view;
}

// --- GStTtfHtmlViewAnimator ---

GStTtfHtmlViewAnimator::GStTtfHtmlViewAnimator() = default;

GStTtfHtmlViewAnimator::~GStTtfHtmlViewAnimator() {
    // The slot is freed only when Init created one, which is when it is 0 or more.
    if (m_store && m_slot >= 0) m_store->FreeBitmap(m_slot);
}

GImage* GStTtfHtmlViewAnimator::GetImage() const {
    // The slot counts from the end of the store's bitmaps: the image's index is GetBitmapCount()
    // plus the slot, the same sum Init hands to SetFrame.
    return m_store && m_slot >= 0 ? m_store->GetBitmap(m_store->GetBitmapCount() + m_slot) : nullptr;
}

int GStTtfHtmlViewAnimator::Init(GInterface* root, const GRect& rect, int shadow, int align) {
    m_root = root;
    m_store = root ? root->GetBitmapStore() : nullptr;
    // A drawn scroll of -1 makes the first Update draw the whole image.
    m_drawnScroll = -1;
    m_targetScroll = 0;
    m_shadow = shadow;
    m_align = align;
    m_rect = rect;
    GSprite* sprite = m_sprite.MakeOwn();
    // Each return of 0 leaves the fields set so far as they are. The factories delete the animator
    // in that case, and its destructor frees only what was made.
    if (!sprite || !m_store || !root->GetTtfFontManager()) return 0;
    MoveSprite(sprite, rect.left, rect.top, GSprite::kHotTopLeft);

    // The rectangle is inclusive: (10, 10, 109, 59) gives a 100 by 50 image.
    const int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
    if (width < 1 || height < 1) return 0;
    // The members are declared font, area, layout, so they are destroyed layout first, then the
    // area it draws into, then the font the area uses.
    m_font.reset(new (std::nothrow) GHtmlFont(m_store, root->GetTtfFontManager()));
    if (!m_font) return 0;
    m_area.reset(GHtmlArea::Create(width, height, m_store, m_font.get()));
    if (!m_area) return 0;
    m_layout.reset(new (std::nothrow) GHtmlLayout(m_area.get()));
    if (!m_layout) return 0;
    m_layout->SetFontName(m_font->GetName().CStr());
    m_layout->SetDefaultSize(m_font->GetSize());

    SetPos(rect.left, rect.top);
    m_size = GPoint(int16_t(width), int16_t(height));
    m_slot = m_store->CreateImage(width, height, 0, 2, nullptr, nullptr, -1);
    // A negative slot means no image could be made. The destructor and GetImage both rely on that
    // value.
    if (m_slot < 0) return 0;
    SetFrame(m_store->GetBitmapCount() + m_slot);
    GImage* image = GetImage();
    m_area->SetTargetImage(image);
    // Nothing drawn yet: the whole image is see-through.
    m_area->ClearRows(GRect(0, 0, int16_t(width - 1), int16_t(height - 1)));
    return 1;
}

void GStTtfHtmlViewAnimator::SetTextColor(uint32_t colour) {
    m_textColor = colour;
    if (m_layout) m_layout->SetDefaultColour(colour);
    if (m_font) m_font->SetColor(colour);
}

void GStTtfHtmlViewAnimator::SetDefaultFont(const char* name, int size) {
    // The page's default face joins the root's fonts when they lack it.
    GTtfFontManager* fonts = m_root ? m_root->GetTtfFontManager() : nullptr;
    if (fonts && name && *name && !fonts->HasFont(name)) fonts->AddFont(name, 0);
    // The name is kept so that the view can reapply it through GetFontName before each new text is
    // laid out.
    m_fontName = name ? name : "";
    if (m_layout) {
        m_layout->SetFontName(name);
        m_layout->SetDefaultSize(size);
    }
    if (m_font) {
        m_font->SetName(name ? name : "");
        // The size is narrowed to 16 bits for the font, while the layout gets the full int.
        m_font->SetSize(int16_t(size));
    }
}

void GStTtfHtmlViewAnimator::Setup(uint32_t colour, const char* fontName, int fontSize) {
    SetBounds(m_rect);
    SetDefaultFont(fontName, fontSize);
    SetTextColor(colour);
    SetAnimState(kLabelHidden);
}

void GStTtfHtmlViewAnimator::SetAnimState(int16_t code) { ShowLabelLook(m_sprite.Get(), code); }

void GStTtfHtmlViewAnimator::AddToScreen(GScreen* screen) {
    // Without an image slot the sprite is not added to the screen, but the hover state is still
    // set.
    if (m_slot >= 0) m_sprite.AddTo(screen, false);
    SetAnimState(kLabelHover);
}

void GStTtfHtmlViewAnimator::RemoveFromScreen(GScreen* screen) { m_sprite.RemoveFrom(screen, false); }

void GStTtfHtmlViewAnimator::SetPos(int16_t x, int16_t y) {
    MoveSprite(m_sprite.Get(), x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
}

void GStTtfHtmlViewAnimator::SetAlpha(uint8_t alpha) {
    if (GSprite* sprite = m_sprite.Get()) sprite->alpha = alpha;
}

void GStTtfHtmlViewAnimator::SetFrame(int index) { SetSpriteFrame(m_sprite.Get(), index); }

void GStTtfHtmlViewAnimator::SetScroll(int y) {
    // The rows are taken to show the previous target: SetScroll(40) then SetScroll(70) leaves
    // drawn 40 and target 70, so Update moves the rows by 30.
    m_drawnScroll = m_targetScroll;
    m_targetScroll = int16_t(y);
}

int GStTtfHtmlViewAnimator::GetMaxScroll() const {
    if (!m_layout || !m_area) return 0;
    const int end =
        m_layout->GetTotalHeight() - (m_area->GetHeight() - m_layout->MarginTop() - m_layout->MarginBottom()) + 1;
    // A text taller than the view scrolls on to the first line that starts
    // where its end shows: the top line there is whole.
    return end <= 0 ? end : m_layout->LineTopFrom(end);
}

void GStTtfHtmlViewAnimator::ResetScroll() {
    m_targetScroll = 0;
    m_drawnScroll = -1;
}

int GStTtfHtmlViewAnimator::LinkAt(int x, int y) const {
    if (!m_layout) return -1;
    // m_align == 1 is the centred case, the same one Update always draws whole.
    return m_layout->HitTestLinkAt(m_targetScroll, x, y, m_fixedHeight, m_align == 1);
}

int GStTtfHtmlViewAnimator::Update() {
    if (!m_layout || !m_area || !m_store) return 0;
    if (m_drawnScroll == m_targetScroll && m_changedFrom == kUnchanged) return 1;
    bool whole = m_drawnScroll < 0;
    // A drawn scroll of -1 resets both scrolls to 0, so the whole image shows the text from the
    // top.
    if (whole) m_drawnScroll = m_targetScroll = 0;
    GImage* image = GetImage();
    if (!image) return 0;
    const int w = image->Width(), h = image->Height();

    // A positive d is a scroll up: the text moves down and the uncovered rows are 0 to d-1. A
    // negative d uncovers the bottom rows.
    int d = m_drawnScroll - m_targetScroll;
    // The first row whose text changed, once the rows have moved.
    int64_t changedRow = h;
    if (m_changedFrom != kUnchanged)
        changedRow = std::clamp<int64_t>(int64_t(m_layout->MarginTop()) + m_changedFrom - m_targetScroll, 0, h);
    m_changedFrom = kUnchanged;
    // A change below the view, the rows where they stand: nothing to draw.
    if (!whole && d == 0 && changedRow == h) return 1;
    if (GSprite* sprite = m_sprite.Get()) sprite->prevFrame = GFixed(-1);
    // Centred text depends on the whole view: it is always drawn whole. A
    // change above the rows a scroll up uncovers is drawn whole too.
    if (std::abs(d) >= h || m_align == 1 || changedRow == 0 || (d > 0 && changedRow < h)) whole = true;
    GRect band(0, 0, int16_t(w - 1), int16_t(h - 1));
    if (!whole) {
        if (d != 0) m_area->ScrollImage(d);
        if (d > 0) band.bottom = int16_t(d - 1);
        // With h 200, a move from 100 to 130 gives d -30 and band.top min(170, changedRow). With
        // no change, that redraws rows 170 to 199; with a change at row 125, it redraws rows 125
        // to 199.
        if (d <= 0) band.top = int16_t(std::min<int64_t>(h + d, changedRow));
    }
    m_area->ClearRows(band);
    // This is the document y of the band's top row, the point from which the layout draws into the
    // area.
    const int bandY = m_targetScroll + band.top;
    m_drawnScroll = m_targetScroll;

    // The area runs from the band's top to the image's bottom, so that the
    // band gets exactly the lines and pictures a whole drawing puts there;
    // the clip keeps the rest as it is.
    m_area->SetPosition(0, band.top);
    m_area->SetSize(w, h - band.top);
    m_area->SetClipRect(&band);
    // The shadow pass draws first, m_shadow rows up, so the text pass lands over it.
    if (m_shadow > 0) m_layout->Draw(bandY - m_shadow, 0, m_fixedHeight, 1, m_align == 1);
    m_layout->Draw(bandY, 0, m_fixedHeight, 0, m_align == 1);
    m_area->SetClipRect(nullptr);
    m_area->SetPosition(0, 0);
    // The area is restored to the full view from Init's rectangle, so that other callers such as
    // hit tests see the whole view again.
    m_area->SetSize(m_rect.right - m_rect.left + 1, m_rect.bottom - m_rect.top + 1);
    if (GSprite* sprite = m_sprite.Get()) sprite->alpha = 0;
    return 1;
}

int GStTtfHtmlViewAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrInt("Pos_X", m_rect.left);
    node->SetAttrInt("Pos_Y", m_rect.top);
    // Width and Height are read as right - left; written so they read back.
    node->SetAttrInt("Width", m_rect.right - m_rect.left);
    node->SetAttrInt("Height", m_rect.bottom - m_rect.top);
    node->SetAttrInt("Shadow", m_shadow);
    node->SetAttrInt("Align", m_align);
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%X", unsigned(m_textColor));
    node->SetAttrString("TextColor", GString(colour));
    node->SetAttrString("Fontname", GString(m_font ? m_font->GetName().CStr() : ""));
    node->SetAttrInt("Fontsize", m_font ? m_font->GetSize() : 0);
    return 1;
}

GCAnimator* GStTtfHtmlViewAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    auto* animator = new (std::nothrow) GStTtfHtmlViewAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    const int x = element->GetAttrInt("Pos_X", 0), y = element->GetAttrInt("Pos_Y", 0);
    // The rectangle is inclusive: Pos_X 10 and Width 99 give right 109 and a width of 109 - 10 + 1
    // = 100 pixels.
    const GRect rect(int16_t(x), int16_t(y), int16_t(x + element->GetAttrInt("Width", 0)),
                     int16_t(y + element->GetAttrInt("Height", 0)));
    if (!animator->Init(root, rect, element->GetAttrInt("Shadow", 0), element->GetAttrInt("Align", 0))) {
        delete animator;
        return nullptr;
    }
    animator->SetFixedHeight(element->GetAttrInt("FixedHeight", 0));
    // When the attributes are missing, the defaults are white text in "ARIAL.TTF" at size 14.
    animator->Setup(uint32_t(element->GetAttrInt("TextColor", 0xFFFFFF)),
                    element->GetAttrString("Fontname", "ARIAL.TTF").CStr(), element->GetAttrInt("Fontsize", 14));
    (void)control;
    return animator;
}

GCAnimator* GStTtfHtmlViewAnimator::CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control) {
    auto* animator = new (std::nothrow) GStTtfHtmlViewAnimator;
    // Either failure returns null. When only the node is missing, the new animator is deleted
    // first.
    if (!animator || !node) {
        delete animator;
        return nullptr;
    }
    const int x = node->GetI("pos_x", 0), y = node->GetI("pos_y", 0);
    const GRect rect(int16_t(x), int16_t(y), int16_t(x + node->GetI("size_x", 0)),
                     int16_t(y + node->GetI("size_y", 0)));
    if (!animator->Init(root, rect, node->GetI("shadow", 0), node->GetI("align", 0))) {
        delete animator;
        return nullptr;
    }
    // Unlike the XML factory, this one reads no fixed height and defaults to an empty font name.
    animator->Setup(uint32_t(node->GetI("TextColor", 0xFFFFFF)), node->Get("Fontname", "").CStr(),
                    node->GetI("Fontsize", 14));
    (void)control;
    return animator;
}

void RegisterHtmlView() {
    GClassRegistry& registry = GClassRegistry::Instance();
    // The XML factory for the control is registered under both the control type and the animator's
    // class id.
    registry.RegisterControl(GTtfHtmlView::kType, GStTtfHtmlViewAnimator::kClassId, GTtfHtmlView::CreateFromXml);
    registry.RegisterControlCfg(GTtfHtmlView::kType, GTtfHtmlView::CreateFromCfg);
    registry.RegisterAnimator(GStTtfHtmlViewAnimator::kClassId, GStTtfHtmlViewAnimator::CreateFromXml);
    registry.RegisterAnimatorCfg(GStTtfHtmlViewAnimator::kClassId, GStTtfHtmlViewAnimator::CreateFromCfg);
}
