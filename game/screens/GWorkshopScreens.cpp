#include "game/screens/GWorkshopScreens.h"

#include <cstdio>

#include "core/GCharHelpers.h"
#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GLevelList.h"
#include "game/screens/GGameAnimators.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"

namespace {

bool IsNamed(GBaseControl* control, const char* name) { return control && control->GetName() == name; }

const char* const kBoxNames[GWorkshopNormalState::kBoxes] = {"lblBox0", "lblBox1", "lblBox2"};

}  // namespace

// --- workshop ---

int GWorkshopNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    if (!m_enteredBefore) {
        m_metalBox = m_controls ? m_controls->FindControl("lblMetalBox") : nullptr;
        for (int i = 0; i < kBoxes; ++i) m_boxes[i] = m_controls ? m_controls->FindControl(kBoxNames[i]) : nullptr;
        ShowBoxes(false);
        m_enteredBefore = 1;
    }
    return result;
}

void GWorkshopNormalState::ShowBoxes(bool show) {
    for (GBaseControl* control : {m_metalBox, m_boxes[0], m_boxes[1], m_boxes[2]}) {
        if (!control) continue;
        if (show)
            control->Unfocus();
        else
            control->Hide();
    }
}

void GWorkshopNormalState::FillBoxes(int room) {
    GGameInterface* root = GameRootOf(m_controls);
    if (!root) return;
    auto* screen = dynamic_cast<GGameScreen*>(root->GetGameScreen());
    GLevelList* levels = screen ? screen->GetLevelList() : nullptr;
    if (!levels) return;
    const GProfile* profile = root->GetProfile();
    for (int stage = 0; stage < levels->GetStageCount(room); ++stage) {
        GBaseControl* box = stage < kBoxes ? m_boxes[stage] : nullptr;
        auto* animator = box ? dynamic_cast<GBoxLabelAnimator*>(box->GetAnimator()) : nullptr;
        if (!animator) {
            // Said once: the pointer comes back over the buttons all the time.
            if (!m_missingLogged)
                if (GHtmlLog* log = root->GetLog()) {
                    char name[32];
                    std::snprintf(name, sizeof name, "lblBox%d", stage);
                    log->Error("Failed to find control %s in GWorkshopNormalState", name);
                }
            m_missingLogged = true;
            continue;
        }
        int done = 0;
        if (room >= 0 && uint32_t(room) < profile->progress.Count() &&
            uint32_t(stage) < profile->progress[uint32_t(room)].Count())
            for (const GLevelProgress& level : profile->progress[uint32_t(room)][uint32_t(stage)]) done += level.done;
        if (!done) {
            animator->SetClosed(1);
            continue;
        }
        if (const GLevelStage* entry = levels->GetStage(room, stage)) {
            animator->SetInboxBitmap(int16_t(root->GetBitmapStore()->FindBitmap(entry->smallBox.CStr())));
            animator->SetClosed(0);
        }
    }
}

int GWorkshopNormalState::OnPointerMove(int x, int y) {
    bool newlyFocused = false;
    GBaseControl* hit = FollowPointer(m_controls, x, y, &newlyFocused);
    if (!hit) {
        ShowBoxes(false);
        return 1;
    }
    if (!newlyFocused) return 1;
    if (!IsNamed(hit, "btnStage")) {
        ShowBoxes(false);
        return 1;
    }
    ShowBoxes(true);
    FillBoxes(StrToInt(hit->GetOnClickCommand().CStr()));
    return 1;
}

int GWorkshopNormalState::OnControlCommand(GBaseControl* control) {
    if (!IsNamed(control, "btnStage")) return 1;
    if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr) {
        root->PostCommand("cmDisappearDialog", "Workshop");
        root->PostCommand("cmWorkshopBoxes", control->GetOnClickCommand().CStr());
    }
    return 1;
}

// --- workshop boxes ---

void GWorkshopBoxesNormalState::HidePrices() {
    char name[16];
    for (int i = 0; i < kColumns; ++i) {
        std::snprintf(name, sizeof name, "txtPrice%d", i);
        ShowControl(m_controls, name, 0);
    }
}

int GWorkshopBoxesNormalState::OnPointerMove(int x, int y) {
    bool newlyFocused = false;
    GBaseControl* hit = FollowPointer(m_controls, x, y, &newlyFocused);
    if (!hit) {
        if (!m_controls) return 1;
        HidePrices();
        for (int i = 0; i < m_controls->Count(); ++i)
            if (GBaseControl* control = m_controls->At(i); control && !control->IsHidden() && control->IsHover())
                control->Unfocus();
        return 1;
    }
    if (!newlyFocused) return 1;
    HidePrices();
    GGameInterface* root = GameRootOf(m_controls);
    const GJewelryInfo* jewel = root ? root->GetProfile()->FindJewelry(hit->GetName()) : nullptr;
    if (!jewel) return 1;
    const int column = x < kFirstEdge ? 0 : x < kSecondEdge ? 1 : 2;
    char name[16], price[24];
    std::snprintf(name, sizeof name, "txtPrice%d", column);
    std::snprintf(price, sizeof price, "$%d", int(jewel->price));
    if (GBaseControl* label = m_controls->FindControl(name)) {
        label->Unfocus();
        SetControlText(label, GString(price));
    }
    return 1;
}
