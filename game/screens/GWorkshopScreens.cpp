/*
 * Drives the workshop screen and the screen of its boxes. On its first entry the workshop finds
 * its metal box and three stage boxes, then keeps them hidden until the pointer newly lands on a
 * "btnStage" button. FillBoxes then opens each stage's box from the profile's progress and the
 * level list. Clicking that button posts the close of the workshop and the opening of that room's
 * boxes. The boxes screen hides its three price labels on each new focus and shows a jewel's price
 * in the pointer's column.
 */
#include "game/screens/GWorkshopScreens.h"

#include <string>

#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GLevelList.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GScreenParts.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"

namespace {
using namespace ControlKinds;

// Indexed by stage, so stage 0 uses "lblBox0"; Table and Enter both read these names, so they must
// stay in step with kBoxes.
const char* const kBoxNames[GWorkshopNormalState::kBoxes] = {"lblBox0", "lblBox1", "lblBox2"};

}  // namespace

// --- workshop ---

const GScreenTable& GWorkshopNormalState::Table() const {
    // A missing box is said when the pointer asks for it.
    const GControlKind box = KindOf<GBoxLabelAnimator>("box label");
    static const GScreenTable table{{{"lblMetalBox", kAny},
                                     {kBoxNames[0], box, nullptr, true},
                                     {kBoxNames[1], box, nullptr, true},
                                     {kBoxNames[2], box, nullptr, true}},
                                    {}};
    return table;
}

// The base Enter runs first so the controls exist to be found; the lookups and the hiding happen
// on the first entry only, so later entries keep whatever the boxes last showed.
int GWorkshopNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    if (!m_enteredBefore) {
        m_metalBox = Find<GBaseControl>("lblMetalBox");
        for (int i = 0; i < kBoxes; ++i) m_boxes[i] = Find<GBaseControl>(kBoxNames[i]);
        ShowBoxes(false);
        m_enteredBefore = 1;
    }
    return result;
}

void GWorkshopNormalState::ShowBoxes(bool show) {
    for (GBaseControl* control : {m_metalBox, m_boxes[0], m_boxes[1], m_boxes[2]}) SetShown(control, show);
}

void GWorkshopNormalState::FillBoxes(int room) {
    GGameInterface* root = Root();
    if (!root) return;
    GGameScreen* screen = root->GetGameScreen();
    GLevelList* levels = screen ? screen->GetLevelList() : nullptr;
    if (!levels) return;
    const GProfile* profile = root->GetProfile();
    // One pass per stage of the room in the level list; a stage past the third has no label and
    // takes the missing-box path below.
    for (int stage = 0; stage < levels->GetStageCount(room); ++stage) {
        GBaseControl* box = stage < kBoxes ? m_boxes[stage] : nullptr;
        auto* animator = AnimatorOf<GBoxLabelAnimator>(box);
        if (!animator) {
            // Said once: the pointer comes back over the buttons all the time.
            if (!m_missingLogged)
                if (GHtmlLog* log = root->GetLog())
                    log->Error("Failed to find control lblBox%d in GWorkshopNormalState", stage);
            // Set even when there is no log, so a missing label is reported at most once for the
            // life of this state.
            m_missingLogged = true;
            continue;
        }
        // Sums the done values of the stage's levels; a room or stage outside the profile's
        // progress counts as zero. Example: levels with done 0, 1 and 0 give 1, so the box opens.
        int done = 0;
        if (room >= 0 && uint32_t(room) < profile->progress.Count() &&
            uint32_t(stage) < profile->progress[uint32_t(room)].Count())
            for (const GLevelProgress& level : profile->progress[uint32_t(room)][uint32_t(stage)]) done += level.done;
        if (!done) {
            animator->SetClosed(1);
            continue;
        }
        // A stage the level list cannot return leaves its box as it was.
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
    // Only a change of focus refills the boxes; moves within the same control return at once.
    if (!newlyFocused) return 1;
    if (!IsNamed(hit, "btnStage")) {
        ShowBoxes(false);
        return 1;
    }
    ShowBoxes(true);
    FillBoxes(hit->GetClickId());
    return 1;
}

int GWorkshopNormalState::OnControlCommand(GBaseControl* control) {
    const int room = IsNamed(control, "btnStage") ? control->GetClickId() : -1;
    if (room < 0) return 1;
    if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr) {
        // The workshop is closed first and the room's boxes are opened after, with the room passed
        // as text: room 4 posts "4".
        root->PostCommand("cmDisappearDialog", "Workshop");
        root->PostCommand("cmWorkshopBoxes", std::to_string(room).c_str());
    }
    return 1;
}

// --- workshop boxes ---

const GScreenTable& GWorkshopBoxesNormalState::Table() const {
    static const GScreenTable table{
        {{GIconStrip::PriceName(0), kText}, {GIconStrip::PriceName(1), kText}, {GIconStrip::PriceName(2), kText}}, {}};
    return table;
}

void GWorkshopBoxesNormalState::HidePrices() {
    for (int i = 0; i < kColumns; ++i) Hide(Find<GBaseControl>(GIconStrip::PriceName(i)));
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
    GProfile* profile = Profile();
    const GJewelryInfo* jewel = profile ? profile->FindJewelry(hit->GetName()) : nullptr;
    if (!jewel) return 1;
    // Example: x 300 is past 285 but short of 485, so it is column 1; x 500 gives column 2.
    const int column = x < kFirstEdge ? 0 : x < kSecondEdge ? 1 : 2;
    GBaseControl* label = Find<GBaseControl>(GIconStrip::PriceName(column));
    Show(label);
    SetText(label, FormatMoney(jewel->price));
    return 1;
}
