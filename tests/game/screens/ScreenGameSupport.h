#pragma once
// The demo game with a screen of the demo data opened over the level: the
// screen's Normal state once the dialog has come in.
#include <algorithm>
#include <string>

#include "../app/DemoGameSupport.h"
#include "core/GImage.h"
#include "core/GRect.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GBaseControl.h"

// Ink: the pixels of a text that are mostly covered; a picture's body: the
// pixels that hide at least three quarters of what is behind them (the alpha
// plane counts 0 as opaque).
constexpr int kInk = 127;
constexpr int kBody = 63;

// Where the sprite shows the picture on the screen.
inline GRect Placed(const GSprite* sprite, const GImage* image) {
    GRect at;
    GScreen::PlaceSprite(*sprite, *image, at);
    return at;
}

// The part of the picture's rows top to bottom that is at most that
// transparent, in the picture's own place; left above right where none is.
inline GRect OpaqueIn(const GImage* image, int top, int bottom, int limit) {
    int left = image->Width(), right = -1, first = image->Height(), last = -1;
    for (int y = std::max(0, top); y <= std::min(bottom, image->Height() - 1); ++y)
        for (int x = 0; x < image->Width(); ++x)
            if (!image->Alpha() || image->Alpha()[size_t(y) * size_t(image->Width()) + size_t(x)] <= limit) {
                left = std::min(left, x), right = std::max(right, x);
                first = std::min(first, y), last = std::max(last, y);
            }
    return GRect(int16_t(left), int16_t(first), int16_t(right), int16_t(last));
}

class ScreenGame : public DemoGame {
protected:
    GDialog* dialog = nullptr;

    // Shows the file and waits until its dialog, of the name, is on top and
    // Normal; the state of the class, or null.
    template <class State>
    State* Open(const char* file, const char* name) {
        root->PostCommand("cmShowDialog", file);
        return Opened<State>(name);
    }
    // The same for a dialog on its way, opened by a click or a command.
    template <class State>
    State* Opened(const char* name) {
        if (!FramesUntilTop(name, 60)) return nullptr;
        dialog = app->GetTopDialog();
        for (int i = 0; i < 60 && !dialog->IsNormal(); ++i) Frames(1);
        return dynamic_cast<State*>(dialog->GetStateObject(GDialog::kNormal));
    }
    // The screens over the level closed and the level loaded afresh, for
    // the next case.
    void Again() {
        for (int i = 0; i < 10 && TopName() != GGameApplication::kGameScreenName; ++i) {
            root->PostCommandList("cmCloseTop");
            Frames(2);
        }
        dialog = nullptr;
        Play(0, 0, 0);
    }
    GBaseControl* Control(const char* name) const {
        return dialog ? dialog->GetControlCollection()->FindControl(name) : nullptr;
    }
    // The control's middle, where a pointer hits it.
    void Centre(const char* name, int* x, int* y) const { Centre(Control(name), x, y); }
    static void Centre(GBaseControl* control, int* x, int* y) {
        GPoint a, b;
        control->GetAnimator()->GetBoundsCorners(a, b);
        *x = (a.x + b.x) / 2;
        *y = (a.y + b.y) / 2;
    }
    static std::string Text(const GString& text) { return text.CStr(); }
};
