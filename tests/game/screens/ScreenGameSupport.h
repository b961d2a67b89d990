#pragma once
// The demo game with a screen of the demo data opened over the level: the
// screen's Normal state once the dialog has come in.
#include <string>

#include "../app/DemoGameSupport.h"
#include "gui/GBaseControl.h"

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
