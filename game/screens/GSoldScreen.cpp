/*
 * Runs the screen shown after a day's sales. The Normal state lays the day's sold pieces out in a
 * scrollable strip of icon and price slots, then counts the takings up from nothing and the money
 * up from its value before the sale. Enter does the setup once (trophies, profile save, button
 * states); later entries only redress the store, check the upgrade button and restart the slide
 * in. Update advances the count only while the panels are still, one step every second frame after
 * a pause. Any control command other than the arrows and the trophy archive clears the day's sold
 * list.
 */
#include "game/screens/GSoldScreen.h"

#include <algorithm>

#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "game/app/GTrophies.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GStoreDressing.h"
#include "game/trade/GSaleVerdict.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"

namespace {

// Reads an integer attribute from the control's XML node, or the fallback when there is no control
// or node.
int Attribute(GBaseControl* control, const char* name, int fallback) {
    GXmlNode* node = control ? control->GetXmlNode() : nullptr;
    return node ? node->GetAttrInt(name, fallback) : fallback;
}

// Changes only the column; does nothing without an animator.
void MoveTo(GBaseControl* control, int x) {
    if (!control || !control->GetAnimator()) return;
    control->GetAnimator()->SetPos(int16_t(x), control->GetAnimator()->GetPos().y);
}

// The money before the sale, where its count starts: the money less the
// takings, but never below nothing nor above the money. Takings larger
// than the money ever was (the money is held at the top of its range, or
// the sold list comes from a file) start the count from nothing.
int64_t MoneyBeforeSale(int64_t money, int64_t takings) {
    // Money 500 with takings 200 gives 300, and takings 800 give 0. Money -50 gives -50, since the
    // floor is the money itself when it is negative.
    return std::min(money, std::max(money - takings, std::min<int64_t>(money, 0)));
}

using namespace ControlKinds;
const char* const kCenter = "ctCenter";

}  // namespace

// Built once, on the first call. Each icon slot adds an icon button and a price text, all inside
// "ctCenter".
const GScreenTable& GSoldNormalState::Table() const {
    static const GScreenTable table = [] {
        GScreenTable t{{{kCenter, kContainer},
                        {"btnUpgrade", kButton, kCenter},
                        {"btnNewCustomer", kButton, kCenter},
                        {"btnDone", kButton, kCenter},
                        {"txtTotalValue", kText, kCenter},
                        {"txtMoneyValue", kText, kCenter},
                        {"btnLeft", kButton, kCenter},
                        {"btnRight", kButton, kCenter},
                        {"btnTrophyArch", kAny}},
                       {"game_complete_full.xml"}};
        for (int i = 0; i < kIcons; ++i) {
            t.controls.push_back({GIconStrip::IconName(i), KindOf<GIconButtonAnimator>("icon button"), kCenter});
            t.controls.push_back({GIconStrip::PriceName(i), kText, kCenter});
        }
        return t;
    }();
    return table;
}

int GSoldNormalState::Enter() {
    GGameInterface* root = Root();
    GProfile* profile = root ? root->GetProfile() : nullptr;
    // On re-entry the upgrade button is checked again and the slide in restarted before the base
    // Enter.
    if (m_entered) {
        if (profile && profile->GetUpgradesPercent() == 100) Disable(Find<GBaseControl>("btnUpgrade"));
        SetPanelMotion(1);
    }
    const int result = GMovedPanelsNormalState::Enter();
    if (!profile) return result;
    // The store is dressed on every entry, re-entries included.
    DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    if (m_entered) return result;

    m_center = Find<GBaseControl>(kCenter);
    m_strip.SetArrows(Find<GBaseControl>("btnLeft"), Find<GBaseControl>("btnRight"));
    AttachTrophies(m_trophies);
    // Trophies are awarded before the takings are read and the profile saved.
    GTrophy::AwardForSales(*profile, root, &m_trophies);
    if (profile->GetUpgradesPercent() == 100) Disable(Find<GBaseControl>("btnUpgrade"));
    GTrophy::AwardForMoney(*profile, root, &m_trophies);
    m_takings = TakingsToday(*profile);
    m_phase = kTakings;
    m_shown = 0;
    m_target = m_takings;
    // A negative frame count is the pause before the first count step.
    m_frames = -kPause;
    FillIcons();
    m_total = Find<GBaseControl>("txtTotalValue");
    m_money = Find<GBaseControl>("txtMoneyValue");
    SetFittedText(m_total, FormatMoney(0));
    // The money shows its value before the sale; the profile itself already holds the money after
    // it and is saved that way.
    SetFittedText(m_money, FormatMoney(MoneyBeforeSale(profile->money, m_takings)));
    profile->Save();
    GBaseControl* next = Find<GBaseControl>("btnNewCustomer");
    // With no visitors left, there is no next customer.
    if (profile->todaysVisitors.Count() == 0) Disable(next);
    if (profile->gameCompleteState == 2) {
        Disable(next);
        if (GBaseControl* done = Find<GBaseControl>("btnDone")) done->SetOnClickCommand(kGameCompleteCommands);
    }
    m_entered = 1;
    return result;
}

void GSoldNormalState::FillIcons() {
    GGameInterface* root = Root();
    GProfile* profile = root ? root->GetProfile() : nullptr;
    if (!profile) return;
    const int count = int(profile->soldToday.Count());
    m_strip.Clamp(count);
    const int width = Attribute(m_center, "IconWidth", 90);
    const int distance = Attribute(m_center, "IconsDistance", 10);
    const int centre = Attribute(m_center, "IconsCenter", 400);
    const int n = count < kIcons ? count : kIcons;
    // Slots are centred on IconsCenter. Three items at width 90 and distance 10 start at 400 - 150
    // = 250, and their prices at 250 - 45 + 5 = 210.
    int x = centre - ((distance + width) * n) / 2;
    GBitmapStore* store = root->GetBitmapStore();
    for (int i = 0; i < kIcons; ++i) {
        GBaseControl* icon = Find<GBaseControl>(GIconStrip::IconName(i));
        GBaseControl* price = Find<GBaseControl>(GIconStrip::PriceName(i));
        const int item = m_strip.Item(i);
        const GJewelryInfo* jewel = item < count ? profile->FindJewelry(profile->soldToday[uint32_t(item)].jewelryId)
                                                 : nullptr;
        if (jewel) {
            if (auto* animator = AnimatorOf<GIconButtonAnimator>(icon))
                animator->SetIcon(int16_t(store ? store->FindBitmap(jewel->icon.CStr()) : -1));
            SetFittedText(price, FormatMoney(profile->soldToday[uint32_t(item)].price));
            Show(icon);
            Show(price);
            MoveTo(icon, x);
            MoveTo(price, x - width / 2 + distance / 2);
        } else {
            // Past the list, or a piece without a definition: its slot
            // stays empty.
            Hide(icon);
            Hide(price);
        }
        // Every slot whose index is on the list moves x, so a piece without a definition still
        // keeps its place.
        if (item < count) x += width + distance;
    }
    m_strip.ShowArrows(count, GIconStrip::kHideArrows, false);
}

int GSoldNormalState::OnKeyDown(int) { return 1; }

int GSoldNormalState::Update() {
    m_trophies.Update();
    GGameInterface* root = Root();
    // Counting waits while the panels move. m_frames climbs from -kPause; at 1 it resets to 0 and
    // a step is taken, so steps come every second frame.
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

// Adds the step while the target is still above the sum; otherwise it shows the target exactly and
// reports done. Target 1000 with step 50 shows 50, 100 … 950, then 1000.
bool GSoldNormalState::StepTowardsTarget(double step, GBaseControl* label) {
    const double next = m_shown + step;
    if (m_target > next) {
        m_shown = next;
        SetFittedText(label, FormatMoney(int64_t(m_shown)));
        return false;
    }
    SetFittedText(label, FormatMoney(m_target));
    return true;
}

void GSoldNormalState::CountStep(GGameInterface& root, GProfile& profile) {
    if (m_phase == kDone) return;
    if (m_phase == kTakings) {
        // The step is 5% of the takings, about twenty steps; zero takings finish at once.
        if (StepTowardsTarget(double(m_target) * 0.01 * 5, m_total)) {
            m_phase = kMoney;
            m_frames = -kPause;
            // The money count starts from its value before the sale and ends at the profile's
            // money.
            m_shown = double(MoneyBeforeSale(profile.money, m_takings));
            m_target = profile.money;
        }
    } else if (StepTowardsTarget(double(m_takings) * 0.05, m_money)) {
        m_phase = kDone;
        // Money trophies are checked again once the count ends.
        GTrophy::AwardForMoney(profile, &root, &m_trophies);
    }
    // The money sound restarts on each count step whenever it has stopped.
    if (!root.IsSoundPlaying(kSoundMoney)) root.PlaySound(kSoundMoney, 1);
}

// The arrows scroll and refill the slots, and the trophy archive does nothing here. Any other
// control marks the sale tutorial seen and empties the sold list.
int GSoldNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    if (IsNamed(control, "btnLeft")) {
        m_strip.Scroll(-1);
        FillIcons();
    } else if (IsNamed(control, "btnRight")) {
        m_strip.Scroll(1);
        FillIcons();
    } else if (!IsNamed(control, "btnTrophyArch")) {
        if (GGameInterface* root = Root()) {
            GProfile* profile = root->GetProfile();
            profile->tutorialFlags[kTutorialSale] = 1;
            profile->soldToday.Clear();
        }
    }
    return 1;
}
