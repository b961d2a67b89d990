#include "core/GMappedFileGuard.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/GFiles.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"
#include "support/ScopedProgramLog.h"

namespace {

class MappedFileGuardTest : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    const size_t page = size_t(sysconf(_SC_PAGESIZE));

    void SetUp() override { ASSERT_TRUE(folder.Ok()); }
    // pages pages of bytes that tell their offset.
    void WritePages(const char* name, size_t pages) {
        std::string bytes(pages * page, 0);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(1 + i % 251);
        std::ofstream(name, std::ios::binary) << bytes;
    }
};

// A file cut short under its mapping: what it keeps reads as before, what
// it lost (whole pages past its new end) reads as zeros and can be written,
// the game goes on, and the next report logs one line and alerts once.
TEST_F(MappedFileGuardTest, ACutFileReadsBlankWhereItLostBytesAndIsReportedOnce) {
    ScopedProgramLog log("log.html");
    WritePages("first.bin", 16);
    GMappedFile mapped = MapFilePrivately("first.bin", 64);
    ASSERT_NE(mapped.bytes, nullptr);
    ASSERT_EQ(mapped.size, 16 * page);
    EXPECT_EQ(mapped.bytes[3 * page], uint8_t(1 + 3 * page % 251));  // a page read before the cut
    const size_t kept = 5 * page + page / 2;
    ASSERT_EQ(truncate("first.bin", off_t(kept)), 0);

    EXPECT_EQ(GMappedFileGuard::Report(), 0);  // nothing read past the end yet
    size_t wrong = 0;
    for (size_t i = 0; i < mapped.size; ++i) {
        const uint8_t expected = i < kept ? uint8_t(1 + i % 251) : 0;
        wrong += mapped.bytes[i] != expected;
    }
    EXPECT_EQ(wrong, 0u);
    mapped.bytes[9 * page + 5] = 77;  // a blank page is the process's own
    EXPECT_EQ(mapped.bytes[9 * page + 5], 77);

    EXPECT_EQ(GMappedFileGuard::Report(), 1);
    EXPECT_EQ(GMappedFileGuard::Report(), 0);
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("first.bin was cut short"), std::string::npos) << platform.alerts[0];
    const std::string text = FileText("log.html");
    EXPECT_NE(text.find("The file first.bin was cut short while the game was using it"), std::string::npos) << text;

    // Another file cut later is logged too, without a second alert; one
    // whose mapping went before the report is still named.
    WritePages("second.bin", 4);
    GMappedFile second = MapFilePrivately("second.bin", 0);
    ASSERT_NE(second.bytes, nullptr);
    ASSERT_EQ(truncate("second.bin", 0), 0);
    EXPECT_EQ(second.bytes[2 * page], 0);
    second = GMappedFile();
    EXPECT_EQ(GMappedFileGuard::Report(), 1);
    EXPECT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(FileText("log.html").find("The file second.bin was cut short"), std::string::npos);
}

// A bus error anywhere else ends the process as before: the guard passes
// it on (to the sanitizer's handler, where one runs).
TEST(MappedFileGuardDeathTest, OtherBusErrorsStillEndTheProcess) {
    ScopedDataFolder folder;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::ofstream("guarded.bin", std::ios::binary) << std::string(page, 'g');
    GMappedFile guarded = MapFilePrivately("guarded.bin", 0);  // the handler is in place
    ASSERT_NE(guarded.bytes, nullptr);
    EXPECT_DEATH(
        {
            std::ofstream("plain.bin", std::ios::binary) << std::string(2 * page, 'p');
            FILE* file = std::fopen("plain.bin", "rb");
            auto* bytes = static_cast<volatile char*>(mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fileno(file), 0));
            if (truncate("plain.bin", 0) == 0 && bytes[page] == 'p') std::exit(0);
            std::exit(0);
        },
        "");
}

}  // namespace
