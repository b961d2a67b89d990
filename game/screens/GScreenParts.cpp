/*
 * GFadingTooltip and GIconStrip hold screen state, and the free functions format money, fitted
 * text and times. The tooltip needs Attach first; FadeIn and FadeOut only set the direction and
 * delay, and each Update moves the alpha by kStep and passes it to the container's animator. The
 * icon strip keeps the first item shown and sets the looks of its two arrows from the item count.
 */
#include "game/screens/GScreenParts.h"

#include <algorithm>
#include <cstdio>

#include "core/GXml.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/controls/GTextLabel.h"

// --- the tooltip ---

void GFadingTooltip::Attach(GBaseControl* container, GBaseControl* text, GBaseControl* frame) {
    // A container without an animator is dropped, so the later animator calls need only check
    // m_container.
    m_container = container && container->GetAnimator() ? container : nullptr;
    m_label = text;
    m_width = m_height = 0;
    if (frame && frame->GetAnimator()) {
        const GRect bounds = frame->GetAnimator()->GetBounds();
        m_width = bounds.Width();
        m_height = bounds.Height();
    }
    m_fade = kStill;
    m_alpha = m_delay = 0;
    ApplyAlpha();
}

void GFadingTooltip::FadeIn(const GString& text, int x, int y, int delay) {
    m_text = text;
    if (m_container) m_container->GetAnimator()->SetPos(int16_t(x), int16_t(y));
    m_fade = kFadingIn;
    // The delay applies only from full invisibility: FadeIn while fading out at alpha 100 starts
    // rising at once.
    m_delay = m_alpha == 0 ? delay : 0;
    if (auto* label = dynamic_cast<GTextLabel*>(m_label)) label->SetText(text);
}

void GFadingTooltip::FadeOut() {
    m_fade = kFadingOut;
    m_delay = 0;
}

void GFadingTooltip::Update() {
    if (m_delay > 0) --m_delay;
    if (m_fade == kFadingIn && m_delay == 0) {
        // From 0 the alpha goes 50, 100, 150, 200, 250, 255 over six frames, then stops.
        m_alpha = std::min(255, m_alpha + kStep);
        if (m_alpha == 255) m_fade = kStill;
    } else if (m_fade == kFadingOut) {
        m_alpha = std::max(0, m_alpha - kStep);
        if (m_alpha == 0) m_fade = kStill;
    } else {
        // With no fade running the alpha is not passed on again.
        return;
    }
    ApplyAlpha();
}

void GFadingTooltip::ApplyAlpha() const {
    if (m_container) m_container->GetAnimator()->SetAlpha(uint8_t(m_alpha));
}

// --- the icon strip ---

void GIconStrip::Clamp(int count) {
    // With 6 items and 4 slots the first item is at most 2; with 3 items the limit is -1, raised
    // to 0.
    if (m_first > count - kSlots) m_first = count - kSlots;
    if (m_first < 0) m_first = 0;
}

void GIconStrip::ShowArrows(int count, Few few, bool keepHovered) {
    for (GBaseControl* arrow : {m_left, m_right})
        if (arrow && !(keepHovered && arrow->IsHover())) arrow->Unfocus();
    if (count > kSlots) {
        if (m_left && m_first == 0) m_left->Disable();
        // The right arrow is disabled once the last item is in a slot.
        if (m_right && m_first + kSlots >= count) m_right->Disable();
        return;
    }
    for (GBaseControl* arrow : {m_left, m_right}) {
        if (!arrow) continue;
        if (few == kHideArrows)
            arrow->Hide();
        else
            arrow->Disable();
    }
}

void GIconStrip::HideArrows() {
    for (GBaseControl* arrow : {m_left, m_right})
        if (arrow) arrow->Hide();
}

void GIconStrip::DisableArrows() {
    for (GBaseControl* arrow : {m_left, m_right})
        if (arrow) arrow->Disable();
}

// --- money ---

GString FormatMoney(int64_t amount) {
    char text[24];
    std::snprintf(text, sizeof text, "$%lld", static_cast<long long>(amount));
    return GString(text);
}

void SetFittedText(GBaseControl* control, const GString& text) {
    auto* label = dynamic_cast<GTextLabel*>(control);
    if (!label) return;
    auto* ttf = dynamic_cast<GStTtfTextLabelAnimator*>(label->GetAnimator());
    if (ttf && ttf->HasTextBox()) {
        constexpr int kSmallest = 6;
        GXmlNode* node = ttf->GetXmlNode();
        // Starts from the file's Fontsize, so a shorter text grows back to that size.
        int size = node ? node->GetAttrInt("Fontsize", ttf->GetFontSize()) : ttf->GetFontSize();
        const int room = ttf->GetTextBox().Width();
        for (;; --size) {
            ttf->SetFontSize(int16_t(size));
            int width = 0, height = 0;
            ttf->MeasureString(text, &width, &height);
            // Shrinks one point at a time until the text fits or the size reaches 6.
            if (width <= room || size <= kSmallest) break;
        }
    }
    label->SetText(text);
}

// --- times ---

GMinutesSeconds MinutesSeconds(int32_t milliseconds) {
    // 3,725,000 ms leaves 125,000 after the hour is dropped: 2 minutes and 5 seconds.
    return {(milliseconds % 3600000) / 60000, (milliseconds % 60000) / 1000};
}

GString FormatLevelTime(int32_t milliseconds, const GString& none) {
    if (milliseconds <= 0) return none;
    const GMinutesSeconds time = MinutesSeconds(milliseconds);
    char text[16];
    // Pads each part to two digits, as in "02:05".
    std::snprintf(text, sizeof text, "%.2d:%.2d", time.minutes, time.seconds);
    return GString(text);
}
