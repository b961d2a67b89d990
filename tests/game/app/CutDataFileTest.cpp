// A picture file cut short under the running game: the level goes on with
// what the file lost drawn blank, the log names the file and one alert says
// so.
#include <unistd.h>

#include <filesystem>

#include "DemoGameSupport.h"
#include "core/GHtmlLog.h"
#include "support/FileText.h"

namespace {

constexpr const char* kPack = "800x600/GAME/bmdt0.bin";

class CutDataFile : public DemoGame {
protected:
    // The test's own copy of the level's pack, not the demo data's.
    void PrepareFolder() override {
        namespace fs = std::filesystem;
        const fs::path source = fs::read_symlink(kPack);
        fs::remove(kPack);
        fs::copy_file(source, kPack);
    }
};

TEST_F(CutDataFile, TheLevelGoesOnWhenItsPackIsCutShortUnderIt) {
    Frames(10);
    ASSERT_TRUE(platform.alerts.empty());
    ASSERT_EQ(truncate(kPack, 4096), 0);
    Frames(60);
    EXPECT_EQ(TopName(), GGameApplication::kGameScreenName);
    ASSERT_EQ(platform.alerts.size(), 1u);
    // The pack's name as the game built it ("800x600\\GAME\\" and "\\bmdt0.bin"),
    // shown with one kind of separator.
    EXPECT_NE(platform.alerts[0].find("The file 800x600/GAME/bmdt0.bin was cut short while the game was using it"),
              std::string::npos)
        << platform.alerts[0];
    EXPECT_NE(FileText(GHtmlLog::kDefaultName).find("800x600/GAME/bmdt0.bin was cut short"), std::string::npos);
}

}  // namespace
