#pragma once
// The store family of screens: the store's dialog, the main menu that
// greets the player in the dressed store, the bonuses store, the story a
// new player reads before the first level, and the hidden menu.
#include "core/GString.h"
#include "game/screens/GScreenStates.h"
#include "gui/GDialog.h"

// The dialog of "store.xml" ("Store"), made by cmShowStore.
class GStoreDialog : public GDialog {};

// The store's Normal state: the framework's, with the store dressed by the
// upgrades bought on every Enter, as the main menu dresses it.
class GStoreNormalState : public GScreenState<GDialogNormalState> {
public:
    static constexpr const char* kClassId = "GStoreNormalState";
    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
};

// Main menu: greets the player by name and dresses the store by the
// upgrades bought, on every Enter; every click slides the panels out (the
// buttons' commands and the menu's listener do the rest), "btnTutorial"
// sets the help screen to its default page first. A dialog the click
// should have opened over the menu that cannot be built is alerted, naming
// its file, and the panels slide back in.
class GMainMenuNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GMainMenuNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

private:
    bool m_leaving = false;  // the panels went out for a click
};

// Bonuses store: "lblText" tells the money and the bonuses bought (the
// buying is the screen's listener's).
class GBonusesStoreNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GBonusesStoreNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
};

// Story: four pages, "btnNext" turns them; "btnSkip" (first page) and
// "btnStart" (last page) close the story and go on to the next room. The
// greeting and the will's text take the player's name, formatted from the
// dialog file's text each time a page shows.
class GStoryNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GStoryNormalState";
    static constexpr int kPageCount = 4;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;
    void ShowPage();
    int GetPage() const { return m_page; }

private:
    // The dialog file's text of the label, kept the first time.
    const GString& Template(const char* name, GString& kept, bool& known);

    GBaseControl* m_chest = nullptr;
    int32_t m_page = 0;
    GString m_greeting, m_will;
    bool m_greetingKnown = false, m_willKnown = false;
};

// Hidden menu: every click slides the panels out.
class GHidedMenuNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GHidedMenuNormalState";
    GCString GetClassId() const override { return kClassId; }
    int OnControlCommand(GBaseControl* control) override;
};
