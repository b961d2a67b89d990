// The field's events on the game screen: sounds, scoring, lives, the books
// of a won level, the jewelry made; and the books' own pieces.
#include "game/app/GFieldEventHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DemoGameSupport.h"
#include "core/GHtmlLog.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"

namespace {

// Builds a GArray of GString from literal names in the given order, so a case table can state its
// lists inline; an empty list gives an empty array.
GArray<GString> Names(std::initializer_list<const char*> names) {
    GArray<GString> list;
    for (const char* name : names) list.PushBack(GString(name));
    return list;
}

// Turns a GArray back into std::strings so that EXPECT_EQ compares whole lists and prints them
// when they differ.
std::vector<std::string> Strings(const GArray<GString>& list) {
    std::vector<std::string> out;
    for (const GString& s : list) out.emplace_back(s.CStr());
    return out;
}

}  // namespace

TEST(JewelryList, NamesAreAddedOnceAndTheListIsSorted) {
    // Shorter names come first, then by code units; a name longer than a
    // player's record keeps is left out.
    const std::string longest(GProfile::kLongestId, 'r'), longer = longest + "r";
    // The player's list before, the names added, the expected list after, and the count AddJewelry
    // returns, which is 0 unless a case sets it.
    const struct {
        std::initializer_list<const char*> mine, added;
        std::vector<std::string> after;
        uint32_t left = 0;
    } cases[] = {
        {{}, {"ring_ruby"}, {"ring_ruby"}},
        {{"ring_ruby"}, {"ring_ruby"}, {"ring_ruby"}},
        {{"necklace_pearl", "ring_ruby"}, {"bracelet_gold", "ring_ruby"}, {"ring_ruby", "bracelet_gold", "necklace_pearl"}},
        {{"d", "c", "b", "a"}, {"aa", "b"}, {"a", "b", "c", "d", "aa"}},
        {{"z", "y", "x"}, {}, {"x", "y", "z"}},
        {{"a"}, {longer.c_str(), longest.c_str(), longer.c_str()}, {"a", longest}, 2},
    };
    // Each case starts from its own copy of mine, which AddJewelry changes in place. In the last
    // case the two names one character past kLongestId are counted as left out (2), while the name
    // of exactly kLongestId characters is kept after "a". In the third case ring_ruby (9
    // characters) comes before bracelet_gold (13) and necklace_pearl (14).
    for (const auto& c : cases) {
        GArray<GString> mine = Names(c.mine);
        EXPECT_EQ(GFieldEventHandler::AddJewelry(mine, Names(c.added)), c.left);
        EXPECT_EQ(Strings(mine), c.after);
    }
}

TEST(JewelryList, TheSortKeepsEqualNamesTogetherOnLongSortedAndReversedLists) {
    GArray<GString> names;
    // Every seventh entry gets the same value 15, and the rest fall from 2009 down to 11. The
    // input is therefore mostly reversed, with many equal names spread through it.
    for (int i = 0; i < 2000; ++i) names.PushBack(GString((i % 7 == 0 ? 5 : 2000 - i) + 10, 10));
    GFieldEventHandler::SortJewelry(names);
    // The sort has worked when no name is below the one before it under operator<.
    for (uint32_t i = 1; i < names.Count(); ++i) ASSERT_FALSE(names[i] < names[i - 1]) << i;
    // A copy of the sorted list is sorted again and must come out unchanged.
    GArray<GString> sorted = names;
    GFieldEventHandler::SortJewelry(sorted);  // already in order: no deep recursion
    EXPECT_EQ(Strings(sorted), Strings(names));
}

using FieldEvents = DemoGame;

// The setup of DemoGame puts the game screen on top with level 0,0,0 loaded, so the handler here
// is the live one.
TEST_F(FieldEvents, EveryEventPlaysItsSound) {
    GFieldEventHandler* events = screen->GetEventHandler();
    const struct {
        const char* name;
        std::function<void()> raise;
        int sound;
    } cases[] = {
        {"gun shot", [&] { events->OnGunShot(); }, 0},
        {"gun swap", [&] { events->OnGunSwap(); }, 1},
        {"balls exploded", [&] { events->OnBallsExploded(0, 0, 3, 3); }, 9},
        {"slow", [&] { events->OnBonusCaught(kBonusSlow); }, 12},
        {"stop", [&] { events->OnBonusCaught(kBonusStop); }, 13},
        {"reverse", [&] { events->OnBonusCaught(kBonusReverse); }, 14},
        {"laser", [&] { events->OnBonusCaught(kBonusLaser); }, 15},
        {"predator", [&] { events->OnBonusCaught(kBonusPredator); }, 16},
        {"colour", [&] { events->OnBonusCaught(kBonusColor); }, 17},
        {"equivalent", [&] { events->OnBonusCaught(kBonusEquivalent); }, 18},
        {"lumbago", [&] { events->OnBonusCaught(kBonusLumbago); }, 19},
        {"balls appear", [&] { events->OnBallsAppear(); }, 23},
        {"indicator", [&] { events->OnIndicatorLaunched(); }, 26},
        {"chains back", [&] { events->OnChainsBack(); }, 27},
        {"hit, no explosion", [&] { events->OnHitNoExplosion(); }, 28},
        {"ball fell", [&] { events->OnBallFell(1, 0); }, 29},
        {"fast balls", [&] { events->OnFastBalls(); }, 30},
    };
    // Each sound must be silent before its event and playing after it. The check relies on no
    // earlier case having started the same sound.
    for (const auto& c : cases) {
        EXPECT_FALSE(root->IsSoundPlaying(c.sound)) << c.name;
        c.raise();
        EXPECT_TRUE(root->IsSoundPlaying(c.sound)) << c.name;
    }
}

TEST_F(FieldEvents, ExplosionsScorePointsInPlayAndEndBonusPointsOnceWon) {
    GFieldEventHandler* events = screen->GetEventHandler();
    // The points table row for colour 4. The check below it makes sure its in-play points and its
    // end bonus points differ, so that one cannot pass for the other.
    const GBallPoints* red = Levels()->GetBallPoints(4);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red->points, red->bpoints);
    profile->levelScore = 1000;
    profile->levelBonus = 0;
    // The fourth argument, 3, is the count that scores: the level score becomes 1000 + 3 × points,
    // and the bonus stays 0.
    events->OnBallsExploded(4, 0, 5, 3);  // the group's size and bonus do not count
    EXPECT_EQ(profile->levelScore, 1000 + 3 * red->points);
    EXPECT_EQ(profile->levelBonus, 0);

    // Once the field is in the won state, an explosion adds 3 × bpoints to the level bonus and
    // also to the level score.
    Field()->SetState(GGameField::kStateWon);
    events->OnBallsExploded(4, kBonusSlow, 3, 3);
    EXPECT_EQ(profile->levelBonus, 3 * red->bpoints);
    EXPECT_EQ(profile->levelScore, 1000 + 3 * red->points + 3 * red->bpoints);

    // A colour beyond the table scores nothing.
    const int before = profile->levelScore;
    // kColorCount is one past the last colour index, so the table has no row for it.
    events->OnBallsExploded(LevelFormat::kColorCount, 0, 3, 3);
    EXPECT_EQ(profile->levelScore, before);
}

TEST_F(FieldEvents, CaughtBonusesScoreTheirDefaultPointsSoundOrNot) {
    GFieldEventHandler* events = screen->GetEventHandler();
    // The loop mixes named bonus types with the bare types 9 and 13. A type with no info row must
    // add 0 points rather than fail.
    for (int type : {int(kBonusSlow), int(kBonusLumbago), 9, int(kBonusProtected), int(kBonusArc), 13}) {
        const GBonusInfo* row = Levels()->GetBonusInfo(type);
        const int before = profile->levelScore;
        events->OnBonusCaught(type);
        EXPECT_EQ(profile->levelScore, before + (row ? row->points : 0)) << type;
    }
    // The protected bonus has no sound case above, yet it still scores its 100 points.
    EXPECT_EQ(Levels()->GetBonusInfo(kBonusProtected)->points, 100);  // silent, and scored
}

TEST_F(FieldEvents, LosingWithTwoLivesOpensTryAgainAndWithOneTheGameOverMessage) {
    GFieldEventHandler* events = screen->GetEventHandler();
    // With two lives, losing takes one away and writes the profile file straight away, which
    // OnDisk reads back.
    profile->lives = 2;
    events->OnLevelLost();
    EXPECT_EQ(profile->lives, 1);
    EXPECT_TRUE(root->IsSoundPlaying(GFieldEventHandler::kSoundLevelLost));
    EXPECT_EQ(OnDisk()->lives, 1);  // saved at once
    EXPECT_TRUE(FramesUntilTop("TryAgain", 5));
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    // Its way on restarts the level with the score kept.
    profile->levelScore = 420;
    // Enter takes the TryAgain dialog's way on, which restarts the level and must not reset the
    // score set just before.
    PressEnter();
    EXPECT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 10));
    EXPECT_EQ(profile->levelScore, 420);

    // The last life (or none at all) starts the game-over message; the
    // screen ends the game once it has faded.
    for (int lives : {1, 0}) {
        // The game-over flag is cleared first so that each pass proves OnLevelLost sets it. The
        // life count is left as it was for both 1 and 0.
        profile->lives = lives;
        profile->tutorialFlags[GProfile::kFlagWasGameOver] = 0;
        events->OnLevelLost();
        EXPECT_EQ(profile->lives, lives) << lives;
        EXPECT_EQ(profile->tutorialFlags[GProfile::kFlagWasGameOver], 1) << lives;
        EXPECT_TRUE(root->IsSoundPlaying(GFieldEventHandler::kSoundGameOver)) << lives;
        Frames(3);
        EXPECT_EQ(TopName(), GGameApplication::kGameScreenName) << lives;
    }
}

TEST_F(FieldEvents, TheFirstWinBuildsTheProgressTreeAndSavesTheWonLevel) {
    GFieldEventHandler* events = screen->GetEventHandler();
    // The fresh profile has no progress tree yet, so this win must build it.
    ASSERT_TRUE(profile->progress.IsEmpty());
    // The sixth level makes a tiara; the player already has a necklace and
    // the tiara from before.
    Play(0, 0, 5);
    const GLevelEntry* entry = Levels()->GetLevel(0, 0, 5);
    ASSERT_EQ(Strings(entry->jewelry), std::vector<std::string>{"s1j6"});
    // The player already owns s1j6, which is the level's only jewel, so winning must not add it a
    // second time.
    profile->myJewelry = Names({"s1j6", "s1j2"});
    // Difficulty 1 means the won time goes to times[1]; the other two slots stay 0.
    profile->difficulty = 1;
    // Forty frames give the field a level time above zero to record.
    Frames(40);
    ASSERT_GT(Field()->LevelTime(), 0);
    events->OnLevelWon();
    EXPECT_TRUE(root->IsSoundPlaying(GFieldEventHandler::kSoundLevelCompleted));

    // The tree has one branch per room, one per stage and one record per level, matching the level
    // list's counts.
    ASSERT_EQ(int(profile->progress.Count()), Levels()->GetRoomCount());
    for (int r = 0; r < Levels()->GetRoomCount(); ++r) {
        ASSERT_EQ(int(profile->progress[r].Count()), Levels()->GetStageCount(r));
        for (int s = 0; s < Levels()->GetStageCount(r); ++s)
            EXPECT_EQ(int(profile->progress[r][s].Count()), Levels()->GetLevelCount(r, s));
    }
    EXPECT_EQ(profile->GetCompletedLevelCount(), 0);  // the sixth, not the first
    const std::unique_ptr<GProfile> disk = OnDisk();
    const GLevelProgress* record = disk->GetLevelProgress(0, 0, 5);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->done, 1);
    EXPECT_EQ(record->times[0], 0);
    EXPECT_EQ(record->times[1], Field()->LevelTime());
    EXPECT_EQ(record->times[2], 0);
    // On disk the list is sorted: both names have four characters, so the code units decide, and
    // "s1j2" comes before "s1j6".
    EXPECT_EQ(Strings(disk->myJewelry), (std::vector<std::string>{"s1j2", "s1j6"}));
    // The tree holds a record for level 5 too, but only the won level is marked done.
    EXPECT_EQ(disk->GetLevelProgress(0, 0, 4)->done, 0);
    EXPECT_GE(profile->maxClients, 1);
    EXPECT_TRUE(FramesUntilTop("Statistic", 5));

    // More wins keep the tree and add nothing twice; each difficulty's win
    // records its own time, the hard one's too.
    for (uint8_t difficulty : {0, 2}) {
        profile->difficulty = difficulty;
        events->OnLevelWon();
        EXPECT_EQ(profile->GetLevelProgress(0, 0, 5)->times[difficulty], Field()->LevelTime()) << int(difficulty);
    }
    EXPECT_EQ(Strings(profile->myJewelry), (std::vector<std::string>{"s1j2", "s1j6"}));
    EXPECT_EQ(int(profile->progress.Count()), Levels()->GetRoomCount());
}

TEST_F(FieldEvents, AJewelMadeShowsItsTypeAndAnUnknownOneIsLogged) {
    GFieldEventHandler* events = screen->GetEventHandler();
    // An unknown jewel name adds one error to the game log and plays no jewel sound. A known name
    // plays it.
    const int errors = root->GetLog()->ErrorCount();
    events->OnJewelryCreated(GString("crown_of_nobody"));
    EXPECT_EQ(root->GetLog()->ErrorCount(), errors + 1);
    EXPECT_FALSE(root->IsSoundPlaying(GFieldEventHandler::kSoundJewelry));

    events->OnJewelryCreated(GString("s1j6"));
    EXPECT_TRUE(root->IsSoundPlaying(GFieldEventHandler::kSoundJewelry));
}

TEST_F(FieldEvents, ARestartAfterADifficultyChangePlaysTheNewRules) {
    ASSERT_EQ(profile->difficulty, 0);
    // Level 0,0,0 targets 12 on easy and 18 on hard. cmRestartLevel reloads the level with the
    // profile's difficulty at that moment, and one frame is enough for it to run.
    ASSERT_EQ(Levels()->GetLevelData()->GetLevelTargets()[0].total, 12);  // easy
    profile->difficulty = 2;
    root->PostCommandList("cmRestartLevel");
    Frames(1);
    EXPECT_EQ(Levels()->GetLevelData()->GetLevelTargets()[0].total, 18);  // hard
    profile->difficulty = 0;
    root->PostCommandList("cmRestartLevel");
    Frames(1);
    EXPECT_EQ(Levels()->GetLevelData()->GetLevelTargets()[0].total, 12);
}
