/*
 * Provides dialog text labels: GTextLabel is a control that passes its visibility, enabled state
 * and text to an animator, and the animators here draw the text into an image in a bitmap-store
 * slot that a sprite shows. GStTtfTextLabelAnimator lays out TrueType text by wrapping it, fitting
 * it to a frame (first by shrinking the point size, then by an ellipsis) and drawing it line by
 * line. GTTFDoubleTextLabelAnimator draws the same caption a second time as an offset shadow
 * sprite, and GTTFDoubleTextLabelAnimatorAppearAlpha fades both sprites in and out over Update
 * calls. GStTextLabelAnimator draws one line with a bitmap font. Each TrueType label keeps one
 * slot and image pair: RemoveFromScreen frees it and sets m_released, and the next AddToScreen
 * renders again. A sprite must exist (Setup or Init) before SetText or SetRows draws anything.
 */
#include "gui/controls/GTextLabel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <new>
#include <vector>

#include "core/GCfg.h"
#include "core/GDictionary.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GFill.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"
#include "gui/fonts/GOldFont.h"

namespace {

// The two characters backslash and n that break a caption into lines.
const GString kLineBreak("\\n");

// State codes given to SetAnimState: Hidden and Gone hide the sprite, Shown and ShownToo show it,
// Dimmed sets its alpha to 128 and Bright sets it to 255.
enum : int16_t { kTextHidden = 0, kTextShown = 1, kTextGone = 2, kTextDimmed = 3, kTextBright = 4, kTextShownToo = 5 };

// The open font of that file, shared by every label that uses it: a dialog's
// labels mostly use one or two files, and share the glyphs rendered for them
// too. The face goes when its last label does. Null when it cannot be opened.
std::shared_ptr<GTtfFont> SharedFont(const GString& name, GBitmapStore* store) {
    // An entry, once made, stays in the map; after its last label goes it holds an expired
    // pointer, and the next request for that name opens the face again.
    static std::map<std::string, std::weak_ptr<GTtfFont>> open;
    // For a name not seen before, operator[] inserts an empty weak pointer, so lock gives null and
    // a new face is opened.
    std::weak_ptr<GTtfFont>& entry = open[name.CStr()];
    std::shared_ptr<GTtfFont> font = entry.lock();
    if (font) return font;
    font = std::make_shared<GTtfFont>();
    font->SetBitmapStore(store);
    // On failure the entry is left empty, so a later label asking for the same name tries to open
    // it again.
    if (!font->OpenFace(name.CStr(), 0)) return nullptr;
    entry = font;
    return font;
}

const GString kEllipsis(u"\u2026");

// The longest beginning of text that, ended by the ellipsis (the spaces
// before it dropped) and made into the text shown by make, measures no wider
// than width; the ellipsis alone where no character fits. The width only
// grows with the characters, so the beginning is searched by halves.
GString ShortenedToFit(const GString& text, int width, const std::function<GString(const GString&)>& make,
                       const std::function<void(const GString&, int*, int*)>& measure) {
    // Makes the candidate for a length: that many UTF-16 units of text, trailing spaces trimmed,
    // then the ellipsis.
    auto shortened = [&](uint32_t length) {
        GString head = text.Substring(0, length);
        head.TrimRight();
        head.Append(kEllipsis);
        return head;
    };
    // Invariant: low is a length that fits, or 0, which is never measured; high is the longest
    // length not yet ruled out.
    uint32_t low = 0, high = text.Length();
    while (low < high) {
        // Rounding mid up lets low = mid move forward; with low 3 and high 4, mid is 4, whereas
        // rounding down would give 3 and loop forever. As an example, for "Hello world" (11 units)
        // where only "Hello…" fits: mid 6 fits, low 6; mid 9 too wide, high 8; mid 7 too wide,
        // high 6; the result is "Hello…".
        const uint32_t mid = low + (high - low + 1) / 2;
        int w = 0, h = 0;
        measure(make(shortened(mid)), &w, &h);
        if (w <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Never the first half of a surrogate pair alone.
    if (low > 0 && low < text.Length() && text.At(low - 1) >= 0xD800 && text.At(low - 1) <= 0xDBFF) --low;
    return shortened(low);
}

// Flags the sprite as changed, so that the renderer redraws it although its
// frame number may be the same.
void MarkChanged(GSprite* sprite) {
    if (sprite) sprite->prevFrame = GFixed(-1);
}

}  // namespace

// --- GTextLabel ---

void GTextLabel::Update() {
    // A label with no animator does nothing per frame.
    if (m_animator) m_animator->Update();
}

// Nonzero while the animator is playing the shown state.
int GTextLabel::IsAppearing() const { return IsAnimatorPlaying(m_animator, kTextShown); }

int GTextLabel::IsDisappearing() const { return IsAnimatorPlaying(m_animator, kTextGone); }

int GTextLabel::SaveToXml(GXmlNode* node) { return WriteControlXml(this, node); }

void GTextLabel::SetVisible(int visible) {
    m_visible = visible;
    // A hidden label goes to the hidden state, and a shown one goes to the shown state, which
    // makes the sprite visible at full alpha.
    SetAnimatorState(visible ? kTextShown : kTextHidden);
}

void GTextLabel::SetEnabled(int enabled) {
    // Setting the same value again returns early, so the dimmed or bright state is not applied
    // twice.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kTextBright : kTextDimmed);
}

void GTextLabel::SetText(const GString& text) {
    // Only animators derived from GBaseTextLabelAnimator hold text; for any other animator this
    // call is ignored and GetText returns an empty string.
    if (auto* animator = dynamic_cast<GBaseTextLabelAnimator*>(m_animator)) animator->SetText(text);
}

GString GTextLabel::GetText() const {
    auto* animator = dynamic_cast<GBaseTextLabelAnimator*>(m_animator);
    return animator ? animator->GetText() : GString();
}

GBaseControl* GTextLabel::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    // nothrow new gives null instead of throwing, and the caller receives that null; root is not
    // used.
    auto* label = new (std::nothrow) GTextLabel;
    if (label) ReadControlXml(label, element);
    return label;
}

GBaseControl* GTextLabel::CreateFromCfg(GCfgNode* node, GInterface* root) {
    (void)root;
    auto* label = new (std::nothrow) GTextLabel;
    if (label) ReadControlCfg(label, node);
    return label;
}

// --- GStTtfTextLabelAnimator: layout ---

struct GStTtfTextLabelAnimator::Layout {
    // lines, heights and widths are parallel, one entry for each line, and FitFrame shrinks all
    // three together. width is the widest line and height is the total height of the text.
    std::vector<GString> lines;
    std::vector<int> heights;
    std::vector<int> widths;
    int width = 0;
    int height = 0;
    // The frame shortened a line or left lines out.
    bool shortened = false;
};

// Builds the lines for text at the given point size, then measures them, fits them to the frame
// and totals their size. The results are appended, so layout must start empty.
void GStTtfTextLabelAnimator::LayOut(const GString& text, int size, Layout* layout) {
    auto measure = [this, size](const GString& line, int* w, int* h) { MeasureAt(line, size, w, h); };
    GString flowing = text;
    // Row mode keeps the rows exactly as SetRows gave them, so wrapping applies only to a caption.
    if (m_wordWrap && !m_useRows) {
        // Greedy: a line is closed before the word that would make it reach
        // the width; a word wider than the width still gets a line alone.
        // A break in the text ends its line there, and the words after it
        // are measured from the start of the next line.
        const GArray<GString> paragraphs = text.Split(kLineBreak);
        flowing.Clear();
        for (uint32_t p = 0; p < paragraphs.Count(); ++p) {
            if (p) flowing.Append(kLineBreak);
            // Words are split on single spaces, and each word except the last in a paragraph keeps
            // one space after it, so a closed line ends in a space.
            const GArray<GString> words = paragraphs[p].Split(GString(" "));
            GString current;
            for (uint32_t i = 0; i < words.Count(); ++i) {
                GString trial = current;
                trial.Append(words[i]);
                int w = 0, h = 0;
                measure(trial, &w, &h);
                // With m_maxWidth 100, "aa bb" measuring 90 and "aa bb cc" measuring 140, the line
                // "aa bb " is closed and "cc" starts the next line.
                if (w >= m_maxWidth) {
                    flowing.Append(current);
                    flowing.Append(kLineBreak);
                    current.Clear();
                }
                current.Append(words[i]);
                if (i + 1 < words.Count()) current.AppendChar(u' ');
            }
            flowing.Append(current);
        }
    }
    // Each line is measured at the size being tried, not at m_fontSize.
    const GArray<GString> lines = m_useRows ? m_rows : flowing.Split(kLineBreak);
    for (const GString& line : lines) {
        int w = 0, h = 0;
        measure(line, &w, &h);
        layout->lines.push_back(line);
        layout->widths.push_back(w);
        layout->heights.push_back(h);
    }
    // A frame applies when either its width or its height is set; with neither, every line is kept
    // whole.
    if (m_frameWidth > 0 || m_frameHeight > 0) FitFrame(layout, measure);
    for (size_t i = 0; i < layout->lines.size(); ++i) {
        layout->width = std::max(layout->width, layout->widths[i]);
        layout->height += layout->heights[i];
    }
    const int count = int(layout->lines.size());
    // With a fixed line step, the height is the step times the line count plus the last line's
    // height minus one: three lines at a step of 20, the last one 18 high, give 20*3+18-1 = 77.
    if (m_fixedHeight > 1 && count > 1) layout->height = m_fixedHeight * count + layout->heights.back() - 1;
}

// Drops the lines that go below the frame, then shortens with an ellipsis each line wider than the
// frame and the last line kept when lines were dropped, and sets layout->shortened whenever it
// changes anything.
void GStTtfTextLabelAnimator::FitFrame(Layout* layout, const std::function<void(const GString&, int*, int*)>& measure) {
    std::vector<GString>& lines = layout->lines;
    // As many lines as make a text no higher than the frame; the first line
    // is always kept. In a box of its own each line is drawn at its step,
    // and ends there; a text drawn into a picture of its size is as high as
    // the layout measures it.
    size_t kept = lines.size();
    if (m_frameHeight > 0) {
        int top = 0;
        for (kept = 0; kept < lines.size(); ++kept) {
            const int h = layout->heights[kept];
            const bool stepped = m_fixedHeight > 1 && kept > 0;
            const int tall = stepped && !m_hasTextBox ? m_fixedHeight * int(kept + 1) + h - 1 : top + h;
            // kept > 0 keeps the first line even when it alone is taller than the frame.
            if (kept > 0 && tall > m_frameHeight) break;
            top += m_fixedHeight > 1 ? m_fixedHeight : h;
        }
    }
    const bool cutShort = kept < lines.size();
    layout->shortened = cutShort;
    // All three vectors are cut to the same count so that they stay parallel.
    lines.resize(kept);
    layout->widths.resize(kept);
    layout->heights.resize(kept);
    // A line fits by its words: a line the wrap closed keeps the space after
    // its last word, which shows nothing.
    auto fits = [&](size_t i) {
        if (layout->widths[i] <= m_frameWidth) return true;
        GString words = lines[i];
        words.TrimRight();
        // A line with no trailing space has already been measured as it is shown, so it does not
        // fit.
        if (words.Length() == lines[i].Length()) return false;
        int w = 0, h = 0;
        measure(words, &w, &h);
        return w <= m_frameWidth;
    };
    for (size_t i = 0; i < kept; ++i) {
        // The last kept line of a text that lost lines gets an ellipsis even when it fits, to show
        // that more text followed.
        const bool last = cutShort && i + 1 == kept;
        if (!last && (m_frameWidth <= 0 || fits(i))) continue;
        // Without a frame width a line cut short keeps all of itself.
        layout->shortened = true;
        GString& line = lines[i];
        if (m_frameWidth > 0) {
            // The identity maker measures each candidate exactly as it will be drawn.
            line = ShortenedToFit(line, m_frameWidth, [](const GString& shown) { return shown; }, measure);
        } else {
            line.TrimRight();
            line.Append(kEllipsis);
        }
        // The line is measured again so that the layout's width and height use the shortened text.
        measure(line, &layout->widths[i], &layout->heights[i]);
    }
}

// Returns the point size used. If the text is still shortened at SmallestSize, it is drawn at that
// size with its ellipsis.
int16_t GStTtfTextLabelAnimator::LayOutToFit(const GString& text, Layout* layout) {
    int16_t size = m_fontSize;
    LayOut(text, size, layout);
    // A step of a point a time: the sizes tried are few, and only a text
    // that does not fit tries them.
    while (layout->shortened && size > SmallestSize()) {
        *layout = Layout();
        // LayOut appends to the layout, so the layout is emptied before each smaller size is
        // tried; a text that fits at 18 but not at m_fontSize 20 costs two extra layouts.
        LayOut(text, --size, layout);
    }
    return size;
}

// Returns part, or part cut down with an ellipsis, so that make(part) measured at the smallest
// size is no wider than the frame; with no frame width, part is returned as it is.
GString GStTtfTextLabelAnimator::FitPart(const GString& part, const std::function<GString(const GString&)>& make) const {
    if (m_frameWidth <= 0) return part;
    const int16_t size = SmallestSize();
    auto measure = [this, size](const GString& text, int* w, int* h) { MeasureAt(text, size, w, h); };
    int w = 0, h = 0;
    measure(make(part), &w, &h);
    return w <= m_frameWidth ? part : ShortenedToFit(part, m_frameWidth, make, measure);
}

// Renders layout into the image of rendering's slot and updates rendering->slot and
// rendering->image. Returns null if there is no store or no image, and then the slot is -1.
GImage* GStTtfTextLabelAnimator::Draw(const Layout& layout, int size, uint32_t key, Rendering* rendering,
                                      bool shadow) {
    if (!m_store) return nullptr;
    // A fixed box keeps its image whatever the text; otherwise the image is
    // made again in the same slot with the size of the text.
    if (!m_hasTextBox || rendering->slot < 0 || !m_store->GetSlotTable() ||
        !m_store->GetSlotTable()->GetImage(rendering->slot)) {
        const int w = std::max(1, m_hasTextBox ? m_textBox.Width() : layout.width);
        const int h = std::max(1, m_hasTextBox ? m_textBox.Height() : layout.height);
        // An existing slot is reused in place; -1 asks the store for a new one.
        const int slot = rendering->slot >= 0 ? rendering->slot : -1;
        rendering->slot = int16_t(m_store->CreateImage(w, h, key, 2, nullptr, nullptr, slot));
    }
    // A failed CreateImage leaves a negative slot, which gives a null image here.
    rendering->image = rendering->slot >= 0 ? m_store->GetSlotTable()->GetImage(rendering->slot) : nullptr;
    GImage* image = rendering->image;
    if (!image) {
        // The slot is forgotten so that Release does not free a slot that holds no image of this
        // label.
        rendering->slot = -1;
        return nullptr;
    }
    // Transparent, and in the text's colour beneath, so that the edges of
    // the glyphs blend toward it.
    if (image->Alpha()) std::memset(image->Alpha(), 255, size_t(image->Width()) * size_t(image->Height()));
    FillImage(image, key);
    int y = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const int w = layout.widths[i];
        int x = 0;
        // m_alignText 1 centres the line and 2 aligns it right, and any other value leaves it at
        // the left: a 120-wide line in a 200-wide image starts at x 40 when centred and at x 80
        // when aligned right.
        if (m_alignText == 1 && w < image->Width()) x = (image->Width() - w) / 2;
        if (m_alignText == 2 && w < image->Width()) x = image->Width() - w;
        if (m_font) m_font->DrawString(layout.lines[i].CStrWide(), image, size, LineColour(int(i), shadow), x, y);
        // Lines advance by the fixed step when it is above 1, otherwise by their own measured
        // height.
        y += m_fixedHeight > 1 ? m_fixedHeight : layout.heights[i];
        // Lines that start below the image are not drawn.
        if (y > image->Height()) break;
    }
    return image;
}

void GStTtfTextLabelAnimator::ShowRendering(GSprite* sprite, const Rendering& rendering) {
    if (!sprite) return;
    // The sprite frame is the slot number offset by the store's bitmap count.
    SetSpriteFrame(sprite, m_store->GetBitmapCount() + rendering.slot);
    // Any other value keeps the sprite's hot spot as it is.
    if (m_alignPos >= 0 && m_alignPos <= 2) sprite->hotSpot = uint8_t(m_alignPos);
    MarkChanged(sprite);
}

void GStTtfTextLabelAnimator::Release(Rendering* rendering) {
    // A second call finds slot -1 and frees nothing.
    if (rendering->slot >= 0 && m_store) m_store->FreeBitmap(rendering->slot);
    rendering->slot = -1;
    rendering->image = nullptr;
}

void GStTtfTextLabelAnimator::Render() {
    // Set before the sprite check, so that without a sprite the shown size still equals
    // m_fontSize.
    m_shownFontSize = m_fontSize;
    GSprite* sprite = m_sprite.Get();
    if (!sprite) return;
    Layout layout;
    m_shownFontSize = LayOutToFit(m_caption, &layout);
    m_shortened = layout.shortened;
    // Draw works on a copy of the slot and image fields, which are then written back whether or
    // not it succeeded.
    Rendering rendering{m_slot, m_image};
    GImage* image = Draw(layout, m_shownFontSize, m_colour, &rendering, false);
    m_slot = int16_t(rendering.slot);
    m_image = image;
    // A rendering now exists or was tried, so the next AddToScreen does not render again.
    m_released = 0;
    if (!image) {
        // Nothing may show an image that is not the label's any more.
        sprite->visible = 0;
        SetSpriteFrame(sprite, -1);
        return;
    }
    // Without a fixed box, the text box follows the image's size at the label's position, and
    // SaveToXml writes that size as Width and Height.
    if (!m_hasTextBox) m_textBox.SetPosSize(m_x, m_y, image->Width(), image->Height());
    ShowRendering(sprite, rendering);
}

// --- GStTtfTextLabelAnimator ---

GStTtfTextLabelAnimator::~GStTtfTextLabelAnimator() {
    // Frees the main slot; a derived label frees its shadow slot in its own destructor.
    Rendering rendering{m_slot, m_image};
    Release(&rendering);
}

// Fails without a store or a caption. Creates an owned sprite if there is none, and starts it
// hidden, showing no frame.
int GStTtfTextLabelAnimator::Setup(const GTtfLabelSettings& settings) {
    if (!settings.store || !settings.caption) return 0;
    m_dictionary = settings.dictionary;
    m_store = settings.store;
    m_colour = settings.colour;
    GSprite* sprite = m_sprite.Get() ? m_sprite.Get() : m_sprite.MakeOwn();
    if (sprite) {
        sprite->hotSpot = GSprite::kHotTopLeft;
        sprite->alpha = 255;
        sprite->visible = 0;
        SetSpriteFrame(sprite, -1);
        sprite->drawMode = 3;
    }
    SetPos(settings.position.x, settings.position.y);
    m_fontSize = settings.fontSize;
    m_fontName = GString(settings.fontName ? settings.fontName : "");
    m_font.reset();
    // An empty name leaves no font: MeasureAt gives 0 and Draw draws no glyphs. A name that cannot
    // be opened makes Setup fail.
    if (!m_fontName.IsEmpty() && !(m_font = SharedFont(m_fontName, m_store))) return 0;
    // A box of 1 or less in either direction is ignored, and the image is then sized to the text.
    if (settings.textBox && settings.textBox->Width() > 1 && settings.textBox->Height() > 1) {
        m_textBox = *settings.textBox;
        m_hasTextBox = 1;
    }
    return 1;
}

int GStTtfTextLabelAnimator::Init(const GTtfLabelSettings& settings) {
    if (!Setup(settings)) return 0;
    GString caption(settings.caption);
    if (m_translate) {
        // m_captionKey keeps the caption as given, and SaveToXml writes it when translating.
        m_captionKey = caption;
        if (m_dictionary) caption = m_dictionary->Lookup(caption);
    }
    SetText(caption);
    // Every label starts hidden until its state is set.
    SetAnimState(kTextHidden);
    return 1;
}

// Shows each row as one line, with no wrapping; ignored while there is no sprite.
void GStTtfTextLabelAnimator::SetRows(const GArray<GString>& rows) {
    if (!m_sprite.Get()) return;
    m_rows = rows;
    m_useRows = 1;
    // The caption holds the rows joined by line breaks, which SaveToXml writes when the label does
    // not translate.
    m_caption.Clear();
    for (uint32_t i = 0; i < rows.Count(); ++i) {
        if (i) m_caption.Append(kLineBreak);
        m_caption.Append(rows[i]);
    }
    Render();
}

void GStTtfTextLabelAnimator::MeasureString(const GString& text, int* width, int* height) const {
    MeasureAt(text, m_fontSize, width, height);
}

// Both outputs are zero when no font is open.
void GStTtfTextLabelAnimator::MeasureAt(const GString& text, int size, int* width, int* height) const {
    *width = *height = 0;
    if (m_font) m_font->MeasureString(text.CStrWide(), size, width, height);
}

void GStTtfTextLabelAnimator::SetText(const GString& text) {
    if (!m_sprite.Get()) return;
    // Setting a caption leaves row mode, so LayOut splits and wraps m_caption again.
    m_useRows = 0;
    m_caption = text;
    // A caption of three characters or more that starts with "~" is shown
    // as it stands, without the "~"; any other is a dictionary key.
    if (m_translate && m_dictionary && m_caption.Length() > 2) {
        if (m_caption.At(0) == u'~')
            m_caption.Erase(0, 1);
        else
            m_caption = m_dictionary->Lookup(m_caption);
    }
    Render();
}

void GStTtfTextLabelAnimator::SetColor(uint32_t colour) {
    // Before an image exists, the call changes nothing, not even the stored colour; the text is
    // not drawn again, only refilled.
    if (!m_image) return;
    m_colour = colour;
    FillImage(m_image, colour);
    MarkChanged(m_sprite.Get());
}

void GStTtfTextLabelAnimator::SetAlign(int alignText, int alignPos) {
    // An out-of-range value leaves that setting unchanged; the new alignment shows at the next
    // Render.
    if (alignText >= 0 && alignText <= 2) m_alignText = int16_t(alignText);
    if (alignPos >= 0 && alignPos <= 2) m_alignPos = int16_t(alignPos);
}

void GStTtfTextLabelAnimator::ClearAlpha() {
    if (m_image && m_image->Alpha())
        std::memset(m_image->Alpha(), 255, size_t(m_image->Width()) * size_t(m_image->Height()));
}

// Order: free the owned image, adopt the sprite, clear its frame, move it to the label's position,
// render into a new slot, then apply the current state so that visibility and alpha match.
void GStTtfTextLabelAnimator::UseExternalSprite(GSprite* sprite) {
    if (!sprite) return;
    // The image rendered for the sprite let go is not needed any more.
    Rendering rendering{m_slot, m_image};
    Release(&rendering);
    m_slot = -1;
    m_image = nullptr;
    m_sprite.UseExternal(sprite);
    SetSpriteFrame(sprite, -1);
    MoveSprite(sprite, m_x, m_y, sprite->hotSpot);
    Render();
    SetAnimState(m_animState);
}

void GStTtfTextLabelAnimator::AddToScreen(GScreen* screen) {
    // An external sprite stays under its owner's control and is never added here.
    if (!m_sprite.Get() || m_sprite.IsExternal()) return;
    // The image freed by RemoveFromScreen is drawn again before the sprite shows.
    if (m_released) Render();
    m_sprite.AddTo(screen, false);
}

void GStTtfTextLabelAnimator::RemoveFromScreen(GScreen* screen) {
    if (!m_sprite.Get() || m_sprite.IsExternal()) return;
    m_sprite.RemoveFrom(screen, false);
    // With no slot there is nothing to free, and m_released stays unchanged.
    if (m_slot < 0) return;
    // The slot is forgotten with the image, so that no later rendering draws
    // into an image that another owner may have been given since.
    Rendering rendering{m_slot, m_image};
    Release(&rendering);
    m_slot = -1;
    m_image = nullptr;
    SetSpriteFrame(m_sprite.Get(), -1);
    m_released = 1;
}

void GStTtfTextLabelAnimator::SetAnimState(int16_t code) {
    GSprite* sprite = m_sprite.Get();
    // While m_lock is set, or without a sprite, the state is not even stored.
    if (m_lock || !sprite) return;
    m_animState = code;
    switch (code) {
        case kTextHidden:
        case kTextGone: sprite->visible = 0; break;
        case kTextShown:
        case kTextShownToo:
            sprite->visible = 1;
            sprite->alpha = 255;
            break;
        // Dimmed and Bright change only alpha, never visibility.
        case kTextDimmed: sprite->alpha = 128; break;
        case kTextBright: sprite->alpha = 255; break;
        default: break;
    }
}

void GStTtfTextLabelAnimator::SetPos(int16_t x, int16_t y) {
    if (GSprite* sprite = m_sprite.Get()) {
        sprite->x = GFixed(x);
        sprite->y = GFixed(y);
    }
    GCAnimator::SetPos(x, y);
}

void GStTtfTextLabelAnimator::SetCenter(int16_t x, int16_t y) {
    if (GSprite* sprite = m_sprite.Get()) {
        // Centre 100 with bounds 60 wide puts the sprite's x at 70.
        sprite->x = GFixed(x - m_bounds.Width() / 2);
        sprite->y = GFixed(y - m_bounds.Height() / 2);
    }
    GCAnimator::SetCenter(x, y);
}

void GStTtfTextLabelAnimator::SetAlpha(uint8_t alpha) {
    if (GSprite* sprite = m_sprite.Get()) sprite->alpha = alpha;
}

namespace {

// The keys of a TrueType label element, as LoadXml reads them.
struct TtfLabelKeys {
    // Values read from a TrueType label element; a missing key takes the default passed to its
    // GetAttr call.
    int16_t x, y;
    GRect box;
    int wordWrap;
    int16_t maxWidth, fontSize, alignText, alignPos, fixedHeight;
    uint32_t colour;
    int translate;
    int ellipsis;
    int16_t smallestFontSize;
    GString fontName, caption;

    explicit TtfLabelKeys(GXmlNode* e) {
        x = int16_t(e->GetAttrInt("Pos_x", 0));
        y = int16_t(e->GetAttrInt("Pos_y", 0));
        // Width and Height default to 100 and 30, so an element without them still gets a 100 by
        // 30 text box.
        box.Set(x, y, x + e->GetAttrInt("Width", 100), y + e->GetAttrInt("Height", 30));
        wordWrap = e->GetAttrInt("WordWrap", 0);
        maxWidth = int16_t(e->GetAttrInt("MaxWidth", 0));
        fontSize = int16_t(e->GetAttrInt("Fontsize", 18));
        alignText = int16_t(e->GetAttrInt("AlignText", 0));
        alignPos = int16_t(e->GetAttrInt("AlignPos", 0));
        fixedHeight = int16_t(e->GetAttrInt("FixedHeight", 0));
        colour = uint32_t(e->GetAttrInt("Color", 0));
        // Translation is on unless the element says otherwise.
        translate = e->GetAttrInt("Translate", 1);
        ellipsis = e->GetAttrInt("Ellipsis", 0);
        smallestFontSize = int16_t(e->GetAttrInt("MinFontsize", 0));
        fontName = e->GetAttrString("Fontname", "");
        caption = e->GetAttrString("Caption", "");
    }
    // Runs before Init, so wrapping, frame, alignment and translation are in place when Init
    // renders the caption first.
    void Apply(GStTtfTextLabelAnimator* label) const {
        label->SetPos(x, y);
        label->SetWordWrap(wordWrap != 0);
        label->SetMaxWidth(maxWidth);
        label->SetAlign(alignText, alignPos);
        label->SetFixedHeight(fixedHeight);
        label->SetTranslate(translate);
        // "Ellipsis" keeps the text inside the label's frame: MaxWidth wide
        // where it is given, else the text box's width, and the text box's
        // height.
        if (ellipsis) {
            const bool boxed = box.Width() > 1 && box.Height() > 1;
            // With MaxWidth 0 and a 100 by 30 box the frame is 100 by 30; with MaxWidth 80 it is
            // 80 by 30.
            label->SetFrame(maxWidth > 0 ? maxWidth : boxed ? box.Width() : 0, boxed ? box.Height() : 0);
        }
        // "MinFontsize" lets a text too wide for the frame at its size
        // shrink down to that size before it is shortened.
        label->SetSmallestFontSize(smallestFontSize);
    }
};

}  // namespace

int GStTtfTextLabelAnimator::LoadXml(GXmlNode* element, GBitmapStore* store, GDictionary* dictionary) {
    m_dictionary = dictionary;
    // The node is stored before the null check, so a null element is stored too.
    SetXmlNode(element);
    if (!element) return 0;
    const TtfLabelKeys keys(element);
    keys.Apply(this);
    GTtfLabelSettings settings;
    settings.store = store;
    settings.dictionary = dictionary;
    settings.position = GPoint(keys.x, keys.y);
    // These pointers point into keys, which lives until Init returns.
    settings.caption = keys.caption.CStr();
    settings.colour = keys.colour;
    settings.fontName = keys.fontName.CStr();
    settings.fontSize = keys.fontSize;
    settings.textBox = &keys.box;
    return Init(settings);
}

int GStTtfTextLabelAnimator::LoadCfg(const GCfgNode* node, GBitmapStore* store, GDictionary* dictionary) {
    m_dictionary = dictionary;
    if (!node) return 0;
    const int16_t x = int16_t(node->GetI("pos_x", 0)), y = int16_t(node->GetI("pos_y", 0));
    // Width and height default to 0 here, so a node without them gets no text box and the image is
    // sized to its text.
    const int w = node->GetI("width", 0), h = node->GetI("height", 0);
    GRect box;
    box.SetPosSize(x, y, w, h);
    SetPos(x, y);
    SetAlign(node->GetI("AlignText", 0), node->GetI("AlignPos", 0));
    SetFixedHeight(int16_t(node->GetI("FixedHeight", 0)));
    SetTranslate(node->GetI("Translate", 1));
    const GCString fontName = node->Get("Fontname", "");
    const GCString caption = node->Get("Caption", "");
    GTtfLabelSettings settings;
    settings.store = store;
    settings.dictionary = dictionary;
    settings.position = GPoint(x, y);
    settings.caption = caption.CStr();
    // The colour key here is "Color0", not "Color".
    settings.colour = uint32_t(node->GetI("Color0", 0));
    settings.fontName = fontName.CStr();
    settings.fontSize = int16_t(node->GetI("Fontsize", 18));
    settings.textBox = w > 1 && h > 1 ? &box : nullptr;
    return Init(settings);
}

int GStTtfTextLabelAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    char colour[16];
    // The colour is written as hex, for example 0xFF0000.
    std::snprintf(colour, sizeof colour, "0x%X", unsigned(m_colour));
    node->SetAttrString("Class", GString("GStTtfTextLabelAnimator"));
    // A translated label saves its key, so reloading looks it up again.
    node->SetAttrString("Caption", m_translate ? m_captionKey : m_caption);
    node->SetAttrString("Fontname", m_fontName);
    node->SetAttrString("Color", GString(colour));
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    node->SetAttrInt("Width", m_textBox.Width());
    node->SetAttrInt("Height", m_textBox.Height());
    node->SetAttrInt("Fontsize", m_fontSize);
    node->SetAttrInt("AlignText", m_alignText);
    node->SetAttrInt("AlignPos", m_alignPos);
    node->SetAttrInt("FixedHeight", m_fixedHeight);
    node->SetAttrInt("Translate", m_translate);
    return 1;
}

namespace {
// Creates a label of type Label and loads it from element; returns null if allocation or LoadXml
// fails. Without root there is no store, so Setup fails and the label is deleted.
template <class Label>
GCAnimator* MakeLabel(GXmlNode* element, GInterface* root) {
    auto* label = new (std::nothrow) Label;
    if (!label) return nullptr;
    if (!label->LoadXml(element, root ? root->GetBitmapStore() : nullptr, root ? root->GetDictionary() : nullptr)) {
        delete label;
        return nullptr;
    }
    return label;
}
}  // namespace

GCAnimator* GStTtfTextLabelAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return MakeLabel<GStTtfTextLabelAnimator>(element, root);
}

// --- GTTFDoubleTextLabelAnimator ---

GTTFDoubleTextLabelAnimator::~GTTFDoubleTextLabelAnimator() { Release(&m_shadow); }

// Created only once; later calls keep the existing shadow sprite.
void GTTFDoubleTextLabelAnimator::MakeShadowSprite() {
    if (m_shadowSprite.Get()) return;
    if (GSprite* sprite = m_shadowSprite.MakeOwn()) {
        sprite->hotSpot = GSprite::kHotTopLeft;
        sprite->alpha = 255;
        sprite->visible = 0;
        SetSpriteFrame(sprite, -1);
        sprite->drawMode = 3;
    }
}

// The shadow colour, size and sprite are set before the base Init so that they are in place when
// the caption is first rendered.
int GTTFDoubleTextLabelAnimator::Init(const GTtfDoubleLabelSettings& settings) {
    m_shadowColour = settings.shadowColour;
    m_shadowFontSize = settings.shadowFontSize;
    MakeShadowSprite();
    return GStTtfTextLabelAnimator::Init(settings);
}

void GTTFDoubleTextLabelAnimator::Render() {
    GStTtfTextLabelAnimator::Render();
    GSprite* sprite = m_shadowSprite.Get();
    if (!sprite || !m_store) return;
    // The shadow gives up as many points as the text did to fit its frame.
    const int size = m_shadowFontSize - (m_fontSize - m_shownFontSize);
    Layout layout;
    // The shadow is laid out at its own size, without LayOutToFit's search, but the frame still
    // applies to it.
    LayOut(m_caption, size, &layout);
    // shadow = true passes through Draw to LineColour for each line.
    if (!Draw(layout, size, m_shadowColour, &m_shadow, true)) {
        sprite->visible = 0;
        SetSpriteFrame(sprite, -1);
        return;
    }
    ShowRendering(sprite, m_shadow);
}

void GTTFDoubleTextLabelAnimator::SetShadowDir(int dx, int dy) {
    m_shadowDirX = dx;
    m_shadowDirY = dy;
    // SetPos moves both sprites, putting the shadow at the new offset.
    SetPos(m_x, m_y);
}

void GTTFDoubleTextLabelAnimator::SetShadowColor(uint32_t colour) {
    // As with SetColor, nothing changes before the shadow has an image.
    if (!m_shadow.image) return;
    m_shadowColour = colour;
    FillImage(m_shadow.image, colour);
    MarkChanged(m_shadowSprite.Get());
}

void GTTFDoubleTextLabelAnimator::ClearShadowAlpha() {
    GImage* image = m_shadow.image;
    if (image && image->Alpha()) std::memset(image->Alpha(), 255, size_t(image->Width()) * size_t(image->Height()));
}

void GTTFDoubleTextLabelAnimator::UseExternalShadowSprite(GSprite* shadowSprite) {
    if (!shadowSprite) return;
    Release(&m_shadow);
    m_shadowSprite.UseExternal(shadowSprite);
    SetSpriteFrame(shadowSprite, -1);
    MoveSprite(shadowSprite, m_x + m_shadowDirX, m_y + m_shadowDirY, shadowSprite->hotSpot);
    Render();
    SetAnimState(m_animState);
}

void GTTFDoubleTextLabelAnimator::UseExternalSprites(GSprite* mainSprite, GSprite* shadowSprite) {
    if (shadowSprite) {
        // The shadow sprite is adopted first, so that the render inside UseExternalSprite draws
        // into both.
        Release(&m_shadow);
        m_shadowSprite.UseExternal(shadowSprite);
        SetSpriteFrame(shadowSprite, -1);
        MoveSprite(shadowSprite, m_x + m_shadowDirX, m_y + m_shadowDirY, shadowSprite->hotSpot);
    }
    if (mainSprite)
        UseExternalSprite(mainSprite);  // renders both and applies the look
    else {
        Render();
        SetAnimState(m_animState);
    }
}

void GTTFDoubleTextLabelAnimator::AddToScreen(GScreen* screen) {
    // This render clears m_released, so the base AddToScreen does not render a second time.
    if (m_released) Render();
    if (!m_shadowSprite.IsExternal()) m_shadowSprite.AddTo(screen, false);
    GStTtfTextLabelAnimator::AddToScreen(screen);
}

void GTTFDoubleTextLabelAnimator::RemoveFromScreen(GScreen* screen) {
    GStTtfTextLabelAnimator::RemoveFromScreen(screen);
    if (!m_shadowSprite.Get() || m_shadowSprite.IsExternal()) return;
    m_shadowSprite.RemoveFrom(screen, false);
    // With no shadow slot, m_released is left as the base set it.
    if (m_shadow.slot < 0) return;
    Release(&m_shadow);
    SetSpriteFrame(m_shadowSprite.Get(), -1);
    m_released = 1;
}

void GTTFDoubleTextLabelAnimator::ApplyShadowLook(int16_t code) {
    GSprite* shadow = m_shadowSprite.Get();
    if (m_lock || !shadow) return;
    // Unlike the main sprite, showing does not reset the shadow's alpha.
    switch (code) {
        case kTextHidden:
        case kTextGone: shadow->visible = 0; break;
        case kTextShown:
        case kTextShownToo: shadow->visible = 1; break;
        case kTextDimmed: shadow->alpha = 128; break;
        case kTextBright: shadow->alpha = 255; break;
        default: break;
    }
}

void GTTFDoubleTextLabelAnimator::SetAnimState(int16_t code) {
    GStTtfTextLabelAnimator::SetAnimState(code);
    ApplyShadowLook(code);
}

void GTTFDoubleTextLabelAnimator::SetPos(int16_t x, int16_t y) {
    GStTtfTextLabelAnimator::SetPos(x, y);
    if (GSprite* shadow = m_shadowSprite.Get()) {
        shadow->x = GFixed(x + m_shadowDirX);
        shadow->y = GFixed(y + m_shadowDirY);
    }
}

void GTTFDoubleTextLabelAnimator::SetCenter(int16_t x, int16_t y) {
    GStTtfTextLabelAnimator::SetCenter(x, y);
    if (GSprite* shadow = m_shadowSprite.Get()) {
        shadow->x = GFixed(x + m_shadowDirX - m_bounds.Width() / 2);
        shadow->y = GFixed(y + m_shadowDirY - m_bounds.Height() / 2);
    }
}

void GTTFDoubleTextLabelAnimator::SetAlpha(uint8_t alpha) {
    GStTtfTextLabelAnimator::SetAlpha(alpha);
    if (GSprite* shadow = m_shadowSprite.Get()) shadow->alpha = alpha;
}

int GTTFDoubleTextLabelAnimator::LoadXml(GXmlNode* element, GBitmapStore* store, GDictionary* dictionary) {
    m_dictionary = dictionary;
    SetXmlNode(element);
    if (!element) return 0;
    const TtfLabelKeys keys(element);
    keys.Apply(this);
    m_shadowDirX = element->GetAttrInt("ShadowDirX", 0);
    m_shadowDirY = element->GetAttrInt("ShadowDirY", 0);
    GTtfDoubleLabelSettings settings;
    settings.store = store;
    settings.dictionary = dictionary;
    settings.position = GPoint(keys.x, keys.y);
    settings.caption = keys.caption.CStr();
    settings.colour = keys.colour;
    settings.shadowColour = uint32_t(element->GetAttrInt("ShadowColor", 0xFFFFFF));
    settings.fontName = keys.fontName.CStr();
    settings.fontSize = keys.fontSize;
    settings.shadowFontSize = int16_t(element->GetAttrInt("ShadowFontSize", 18));
    settings.textBox = &keys.box;
    return Init(settings);
}

int GTTFDoubleTextLabelAnimator::SaveToXml(GXmlNode* node) {
    if (!GStTtfTextLabelAnimator::SaveToXml(node)) return 0;
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%X", unsigned(m_shadowColour));
    node->SetAttrString("Class", GString("GTTFDoubleTextLabelAnimator"));
    node->SetAttrString("ShadowColor", GString(colour));
    node->SetAttrInt("ShadowDirX", m_shadowDirX);
    node->SetAttrInt("ShadowDirY", m_shadowDirY);
    node->SetAttrInt("ShadowFontSize", m_shadowFontSize);
    return 1;
}

GCAnimator* GTTFDoubleTextLabelAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return MakeLabel<GTTFDoubleTextLabelAnimator>(element, root);
}

// --- GTTFDoubleTextLabelAnimatorAppearAlpha ---

void GTTFDoubleTextLabelAnimatorAppearAlpha::SetBothAlpha(uint8_t alpha) {
    if (GSprite* sprite = m_sprite.Get()) sprite->alpha = alpha;
    if (GSprite* shadow = m_shadowSprite.Get()) shadow->alpha = alpha;
}

void GTTFDoubleTextLabelAnimatorAppearAlpha::SetAnimState(int16_t code) {
    GSprite* sprite = m_sprite.Get();
    GSprite* shadow = m_shadowSprite.Get();
    // Both sprites are required; without either one, the state is not stored.
    if (m_lock || !shadow || !sprite) return;
    m_animState = code;
    switch (code) {
        case kTextHidden: sprite->visible = shadow->visible = 0; break;
        case kTextShown:
        case kTextShownToo:
            sprite->visible = shadow->visible = 1;
            StartAppear();
            break;
        case kTextGone:
            // Gone keeps both sprites visible while they fade; Update hides them when alpha
            // reaches 0.
            sprite->visible = shadow->visible = 1;
            StartDisappear();
            break;
        case kTextDimmed: SetBothAlpha(128); break;
        case kTextBright: SetBothAlpha(255); break;
        default: break;
    }
}

void GTTFDoubleTextLabelAnimatorAppearAlpha::StartAppear() {
    SetBothAlpha(0);
    m_fade = 1;
}

void GTTFDoubleTextLabelAnimatorAppearAlpha::StartDisappear() { m_fade = -1; }

// Called once per frame, it moves both alphas one step and returns the current state. With step 6,
// an appearance takes 43 calls: 42 reach 252, and the 43rd would give 258 and is capped at 255.
// With step 20, a fade from 255 reaches 15 after 12 calls and hides on the 13th.
int GTTFDoubleTextLabelAnimatorAppearAlpha::Update() {
    GSprite* sprite = m_sprite.Get();
    if (!sprite || m_fade == 0) return m_animState;
    if (m_fade > 0) {
        const int alpha = sprite->alpha + m_stepAppear;
        if (alpha < 255) {
            SetBothAlpha(uint8_t(alpha));
        } else {
            SetBothAlpha(255);
            m_fade = 0;
        }
    } else {
        const int alpha = sprite->alpha - m_stepDisappear;
        if (alpha > 0) {
            SetBothAlpha(uint8_t(alpha));
        } else {
            SetBothAlpha(0);
            m_fade = 0;
            sprite->visible = 0;
            if (GSprite* shadow = m_shadowSprite.Get()) shadow->visible = 0;
        }
    }
    return m_animState;
}

int GTTFDoubleTextLabelAnimatorAppearAlpha::SaveToXml(GXmlNode* node) {
    if (!GTTFDoubleTextLabelAnimator::SaveToXml(node)) return 0;
    node->SetAttrString("Class", GString("GTTFDoubleTextLabelAnimatorAppearAlpha"));
    node->SetAttrInt("StepAlphaAppear", m_stepAppear);
    node->SetAttrInt("StepAlphaDisappear", m_stepDisappear);
    return 1;
}

GCAnimator* GTTFDoubleTextLabelAnimatorAppearAlpha::CreateFromXml(GXmlNode* element, GInterface* root,
                                                                  GBaseControl* control) {
    (void)control;
    auto* label = new (std::nothrow) GTTFDoubleTextLabelAnimatorAppearAlpha;
    if (!label) return nullptr;
    // Steps are set before LoadXml, with defaults of 6 and 20; without an element, LoadXml fails
    // and the label is deleted.
    if (element)
        label->SetSteps(int16_t(element->GetAttrInt("StepAlphaAppear", 6)),
                        int16_t(element->GetAttrInt("StepAlphaDisappear", 20)));
    if (!label->LoadXml(element, root ? root->GetBitmapStore() : nullptr, root ? root->GetDictionary() : nullptr)) {
        delete label;
        return nullptr;
    }
    return label;
}

// --- GStTextLabelAnimator ---

namespace {
// Writes to the interface's log when there is one, otherwise to the default HTML log; "%s" keeps
// the text from being read as a format.
void LogLabelError(const char* text) {
    GInterface* root = GClassRegistry::Instance().GetInterface();
    if (root && root->GetLog())
        root->GetLog()->Error("%s", text);
    else
        GDefaultHtmlLog::Instance().Error("%s", text);
}
}  // namespace

// -1 matches none of the state codes until Init sets the hidden state.
GStTextLabelAnimator::GStTextLabelAnimator() { m_animState = -1; }

GStTextLabelAnimator::~GStTextLabelAnimator() { FreeImage(); }

// Also clears the stored size, so that the next SetText creates a new image.
void GStTextLabelAnimator::FreeImage() {
    if (m_slot >= 0 && m_store) m_store->FreeBitmap(m_slot);
    m_slot = -1;
    m_image = nullptr;
    m_width = m_height = 0;
    if (m_sprite) SetSpriteFrame(m_sprite.get(), -1);
}

// Fails without store, font or caption; the sprite is created only once and starts hidden.
int GStTextLabelAnimator::Init(const GOldLabelSettings& settings) {
    if (!settings.store || !settings.font || !settings.caption) return 0;
    if (settings.textBox && settings.textBox->Width() > 1 && settings.textBox->Height() > 1) {
        m_textBox = *settings.textBox;
        m_hasTextBox = 1;
    }
    m_store = settings.store;
    m_font = settings.font;
    m_colour = settings.colour;
    m_posX = settings.position.x;
    m_posY = settings.position.y;
    if (!m_sprite) m_sprite.reset(new (std::nothrow) GSprite);
    if (!m_sprite) return 0;
    m_sprite->hotSpot = GSprite::kHotTopLeft;
    m_sprite->alpha = 255;
    m_sprite->visible = 0;
    SetSpriteFrame(m_sprite.get(), -1);
    m_sprite->drawMode = 3;
    SetText(GString(settings.caption));
    SetAnimState(kTextHidden);
    return 1;
}

void GStTextLabelAnimator::SetText(const GString& text) {
    // The caption is stored even when nothing can be drawn yet.
    m_caption = text;
    if (!m_font || !m_store || !m_sprite) return;
    const char* narrow = m_caption.CStr();
    if (m_hasTextBox) {
        // A box image is created once at the box's size and reused for every later text.
        if (m_slot < 0) {
            m_slot = int16_t(m_store->CreateImage(m_textBox.Width(), m_textBox.Height(), 0, 2, nullptr, nullptr, -1));
            m_width = int16_t(m_textBox.Width());
            m_height = int16_t(m_textBox.Height());
        }
        MoveSprite(m_sprite.get(), m_textBox.left, m_textBox.top, GSprite::kHotTopLeft);
    } else {
        const int width = std::max(1, int(m_font->GetTextWidth(narrow)));
        const int height = std::max(1, int(m_font->GetLineHeight()));
        // A new image is made only when none exists or the text is wider; after an 80-wide text, a
        // 50-wide one reuses the 80-wide image.
        if (m_slot < 0 || width > m_width) {
            FreeImage();
            m_slot = int16_t(m_store->CreateImage(width, height, 0, 2, nullptr, nullptr, -1));
            m_width = int16_t(width);
            m_height = int16_t(height);
        }
        MoveSprite(m_sprite.get(), m_posX, m_posY, GSprite::kHotTopLeft);
    }
    // A failed CreateImage leaves a negative slot, which gives a null image here.
    m_image = m_slot >= 0 ? m_store->GetSlotTable()->GetImage(m_slot) : nullptr;
    if (!m_image) {
        m_slot = -1;
        m_sprite->visible = 0;
        SetSpriteFrame(m_sprite.get(), -1);
        return;
    }
    SetSpriteFrame(m_sprite.get(), m_store->GetBitmapCount() + m_slot);
    if (m_image->Alpha()) std::memset(m_image->Alpha(), 255, size_t(m_image->Width()) * size_t(m_image->Height()));
    FillImage(m_image, m_colour);
    // The text never reaches past its image, whatever its width.
    GRect clip;
    m_image->GetRect(clip);
    m_font->DrawText(m_image, 0, 0, narrow, m_colour, &clip);
    MarkChanged(m_sprite.get());
}

void GStTextLabelAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    if (!m_sprite) return;
    switch (code) {
        case kTextHidden:
        case kTextGone: m_sprite->visible = 0; break;
        case kTextShown:
        case kTextShownToo: m_sprite->visible = 1; break;
        case kTextDimmed: m_sprite->alpha = 128; break;
        case kTextBright: m_sprite->alpha = 255; break;
        default: break;
    }
}

void GStTextLabelAnimator::SetPos(int16_t x, int16_t y) {
    // The position also moves the sprite's top-left corner straight away.
    MoveSprite(m_sprite.get(), x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
}

void GStTextLabelAnimator::SetCenter(int16_t x, int16_t y) {
    MoveSprite(m_sprite.get(), x - m_bounds.Width() / 2, y - m_bounds.Height() / 2, GSprite::kHotTopLeft);
    GCAnimator::SetCenter(x, y);
}

void GStTextLabelAnimator::SetAlpha(uint8_t alpha) { SetSpriteAlpha(m_sprite.get(), m_store, alpha); }

void GStTextLabelAnimator::SetBitmap(int bitmap) { SetSpriteFrame(m_sprite.get(), bitmap); }

void GStTextLabelAnimator::AddToScreen(GScreen* screen) {
    if (screen && m_sprite) screen->AddSprite(m_sprite.get());
}

void GStTextLabelAnimator::RemoveFromScreen(GScreen* screen) {
    if (!screen || !m_sprite) return;
    screen->RemoveSprite(m_sprite.get());
    // The image is freed when the label leaves the screen; the next SetText creates one again.
    FreeImage();
}

int GStTextLabelAnimator::SaveToXml(GXmlNode* node) {
    (void)node;
    // This label has no XML form, so saving always fails after logging.
    LogLabelError("GStTextLabelAnimator cannot be saved to XML");
    return 0;
}
