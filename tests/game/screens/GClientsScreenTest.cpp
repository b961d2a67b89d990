// The customer screen: the call queue frame by frame as the player sees it: a pause held until the player goes on,
// delays counted only while first in line, a wait for "btnClose" before
// leaving, respect running out, and a negative delay read as none.
#include "game/screens/GClientsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GString.h"
#include "game/app/GGameData.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "game/app/GProfile.h"
#include "game/screens/GGameAnimators.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GButton.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "../app/GameTestSupport.h"
#include "ScreenGameSupport.h"
#include "ScreenTestSupport.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "core/GImage.h"
#include "gui/markup/GHtmlLayout.h"
#include "support/PictureHash.h"

namespace {

std::string Text(const GString& s) { return std::string(s.CStr()); }

GBaseControl* Box(const char* name, int x, int y) {
    auto* control = new GButton;
    control->SetName(name);
    control->SetAnimator(new BoxAnimator(60, 30));
    control->GetAnimator()->SetPos(int16_t(x), int16_t(y));
    return control;
}

class ClientsQueue : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GInterface root;
    GDialog dialog;
    GClientsNormalState* state = nullptr;
    GClientInfo client;

    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        ASSERT_EQ(root.Init(nullptr, nullptr, nullptr, nullptr, nullptr), 1);
        GControlCollection* controls = dialog.GetControlCollection();
        controls->SetInterface(&root);
        for (const char* name : {"ctClient", "btnContinue", "btnClose", "btnMenu", "btnContinuePlaying", "btnLeft",
                                 "btnRight"})
            controls->AddControl(Box(name, 100, 300));
        for (int i = 0; i < 4; ++i) {
            auto* icon = new GButton;
            icon->SetName(("btnIcon" + std::to_string(i)).c_str());
            auto* animator = new GIconButtonAnimator;
            animator->SetBitmaps(root.GetBitmapStore(), -1);
            animator->SetBounds(GRect(0, 0, 39, 39));
            animator->SetPos(int16_t(100 + 50 * i), 400);
            icon->SetAnimator(animator);
            controls->AddControl(icon);
        }
        state = new GClientsNormalState;
        state->Attach(&dialog, controls);
        dialog.SetStateObject(GDialog::kNormal, state);
        state->Enter();
        client.name = GString("Lady Rose");
        client.respect = 40;
        state->Script().SetClient(&client);
        const std::string script =
            "@COMMON\n#hi\nhi_text\n#bye\nbye_text\n@NO_RESPECT\n#angry\nangry_text\n";
        state->Script().LoadText(script.data(), script.size());
        state->SetNameAvatar();  // "btnContinue" and "btnClose" hidden
    }
    void Queue(const char* name, const char* argument, const char* prefix = "") {
        GScriptCall call;
        call.prefix = GString(prefix);
        call.name = GString(name);
        call.argument = GString(argument);
        state->CompileActions({call}, 0);
    }
    bool Shown(const char* name) { return !dialog.GetControlCollection()->FindControl(name)->IsHidden(); }
    // What each frame said (the texts spoken, '-' for none), and after it
    // 'C' or 'X' while "btnContinue" or "btnClose" shows.
    std::string Frames(int count) {
        std::string trace;
        for (int i = 0; i < count; ++i) {
            const std::string before = Text(state->GetTranscript()) + Text(state->GetLastSpeech());
            state->Update();
            const std::string after = Text(state->GetTranscript()) + Text(state->GetLastSpeech());
            std::string said = after.substr(before.size());
            std::string words;
            for (const char* w : {"hi_text", "bye_text", "angry_text", "hello", "later"})
                if (said.find(w) != std::string::npos) words += (words.empty() ? "" : "+") + std::string(w);
            trace += (words.empty() ? "-" : words) + (Shown("btnContinue") ? "C" : "") +
                     (Shown("btnClose") ? "X" : "") + " ";
        }
        return trace;
    }
};

TEST_F(ClientsQueue, APauseShowsContinueAndTheLineBehindItRunsFirst) {
    Queue("say", "pause,hello");
    Queue("hi", "", "COMMON");
    EXPECT_EQ(Frames(3), "hi_textC -C -C ");
    EXPECT_EQ(state->GetContinueFlag(), 0);
    state->OnControlCommand(dialog.GetControlCollection()->FindControl("btnContinue"));
    EXPECT_EQ(Frames(2), "hello - ");
    EXPECT_TRUE(state->Queue().empty());
    // The bottom buttons wait while calls are queued.
    Queue("bye", "3", "COMMON");
    Frames(1);
    EXPECT_TRUE(dialog.GetControlCollection()->FindControl("btnMenu")->IsDisabled());
    EXPECT_EQ(Frames(4), "- - bye_text - ");
    EXPECT_FALSE(dialog.GetControlCollection()->FindControl("btnMenu")->IsDisabled());
}

TEST_F(ClientsQueue, ADelayCountsOnlyWhileItsCallIsFirst) {
    Queue("message", "2,hello");
    Queue("bye", "1", "COMMON");
    EXPECT_EQ(Frames(6), "- - hello - bye_text - ");
    // A negative delay is none: the queue never halts on it.
    Queue("message", "-5,later");
    Queue("hi", "-5", "COMMON");
    EXPECT_EQ(Frames(3), "later hi_text - ");
}

// Escape is the way out whatever the script does: "Menu" waits while calls
// are queued, Escape leaves as "Menu" would.
TEST_F(ClientsQueue, EscapeLeavesForTheMenuWhileTheCustomerTalks) {
    Queue("say", "pause,hello");
    Queue("hi", "", "COMMON");
    Frames(2);
    ASSERT_TRUE(dialog.GetControlCollection()->FindControl("btnMenu")->IsDisabled());
    dialog.SetNormal();  // the dialog passes keys to its current state
    EXPECT_EQ(dialog.OnKeyUp(0x1B), 1);
    EXPECT_EQ(state->GetLeaveReason(), GClientsNormalState::kLeaveMenu);
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kSlidingOut);
}

TEST_F(ClientsQueue, LeavingOnPauseWaitsForClose) {
    Queue("exit", "pause");
    EXPECT_EQ(Frames(2), "-X -X ");
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kAtRest);
    state->OnControlCommand(dialog.GetControlCollection()->FindControl("btnClose"));
    Frames(1);
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kSlidingOut);
    EXPECT_EQ(state->GetLeaveReason(), GClientsNormalState::kLeaveCustomer);
    EXPECT_TRUE(state->Queue().empty());
}

TEST_F(ClientsQueue, RespectRunningOutEmptiesTheQueueAndTheCustomerTakesOffence) {
    Queue("respect", "-100");
    Queue("bye", "", "COMMON");
    EXPECT_EQ(Frames(11), "- - - - - - - - - - angry_text ");
    EXPECT_EQ(client.respect, 0);
    EXPECT_TRUE(state->Queue().empty());
    EXPECT_EQ(Frames(2), "- - ");
}

TEST_F(ClientsQueue, AReplyBlockWithoutEntriesEndsTheVisit) {
    const std::string script = "@COMMON\n#hi\nhi_text\n";
    state->Script().LoadText(script.data(), script.size());
    Queue("respect", "-100");
    Queue("hi", "", "COMMON");
    Frames(11);
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kSlidingOut);
    EXPECT_TRUE(state->Queue().empty());
    // Nothing offered: "answer" only goes.
    state->SlideIn();
    Queue("answer", "");
    Frames(8);
    EXPECT_TRUE(state->Queue().empty());
}

class ClientsPicker : public ClientsQueue {
protected:
    GProfile profile;

    void SetUp() override {
        ClientsQueue::SetUp();
        state->SetProfile(&profile);
        profile.SelectProfile(GString("Ann"));  // a fresh player's records
        for (int i = 0; i < 8; ++i) {
            GJewelryInfo jewel;
            jewel.id = GString(("j" + std::to_string(i)).c_str());
            jewel.price = 99 + i;
            profile.jewelry.PushBack(jewel);
            profile.conversation.PushBack(jewel.id);
        }
        client.discount = 15;
    }
    GBaseControl* Find(const char* name) { return dialog.GetControlCollection()->FindControl(name); }
    // A customer's script on disk, where the screen reads scripts.
    void WriteScript(const char* name, std::string text) {
        std::string folder = std::string(root.GetInterfaceDir().CStr()) + "SCRIPTS/";
        for (char& c : folder) c = c == '\\' ? '/' : c;
        std::filesystem::create_directories(folder);
        ScrambleData(&text[0], nullptr, uint32_t(text.size()), ScramblerKeys::kDialogueScript);
        ASSERT_EQ(WriteWholeFile((folder + name).c_str(), text.data(), text.size()), 1);
    }
    // A customer the profile knows, with its script.
    GClientInfo* AddClient(const char* id, const char* name, const char* script) {
        GClientInfo info = client;
        info.id = GString(id);
        info.name = GString(name);
        info.script = GString(script);
        info.minPrice = info.maxPrice = -1;
        profile.clients.PushBack(info);
        return &profile.clients[profile.clients.Count() - 1];
    }
};

TEST_F(ClientsPicker, AHeldArrowStepsEveryFourthFrameToTheLastFour) {
    state->ShowJewelIcons(1);
    // 99 less 15 percent is 84.15: $84.
    EXPECT_EQ(Text(state->GetIconPrice(0)), "$84");
    EXPECT_EQ(Text(state->GetIconJewel(3)), "j3");
    EXPECT_TRUE(Find("btnLeft")->IsDisabled());
    EXPECT_FALSE(Find("btnRight")->IsDisabled());

    GBaseControl* right = Find("btnRight");
    right->SetHover(1);
    right->Press();
    state->OnControlCommand(right);
    std::string offsets;
    for (int i = 0; i < 16; ++i) {
        state->Update();
        offsets += std::to_string(state->GetPickerOffset());
    }
    EXPECT_EQ(offsets, "1111222233334444");
    EXPECT_TRUE(Find("btnRight")->IsDisabled());
    EXPECT_EQ(Text(state->GetIconJewel(0)), "j4");
    EXPECT_EQ(Text(state->GetIconPrice(3)), "$90");  // 106 less 15.9

    // The wheel steps back; a jewel the data does not know leaves its slot empty.
    state->OnMouseWheel(0, 0, -120);
    EXPECT_EQ(state->GetPickerOffset(), 3);
    profile.conversation[4] = GString("nosuch");
    state->ShowJewelIcons(1);
    EXPECT_TRUE(state->GetIconJewel(1).IsEmpty());
    EXPECT_TRUE(Find("btnIcon1")->IsHidden());
    EXPECT_FALSE(Find("btnIcon2")->IsHidden());
    state->ShowJewelIcons(0);
    EXPECT_TRUE(Find("btnIcon2")->IsHidden());
}

// The tooltip goes with the picker: when a piece is offered or the picker
// goes, whether the tooltip stood or was still waiting to come in.
TEST_F(ClientsPicker, TheTooltipGoesWithThePickerEvenBeforeItCameIn) {
    const struct {
        const char* how;
        int wait;  // frames of the pointer on the icon
        void (GClientsNormalState::*end)();
    } cases[] = {{"offered at once", 2, &GClientsNormalState::HideJewelIcons},
                 {"offered", GClientsNormalState::kTooltipDelay + 10, &GClientsNormalState::HideJewelIcons},
                 {"picker gone at once", 2, nullptr},
                 {"picker gone", GClientsNormalState::kTooltipDelay + 10, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        state->ShowJewelIcons(1);
        state->ShowJewelTooltip(0);
        for (int i = 0; i < c.wait; ++i) state->Update();
        EXPECT_EQ(state->GetTooltipAlpha(), c.wait > GClientsNormalState::kTooltipDelay ? 255 : 0);
        if (c.end)
            (state->*c.end)();
        else
            state->ShowJewelIcons(0);
        for (int i = 0; i < GClientsNormalState::kTooltipDelay + 10; ++i) state->Update();
        EXPECT_EQ(state->GetTooltipAlpha(), 0);
        EXPECT_EQ(state->GetTooltipFade(), GClientsNormalState::kStill);
    }
}

TEST_F(ClientsPicker, APlayerWhoLeavesStoresWhereTheTalkStoodAndComesBackThere) {
    // One entry to start from: a fresh visit starts at a random one.
    WriteScript("lady.txt", "@COMMON\n#hi\nhi_text\n*fine => LATER.bye\n@LATER\n#bye\nbye_text\n");
    GClientInfo* lady = AddClient("c1", "Lady Rose", "lady.txt");

    ASSERT_EQ(state->StartClient(lady, 1, 1), 1);
    profile.AddVisitedClient(lady->id);  // as the screen's Enter does
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kSlidingIn);
    // The panel comes up in steps of 50, then the first line is spoken.
    std::string said = Frames(8);
    EXPECT_NE(said.find("hi_text"), std::string::npos) << said;
    EXPECT_EQ(Text(state->GetAnswerText(0)), "fine");
    Queue("message", "0,later");
    EXPECT_EQ(Frames(1), "later ");

    // To the menu: the panel goes down and the visit is stored.
    state->OnControlCommand(Find("btnMenu"));
    EXPECT_EQ(state->GetLeaveReason(), GClientsNormalState::kLeaveMenu);
    Frames(8);
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kAtRest);
    EXPECT_EQ(Text(lady->savedPoint), "COMMON.hi");
    EXPECT_EQ(Text(lady->history), Text(state->GetTranscript()));
    EXPECT_TRUE(std::filesystem::exists("PROFILES/profiles.xml"));

    // Opened again, the screen shows the talk so far and speaks the line
    // it stood at once more.
    GDialog again;
    again.GetControlCollection()->SetInterface(&root);
    again.GetControlCollection()->AddControl(Box("ctClient", 100, 300));
    auto* next = new GClientsNormalState;
    next->Attach(&again, again.GetControlCollection());
    again.SetStateObject(GDialog::kNormal, next);
    next->SetProfile(&profile);
    ASSERT_EQ(next->StartClient(lady, 1, 1), 1);
    EXPECT_NE(Text(next->GetTranscript()).find("hi_text"), std::string::npos);
    EXPECT_EQ(Text(next->GetTranscript()).find("later"), std::string::npos);
    ASSERT_EQ(next->Queue().size(), 1u);
    EXPECT_EQ(Text(next->Queue()[0].prefix), "COMMON");
    EXPECT_EQ(Text(next->Queue()[0].name), "hi");
}


// "set_client" hands the talk to another customer where it stands: the
// first customer's place in the talk is forgotten, the other one's script
// speaks on in the same transcript, the visitors' list and the visit count
// follow, and the first customer is gone for the day. An unknown customer
// changes nothing.
TEST_F(ClientsPicker, SetClientHandsTheTalkToAnotherCustomer) {
    WriteScript("lady.txt", "@COMMON\n#hi\nhi_text\n*fine => COMMON.hi\n");
    WriteScript("captain.txt", "@COMMON\n#hello\nhello\n@LATER\n#bye\nbye_text\n");
    profile.clients.Reserve(2);  // the records stay where they are
    GClientInfo* lady = AddClient("c1", "Lady Rose", "lady.txt");
    GClientInfo* captain = AddClient("c2", "Captain Reed", "captain.txt");
    profile.todaysVisitors.Add(lady->id);
    profile.todaysVisitors.Add(GString("c9"));
    ASSERT_EQ(state->StartClient(lady, 1, 1), 1);
    EXPECT_NE(Frames(8).find("hi_text"), std::string::npos);
    EXPECT_EQ(Text(state->GetAnswerText(0)), "fine");
    lady->savedPoint = GString("COMMON.hi");
    lady->scriptInUse = GString("lady.txt");

    Queue("set_client", "nobody");
    EXPECT_EQ(Frames(2), "- - ");
    EXPECT_TRUE(state->Queue().empty());
    EXPECT_EQ(state->GetClient(), lady);
    EXPECT_EQ(Text(lady->savedPoint), "COMMON.hi");

    // Its delay counts first; the jump behind it speaks from the new
    // customer's script.
    Queue("set_client", "2,c2");
    Queue("bye", "", "LATER");
    // The new customer's panel settles (it is up already) before the line.
    EXPECT_EQ(Frames(5), "- - - - bye_text ");
    EXPECT_EQ(state->GetClient(), captain);
    EXPECT_EQ(captain->visits, 1);
    EXPECT_TRUE(ListContains(profile.visitedClients, captain->id));
    EXPECT_EQ(Text(profile.todaysVisitors[0]), "c2");
    EXPECT_EQ(Text(profile.todaysVisitors[1]), "c9");
    // The customer who handed her talk on has had her visit for the day.
    EXPECT_EQ(Text(JoinList(profile.leftToday)), "c1");
    EXPECT_TRUE(lady->savedPoint.IsEmpty());
    EXPECT_TRUE(lady->scriptInUse.IsEmpty());
    EXPECT_NE(Text(state->GetTranscript()).find("hi_text"), std::string::npos);
    EXPECT_NE(Text(state->GetLastSpeech()).find("Captain Reed: bye_text"), std::string::npos);
}

// The store behind the panel is dressed from the upgrades bought, never from
// those only ticked for buying; an upgrade the player's list lacks is not
// bought.
using ClientsDressing = GameAppTest;

TEST_F(ClientsDressing, TheStoreBehindTheCustomerIsDressedFromTheUpgradesBought) {
    ASSERT_TRUE(folder.Ok());
    // The decorations' picture and the front cabinet's.
    WriteTestPack(GInterface::kDefaultFolder, {"DOT0", "FRONT_RIGHT_CAB"});
    StartGame();
    GProfile* profile = Root()->GetProfile();
    const struct {
        const char* id;
        const char* value;
        int background;
    } definitions[] = {{"u1", "", 1}, {"u2", "", 1},  {"u3", "", 1}, {"u4", "lblFlowers", 0},
                       {"u6", "lblRightCabinet", 0}, {"u7", "lblFrontCabinet", 0}};
    for (const auto& d : definitions) {
        GUpgradeInfo info;
        info.id = GString(d.id);
        info.value = GString(d.value);
        info.image = GString("DOT0");
        info.isBackground = d.background;
        profile->upgrades.PushBack(info);
    }
    const struct {
        std::vector<std::string> owned, pending;
        bool listsU3;  // false: the player's list has no "u3" at all
        int picture;
        const char* shown;  // flowers, right cabinet, front cabinet: 1 shown, 0 hidden
    } rows[] = {
        {{}, {"u1", "u3", "u4", "u6", "u7"}, true, 200, "000"},
        {{"u3"}, {}, true, 205, "000"},
        {{"u1", "u3", "u4"}, {}, true, 207, "100"},
        {{"u1", "u3"}, {}, false, 206, "000"},
        {{"u6"}, {}, true, 200, "010"},
        {{"u6", "u7"}, {}, true, 200, "001"},
    };
    for (const auto& row : rows) {
        auto flags = [&](const std::vector<std::string>& set) {
            GArray<GUpgradeState> list;
            for (const auto& d : definitions) {
                if (!row.listsU3 && std::string(d.id) == "u3") continue;
                GUpgradeState state;
                state.id = GString(d.id);
                state.bought = std::find(set.begin(), set.end(), d.id) != set.end();
                list.PushBack(state);
            }
            return list;
        };
        profile->ownedUpgrades = flags(row.owned);
        profile->pendingUpgrades = flags(row.pending);
        GDialog dialog;
        GControlCollection* controls = dialog.GetControlCollection();
        controls->SetInterface(Root());
        controls->AddControl(Box("ctClient", 0, 236));
        auto* background = new NotedBackground;
        auto* backdrop = new GBackground;
        backdrop->SetName("Background");
        backdrop->SetAnimator(background);
        controls->AddControl(backdrop);
        std::vector<GBaseControl*> labels;
        for (const char* name : {"lblFlowers", "lblRightCabinet", "lblFrontCabinet"}) {
            labels.push_back(Box(name, 0, 0));
            controls->AddControl(labels.back());
        }
        auto* state = new GClientsNormalState;
        state->Attach(&dialog, controls);
        dialog.SetStateObject(GDialog::kNormal, state);
        state->Enter();
        EXPECT_EQ(background->loaded, std::vector<int>{row.picture}) << row.picture;
        std::string shown;
        for (GBaseControl* label : labels) shown += label->IsHidden() ? "0" : "1";
        EXPECT_EQ(shown, row.shown) << row.picture;
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

}  // namespace

// The talk on the demo's customer screen: lines laid out and drawn on their
// own show what the whole talk drawn afresh shows, and a visit that begins
// the talk anew shows only the new talk.
class ClientsTalk : public ScreenGame {
protected:
    GClientInfo* hazel = nullptr;

    // The customer screen with Hazel coming in to her greeting.
    GClientsNormalState* OpenForHazel() {
        root->LoadClients();
        hazel = profile->FindClient(GString("hazel"));
        if (!hazel) return nullptr;
        profile->todaysVisitors.Clear();
        profile->todaysVisitors.Add(hazel->id);
        hazel->nextPoint = GString("COMMON.hello");
        return Open<GClientsNormalState>("new_customer.xml", "NewCustomer");
    }
};

TEST_F(ClientsTalk, EveryLineShowsWhatTheWholeTalkDrawnAfreshShows) {
    auto* state = OpenForHazel();
    ASSERT_NE(state, nullptr);
    Frames(20);
    auto* box = dynamic_cast<GTtfHtmlBox*>(Control("hbHTML"));
    ASSERT_NE(box, nullptr);
    GStTtfHtmlViewAnimator* view = box->GetMainView()->GetHtmlAnimator();
    const GHtmlLayout& layout = *box->GetMainView()->GetLayout();
    // The page holds the talk with its newest line as spoken (it fades when
    // the next one comes); drawn afresh it looks the same.
    auto check = [&](const char* when) {
        Frames(1);
        const std::string page = layout.GetText(), head = "<BODY> " + Text(state->GetTranscript()), end = " </BODY>";
        ASSERT_EQ(page.compare(0, head.size(), head), 0) << when;
        ASSERT_GE(page.size(), head.size() + end.size());
        ASSERT_EQ(page.substr(page.size() - end.size()), end) << when;
        const std::string newest = page.substr(head.size(), page.size() - head.size() - end.size());
        EXPECT_EQ(Text(FadedSpeechMarkup(GString(newest.c_str()))), Text(state->GetLastSpeech())) << when;
        const uint64_t shown = PictureHash(*view->GetImage());
        const int scroll = view->GetScroll();
        EXPECT_EQ(layout.LineTopFrom(scroll), scroll) << when << ": the top line is cut";
        box->SetTextScrollToEnd(GString(page.c_str()));
        Frames(1);
        EXPECT_EQ(view->GetScroll(), scroll) << when;
        EXPECT_EQ(PictureHash(*view->GetImage()), shown) << when;
    };
    check("greeting");
    const char* const said[] = {"Good morning! Is the ring with the ruby still here?",
                                "It is, and \xC3\x89mile set it himself.", "She turns the ring in the light."};
    for (int i = 0; i < 24; ++i) {
        state->Talk().AppendSpeech(GString(i % 3 == 2 ? "" : "Hazel Brook"), GString(said[i % 3]), i % 3);
        if (i % 4 == 3) check(("line " + std::to_string(i)).c_str());
    }
    EXPECT_GT(view->GetScroll(), 0);

    // The next visit begins the talk anew.
    hazel->nextPoint = GString("COMMON.hello");
    ASSERT_EQ(state->StartClient(hazel, 1, 1), 1);
    Frames(10);
    for (const char* line : said) EXPECT_EQ(std::string(state->GetTranscript().CStr()).find(line), std::string::npos);
    check("a new talk");
    EXPECT_EQ(std::string(layout.GetText()).find("ruby"), std::string::npos);
    EXPECT_EQ(view->GetScroll(), 0);
}

// The talk box lays out no more than its bound, however long the talk: a
// stored talk of megabytes, and one that grows line by line past it, show
// their newest lines, from the start of a line, with the newest one whole.
TEST_F(ClientsTalk, TheTalkBoxLaysOutNoMoreThanItsBound) {
    constexpr size_t kMost = GClientsNormalState::kMostTalkChars;
    auto* state = OpenForHazel();
    ASSERT_NE(state, nullptr);
    Frames(20);
    auto* box = dynamic_cast<GTtfHtmlBox*>(Control("hbHTML"));
    ASSERT_NE(box, nullptr);
    const GHtmlLayout& layout = *box->GetMainView()->GetLayout();
    auto check = [&](const std::string& when) {
        Frames(1);
        const std::string page = layout.GetText(), transcript = Text(state->GetTranscript()),
                          newest = Text(state->GetLastSpeech()), head = "<BODY> ", end = " </BODY>";
        ASSERT_LE(page.size(), head.size() + kMost + end.size()) << when;
        ASSERT_EQ(page.compare(0, head.size(), head), 0) << when;
        ASSERT_EQ(page.substr(page.size() - end.size()), end) << when;
        const std::string shown = page.substr(head.size(), page.size() - head.size() - end.size());
        // The newest line as spoken (it fades when the next one comes), after
        // the earlier lines that the page has room for.
        const size_t split = newest.empty() ? shown.size() : shown.rfind("<F ");
        ASSERT_NE(split, std::string::npos) << when;
        EXPECT_EQ(Text(FadedSpeechMarkup(GString(shown.substr(split).c_str()))), newest) << when;
        const std::string earlier = shown.substr(0, split);
        EXPECT_GT(earlier.size(), kMost / 4) << when;
        EXPECT_EQ(earlier.compare(0, 3, "<F "), 0) << when;
        ASSERT_GE(transcript.size(), earlier.size()) << when;
        EXPECT_EQ(transcript.compare(transcript.size() - earlier.size(), earlier.size(), earlier), 0) << when;
    };

    // A stored talk of 4 MB, as a record read from a file saved before
    // records held their talk to GProfile::kMaxTranscript characters has it.
    std::string stored;
    const std::string line = "<F c=6b6b6b s=12 n=TIMES.TTF> Hazel Brook: " + std::string(40000, 'w') + "</F><BR>";
    while (stored.size() < (size_t(4) << 20)) stored += line;
    hazel->savedPoint = GString("COMMON.hello");
    hazel->nextPoint.Clear();
    profile->StoreVisitorState(hazel);
    profile->GetVisitor(hazel->name)->history = GString(stored.c_str());
    ASSERT_EQ(state->StartClient(hazel, 0, 1), 1);
    ASSERT_GT(state->GetTranscript().Length(), stored.size() - 1);
    check("a stored talk");

    // A talk that grows by long lines.
    const std::string said(30000, 's');
    for (int i = 0; i < 40; ++i) {
        state->Talk().AppendSpeech(GString("Hazel Brook"), GString(said.c_str()), kSpeakerCustomer);
        check("line " + std::to_string(i));
    }
}

// The picker's tooltip stands above the icon under the pointer, wholly on
// the screen for every slot, the rightmost ones included.
TEST_F(ClientsTalk, ThePickersTooltipStaysOnTheScreenAboveEveryIcon) {
    auto* state = OpenForHazel();
    ASSERT_NE(state, nullptr);
    ASSERT_GE(profile->jewelry.Count(), uint32_t(GClientsNormalState::kPickerSlots));
    profile->conversation.Clear();
    for (uint32_t i = 0; i < uint32_t(GClientsNormalState::kPickerSlots); ++i)
        profile->conversation.PushBack(profile->jewelry[i].id);
    state->ShowJewelIcons(1);
    Frames(60);  // the picker comes up
    GBaseControl* tooltip = Control("ctToolTip");
    GBaseControl* frame = Control("lblToolTip");
    ASSERT_NE(tooltip, nullptr);
    ASSERT_NE(frame, nullptr);
    for (int slot = 0; slot < GClientsNormalState::kPickerSlots; ++slot) {
        GBaseControl* icon = Control(("btnIcon" + std::to_string(slot)).c_str());
        ASSERT_NE(icon, nullptr);
        ASSERT_FALSE(icon->IsHidden()) << slot;
        int x = 0, y = 0;
        Centre(icon, &x, &y);
        state->OnPointerMove(x, y);
        Frames(GClientsNormalState::kTooltipDelay + 10);
        EXPECT_EQ(state->GetTooltipAlpha(), 255) << slot;
        EXPECT_FALSE(state->GetTooltipText().IsEmpty()) << slot;
        GPoint a, b, iconTop, iconBottom;
        frame->GetAnimator()->GetBoundsCorners(a, b);
        icon->GetAnimator()->GetBoundsCorners(iconTop, iconBottom);
        EXPECT_GE(a.x, 0) << slot;
        EXPECT_LT(b.x, 800) << slot;
        EXPECT_LE(b.y, iconTop.y) << slot;
        EXPECT_LE(a.x, x) << slot;  // over the icon under the pointer
        EXPECT_GE(b.x, x) << slot;
    }
}


// The first customer's tutorial ("Show a piece...") comes while she is
// there and asks for a piece, over her panel with the picker up, and once.
TEST_F(ClientsTalk, TheFirstCustomersTutorialComesWhenSheAsksForAPiece) {
    profile->tutorialFlags[GProfile::kFlagTutorialsOn] = 1;
    profile->tutorialFlags[GClientsNormalState::kTutorialCustomer] = 0;
    auto* state = OpenForHazel();
    ASSERT_NE(state, nullptr);
    // Her greeting asks: the picker comes up and the page over it.
    ASSERT_TRUE(FramesUntilTop("Tutorial_client", 60));
    EXPECT_TRUE(state->IsPickerShown());
    EXPECT_NE(state->GetClient(), nullptr);
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kAtRest);
    EXPECT_EQ(profile->tutorialFlags[GClientsNormalState::kTutorialCustomer], 1);
    root->PostCommandList("cmCloseTop");
    ASSERT_TRUE(FramesUntilTop("NewCustomer", 30));
    // The picker shown again brings it no more.
    state->ShowJewelIcons(0);
    state->ShowJewelIcons(1);
    Frames(10);
    EXPECT_EQ(TopName(), "NewCustomer");
}

// After a sale she wishes for nothing more: the tooltip's text is one line
// without the match, and stands in the middle of the frame, as the two
// lines do, not over an empty second line.
TEST_F(ClientsTalk, ATooltipWithOrWithoutTheMatchStandsInTheMiddleOfItsFrame) {
    auto* state = OpenForHazel();
    ASSERT_NE(state, nullptr);
    profile->conversation.Clear();
    profile->conversation.PushBack(profile->jewelry[0].id);
    state->ShowJewelIcons(1);
    Frames(30);
    auto* text = dynamic_cast<GStTtfTextLabelAnimator*>(Control("lblText")->GetAnimator());
    GCAnimator* frame = Control("lblToolTip")->GetAnimator();
    ASSERT_NE(text, nullptr);
    for (bool wish : {true, false}) {
        SCOPED_TRACE(wish);
        hazel->wishedJewelry = wish ? profile->jewelry[0].id : GString();
        state->ShowJewelTooltip(0);
        const std::string shown = Text(state->GetTooltipText());
        EXPECT_EQ(shown.find("\\n") != std::string::npos, wish) << shown;
        ASSERT_NE(text->GetImage(), nullptr);
        const GRect box = frame->GetBounds();
        const int middle = text->GetPos().y + text->GetImage()->Height() / 2;
        EXPECT_NEAR(middle, box.top + box.Height() / 2, 1);
    }
}

// A name stays inside every caption of the customer screen that shows it:
// under her portrait (clear of the panel's border and of the talk page) and
// in the answers, whose text wraps on the button's face and ends in an
// ellipsis where the face has no more room. A name of the length the
// customers' reader lets through, a long one of many words, and the demo's.
TEST_F(ClientsTalk, TheCustomersNameStaysInsideItsCaptions) {
    std::string words;
    while (words.size() + 6 <= GProfile::kLongestClientName) words += "Hazel ";
    const std::string names[] = {"Professor Quill", std::string(GProfile::kLongestClientName, 'H'), words};
    auto* state = OpenForHazel();
    ASSERT_NE(state, nullptr);
    Frames(20);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // She comes in again to her greeting, whose answers ask her what she
        // is looking for, by name.
        hazel->name = GString(name.c_str());
        hazel->nextPoint = GString("COMMON.hello");
        ASSERT_EQ(state->StartClient(hazel, 1, 1), 1);
        Frames(40);
        auto* label = dynamic_cast<GStTtfTextLabelAnimator*>(Control("lblName")->GetAnimator());
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->GetImage(), nullptr);
        EXPECT_EQ(Text(label->GetText()), name);
        // The panel's border ends at column 15, the talk page starts at 150.
        const GRect ink = OpaqueIn(label->GetImage(), 0, label->GetImage()->Height() - 1, kInk);
        const GRect at = Placed(label->GetSprite(), label->GetImage());
        EXPECT_GE(at.left + ink.left, 15 + 5) << "at the panel's border";
        EXPECT_LE(at.left + ink.right, 150 - 10) << "at the talk page";
        if (name == names[0]) {
            // A name of the demo's length is shown whole.
            int whole = 0, high = 0;
            label->MeasureString(GString(name.c_str()), &whole, &high);
            EXPECT_EQ(label->GetImage()->Width(), whole);
        }

        int named = 0;
        for (int k = 0; k < 3; ++k) {
            auto* answer = dynamic_cast<GStTtfButtonAnimator*>(Control(("btnAnswer" + std::to_string(k)).c_str())
                                                                   ->GetAnimator());
            ASSERT_NE(answer, nullptr);
            if (Text(answer->GetText()).find(name.substr(0, 10)) == std::string::npos) continue;
            ++named;
            // The caption and its white edge on the face, clear of its rim.
            const GImage* picture = root->GetBitmapStore()->GetBitmap(answer->GetSprite()->BitmapIndex());
            ASSERT_NE(picture, nullptr);
            const GRect body = OpaqueIn(picture, 0, picture->Height() - 1, kBody);
            const GRect place = Placed(answer->GetSprite(), picture);
            const GRect face(int16_t(place.left + body.left + 3), int16_t(place.top + body.top + 3),
                             int16_t(place.left + body.right - 3), int16_t(place.top + body.bottom - 3));
            for (GStTtfTextLabelAnimator* caption : {&answer->Caption(), &answer->Edge()}) {
                const GImage* image = caption->GetImage();
                ASSERT_NE(image, nullptr);
                const GRect shown = Placed(caption->GetSprite(), image);
                const GRect glyphs = OpaqueIn(image, 0, image->Height() - 1, kInk);
                EXPECT_GE(shown.left + glyphs.left, face.left) << k;
                EXPECT_LE(shown.left + glyphs.right, face.right) << k;
                EXPECT_GE(shown.top + glyphs.top, face.top) << k;
                EXPECT_LE(shown.top + glyphs.bottom, face.bottom) << k;
            }
        }
        EXPECT_GT(named, 0) << "no answer holds her name";
    }
}
