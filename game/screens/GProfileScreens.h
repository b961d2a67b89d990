#pragma once
// The players and options family of screens: the name entry of a new
// player, the list of players (switch, add, delete), the options (volumes,
// sound, music, full screen) and the credits reached from the options.
//
// The dialogs' listeners act on the same controls: the name listener
// enables "btnDone" only for a usable new name, the options listener stores
// the options and follows the sliders and boxes. Opening and closing
// dialogs is left to the buttons' own commands in the dialog files.
#include "core/GString.h"
#include "game/app/GProfile.h"
#include "game/screens/GScreenStates.h"

class GListBox;

// Name entry ("enter_name.xml"): the typed name becomes a fresh player who
// keeps the options in force; Enter clicks "btnDone" when it is usable.
class GEnterNameNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GEnterNameNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnKeyDown(int key) override;
    int OnControlCommand(GBaseControl* control) override;
};

// Players ("players.xml"): the names in the list "ctPlayerList", the
// current one selected; "btnDone" and "btnDelete" select the highlighted
// player, "btnNew" and "btnDelete" slide the panels out.
class GProfileNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GProfileNormalState";
    static constexpr int kMaxProfiles = GProfile::kMaxPlayers;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnMouseWheel(int x, int y, int delta) override;
    int OnControlCommand(GBaseControl* control) override;

private:
    GListBox* m_list = nullptr;
};

// The question before a player goes ("delete_player.xml"): its heading
// names the player selected on the players screen, who is the current one
// by then.
class GDeletePlayerNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GDeletePlayerNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
};

// Options ("options.xml"): the sliders and the full-screen box show the
// profile's values the first time; coming back from the credits keeps what
// the player has set meanwhile.
class GOptionsNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GOptionsNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;

private:
    bool m_shown = false;  // the profile's values shown once
};

// The options' Appear state: the controls take the profile's values and
// the dialog goes on to Normal at once.
class GOptionsAppearState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GOptionsAppearState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
};

// Credits: the panels slide like any screen's.
class GCreditsNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GCreditsNormalState";
    GCString GetClassId() const override { return kClassId; }
};

// The credits come down into place and their page ("hbHTML") is read
// again, so it starts at the top every time.
class GCreditsAppearState : public GAppearStateMovingDown {
public:
    static constexpr const char* kClassId = "GCreditsAppearState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
};
