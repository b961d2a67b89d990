// The room screen: the displays filled from the level list and the
// player's progress, the pointer's tooltip and highlights, the trophies of
// its entry, the door bell and the arrows; cmShowRoom making the dialog.
#include "game/screens/GRoomScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GFieldEventHandler.h"
#include "game/play/GLevelList.h"
#include "game/screens/GGameAnimators.h"
#include "game/start/GScreenCommands.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "gui/GCommand.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "../app/GameTestSupport.h"

namespace {

// Copies a GString into std::string so it can be compared with EXPECT_EQ and joined with +.
std::string Text(const GString& s) { return s.CStr(); }

// Pictures: six dots for the controls, and for each jewel kind its normal,
// highlight and empty picture (8 x 6).
void WritePictures() {
    // Writes one picture pack into the default interface folder; every image is filled with byte
    // 0x40, three bytes per pixel, since only names and sizes matter here.
    GBitmapPackWriter writer;
    std::string error;
    auto add = [&](const std::string& name, int w, int h) {
        GPackImage image;
        image.name = name;
        image.width = w;
        image.height = h;
        image.pixels.assign(size_t(w) * h * 3, 0x40);
        // An ASSERT in this void lambda ends only the current add call, with the writer's error
        // text in the failure message.
        ASSERT_TRUE(writer.Add(image, &error)) << error;
    };
    for (int i = 0; i < 6; ++i) add("DOT" + std::to_string(i), 1, 1);
    // BOX is the stage's large box picture and TIP, 60 pixels wide, is the tooltip picture whose
    // width centres the time tooltip on the pointer.
    add("BOX", 20, 10);
    add("TIP", 60, 10);
    for (const char* kind : {"ring", "neck"})
        for (const char* look : {"", "_h", "_e"}) add(std::string(kind) + look, 8, 6);
    ASSERT_TRUE(writer.Write(GInterface::kDefaultFolder, &error)) << error;
}

// The TrueType font the labels of the fixture dialog draw with.
void CopyFont() {
    // The first of the two directories that holds the font file wins; when neither does, nothing
    // is copied and no error is raised.
    for (const char* dir : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"}) {
        const std::filesystem::path from = std::filesystem::path(dir) / "LiberationSans-Regular.ttf";
        if (std::filesystem::exists(from)) {
            // The copy goes into the working directory under the file name the labels ask for,
            // replacing an earlier copy.
            std::filesystem::copy_file(from, "ARIAL.TTF", std::filesystem::copy_options::overwrite_existing);
            return;
        }
    }
}

std::string Label(const std::string& name) {
    // A TrueType text label in ARIAL.TTF at size 12, the file CopyFont provides; the tests read
    // only its text, which the room screen sets.
    return "<Control Type=\"TEXT LABEL\" Name=\"" + name +
           "\"><Animator Class=\"GStTtfTextLabelAnimator\" Caption=\"~-\" Translate=\"0\" Fontname=\"ARIAL.TTF\" "
           "Fontsize=\"12\" Width=\"0\"/></Control>";
}
std::string Picture(const std::string& name, const char* type = "STATIC LABEL", int x = 0, int y = 0) {
    // Buttons get the button animator and everything else the static label one; all show the DOT0
    // picture at the given place.
    const bool button = std::string(type) == "BUTTON";
    return "<Control Type=\"" + std::string(type) + "\" Name=\"" + name + "\"><Animator Class=\"" +
           (button ? "GStButtonAnimator" : "GStStaticLabelAnimator") + "\" ID=\"DOT0\" Pos_x=\"" +
           std::to_string(x) + "\" Pos_y=\"" + std::to_string(y) + "\"/></Control>";
}
std::string Choice(const char* name) {
    // A radio button drawn by the check box animator, for the difficulty group of the room screen.
    return std::string("<Control Type=\"RADIO BUTTON\" Name=\"") + name +
           "\"><Animator Class=\"GStCheckBoxAnimator\" ID=\"DOT0\"/></Control>";
}

// Every control the room screen knows, in the layout of the demo's file.
std::string RoomXml() {
    // Each of the three stage rows gets its large box, stage picture, stage number label and stage
    // caption, with suffixes 0 to 2.
    std::string xml = "<Dialog Name=\"Room\" StateNormal=\"GRoomNormalState\">";
    for (int s = 0; s < 3; ++s) {
        const std::string n = std::to_string(s);
        xml += Picture("lblInbox" + n) + Picture("lblStage" + n) + Label("lblStageNubmer" + n) +
               Picture("lblStageLabel" + n);
    }
    xml += Picture("btnLeft", "BUTTON", 700, 500) + Picture("btnRight", "BUTTON", 710, 500);
    // ctTop holds the room label, and inside ctTopPanel the money label and the three difficulty
    // choices, plus the customers button whose OnClick is the command the door bell test expects
    // to be posted.
    xml += "<Control Type=\"CONTAINER\" Name=\"ctTop\"><Animator Class=\"GBaseGroupControlAnimator\"/>" +
           Label("lblLevel") +
           "<Control Type=\"CONTAINER\" Name=\"ctTopPanel\"><Animator Class=\"GBaseGroupControlAnimator\"/>" +
           Label("lblMoney") +
           "<Control Type=\"RADIO GROUP\" Name=\"rgRadio\"><Animator Class=\"GBaseGroupControlAnimator\"/>" +
           Choice("cbEasy") + Choice("cbMedium") + Choice("cbHard") + "</Control></Control>" +
           "<Control Type=\"BUTTON\" Name=\"btnClients\" OnClick=\"cmShowDialog(new_customer.xml)\">"
           "<Animator Class=\"GStButtonAnimator\" ID=\"DOT0\" Pos_x=\"720\" Pos_y=\"520\"/></Control></Control>";
    // ctTimeInfo is the tooltip: the TIP picture with lblText, where the room screen writes the
    // times of the level under the pointer.
    xml += "<Control Type=\"CONTAINER\" Name=\"ctTimeInfo\"><Animator Class=\"GBaseGroupControlAnimator\"/>"
           "<Control Type=\"STATIC LABEL\" Name=\"lblToolTip\"><Animator Class=\"GStStaticLabelAnimator\" "
           "ID=\"TIP\"/></Control>" +
           Label("lblText") + "</Control>";
    xml += Picture("btnTrophyArch", "BUTTON");
    return xml + "</Dialog>";
}

// Two rooms: three stages of 3, 1 and 1 levels, then one stage of 2.
const char* kLevels =
    "<levels><room>"
    "<stage LargeBox='BOX'><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j1'/><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j2'/><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j3,j8'/></stage>"
    "<stage LargeBox='BOX'><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j4'/></stage>"
    "<stage LargeBox='BOX'><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j5'/></stage>"
    "</room><room><stage LargeBox='BOX'><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j6'/><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j7'/></stage></room></levels>";

// Fixture that builds the room dialog itself from a written room.xml and the two-room level list,
// with a profile whose jewels, trophies and progress are set per test.
class RoomScreen : public GameAppTest {
protected:
    GLevelList levels;
    std::unique_ptr<GRoomDialog> dialog;
    // Borrowed from the dialog and valid only until Close() frees it; Open sets it again for each
    // new dialog.
    GRoomNormalState* state = nullptr;
    GProfile* profile = nullptr;

    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WritePictures();
        CopyFont();
        StartGame();
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(RoomXml().c_str())));
        const std::string path = std::string(Root()->GetInterfaceDir().CStr()) + "room.xml";
        // The dialog file is written scrambled with the dialog key into the interface folder of
        // the started game, where GRoomDialog::Create looks up room.xml.
        ASSERT_TRUE(document.Save(path.c_str(), ScramblerKeys::kDialogXml));
        GXmlDocument list;
        ASSERT_TRUE(list.LoadFromText(GString(kLevels)));
        ASSERT_TRUE(levels.ReadLevels(&list));

        profile = Root()->GetProfile();
        // The profile's jewels are replaced with eight known ones, so the room's Jewelry
        // attributes j1 to j8 all resolve unless a test renames one.
        profile->jewelry.Clear();
        const struct {
            const char* id;
            const char* kind;
            int layer;
            const char* gems;
        } jewels[] = {{"j1", "ring", 0, "g1"}, {"j2", "neck", 1, "g1"}, {"j3", "ring", 0, "g6"},
                      {"j4", "ring", 2, "g1"}, {"j5", "ring", 3, "g1"}, {"j6", "ring", 0, "g1"},
                      {"j7", "neck", 1, "g1"}, {"j8", "neck", 4, "g1"}};
        for (const auto& j : jewels) {
            GJewelryInfo info;
            info.id = GString(j.id);
            info.normal = GString(j.kind);
            info.highlighted = GString((std::string(j.kind) + "_h").c_str());
            info.empty = GString((std::string(j.kind) + "_e").c_str());
            info.layer = j.layer;
            // Each jewel sits 100 pixels further right per layer, plus 20: j1 on layer 0 is at x
            // 20 and j2 on layer 1 at x 120, both at y 150; the pointer tests aim at these spots.
            info.bigX = 100 * j.layer + 20;
            info.bigY = 150;
            // j3 is the only jewel given gem g6; the trophy test counts it as the diamond piece.
            info.gems = SplitList(GString(j.gems));
            profile->jewelry.PushBack(info);
        }
        profile->trophies.Clear();
        // Eight trophies with ids 0 to 7 and names T0 to T7, all unearned, for the trophy test to
        // read back.
        for (int id = 0; id < 8; ++id) {
            GTrophyInfo trophy;
            trophy.id = id;
            trophy.name = GString(("T" + std::to_string(id)).c_str());
            profile->trophies.PushBack(trophy);
        }
        profile->progress.Clear();
        profile->myJewelry.Clear();
        profile->todaysVisitors.Clear();
        profile->money = 100;
        // The platform's alert list is cleared so each test sees only the alerts raised by its own
        // dialog.
        platform.alerts.clear();
    }
    void TearDown() override {
        // The dialog is detached and freed before the application it was created on is destroyed.
        Close();
        app.reset();
    }
    // The room dialog of the number in its Normal state, over the fixture's
    // level list.
    void Open(int number) {
        // Any earlier dialog is detached first, so a test may call Open more than once.
        Close();
        dialog = std::make_unique<GRoomDialog>();
        ASSERT_EQ(dialog->Create(Root(), "room.xml", number), 1);
        state = dynamic_cast<GRoomNormalState*>(dialog->GetStateObject(GDialog::kNormal));
        ASSERT_NE(state, nullptr);
        // The level list must be set before SetNormal, since entering Normal fills the stages from
        // it; without it no stage shows, as the test without a list checks.
        state->SetLevelList(&levels);
        dialog->SetNormal();
    }
    // The dialog's sprites leave the root's shared lists with it.
    void Close() {
        if (dialog) dialog->Detach();
        dialog.reset();
    }
    // Marks the levels done (room, stage, level triples).
    void Done(std::initializer_list<std::array<int, 3>> which) {
        // The progress tree is built from the level list first so that GetLevelProgress finds an
        // entry for every triple; an empty list of triples only builds the tree.
        GFieldEventHandler::BuildProgressTree(profile->progress, levels);
        for (const auto& w : which) profile->GetLevelProgress(w[0], w[1], w[2])->done = 1;
    }
    void RoomDone(int room) {
        GFieldEventHandler::BuildProgressTree(profile->progress, levels);
        // Marks every level of every stage of the room done, as the room's own counts give them.
        for (int s = 0; s < levels.GetStageCount(room); ++s)
            for (int l = 0; l < levels.GetLevelCount(room, s); ++l) profile->GetLevelProgress(room, s, l)->done = 1;
    }
    GBaseControl* Control(const char* name) const { return dialog->GetControlCollection()->FindControl(name); }
    bool Shown(const char* name) const { return !Control(name)->IsHidden(); }
    std::string LabelText(const char* name) const {
        auto* label = dynamic_cast<GTextLabel*>(Control(name));
        // "(none)" stands for a control that is not a text label, so a wrong name fails the
        // comparison instead of crashing.
        return label ? Text(label->GetText()) : "(none)";
    }
    GJewelryButtonAnimator* Jewel(int stage, int layer) const {
        GButton* button = state->GetJewelryButton(stage, layer);
        // nullptr when the state has no button for that stage and layer.
        return button ? dynamic_cast<GJewelryButtonAnimator*>(button->GetAnimator()) : nullptr;
    }
    int Picture(const char* name) const { return Root()->GetBitmapStore()->FindBitmap(name); }
    // What each jewelry button shows: "id:normal/highlight:command" or "-"
    // for a hidden one, stage by stage.
    std::vector<std::string> Displays() const {
        std::vector<std::string> out;
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < 6; ++c) {
                GButton* button = state->GetJewelryButton(s, c);
                // Hidden buttons are skipped, so an empty result means no jewel place is shown at
                // all.
                if (button->IsHidden()) continue;
                GJewelryButtonAnimator* jewel = Jewel(s, c);
                // The button's picture index is mapped back to one of the six jewel picture names;
                // a negative index reads "none" and any other unknown index "?".
                auto name = [&](int16_t index) -> std::string {
                    for (const char* n : {"ring", "ring_h", "ring_e", "neck", "neck_h", "neck_e"})
                        if (index == Picture(n)) return n;
                    return index < 0 ? "none" : "?";
                };
                out.push_back(std::to_string(s) + std::to_string(c) + " " + Text(button->GetName()) + ":" +
                              name(jewel->GetNormalBitmap()) + "/" + name(jewel->GetHighlightBitmap()) + ":" +
                              Text(button->GetOnClickCommand()));
            }
        return out;
    }
    std::vector<std::string> Posted() const {
        std::vector<std::string> out;
        GCommandInvoker* invoker = Root()->GetCommandInvoker();
        // Lists the commands still waiting in the root's queue, in order; show-dialog commands
        // also carry their file name.
        for (int i = 0; i < invoker->QueueCount(); ++i) {
            const GCommand* c = invoker->Queued(i);
            std::string text = c->GetName().CStr();
            if (auto* show = dynamic_cast<const GShowDialogCommand*>(c)) text += "(" + show->FileName() + ")";
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(RoomScreen, ANewPlayerSeesTheFirstLevelsEmptyPlaceOnlyAndTheLaterStagesHidden) {
    Open(0);
    // Opening the dialog builds the progress tree from the level list, with one entry per room,
    // two here.
    EXPECT_EQ(profile->progress.Count(), 2u);  // built from the level list
    // Only level (0,0,0) can be played, so only its jewel j1 shows, with no normal picture and its
    // empty picture as highlight; its click command loads that level and closes the dialog.
    EXPECT_EQ(Displays(), (std::vector<std::string>{"00 j1:none/ring_e:cmSetGame;cmLoadLevel(0,0,0);cmDisappearDialog"}));
    for (const char* name : {"lblStage0", "lblInbox0", "lblStageNubmer0", "lblStageLabel0"}) EXPECT_TRUE(Shown(name));
    for (const char* name : {"lblStage1", "lblInbox1", "lblStageNubmer1", "lblStageLabel1", "lblStage2", "lblInbox2",
                             "lblStageNubmer2", "lblStageLabel2"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_EQ(LabelText("lblStageNubmer0"), "1");
    auto* inbox = dynamic_cast<GStStaticLabelAnimator*>(Control("lblInbox0")->GetAnimator());
    // The inbox of stage row 0 shows the BOX picture, the stage's LargeBox attribute.
    EXPECT_EQ(inbox->GetBitmapIndex(), Picture("BOX"));
    // The place is found at the jewel's position with its picture's size.
    EXPECT_EQ(Jewel(0, 0)->GetPos().x, 20);
    // The place covers the jewel's 8 x 6 picture from (20, 150), so (27, 155) is its last pixel
    // across and down and still hits.
    EXPECT_TRUE(state->GetJewelryButton(0, 0)->HitTest(27, 155));
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(RoomScreen, OwnedPiecesAreLitAndALaterJewelOnTheSameLayerReplacesAnEarlierOne) {
    // With levels 0 and 1 of the first stage done and j1 and j2 owned, level 2 is the next to
    // play.
    Done({{0, 0, 0}, {0, 0, 1}});
    profile->myJewelry = SplitList(GString("j1,j2"));
    Open(0);
    const char* level2 = ":cmSetGame;cmLoadLevel(0,0,2);cmDisappearDialog";
    // Layer 0 shows j3 of level 2 instead of the owned j1 on the same layer; layer 1 shows owned
    // j2 lit with its normal and highlight pictures; layer 4 shows j8, also of level 2, still
    // empty.
    EXPECT_EQ(Displays(), (std::vector<std::string>{std::string("00 j3:none/ring_e") + level2,
                                                    "01 j2:neck/neck_h:cmSetGame;cmLoadLevel(0,0,1);cmDisappearDialog",
                                                    std::string("04 j8:none/neck_e") + level2}));
    EXPECT_FALSE(Shown("lblInbox1"));  // its stage is not complete yet

    // The whole stage done opens the next one; the next room stays closed.
    Done({{0, 0, 2}});
    // InitJewelry fills the rows again from the updated progress, without opening a new dialog.
    state->InitJewelry();
    EXPECT_TRUE(Shown("lblInbox1"));
    // With the first stage complete the second row opens, numbered 2, while the third stays hidden
    // because the second stage's level is not done.
    EXPECT_EQ(LabelText("lblStageNubmer1"), "2");
    EXPECT_FALSE(Shown("lblInbox2"));
}

TEST_F(RoomScreen, TheNextRoomOpensOnlyWhenTheRoomBeforeIsCompleteAndTheArrowsStopAtTheEnds) {
    // Every level of room 0 except the one in its third stage is done, so room 0 is not complete.
    Done({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}});
    Open(1);
    // Room 1 shows no jewel and no stage row while the room before it is incomplete.
    EXPECT_TRUE(Displays().empty());
    EXPECT_FALSE(Shown("lblInbox0"));
    EXPECT_TRUE(Control("btnRight")->IsDisabled());  // the last room
    EXPECT_FALSE(Control("btnLeft")->IsDisabled());
    // The room label counts from 1, so room index 1 reads "Stage: 2".
    EXPECT_EQ(LabelText("lblLevel"), "Stage: 2");

    RoomDone(0);
    state->InitJewelry();
    EXPECT_TRUE(Shown("lblInbox0"));
    // Stage numbers run on across rooms: room 0 has three stages, so room 1's first stage is
    // number 4.
    EXPECT_EQ(LabelText("lblStageNubmer0"), "4");
    EXPECT_EQ(Displays(), (std::vector<std::string>{"00 j6:none/ring_e:cmSetGame;cmLoadLevel(1,0,0);cmDisappearDialog"}));

    // Back to room 0: its first arrow stops; the dialog's label names the
    // room shown, there and back.
    state->OnControlCommand(Control("btnLeft"));
    EXPECT_EQ(state->GetRoomIndex(), 0);
    EXPECT_EQ(LabelText("lblLevel"), "Stage: 1");
    EXPECT_TRUE(Control("btnLeft")->IsDisabled());
    EXPECT_FALSE(Control("btnRight")->IsDisabled());
    // A second left arrow at room 0 leaves the room index and label unchanged.
    state->OnControlCommand(Control("btnLeft"));
    EXPECT_EQ(state->GetRoomIndex(), 0);
    EXPECT_EQ(LabelText("lblLevel"), "Stage: 1");
    state->OnControlCommand(Control("btnRight"));
    EXPECT_EQ(LabelText("lblLevel"), "Stage: 2");
}

TEST_F(RoomScreen, UnknownJewelsAndLayersOutOfRangeAreAlertedAndSkipped) {
    profile->jewelry[0].id = GString("renamed");  // j1 unknown
    profile->jewelry[1].layer = 6;                  // j2 on no layer
    Done({{0, 0, 0}});
    Open(0);
    // Both alerts come in jewel order: j1's id no longer matches any jewel, and j2's layer 6 is
    // beyond the six layers 0 to 5.
    EXPECT_EQ(platform.alerts, (std::vector<std::string>{"GRoomNormalState::InitJewelry\nFailed to get j1 jewelry!",
                                                          "Invalid Layer: 6 in Jewelry: j2.\nMax layers is 6"}));
    // Both faulty jewels are skipped, and j1 and j2 were the only jewels of the playable levels,
    // so nothing shows.
    EXPECT_TRUE(Displays().empty());
}

TEST_F(RoomScreen, WithoutALevelListNoStageShowsAndTheLogSaysWhy) {
    Close();
    dialog = std::make_unique<GRoomDialog>();
    ASSERT_EQ(dialog->Create(Root(), "room.xml", 0), 1);
    const int errors = Root()->GetLog()->ErrorCount();
    // Without SetLevelList the Normal state has no level list to fill from, so all three rows stay
    // hidden and exactly one error is logged.
    dialog->SetNormal();  // no game screen: no level list
    for (const char* name : {"lblInbox0", "lblInbox1", "lblInbox2"}) EXPECT_FALSE(Shown(name));
    EXPECT_EQ(Root()->GetLog()->ErrorCount(), errors + 1);
}

TEST_F(RoomScreen, ARoomWithMoreStagesThanRowsShowsTheFirstThreeAndLogs) {
    GXmlDocument list;
    // One room of four stages with one level each; only the first and the fourth name a jewel.
    ASSERT_TRUE(list.LoadFromText(GString("<levels><room><stage><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j1'/></stage><stage><level Config='c' Background='1' FieldData='f' Com='m'/></stage>"
                                          "<stage><level Config='c' Background='1' FieldData='f' Com='m'/></stage><stage><level Config='c' Background='1' FieldData='f' Com='m' Jewelry='j5'/></stage></room></levels>")));
    GLevelList four;
    ASSERT_TRUE(four.ReadLevels(&list));
    Close();
    dialog = std::make_unique<GRoomDialog>();
    ASSERT_EQ(dialog->Create(Root(), "room.xml", 0), 1);
    state = dynamic_cast<GRoomNormalState*>(dialog->GetStateObject(GDialog::kNormal));
    state->SetLevelList(&four);
    GFieldEventHandler::BuildProgressTree(profile->progress, four);
    // All four stages are marked done so every stage would be open; only the count of rows limits
    // what shows.
    for (int s = 0; s < 4; ++s) profile->GetLevelProgress(0, s, 0)->done = 1;
    const int errors = Root()->GetLog()->ErrorCount();
    dialog->SetNormal();
    // Only three rows exist, so j5 of the fourth stage has no row and the overflow costs exactly
    // one logged error.
    EXPECT_EQ(Displays().size(), 1u);  // j1; j5 of the fourth stage has no row
    EXPECT_EQ(Root()->GetLog()->ErrorCount(), errors + 1);
}

TEST_F(RoomScreen, PointingAtAPieceLightsItsLevelAndTellsItsTimes) {
    Done({{0, 0, 0}, {0, 0, 1}});
    // Level 2 gets an easy time of 65000 and a hard time of 3725000; its medium time stays unset.
    profile->GetLevelProgress(0, 0, 2)->times[0] = 65000;
    profile->GetLevelProgress(0, 0, 2)->times[2] = 3725000;
    Open(0);
    // Twelve ticks let the top panel's animation finish before the pointer is moved.
    for (int i = 0; i < 12; ++i) dialog->Tick();  // the top panel arrives
    // (22, 152) lies inside j3's place, which spans x 20 to 27 and y 150 to 155.
    state->OnPointerMove(22, 152);                 // over j3 of level 2
    EXPECT_TRUE(Jewel(0, 0)->IsHighlighted());
    // j8 belongs to the same level as j3 and lights with it, while j2 of level 1 does not.
    EXPECT_TRUE(Jewel(0, 4)->IsHighlighted());  // j8 of the same level
    EXPECT_FALSE(Jewel(0, 1)->IsHighlighted());
    // 65000 becomes 01:05, the unset medium time gives lblNone, and 3725000 becomes 02:05; the
    // lines are joined with a literal backslash and n.
    EXPECT_EQ(LabelText("lblText"), "lblEasy: 01:05\\nlblMedium: lblNone\\nlblHard: 02:05");
    // Centring the 60-pixel tooltip on x 22 would give 22 - 30 = -8, which is raised to 0.
    EXPECT_EQ(Control("ctTimeInfo")->GetAnimator()->GetPos().x, 0);  // kept on the screen
    EXPECT_EQ(Control("ctTimeInfo")->GetAnimator()->GetPos().y, GRoomNormalState::kTooltipRow);
    EXPECT_EQ(state->GetTooltipFade(), GRoomNormalState::kFadingIn);
    // Six updates of the fade in take the tooltip from its start to full alpha 255.
    for (int i = 0; i < 6; ++i) state->Update();
    EXPECT_EQ(state->GetTooltipAlpha(), 255);

    state->OnPointerMove(122, 152);  // j2 of level 1: centred on the pointer
    // At x 122 the centred position 122 - 30 = 92 is already on screen and used as it is.
    EXPECT_EQ(Control("ctTimeInfo")->GetAnimator()->GetPos().x, 122 - 60 / 2);
    EXPECT_FALSE(Jewel(0, 0)->IsHighlighted());
    // (790, 590) is over no jewel, so every highlight goes off and the tooltip starts fading out.
    state->OnPointerMove(790, 590);
    EXPECT_FALSE(Jewel(0, 0)->IsHighlighted());
    EXPECT_FALSE(Jewel(0, 4)->IsHighlighted());
    EXPECT_EQ(state->GetTooltipFade(), GRoomNormalState::kFadingOut);
}

TEST(RoomTimes, MinutesAndSecondsWithoutTheHours) {
    const GString none("none");
    // Zero and negative times count as no time and give the text passed in.
    EXPECT_EQ(Text(FormatLevelTime(0, none)), "none");
    EXPECT_EQ(Text(FormatLevelTime(-5, none)), "none");
    EXPECT_EQ(Text(FormatLevelTime(65000, none)), "01:05");
    // 3725000 ms is 3725 seconds, that is 1 hour, 2 minutes and 5 seconds; the hour is dropped,
    // giving "02:05".
    EXPECT_EQ(Text(FormatLevelTime(3725000, none)), "02:05");
}

TEST_F(RoomScreen, ItsEntryAwardsTheQuickLevelMoneyAndDiamondTrophies) {
    const struct {
        int32_t time, money;
        const char* mine;
        std::vector<int> earned;
    } cases[] = {
        {59999, 100, "", {3}},
        {60000, 100, "", {}},
        {0, 100, "", {}},
        {1000, 5000, "j1", {0, 3, 4}},
        {0, 4999, "j3,j1", {0, 5}},  // the diamond piece j3
        {0, -2000000000, "", {}},    // an edited profile's negative money
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Earned and shown flags are cleared each round so every case sees only the trophies its
        // own entry awards.
        for (GTrophyInfo& trophy : profile->trophies) trophy.earned = trophy.shown = 0;
        profile->progress.Clear();
        // Only the progress tree is built; no level is marked done.
        Done({});
        profile->room = 0, profile->stage = 0, profile->level = 1;
        profile->difficulty = 1;
        // Difficulty 1 makes times[1] of the current level the time the entry checks.
        profile->GetLevelProgress(0, 0, 1)->times[1] = c.time;
        profile->money = c.money;
        profile->myJewelry = SplitList(GString(c.mine));
        Open(0);
        std::vector<int> earned;
        for (const GTrophyInfo& trophy : profile->trophies)
            if (trophy.earned) earned.push_back(trophy.id);
        EXPECT_EQ(earned, c.earned);
    }
}

TEST_F(RoomScreen, TheDoorBellRingsOnTheHundredAndFirstFrameUnlessTheyClickFirst) {
    profile->todaysVisitors = SplitList(GString("c1"));
    Open(0);
    EXPECT_FALSE(Control("btnClients")->IsDisabled());
    // With a visitor waiting the flashing starts at direction -1.
    EXPECT_EQ(state->GetFlashDirection(), -1);
    for (int i = 0; i < 100; ++i) state->Update();
    EXPECT_TRUE(Posted().empty());
    state->Update();
    // The hundred-and-first update posts the customers button's own command and starts the panel
    // moving at -1.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"cmShowDialog(new_customer.xml)"}));
    EXPECT_EQ(state->GetPanelMotion(), -1);
    for (int i = 0; i < 200; ++i) state->Update();
    // Two hundred more updates post nothing further, so the bell rings once.
    EXPECT_EQ(Posted().size(), 1u);  // once

    // A click during the countdown cancels it.
    Open(0);
    for (int i = 0; i < 50; ++i) state->Update();
    // Picking a difficulty during the countdown stores it in the profile (2 for cbHard) and stops
    // the countdown.
    state->OnControlCommand(Control("cbHard"));
    EXPECT_EQ(profile->difficulty, 2);
    for (int i = 0; i < 200; ++i) state->Update();
    // The queue still holds the command from the first dialog, so a count of 1 means the second
    // dialog posted none.
    EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(RoomScreen, WithoutVisitorsNoBellRingsAndTheCustomersButtonIsDisabled) {
    Open(0);
    EXPECT_TRUE(Control("btnClients")->IsDisabled());
    // With no visitors there is no flashing (0) and the countdown is never started (-1).
    EXPECT_EQ(state->GetFlashDirection(), 0);
    EXPECT_EQ(state->GetCustomerCountdown(), -1);
    for (int i = 0; i < 200; ++i) state->Update();
    EXPECT_TRUE(Posted().empty());
}

TEST_F(RoomScreen, TheDialogShowsTheMoneyAndDifficultyAndRefreshesTheMoneyWhenADialogAboveCloses) {
    profile->money = 1234;
    profile->difficulty = 2;
    Open(0);
    EXPECT_EQ(LabelText("lblMoney"), "1234");
    EXPECT_EQ(LabelText("lblLevel"), "Stage: 1");
    // The radio group's selected item is the profile's difficulty, here item 2.
    EXPECT_EQ(dynamic_cast<GRadioGroup*>(Control("rgRadio"))->GetItemIndex(), 2);
    profile->money = 2234;
    GDialog above;
    // A repaint request from another dialog reads the money from the profile again, showing the
    // new 2234.
    dialog->RequestRepaint(&above);
    EXPECT_EQ(LabelText("lblMoney"), "2234");
}

TEST_F(RoomScreen, ShowRoomPushesTheRoomDialogWithItsNumber) {
    GScreenCommandFactory factory;
    factory.SetInterface(Root());
    // The factory turns the command name and its argument "1" into a command that builds and
    // pushes the room dialog for room 1.
    std::unique_ptr<GCommand> show(factory.Create("cmShowRoom", "1"));
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->Execute(), 1);
    auto* room = dynamic_cast<GRoomDialog*>(app->GetTopDialog());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetNumber(), 1);
    // A dialog file that cannot be built pushes nothing.
    std::unique_ptr<GCommand> boxes(factory.Create("cmWorkshopBoxes", "2"));
    // Execute returns 0 when the dialog could not be built, and the room dialog stays on top.
    EXPECT_EQ(boxes->Execute(), 0);
    EXPECT_EQ(app->GetTopDialog(), room);
}

}  // namespace
