// The game's listeners: the factory's table, the main menu's Play, the
// bonuses store's purchases, the map's rooms, the name entry's Done button,
// a list box kept in step with its slider, and the dialogs' user data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/GDictionary.h"
#include "core/GXml.h"
#include "game/app/GGameCommands.h"
#include "game/app/GGameListenerFactory.h"
#include "game/app/GGameListeners.h"
#include "game/play/GLevelList.h"
#include "game/start/GScreenCommands.h"
#include "gui/GCommandFactory.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"
#include "support/FileText.h"
#include "tests/gui/controls/BmpFontFixture.h"
#include "DemoGameSupport.h"
#include "GameTestSupport.h"

namespace {

// The commands queued from index first on, as "name(params)".
std::vector<std::string> Posted(const GCommandInvoker* invoker, int first = 0) {
    std::vector<std::string> out;
    // Starts at first, so a caller that notes QueueCount before an action gets back only what that
    // action queued, not commands left over from earlier steps.
    for (int i = first; i < invoker->QueueCount(); ++i) {
        const GCommand* c = invoker->Queued(i);
        std::string text = c->GetName().CStr();
        // Only zoom, load-level and show-dialog commands get their parameters appended. Any other
        // command shows by name alone, as cmDisappearDialog does in the expected lists.
        if (auto* zoom = dynamic_cast<const GZoomToCommand*>(c))
            text += "(" + zoom->From() + "," + zoom->To() + ")";
        else if (auto* load = dynamic_cast<const GLoadLevelCommand*>(c))
            text += "(" + std::to_string(load->Value(0)) + "," + std::to_string(load->Value(1)) + "," +
                    std::to_string(load->Value(2)) + ")";
        else if (auto* show = dynamic_cast<const GShowDialogCommand*>(c))
            text += "(" + show->FileName() + ")";
        out.push_back(text);
    }
    return out;
}

// An edit's animator that only keeps the text.
class KeptEdit : public GTextEditBaseAnimator {
public:
    // Every screen and animation hook does nothing, and the animation reports itself finished at
    // once, so an edit can sit in a dialog that is never drawn.
    void AddToScreen(GScreen*) override {}
    void RemoveFromScreen(GScreen*) override {}
    void SetAnimState(int16_t) override {}
    int Update() override { return 0; }
    int IsAnimFinished() const override { return 1; }
    void SetShownText(const GString&) override {}
    // The width is the character count, one unit per character, so measuring needs no font.
    int MeasureWidth(const GString& text) const override { return int(text.Length()); }
    void TextLook(int16_t) override {}
    void AttachText(GScreen*) override {}
    void DetachText(GScreen*) override {}
};

template <class Control>
Control* Named(const char* name) {
    // Allocated with new and handed back bare. Each test decides its fate: some wrap it in
    // unique_ptr, others pass it to AddControl or AddChild.
    auto* control = new Control;
    control->SetName(name);
    return control;
}

class GameListeners : public GameAppTest {
protected:
    // Each test starts from the written test pack and a started game. It keeps the root's profile
    // so tests can set progress, money and names directly.
    void SetUp() override {
        // Stops before writing the pack if the test folder is not usable.
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        StartGame();
        profile = Root()->GetProfile();
    }
    std::unique_ptr<GListener> Make(const char* id) {
        // A null result for an unknown id compares equal to nullptr. A made listener is deleted
        // when the test is done with it.
        return std::unique_ptr<GListener>(Root()->GetListenerFactory()->CreateListener(id));
    }
    GCommandInvoker* Invoker() const { return Root()->GetCommandInvoker(); }
    // What the listener posts for a click on the control (owned by the test).
    std::vector<std::string> Click(GListener& listener, GBaseControl* control, GControlCollection* controls = nullptr,
                                   GBaseGroupControl* group = nullptr, int* result = nullptr) {
        // The queue length is noted before the call, so the returned list holds only this click's
        // commands.
        const int first = Invoker()->QueueCount();
        // The dialog argument is always null here. Controls and group stay null unless the test
        // passes them.
        const int r = listener.OnControlCommand(nullptr, controls, control, group);
        if (result) *result = r;
        return Posted(Invoker(), first);
    }
    // Lays out rooms x stages x levels entries and marks the first done of them as won, counting
    // levels fastest, then stages, then rooms.
    void SetProgress(int rooms, int stages, int levels, int done) {
        profile->progress.Clear();
        for (int r = 0; r < rooms; ++r) {
            GArray<GArray<GLevelProgress>> room;
            for (int s = 0; s < stages; ++s) {
                GArray<GLevelProgress> stage;
                for (int l = 0; l < levels; ++l) {
                    GLevelProgress level;
                    // With 2 stages of 3 levels, room 0 stage 1 level 1 has index (0*2+1)*3+1 = 4.
                    // So done = 4 makes it the first level not won, matching cmLoadLevel(0,1,1)
                    // below.
                    level.done = (r * stages + s) * levels + l < done;
                    stage.PushBack(level);
                }
                room.PushBack(stage);
            }
            profile->progress.PushBack(room);
        }
    }
    GProfile* profile = nullptr;
};

TEST_F(GameListeners, TheFactoryMakesItsTenListenersByExactNameAndLogsTheRest) {
    const struct {
        const char* id;
        const std::type_info& type;
    } table[] = {
        {"GMainMenuListener", typeid(GMainMenuListener)},
        {"GEnterNameListener", typeid(GEnterNameListener)},
        {"GOptionsListener", typeid(GOptionsListener)},
        {"GProfileListener", typeid(GProfileListener)},
        {"GHallOfFameListener", typeid(GHallOfFameListener)},
        {"GDifficultyBoxListener", typeid(GDifficultyBoxListener)},
        {"GBonusesStoreListener", typeid(GBonusesStoreListener)},
        {"GMapListener", typeid(GMapListener)},
        {"GUpgradeListener", typeid(GUpgradeListener)},
        {"GScrolListBoxListener", typeid(GScrolListBoxListener)},
    };
    // Compares the exact dynamic type, so an id that gave back a listener of another class fails
    // here.
    for (const auto& row : table) {
        std::unique_ptr<GListener> listener = Make(row.id);
        ASSERT_NE(listener, nullptr) << row.id;
        EXPECT_EQ(typeid(*listener), row.type) << row.id;
    }
    // Counts errors from this point, so only the two refused ids below are measured.
    const int errors = Root()->GetLog()->ErrorCount();
    // A name differing only in its first letter's case is refused, so ids are matched case for
    // case.
    EXPECT_EQ(Make("gMainMenuListener"), nullptr);
    // A null id is refused too, and logged with its own message rather than as undeclared.
    EXPECT_EQ(Make(nullptr), nullptr);
    EXPECT_EQ(Root()->GetLog()->ErrorCount(), errors + 2);
    const std::string log = FileText(GHtmlLog::kDefaultName);
    EXPECT_NE(log.find("Undeclared class user listener: gMainMenuListener"), std::string::npos);
    EXPECT_NE(log.find("Empty name class user listener"), std::string::npos);
}

TEST_F(GameListeners, ThoseThatOnlyClaimTheirCommandsClaimThem) {
    std::unique_ptr<GButton> button(Named<GButton>("btnAny"));
    for (const char* id : {"GProfileListener", "GHallOfFameListener", "GDifficultyBoxListener", "GUpgradeListener",
                           "GEnterNameListener"}) {
        int result = 0;
        // A fresh listener for each id. Result 1 with nothing queued means the click is taken but
        // triggers nothing, even for a button name the listener has no use for.
        EXPECT_TRUE(Click(*Make(id), button.get(), nullptr, nullptr, &result).empty()) << id;
        EXPECT_EQ(result, 1) << id;
    }
}

TEST_F(GameListeners, MainMenuPlayContinuesWithTheFirstLevelNotWon) {
    std::unique_ptr<GListener> menu = Make("GMainMenuListener");
    std::unique_ptr<GButton> play(Named<GButton>("btnPlay")), other(Named<GButton>("btnStore"));
    const struct {
        int done;  // of 2 rooms x 2 stages x 3 levels; -1: no progress at all
        std::vector<std::string> posted;
    } cases[] = {
        {-1, {"cmDisappearDialog", "cmLoadLevel(0,0,0)"}},
        {0, {"cmDisappearDialog", "cmLoadLevel(0,0,0)"}},
        {1, {"cmDisappearDialog", "cmLoadLevel(0,0,1)"}},
        {4, {"cmDisappearDialog", "cmLoadLevel(0,1,1)"}},
        {12, {"cmDisappearDialog", "cmZoomTo(store.xml,map.xml)"}},
    };
    // firstUse 0 sends Play by the level progress, not down the new-player path checked after the
    // table.
    profile->firstUse = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        // For done = -1 the profile gets no rooms at all and Play still loads 0,0,0. With all 12
        // won, nothing is left to play, and Play zooms from the store to the map instead.
        SetProgress(c.done < 0 ? 0 : 2, 2, 3, c.done);
        int result = 0;
        EXPECT_EQ(Click(*menu, play.get(), nullptr, nullptr, &result), c.posted);
        EXPECT_EQ(result, 1);
    }
    // A new player goes the store's way, through the story.
    profile->firstUse = 1;
    // A first use queues cmSelectGame instead of a level, whatever progress the last case left
    // behind.
    EXPECT_EQ(Click(*menu, play.get()), (std::vector<std::string>{"cmDisappearDialog", "cmSelectGame"}));
    int result = 0;
    // A button other than Play is still claimed with 1 but queues nothing.
    EXPECT_TRUE(Click(*menu, other.get(), nullptr, nullptr, &result).empty());
    EXPECT_EQ(result, 1);
    // With no control at all the listener returns 0 and leaves the command unclaimed.
    EXPECT_EQ(menu->OnControlCommand(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(GameListeners, ABonusCostsFiftyAndLessOpensTheFundsScreen) {
    // The format takes the money, then the bonus count, as the label check below shows.
    Words("<Row Key=\"lblBonusesText\" Value=\"$%d, %d bonuses\"/>");
    GDialog dialog;
    dialog.GetControlCollection()->SetInterface(Root());
    GTextLabel* text = Named<GTextLabel>("lblText");
    text->SetAnimator(new KeptText);
    dialog.GetControlCollection()->AddControl(text);
    std::unique_ptr<GButton> buy(Named<GButton>("btnBuy"));
    std::unique_ptr<GListener> store = Make("GBonusesStoreListener");

    // Exactly 50 is enough: money drops to 0, bonuses go from 2 to 3, and the label is refilled
    // from the format, with nothing queued.
    profile->money = 50;
    profile->bonusesBought = 2;
    EXPECT_TRUE(Click(*store, buy.get(), dialog.GetControlCollection()).empty());
    EXPECT_EQ(profile->money, 0);
    EXPECT_EQ(profile->bonusesBought, 3);
    EXPECT_EQ(text->GetText(), GString("$0, 3 bonuses"));

    // One short of the price buys nothing and queues the funds dialog instead. Money and bonuses
    // stay as they were.
    profile->money = 49;
    EXPECT_EQ(Click(*store, buy.get(), dialog.GetControlCollection()),
              (std::vector<std::string>{"cmShowDialog(funds.xml)"}));
    EXPECT_EQ(profile->money, 49);
    EXPECT_EQ(profile->bonusesBought, 3);
}

TEST_F(GameListeners, NameEntryDoneNeedsANameNotBlankAndNotTaken) {
    // A saved profile named Tester makes that name taken for the cases below.
    profile->SelectProfile(GString("Tester"));
    ASSERT_EQ(profile->Save(), 1);
    GDialog dialog;
    GControlCollection* controls = dialog.GetControlCollection();
    controls->SetInterface(Root());
    GButton* done = Named<GButton>("btnDone");
    GTextEdit* edit = Named<GTextEdit>("edName");
    edit->SetAnimator(new KeptEdit);
    controls->AddControl(done);
    controls->AddControl(edit);
    std::unique_ptr<GListener> names = Make("GEnterNameListener");
    const struct {
        const char* typed;
        bool usable;
    } cases[] = {{"", false}, {"   ", false}, {"tESTER", false}, {"Ann", true}, {" Ann ", true}};
    // Empty and spaces-only text disable Done, and so does tESTER, so the taken check ignores
    // case. Spaces around Ann do not stop it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->SetText(GString(c.typed));
        // The event from the edit is what updates Done, and it is claimed with 1 in every case.
        EXPECT_EQ(names->OnControlEvent(nullptr, controls, edit, nullptr), 1);
        EXPECT_EQ(done->IsDisabled() == 0, c.usable);
    }
}

TEST_F(GameListeners, UserDataOfADialogFileIsLoggedNotAlerted) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<UserData class=\"GMyData\"/>")));
    std::unique_ptr<GUserDataStorage> data(
        GClassRegistry::Instance().CreateUserDataStorage(document.GetFirstChild("UserData")));
    // The registry builds the class named in the element's class attribute. The test needs it to
    // be GMyData, not just any storage.
    auto* mine = dynamic_cast<GMyData*>(data.get());
    ASSERT_NE(mine, nullptr);
    GCString id;
    mine->GetClassId(id);
    EXPECT_STREQ(id.CStr(), "GMyData");
    // Nothing reaches the platform's alerts, yet the class name shows up in the log file.
    EXPECT_TRUE(platform.alerts.empty());
    EXPECT_NE(FileText(GHtmlLog::kDefaultName).find("GMyData"), std::string::npos);
}

// The map posts only a room the level list holds.
class MapListener : public DemoGame {};

TEST_F(MapListener, OkZoomsIntoThePickedRoomOnlyWhenTheGameHasIt) {
    std::unique_ptr<GListener> map(root->GetListenerFactory()->CreateListener("GMapListener"));
    GRadioGroup group;
    group.SetName("ctGroup");
    GRadioGroup* radio = Named<GRadioGroup>("rgRadio");
    group.AddChild(radio);
    // Eleven buttons, rb0 to rb10, so the radio can hold index 10 even though it lies past the
    // level list's rooms.
    for (int i = 0; i <= 10; ++i) radio->AddChild(Named<GRadioButton>(("rb" + std::to_string(i)).c_str()));
    std::unique_ptr<GButton> ok(Named<GButton>("btnOk"));
    const int rooms = Levels()->GetRoomCount();
    ASSERT_GE(rooms, 2);
    const struct {
        int room;
        bool posted;
    } cases[] = {{-1, false}, {0, true}, {rooms - 1, true}, {rooms, false}, {10, false}};
    // Cases cover nothing picked, the first and last room, one past the last, and 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        radio->SetItemIndex(c.room);  // nothing picked yet: -1
        ASSERT_EQ(radio->GetItemIndex(), c.room);
        const int first = root->GetCommandInvoker()->QueueCount();
        // The outer group, the radio group's parent, is passed as the group argument, and the OK
        // button as the control.
        map->OnControlCommand(nullptr, nullptr, ok.get(), &group);
        // A room the list holds queues the dialog's disappearance and a zoom from map.xml to that
        // room's number. Every other case queues nothing.
        const std::vector<std::string> expected =
            c.posted ? std::vector<std::string>{"cmDisappearDialog",
                                                "cmZoomTo(map.xml," + std::to_string(c.room) + ")"}
                     : std::vector<std::string>{};
        EXPECT_EQ(Posted(root->GetCommandInvoker(), first), expected);
    }
}

// A list box and its slider, kept in step by the listener.
class ScrollListener : public ctltest::BmpFontFixture {
protected:
    // Gives the fixture's application the game's listener factory in place of the one it would
    // otherwise make.
    GListenerFactory* MakeListenerFactory() override { return new GGameListenerFactory(nullptr); }

    // A list box of one column with items in rows of 12 pixels, height
    // rows * 12, with a slider inside it or, placed apart, in the dialog.
    GDialog* Open(int items, int rows, bool sliderInside) {
        std::string text;
        // Items are joined by a literal backslash and n in the XML attribute. For 3 items that is
        // item0\nitem1\nitem2.
        for (int i = 0; i < items; ++i) text += (i ? "\\n" : "") + std::string("item") + std::to_string(i);
        // The slider is declared with max 50, so a max of 0 or 6 after an event shows the listener
        // set it.
        const std::string slider = "<Control Type=\"SLIDER\" Name=\"slSlider\" Min=\"0\" Max=\"50\"/>";
        // The column is rows * 12 high with items 12 high, so it shows exactly rows rows, which
        // the scroll tests assert.
        WriteDialog("s.xml", "<Dialog><Control Type=\"LIST BOX\" Name=\"lstItems\">"
                             "<Control Type=\"BMP TEXT COLUMN\" Name=\"colItems\" Text=\"" + text +
                                 "\"><Animator Class=\"GStBmpTextColumnAnimator\" Pos_x=\"20\" Pos_y=\"20\" "
                                 "Width=\"80\" Height=\"" + std::to_string(rows * 12) +
                                 "\" ItemWidth=\"80\" ItemHeight=\"12\" Fontname=\"TESTFONT\"/></Control>" +
                                 (sliderInside ? slider : "") + "</Control>" + (sliderInside ? "" : slider) +
                                 "</Dialog>");
        GDialog* dialog = Push("s.xml");
        // list stays null if the found control is no list box, and the tests assert it before use.
        list = dynamic_cast<GListBox*>(dialog->GetControlCollection()->FindControl("lstItems"));
        return dialog;
    }
    GSliderBar* SliderOf(GDialog* dialog) const {
        // Prefers the list box's own slider. Otherwise it falls back to a lookup by name in the
        // dialog, where a slider placed apart lives.
        if (list && list->GetSlider()) return list->GetSlider();
        return dynamic_cast<GSliderBar*>(dialog->GetControlCollection()->FindControl("slSlider"));
    }
    GListBox* list = nullptr;
    // One listener object for the whole fixture, called directly rather than made by the factory.
    GScrolListBoxListener listener;
};

TEST_F(ScrollListener, TheSliderScrollsByTheRowsTheListCannotShow) {
    const struct {
        int items, rows, max;
    } cases[] = {{3, 5, 0}, {10, 4, 6}, {4, 4, 0}};
    // Max is items minus visible rows, floored at 0: 10 items in 4 rows give 6, while 3 in 5 and 4
    // in 4 give 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items in " + std::to_string(c.rows) + " rows");
        GDialog* dialog = Open(c.items, c.rows, true);
        ASSERT_NE(list, nullptr);
        GSliderBar* slider = SliderOf(dialog);
        ASSERT_NE(slider, nullptr);
        ASSERT_EQ(list->GetColumn(0)->GetVisibleRows(), c.rows);
        // An event from the column, with the list as the group, makes the listener set the
        // slider's range. It is claimed with 1.
        EXPECT_EQ(listener.OnControlEvent(nullptr, nullptr, list->GetColumn(0), list), 1);
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), c.max);
    }
}

TEST_F(ScrollListener, DraggingTheSliderMovesTheTopRow) {
    GDialog* dialog = Open(10, 4, true);
    GSliderBar* slider = SliderOf(dialog);
    ASSERT_NE(slider, nullptr);
    // First sizes the slider to 0..6, so position 3 lies within its range.
    listener.OnControlEvent(nullptr, nullptr, list->GetColumn(0), list);
    slider->SetPosition(3);
    // The slider's event moves the column's top row to the slider's position.
    EXPECT_EQ(listener.OnControlEvent(nullptr, nullptr, slider, list), 1);
    EXPECT_EQ(list->GetColumn(0)->GetTopIndex(), 3);
}

TEST_F(ScrollListener, AListAndSliderPlacedInTheDialogItselfHaveNoGroup) {
    GDialog* dialog = Open(10, 4, false);
    GSliderBar* slider = SliderOf(dialog);
    ASSERT_NE(slider, nullptr);
    // Disabled first, so it shows when the listener enables the slider again.
    slider->Disable();
    // A dialog's listener gets the dialog's controls and no group.
    EXPECT_EQ(listener.OnControlEvent(dialog, dialog->GetControlCollection(), slider, nullptr), 1);
    EXPECT_FALSE(slider->IsDisabled());
    // The same 10 items in 4 rows give max 6, as when the slider sits inside the list.
    EXPECT_EQ(slider->GetMax(), 6);
}

TEST_F(ScrollListener, AListBoxWithoutColumnsIsLeftAlone) {
    WriteDialog("e.xml", "<Dialog><Control Type=\"LIST BOX\" Name=\"lstEmpty\">"
                         "<Control Type=\"SLIDER\" Name=\"slSlider\" Min=\"0\" Max=\"9\"/></Control></Dialog>");
    GDialog* dialog = Push("e.xml");
    auto* empty = dynamic_cast<GListBox*>(dialog->GetControlCollection()->FindControl("lstEmpty"));
    ASSERT_NE(empty, nullptr);
    // With no column the listener returns 0 for the list box and leaves it unclaimed.
    EXPECT_EQ(listener.OnControlEvent(nullptr, nullptr, empty, empty), 0);
}

}  // namespace
