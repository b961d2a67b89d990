// The game screen on the demo data: the message fader frame by frame, its
// queue and the kinds that end in a restart or a game over; the level
// number; tutorials counted down; lives for a score that rises past a
// multiple of 100000; a level with more targets than the HUD has bars; the
// heart that beats when a life is lost or a level load brings one; a level
// that looks the same when it starts again.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GDibImage.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/app/GFieldEventHandler.h"
#include "game/app/GHallOfFame.h"
#include "game/app/GOverButtonAnimators.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelList.h"
#include "game/play/GTargetIndicator.h"
#include "game/start/GGameApplication.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GCommand.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "support/FileText.h"
#include "DemoGameSupport.h"

namespace {

// The game screen on top of the game started over the demo data, the
// first level loaded.
class GameScreen : public DemoGame {
protected:
    GProfile* Profile() const { return profile; }

    // The first level again from its start, its tutorials queued.
    void StartLevel() { ASSERT_EQ(screen->LoadLevel(0, 0, 0, 0), 1); }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) screen->Tick();
    }
    std::string Text(const char* control) {
        auto* label = dynamic_cast<GTextLabel*>(screen->GetControlCollection()->FindControl(control));
        return label ? std::string(label->GetText().CStr()) : std::string("(none)");
    }
    std::string MessageText() { return Text("lblMessage"); }
    int MessageVisible() {
        GTextLabel* label = screen->GetMessageLabel();
        return label && !label->IsHidden();
    }
};

// The music follows the dialog on top: the game's over the level, and over
// the help and statistics pages shown on it; the interface's over any other
// dialog, unless music is off.
TEST_F(GameScreen, MusicFollowsTheTopDialog) {
    auto show = [&](const char* file) {
        root->PostCommandList(("cmShowDialog(" + std::string(file) + ")").c_str());
        Frames(2);
    };
    auto close = [&] {
        app->PopDialog();
        Frames(2);
    };
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicGame);
    for (const char* file : {"help.xml", "statistic.xml"}) {
        show(file);
        EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicGame) << file;
        EXPECT_TRUE(platform.cursorShown);
        close();
        EXPECT_EQ(TopName(), GGameApplication::kGameScreenName);
    }
    show("local_menu.xml");
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicInterface);
    close();
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicGame);
    root->EnableMusic(0);
    show("local_menu.xml");
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicGame);  // no switch while disabled
}

TEST_F(GameScreen, TheMessageFadesInHoldsAndFadesOutFrameByFrame) {
    StartLevel();
    const GString text("Well done");
    screen->ShowMessage(GGameScreen::kMessageText, &text);
    EXPECT_EQ(MessageText(), "Well done");
    std::vector<int> alphas;
    for (int i = 0; i < 70; ++i) {
        screen->Tick();
        alphas.push_back(screen->GetMessageAlpha());
        if (i == 0) {
            EXPECT_TRUE(MessageVisible());
        }
    }
    std::vector<int> expected{0};
    for (int a = 25; a <= 250; a += 25) expected.push_back(a);  // 10 frames rising
    expected.push_back(255);
    expected.insert(expected.end(), 47, 255);                    // held
    for (int a = 230; a >= 5; a -= 25) expected.push_back(a);   // 10 frames falling
    expected.push_back(0);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(screen->GetMessagePhase(), GGameScreen::kPhaseEnd);
    EXPECT_TRUE(MessageVisible());
    screen->Tick();
    EXPECT_EQ(screen->GetMessagePhase(), GGameScreen::kPhaseIdle);
    EXPECT_FALSE(MessageVisible());
    EXPECT_EQ(MessageText(), "");
}

TEST_F(GameScreen, AMessageWhileOneFadesWaitsAndKindZeroDropsThemAll) {
    StartLevel();
    const GString first("First"), second("Second"), third("Third");
    screen->ShowMessage(GGameScreen::kMessageText, &first);
    Ticks(5);
    screen->ShowMessage(GGameScreen::kMessageText, &second);
    ASSERT_EQ(screen->GetMessageQueue().Count(), 1u);
    EXPECT_EQ(MessageText(), "First");
    Ticks(70 - 5);
    EXPECT_EQ(MessageText(), "First");
    screen->Tick();  // the end of the first shows the next at once
    EXPECT_EQ(screen->GetMessagePhase(), GGameScreen::kPhaseShow);
    EXPECT_EQ(MessageText(), "Second");
    EXPECT_EQ(screen->GetMessageQueue().Count(), 0u);

    screen->ShowMessage(GGameScreen::kMessageText, &third);
    EXPECT_EQ(screen->GetMessageQueue().Count(), 1u);
    Ticks(3);
    screen->ShowMessage(GGameScreen::kMessageNone);
    EXPECT_EQ(screen->GetMessagePhase(), GGameScreen::kPhaseIdle);
    EXPECT_EQ(screen->GetMessageAlpha(), 0);
    EXPECT_EQ(screen->GetMessageQueue().Count(), 0u);
    EXPECT_EQ(MessageText(), "");
    EXPECT_FALSE(MessageVisible());
    Ticks(80);
    EXPECT_EQ(screen->GetMessagePhase(), GGameScreen::kPhaseIdle);
}

TEST_F(GameScreen, TryAgainCostsALifeAndGameOverStartsAfreshAtTheEndOfTheFade) {
    StartLevel();
    Profile()->name = GString("Tester");
    Profile()->lives = 2;
    Profile()->levelScore = 700;
    Profile()->score = 5000;
    screen->ShowMessage(GGameScreen::kMessageTryAgain);
    EXPECT_EQ(MessageText(), "Try again!");
    Ticks(72);
    EXPECT_EQ(Profile()->lives, 1);
    EXPECT_EQ(Text("lblLife"), "1");
    EXPECT_EQ(Profile()->levelScore, 700);
    EXPECT_GT(Root()->GetCommandInvoker()->QueueCount(), 0);

    screen->ShowMessage(GGameScreen::kMessageGameOver);
    EXPECT_EQ(MessageText(), "Game over");
    Ticks(72);
    EXPECT_EQ(Profile()->lives, 3);
    EXPECT_EQ(Text("lblLife"), "0");
    EXPECT_EQ(Profile()->score, 0);
    EXPECT_EQ(Profile()->levelScore, 0);
    // The finished game's score, the lost level's with it, is kept on disk.
    GHallOfFame stored;
    stored.Load(nullptr);
    EXPECT_EQ(stored.GetBestScore(GString("Tester")), 5700u);
}

TEST_F(GameScreen, TheLevelLabelCountsRoomsInThreesOfStages) {
    screen->SetLevelNumber(1, 2, 4);
    EXPECT_EQ(Text("lblLevel"), "6-5");
    ASSERT_EQ(screen->LoadLevel(0, 0, 1, 0), 1);
    EXPECT_EQ(Text("lblLevel"), "1-2");
    EXPECT_EQ(Profile()->level, 1);
}

// The menu button's caption lies on its white edge, as on every button: a
// pixel both cover shows the caption's colour.
TEST_F(GameScreen, TheMenuButtonsCaptionLiesOnItsEdge) {
    auto* menu = dynamic_cast<GStTtfButtonAnimator*>(screen->GetControlCollection()->FindControl("btnMenu")->GetAnimator());
    ASSERT_NE(menu, nullptr);
    GBitmapStore* store = root->GetBitmapStore();
    const GSprite* caption = menu->Caption().GetSprite();
    const GSprite* edge = menu->Edge().GetSprite();
    const GImage* ink = store->GetBitmap(caption->BitmapIndex());
    const GImage* white = store->GetBitmap(edge->BitmapIndex());
    ASSERT_TRUE(ink && white && ink->Alpha() && white->Alpha());
    Frames(2);
    screen->RepaintDirty(1);
    GRect at, below;
    GScreen::PlaceSprite(*caption, *ink, at);
    GScreen::PlaceSprite(*edge, *white, below);
    GDibImage* back = app->GetBackBuffer();
    back->Lock();
    int both = 0;
    for (int y = at.top; y <= at.bottom; ++y)
        for (int x = at.left; x <= at.right; ++x) {
            if (y < below.top || y > below.bottom || x < below.left || x > below.right) continue;
            if (ink->Alpha()[size_t(y - at.top) * ink->Width() + size_t(x - at.left)] != 0 ||
                white->Alpha()[size_t(y - below.top) * white->Width() + size_t(x - below.left)] != 0)
                continue;
            ++both;
            const uint8_t* pixel = back->Pixels() + y * back->Stride() + x * 3;  // B, G, R
            EXPECT_EQ(pixel[0] | pixel[1] << 8 | pixel[2] << 16, 0x102040) << x << "," << y;
        }
    back->Unlock();
    EXPECT_GT(both, 10);
}

TEST_F(GameScreen, TutorialsAreRaisedWhenTheirFramesRunOutAndNeverWithNone) {
    StartLevel();
    // The first level queues the first help and the goal.
    const GArray<GTutorialEvent>& events = screen->GetTutorialEvents();
    ASSERT_EQ(events.Count(), 2u);
    EXPECT_EQ(events[0].type, 0);
    EXPECT_EQ(events[0].frames, 70);
    EXPECT_EQ(events[1].type, 7);
    EXPECT_EQ(events[1].frames, 60);
    for (auto [type, frames] : {std::pair{8, 1}, {-1, 1}, {0, -1}}) EXPECT_EQ(screen->AddTutorialEvent(type, frames), 0);

    Root()->SetHelpMode(0);
    Profile()->tutorialFlags[GProfile::kFlagTutorialsOn] = 1;
    Profile()->tutorialFlags[2] = Profile()->tutorialFlags[3] = 0;
    EXPECT_EQ(screen->AddTutorialEvent(3, 0), 1);
    screen->Tick();
    EXPECT_EQ(events.Count(), 2u);
    EXPECT_EQ(Root()->GetHelpMode(), 0);
    EXPECT_EQ(Profile()->tutorialFlags[3], 0);

    EXPECT_EQ(screen->AddTutorialEvent(2, 1), 1);
    screen->Tick();
    EXPECT_EQ(events.Count(), 2u);
    EXPECT_EQ(Root()->GetHelpMode(), 2);
    EXPECT_EQ(events[0].frames, 68);
}

TEST_F(GameScreen, ALifeForEachRisePastAHundredThousandAndNoneFromALoad) {
    StartLevel();
    Profile()->lives = 3;
    struct Case {
        int score, lives;
    };
    for (const Case& c : {Case{0, 3}, {99999, 3}, {100000, 4}, {100000, 4}, {150000, 4}, {90000, 4}, {100000, 5},
                          {310000, 7}}) {
        SCOPED_TRACE(c.score);
        screen->SetScores(c.score);
        EXPECT_EQ(Profile()->lives, c.lives);
        EXPECT_EQ(Text("lblScores"), std::to_string(c.score));
    }
    Profile()->lives = 3;
    screen->SetScores(1999999999);
    EXPECT_EQ(Text("lblScores"), "999999999");
    // A restart keeps the score and shows it without a life for it.
    Profile()->lives = 2;
    Profile()->levelScore = 300000;
    ASSERT_EQ(screen->LoadLevel(0, 0, 0, 1), 1);
    EXPECT_EQ(Profile()->lives, 2);
    EXPECT_EQ(Profile()->levelScore, 300000);
    EXPECT_EQ(Text("lblScores"), "300000");
    screen->SetScores(300500);
    EXPECT_EQ(Profile()->lives, 2);
    // A load without kept scores starts from 0.
    ASSERT_EQ(screen->LoadLevel(0, 0, 0, 0), 1);
    EXPECT_EQ(Profile()->levelScore, 0);
    EXPECT_EQ(Text("lblScores"), "0");
}

// A won level's closing explosions pay its end bonus: the score and its
// life take it at once, the HUD only as the statistics count it up.
TEST_F(GameScreen, TheEndBonusShowsInTheHudOnlyAsTheStatisticsCountIt) {
    StartLevel();
    Profile()->lives = 3;
    screen->SetScores(99900);
    Profile()->levelBonus = 300;
    screen->SetScores(100200);
    EXPECT_EQ(Profile()->lives, 4);
    struct Case {
        int counted;
        const char* shown;
    };
    for (const Case& c : {Case{0, "99900"}, {150, "100050"}, {300, "100200"}, {400, "100200"}}) {
        screen->ShowBonusCounted(c.counted);
        EXPECT_EQ(Text("lblScores"), c.shown) << c.counted;
    }
    // The next level counts from nothing held.
    StartLevel();
    screen->SetScores(50);
    EXPECT_EQ(Text("lblScores"), "50");
}

TEST_F(GameScreen, TheTargetBarsShowWhatIsStillNeededAndALevelWithFourTargetsIsRefused) {
    StartLevel();
    EXPECT_EQ(Text("lblColor0"), "12");
    EXPECT_EQ(Text("lblColor1"), "");
    screen->SetTargetProgress(0, 5, 12, 0);
    EXPECT_EQ(Text("lblColor0"), "7");
    screen->SetTargetProgress(0, 14, 12, 0);
    EXPECT_EQ(Text("lblColor0"), "0");
    // Targets the HUD has no bar for change nothing.
    screen->SetTargetProgress(3, 1, 5, 0);
    screen->SetTargetProgress(-1, 1, 5, 0);

    // The first level again, with four targets.
    const std::string path = "800x600/GAME/LEVELS/r1s1l1.xml";
    std::string text = FileText(path);
    ASSERT_FALSE(text.empty());
    DescrambleData(text.data(), nullptr, uint32_t(text.size()), ScramblerKeys::kLevelXml);
    const size_t at = text.find("<targets ");
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find("/>", at);
    ASSERT_NE(end, std::string::npos);
    text.replace(at, end + 2 - at, R"(<targets colors="0,1,2,0" balls="3,3,3,3" total="4,4,4,4"/>)");
    ScrambleData(text.data(), nullptr, uint32_t(text.size()), ScramblerKeys::kLevelXml);
    ASSERT_EQ(WriteWholeFile(path.c_str(), text.data(), text.size()), 1);
    Profile()->level = 1;
    Profile()->levelScore = 40;
    ASSERT_EQ(screen->LoadLevel(0, 0, 1, 1), 1);  // another level first, so the file is read again
    platform.alerts.clear();
    EXPECT_EQ(screen->LoadLevel(0, 0, 0, 0), 0);
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("4 targets"), std::string::npos) << platform.alerts[0];
    // The HUD and the profile stay as they were.
    EXPECT_EQ(Profile()->level, 1);
    EXPECT_EQ(Profile()->levelScore, 40);
    EXPECT_EQ(Text("lblLevel"), "1-2");
}

TEST_F(GameScreen, TheHeartBeatsForALostLifeAndForALoadOnlyWhenALifeIsPending) {
    StartLevel();
    auto* heart = dynamic_cast<GAnimatedStaticLabel*>(
        screen->GetControlCollection()->FindControl("lblHeartAnim")->GetAnimator());
    ASSERT_NE(heart, nullptr);
    EXPECT_TRUE(heart->IsExternalSprite());  // one of the pool's
    const GSprite* sprite = heart->GetSprite();
    const int rest = heart->GetFirstFrame(), frames = heart->GetLastFrame() - rest + 1;
    ASSERT_GT(frames, 1);
    EXPECT_TRUE(sprite->visible);
    // The frame the heart shows after each tick, from its rest frame.
    auto beat = [&](int ticks) {
        std::vector<int> shown;
        for (int i = 0; i < ticks; ++i) {
            screen->Tick();
            shown.push_back(sprite->BitmapIndex() - rest);
        }
        return shown;
    };
    // Its runs as the label sets them, each ending at rest.
    std::vector<int> beating;
    for (int run = 0; run < heart->GetCount(); ++run)
        for (int frame = 0; frame < frames; ++frame)
            beating.insert(beating.end(), size_t(heart->GetDelay() + 2), frame);
    beating.erase(beating.begin());
    beating.push_back(0);
    const std::vector<int> still(beating.size(), 0);

    EXPECT_EQ(beat(int(still.size())), still);
    screen->GetEventHandler()->OnLevelLost();
    EXPECT_EQ(Profile()->lives, 2);
    EXPECT_EQ(beat(int(beating.size())), beating);
    EXPECT_FALSE(heart->IsPlaying());

    Profile()->extraLifeNews = 0;
    StartLevel();
    EXPECT_EQ(beat(int(still.size())), still);
    Profile()->extraLifeNews = 1;
    StartLevel();
    EXPECT_EQ(Profile()->extraLifeNews, 0);
    EXPECT_EQ(beat(int(beating.size())), beating);
}

// A level background that cannot be read (cut short here) is logged and
// leaves the screen black under the field, not the screen shown before.
TEST_F(GameScreen, ALevelBackgroundThatCannotBeReadLeavesTheScreenBlack) {
    const std::string folder = ResolvePath(GGameScreen::kLevelFolder);
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int cut = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("Data", 0) != 0) continue;
        ASSERT_EQ(1, WriteWholeFile((folder + "/" + name).c_str(), "JPM", 3));
        ++cut;
    }
    closedir(dir);
    ASSERT_GT(cut, 0);
    StartLevel();
    auto* animator = dynamic_cast<GStBackgroundAnimator*>(
        screen->GetControlCollection()->FindControl("Background")->GetAnimator());
    ASSERT_NE(animator, nullptr);
    ASSERT_GE(animator->GetSlot(), 0);
    EXPECT_EQ(animator->GetBounds().Width(), GGameScreen::kScreenWidth);
    EXPECT_EQ(animator->GetBounds().Height(), GGameScreen::kScreenHeight);
    const GImage* image = root->GetBitmapStore()->GetBitmap(root->GetBitmapStore()->GetBitmapCount() + animator->GetSlot());
    ASSERT_NE(image, nullptr);
    for (int y : {0, 299, 599})
        for (int x : {0, 400, 799})
            for (int c = 0; c < 3; ++c) EXPECT_EQ(image->Pixels()[y * image->Stride() + x * 3 + c], 0);
    EXPECT_NE(FileText(GHtmlLog::kDefaultName).find("cannot be read"), std::string::npos);
}

// A level looks the same at each of its starts: lost and started again
// from the "Try again" page, which still covers the screen while the level
// is set up under it, its target indicators play their start as at the
// first start and end hidden, and the picture where they lie is the same.
TEST_F(GameScreen, ALevelStartedAgainUnderTheTryAgainPageLooksAsAtItsFirstStart) {
    struct Indicator {
        int visible, frame, alpha;
        bool operator==(const Indicator& o) const {
            return visible == o.visible && frame == o.frame && alpha == o.alpha;
        }
    };
    struct Look {
        std::vector<Indicator> indicators;
        std::vector<uint8_t> pixels;  // where the indicators lie
        int startFrames = 0;
    };
    GBitmapStore* store = root->GetBitmapStore();
    const auto look = [&](Look& out) {
        // The start plays out: the chains come once it is over.
        while (Field()->GetState() == GGameField::kStateSetUp && out.startFrames < 300) Frames(1), ++out.startFrames;
        ASSERT_EQ(Field()->GetState(), GGameField::kStatePlaying);
        screen->RepaintDirty(1);
        GDibImage* back = app->GetBackBuffer();
        back->Lock();
        for (int i = 0; i < Field()->IndicatorCount(); ++i) {
            const GTargetIndicator* indicator = Field()->Indicator(i);
            const GPoolSprite* sprite = indicator->Sprite();
            ASSERT_NE(sprite, nullptr);
            out.indicators.push_back({sprite->visible, sprite->BitmapIndex(), sprite->alpha});
            const GImage* idle = store->GetBitmap(indicator->GetIdleBitmap());
            ASSERT_NE(idle, nullptr);
            GRect at;  // the idle ring's place, whatever the sprite shows
            GScreen::PlaceSprite(*sprite, *idle, at);
            for (int y = at.top; y <= at.bottom; ++y)
                out.pixels.insert(out.pixels.end(), back->Pixels() + y * back->Stride() + at.left * 3,
                                  back->Pixels() + y * back->Stride() + (at.right + 1) * 3);
        }
        back->Unlock();
    };
    Profile()->lives = 3;
    ASSERT_EQ(screen->LoadLevel(0, 1, 0, 0), 1);  // 2-1: two targets on a grey field
    ASSERT_TRUE(Levels()->GetLevelData()->GetGreyFlag());
    Look first;
    ASSERT_NO_FATAL_FAILURE(look(first));
    ASSERT_EQ(first.indicators.size(), 2u);
    EXPECT_GT(first.startFrames, 40);  // the indicators pulsed
    for (const Indicator& indicator : first.indicators) EXPECT_EQ(indicator.visible, 0);

    root->PostCommandList(GFieldEventHandler::kTryAgainCommands);
    ASSERT_TRUE(FramesUntilTop("TryAgain", 120)) << TopName();
    Frames(40);  // its panel has come in
    Click("btnRestart");
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 120)) << TopName();
    Look again;
    ASSERT_NO_FATAL_FAILURE(look(again));
    EXPECT_GT(again.startFrames, 40);
    EXPECT_TRUE(again.indicators == first.indicators);
    EXPECT_TRUE(again.pixels == first.pixels);
}

}  // namespace
