#pragma once
// The listeners the game's dialog files name by class id, in the order the
// listener factory knows them, and the user data a dialog file may attach.
//
// A listener sees a control's click (OnControlCommand) or changed value
// (OnControlEvent) after the control's own commands and the dialog state;
// a non-zero answer keeps the later listeners out. A dialog's listeners get
// the dialog's controls and no group; a group control's get the group.
// Controls a listener looks for and does not find are skipped.
#include "core/GCString.h"
#include "gui/GClassRegistry.h"
#include "gui/GListener.h"

class GGameInterface;

// The common part: the game's GUI root the factory gives every listener.
class GGameListener : public GListener {
public:
    void SetOwner(void* owner) override { m_root = static_cast<GGameInterface*>(owner); }

protected:
    GGameInterface* m_root = nullptr;
};

// Options: "btnDone" stores the group's boxes and sliders in the profile and
// saves it, "btnCancel" restores the stored options, the boxes switch sound,
// music and full screen at once, the sliders set the volumes.
class GOptionsListener : public GGameListener {
public:
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) override;
    int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                       GBaseGroupControl* group) override;
};

// Name entry: "btnDone" is usable only for a name that is not blank and no
// player has yet (letter case aside). Claims every click.
class GEnterNameListener : public GGameListener {
public:
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl*, GBaseGroupControl*) override { return 1; }
    int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                       GBaseGroupControl* group) override;
};

// These claim their dialogs' commands; the screens' states do the work.
class GProfileListener : public GGameListener {
public:
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) override {
        return control ? 1 : 0;
    }
    int OnControlEvent(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) override {
        return control ? 1 : 0;
    }
};

class GHallOfFameListener : public GGameListener {
public:
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) override {
        return control ? 1 : 0;
    }
};

class GDifficultyBoxListener : public GGameListener {
public:
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl*, GBaseGroupControl*) override { return 1; }
};

// Main menu: "btnPlay" closes the menu and loads the first level not won,
// level 0,0,0 for a new player, or zooms from the store to the map when
// every level is won.
class GMainMenuListener : public GGameListener {
public:
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) override;
};

// Bonuses store: "btnBuy" takes 50 from the money for one more bonus (or
// opens "funds.xml" with less), "btnDone" saves the profile.
class GBonusesStoreListener : public GGameListener {
public:
    static constexpr int kBonusPrice = 50;
    static constexpr const char* kFundsDialog = "funds.xml";
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) override;
};

// Map: "btnOk" zooms into the room picked in "rgRadio", when the level list
// has that room.
class GMapListener : public GGameListener {
public:
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) override;
};

class GUpgradeListener : public GGameListener {
public:
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl*, GBaseGroupControl*) override { return 1; }
    int OnControlEvent(GDialog*, GControlCollection*, GBaseControl*, GBaseGroupControl*) override { return 1; }
};

// Keeps a list box and its slider in step: the slider's range is the rows
// the list can scroll by, dragging it scrolls the list, the arrow buttons
// move it with the list; the slider is usable only while the list has more
// items than rows.
class GScrolListBoxListener : public GGameListener {
public:
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) override;
    int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                       GBaseGroupControl* group) override;
};

// --- User data of dialog files ("UserData") ---

class GBaseUserDataStorage : public GUserDataStorage {
public:
    static constexpr const char* kClassId = "GBaseUserDataStorage";
    virtual void GetClassId(GCString& out) const { out = kClassId; }

protected:
    GCString m_text;
};

// A dialog file's sample user data; making one writes a line to the log.
class GMyData : public GBaseUserDataStorage {
public:
    static constexpr const char* kClassId = "GMyData";
    void GetClassId(GCString& out) const override { out = kClassId; }
    static GUserDataStorage* CreateFromXml(GXmlNode* element);
};

// Registers GMyData with the class registry.
void RegisterUserDataClasses();
