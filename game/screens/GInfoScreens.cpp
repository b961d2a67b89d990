#include "game/screens/GInfoScreens.h"

#include <string>

#include "core/GDictionary.h"
#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {

void SetLabelFrame(GBaseControl* control, int index) {
    if (auto* label = control ? dynamic_cast<GStStaticLabelAnimator*>(control->GetAnimator()) : nullptr)
        label->SetFrame(int16_t(index));
}

void Hide(GBaseControl* control) {
    if (control) control->Hide();
}

GBaseControl* ChildOf(GBaseControl* parent, const std::string& name) {
    return parent ? parent->FindChild(name.c_str()) : nullptr;
}

}  // namespace

// --- information pages ---

int GInfoNormalState::InfoCount() const {
    GGameInterface* root = GameRootOf(m_controls);
    return root ? int(root->GetProfile()->infos.Count()) : 0;
}

GBaseControl* GInfoNormalState::CenterChild(const char* name) const { return ChildOf(m_center, name); }

int GInfoNormalState::Enter() {
    m_page = 0;
    const int result = GMovedPanelsNormalState::Enter();
    m_center = m_controls ? m_controls->FindControl("ctCenter") : nullptr;
    m_html = CenterChild("hbHTML");
    m_name = CenterChild("lblName");
    m_avatar = CenterChild("lblAvatar");
    m_info = CenterChild("lblInfo");
    GGameInterface* root = GameRootOf(m_controls);
    if (!root) return result;
    GProfile* profile = root->GetProfile();
    if (profile->todaysVisitors.Count())
        if (const GClientInfo* waiting = profile->FindClient(profile->todaysVisitors[0]))
            for (uint32_t i = 0; i < profile->infos.Count(); ++i)
                if (profile->infos[i].name == waiting->name) {
                    m_page = int32_t(i);
                    break;
                }
    const int count = InfoCount();
    if (count && m_page < count) ShowInfo(m_page);
    if (m_page == 0 || count == 0)
        if (GBaseControl* left = CenterChild("btnLeft")) left->Disable();
    if (m_page == count - 1 || count == 0)
        if (GBaseControl* right = CenterChild("btnRight")) right->Disable();
    return result;
}

void GInfoNormalState::ShowInfo(int index) {
    GGameInterface* root = GameRootOf(m_controls);
    if (!root || index < 0 || index >= InfoCount()) return;
    GProfile* profile = root->GetProfile();
    const GInfoEntry entry = profile->infos[uint32_t(index)];
    const GClientInfo* visitor = profile->GetVisitor(entry.name);
    if (!visitor) return;
    SetControlText(m_info, entry.text);
    if (auto* html = dynamic_cast<GTtfHtmlBox*>(m_html)) {
        GString text("<BODY> ");
        text += visitor->history;
        text += " </BODY>";
        html->SetTextScrollToEnd(text);
    }
    SetControlText(m_name, visitor->name);
    // A customer whose definition is gone keeps the picture shown.
    const GClientInfo* client = profile->FindClient(visitor->savedId);
    if (client && root->GetBitmapStore())
        SetLabelFrame(m_avatar, root->GetBitmapStore()->FindBitmap(client->avatar.CStr(), 0, -1));
}

int GInfoNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    const int count = InfoCount();
    if (control->GetName() == "btnLeft") {
        if (m_page - 1 >= 0) {
            --m_page;
            ShowInfo(m_page);
            if (m_page == 0) control->Disable();
            if (m_page < count)
                if (GBaseControl* right = CenterChild("btnRight")) right->Unfocus();
        }
    } else if (control->GetName() == "btnRight") {
        // Only while a next page exists.
        if (m_page + 1 < count) {
            ++m_page;
            ShowInfo(m_page);
            if (m_page == count - 1) control->Disable();
            if (m_page > 0)
                if (GBaseControl* left = CenterChild("btnLeft")) left->Unfocus();
        }
    }
    return 1;
}

// --- game complete ---

int GGameCompleteNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = GameRootOf(m_controls);
    if (root && root->GetProfile()->todaysVisitors.Count() == 0)
        if (GBaseControl* button = m_controls->FindControl("btnNewCustomer")) button->Disable();
    return result;
}

// --- level goal ---

int GTutorialGoalNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    m_center = m_controls ? m_controls->FindControl("ctCenter") : nullptr;
    GGameInterface* root = GameRootOf(m_controls);
    auto* screen = root ? root->GetGameScreen() : nullptr;
    GLevelList* levels = screen ? screen->GetLevelList() : nullptr;
    // Without a loaded level there is nothing to show.
    GLevelData* level = levels && levels->GetCurrentLevelEntry() ? levels->GetLevelData() : nullptr;
    const GArray<GLevelTarget>* targets = level ? &level->GetLevelTargets() : nullptr;
    const int targetCount = targets ? int(targets->Count()) : 0;

    if (level)
        SetControlText(ChildOf(m_center, "txtLevel"),
                     FormatDictionary(root, "lblLevel",
                                      {level->GetRoomIndex() * 3 + level->GetStageIndex() + 1,
                                       level->GetLevelIndex() + 1}));
    else
        Hide(ChildOf(m_center, "txtLevel"));

    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        GBaseControl* stone = ChildOf(m_center, "txtStone" + n);
        GBaseControl* name = ChildOf(m_center, "txtName" + n);
        GBaseControl* ball = ChildOf(m_center, "lblStone" + n);
        if (i >= targetCount) {
            Hide(stone);
            Hide(name);
            Hide(ball);
            continue;
        }
        const GLevelTarget& target = (*targets)[uint32_t(i)];
        SetControlText(stone, GString(std::to_string(target.total).c_str()));
        SetControlText(name, GString(("lblStone" + std::to_string(target.color)).c_str()));
        SetLabelFrame(ball, screen->GetColorBitmap(target.color, 0));
    }
    GBaseControl* message = ChildOf(m_center, "txtMessage");
    if (targetCount)
        SetControlText(message, FormatDictionary(root, "lblMatchX", {(*targets)[0].balls}));
    else
        Hide(message);
    return result;
}

int GTutorialGoalNormalState::OnControlCommand(GBaseControl* control) {
    if (control && control->GetName() == "btnDone") {
        GBaseControl* check = ChildOf(m_center, "chbDontShowAgain");
        GGameInterface* root = GameRootOf(m_controls);
        if (check && check->IsSelected() && root) root->GetProfile()->tutorialFlags[GProfile::kFlagShowGoal] = 0;
    }
    return 1;
}
