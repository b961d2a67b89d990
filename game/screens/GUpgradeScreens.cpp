/*
 * Holds the upgrade list, the two previews of the upgrades ticked for buying, and the purchase
 * confirmation. The list shows kRows rows of the profile's upgrades starting at m_firstRow. Ticks
 * go through GUpgradePurchase, and after each tick the rows are filled again and the store is
 * dressed from the pending upgrades. Enter awards trophies, places the list and fills it, and when
 * every upgrade is owned it starts a countdown that Update uses to open "upgrade_completed.xml". A
 * preview closes itself when it is entered again with nothing left to buy. The confirmation buys
 * and saves on "btnBuy", then closes.
 */
#include "game/screens/GUpgradeScreens.h"

#include <cstring>

#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "game/app/GTrophies.h"
#include "game/screens/GScreenParts.h"
#include "game/screens/GStoreDressing.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GTextLabel.h"

namespace {
using namespace ControlKinds;
const char* const kCenter = "ctCenter";

// A null profile counts as unable to buy.
bool CanBuy(GProfile* profile) { return profile && GUpgradePurchase(*profile).CanBuy(); }

}  // namespace

// --- the list ---

const GScreenTable& GUpgradeNormalState::Table() const {
    // The table is built once. Each row adds six controls with the row number as a suffix, such as
    // "cbUpgrade0" or "txtPrice0".
    static const GScreenTable table = [] {
        GScreenTable t{{{kCenter, kContainer},
                        {"lblMyMoney", kText, kCenter},
                        {"btnBuy", kButton, kCenter},
                        {"btnPreview", kButton},
                        {"btnTrophyArch", kAny}},
                       {"preview.xml", "preview_ex.xml", "upgrade_completed.xml"}};
        for (int row = 0; row < kRows; ++row) {
            const std::string n = std::to_string(row);
            t.controls.push_back({"cbUpgrade" + n, kCheckBox, kCenter});
            t.controls.push_back({"txtName" + n, kText, kCenter});
            t.controls.push_back({"txtDescription" + n, kText, kCenter});
            t.controls.push_back({"txtPrice" + n, kText, kCenter});
            t.controls.push_back({"txtNote" + n, kText, kCenter});
            t.controls.push_back({"lblChecked" + n, kAny, kCenter});
        }
        return t;
    }();
    return table;
}

GBaseControl* GUpgradeNormalState::Row(const char* name, int row) {
    return Find<GBaseControl>(name + std::to_string(row));
}

int GUpgradeNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GProfile* profile = Profile();
    if (!profile) return result;
    GGameInterface* root = Root();
    AttachTrophies(m_trophies);

    GTrophy::AwardForUpgrades(*profile, root, &m_trophies);
    const bool allBought = profile->GetUpgradesPercent() == 100;

    GUpgradePurchase purchase(*profile);
    // A null m_center marks the first Enter. Later entries keep m_firstRow and tell Start that
    // they are not afresh.
    const bool afresh = !m_center;
    if (afresh) {
        m_firstRow = 0;
        m_center = Find<GBaseControl>(kCenter);
    }
    purchase.Start(afresh);

    // The list opens at the first upgrade not bought; entered again (after
    // a preview or a purchase) it stays where the player left it, so that
    // the row just bought stays in view.
    const int count = int(profile->upgrades.Count());
    // On the first Enter the list opens at the first upgrade not owned. A negative result, with
    // every upgrade owned, leaves the list at 0.
    if (const int first = purchase.FirstNotOwned(); afresh && first >= 0) m_firstRow = first;
    // This keeps the last window full. For instance, with 10 upgrades and a kRows of 3, a first
    // row of 9 becomes 7. With fewer upgrades than rows, m_firstRow is left unchanged.
    if (count >= kRows && m_firstRow > count - kRows) m_firstRow = count - kRows;

    ShowStorePreview();
    FillRows();
    SetFittedText(Find<GTextLabel>("lblMyMoney"), FormatMoney(profile->money));

    GBaseControl* preview = Find<GBaseControl>("btnPreview");
    if (preview) {
        preview->Disable();
        for (int i = 0; i < kRows; ++i)
            if (GBaseControl* box = Row("cbUpgrade", i); box && box->IsSelected()) {
                preview->Unfocus();
                break;
            }
    }
    SetUsable(Find<GBaseControl>("btnBuy"), CanBuy(profile));

    // The countdown starts only from 0. Every pass through this Enter leaves it nonzero, and
    // Update leaves it at -1 once it has run. So, within the code shown, it can start only on the
    // first Enter: Update then counts 1 down to 0, and on the next frame opens the completion
    // dialog.
    if (m_countdown == 0 && allBought) {
        if (m_center) m_center->Hide();
        m_countdown = 1;
    } else {
        m_countdown = -1;
    }
    return result;
}

void GUpgradeNormalState::FillRows() {
    GProfile* profile = Profile();
    if (!profile) return;
    const GUpgradePurchase purchase(*profile);
    for (int i = 0; i < kRows; ++i) {
        GBaseControl* box = Row("cbUpgrade", i);
        const int index = m_firstRow + i;
        // A row past the end hides only its check box; its texts are left as they were.
        if (index < 0 || index >= int(profile->upgrades.Count())) {
            Hide(box);
            continue;
        }
        const GUpgradeInfo& info = profile->upgrades[index];
        const bool owned = purchase.IsOwned(info.id);
        if (box) {
            // The box's selection is synced only for upgrades found among the pending ones.
            if (profile->FindPendingUpgrade(info.id)) box->SetSelected(purchase.IsTicked(info.id));
            SetUsable(box, !purchase.IsLocked(info));
        }
        SetText(Row("txtName", i), info.name);
        SetText(Row("txtDescription", i), info.description);
        // An owned upgrade shows an empty price and a check mark instead.
        SetFittedText(Row("txtPrice", i), owned ? GString() : FormatMoney(info.price));
        SetShown(Row("lblChecked", i), owned);
        // Why an upgrade cannot be bought yet: the one it waits for, or the
        // money it lacks.
        GString note;
        // An owned upgrade gets no note. A missing prerequisite is reported before a money
        // shortfall, so at most one reason shows.
        if (owned) {
        } else if (const GString* awaited = purchase.Awaited(info)) {
            const GUpgradeInfo* first = profile->FindUpgrade(*awaited);
            // The note names the awaited upgrade by its name, or by its raw id when no definition
            // matches it.
            note = FormatDictionary(Root(), "txtUpgradeAwaits", {first ? first->name : *awaited});
        } else if (const int64_t lacking = purchase.Shortfall(info)) {
            note = FormatDictionary(Root(), "txtUpgradeShort", {FormatMoney(lacking)});
        }
        SetText(Row("txtNote", i), note);
    }
}

void GUpgradeNormalState::ShowStorePreview() {
    if (GProfile* profile = Profile()) DressStore(m_controls, profile->upgrades, profile->pendingUpgrades);
}

void GUpgradeNormalState::ScrollDown() {
    const GProfile* profile = Profile();
    // The list stops scrolling once the last row shows the last upgrade.
    if (profile && m_firstRow + kRows < int(profile->upgrades.Count())) ++m_firstRow;
}

void GUpgradeNormalState::ScrollUp() {
    if (m_firstRow > 0) --m_firstRow;
}

int GUpgradeNormalState::OnMouseWheel(int, int, int delta) {
    // Only the low 16 bits of delta count: a positive value scrolls up, and a value of zero or
    // below scrolls down.
    if (int16_t(delta) <= 0)
        ScrollDown();
    else
        ScrollUp();
    FillRows();
    return 1;
}

int GUpgradeNormalState::OnControlCommand(GBaseControl* control) {
    GProfile* profile = Profile();
    if (!control || !profile) return 1;
    const GString& name = control->GetName();
    if (name == "btnPreview") {
        const int ticked = GUpgradePurchase(*profile).TickedIndex();
        // With nothing ticked, the interior preview is the one opened.
        const bool interior = ticked < 0 || profile->upgrades[ticked].isInterior;
        SetPanelMotion(-1);
        OpenDialog(interior ? "preview.xml" : "preview_ex.xml");
    } else if (name == "btnDown") {
        ScrollDown();
        FillRows();
    } else if (name == "btnUp") {
        ScrollUp();
        FillRows();
    } else if (name == "btnBuy") {
        SetPanelMotion(-1);
    } else if (std::strncmp(name.CStr(), "cbUpgrade", 9) == 0) {
        // Only "cbUpgrade1" and "cbUpgrade2" map to rows 1 and 2; any other name starting with
        // "cbUpgrade" counts as row 0.
        const int row = m_firstRow + (name == "cbUpgrade1" ? 1 : name == "cbUpgrade2" ? 2 : 0);
        if (row >= 0 && row < int(profile->upgrades.Count())) {
            GUpgradePurchase(*profile).Tick(profile->upgrades[row].id, control->IsSelected());
            FillRows();
            ShowStorePreview();
        }
        // The preview button's state follows the clicked box's selection, even when the row lies
        // outside the list.
        SetUsable(Find<GBaseControl>("btnPreview"), control->IsSelected());
        SetUsable(Find<GBaseControl>("btnBuy"), CanBuy(profile));
    }
    return 1;
}

int GUpgradeNormalState::Update() {
    // The countdown runs from 1 down to 0 and then to -1; the dialog opens on the frame that finds
    // 0.
    if (m_countdown >= 0) {
        if (m_countdown == 0) {
            SetPanelMotion(-1);
            OpenDialog("upgrade_completed.xml");
        }
        --m_countdown;
    }
    // Trophy panels are updated every frame, whether or not the countdown is running.
    m_trophies.Update();
    return GMovedPanelsNormalState::Update();
}

// --- the previews ---

int GPreviewBaseState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GBaseControl* buy = Find<GBaseControl>("btnBuy");
    // Whether the purchase can be made decides the buy button's state. When it cannot, a
    // re-entered preview closes before being dressed, and a first entry only disables the button.
    if (CanBuy(Profile())) {
        if (buy) buy->Unfocus();
    } else if (m_enteredBefore) {
        // Entered again after the purchase: nothing left to see here.
        if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr)
            root->PostCommandList("cmDisappearDialog");
        return result;
    } else if (buy) {
        buy->Disable();
    }
    AttachTrophies(m_trophies);
    if (GProfile* profile = Profile()) Dress(*profile);
    m_enteredBefore = 1;
    return result;
}

int GPreviewBaseState::OnControlCommand(GBaseControl*) {
    SetPanelMotion(-1);
    return 1;
}

const GScreenTable& GPreviewNormalState::Table() const {
    static const GScreenTable table{{{"btnBuy", kButton}, {"btnTrophyArch", kAny}}, {}};
    return table;
}

void GPreviewNormalState::Dress(GProfile& profile) {
    // Only interior upgrades decorate this preview.
    DressStore(m_controls, profile.upgrades, profile.pendingUpgrades, kDressInteriorOnly);
}

const GScreenTable& GPreviewExteriorNormalState::Table() const {
    static const GScreenTable table{{{"btnBuy", kButton}, {"btnTrophyArch", kAny}, {"lblUpgrade", kPicture}}, {}};
    return table;
}

void GPreviewExteriorNormalState::Dress(GProfile& profile) {
    const GString picture = StoreFrontPicture(profile.upgrades, profile.pendingUpgrades);
    // When no store front picture results from the ticked upgrades, the label is hidden.
    if (picture.IsEmpty()) {
        Hide("lblUpgrade");
        return;
    }
    SetLabelBitmap(m_controls, picture.CStr(), "lblUpgrade");
    Show("lblUpgrade");
}

// --- the confirmation ---

const GScreenTable& GUpgradeAlertNormalState::Table() const {
    static const GScreenTable table{{{kCenter, kContainer}, {"lblHeading", kText, kCenter}, {"lblText", kText, kCenter}},
                                    {}};
    return table;
}

int GUpgradeAlertNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GProfile* profile = Profile();
    if (!profile) return result;
    const GUpgradePurchase purchase(*profile);
    const int ticked = purchase.TickedIndex();
    // With nothing ticked, both labels keep the dialog file's text.
    if (ticked < 0) return result;
    SetText("lblHeading", FormatDictionary(Root(), "lblBuyUpgrade", {profile->upgrades[uint32_t(ticked)].name}));
    SetText("lblText",
            FormatDictionary(Root(), "lblBuyUpgradeText", {FormatMoney(purchase.Price()), FormatMoney(profile->money)}));
    return result;
}

int GUpgradeAlertNormalState::OnControlCommand(GBaseControl* control) {
    GProfile* profile = Profile();
    // The profile is saved only when the purchase succeeds, and the dialog closes after any click.
    if (profile && IsNamed(control, "btnBuy") && GUpgradePurchase(*profile).Buy()) profile->Save();
    if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr) root->PostCommandList("cmDisappearDialog");
    return 1;
}
