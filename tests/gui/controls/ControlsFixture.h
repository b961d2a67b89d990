#pragma once
// The GUI fixture with the standard controls registered, pictures made in
// dynamic slots of the root's bitmap store, and an interface event handler
// that counts what the controls report.
#include <string>
#include <vector>

#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "gui/GListener.h"
#include "gui/controls/GStandardControls.h"
#include "tests/gui/GuiFixture.h"

namespace ctltest {

// Every report of a control, as "op name".
class RecordingHandler : public GInterfaceEventHandler {
public:
    explicit RecordingHandler(std::vector<std::string>* events) : m_events(events) {}
    void OnClick(GBaseControl* c) override { Note("click", c); }
    void OnPointerEnter(GBaseControl* c) override { Note("enter", c); }
    void OnPointerLeave(GBaseControl* c) override { Note("leave", c); }
    void OnPress(GBaseControl* c) override { Note("press", c); }

private:
    void Note(const char* op, GBaseControl* c) { m_events->push_back(std::string(op) + " " + c->GetName().CStr()); }
    std::vector<std::string>* m_events;
};

class ControlsFixture : public guitest::GuiFixture {
protected:
    std::vector<std::string> events;

    void SetUp() override {
        GuiFixture::SetUp();
        RegisterStandardControls();
        Root()->SetEventHandler(new RecordingHandler(&events));
    }

    GBitmapStore* Store() const { return Root()->GetBitmapStore(); }

    // A picture of that name and size in a new dynamic slot; its bitmap index.
    int AddPicture(const char* name, int width, int height, bool withAlpha = true) {
        const int slot = Store()->CreateImage(width, height, 0, withAlpha ? 2 : 0, nullptr, nullptr, -1);
        EXPECT_GE(slot, 0);
        GImage* image = Store()->GetBitmap(Store()->GetBitmapCount() + slot);
        image->SetName(name);
        return Store()->GetBitmapCount() + slot;
    }
    // Three consecutive pictures: normal, hover, pressed.
    int AddButtonPictures(const char* name, int width, int height) {
        const int first = AddPicture(name, width, height);
        AddPicture("hover", width, height);
        AddPicture("pressed", width, height);
        return first;
    }

    // The dynamic slots of the store that hold no image.
    int FreeSlots() const {
        const GBitmapSlotTable* slots = Store()->GetSlotTable();
        int free = 0;
        for (int s = 0; s < slots->SlotCount(); ++s) free += slots->GetImage(s) == nullptr;
        return free;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }
    // The control of that name (the base fixture's Control is for test controls).
    static GBaseControl* Control(GDialog* dialog, const char* name) {
        return dialog->GetControlCollection()->FindControl(name);
    }
    static bool OnScreen(GDialog* dialog, const GSprite* sprite) {
        GClipArray* list = dialog->GetClipArray();
        return list->IndexOf(sprite) >= 0;
    }
};

inline std::string Picture(const char* type, const char* name, const char* animator, const std::string& id, int x,
                           int y, const std::string& extra = "", const std::string& animatorExtra = "") {
    return "<Control Type=\"" + std::string(type) + "\" Name=\"" + name + "\" " + extra + "><Animator Class=\"" +
           animator + "\" ID=\"" + id + "\" Pos_x=\"" + std::to_string(x) + "\" Pos_y=\"" + std::to_string(y) + "\" " +
           animatorExtra + "/></Control>";
}
inline std::string StdButton(const char* name, const std::string& id, int x, int y, const std::string& extra = "") {
    return Picture("BUTTON", name, "GStButtonAnimator", id, x, y, extra);
}
inline std::string StdLabel(const char* name, const std::string& id, int x, int y, const std::string& extra = "") {
    return Picture("STATIC LABEL", name, "GStStaticLabelAnimator", id, x, y, "", extra);
}

}  // namespace ctltest
