/*
 * Tests GDataFileCache, a fixed-capacity set of whole files read into buffers and looked up by
 * number and optional folder. SetUp writes Data1.dat to Data5.dat and sub/Data3.dat into a fresh
 * folder. Load reads one file and reports its size, returning a buffer with a zero byte after the
 * data. It answers null when the entry is already held, the cache is full, the file is empty or
 * missing, or the name cannot be built. Release frees an entry and moves the last one into its
 * slot.
 */
#include "core/GDataFileCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/ScopedDataFolder.h"

namespace {

// An ASSERT in a void helper returns only from the helper, so a failed open ends WriteFile while
// SetUp carries on.
void WriteFile(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(nullptr, f) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Bytes(const uint8_t* buffer, size_t size) { return std::string(reinterpret_cast<const char*>(buffer), size); }

class GDataFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        // Paths are relative to the current folder, which the folder member provides fresh for
        // each test.
        ASSERT_EQ(0, mkdir("sub", 0755));
        WriteFile("Data1.dat", "one");
        // The length form keeps the zero byte in the middle, giving a 3-byte file.
        WriteFile("Data2.dat", std::string("t\0o", 3));
        WriteFile("Data3.dat", "three");
        WriteFile("Data4.dat", "four");
        WriteFile("Data5.dat", "");
        WriteFile("sub/Data3.dat", "sub three");
    }
    ScopedDataFolder folder;
};

}  // namespace

TEST_F(GDataFileCacheTest, LoadsWholeFilesOncePerCache) {
    std::unique_ptr<GDataFileCache> cache(GDataFileCache::Create(4));
    ASSERT_NE(nullptr, cache);
    // 99 is a value Load must overwrite on success and leave alone when the file is missing.
    size_t size = 99;
    uint8_t* two = cache->Load(2, &size);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(3u, size);
    EXPECT_EQ(std::string("t\0o", 3), Bytes(two, size));
    EXPECT_EQ(0, two[3]);  // the spare byte

    size = 99;
    EXPECT_EQ(nullptr, cache->Load(2, &size));  // a second load answers null...
    EXPECT_EQ(99u, size);
    EXPECT_EQ(std::string("t\0o", 3), Bytes(two, 3));  // ...and the first buffer stays
    EXPECT_EQ(1u, cache->Count());

    EXPECT_EQ(nullptr, cache->Load(5, &size));  // an empty file cannot be loaded
    EXPECT_EQ(0u, size);
    size = 99;
    EXPECT_EQ(nullptr, cache->Load(9, &size));  // missing: size left alone
    EXPECT_EQ(99u, size);
    EXPECT_EQ(nullptr, cache->Load(1, nullptr, std::string(3000, 'x').c_str()));  // a name too long to build
    // None of the failed loads took a slot.
    EXPECT_EQ(1u, cache->Count());
}

TEST_F(GDataFileCacheTest, FoldersTellEntriesApart) {
    // A default-built cache gets its capacity from Init, where Create takes it directly.
    GDataFileCache cache;
    cache.Init(4);
    size_t size = 0;
    uint8_t* sub = cache.Load(3, &size, "sub");
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ("sub three", Bytes(sub, size));
    EXPECT_EQ(1, cache.Contains(3));
    EXPECT_EQ(1, cache.Contains(3, "sub"));
    EXPECT_EQ(0, cache.Contains(3, "SUB"));  // folder names compare case-sensitively
    EXPECT_EQ(0, cache.Contains(3, "other"));

    uint8_t* plain = cache.Load(3, &size);  // without a folder: "any entry of 3" is loaded already
    EXPECT_EQ(nullptr, plain);

    GDataFileCache other;
    other.Init(4);
    // Here the plain entry comes first, so the folder lookup does not see it and the sub entry can
    // still be loaded.
    ASSERT_NE(nullptr, other.Load(3));
    EXPECT_EQ(0, other.Contains(3, "sub"));
    ASSERT_NE(nullptr, other.Load(3, &size, "sub"));
    other.Release(3);  // the first match: whichever entry of 3 comes first
    EXPECT_EQ(1u, other.Count());
    // Only one of the two entries went, and the one left still counts as an entry of 3.
    EXPECT_EQ(1, other.Contains(3));
}

TEST_F(GDataFileCacheTest, ReleaseMovesTheLastEntryIntoTheGap) {
    GDataFileCache cache;
    cache.Init(2);
    ASSERT_NE(nullptr, cache.Load(1));
    size_t size = 0;
    uint8_t* sub = cache.Load(3, &size, "sub");
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(nullptr, cache.Load(4));  // full
    cache.Release(7);                   // not there: nothing
    EXPECT_EQ(2u, cache.Count());
    cache.Release(1);
    EXPECT_EQ(1u, cache.Count());
    EXPECT_EQ(0, cache.Contains(1));
    EXPECT_EQ(1, cache.Contains(3, "sub"));
    // The sub buffer stays readable after its entry moved into the freed slot.
    EXPECT_EQ("sub three", Bytes(sub, size));
    // The freed slot takes the next load.
    uint8_t* four = cache.Load(4, &size);
    ASSERT_NE(nullptr, four);
    EXPECT_EQ("four", Bytes(four, size));
    cache.Release(3, "sub");
    cache.Release(4);
    EXPECT_EQ(0u, cache.Count());
}

TEST_F(GDataFileCacheTest, CapacityOneHoldsOneFileAtATime) {
    std::unique_ptr<GDataFileCache> cache(GDataFileCache::Create(1));
    ASSERT_NE(nullptr, cache->Load(1));
    EXPECT_EQ(nullptr, cache->Load(2));
    cache->Release(1);
    size_t size = 0;
    uint8_t* two = cache->Load(2, &size);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(3u, size);
    GDataFileCache none;
    EXPECT_EQ(nullptr, none.Load(1));  // never initialised: no room
}
