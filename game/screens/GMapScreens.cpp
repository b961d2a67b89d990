/*
 * Runs the screens around the levels, each a dialog state whose Table lists the controls it needs
 * and whose Enter finds them and fills them from the player's profile. The map points its play
 * button at the first room holding a level not yet done; the trophy room fills the shelf on Enter
 * and shows one trophy's details on hover. The hall of fame lists the stored scores, and the
 * statistics screen books a won level on its first Enter, then counts its numbers up one Update at
 * a time. Several screens slide their panels out on a command and back in when entered again.
 */
#include "game/screens/GMapScreens.h"

#include <string>

#include "core/GFiles.h"
#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/app/GOverButtonAnimators.h"
#include "game/app/GTrophies.h"
#include "game/app/GWonLevel.h"
#include "game/play/GGameField.h"
#include "game/screens/GScreenParts.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GTextColumn.h"

namespace {
using namespace ControlKinds;

// The place of the trophy of the id on the trophy room's shelf.
std::string ShelfName(int id) { return "lblShelf" + std::to_string(id); }
}  // namespace

// --- map ---

const GScreenTable& GMapNormalState::Table() const {
    static const GScreenTable table{{{"btnPlay", kButton, "ctBottom"}}, {}};
    return table;
}

int GMapNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GBaseControl* play = Find<GBaseControl>("btnPlay");
    // Without the play button the state reports 0, not the base Enter's result.
    if (!play) return 0;
    GGameInterface* root = Root();
    if (!root) return result;
    const GProfile* profile = root->GetProfile();
    // Rooms, then stages, then levels are scanned in order, so the first level not done decides;
    // if every level is done, the button keeps the command the dialog file gave it.
    for (uint32_t room = 0; room < profile->progress.Count(); ++room)
        for (const auto& stage : profile->progress[room])
            for (const GLevelProgress& level : stage) {
                if (level.done) continue;
                // For a first unfinished level in room 2 the button gets
                // "cmDisappearDialog;cmShowRoom(2)".
                play->SetOnClickCommand(("cmDisappearDialog;cmShowRoom(" + std::to_string(room) + ")").c_str());
                return result;
            }
    return result;
}

// --- trophy room ---

const GScreenTable& GTrophyRoomNormalState::Table() const {
    // Built once: the fixed controls plus one shelf label per trophy id, "lblShelf0" up to
    // "lblShelf" followed by kCount minus one.
    static const GScreenTable table = [] {
        GScreenTable t{{{"txtName", kText}, {"txtDescription", kText}, {"lblBack", kAny}, {"lblTrophy", kPicture}},
                       {}};
        for (int id = 0; id < GTrophy::kCount; ++id) t.controls.push_back({ShelfName(id), kPicture});
        return t;
    }();
    return table;
}

void GTrophyRoomNormalState::HideTrophy() {
    for (GBaseControl* control : {m_trophy, m_name, m_description, m_back}) Hide(control);
}

int GTrophyRoomNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    m_name = Find<GBaseControl>("txtName");
    m_description = Find<GBaseControl>("txtDescription");
    m_back = Find<GBaseControl>("lblBack");
    m_trophy = Find<GBaseControl>("lblTrophy");
    m_profile = Profile();
    // No trophy is shown yet, so the first hover over any trophy button shows its details.
    m_shown = -1;
    HideTrophy();
    // The highlight chain starts afresh on each visit, so no animator from an earlier visit is
    // waited for.
    m_lastHovered = nullptr;
    // Each trophy in its place on the shelf, bright once earned.
    if (m_profile)
        for (const GTrophyInfo& trophy : m_profile->trophies)
            ShowPicture(Find<GBaseControl>(ShelfName(trophy.id)), trophy);
    return result;
}

void GTrophyRoomNormalState::ShowPicture(GBaseControl* label, const GTrophyInfo& trophy) {
    GInterface* root = m_controls ? m_controls->GetInterface() : nullptr;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    auto* picture = AnimatorOf<GStStaticLabelAnimator>(label);
    // A label without a static label animator, or no bitmap store, leaves the label as it was.
    if (!picture || !store) return;
    const std::string name = trophy.label.CStr();
    const int index = store->LookupBitmap(name.c_str());
    // A missing picture is reported once, not at every move.
    if (index < 0 && m_missing.insert(name).second) ShowAlert(("Cannot find bitmap " + name).c_str());
    // A new picture starts hidden: the label is shown again over it.
    picture->SetBitmap(store, int16_t(index), nullptr);
    Hide(label);
    picture->SetAlpha(trophy.earned ? kEarnedAlpha : kUnearnedAlpha);
    Show(label);
}

int GTrophyRoomNormalState::OnPointerMove(int x, int y) {
    bool newlyFocused = false;
    GBaseControl* hit = FollowPointer(m_controls, x, y, &newlyFocused);
    // Leaving all controls hides the details once and forgets the shown id, so hovering the same
    // trophy again shows it again.
    if (!hit) {
        if (m_shown != -1) {
            m_shown = -1;
            HideTrophy();
        }
        return 1;
    }
    // Details change only when the pointer first reaches a control, not on each move over it.
    if (!newlyFocused) return 1;
    if (!IsNamed(hit, "btnStage")) return 1;
    const int id = hit->GetClickId();
    if (id == m_shown) return 1;

    // The new highlight starts once the previous one has played back.
    if (auto* animator = AnimatorOf<GAnimatedOverButtonAnimator>(hit)) {
        // The new animator waits for the previous one unless that is the same animator or already
        // waits for this one, which would make the two wait on each other.
        if (m_lastHovered && m_lastHovered != animator && m_lastHovered->GetWaitFor() != animator)
            animator->SetWaitFor(m_lastHovered);
        m_lastHovered = animator;
    }

    const GTrophyInfo* trophy = m_profile ? m_profile->FindTrophy(id) : nullptr;
    // An id with no trophy in the profile leaves the earlier details shown, though the hovered
    // animator is already recorded.
    if (!trophy) return 1;
    m_shown = id;
    Show(m_back);
    SetText(m_name, trophy->name);
    Show(m_name);
    ShowPicture(m_trophy, *trophy);
    // An earned trophy shows its second description, one still to earn the first.
    SetText(m_description, trophy->earned ? trophy->description2 : trophy->description);
    Show(m_description);
    return 1;
}

// --- hall of fame ---

const GScreenTable& GHallOfFameNormalState::Table() const {
    static const GScreenTable table{{{"lbTable", KindOf<GListBox>("list box")},
                                     {"btnClearResults", kButton},
                                     {"btnSubmit", kButton},
                                     {"lblEmpty", kText}},
                                    {}};
    return table;
}

int GHallOfFameNormalState::Enter() {
    // On a second Enter the panels slide back in before the base Enter runs.
    if (m_entered) SetPanelMotion(1);
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = Root();
    GArray<GString> names, scores;
    if (root && root->GetHallOfFameList(0, names, scores)) {
        auto* table = Find<GListBox>("lbTable");
        if (table) table->ClearItems();
        uint32_t count = 0;
        // Rows stop at the end of the shorter list or at the first empty name; the count is kept
        // even without the list box, since the buttons below depend on it.
        for (; count < names.Count() && count < scores.Count() && !names[count].IsEmpty(); ++count) {
            if (!table) continue;
            // Ranks start at one, so the third row reads "3.".
            const GString rank((std::to_string(count + 1) + ".").c_str());
            // The six columns take rank, name and score twice over, so both sets of three columns
            // show the same rows.
            const GString* texts[kColumns] = {&rank, &names[count], &scores[count], &rank, &names[count], &scores[count]};
            for (int column = 0; column < kColumns; ++column)
                if (GBaseTextColumn* c = table->GetColumn(column)) c->AddItem(*texts[column]);
        }
        // An empty hall says so in words, where its rows would stand.
        SetShown("lblEmpty", count == 0);
        GBaseControl* clear = Find<GBaseControl>("btnClearResults");
        GBaseControl* submit = Find<GBaseControl>("btnSubmit");
        if (count == 0) {
            Disable(clear);
            Disable(submit);
        } else {
            Show(clear);
            const GProfile* profile = root->GetProfile();
            // Submit is offered only when the player's best score beats the last one submitted.
            if (root->GetBestScore(profile->name) > profile->lastSubmittedScore)
                Show(submit);
            else
                Disable(submit);
        }
        if (table) table->RefreshColumns();
    }
    m_entered = 1;
    return result;
}

int GHallOfFameNormalState::OnControlCommand(GBaseControl* control) {
    if (IsNamed(control, "btnClearResults"))
        SetPanelMotion(-1);
    else if (IsNamed(control, "btnSubmit"))
        control->Disable();  // a score is submitted once
    return 1;
}

// --- statistics ---

GStatisticNormalState::GStatisticNormalState() : m_panel(new GTrophyPanel) {}

GStatisticNormalState::~GStatisticNormalState() { delete m_panel; }

const GScreenTable& GStatisticNormalState::Table() const {
    static const GScreenTable table{{{"lblStatistic", kText, "ctCenter"},
                                     {"btnContinue", kButton, "ctCenter"},
                                     {"btnTrophyArch", kAny}},
                                    {"game_complete.xml"}};
    return table;
}

void GStatisticNormalState::ShowText() {
    GInterface* root = m_controls ? m_controls->GetInterface() : nullptr;
    const int32_t* v = m_shown;
    m_text = FormatChecked(m_format, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, root ? root->GetLog() : nullptr,
                           "lblStatisticText");
    SetText(m_label, m_text);
}

int GStatisticNormalState::Enter() {
    // Booking happens once; a later Enter only slides the panels back in, keeping the numbers
    // reached so far.
    if (m_entered) {
        SetPanelMotion(1);
        return 1;
    }
    m_entered = 1;
    m_step = 0;
    GMovedPanelsNormalState::Enter();
    m_label = Find<GBaseControl>("lblStatistic");
    GGameInterface* root = Root();
    if (!m_label || !root) return 0;

    GProfile* profile = root->GetProfile();
    auto* screen = root->GetGameScreen();
    GLevelCounts counts;
    if (GGameField* field = screen ? screen->GetGameField() : nullptr) {
        counts.shots = field->Colours().Shots();
        counts.hits = field->Colours().Hits();
        counts.largestExplosion = field->Colours().LargestExplosion();
    }
    m_format = Word("lblStatisticText");
    const GWonLevel won = GWonLevel::Book(*profile, counts, *root->GetHallOfFame(), root->GetLog());
    m_bonus = won.bonus;
    m_levelPoints = won.levelPoints;
    m_total = won.total;
    m_percent = won.percent;
    m_record = won.record;

    for (int32_t& v : m_shown) v = 0;
    // Before counting, only the level's points and the total show; the other five values read
    // zero.
    m_shown[5] = m_levelPoints;
    m_shown[6] = m_total;
    ShowText();
    AttachTrophies(*m_panel);
    // The hard-level trophy is awarded on Enter, the level-time trophy later in Update.
    GTrophy::AwardForHardLevel(*profile, root, m_panel);
    if (won.completesGame)
        if (GBaseControl* next = Find<GBaseControl>("btnContinue"))
            next->SetOnClickCommand("cmDisappearDialog;cmShowDialog(game_complete.xml)");
    return 1;
}

int GStatisticNormalState::Update() {
    GGameInterface* root = Root();
    if (m_label && root) {
        // The default case raises the step by one per frame from 0 up to kStepPercent, and through
        // the pauses 31 to 39, 42 to 49 and 51 to 59; m_value is shared and reset to 0 as each
        // counting step ends.
        switch (m_step) {
        case kStepPercent: {
            // Each frame adds a tenth of the percent: for 50 the shown value goes 5, 10, ... 45,
            // then next reaches 50, the exact 50 shows and the step moves to 31.
            const float next = float(m_value + m_percent * 0.01 * 10);
            if (m_percent > next && m_percent > 0 && m_percent < 100) {
                m_value = next;
                m_shown[0] = int32_t(m_value);
            } else {
                m_value = 0;
                m_shown[0] = m_percent;
                // A percent below 1 goes straight to the time, skipping the pauses; 100 or more
                // shows at once.
                m_step = m_percent < 1 ? kStepTime : kStepPercent + 1;
            }
            ShowText();
            break;
        }
        case kStepTime: {
            auto* screen = root->GetGameScreen();
            // The time step runs in one frame and goes straight on to the record.
            const int t = screen && screen->GetGameField() ? screen->GetGameField()->LevelTime() : 0;
            GTrophy::AwardForLevelTime(*root->GetProfile(), t, root, m_panel);
            const GMinutesSeconds time = MinutesSeconds(t);
            m_minutes = time.minutes;
            m_seconds = time.seconds;
            m_shown[1] = m_minutes;
            m_shown[2] = m_seconds;
            ShowText();
            m_step = kStepRecord;
            break;
        }
        case kStepRecord:
            // The record counts by one: for 3 the value shows 1, then 2, then the exact 3 and the
            // step moves to 42.
            if (m_record > m_value + 1 && m_record > 0) {
                m_value += 1;
                m_shown[3] = int32_t(m_value);
            } else {
                m_value = 0;
                m_shown[3] = m_record;
                m_step = m_record < 1 ? kStepBonus : kStepRecord + 1;
            }
            ShowText();
            break;
        case kStepBonus: {
            const float next = float(m_value + m_bonus * 0.01 * 10);
            if (m_bonus > next && m_bonus > 0) {
                m_value = next;
                const int32_t shown = int32_t(m_value);
                m_shown[4] = shown;
                m_shown[5] = m_levelPoints + shown;
                m_shown[6] = m_total + shown;
            } else {
                m_value = 0;
                // The bonus is added to the points and total only here, once, since the step then
                // moves on.
                m_levelPoints += m_bonus;
                m_total += m_bonus;
                m_shown[4] = m_bonus;
                m_shown[5] = m_levelPoints;
                m_shown[6] = m_total;
                m_step = m_bonus < 1 ? kStepDone : kStepBonus + 1;
            }
            ShowText();
            // The level's score in the HUD counts with the bonus here.
            if (auto* screen = root->GetGameScreen()) screen->ShowBonusCounted(m_shown[4]);
            break;
        }
        default:
            if (m_step < kStepDone) ++m_step;
            break;
        }
        // The sound is started again whenever it has stopped while the step lies from kStepPercent
        // up to kStepDone.
        if (m_step > kStepPercent - 1 && m_step < kStepDone && !root->IsSoundPlaying(kSoundStats))
            root->PlaySound(kSoundStats, 1);
    }
    // The trophy panel updates every frame, even when the label or root is missing.
    m_panel->Update();
    return GMovedPanelsNormalState::Update();
}

int GStatisticNormalState::OnControlCommand(GBaseControl* control) {
    (void)control;
    // Every command slides the panels out, whichever control sent it.
    SetPanelMotion(-1);
    return 1;
}

// --- outro ---

// The game closes with the player as it stands on disk.
void GOutroNormalState::SaveAndClose() {
    // The profile is saved before the close command is posted.
    if (GGameInterface* root = Root()) root->GetProfile()->Save();
    if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr) root->PostCommand("cmClose", nullptr);
}

int GOutroNormalState::OnLButtonDown(int x, int y) {
    SaveAndClose();
    // The click still reaches the base dialog handling after the close is posted.
    return GDialogNormalState::OnLButtonDown(x, y);
}

int GOutroNormalState::OnKeyDown(int key) {
    SaveAndClose();
    return GDialogNormalState::OnKeyDown(key);
}
