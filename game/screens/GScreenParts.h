#pragma once
// Parts that several screens show alike: the tooltip that fades in and out
// (the room's level times, the customer's jewel description), the strip of
// icons with an arrow each way (the sale summary's jewels sold, the
// customer's jewel picker), money as the screens write it, a text fitted
// to its label's box, and the minutes and seconds of a time.
#include <cstdint>
#include <string>

#include "core/GString.h"

class GBaseControl;

// A tooltip: a container whose animator takes the alpha, a text label in
// it and a frame picture that gives its size. It fades in, after a delay
// when it was invisible, and out, by kStep of alpha a frame.
class GFadingTooltip {
public:
    enum Fade : int { kStill = 0, kFadingIn = 1, kFadingOut = 2 };
    static constexpr int kStep = 50;

    // Invisible and still; the size from the frame (0 x 0 without one).
    void Attach(GBaseControl* container, GBaseControl* text, GBaseControl* frame);
    // The text at the container's new top-left corner, fading in after the
    // delay in frames when the tooltip is invisible, at once otherwise.
    void FadeIn(const GString& text, int x, int y, int delay = 0);
    void FadeOut();
    // One frame of the fade.
    void Update();

    bool IsAttached() const { return m_container != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Alpha() const { return m_alpha; }
    int GetFade() const { return m_fade; }
    const GString& Text() const { return m_text; }

private:
    void ApplyAlpha() const;

    GBaseControl* m_container = nullptr;
    GBaseControl* m_label = nullptr;
    int m_width = 0, m_height = 0;
    int m_fade = kStill, m_alpha = 0, m_delay = 0;
    GString m_text;
};

// A strip of icon slots over a list of items: the slots show the items from
// the first on, the arrows move the first one. The screens name the slots'
// controls "btnIcon%d" and "txtPrice%d".
class GIconStrip {
public:
    static constexpr int kSlots = 4;
    // What the arrows do when every item fits the slots.
    enum Few { kHideArrows, kDisableArrows };

    static std::string IconName(int slot) { return "btnIcon" + std::to_string(slot); }
    static std::string PriceName(int slot) { return "txtPrice" + std::to_string(slot); }

    void SetArrows(GBaseControl* left, GBaseControl* right) { m_left = left, m_right = right; }
    GBaseControl* Left() const { return m_left; }
    GBaseControl* Right() const { return m_right; }
    // Keeps the first item where the slots stay filled: at most count less
    // the slots, at least 0.
    void Clamp(int count);
    void Scroll(int step) { m_first += step; }
    int First() const { return m_first; }
    void SetFirst(int first) { m_first = first; }
    // The item a slot shows.
    int Item(int slot) const { return m_first + slot; }
    // The arrows over count items: usable, but disabled at either end;
    // with no more items than slots, hidden or disabled. An arrow under the
    // pointer keeps its look when keepHovered is set.
    void ShowArrows(int count, Few few, bool keepHovered);
    void HideArrows();
    // Both arrows disabled, while the items cannot be chosen.
    void DisableArrows();

private:
    GBaseControl* m_left = nullptr;
    GBaseControl* m_right = nullptr;
    int m_first = 0;
};

// The minutes (hours dropped) and the seconds of a time in milliseconds.
struct GMinutesSeconds {
    int minutes, seconds;
};
GMinutesSeconds MinutesSeconds(int32_t milliseconds);

// An amount of money as the screens show it: "$" and the whole number.
GString FormatMoney(int64_t amount);

// The text in the label. A TrueType label with a fixed box (the dialog
// file's Width and Height) shows it whole: a text wider than the box is
// drawn a point smaller at a time until it fits (6 points at the least),
// and a text that fits takes the file's size again.
void SetFittedText(GBaseControl* label, const GString& text);

// "%.2d:%.2d" minutes and seconds of a time in milliseconds, or the no-time
// text for 0 and less.
GString FormatLevelTime(int32_t milliseconds, const GString& none);
