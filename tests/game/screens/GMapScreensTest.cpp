// The screens around the levels over the demo data: the statistics of a won
// level (its bookkeeping and the count-up), the map's play button, the
// trophy room's hover, the hall of fame's buttons and the outro.
#include "game/screens/GMapScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GOverButtonAnimators.h"
#include "ScreenGameSupport.h"
#include "core/GHtmlLog.h"
#include "support/FileText.h"
#include "core/GDibImage.h"
#include "support/PictureHash.h"
#include "game/app/GGameScreen.h"
#include "game/app/GHallOfFame.h"
#include "game/app/GTrophies.h"
#include "game/app/GWonLevel.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextLabel.h"

namespace {

// The level's figures as the field and the profile hold them when it is won.
struct Level {
    // The defaults give accuracy 73 of 100 shots (73%) and 125000 ms, which the panel shows as 2
    // min 5 s. levelScore 2500 already includes the 500 bonus, so the panel starts at level points
    // L = 2500 - 500 = 2000 and total T = 1000 + 2000 = 3000.
    int shots = 100, hits = 73, record = 12, bonus = 500, levelScore = 2500, time = 125000;
    int scoreBefore = 1000;
    int difficulty = 0;
};

// Fixture that builds a won level through the field's colour generator and the profile, opens the
// statistic screen, and steps it frame by frame through ScreenGame's helpers.
class Statistics : public ScreenGame {
protected:

    std::vector<int> trophies;  // ids in the order the panel got them

    // The trophy of the id, not earned, under the name "Trophy <id>".
    void AddTrophy(int id) {
        // Reuses the profile's entry for the id or appends a new one, then resets it to a default
        // GTrophyInfo so that each test case starts with the trophy unearned.
        GTrophyInfo* trophy = profile->FindTrophy(id);
        if (!trophy) {
            profile->trophies.PushBack(GTrophyInfo());
            trophy = &profile->trophies[profile->trophies.Count() - 1];
        }
        *trophy = GTrophyInfo();
        trophy->id = id;
        trophy->name = GString(("Trophy " + std::to_string(id)).c_str());
    }
    // Shots and hits are fed one call at a time because the colour generator only counts them. All
    // figures, including lives = 3, are in place before Open, and the bookkeeping tests check the
    // profile right after Win. This shows that the screen settles the level as it opens.
    GStatisticNormalState* Win(const Level& level) {
        GColorGenerator& colours = Field()->Colours();
        for (int i = 0; i < level.shots; ++i) colours.AddShot();
        for (int i = 0; i < level.hits; ++i) colours.AddHit();
        colours.NoteExplosion(level.record);
        Field()->SetLevelTime(level.time);
        profile->score = level.scoreBefore;
        profile->levelScore = level.levelScore;
        profile->levelBonus = level.bonus;
        profile->difficulty = uint8_t(level.difficulty);
        profile->lives = 3;
        profile->name = GString("Tester");
        return Open<GStatisticNormalState>("statistic.xml", "Statistic");
    }
    // The statistics panel is a single label, so every figure is read back from its text.
    std::string Shown() const { return Text(static_cast<GTextLabel*>(Control("lblStatistic"))->GetText()); }
    // Frames until the counting is over; each frame's step before it ran.
    std::vector<int> CountUp(GStatisticNormalState* state, std::vector<std::string>* texts = nullptr,
                             std::vector<bool>* sounding = nullptr) {
        // steps[f] is the step before frame f runs, and texts[f] and sounding[f] are what that
        // frame left. The three vectors stay parallel, and their common size is the number of
        // frames run. The 500 cap ends the loop if the state never reaches kStepDone.
        std::vector<int> steps;
        while (state->GetStep() < GStatisticNormalState::kStepDone && steps.size() < 500) {
            steps.push_back(state->GetStep());
            Frames(1);
            if (texts) texts->push_back(Shown());
            if (sounding) sounding->push_back(root->IsSoundPlaying(GStatisticNormalState::kSoundStats) != 0);
        }
        return steps;
    }
};

// "Accuracy: %d%%\nTime: %d min %d s\nLargest explosion: %d balls\nLevel
// bonus: %d\nLevel points: %d\nTotal score: %d"
std::string Expected(int p, int m, int s, int r, int c, int l, int t) {
    // The line breaks are the two characters backslash and n, not a newline, as the label's text
    // holds them. For example, Expected(73, 2, 5, 12, 500, 2500, 3500) is the final panel of the
    // default level.
    return "Accuracy: " + std::to_string(p) + "%\\nTime: " + std::to_string(m) + " min " + std::to_string(s) +
           " s\\nLargest explosion: " + std::to_string(r) + " balls\\nLevel bonus: " + std::to_string(c) +
           "\\nLevel points: " + std::to_string(l) + "\\nTotal score: " + std::to_string(t);
}

}  // namespace

TEST_F(Statistics, CountsUpAccuracyTimeRecordAndBonusFrameByFrameWithTheStatsSound) {
    const Level level;  // P 73, R 12, C 500, 2 min 5 s; L = 2000, T = 3000
    GStatisticNormalState* state = Win(level);
    ASSERT_NE(state, nullptr);
    // Before any frame has run, only the level points without the bonus and the total are filled
    // in.
    EXPECT_EQ(Shown(), Expected(0, 0, 0, 0, 0, 2000, 3000));
    std::vector<std::string> texts;
    std::vector<bool> sounding;
    const std::vector<int> steps = CountUp(state, &texts, &sounding);
    // 30 frames of pause first (the first of them ran as the screen came
    // in), silent.
    ASSERT_GE(steps.size(), 31u);
    // Opening the screen may already have run the first pause frame, so the count starts at step 0
    // or 1. For example, steps[0] = 1 gives paused = 29 frames, for steps 1 through 29.
    ASSERT_LT(steps[0], 2);
    const size_t paused = size_t(30 - steps[0]);
    for (size_t f = 0; f < paused; ++f) {
        EXPECT_EQ(steps[f], steps[0] + int(f));
        EXPECT_EQ(sounding[f], steps[f] == 29) << f;  // it starts as the step becomes 30
        EXPECT_EQ(texts[f], Expected(0, 0, 0, 0, 0, 2000, 3000));
    }
    // The percent rises in tenths of P (truncated), then stands at P.
    size_t i = paused;
    int last = 0;
    // Each frame of the percent step must show a strictly higher accuracy than the one before,
    // parsed from just after "Accuracy: ".
    for (; steps[i] == GStatisticNormalState::kStepPercent; ++i) {
        const int shown = std::stoi(texts[i].substr(std::string("Accuracy: ").size()));
        EXPECT_GT(shown, last);
        last = shown;
    }
    EXPECT_EQ(last, 73);
    // At most eleven frames: ten tenths of 73 (7, 14, ... truncated) plus the frame that lands on
    // the exact value.
    EXPECT_LE(i - paused, 11u);
    // Pauses 31..39, the time in one frame, then the record 1 by 1.
    for (int s = 31; s <= 39; ++s, ++i) EXPECT_EQ(steps[i], s);
    EXPECT_EQ(steps[i], GStatisticNormalState::kStepTime);
    // The whole time appears in one frame: 125000 ms becomes 2 min 5 s.
    EXPECT_EQ(texts[i], Expected(73, 2, 5, 0, 0, 2000, 3000));
    ++i;
    // The record counts 1, 2, ... 11, one per frame, all in kStepRecord. The frame after them
    // shows the full 12, and its step is not checked.
    for (int r = 1; r <= 11; ++r, ++i) {
        EXPECT_EQ(steps[i], GStatisticNormalState::kStepRecord);
        EXPECT_EQ(texts[i], Expected(73, 2, 5, r, 0, 2000, 3000));
    }
    EXPECT_EQ(texts[i], Expected(73, 2, 5, 12, 0, 2000, 3000));
    ++i;
    // Steps 42 to 49 are the next pause.
    for (int s = 42; s <= 49; ++s, ++i) EXPECT_EQ(steps[i], s);
    // The bonus in tenths, carried into the level points and the total.
    for (; steps[i] == GStatisticNormalState::kStepBonus && texts[i].find("bonus: 500") == std::string::npos; ++i) {
        // 7 is the length of "bonus: ".
        const size_t at = texts[i].find("bonus: ") + 7;
        const int shown = std::stoi(texts[i].substr(at));
        EXPECT_EQ(texts[i], Expected(73, 2, 5, 12, shown, 2000 + shown, 3000 + shown));
    }
    EXPECT_EQ(texts[i], Expected(73, 2, 5, 12, 500, 2500, 3500));
    ++i;
    for (int s = 51; s <= 59; ++s, ++i) EXPECT_EQ(steps[i], s);
    // Every recorded frame has been matched to one phase, with nothing left over.
    EXPECT_EQ(i, steps.size());
    // The sound plays while counting, from step 30 on.
    for (size_t f = paused; f < steps.size(); ++f) EXPECT_TRUE(sounding[f]) << f;
    EXPECT_EQ(state->GetStep(), GStatisticNormalState::kStepDone);
}

// The HUD under the panel shows the level's points as the panel counts
// them: without the end bonus, which the closing explosions paid, until the
// bonus counts up, and never ahead of the panel.
TEST_F(Statistics, TheHudsScoreCountsWithThePanelsLevelPoints) {
    const Level level;  // L = 2000 before its bonus of 500
    GGameScreen* screen = root->GetGameScreen();
    ASSERT_NE(screen, nullptr);
    // The HUD label lives in the game screen's own collection, not in the statistics dialog.
    auto* hud = dynamic_cast<GTextLabel*>(screen->GetControlCollection()->FindControl("lblScores"));
    ASSERT_NE(hud, nullptr);
    profile->levelBonus = level.bonus;
    // The bonus is set on the profile first, so SetScores(2500) displays 2000: the bonus is held
    // back until the panel counts it.
    screen->SetScores(level.levelScore);  // as the level's explosions left it
    EXPECT_EQ(Text(hud->GetText()), "2000");
    GStatisticNormalState* state = Win(level);
    ASSERT_NE(state, nullptr);
    std::vector<std::string> texts;
    std::vector<int> huds;
    // This is the same loop as CountUp, but it reads the HUD after every frame instead of the
    // step.
    while (state->GetStep() < GStatisticNormalState::kStepDone && texts.size() < 500) {
        Frames(1);
        texts.push_back(Shown());
        huds.push_back(std::stoi(Text(hud->GetText())));
    }
    int risen = 0;
    for (size_t f = 0; f < texts.size(); ++f) {
        // 14 is the length of "Level points: "; the HUD must equal this figure on every frame.
        const int points = std::stoi(texts[f].substr(texts[f].find("Level points: ") + 14));
        EXPECT_EQ(huds[f], points) << f;
        // Counts the frames on which the HUD rose, to tell a count-up from a single jump to 2500.
        risen += f > 0 && huds[f] > huds[f - 1];
    }
    EXPECT_GT(risen, 5);  // counted, not jumped
    EXPECT_EQ(huds.back(), 2500);
    // The next level starts the HUD afresh.
    Again();
    // Again() starts a new level, and the HUD is back at 0.
    EXPECT_EQ(Text(hud->GetText()), "0");
}

TEST_F(Statistics, StepsWhoseValueIsZeroAreSkipped) {
    // Each case zeroes some of accuracy (through hits), record and bonus. The after list names the
    // steps that must directly follow each other; 60 stands for the end of counting, which CountUp
    // never records.
    const struct {
        int hits, record, bonus;
        std::vector<int> after;  // the steps that follow 30 (or 40, 41, 50) directly
    } cases[] = {
        {0, 0, 0, {30, 40, 41, 50, 60}},
        {73, 0, 0, {41, 50}},
        {0, 12, 0, {30, 40}},
    };
    for (const auto& c : cases) {
        Level level;
        level.hits = c.hits;
        level.record = c.record;
        level.bonus = c.bonus;
        GStatisticNormalState* state = Win(level);
        ASSERT_NE(state, nullptr);
        const std::vector<int> steps = CountUp(state);
        // Each pair in the list must follow one another.
        for (size_t k = 0; k + 1 < c.after.size(); ++k) {
            bool found = false;
            // The last recorded frame may only pair with the end marker 60, and only when 60 is
            // the expected follower.
            for (size_t f = 0; f + 1 < steps.size() || (f + 1 == steps.size() && c.after[k + 1] == 60); ++f) {
                const int next = f + 1 < steps.size() ? steps[f + 1] : 60;
                if (steps[f] == c.after[k] && next == c.after[k + 1]) found = true;
            }
            EXPECT_TRUE(found) << c.hits << "/" << c.record << "/" << c.bonus << ": " << c.after[k] << " then "
                               << c.after[k + 1];
        }
        // Again() resets the game between cases so that the next Win starts from a fresh field.
        Again();
    }
}

// 59999 ms earns the fast trophy and 60000 does not, so the bound is below one minute. A time of 0
// counts as not measured and earns nothing. Difficulty 2 earns the hard trophy regardless of time.
TEST_F(Statistics, TheFastTrophyNeedsAMeasuredTimeBelowAMinuteAndTheHardOneTheHardDifficulty) {
    const struct {
        int time, difficulty;
        bool fast, hard;
    } cases[] = {
        {59999, 0, true, false}, {60000, 0, false, false}, {0, 0, false, false}, {1, 2, true, true},
        {125000, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The trophies are added again for each case, which also resets their earned flags after
        // Again().
        AddTrophy(GTrophy::kHardLevel);
        AddTrophy(GTrophy::kQuickLevel);
        Level level;
        level.time = c.time;
        level.difficulty = c.difficulty;
        GStatisticNormalState* state = Win(level);
        ASSERT_NE(state, nullptr);
        // The hard trophy is already settled when the screen opens, while the fast one is only
        // checked after the count-up ends.
        EXPECT_EQ(profile->FindTrophy(GTrophy::kHardLevel)->earned, c.hard ? 1 : 0);
        CountUp(state);
        EXPECT_EQ(profile->FindTrophy(GTrophy::kQuickLevel)->earned, c.fast ? 1 : 0);
        // The panel announces them, the hard one first.
        const int messages = (c.fast ? 1 : 0) + (c.hard ? 1 : 0);
        EXPECT_EQ(state->GetTrophyPanel()->GetState() != GTrophyPanel::kIdle, messages > 0);
        // rfind with position 0 tests a prefix: the panel's text begins with the hard trophy's
        // name, which AddTrophy built from its id.
        if (c.hard) { EXPECT_EQ(Text(state->GetTrophyPanel()->GetText()).rfind("Trophy 2", 0), 0u); }
        Again();
    }
}

// With the bonus at 0, the total after Win is before + levelScore. A life is added only when that
// total lands on a multiple not already reached by the level's own counter; for example, 150000 +
// 50000 = 200000 gives 4 lives and sets extraLifeNews.
TEST_F(Statistics, OneExtraLifePerMultipleOverTheLevelAndItsStatistics) {
    const struct {
        int before, levelScore, lives;
        const char* why;
    } cases[] = {
        {150000, 50000, 4, "the total reaches 200,000 here"},
        {150001, 50000, 3, "200,001 is no multiple"},
        // The level's own counter showed 200,000 and gave its life already.
        {0, 200000, 3, "the level reached the same value"},
        {0, 0, 3, "nothing scored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Level level;
        level.scoreBefore = c.before;
        level.levelScore = c.levelScore;
        level.bonus = 0;
        ASSERT_NE(Win(level), nullptr);
        EXPECT_EQ(profile->lives, c.lives);
        EXPECT_EQ(profile->extraLifeNews, c.lives > 3 ? 1 : 0);
        EXPECT_EQ(profile->score, c.before + c.levelScore);
        Again();
    }
}

// Winning the last room, stage and level marks the game complete (state 1) and points Continue at
// the game complete dialog.
TEST_F(Statistics, TheBookkeepingIsOnDiskAndTheLastLevelCompletesTheGameOnce) {
    profile->room = GWonLevel::kLastRoom;
    profile->stage = GWonLevel::kLastStage;
    profile->level = GWonLevel::kLastLevel;
    GStatisticNormalState* state = Win(Level());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(profile->gameCompleteState, 1);
    GBaseControl* next = Control("btnContinue");
    EXPECT_EQ(Text(next->GetOnClickCommand()), "cmDisappearDialog;cmShowDialog(game_complete.xml)");
    // On disk: the score and the completion, and the hall of fame's entry.
    std::unique_ptr<GProfile> disk = OnDisk();
    EXPECT_EQ(disk->score, 3500);
    EXPECT_EQ(root->GetBestScore(profile->name), 3500u) << Text(profile->name);
    GHallOfFame fame;
    // A separate hall object loaded on its own sees the same best score, so the entry was written
    // out, not only kept in the root.
    fame.Load(nullptr);
    EXPECT_EQ(fame.GetBestScore(profile->name), 3500u);
    // Entered again (the panels come back in): nothing is counted twice.
    EXPECT_EQ(state->Enter(), 1);
    EXPECT_EQ(profile->score, 3500);

    // Won again once complete: the button keeps its command.
    Again();
    profile->room = GWonLevel::kLastRoom;
    profile->stage = GWonLevel::kLastStage;
    profile->level = GWonLevel::kLastLevel;
    // With the completion already at state 2, winning the last level again leaves that state alone
    // and Continue goes to the next level.
    profile->gameCompleteState = 2;
    ASSERT_NE(Win(Level()), nullptr);
    EXPECT_EQ(Text(Control("btnContinue")->GetOnClickCommand()), "cmDisappearDialog;cmNextLevel");
    EXPECT_EQ(profile->gameCompleteState, 2);
}

TEST_F(Statistics, AnyButtonSlidesThePanelsOut) {
    GStatisticNormalState* state = Win(Level());
    ASSERT_NE(state, nullptr);
    // Pressing Continue starts the panels sliding out, which GetPanelMotion reports as -1.
    state->OnControlCommand(Control("btnContinue"));
    EXPECT_EQ(state->GetPanelMotion(), -1);
}

// --- map ---

using MapScreen = ScreenGame;

// Progress covers 5 rooms of 3 stages of 3 levels. Only level 2 of stage 1 in notWonRoom is left
// undone, and -1 matches no room, so in that case every level is won.
TEST_F(MapScreen, PlayLeadsToTheRoomOfTheFirstLevelNotWon) {
    const struct {
        int notWonRoom;  // -1: every level won
        const char* command;
    } cases[] = {
        {0, "cmDisappearDialog;cmShowRoom(0)"},
        {3, "cmDisappearDialog;cmShowRoom(3)"},
        {-1, "cmDisappearDialog;cmNextLevel"},  // the command of map.xml
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        profile->progress.Clear();
        for (int room = 0; room < 5; ++room) {
            GArray<GArray<GLevelProgress>> stages;
            for (int stage = 0; stage < 3; ++stage) {
                GArray<GLevelProgress> levels;
                for (int l = 0; l < 3; ++l) {
                    GLevelProgress record;
                    record.done = !(room == c.notWonRoom && stage == 1 && l == 2);
                    levels.PushBack(record);
                }
                stages.PushBack(levels);
            }
            profile->progress.PushBack(stages);
        }
        // The play button's command is fixed while the map opens, from the progress built just
        // before.
        ASSERT_NE(Open<GMapNormalState>("map.xml", "Map"), nullptr);
        EXPECT_EQ(Text(Control("btnPlay")->GetOnClickCommand()), c.command);
        Again();
    }
}

// --- trophy room ---

class TrophyRoom : public ScreenGame {
protected:
    // state is the open trophy room. stages holds its btnStage buttons in collection order, and
    // the tests take index i to be trophy i.
    GTrophyRoomNormalState* state = nullptr;
    std::vector<GBaseControl*> stages;

    void SetUp() override {
        ScreenGame::SetUp();
        if (IsSkipped()) return;
        // Ten trophies get names and both descriptions. A label, which is also the bitmap name the
        // shelf looks up, is only given to entries created here; existing entries keep theirs.
        for (int id = 0; id < 10; ++id) {
            GTrophyInfo* trophy = profile->FindTrophy(id);
            if (!trophy) {
                profile->trophies.PushBack(GTrophyInfo());
                trophy = &profile->trophies[profile->trophies.Count() - 1];
                trophy->id = id;
                trophy->label = GString(("trophy_" + std::to_string(id)).c_str());
            }
            trophy->name = GString(("Trophy " + std::to_string(id)).c_str());
            trophy->description = GString("How to earn it");
            trophy->description2 = GString("Earned");
        }
        // Trophy 1 is earned and trophy 0 is not, which the hover test needs.
        profile->FindTrophy(1)->earned = 1;
        profile->FindTrophy(0)->earned = 0;
        state = Open<GTrophyRoomNormalState>("trophy_room.xml", "TrophyRoom");
        ASSERT_NE(state, nullptr);
        GControlCollection* controls = dialog->GetControlCollection();
        for (int i = 0; i < controls->Count(); ++i)
            if (controls->At(i)->GetName() == "btnStage") stages.push_back(controls->At(i));
        // Exactly ten stage buttons are expected, one per trophy id set up above.
        ASSERT_EQ(stages.size(), 10u);
        Frames(30);  // the panels are in
    }
    void MoveTo(GBaseControl* control) {
        int x = 0, y = 0;
        // Moves the mouse to the control's centre as Centre computes it.
        Centre(control, &x, &y);
        app->OnMouseMove(x, y);
    }
    using GOverAnimator = GAnimatedOverButtonAnimator;
    // Null if the button's animator is not the animated over-button kind.
    GOverAnimator* Animator(int i) const { return dynamic_cast<GOverAnimator*>(stages[size_t(i)]->GetAnimator()); }
    bool Visible(const char* name) const { return !Control(name)->IsHidden(); }
};

TEST_F(TrophyRoom, HoveringShowsTheTrophyEarnedOrNotAndEmptySpaceHidesIt) {
    // Before any hover, the detail controls are all hidden.
    for (const char* name : {"txtName", "txtDescription", "lblBack", "lblTrophy"}) EXPECT_FALSE(Visible(name));
    const struct {
        int trophy;
        const char* description;
        int alpha;
    } cases[] = {{1, "Earned", 255}, {0, "How to earn it", 64}};
    for (const auto& c : cases) {
        MoveTo(stages[size_t(c.trophy)]);
        EXPECT_EQ(state->GetShownTrophy(), c.trophy);
        for (const char* name : {"txtName", "txtDescription", "lblBack", "lblTrophy"})
            EXPECT_TRUE(Visible(name)) << name;
        EXPECT_EQ(Text(static_cast<GTextLabel*>(Control("txtDescription"))->GetText()), c.description);
        EXPECT_EQ(Text(static_cast<GTextLabel*>(Control("txtName"))->GetText()),
                  "Trophy " + std::to_string(c.trophy));
        auto* picture = dynamic_cast<GStStaticLabelAnimator*>(Control("lblTrophy")->GetAnimator());
        ASSERT_NE(picture->GetSprite(), nullptr);
        EXPECT_EQ(picture->GetSprite()->alpha, c.alpha);
    }
    app->OnMouseMove(795, 595);  // empty space
    EXPECT_EQ(state->GetShownTrophy(), -1);
    for (const char* name : {"txtName", "txtDescription", "lblBack", "lblTrophy"}) EXPECT_FALSE(Visible(name));
    // Leaving the buttons also clears the dialog's focus.
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusIndex(), -1);
    // Every picture was found, so nothing was alerted.
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(TrophyRoom, EachTrophyStandsOnTheShelfBrightOnceEarnedAndTheShelfShowsHowMany) {
    // The shelves, drawn with none, three and every trophy earned.
    auto shelf = [&](int earned) -> uint64_t {
        Again();
        for (int id = 0; id < 10; ++id) profile->FindTrophy(id)->earned = id < earned ? 1 : 0;
        Open<GTrophyRoomNormalState>("trophy_room.xml", "TrophyRoom");
        app->OnMouseMove(795, 595);  // no highlight
        Frames(40);
        for (int id = 0; id < 10; ++id) {
            auto* place = dynamic_cast<GStStaticLabelAnimator*>(
                Control(("lblShelf" + std::to_string(id)).c_str())->GetAnimator());
            // Each place shows the bitmap named by its trophy's label, bright only when earned.
            EXPECT_EQ(place->GetSprite()->BitmapIndex(),
                      root->GetBitmapStore()->LookupBitmap(profile->FindTrophy(id)->label.CStr()))
                << id;
            EXPECT_EQ(place->GetSprite()->alpha, id < earned ? 255 : 64) << id;
            EXPECT_FALSE(Control(("lblShelf" + std::to_string(id)).c_str())->IsHidden()) << id;
        }
        GDibImage* back = app->GetBackBuffer();
        back->Lock();
        // The back buffer is locked only while the shelf rectangle is hashed.
        const uint64_t hash = AreaHash(*back, GRect(60, 70, 740, 350));
        back->Unlock();
        return hash;
    };
    // Three different counts must give three different pictures of the shelf.
    const uint64_t none = shelf(0), three = shelf(3), all = shelf(10);
    EXPECT_NE(none, three);
    EXPECT_NE(three, all);
    EXPECT_NE(none, all);
}

TEST_F(TrophyRoom, MovingStraightFromOneTrophyToTheNextShowsTheNextPicture) {
    // The mouse goes from one button straight onto the next, without crossing empty space.
    MoveTo(stages[0]);
    MoveTo(stages[1]);
    EXPECT_EQ(state->GetShownTrophy(), 1);
    auto* picture = dynamic_cast<GStStaticLabelAnimator*>(Control("lblTrophy")->GetAnimator());
    EXPECT_FALSE(Control("lblTrophy")->IsHidden());
    EXPECT_TRUE(picture->GetSprite()->visible);
    EXPECT_EQ(picture->GetSprite()->BitmapIndex(),
              root->GetBitmapStore()->LookupBitmap(profile->FindTrophy(1)->label.CStr()));
}

TEST_F(TrophyRoom, TheNextHighlightWaitsForThePreviousToPlayBack) {
    using GOverAnimator = GAnimatedOverButtonAnimator;
    MoveTo(stages[2]);
    Frames(20);  // A's highlight runs to its end
    MoveTo(stages[3]);
    // B's animator records A as the one it waits for, while A plays its highlight backwards.
    EXPECT_EQ(Animator(3)->GetWaitFor(), Animator(2));
    EXPECT_EQ(Animator(2)->GetDirection(), GOverAnimator::kBackwards);
    // The frame B must hold until A is idle.
    const int16_t start = Animator(3)->GetFirstFrame();
    // B stands at its first frame until A is back at rest.
    while (Animator(2)->GetDirection() != GOverAnimator::kIdle) {
        EXPECT_EQ(Animator(3)->GetCurrentFrame(), start);
        Frames(1);
    }
    // Once A is at rest, a few frames are enough for B to move on.
    Frames(6);
    EXPECT_GT(Animator(3)->GetCurrentFrame(), start);
    EXPECT_EQ(state->GetShownTrophy(), 3);
    // Back from B to A: A does not wait for B while B waits for nothing.
    MoveTo(stages[2]);
    EXPECT_EQ(Animator(2)->GetWaitFor(), Animator(3));
}

TEST_F(TrophyRoom, AMissingPictureIsAlertedOnceAndTheDigitsOfAClickAreNoCommand) {
    // A label that names no bitmap, so hovering trophy 5 cannot find its picture.
    profile->FindTrophy(5)->label = GString("no_such_trophy");
    // Three hovers on the same trophy must raise a single alert.
    for (int i = 0; i < 3; ++i) {
        MoveTo(stages[5]);
        app->OnMouseMove(795, 595);
    }
    EXPECT_EQ(platform.alerts.size(), 1u);
    // A click posts no command "5" (which the log would call unknown).
    MoveTo(stages[5]);
    int x = 0, y = 0;
    Centre(stages[5], &x, &y);
    app->OnLButtonDown(x, y);
    app->OnLButtonUp(x, y);
    Frames(2);
    // The log file must not report an unknown command after the click.
    EXPECT_EQ(FileText(GHtmlLog::kDefaultName).find("Cannot create command"), std::string::npos);
}

// --- hall of fame ---

class HallOfFame : public ScreenGame {
protected:
    // The texts of column i of the table, from top to bottom.
    std::vector<std::string> Column(int i) const {
        auto* table = dynamic_cast<GListBox*>(Control("lbTable"));
        std::vector<std::string> items;
        for (int k = 0; k < table->GetColumn(i)->GetItemCount(); ++k) items.push_back(Text(table->GetColumn(i)->GetItem(k)));
        return items;
    }
};

TEST_F(HallOfFame, EmptySaysSoAndDisablesBothButtonsAndSubmitWaitsForABetterScore) {
    profile->name = GString("Tester");
    root->ClearHallOfFame();
    ASSERT_NE(Open<GHallOfFameNormalState>("hall_of_fame.xml", "HallOfFame"), nullptr);
    EXPECT_TRUE(Control("btnClearResults")->IsDisabled());
    EXPECT_TRUE(Control("btnSubmit")->IsDisabled());
    EXPECT_TRUE(Column(0).empty());
    // Apart from the checked label, the empty table is shown with both buttons disabled.
    EXPECT_FALSE(Control("lblEmpty")->IsHidden());  // the empty hall says so
    // Closes the hall and lets it go, so that each case below opens a fresh one.
    root->PostCommandList("cmCloseTop");
    Frames(2);

    const struct {
        uint32_t lastSubmitted;
        bool submit;
    } cases[] = {{4999, true}, {5000, false}, {6000, false}};
    for (const auto& c : cases) {
        // The two scores are added again each round, because the clear at the end of the round
        // empties the hall.
        root->AddHallOfFameScore(0, profile->name, 5000);
        root->AddHallOfFameScore(0, GString("Zed"), 7000);
        profile->lastSubmittedScore = c.lastSubmitted;
        GHallOfFameNormalState* state = Open<GHallOfFameNormalState>("hall_of_fame.xml", "HallOfFame");
        ASSERT_NE(state, nullptr);
        EXPECT_FALSE(Control("btnClearResults")->IsDisabled());
        EXPECT_TRUE(Control("lblEmpty")->IsHidden());
        EXPECT_EQ(!Control("btnSubmit")->IsDisabled(), c.submit) << c.lastSubmitted;
        // Columns 0, 1 and 5 hold the rank, the name and the score, sorted by score descending.
        EXPECT_EQ(Column(0), (std::vector<std::string>{"1.", "2."}));
        EXPECT_EQ(Column(1), (std::vector<std::string>{"Zed", Text(profile->name)}));
        EXPECT_EQ(Column(5), (std::vector<std::string>{"7000", "5000"}));
        if (c.submit) {
            state->OnControlCommand(Control("btnSubmit"));
            // Submitting disables the button at once.
            EXPECT_TRUE(Control("btnSubmit")->IsDisabled());
        }
        state->OnControlCommand(Control("btnClearResults"));
        // The clear button slides the panels out first; the confirmation is followed in a later
        // test.
        EXPECT_EQ(state->GetPanelMotion(), -1);
        root->PostCommandList("cmCloseTop");
        // Thirty frames let the hall close before the next case opens it.
        Frames(30);
    }
}

// --- outro ---

class Outro : public ScreenGame {
protected:
    // Shows the window, gives the profile money to check on disk, opens the outro, and sends one
    // click or key. After three frames the window must be gone and the money saved.
    void Check(bool click) {
        app->Show();
        Frames(1);
        profile->money = 4321;
        ASSERT_NE(Open<GOutroNormalState>("outro.xml", "Outro"), nullptr);
        if (click)
            app->OnLButtonDown(400, 300);
        else
            app->OnKeyDown('A');
        Frames(3);
        EXPECT_FALSE(platform.windowCreated);
        EXPECT_EQ(OnDisk()->money, 4321);
    }
};

TEST_F(Outro, AKeyClosesTheGameWithTheProfileSaved) { Check(false); }

TEST_F(Outro, AClickClosesTheGameWithTheProfileSaved) { Check(true); }

TEST_F(HallOfFame, ClearingAsksFirstAndTheTableComesBackEmpty) {
    profile->name = GString("Tester");
    root->AddHallOfFameScore(0, GString("Zed"), 7000);
    ASSERT_NE(Open<GHallOfFameNormalState>("hall_of_fame.xml", "HallOfFame"), nullptr);
    Frames(20);
    const auto click = [&](const char* name) {
        int x = 0, y = 0;
        Centre(Control(name), &x, &y);
        // The mouse handlers take 16-bit coordinates.
        app->OnMouseMove(int16_t(x), int16_t(y));
        app->OnLButtonDown(int16_t(x), int16_t(y));
        app->OnLButtonUp(int16_t(x), int16_t(y));
    };
    click("btnClearResults");
    ASSERT_TRUE(FramesUntilTop("ClearResults", 60));
    // Control() looks in the fixture's dialog, so it is pointed at the confirmation to find
    // btnYes, and at the hall again afterwards.
    GDialog* hall = dialog;
    dialog = app->GetTopDialog();
    Frames(5);
    click("btnYes");
    ASSERT_TRUE(FramesUntilTop("HallOfFame", 60));
    // Confirming returns to the same hall object, not a new one.
    EXPECT_EQ(app->GetTopDialog(), hall);  // the same screen, come back in
    dialog = hall;
    Frames(20);
    EXPECT_TRUE(Column(0).empty());
    EXPECT_TRUE(Control("btnClearResults")->IsDisabled());
    // Clearing also removes Zed's best score from the root.
    EXPECT_EQ(root->GetBestScore(GString("Zed")), 0u);
}

// The record keeps 13 units of a name, and the hall shows the players' whole
// names, as they were typed into the name box; a name too wide for its
// column ends in an ellipsis there, and its shadow with it.
TEST_F(HallOfFame, ThePlayersWholeNamesShowAndOneTooWideEndsInAnEllipsis) {
    // Every name but the first is longer than the 13 units the record keeps. The twenty wide Ws
    // are the one meant to overflow the column.
    const std::vector<std::string> names = {"Christabella", "Maximilian Rosenberg", "ABCDEFGHIJKLMNOPQRST",
                                            std::string(20, 'W')};
    root->ClearHallOfFame();
    uint32_t score = 9000;
    for (const std::string& name : names) {
        // Each name gets its own saved profile, so the hall can show the whole name and not only
        // the record's 13 units.
        profile->SelectProfile(GString(name.c_str()));
        profile->name = GString(name.c_str());
        ASSERT_EQ(profile->Save(), 1);
        // Scores of 8000, 7000, 6000 and 5000 keep the table in the order of names.
        root->AddHallOfFameScore(0, profile->name, score -= 1000);
    }
    ASSERT_NE(Open<GHallOfFameNormalState>("hall_of_fame.xml", "HallOfFame"), nullptr);
    // Columns 1 and 4 both carry the names, the name and its shadow.
    EXPECT_EQ(Column(1), names);
    EXPECT_EQ(Column(4), names);
    auto* table = dynamic_cast<GListBox*>(Control("lbTable"));
    for (int c : {1, 4}) {
        SCOPED_TRACE(c);
        auto* column = dynamic_cast<GStTtfTextColumnAnimator*>(table->GetColumn(c)->GetAnimator());
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(column->IsShortened());  // the twenty "W"s
        // Removing the row of Ws and refreshing the column must clear the shortened flag, so only
        // that row caused the ellipsis.
        table->GetColumn(c)->RemoveItem(3);
        table->GetColumn(c)->Refresh();
        EXPECT_FALSE(column->IsShortened());
    }
}
