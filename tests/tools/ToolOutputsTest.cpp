// The content tool against inputs that are no files and outputs that cannot
// be written whole: a message and a non-zero exit, and no output changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "graphics/GImageLoaders.h"
#include "support/FileLimit.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::FileBytes;
using tooltest::RunTool;
using tooltest::WriteText;

// A 24-bit TGA of w x h pixels, as the tool's verbs take it.
void WritePicture(const char* name, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13);
    std::vector<uint8_t> tga;
    BuildTgaFile(pixels.data(), nullptr, w, h, 24, &tga);
    WriteText(name, std::string(tga.begin(), tga.end()));
}

// Runs the tool with files limited to the given size, as a full disk would
// stop it; its exit code.
int RunToolWithFileLimit(const std::vector<std::string>& args, rlim_t bytes) {
    return ExitCodeWithFileLimit(bytes, [&] { return RunTool(args); });
}

TEST(ToolOutputs, InputsThatAreNotRegularFilesAreRefused) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    ASSERT_EQ(mkdir("in", 0755), 0);
    const std::vector<std::vector<std::string>> calls = {
        {"pack", "in", "out"},           {"drawui", "in", "out", "img", "fonts"}, {"datatga", "in", "out/d.dat"},
        {"scramble", "0", "in", "out/s"}, {"xml", "0", "in", "out/x.xml"},         {"copy", "in", "out/c"},
        {"copy", "/dev/null", "out/c"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call[0]);
        EXPECT_EQ(RunTool(call), 1);
    }
    struct stat st;
    EXPECT_NE(stat("out", &st), 0);  // nothing written, not even an empty pack
}

TEST(ToolOutputs, OutputsThatCannotBeWrittenWholeLeaveTheOldFiles) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WritePicture("small.tga", 2, 2);
    WritePicture("big.tga", 64, 64);
    WriteText("small.txt", "a 0 small.tga\n");
    WriteText("big.txt", "a 0 small.tga\nb 0 big.tga\n");
    ASSERT_EQ(RunTool({"pack", "small.txt", "pack"}), 0);
    ASSERT_EQ(RunTool({"datatga", "small.tga", "d.dat"}), 0);
    const std::string index = FileBytes("pack/bmst.bin"), data = FileBytes("pack/bmdt0.bin");
    const std::string picture = FileBytes("d.dat");

    // The new data file no longer fits; index and data stay the old pair.
    EXPECT_EQ(RunToolWithFileLimit({"pack", "big.txt", "pack"}, 4096), 1);
    EXPECT_EQ(FileBytes("pack/bmst.bin"), index);
    EXPECT_EQ(FileBytes("pack/bmdt0.bin"), data);
    EXPECT_EQ(RunToolWithFileLimit({"datatga", "big.tga", "d.dat"}, 4096), 1);
    EXPECT_EQ(FileBytes("d.dat"), picture);
}
}  // namespace
