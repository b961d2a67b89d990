// The particle verbs: particle pictures in consecutive slots, effect files
// checked against the pictures and scrambled, and the effect viewer's
// contact sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::FileBytes;
using tooltest::RunTool;
using tooltest::WriteText;

// A whole effect whose LabelRes names PTCL_GLOW, one of the pictures the drawui run below puts
// into the pack.
const char* const kEffect = R"(<ParticleFx><SyntaxUnits>
    <ipAgeStrtg name="LINEALAGE" tune="1 254 10 10 10 10"/>
    <ipJtShStrtgBeg name="CIRCLE" tune="0 0 1 0 0 0"/>
    <ipJtShStrtgEnd name="CIRCLE" tune="30 0 1 0 0 0"/>
    <ipMainMvmntStrtg name="LINEMVMNT"/></SyntaxUnits>
  <Total iOnesJetNum="6" iTicPass="2" iLetRndRotation="1"/>
  <AnimationStrtg LabelRes="PTCL_GLOW" Rnd_X="3" iClipType="15"/></ParticleFx>)";

TEST(ToolParticles, PicturesEffectsAndTheViewer) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    // Two particle pictures; the second lists three colours, and each colour becomes a picture of
    // its own.
    WriteText("pictures.txt", "particle Spark 12 12 shape=spark\n"
                              "particle PTCL_GLOW 16 16 shape=glow colours=FF0000,00FF00,0000FF\n");
    ASSERT_EQ(RunTool({"drawui", "pictures.txt", "800x600/GAME", "images", "."}), 0);
    {
        // Reopens the pack the run just wrote, to see where the pictures landed.
        std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 0, 0));
        ASSERT_TRUE(store);
        const int glow = store->FindBitmap("PTCL_GLOW");
        // The colours must take the slots straight after the base picture, under the base name
        // with 1 and 2 added.
        EXPECT_EQ(glow + 1, store->FindBitmap("PTCL_GLOW1"));  // the colours follow each other
        EXPECT_EQ(glow + 2, store->FindBitmap("PTCL_GLOW2"));
        // The glow picture must carry an alpha channel.
        EXPECT_NE(nullptr, store->GetBitmap(glow)->Alpha());
    }
    // An unknown shape and an empty colour list must each stop the run with exit code 1.
    for (const char* bad : {"particle P 8 8 shape=blob\n", "particle P 8 8 colours=\n"}) {
        WriteText("bad.txt", bad);
        EXPECT_EQ(RunTool({"drawui", "bad.txt", "bad", "images", "."}), 1) << bad;
    }

    std::filesystem::create_directories("src");
    WriteText("src/ptclfx_1.xml", kEffect);
    const char* const out = "800x600/PARTICLES/scrpt";
    // Checks the effects in src against the pictures in the pack and writes them to the output
    // folder.
    ASSERT_EQ(RunTool({"particles", "src", "800x600/GAME", out}), 0);
    const std::string written = FileBytes("800x600/PARTICLES/scrpt/ptclfx_1.prt");
    ASSERT_FALSE(written.empty());
    // Plain XML would begin with "<", so a different first byte shows the file was scrambled.
    EXPECT_NE('<', written[0]);  // scrambled
    GXmlDocument doc;
    // The scrambled file must still load as XML with the particle effect key.
    EXPECT_TRUE(doc.Load("800x600/PARTICLES/scrpt/ptclfx_1.prt", ScramblerKeys::kParticleEffect));

    // A picture the pack lacks, or a file without its parts, stops the build.
    for (const char* bad : {R"(<ParticleFx><SyntaxUnits/><Total/><AnimationStrtg LabelRes="Nope"/></ParticleFx>)",
                            "<ParticleFx><Total/></ParticleFx>"}) {
        // A fresh folder for each bad case, so every case fails on its own.
        std::filesystem::remove_all("badsrc");
        std::filesystem::create_directories("badsrc");
        WriteText("badsrc/ptclfx_2.xml", bad);
        EXPECT_EQ(RunTool({"particles", "badsrc", "800x600/GAME", "badout"}), 1) << bad;
    }

    // Builds a contact sheet for effect 1 from the current folder.
    ASSERT_EQ(RunTool({"effectview", ".", "1", "12", "4", "sheet.jpg"}), 0);
    const std::string sheet = FileBytes("sheet.jpg");
    ASSERT_GT(sheet.size(), 2u);
    // FF D8 is the marker every JPEG file begins with.
    EXPECT_EQ("\xFF\xD8", sheet.substr(0, 2));
    // An effect number with no file must fail and leave no picture behind.
    EXPECT_EQ(1, RunTool({"effectview", ".", "99", "12", "4", "none.jpg"}));
    EXPECT_FALSE(std::filesystem::exists("none.jpg"));
}

}  // namespace
