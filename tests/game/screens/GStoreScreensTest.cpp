// The store family: the store dressed by upgrade flags, the main menu's
// welcome, the bonuses store's text, the story's pages and the hidden menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GStoreDressing.h"
#include "game/screens/GStoreScreens.h"
#include "graphics/GBitmapStore.h"
#include "gui/GCommand.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "../app/GameTestSupport.h"
#include "ScreenGameSupport.h"
#include "ScreenTestSupport.h"
#include "support/FileText.h"

namespace {

// Concatenates part the given number of times; zero or a negative count gives an empty string.
// Repeated("<a>", 3) gives "<a><a><a>", which the nesting case below uses 10000 deep.
std::string Repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Each attribute is preceded by a space and has the value "1", so Attributes(2) gives ` a0="1"
// a1="1"`. The names are numbered, so no name repeats however large count is.
std::string Attributes(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"1\"";
    return out;
}

// The tests below put a label's name, or nothing, in value and a bitmap name in image. A non-zero
// background marks the upgrade as one of the background upgrades.
GUpgradeInfo Upgrade(const char* id, const char* value, const char* image, int background = 0) {
    GUpgradeInfo info;
    info.id = GString(id);
    info.value = GString(value);
    info.image = GString(image);
    info.isBackground = background;
    return info;
}

// Gives one state per id in all, in that order, and marks it bought when the id also appears in
// bought. An id that is in bought but not in all gets no state. For example, Flags({"u1"}, {"u1",
// "u6"}) gives u1 bought and u6 not.
GArray<GUpgradeState> Flags(std::initializer_list<const char*> bought, std::initializer_list<const char*> all) {
    GArray<GUpgradeState> flags;
    for (const char* id : all) {
        GUpgradeState state;
        state.id = GString(id);
        // The flag is OR-ed across the whole bought list, so a repeated id in bought changes
        // nothing.
        for (const char* b : bought) state.bought |= std::string(b) == id;
        flags.PushBack(state);
    }
    return flags;
}

class StoreScreens : public GameAppTest {
protected:
    // The pack holds two bitmaps with the DOT prefix, which the tests name as DOT0 and DOT1. The
    // game must be started before the collection is given the root interface.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack(GInterface::kDefaultFolder, 2, "DOT");
        StartGame();
        controls = dialog.GetControlCollection();
        controls->SetInterface(Root());
    }
    // Builds a control with the given animator and adds it to the dialog's collection. The default
    // argument is evaluated on each call, so each control gets its own 10 by 10 box animator
    // unless the caller passes one.
    template <class Control>
    Control* Add(const char* name, GCAnimator* animator = new BoxAnimator(10, 10)) {
        Control* control = Make<Control>(name, animator);
        controls->AddControl(control);
        return control;
    }
    // Creates a state of the given type, attaches it to the fixture's dialog and collection, and
    // installs it as the dialog's normal state. The tests add their controls first and only then
    // call Enter on the returned state.
    template <class State>
    State* Use() {
        auto* state = new State;
        state->Attach(&dialog, controls);
        dialog.SetStateObject(GDialog::kNormal, state);
        return state;
    }
    GDialog dialog;
    // Taken from the dialog in SetUp, so it stays null until SetUp runs.
    GControlCollection* controls = nullptr;
};

// Of the six upgrades, u1 and u3 change the background and the other four each show a label. The
// test checks which bitmap the background loads and which labels stay visible for three sets of
// flags.
TEST_F(StoreScreens, TheStoreIsDressedFromTheFlagsAndAMissingIdIsNotBought) {
    GArray<GUpgradeInfo> upgrades;
    upgrades.PushBack(Upgrade("u1", "", "DOT0", 1));
    upgrades.PushBack(Upgrade("u3", "", "DOT0", 1));
    upgrades.PushBack(Upgrade("u4", "lblFlowers", "DOT0"));
    upgrades.PushBack(Upgrade("u5", "lblPainting", "DOT1"));
    upgrades.PushBack(Upgrade("u6", "lblRightCabinet", "DOT0"));
    upgrades.PushBack(Upgrade("u7", "lblFrontCabinet", "DOT1"));
    auto* background = new NotedBackground;
    Add<GBackground>("Background", background);
    GBaseControl* flowers = Add<GStaticLabel>("lblFlowers");
    GBaseControl* painting = Add<GStaticLabel>("lblPainting");
    GBaseControl* right = Add<GStaticLabel>("lblRightCabinet");
    GBaseControl* front = Add<GStaticLabel>("lblFrontCabinet");
    const std::initializer_list<const char*> all = {"u1", "u3", "u4", "u5", "u6", "u7"};

    // u1, u3, u4 and u6 are bought here. The background loads exactly once, with 207.
    DressStore(controls, upgrades, Flags({"u1", "u3", "u4", "u6"}, all));
    EXPECT_EQ(background->loaded, (std::vector<int>{207}));
    EXPECT_FALSE(flowers->IsHidden());
    EXPECT_TRUE(painting->IsHidden());
    EXPECT_FALSE(right->IsHidden());  // u6 alone: the cabinets as the upgrades make them
    EXPECT_TRUE(front->IsHidden());

    DressStore(controls, upgrades, Flags({"u5", "u6", "u7"}, all));
    // Neither background upgrade is bought now, and the background gives 200 instead of 207.
    EXPECT_EQ(background->loaded.back(), 200);
    EXPECT_TRUE(flowers->IsHidden());
    EXPECT_FALSE(painting->IsHidden());
    EXPECT_TRUE(right->IsHidden());  // both: one front cabinet in place of the right one
    EXPECT_FALSE(front->IsHidden());

    // Flags without "u3" and "u7": not bought.
    DressStore(controls, upgrades, Flags({"u1", "u6"}, {"u1", "u6"}));
    // With only u1 among the background upgrades bought, the result is 206, which differs from
    // both 207 and 200. So u3, missing from the flags, counts as not bought.
    EXPECT_EQ(background->loaded.back(), 206);
}

TEST_F(StoreScreens, TheMainMenuGreetsThePlayerAsTypedAndSlidesOutOnAnyClick) {
    GBaseGroupControl* top = Add<GBaseGroupControl>("ctTop");
    auto* welcome = Make<GTextLabel>("lblWelcome", new KeptText);
    top->AddChild(welcome);
    Add<GBackground>("Background", new NotedBackground);
    GButton* tutorial = Add<GButton>("btnTutorial");
    auto* menu = Use<GMainMenuNormalState>();
    const char* const name = "%s%n<b>";
    Root()->GetProfile()->SelectProfile(GString(name));

    menu->Enter();  // no "lblWelcomePlayer": the key shows
    EXPECT_EQ(welcome->GetText(), GString("lblWelcomePlayer"));
    // Words adds a dictionary row. The second Enter picks the row up, so the label is filled again
    // on each Enter.
    Words("<Row Key=\"lblWelcomePlayer\" Value=\"Welcome, %s!\"/>");
    menu->Enter();
    EXPECT_EQ(welcome->GetText(), GString("Welcome, %s%n<b>!"));

    Root()->SetHelpMode(2);
    // A click on any control, here the tutorial button, returns 1, sets the panel motion to -1 and
    // turns on the invoker's priority filter.
    EXPECT_EQ(menu->OnControlCommand(tutorial), 1);
    EXPECT_EQ(Root()->GetHelpMode(), 0);
    EXPECT_EQ(menu->GetPanelMotion(), -1);
    EXPECT_TRUE(Root()->GetCommandInvoker()->IsPriorityFilterOn());
}

TEST_F(StoreScreens, TheBonusesStoreTellsTheMoneyAndTheBonuses) {
    // The two %d are filled in order, money first and then bonusesBought.
    Words("<Row Key=\"lblBonusesText\" Value=\"You have $%d and %d bonuses.\"/>");
    auto* text = Add<GTextLabel>("lblText", new KeptText);
    Root()->GetProfile()->money = 1000;
    Root()->GetProfile()->bonusesBought = 0;
    Use<GBonusesStoreNormalState>()->Enter();
    EXPECT_EQ(text->GetText(), GString("You have $1000 and 0 bonuses."));
}

TEST_F(StoreScreens, TheStoryTurnsItsPagesAndFillsTheNameFromTheFilesText) {
    auto* background = new NotedBackground;
    Add<GBackground>("Background", background);
    auto* greeting = Add<GTextLabel>("txtGreeting", new KeptText);
    // The preset texts stand in for the file's text. Enter formats them with the profile's name,
    // so each label must hold its own %s.
    greeting->SetText(GString("Dear %s,"));
    auto* will = Add<GTextLabel>("txtWillText", new KeptText);
    will->SetText(GString("To %s I leave my store."));
    const char* const names[] = {"lblFinalScreen", "lblInterScreen", "txtInfo1", "txtInfo2", "txtInfo3",
                                 "txtWillHead", "txtWillSign", "btnNext", "btnSkip", "btnStart", "lblChest"};
    // Every other control the story touches is a button, so shown() can list it by name.
    for (const char* n : names) Add<GButton>(n);
    // Lists the visible controls other than Background, in collection order. That order is the
    // order of the Add calls, which is why the expected vectors follow it.
    auto shown = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < controls->Count(); ++i)
            if (controls->At(i)->GetName() != "Background" && !controls->At(i)->IsHidden())
                out.push_back(controls->At(i)->GetName().CStr());
        return out;
    };
    // The name carries %s so the test can show that it is inserted once and not formatted a second
    // time: "Dear Ann %s,".
    Root()->GetProfile()->name = GString("Ann %s");
    auto* story = Use<GStoryNormalState>();
    GCommandInvoker* invoker = Root()->GetCommandInvoker();
    const int queued = invoker->QueueCount();

    story->Enter();
    EXPECT_EQ(shown(), (std::vector<std::string>{"txtGreeting", "btnNext", "btnSkip"}));
    EXPECT_EQ(greeting->GetText(), GString("Dear Ann %s,"));
    GBaseControl* next = controls->FindControl("btnNext");
    story->OnControlCommand(next);
    EXPECT_EQ(shown(), (std::vector<std::string>{"txtWillText", "txtInfo1", "txtWillHead", "txtWillSign", "btnNext"}));
    EXPECT_EQ(will->GetText(), GString("To Ann %s I leave my store."));
    // Coming back to the page formats the file's text again, not the shown one.
    Root()->GetProfile()->name = GString("Bo");
    // Enter keeps the story on its current page, because the next click after it lands on the
    // third page and not the second.
    story->Enter();
    EXPECT_EQ(will->GetText(), GString("To Bo I leave my store."));
    story->OnControlCommand(next);
    EXPECT_EQ(shown(), (std::vector<std::string>{"lblInterScreen", "txtInfo2", "btnNext"}));
    story->OnControlCommand(next);
    EXPECT_EQ(shown(), (std::vector<std::string>{"lblFinalScreen", "txtInfo3", "btnStart", "lblChest"}));
    // Five loads: one on Enter, one on the first Next, one on the second Enter, then one for each
    // of the last two pages.
    EXPECT_EQ(background->loaded, (std::vector<int>{113, 108, 108, 200, 110}));
    EXPECT_EQ(invoker->QueueCount(), queued);

    // Skip and Start each queue exactly two commands, cmDisappearDialog followed by cmNextLevel.
    for (const char* button : {"btnSkip", "btnStart"}) {
        const int first = invoker->QueueCount();
        story->OnControlCommand(controls->FindControl(button));
        ASSERT_EQ(invoker->QueueCount(), first + 2) << button;
        EXPECT_STREQ(invoker->Queued(first)->GetName().CStr(), "cmDisappearDialog");
        EXPECT_STREQ(invoker->Queued(first + 1)->GetName().CStr(), "cmNextLevel");
    }
}

TEST_F(StoreScreens, TheHiddenMenuSlidesOutOnAnyClick) {
    GButton* any = Add<GButton>("btnControls");
    auto* menu = Use<GHidedMenuNormalState>();
    menu->Enter();
    // Any button returns 1 and starts the panel sliding out, motion -1, as in the main menu.
    EXPECT_EQ(menu->OnControlCommand(any), 1);
    EXPECT_EQ(menu->GetPanelMotion(), -1);
}

// The demo store as a player walks it: store, main menu, store again. With
// the wallpaper and the flowers bought, each shows the same room.
using DemoStore = ScreenGame;

TEST_F(DemoStore, TheStoreIsDressedAsTheMainMenuOnTheWayThereAndBack) {
    // The demo data must already hold owned states for u2 and u4. The assert stops the test if
    // either is missing, rather than letting the test pass a room that was never dressed.
    for (const char* id : {"u2", "u4"}) {
        GUpgradeState* owned = profile->FindOwnedUpgrade(GString(id));
        ASSERT_NE(owned, nullptr) << id;
        owned->bought = 1;
    }
    // The picture's bytes and the decorations shown; whether the wall above
    // the counter is green.
    GImage* image = nullptr;
    // The first element is the background image's raw bytes, stride times height, or an empty
    // string if the animator, the slot table or the image is missing. The names of the visible
    // decoration labels follow in a fixed order, so comparing two results compares both the
    // picture and the decorations.
    auto look = [&] {
        auto* background = dynamic_cast<GStBackgroundAnimator*>(Control("Background")->GetAnimator());
        GBitmapSlotTable* slots = root->GetBitmapStore()->GetSlotTable();
        image = background && slots ? slots->GetImage(background->GetSlot()) : nullptr;
        std::vector<std::string> out{image ? std::string(reinterpret_cast<const char*>(image->Pixels()),
                                                         size_t(image->Stride()) * size_t(image->Height()))
                                           : std::string()};
        for (const char* name : {"lblPainting", "lblFlowers", "lblRightCabinet", "lblFrontCabinet"})
            if (GBaseControl* label = Control(name); label && !label->IsHidden()) out.push_back(name);
        return out;
    };
    // Samples one pixel at x 300, y 100, reading three bytes per pixel in BGR order. The pixel
    // counts as green when G exceeds R by more than 30 and also exceeds B. For example, B 40, G
    // 120, R 60 is green because 120 > 90 and 120 > 40. An image too small for that pixel gives
    // false.
    auto wallpaper = [&] {
        if (!image || image->Width() <= 300 || image->Height() <= 100) return false;
        const uint8_t* bgr = image->Pixels() + 100 * image->Stride() + 300 * 3;
        return bgr[1] > bgr[2] + 30 && bgr[1] > bgr[0];
    };

    root->PostCommandList("cmShowStore");
    ASSERT_NE(Opened<GStoreNormalState>("Store"), nullptr);
    const std::vector<std::string> store = look();
    EXPECT_TRUE(wallpaper());
    // The first element, the pixel bytes, is skipped. Of the decorations, only the flowers are
    // shown.
    EXPECT_EQ(std::vector<std::string>(store.begin() + 1, store.end()), std::vector<std::string>{"lblFlowers"});
    Click("btnMainMenu");
    ASSERT_NE(Opened<GMainMenuNormalState>("MainMenu"), nullptr);
    // The main menu shows the same bytes and the same labels as the store it came from.
    EXPECT_EQ(look(), store);
    Frames(30);
    Click("btnStore");
    ASSERT_NE(Opened<GStoreNormalState>("Store"), nullptr);
    // The store opened again from the menu still matches the first store.
    EXPECT_EQ(look(), store);
}

// The main menu over the demo game, its options dialog the test's own file.
class MainMenuOverGame : public ScreenGame {
protected:
    static constexpr const char* kOptions = "800x600/INTERFACE/options.xml";
    // The options file in the folder is a symlink into the demo data. It is replaced by a real
    // copy, so WriteOptions overwrites the copy and never the demo's file. read_symlink throws if
    // the path is not a symlink. Applying ScrambleData to the file's bytes yields the text kept in
    // plain, and WriteOptions applies the same call to text before writing, so the one call both
    // encodes and decodes.
    void PrepareFolder() override {
        namespace fs = std::filesystem;
        const fs::path source = fs::read_symlink(kOptions);
        fs::remove(kOptions);
        fs::copy_file(source, kOptions);
        plain = FileText(kOptions);
        ScrambleData(plain.data(), nullptr, uint32_t(plain.size()), ScramblerKeys::kDialogXml);
    }
    // bytes is taken by value, so scrambling it in place leaves the caller's string, such as
    // plain, untouched.
    void WriteOptions(std::string bytes) {
        ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kDialogXml);
        ASSERT_EQ(WriteWholeFile(kOptions, bytes.data(), bytes.size()), 1);
    }
    std::string plain;  // the demo's options dialog as text
};

TEST_F(MainMenuOverGame, ADialogThatCannotBeReadIsAlertedAndTheMenuComesBack) {
    auto* menu = Open<GMainMenuNormalState>("main_menu.xml", "MainMenu");
    ASSERT_NE(menu, nullptr);
    Frames(20);
    // The bottom panel's settled position after 20 frames. Every failed open must leave the panel
    // there.
    const int rest = menu->Bottom().current;
    // Three ways the file can be unreadable: truncated to half its size, nested 10000 elements
    // deep, or one element carrying 2000 attributes.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut", plain.substr(0, plain.size() / 2)},
        {"nested", "<Dialog Name=\"Options\">" + Repeated("<a>", 10000) + Repeated("</a>", 10000) + "</Dialog>"},
        {"over the limits", "<Dialog Name=\"Options\"><a" + Attributes(2000) + "/></Dialog>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that each case must raise exactly one alert.
        platform.alerts.clear();
        WriteOptions(c.text);
        Click("btnOptions");
        Frames(60);  // out, the command, and in again
        ASSERT_EQ(TopName(), "MainMenu");
        ASSERT_EQ(platform.alerts.size(), 1u);
        // The alert names the file that could not be read.
        EXPECT_NE(platform.alerts[0].find("800x600/INTERFACE/options.xml"), std::string::npos) << platform.alerts[0];
        // The menu has come back: the panel is still and back where it rested.
        EXPECT_EQ(menu->GetPanelMotion(), 0);
        EXPECT_EQ(menu->Bottom().current, rest);
    }
    // The menu stays usable: its options open once the file is sound again.
    WriteOptions(plain);
    // After the failed cases the same button opens Options. The alert count stays at 1, the one
    // left from the last case, so the sound file adds none.
    Click("btnOptions");
    EXPECT_TRUE(FramesUntilTop("Options", 60));
    EXPECT_EQ(platform.alerts.size(), 1u);
}

}  // namespace

// A caption that names the player shows its sentence whole: a name too long
// for the panel gives way, shortened to end in an ellipsis, and the text and
// its shadow keep a margin inside the panel's gold frame. The demo's names
// and the names a player types into the name box, a first name or twenty
// letters, are shown whole, a few points smaller where they must; only
// twenty "W"s or a longer stored name end in the ellipsis.
TEST_F(MainMenuOverGame, ACaptionThatNamesThePlayerKeepsItsSentenceAndAMarginInsideItsPanel) {
    // Starts with "Alice" and appends A, B and so on, wrapping from Z back to A, until the name is
    // kMaxPlayerName characters long. A limit of 8, for example, would give "AliceABC". If the
    // limit were 5 or less, the name would stay "Alice".
    std::string longest = "Alice";
    for (char c = 'A'; longest.size() < GProfile::kMaxPlayerName; c = c == 'Z' ? 'A' : char(c + 1)) longest += c;
    const std::string wide(20, 'W');
    // Each caption's dialog file, its dialog name, the group that holds its panel, and the text
    // around the player's name. A null panel means lblPanel sits at the top level.
    const struct {
        const char *file, *name, *panel, *before, *after;
    } captions[] = {
        {"main_menu.xml", "MainMenu", "ctTop", "Welcome to your store, ", "!"},
        {"delete_player.xml", "DeletePlayer", nullptr, "Delete ", "?"},
    };
    constexpr int kFrame = 5, kMargin = 8;
    // Each player is tried in each caption: the longest stored name, twenty W's, and five names
    // that must be shown whole.
    for (const auto& c : captions)
        for (const std::string& player : {longest, wide, std::string("Margaux"), std::string("Robin"),
                                          std::string("Christabella"), std::string("Maximilian Rosenberg"),
                                          std::string("ABCDEFGHIJKLMNOPQRST")}) {
            SCOPED_TRACE(std::string(c.file) + " " + player.substr(0, 10));
            profile->SelectProfile(GString(player.c_str()));
            ASSERT_NE(Open<GDialogState>(c.file, c.name), nullptr);
            Frames(20);
            // The main menu names its caption lblWelcome; the delete dialog names it lblHeading.
            GBaseControl* heading = Control(c.name == std::string("MainMenu") ? "lblWelcome" : "lblHeading");
            auto* caption = dynamic_cast<GTTFDoubleTextLabelAnimator*>(heading->GetAnimator());
            ASSERT_NE(caption, nullptr);
            const std::string text = Text(caption->GetText());
            // Only the start of a shortened text is checked, the sentence's opening plus the
            // name's first five letters, and then its end, the fixed bytes followed by c.after.
            // How much of the name survives in between is left open.
            if (player == longest || player == wide) {
                const std::string cut = c.before + player.substr(0, 5);
                EXPECT_EQ(text.substr(0, cut.size()), cut);
                const std::string end = "\xE2\x80\xA6" + std::string(c.after);
                ASSERT_GT(text.size(), end.size());
                EXPECT_EQ(text.substr(text.size() - end.size()), end);
            } else {
                EXPECT_EQ(text, c.before + player + c.after);
            }
            GBaseControl* holder = c.panel ? Control(c.panel) : nullptr;
            // In the main menu the panel is a child of ctTop; in the delete dialog it is looked up
            // among the top-level controls.
            GBaseControl* panel = holder ? holder->FindChild("lblPanel") : Control("lblPanel");
            auto* picture = dynamic_cast<GStStaticLabelAnimator*>(panel->GetAnimator());
            ASSERT_NE(picture, nullptr);
            const GImage* face = root->GetBitmapStore()->GetBitmap(picture->GetSprite()->BitmapIndex());
            ASSERT_NE(face, nullptr);
            // at is where the panel's picture sits on screen.
            const GRect at = Placed(picture->GetSprite(), face);
            const GSprite* sprites[] = {caption->GetSprite(), caption->GetShadowSprite()};
            const GImage* images[] = {caption->GetImage(), caption->GetShadowImage()};
            // k is 0 for the caption and 1 for its shadow. Both must keep the margin.
            for (int k = 0; k < 2; ++k) {
                ASSERT_NE(images[k], nullptr);
                const GRect shown = Placed(sprites[k], images[k]);
                // The horizontal extent of the opaque pixels in the caption's image, across all of
                // its rows, in the image's own coordinates.
                const GRect ink = OpaqueIn(images[k], 0, images[k]->Height() - 1, kInk);
                // The caption's vertical middle on screen, turned into a row of the panel's
                // picture.
                const int middle = (shown.top + shown.bottom) / 2 - at.top;
                // The panel's opaque extent on that single row, so the margin is measured from the
                // gold frame at the caption's height.
                const GRect body = OpaqueIn(face, middle, middle, kBody);
                EXPECT_GE(shown.left + ink.left, at.left + body.left + kFrame + kMargin) << k;
                EXPECT_LE(shown.left + ink.right, at.left + body.right - kFrame - kMargin) << k;
            }
            Again();
        }
}
