// The game's GUI root: tutorials, the dictionaries, the hall of fame and
// score submission through the root, the bitmap sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "graphics/GBitmapStore.h"
#include "gui/GCommand.h"
#include "gui/GCommandFactory.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"
#include "GameTestSupport.h"

namespace {

// Each test gets a fresh data folder and a headless platform, made current by the scope, before
// the root is built. Members are built in declaration order and destroyed in reverse, so the root
// is torn down while both still exist.
class GameRoot : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GGameInterface root;

    // A fatal ASSERT here ends SetUp, and gtest then skips the test body. The test pack is written
    // before Init, which then has to return 1.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        ASSERT_EQ(root.Init(nullptr, nullptr, nullptr, nullptr, nullptr), 1);
        root.GetProfile()->OpenProfiles();
    }
    // The dialog files asked for since the last call.
    std::vector<std::string> Shown() {
        // Only queued GShowDialogCommand entries give file names; the dynamic_cast passes over
        // every other kind of command.
        std::vector<std::string> files;
        GCommandInvoker* invoker = root.GetCommandInvoker();
        for (int i = 0; i < invoker->QueueCount(); ++i)
            if (auto* show = dynamic_cast<const GShowDialogCommand*>(invoker->Queued(i)))
                files.push_back(show->FileName());
        // The queue is run after it is read, so the next call reports only dialogs asked for after
        // this one.
        invoker->ExecuteQueued(-1);
        return files;
    }
    // An ASSERT in this void helper returns only from the helper, so a failed parse or save lets
    // the calling test go on.
    static void WriteContent(const char* name, const char* xml) {
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(xml)));
        ASSERT_TRUE(document.Save(name, ScramblerKeys::kDictionary));
    }
};

// Each event maps to one dialog file and the help mode it leaves behind. Events -1 and 8 fall
// outside the table's 0 to 7 and open nothing.
TEST_F(GameRoot, TutorialsOpenOncePerPlayerThroughTheirGates) {
    const struct {
        int event;
        const char* file;
        int helpMode;
    } cases[] = {{0, "help.xml", 1},           {1, "tutorial_first_level.xml", 4}, {2, "help.xml", 2},
                 {3, "help.xml", 3},           {4, "tutorial_client.xml", 3},      {5, "tutorial_col5.xml", 3},
                 {6, "tutorial_col6.xml", 3},  {7, "tutorial_goal.xml", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(root.ShowTutorial(c.event), 1);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.file});
        EXPECT_EQ(root.GetHelpMode(), c.helpMode);
        // Shown once, except the goal tutorial while its flag is on.
        EXPECT_EQ(root.ShowTutorial(c.event), c.event == 7 ? 1 : 0);
        // This drains the second request, made only by event 7, so the next case starts with an
        // empty queue.
        Shown();
    }
    for (int event : {-1, 8}) EXPECT_EQ(root.ShowTutorial(event), 0);
    EXPECT_TRUE(Shown().empty());
}

// With both flags cleared, only events 5 and 6 still open their pages, and they are queued in
// event order.
TEST_F(GameRoot, TutorialsSwitchedOffLeaveOnlyTheColourPages) {
    GProfile* p = root.GetProfile();
    p->tutorialFlags[GProfile::kFlagTutorialsOn] = 0;
    p->tutorialFlags[GProfile::kFlagShowGoal] = 0;
    for (int event = 0; event < 8; ++event)
        EXPECT_EQ(root.ShowTutorial(event), event == 5 || event == 6 ? 1 : 0) << event;
    EXPECT_EQ(Shown(), (std::vector<std::string>{"tutorial_col5.xml", "tutorial_col6.xml"}));
}

// Of two rows with the same key, the later one wins. The return value is 0 while dict2.xml is
// absent, yet dict.xml is still read.
TEST_F(GameRoot, EachDictionaryIsReadOnItsOwn) {
    root.SetInterfaceDir("INTERFACE\\");
    WriteContent("INTERFACE/dict.xml",
                 "<Dictionary><Row Key=\"k\" Value=\"first\"/><Row Key=\"k\" Value=\"later\"/></Dictionary>");
    EXPECT_EQ(root.LoadDictionaries(), 0);  // no dict2.xml
    EXPECT_EQ(std::string(root.GetDictionary()->Lookup(GString("k")).CStr()), "later");
    EXPECT_EQ(root.GetScriptDictionary()->Count(), 0u);

    WriteContent("INTERFACE/SCRIPTS/dict2.xml", "<Dictionary><Row Key=\"hi\" Value=\"Hello\"/></Dictionary>");
    EXPECT_EQ(root.LoadDictionaries(), 1);
    EXPECT_EQ(std::string(root.GetScriptDictionary()->Lookup(GString("hi")).CStr()), "Hello");
}

// A dictionary cut inside its opening comment holds no rows: the log says
// which file lacks its Dictionary element.
TEST_F(GameRoot, ADictionaryWithoutItsRootElementIsLogged) {
    root.SetInterfaceDir("INTERFACE\\");
    WriteContent("INTERFACE/dict.xml", "<Dictionary><Row Key=\"k\" Value=\"v\"/></Dictionary>");
    const std::string cut = "<?xml version=\"1.0\"?>\n<!-- What the customers sa";
    // The cut text is scrambled with the key that WriteContent saves with, so the loader sees the
    // same encoding as a whole file.
    std::string scrambled(cut.size(), '\0');
    ScrambleData(cut.data(), &scrambled[0], uint32_t(cut.size()), ScramblerKeys::kDictionary);
    ASSERT_EQ(WriteWholeFile("INTERFACE/SCRIPTS/dict2.xml", scrambled.data(), scrambled.size()), 1);
    // The count is taken after SetUp has run, so only lines added by this load are counted.
    const int errors = root.GetLog()->ErrorCount();
    EXPECT_EQ(root.LoadDictionaries(), 0);
    EXPECT_EQ(root.GetLog()->ErrorCount(), errors + 1);
    EXPECT_NE(FileText(root.GetLog()->FileName()).find("dict2.xml holds no Dictionary element"), std::string::npos);
    // A broken script dictionary leaves the main dictionary's rows in place.
    EXPECT_EQ(std::string(root.GetDictionary()->Lookup(GString("k")).CStr()), "v");
}

// A dictionary text is a line of talk or a caption: one past its bound is
// cut, never inside a character, with one log line for the file.
TEST_F(GameRoot, ADictionaryTextPastItsBoundIsCutWithOneLogLine) {
    // Take the cut at kLongest, with kLongest-1 'a's and then the two units of U+1F48E. The cut
    // would fall between those units, so the whole character is dropped and kLongest-1 'a's
    // remain.
    root.SetInterfaceDir("INTERFACE\\");
    constexpr uint32_t kLongest = GGameInterface::kLongestDictionaryText;
    // U+1F48E takes two UTF-16 units: the cut falls between them.
    const std::string gem = std::string(kLongest - 1, 'a') + "\xF0\x9F\x92\x8E" + "bb";
    WriteContent("INTERFACE/dict.xml", "<Dictionary><Row Key=\"k\" Value=\"v\"/></Dictionary>");
    const std::string rows = "<Row Key=\"hi\" Value=\"Hello\"/><Row Key=\"gem\" Value=\"" + gem +
                             "\"/><Row Key=\"big\" Value=\"" + std::string(1 << 20, 'x') + "\"/>";
    WriteContent("INTERFACE/SCRIPTS/dict2.xml", ("<Dictionary>" + rows + "</Dictionary>").c_str());
    const int errors = root.GetLog()->ErrorCount();
    // Both "gem" and "big" are over the bound, yet the file gets one log line, which names the
    // first of them.
    EXPECT_EQ(root.LoadDictionaries(), 1);
    EXPECT_EQ(root.GetLog()->ErrorCount(), errors + 1);
    EXPECT_NE(FileText(root.GetLog()->FileName())
                  .find("dict2.xml: 2 texts are longer than 16384 characters and were cut to that, "
                        "the first under the key \"gem\""),
              std::string::npos);
    const GDictionary& talk = *root.GetScriptDictionary();
    EXPECT_EQ(std::string(talk.Lookup(GString("gem")).CStr()), std::string(kLongest - 1, 'a'));
    EXPECT_EQ(talk.Lookup(GString("big")).Length(), kLongest);
    EXPECT_EQ(std::string(talk.Lookup(GString("hi")).CStr()), "Hello");
    EXPECT_EQ(std::string(root.GetDictionary()->Lookup(GString("k")).CStr()), "v");
}

// A single score of 300 still comes back as ten rows, the unused ones showing 0.
TEST_F(GameRoot, HallOfFameListsTenAndSubmitsTheBest) {
    root.AddHallOfFameScore(0, GString("Ann"), 300);
    GArray<GString> names, scores;
    EXPECT_EQ(root.GetHallOfFameList(0, names, scores), 1);
    ASSERT_EQ(names.Count(), 10u);
    ASSERT_EQ(scores.Count(), 10u);
    EXPECT_EQ(std::string(scores[0].CStr()), "300");
    EXPECT_EQ(std::string(scores[9].CStr()), "0");
    EXPECT_EQ(RecordFileSize(0, "PROFILES"), 324);

    root.GetProfile()->name = GString("Ann");
    // The headless platform records each URL opened, so platform.urls counts the submissions made.
    root.SubmitScore();
    ASSERT_EQ(platform.urls.size(), 1u);
    EXPECT_EQ(root.GetProfile()->lastSubmittedScore, 300u);
    root.ClearHallOfFame();
    // After the clear the best score is 0, which is not above the 300 already sent, so no second
    // URL is opened.
    root.SubmitScore();  // 300 went before a best of 0: nothing
    EXPECT_EQ(platform.urls.size(), 1u);
    // A fresh GHallOfFame read from disk shows that the clear was saved, not just dropped from
    // memory.
    GHallOfFame reread;
    reread.Load(nullptr);
    EXPECT_EQ(reread.GetEntry(0, 0)->GetScore(), 0u);
}

TEST_F(GameRoot, MusicFollowsRequestsOnlyWhileEnabled) {
    // No music event has been asked for yet, which reads as -1.
    EXPECT_EQ(root.GetMusicEvent(), -1);
    root.PlayMusic(GGameInterface::kMusicInterface, 1);
    EXPECT_EQ(root.GetMusicEvent(), GGameInterface::kMusicInterface);
    root.EnableMusic(0);
    // While music is disabled a request is ignored, and the earlier event stays current.
    root.PlayMusic(GGameInterface::kMusicGame, 1);
    EXPECT_EQ(root.GetMusicEvent(), GGameInterface::kMusicInterface);
}

TEST_F(GameRoot, ReloadingOneBitmapSetLeavesTheOtherInPlace) {
    // The game set is loaded first and the interface set twice after it, so a reload that dropped
    // the other set would lose kGameFirst.
    root.SetInterfaceDir("800x600\\INTERFACE\\");
    WriteTestPack("800x600/INTERFACE", 3, "ui");
    WriteTestPack("800x600/GAME", 2, "game");
    GBitmapStore* store = root.GetBitmapStore();
    ASSERT_EQ(root.LoadGameResources(), 1);
    ASSERT_EQ(root.LoadInterfaceResources(), 1);
    ASSERT_EQ(root.LoadInterfaceResources(), 1);
    EXPECT_NE(store->GetBitmap(GGameInterface::kInterfaceFirst + 2), nullptr);
    EXPECT_NE(store->GetBitmap(GGameInterface::kGameFirst), nullptr);
    EXPECT_NE(store->GetBitmap(GGameInterface::kGameFirst + 1), nullptr);
}

}  // namespace
