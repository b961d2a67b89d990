#include "game/screens/GSoldScreen.h"

#include <cstdio>
#include <string>

#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GStoreDressing.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialog.h"
#include "gui/controls/GTextLabel.h"

namespace {

GString Money(int32_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "$%d", int(value));
    return GString(text);
}

std::string Numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

void SetText(GBaseControl* control, const GString& text) {
    if (auto* label = dynamic_cast<GTextLabel*>(control)) label->SetText(text);
}

int Attribute(GBaseControl* control, const char* name, int fallback) {
    GXmlNode* node = control ? control->GetXmlNode() : nullptr;
    return node ? node->GetAttrInt(name, fallback) : fallback;
}

void MoveTo(GBaseControl* control, int x) {
    if (!control || !control->GetAnimator()) return;
    control->GetAnimator()->SetPos(int16_t(x), control->GetAnimator()->GetPos().y);
}

}  // namespace

GGameInterface* GSoldNormalState::Root() const {
    GControlCollection* controls = GetControls();
    return controls ? dynamic_cast<GGameInterface*>(controls->GetInterface()) : nullptr;
}

GBaseControl* GSoldNormalState::Child(const char* name) const { return m_center ? m_center->FindChild(name) : nullptr; }

int GSoldNormalState::Enter() {
    GGameInterface* root = Root();
    GProfile* profile = root ? root->GetProfile() : nullptr;
    if (m_entered) {
        if (profile && profile->GetUpgradesPercent() == 100)
            if (GBaseControl* upgrade = Child("btnUpgrade")) upgrade->Disable();
        SetPanelMotion(1);
    }
    const int result = GMovedPanelsNormalState::Enter();
    if (!profile) return result;
    DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    if (m_entered) return result;

    m_center = m_controls ? m_controls->FindControl("ctCenter") : nullptr;
    m_takings = 0;
    m_trophies.Attach(m_controls ? m_controls->FindControl("btnTrophyArch") : nullptr, root, GTrophyPanel::kStep,
                      GTrophyPanel::kWait);
    if (profile->soldToday.Count() > 0) profile->AwardTrophy(kTrophyFirstSale, root, &m_trophies);
    if (profile->GetUpgradesPercent() == 100)
        if (GBaseControl* upgrade = Child("btnUpgrade")) upgrade->Disable();
    AwardMoneyTrophies(*profile);
    // A piece that has no definition is left out of the takings.
    for (const GSoldItem& item : profile->soldToday)
        if (profile->FindJewelry(item.jewelryId)) m_takings += item.price;
    m_phase = kTakings;
    m_shown = 0;
    m_target = m_takings;
    m_frames = -kPause;
    FillIcons();
    m_total = Child("txtTotalValue");
    m_money = Child("txtMoneyValue");
    SetText(m_total, Money(0));
    SetText(m_money, Money(profile->money - m_takings));
    profile->Save();
    GBaseControl* next = Child("btnNewCustomer");
    if (next && profile->todaysVisitors.Count() == 0) next->Disable();
    if (profile->gameCompleteState == 2) {
        if (next) next->Disable();
        if (GBaseControl* done = Child("btnDone")) done->SetOnClickCommand(kGameCompleteCommands);
    }
    m_entered = 1;
    return result;
}

void GSoldNormalState::AwardMoneyTrophies(GProfile& profile) {
    // Signed: an edited profile's negative money earns nothing.
    GGameInterface* root = Root();
    if (profile.money >= kProsperousMoney) profile.AwardTrophy(kTrophyProsperous, root, &m_trophies);
    if (profile.money >= kMillionaireMoney) profile.AwardTrophy(kTrophyMillionaire, root, &m_trophies);
}

void GSoldNormalState::FillIcons() {
    GGameInterface* root = Root();
    GProfile* profile = root ? root->GetProfile() : nullptr;
    if (!profile) return;
    const int count = int(profile->soldToday.Count());
    if (count < m_first + kIcons) m_first = count - kIcons;
    if (m_first < 0) m_first = 0;
    const int width = Attribute(m_center, "IconWidth", 90);
    const int distance = Attribute(m_center, "IconsDistance", 10);
    const int centre = Attribute(m_center, "IconsCenter", 400);
    const int n = count < kIcons ? count : kIcons;
    int x = centre - ((distance + width) * n) / 2;
    GBitmapStore* store = root->GetBitmapStore();
    for (int i = 0; i < kIcons; ++i) {
        GBaseControl* icon = Child(Numbered("btnIcon%d", i).c_str());
        GBaseControl* price = Child(Numbered("txtPrice%d", i).c_str());
        const int item = m_first + i;
        const GJewelryInfo* jewel = item < count ? profile->FindJewelry(profile->soldToday[uint32_t(item)].jewelryId)
                                                 : nullptr;
        if (jewel) {
            if (auto* animator = icon ? dynamic_cast<GIconButtonAnimator*>(icon->GetAnimator()) : nullptr)
                animator->SetIcon(int16_t(store ? store->FindBitmap(jewel->icon.CStr()) : -1));
            SetText(price, Money(profile->soldToday[uint32_t(item)].price));
            if (icon) icon->Unfocus();
            if (price) price->Unfocus();
            MoveTo(icon, x);
            MoveTo(price, x - width / 2 + distance / 2);
        } else {
            // Past the list, or a piece without a definition: its slot
            // stays empty.
            if (icon) icon->Hide();
            if (price) price->Hide();
        }
        if (item < count) x += width + distance;
    }
    GBaseControl* left = Child("btnLeft");
    GBaseControl* right = Child("btnRight");
    for (GBaseControl* arrow : {left, right})
        if (arrow) arrow->Unfocus();
    if (count > kIcons) {
        if (left && m_first == 0) left->Disable();
        if (right && m_first + kIcons >= count) right->Disable();
    } else {
        if (left) left->Hide();
        if (right) right->Hide();
    }
}

int GSoldNormalState::OnKeyDown(int) { return 1; }

int GSoldNormalState::Update() {
    m_trophies.Update();
    GGameInterface* root = Root();
    if (GetPanelMotion() == 0 && root) {
        if (m_frames == 1) {
            m_frames = 0;
            CountStep(*root, *root->GetProfile());
        } else {
            ++m_frames;
        }
    }
    return GMovedPanelsNormalState::Update();
}

bool GSoldNormalState::StepTowardsTarget(double step, GBaseControl* label) {
    const double next = double(m_shown) + step;
    if (m_target > next) {
        m_shown = float(next);
        SetText(label, Money(int32_t(m_shown)));
        return false;
    }
    SetText(label, Money(m_target));
    return true;
}

void GSoldNormalState::CountStep(GGameInterface& root, GProfile& profile) {
    if (m_phase == kDone) return;
    if (m_phase == kTakings) {
        if (StepTowardsTarget(double(m_target) * 0.01 * 5, m_total)) {
            m_phase = kMoney;
            m_frames = -kPause;
            m_shown = float(profile.money - m_takings);
            m_target = profile.money;
        }
    } else if (StepTowardsTarget(double(m_takings) * 0.05, m_money)) {
        m_phase = kDone;
        if (root.ShowTutorial(kTutorialSale)) SetPanelMotion(-1);
        AwardMoneyTrophies(profile);
    }
    if (!root.IsSoundPlaying(kSoundMoney)) root.PlaySound(kSoundMoney, 1);
}

int GSoldNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    const GString name = control->GetName();
    if (name == GString("btnLeft")) {
        --m_first;
        FillIcons();
    } else if (name == GString("btnRight")) {
        ++m_first;
        FillIcons();
    } else if (!(name == GString("btnTrophyArch"))) {
        if (GGameInterface* root = Root()) {
            GProfile* profile = root->GetProfile();
            profile->tutorialFlags[kTutorialSale] = 1;
            profile->soldToday.Clear();
        }
    }
    return 1;
}
