/*
 * Implements three screens with sliding panels: the customer information pages, the game complete
 * screens and the level goal. The information pages are the profile's notes in order, optionally
 * preceded at index 0 by a page built for the waiting customer; Page maps a page index to its
 * entry, and both Enter and the arrow handler go through ShowInfo to fill the name, notes, talk
 * history and avatar. The game complete screen only checks whether a customer is waiting, and the
 * level goal fills its rows from the targets of the current level.
 */
#include "game/screens/GInfoScreens.h"

#include <string>

#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameData.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {
using namespace ControlKinds;
const char* const kCenter = "ctCenter";
}  // namespace

// --- information pages ---

const GScreenTable& GInfoNormalState::Table() const {
    static const GScreenTable table{{{"hbHTML", kHtmlBox, kCenter},
                                     {"lblName", kText, kCenter},
                                     {"lblAvatar", kPicture, kCenter},
                                     {"lblInfo", kText, kCenter},
                                     {"btnLeft", kButton, kCenter},
                                     {"btnRight", kButton, kCenter}},
                                    {}};
    return table;
}

int GInfoNormalState::PageCount() const {
    GGameInterface* root = Root();
    // Example: three stored notes plus an own page give four pages; without a root there are none.
    return root ? int(root->GetProfile()->infos.Count()) + (m_hasOwnPage ? 1 : 0) : 0;
}

const GInfoEntry* GInfoNormalState::Page(int index) const {
    GGameInterface* root = Root();
    if (!root || index < 0 || index >= PageCount()) return nullptr;
    // The own page takes index 0, so every note moves up by one: page 2 reads infos[1].
    if (m_hasOwnPage) {
        if (index == 0) return &m_ownPage;
        --index;
    }
    return &root->GetProfile()->infos[uint32_t(index)];
}

int GInfoNormalState::Enter() {
    // Reset before anything else so a screen entered again does not keep the page or own page of
    // its last visit.
    m_page = 0;
    m_hasOwnPage = false;
    const int result = GMovedPanelsNormalState::Enter();
    m_html = Find<GTtfHtmlBox>("hbHTML");
    m_name = Find<GBaseControl>("lblName");
    m_avatar = Find<GStStaticLabelAnimator>("lblAvatar");
    m_info = Find<GBaseControl>("lblInfo");
    GGameInterface* root = Root();
    if (!root) return result;
    GProfile* profile = root->GetProfile();
    // Only the first of today's visitors is looked at; a note about her opens at its offset in the
    // notes, e.g. a note at infos[2] gives page 2.
    if (profile->todaysVisitors.Count())
        if (const GClientInfo* waiting = profile->FindClient(profile->todaysVisitors[0])) {
            if (const GInfoEntry* note = profile->FindInfo(waiting->name)) {
                m_page = int32_t(note - profile->infos.begin());
            } else {
                // m_page stays 0, which is now the own page.
                m_hasOwnPage = true;
                m_ownPage.name = waiting->name;
                m_ownPage.text = waiting->info;
            }
        }
    const int count = PageCount();
    // With no page, the box of the talks says that nothing is known yet.
    if (m_html) m_html->SetTextScrollToEnd(NothingKnown());
    if (count && m_page < count) ShowInfo(m_page);
    // With a single page both arrows end up disabled; the count == 0 tests are needed because
    // count - 1 would be -1.
    if (m_page == 0 || count == 0) Disable(Find<GBaseControl>("btnLeft"));
    if (m_page == count - 1 || count == 0) Disable(Find<GBaseControl>("btnRight"));
    return result;
}

void GInfoNormalState::ShowInfo(int index) {
    GGameInterface* root = Root();
    const GInfoEntry* page = Page(index);
    if (!page) return;
    GProfile* profile = root->GetProfile();
    const GInfoEntry entry = *page;
    // The page's name must match a visitor record; without one the page is left as it was.
    const GClientInfo* visitor = profile->GetVisitor(entry.name);
    if (!visitor) return;
    // The notes are kept as one text, separated by ";": each gets a line.
    SetText(m_info, JoinList(SplitList(entry.text, ";"), "\\n"));
    if (m_html) {
        // A customer on her first visit has no talks kept yet.
        if (visitor->history.IsEmpty()) {
            m_html->SetTextScrollToEnd(NothingKnown());
        } else {
            // The kept history is wrapped in the same BODY markup that NothingKnown uses.
            GString text("<BODY> ");
            text += visitor->history;
            text += " </BODY>";
            m_html->SetTextScrollToEnd(text);
        }
    }
    SetText(m_name, visitor->name);
    // A customer whose definition is gone keeps the picture shown.
    const GClientInfo* client = profile->FindClient(visitor->savedId);
    if (client && root->GetBitmapStore() && m_avatar)
        m_avatar->SetFrame(int16_t(root->GetBitmapStore()->FindBitmap(client->avatar.CStr(), 0, -1)));
}

GString GInfoNormalState::NothingKnown() const {
    GString text("<BODY> <P A=C><F I=1>");
    // The dictionary's text for kNothingKnown, inside fixed markup.
    text += Word(kNothingKnown);
    text += "</F></P> </BODY>";
    return text;
}

int GInfoNormalState::OnControlCommand(GBaseControl* control) {
    // Every path reports the command as handled by returning 1.
    if (!control) return 1;
    const int count = PageCount();
    if (IsNamed(control, "btnLeft")) {
        if (m_page - 1 >= 0) {
            --m_page;
            ShowInfo(m_page);
            // Reaching the first page disables the left arrow itself, and the right arrow is shown
            // again because a later page now exists.
            if (m_page == 0) control->Disable();
            if (m_page < count) Show(Find<GBaseControl>("btnRight"));
        }
    } else if (IsNamed(control, "btnRight")) {
        // Only while a next page exists.
        if (m_page + 1 < count) {
            ++m_page;
            ShowInfo(m_page);
            // Reaching the last page disables the right arrow; the left arrow is shown because a
            // previous page exists.
            if (m_page == count - 1) control->Disable();
            if (m_page > 0) Show(Find<GBaseControl>("btnLeft"));
        }
    }
    return 1;
}

// --- game complete ---

const GScreenTable& GGameCompleteNormalState::Table() const {
    static const GScreenTable table{{{"btnNewCustomer", kButton}}, {}};
    return table;
}

int GGameCompleteNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = Root();
    // Without a root the button keeps its state.
    if (root && root->GetProfile()->todaysVisitors.Count() == 0) Disable(Find<GBaseControl>("btnNewCustomer"));
    return result;
}

// --- level goal ---

const GScreenTable& GTutorialGoalNormalState::Table() const {
    // Built once: the three fixed controls plus a stone text, name and ball for each row, from
    // txtStone0, txtName0 and lblStone0 up to lblStone2, twelve controls in all.
    static const GScreenTable table = [] {
        GScreenTable t{{{"txtLevel", kText, kCenter},
                        {"txtMessage", kText, kCenter},
                        {"chbDontShowAgain", kCheckBox, kCenter}},
                       {}};
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            t.controls.push_back({"txtStone" + n, kText, kCenter});
            t.controls.push_back({"txtName" + n, kText, kCenter});
            t.controls.push_back({"lblStone" + n, kPicture, kCenter});
        }
        return t;
    }();
    return table;
}

int GTutorialGoalNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = Root();
    auto* screen = root ? root->GetGameScreen() : nullptr;
    GLevelList* levels = screen ? screen->GetLevelList() : nullptr;
    // Without a loaded level there is nothing to show.
    GLevelData* level = levels && levels->GetCurrentLevelEntry() ? levels->GetLevelData() : nullptr;
    const GArray<GLevelTarget>* targets = level ? &level->GetLevelTargets() : nullptr;
    const int targetCount = targets ? int(targets->Count()) : 0;

    // Example: room 1, stage 2 and level index 0 give the numbers 6 and 1 for "lblLevel".
    if (level)
        SetText("txtLevel", FormatDictionary(root, "lblLevel",
                                             {level->GetRoomIndex() * 3 + level->GetStageIndex() + 1,
                                              level->GetLevelIndex() + 1}));
    else
        Hide("txtLevel");

    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        GBaseControl* stone = Find<GBaseControl>("txtStone" + n);
        GBaseControl* name = Find<GBaseControl>("txtName" + n);
        GBaseControl* ball = Find<GBaseControl>("lblStone" + n);
        // Rows past the last target are hidden, e.g. with two targets only row 2 goes.
        if (i >= targetCount) {
            Hide(stone);
            Hide(name);
            Hide(ball);
            continue;
        }
        const GLevelTarget& target = (*targets)[uint32_t(i)];
        SetText(stone, GString(std::to_string(target.total).c_str()));
        // The name text is "lblStone" followed by the colour number, e.g. colour 4 gives
        // "lblStone4".
        SetText(name, GString(("lblStone" + std::to_string(target.color)).c_str()));
        // screen is not null here: a target exists only when a level, and so a level list and a
        // screen, were found.
        if (auto* picture = Find<GStStaticLabelAnimator>("lblStone" + n))
            picture->SetFrame(int16_t(screen->GetColorBitmap(target.color, 0)));
    }
    if (targetCount)
        SetText("txtMessage", FormatDictionary(root, "lblMatchX", {(*targets)[0].balls}));
    else
        Hide("txtMessage");
    return result;
}

int GTutorialGoalNormalState::OnControlCommand(GBaseControl* control) {
    // Only "btnDone" does anything here: with the box ticked it clears the profile's show-goal
    // flag.
    if (IsNamed(control, "btnDone")) {
        GBaseControl* check = Find<GBaseControl>("chbDontShowAgain");
        GGameInterface* root = Root();
        if (check && check->IsSelected() && root) root->GetProfile()->tutorialFlags[GProfile::kFlagShowGoal] = 0;
    }
    return 1;
}
