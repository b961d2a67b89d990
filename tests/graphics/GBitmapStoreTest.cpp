#include "graphics/GBitmapStore.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "graphics/GBitmapPackWriter.h"
#include "JpegTestSupport.h"
#include "platform/GExitCodes.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"
#include "support/ScopedProgramLog.h"

namespace {

GPackImage Picture(const std::string& name, uint8_t type, int w, int h, uint8_t seed, const std::string& mask = "",
                   uint32_t key = 0) {
    GPackImage image;
    image.name = name;
    image.type = type;
    image.width = w;
    image.height = h;
    image.mask = mask;
    image.colorKey = key;
    const int bpp = (type <= 11 || type == 13 || type == 22 || type == 23) ? 3 : 1;
    image.pixels.resize(size_t(w) * size_t(h) * size_t(bpp));
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(seed + i * 7);
    if (type >= 16 && type <= 20) {
        image.palette.resize(768);
        for (size_t i = 0; i < 768; ++i) image.palette[i] = uint8_t(i);
    }
    return image;
}

GPackImage Flat(const std::string& name, uint8_t type, int w, int h, const uint8_t bgr[3],
                const std::string& mask = "") {
    GPackImage image = Picture(name, type, w, h, 0, mask);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = bgr[i % 3];
    return image;
}

class BitmapStoreTest : public ::testing::Test {
protected:
    void WritePack(const std::string& folder, std::vector<GPackImage> images, size_t fileLimit = 8u << 20) {
        GBitmapPackWriter writer(fileLimit);
        std::string error;
        for (GPackImage& image : images) ASSERT_TRUE(writer.Add(std::move(image), &error)) << error;
        ASSERT_TRUE(writer.Write(folder, &error)) << error;
    }
    int PlanesHeld(const GBitmapStore& store, const GImagePlane* plane) const {
        int n = 0;
        for (int i = 0; i < store.PlaneTableSize(); ++i) n += store.PlaneAt(i) == plane;
        return n;
    }
    int PlanesInTable(const GBitmapStore& store) const {
        int n = 0;
        for (int i = 0; i < store.PlaneTableSize(); ++i) n += store.PlaneAt(i) != nullptr;
        return n;
    }

    ScopedDataFolder m_folder;
    GHeadlessPlatform m_platform;
    GHeadlessPlatform::Scope m_scope{m_platform};
};

TEST_F(BitmapStoreTest, PackRoundTripsEveryImageType) {
    const uint8_t grey[3] = {90, 120, 150};
    WritePack("pack", {
                          Picture("mask", 15, 5, 3, 1),
                          Picture("rgb", 0, 5, 3, 10, "", 0x123456),
                          Picture("keyed", 1, 3, 3, 20, "", 0xFF00FF),
                          Picture("masked", 2, 5, 3, 30, "mask"),
                          Picture("indices", 12, 5, 3, 40, "mask"),
                          Picture("alpha", 14, 3, 3, 50),  // odd: a pad byte follows
                          Picture("pal16", 16, 3, 3, 60, "", 7),
                          Picture("pal18", 18, 1, 1, 70, "", 8),
                          Picture("pal20", 20, 5, 3, 80, "mask"),
                          Flat("jpeg", 22, 17, 9, grey),
                          Flat("jpegmask", 23, 5, 3, grey, "mask"),
                      });
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 4, 0));
    ASSERT_TRUE(store);
    // The mask takes no slot; every other entry makes one image, in order.
    const char* names[] = {"rgb", "keyed", "masked", "indices", "alpha", "pal16", "pal18", "pal20", "jpeg", "jpegmask"};
    const uint8_t formats[] = {0, 1, 2, 12, 14, 16, 18, 20, 0, 2};
    ASSERT_EQ(store->GetBitmapCount(), 10);
    for (int s = 0; s < 10; ++s) {
        const GImage* image = store->GetBitmap(s);
        ASSERT_TRUE(image) << s;
        EXPECT_STREQ(image->Name(), names[s]);
        EXPECT_EQ(image->Format(), formats[s]) << names[s];
    }
    const GImage* rgb = store->GetBitmap(0);
    EXPECT_EQ(rgb->ColorKey(), 0x123456u);
    const GPackImage source = Picture("rgb", 0, 5, 3, 10);
    EXPECT_EQ(std::memcmp(rgb->Pixels(), source.pixels.data(), source.pixels.size()), 0);

    const GImagePlane* mask = store->GetBitmap(2)->GetAlphaPlane();
    for (int s : {3, 7, 9}) EXPECT_EQ(store->GetBitmap(s)->GetAlphaPlane(), mask);
    EXPECT_EQ(mask->RefCount(), 5);  // the table and four images

    const GImage* alpha = store->GetBitmap(4);
    EXPECT_EQ(alpha->Pixels(), nullptr);
    const GPackImage alphaSource = Picture("alpha", 14, 3, 3, 50);
    EXPECT_EQ(std::memcmp(alpha->Alpha(), alphaSource.pixels.data(), 9), 0);

    const GImage* pal = store->GetBitmap(5);
    EXPECT_EQ(pal->Pixels()[0] | (pal->Pixels()[1] << 8), 770);
    EXPECT_EQ(pal->Pixels()[2 + 5], 5);  // palette as written
    EXPECT_EQ(pal->Pixels()[770], 60);   // first index

    const GImage* jpeg = store->GetBitmap(8);
    EXPECT_EQ(jpeg->Width(), 17);
    for (int i = 0; i < 17 * 9 * 3; ++i) EXPECT_NEAR(jpeg->Pixels()[i], grey[i % 3], 2) << i;
}

TEST_F(BitmapStoreTest, SharedMaskIsCountedAndFreedWithItsLastImage) {
    WritePack("pack", {Picture("mask", 15, 4, 4, 1), Picture("a", 2, 4, 4, 2, "mask"), Picture("b", 2, 4, 4, 3, "mask")});
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 2, 0));
    GImagePlane* mask = store->GetBitmap(0)->GetAlphaPlane();
    ASSERT_EQ(mask, store->GetBitmap(1)->GetAlphaPlane());
    EXPECT_EQ(mask->RefCount(), 3);
    store->FreeRange(0, 1);
    EXPECT_EQ(store->GetBitmap(0), nullptr);
    EXPECT_EQ(mask->RefCount(), 2);
    EXPECT_EQ(PlanesHeld(*store, mask), 1);
    store->FreeRange(1, 2);
    EXPECT_EQ(PlanesHeld(*store, mask), 0);  // and deleted with the image
}

TEST_F(BitmapStoreTest, RangeLoadFillsItsSlotsAndStopsAtTheLast) {
    WritePack("base", {Picture("b0", 0, 2, 2, 1), Picture("b1", 0, 2, 2, 2)});
    WritePack("game", {Picture("m", 15, 3, 3, 1), Picture("g0", 2, 3, 3, 2, "m"), Picture("g1", 0, 3, 3, 3),
                       Picture("g2", 0, 3, 3, 4), Picture("g3", 2, 3, 3, 5, "m"), Picture("unused", 15, 3, 3, 6),
                       Picture("g4", 0, 3, 3, 7), Picture("g5", 0, 3, 3, 8)});
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("base", 3, 6));
    // LoadCount 6: an entry table of 12, the empty ones as placeholders.
    ASSERT_EQ(store->GetBitmapCount(), 12);
    EXPECT_STREQ(store->GetBitmap(1)->Name(), "b1");
    EXPECT_EQ(store->GetBitmap(5)->Width(), 0);
    const int planesBefore = PlanesInTable(*store);

    ASSERT_EQ(store->LoadRange("game", 5, 8), 1);
    const char* names[] = {"g0", "g1", "g2", "g3"};
    for (int s = 5; s <= 8; ++s) EXPECT_STREQ(store->GetBitmap(s)->Name(), names[s - 5]);
    EXPECT_STREQ(store->GetBitmap(9)->Name(), "");  // beyond the range: untouched
    // Kept: the mask and g0..g3; "unused", g4 and g5 were deleted.
    EXPECT_EQ(PlanesInTable(*store), planesBefore + 5);
    EXPECT_EQ(store->GetBitmap(5)->GetAlphaPlane(), store->GetBitmap(8)->GetAlphaPlane());
    EXPECT_EQ(store->FindBitmap("g4"), -1);
    ASSERT_EQ(m_platform.alerts.size(), 1u);
    EXPECT_NE(m_platform.alerts[0].find("Cannot find bitmap g4"), std::string::npos);

    store->FreeRange(5, 9);
    for (int s = 5; s <= 8; ++s) EXPECT_EQ(store->GetBitmap(s), nullptr);
    EXPECT_EQ(PlanesInTable(*store), planesBefore);

    EXPECT_EQ(store->LoadRange("game", 13, 20), 0);  // beyond the fixed slots
    // last below first: as many as the pack has, up to the fixed slots.
    ASSERT_EQ(store->LoadRange("game", 10, -1), 1);
    EXPECT_STREQ(store->GetBitmap(11)->Name(), "g1");
}

// The slots of empty entries past the pack hold 0 x 0 pictures, made when
// first asked for: by number, by their empty name, or not at all before a
// range load or FreeRange empties them.
TEST_F(BitmapStoreTest, EmptyEntriesHoldZeroSizedPicturesUntilEmptied) {
    WritePack("base", {Picture("b0", 0, 2, 2, 1), Picture("b1", 0, 2, 2, 2)});
    WritePack("game", {Picture("g0", 0, 3, 3, 3)});
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("base", 2, 4));
    ASSERT_EQ(store->GetBitmapCount(), 8);
    EXPECT_EQ(store->LookupBitmap(""), 2);
    EXPECT_EQ(store->LookupBitmap("", 5), 5);
    GImage* a = store->GetBitmap(3);
    GImage* b = store->GetBitmap(7);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, store->GetBitmap(3));  // made once
    EXPECT_EQ(0, a->Width() | a->Height() | b->Width() | b->Height());
    EXPECT_STREQ(b->Name(), "");
    EXPECT_EQ(a->GetPixelPlane(), b->GetPixelPlane());
    EXPECT_EQ(store->GetBitmap(8), nullptr);  // the first dynamic slot

    store->FreeRange(3, 6);  // 3 was made, 4 and 5 never were
    for (int s = 3; s < 6; ++s) EXPECT_EQ(store->GetBitmap(s), nullptr) << s;
    EXPECT_EQ(store->LookupBitmap("", 3, 6), -1);
    ASSERT_EQ(store->LoadRange("game", 6, 6), 1);
    EXPECT_STREQ(store->GetBitmap(6)->Name(), "g0");
    EXPECT_EQ(b, store->GetBitmap(7));
    store->FreeRange(0, 8);
    EXPECT_EQ(store->LookupBitmap(""), -1);
}

// The game's start-up order: the base pack reserves the fixed slots, the game
// pack fills them from one slot on, and the interface range below it is
// emptied and reloaded with an end that is not part of the range.
TEST_F(BitmapStoreTest, FreeRangeEndIsExclusiveInTheStartUpOrder) {
    WritePack("base", {Picture("b0", 0, 2, 2, 1)});
    WritePack("iface", {Picture("i0", 0, 2, 2, 2), Picture("i1", 0, 2, 2, 3)});
    WritePack("game", {Picture("g0", 0, 3, 3, 4), Picture("g1", 0, 3, 3, 5)});
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("base", 2, 4));
    ASSERT_EQ(store->GetBitmapCount(), 8);
    ASSERT_EQ(store->LoadRange("game", 4, -1), 1);
    ASSERT_EQ(store->LoadRange("iface", 1, 3), 1);
    EXPECT_STREQ(store->GetBitmap(4)->Name(), "g0");

    store->FreeRange(1, 4);
    for (int s = 1; s < 4; ++s) EXPECT_EQ(store->GetBitmap(s), nullptr) << s;
    ASSERT_TRUE(store->GetBitmap(4));
    EXPECT_STREQ(store->GetBitmap(4)->Name(), "g0");
    EXPECT_STREQ(store->GetBitmap(0)->Name(), "b0");
    store->FreeRange(4, 4);  // an empty range
    EXPECT_TRUE(store->GetBitmap(4));

    ASSERT_EQ(store->LoadRange("iface", 1, 3), 1);
    EXPECT_STREQ(store->GetBitmap(2)->Name(), "i1");
    EXPECT_STREQ(store->GetBitmap(4)->Name(), "g0");
    store->FreeRange(4, 100);  // clipped to the fixed slots
    for (int s = 4; s < 8; ++s) EXPECT_EQ(store->GetBitmap(s), nullptr) << s;
    EXPECT_STREQ(store->GetBitmap(2)->Name(), "i1");
}

TEST_F(BitmapStoreTest, DynamicSlots) {
    WritePack("pack", {Picture("only", 0, 2, 2, 1)});
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 3, 0));
    GBitmapSlotTable* table = store->GetSlotTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->CreateImage(4, 4, 0, 2, nullptr, nullptr, -1), 0);
    EXPECT_EQ(table->CreateImage(4, 4, 0, 0, nullptr, nullptr, -1), 1);
    EXPECT_EQ(table->CreateImage(4, 4, 0, 0, nullptr, nullptr, 2), 2);
    EXPECT_EQ(table->CreateImage(4, 4, 0, 0, nullptr, nullptr, -1), -1);  // full
    EXPECT_EQ(table->CreateImage(4, 4, 0, 0, nullptr, nullptr, 3), -1);   // out of range
    const int recorded = PlanesInTable(*store);

    // Slot -1 takes the lowest empty slot.
    GImage* first = table->GetImage(0);
    GImagePlane* pixels = first->GetPixelPlane();
    store->FreeBitmap(0);
    EXPECT_EQ(PlanesHeld(*store, pixels), 0);
    EXPECT_EQ(PlanesInTable(*store), recorded - 2);  // its pixel and alpha planes
    EXPECT_EQ(table->CreateImage(2, 2, 0, 0, nullptr, nullptr, 0x8000), 0);

    // An occupied slot number replaces the image there.
    table->GetImage(1)->SetName("dyn");
    EXPECT_EQ(store->FindBitmap("dyn", 0, -1), store->GetBitmapCount() + 1);
    EXPECT_EQ(table->CreateImage(3, 3, 0, 0, nullptr, nullptr, 1), 1);
    EXPECT_STREQ(table->GetImage(1)->Name(), "");

    // Shared planes are not recorded and survive the image.
    GImagePlane* shared = table->GetImage(2)->GetPixelPlane();
    EXPECT_EQ(table->CreateImage(4, 4, 0, 0, shared, nullptr, 1), 1);
    EXPECT_EQ(shared->RefCount(), 2);
    store->FreeBitmap(1);
    EXPECT_EQ(shared->RefCount(), 1);
    EXPECT_EQ(PlanesHeld(*store, shared), 1);

    // Numbers out of range give nothing.
    EXPECT_EQ(store->GetBitmap(-1), nullptr);
    EXPECT_EQ(store->GetBitmap(store->GetImageCount()), nullptr);
    EXPECT_EQ(table->GetImage(-1), nullptr);
    EXPECT_EQ(table->GetImage(3), nullptr);

    // A store without its slot table makes no image and says so.
    store->FreeAll();
    EXPECT_EQ(store->CreateImage(2, 2, 0, 0, nullptr, nullptr, -1), -1);
}

// Thousands of seeded random makes, replacements and frees, some images
// sharing a plane of another, against the plain rules: the lowest empty
// slot, a made plane recorded in the lowest empty entry of the plane
// table's dynamic part, and that entry emptied when the plane's last image
// goes. A range load that overflows into the dynamic part takes an entry
// the dynamic planes must step over, and gives it back with its range.
TEST_F(BitmapStoreTest, DynamicSlotsFollowThePlainRulesOverThousandsOfSlots) {
    WritePack("base", {Picture("b0", 0, 2, 2, 1), Picture("b1", 0, 2, 2, 2)});
    WritePack("game", {Picture("m", 15, 2, 2, 1), Picture("g0", 2, 2, 2, 2, "m"), Picture("g1", 2, 2, 2, 3, "m")});
    constexpr int kSlots = 5000;
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("base", kSlots, 1));
    GBitmapSlotTable* table = store->GetSlotTable();
    const int dynamicStart = store->PlaneTableSize() - 2 * kSlots;
    ASSERT_EQ(dynamicStart, 2);
    ASSERT_EQ(store->LoadRange("game", 0, 1), 1);  // three planes for two entries
    ASSERT_NE(store->PlaneAt(dynamicStart), nullptr);

    std::vector<const GImagePlane*> entries(2 * kSlots, nullptr);  // the dynamic part
    entries[0] = store->PlaneAt(dynamicStart);
    std::vector<bool> used(kSlots, false);
    const auto record = [&](const GImagePlane* plane) {
        for (const GImagePlane*& entry : entries)
            if (!entry) {
                entry = plane;
                return;
            }
    };
    const auto free = [&](int slot) {
        if (!used[size_t(slot)]) return;
        const GImage* image = table->GetImage(slot);
        for (const GImagePlane* plane : {image->GetPixelPlane(), image->GetAlphaPlane()})
            if (plane && plane->RefCount() == 1)
                for (const GImagePlane*& entry : entries)
                    if (entry == plane) {
                        entry = nullptr;
                        break;
                    }
        used[size_t(slot)] = false;
    };
    std::mt19937 random(54);
    for (int step = 0; step < 30000; ++step) {
        const int pick = int(random() % 100);
        // Mostly near the bottom, where the lowest empty slot moves.
        const int slot = int(random() % (step % 3 ? 300 : kSlots));
        if (pick < 45) {
            int expected = 0;
            while (expected < kSlots && used[size_t(expected)]) ++expected;
            if (expected == kSlots) expected = -1;
            const int made = table->CreateImage(2, 2, 0, uint8_t(pick % 2 ? 2 : 0), nullptr, nullptr, -1);
            ASSERT_EQ(made, expected) << step;
            used[size_t(made)] = true;
            const GImage* image = table->GetImage(made);
            record(image->GetPixelPlane());
            if (image->GetAlphaPlane()) record(image->GetAlphaPlane());
        } else if (pick < 60) {
            // Into a given slot, sharing the pixels of another image.
            const int other = (slot + 1) % kSlots;
            GImagePlane* shared = used[size_t(other)] ? table->GetImage(other)->GetPixelPlane() : nullptr;
            free(slot);
            ASSERT_EQ(table->CreateImage(2, 2, 0, 2, shared, nullptr, slot), slot) << step;
            used[size_t(slot)] = true;
            const GImage* image = table->GetImage(slot);
            if (!shared) record(image->GetPixelPlane());
            record(image->GetAlphaPlane());
        } else {
            free(slot);
            store->FreeBitmap(slot);
        }
        ASSERT_EQ(table->GetImage(slot) != nullptr, bool(used[size_t(slot)])) << step;
        if (step % 1000 == 0 || step == 29999) {
            for (int i = 0; i < 2 * kSlots; ++i) ASSERT_EQ(store->PlaneAt(dynamicStart + i), entries[size_t(i)]) << i;
        }
        if (step == 15000) {
            // The range goes, and its overflowing entry with it; loaded
            // again, it overflows into the lowest empty entry, which the
            // store's end releases.
            store->FreeRange(0, 2);
            ASSERT_EQ(store->PlaneAt(dynamicStart), entries[0] = nullptr);
            ASSERT_EQ(store->LoadRange("game", 0, 1), 1);
            record(store->GetBitmap(1)->GetPixelPlane());
        }
    }
}

TEST_F(BitmapStoreTest, FindBitmapRanges) {
    WritePack("pack", {Picture("a", 0, 1, 1, 1), Picture("b", 0, 1, 1, 2), Picture("c", 1, 1, 1, 3)});
    // Two images may share a name (the writer refuses it in one pack, but
    // packs and dynamic images mix): rename the third.
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 1, 0));
    store->GetBitmap(2)->SetName("b");
    EXPECT_EQ(store->FindBitmap("b"), 1);      // the first match
    EXPECT_EQ(store->FindBitmap("b", 2), 2);   // from a later first slot
    EXPECT_EQ(store->FindBitmap("B"), -1);     // case matters
    EXPECT_EQ(store->FindBitmap("a", 0, 0), -1);
    EXPECT_EQ(store->FindBitmap("a", 2, 1), -1);
    EXPECT_EQ(m_platform.alerts.size(), 1u);  // the rest went to the log
    // The quiet look-up finds the same and says nothing when it misses.
    EXPECT_EQ(store->LookupBitmap("b", 2), 2);
    EXPECT_EQ(store->LookupBitmap("B"), -1);
    EXPECT_EQ(m_platform.alerts.size(), 1u);
}

// Packs made by hand that the reader must not trust.
class BitmapStoreHostileTest : public BitmapStoreTest {
protected:
    std::vector<uint8_t> Header(uint8_t type, int w, int h, uint32_t parameter, const char* name) {
        std::vector<uint8_t> e = {type, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8),
                                  uint8_t(parameter), uint8_t(parameter >> 8), uint8_t(parameter >> 16),
                                  uint8_t(parameter >> 24)};
        char n[20] = {};
        std::strncpy(n, name, 19);
        e.insert(e.end(), n, n + 20);
        return e;
    }
    void WriteRaw(const std::vector<uint8_t>& data, int entries) {
        const uint8_t index[4] = {1, 0, uint8_t(entries), uint8_t(entries >> 8)};
        ASSERT_TRUE(WriteWholeFile("raw/bmst.bin", index, 4));
        ASSERT_TRUE(WriteWholeFile("raw/bmdt0.bin", data.data(), data.size()));
    }
};

// A pack the store cannot go on without ends the program with an alert and
// the code that says why.
using BitmapStoreHostileDeathTest = BitmapStoreHostileTest;
TEST_F(BitmapStoreHostileDeathTest, APackItCannotUseEndsTheProgramWithItsCode) {
    // The alert on standard error, where the death test reads it.
    struct AlertsOnStandardError : GHeadlessPlatform {
        void Alert(const char*, const char* text) override { std::fprintf(stderr, "%s\n", text); }
    };
    const auto create = [](const char* folder, int memCount) {
        AlertsOnStandardError platform;
        GHeadlessPlatform::Scope scope{platform};
        GBitmapStore::Create(folder, memCount, 0);
    };
    const uint32_t tooLong = BitmapPack::kMaxJpegSize + 1;
    std::vector<uint8_t> jpeg = Header(22, 2, 2, 0, "big");
    for (int shift = 0; shift < 32; shift += 8) jpeg.push_back(uint8_t(tooLong >> shift));
    WriteRaw(jpeg, 1);
    const auto missing = ::testing::ExitedWithCode(exitcode::kPacksMissing);
    EXPECT_EXIT(create("nowhere", 1), missing, "nowhere.bmst.bin not found!");
    EXPECT_EXIT(create("raw", 1), ::testing::ExitedWithCode(exitcode::kJpegTooBig), "Jpeg data too big!");
    WriteRaw({}, 0);
    EXPECT_EXIT(create("raw", 0), missing, "raw.bmst.bin holds no pictures!");
}

TEST_F(BitmapStoreHostileTest, BadEntriesAreSkippedOrBlanked) {
    std::vector<uint8_t> data;
    const auto add = [&data](const std::vector<uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); };
    // 0: masked image naming entry 9, which does not exist: no image.
    add(Header(2, 2, 2, 9, "nomask"));
    add(std::vector<uint8_t>(12, 1));
    // 1: a 40000-pixel-wide 8-bit entry: skipped, its slot left empty.
    add(Header(14, 40000, 0, 0, "wide"));
    // 2: a JPEG entry whose bytes are not a JPEG: skipped.
    add(Header(22, 2, 2, 0, "notjpeg"));
    add({4, 0, 0, 0, 1, 2, 3, 4});
    // 3: an image after them, cut short by the end of the file.
    add(Header(0, 4, 4, 0, "cut"));
    add(std::vector<uint8_t>(20, 5));
    WriteRaw(data, 4);
    GHtmlLog log("game.html");
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("raw", 1, 0, &log));
    EXPECT_EQ(store->GetBitmap(0), nullptr);
    EXPECT_EQ(store->GetBitmap(1), nullptr);
    EXPECT_EQ(store->GetBitmap(2), nullptr);
    // The short entry ends the file: slot 3 is an empty placeholder.
    ASSERT_TRUE(store->GetBitmap(3));
    EXPECT_STREQ(store->GetBitmap(3)->Name(), "");

    // Every complaint went to the log the store was handed, the cut one too.
    EXPECT_EQ(log.ErrorCount(), 4);
    EXPECT_NE(FileText("game.html").find("(wide) is 40000x0, too large"), std::string::npos);
    EXPECT_LT(FileSize("defaultlog.html"), 0);
}

// JPEG entries whose header asks for a plane their JPEG does not describe:
// each is skipped without its plane ever being allocated (32767 x 32767 is
// 3.2 GB). A JPEG of another size than its entry is skipped too, and one
// whose scan data is damaged after a sound frame header is left blank.
TEST_F(BitmapStoreHostileTest, JpegEntriesAllocateOnlyWhatTheirJpegDescribes) {
    const uint8_t grey[3] = {90, 120, 150};
    WritePack("good", {Flat("small", 22, 16, 8, grey), Flat("damaged", 22, 16, 8, grey)});
    size_t size = 0;
    std::unique_ptr<char[]> good(ReadWholeFile("good/bmdt0.bin", &size));
    ASSERT_TRUE(good);
    const std::vector<uint8_t> small(good.get(), good.get() + size / 2);
    std::vector<uint8_t> damaged(good.get() + size / 2, good.get() + size);
    // The last bytes of the scan become markers that end it early.
    for (size_t i = damaged.size() - 12; i < damaged.size() - 2; ++i) damaged[i] = 0xD9 ^ ScramblerKeys::kBitmapPackJpeg;

    std::vector<uint8_t> data;
    const auto add = [&data](const std::vector<uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); };
    add(Header(22, 32767, 32767, 0, "big"));  // no JPEG at all
    add({0, 0, 0, 0});
    // A sound frame header for 8000 x 8000 and nothing more.
    std::vector<uint8_t> frame = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x1F, 0x40, 0x1F, 0x40, 3,
                                  1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0};
    for (uint8_t& b : frame) b ^= ScramblerKeys::kBitmapPackJpeg;
    add(Header(22, 8000, 8000, 0, "huge"));
    add({uint8_t(frame.size()), 0, 0, 0});
    add(frame);
    add({0});  // the pad byte after an odd length
    std::vector<uint8_t> wrongSize = small;  // the 16x8 JPEG in an 8x8 entry
    wrongSize[2] = 8;
    add(wrongSize);
    add(small);
    add(damaged);
    WriteRaw(data, 5);
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("raw", 1, 0));
    ASSERT_EQ(store->GetBitmapCount(), 5);
    EXPECT_EQ(store->GetBitmap(0), nullptr);
    EXPECT_EQ(store->GetBitmap(1), nullptr);
    EXPECT_EQ(store->GetBitmap(2), nullptr);
    ASSERT_TRUE(store->GetBitmap(3));
    EXPECT_EQ(store->GetBitmap(3)->Width(), 16);
    ASSERT_TRUE(store->GetBitmap(4));
    EXPECT_EQ(store->GetBitmap(4)->Width(), 16);
}

// Peak resident memory, in MB, that loading the raw pack adds, measured in
// a child process.
int PeakMegabytesOfLoading() {
    const pid_t child = fork();
    if (child == 0) {
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("raw", 1, 0));
        getrusage(RUSAGE_SELF, &after);
        const long steps = (after.ru_maxrss - before.ru_maxrss) / 4096;  // in steps of 4 MB
        _exit(steps > 250 ? 250 : int(steps));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) * 4;
}

// JPEG entries of 8192 x 8192 whose bytes hold a sound frame header and
// zeros: 1 MB of pack once cost 1.6 GB and a minute, and 128 KB of zeros
// after a scan header a 201 MB blank plane. Without a scan, or with one of
// fewer bits than the frame has blocks, no plane is allocated; with scans
// long enough, the pack's pictures stop at the pack's limit.
TEST_F(BitmapStoreHostileTest, JpegEntriesCostNoMoreThanTheirScansAndThePacksLimit) {
    const auto entry = [this](uint32_t length, bool scan, uint16_t comment) {
        std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x20, 0, 0x20, 0, 3,
                                     1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0};
        if (comment) {
            jpeg.insert(jpeg.end(), {0xFF, 0xFE, uint8_t(comment >> 8), uint8_t(comment)});
            jpeg.resize(jpeg.size() + comment - 2, 'c');
        }
        if (scan) jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0});
        jpeg.resize(length, 0);
        for (uint8_t& b : jpeg) b ^= ScramblerKeys::kBitmapPackJpeg;
        std::vector<uint8_t> e = Header(22, 8192, 8192, 0, "big");
        e.insert(e.end(), {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 0});
        e.insert(e.end(), jpeg.begin(), jpeg.end());
        if (length & 1) e.push_back(0);
        return e;
    };
    const struct {
        const char* what;
        uint32_t length;
        bool scan;
        uint16_t comment;  // bytes before the scan
        int entries, megabytes;
        bool planes;
    } cases[] = {
        {"no scan", 8192 * 8192 / 512, false, 0, 8, 64, false},
        {"a scan too short", 8192 * 8192 / 512, true, 60000, 8, 64, false},
        // One bit for every 64 pixels of the picture, but the frame's three
        // components hold three times as many blocks.
        {"a scan of a bit per luminance block", 8192 * 8192 / 512 + 40, true, 0, 8, 64, false},
        // Two 201 MB planes fit the pack's limit, the other two do not.
        {"scans up to the pack's limit", 3 * 8192 * 8192 / 512 + 40, true, 0, 4, 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> data;
        for (int i = 0; i < c.entries; ++i) {
            const std::vector<uint8_t> e = entry(c.length, c.scan, c.comment);
            data.insert(data.end(), e.begin(), e.end());
        }
        WriteRaw(data, c.entries);
        const int megabytes = PeakMegabytesOfLoading();
        EXPECT_GE(megabytes, 0);
        EXPECT_LT(megabytes, c.megabytes);
        if (!c.planes) {
            std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("raw", 1, 0));
            for (int i = 0; i < c.entries; ++i) EXPECT_EQ(store->GetBitmap(i), nullptr);
        }
    }
}

// Plain-coloured pictures hold the least scan data that a picture can:
// every way libjpeg codes them, down to one bit a block, loads from a pack
// at the sizes the game uses, with its colour.
TEST_F(BitmapStoreHostileTest, PlainColouredJpegEntriesLoad) {
    const struct {
        const char* what;
        int h;
        bool progressive, optimize, fewestBits;
    } modes[] = {
        {"baseline 4:2:0", 2, false, false, false},
        {"baseline 4:4:4 optimised", 1, false, true, false},
        {"baseline 4:2:0 optimised", 2, false, true, false},
        {"progressive 4:2:0", 2, true, false, false},
        {"progressive 4:4:4 without DC refinement", 1, true, false, true},
        {"progressive 4:2:0 without DC refinement", 2, true, false, true},
    };
    const std::pair<int, int> sizes[] = {{800, 600}, {1024, 768}, {33, 17}, {8, 8}};
    std::vector<uint8_t> data;
    std::vector<std::string> names;
    for (const auto& m : modes)
        for (const auto& [w, h] : sizes) {
            jpegtest::Picture flat;
            flat.width = w;
            flat.height = h;
            flat.components = 3;
            for (int i = 0; i < w * h; ++i) flat.pixels.insert(flat.pixels.end(), {200, 120, 40});
            jpegtest::EncodeOptions o;
            o.h = o.v = m.h;
            o.progressive = m.progressive;
            o.optimize = m.optimize;
            o.fewestBits = m.fewestBits;
            std::vector<uint8_t> jpeg = jpegtest::Encode(flat, o);
            names.push_back(std::string(m.what) + " " + std::to_string(w) + "x" + std::to_string(h));
            const uint32_t length = uint32_t(jpeg.size());
            for (uint8_t& b : jpeg) b ^= ScramblerKeys::kBitmapPackJpeg;
            const std::vector<uint8_t> e = Header(22, w, h, 0, "flat");
            data.insert(data.end(), e.begin(), e.end());
            data.insert(data.end(), {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 0});
            data.insert(data.end(), jpeg.begin(), jpeg.end());
            if (length & 1) data.push_back(0);
        }
    WriteRaw(data, int(names.size()));
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("raw", 1, 0));
    ASSERT_EQ(store->GetBitmapCount(), int(names.size()));
    for (int i = 0; i < int(names.size()); ++i) {
        SCOPED_TRACE(names[i]);
        const GImage* image = store->GetBitmap(i);
        ASSERT_TRUE(image);
        const uint8_t* p = image->Pixels();
        ASSERT_TRUE(p);
        // B, G, R within one of the picture's colour.
        const int last = (image->Height() - 1) * image->Stride() + 3 * (image->Width() - 1);
        for (int at : {0, last}) {
            EXPECT_NEAR(p[at], 40, 1);
            EXPECT_NEAR(p[at + 1], 120, 1);
            EXPECT_NEAR(p[at + 2], 200, 1);
        }
    }
}

// A pack cut short lacks most of its pictures: looking them all up raises
// one alert, and a line in the log for each.
TEST_F(BitmapStoreTest, ACutPackAlertsOnceAndLogsEachMissingPicture) {
    std::vector<GPackImage> pictures;
    for (int i = 0; i < 12; ++i) pictures.push_back(Picture("p" + std::to_string(i), 0, 4, 4, uint8_t(i)));
    WritePack("cut", pictures);
    size_t size = 0;
    std::unique_ptr<char[]> whole(ReadWholeFile("cut/bmdt0.bin", &size));
    ASSERT_TRUE(whole);
    ASSERT_EQ(1, WriteWholeFile("cut/bmdt0.bin", whole.get(), size / 4));
    GHtmlLog log("game.html");
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("cut", 12, 0, &log));
    int missing = 0;
    for (int i = 0; i < 12; ++i) missing += store->FindBitmap(("p" + std::to_string(i)).c_str()) < 0;
    EXPECT_GE(missing, 8);
    ASSERT_EQ(m_platform.alerts.size(), 1u);
    const std::string text = FileText("game.html");
    EXPECT_NE(text.find("Cannot find bitmap p11"), std::string::npos);
    // A pack loaded again may alert again.
    ASSERT_EQ(store->LoadRange("cut", 0, 11), 1);
    EXPECT_LT(store->FindBitmap("p11"), 0);
    EXPECT_EQ(m_platform.alerts.size(), 2u);
}

// A data file cut short or emptied says once in the log which file was cut
// and where; the entries before the cut stay.
TEST_F(BitmapStoreHostileTest, ACutDataFileIsLoggedOnceWithWhereItEnds) {
    WritePack("cut", {Picture("one", 0, 2, 2, 1), Picture("two", 0, 2, 2, 2), Picture("three", 0, 2, 2, 3)});
    size_t size = 0;
    std::unique_ptr<char[]> whole(ReadWholeFile("cut/bmdt0.bin", &size));
    ASSERT_TRUE(whole);
    const size_t entry = size / 3;  // 30 header bytes and 12 of pixels each
    const struct {
        size_t keep;
        int images;
        std::string line;
    } cases[] = {
        {entry + 10, 1, "cut/bmdt0.bin is cut short: entry 1 at byte 42 runs past its end (52 bytes)"},
        {2 * entry + 31, 2, "cut/bmdt0.bin is cut short: entry 2 at byte 84 runs past its end (115 bytes)"},
        {0, 0, "cut/bmdt0.bin is empty"},
    };
    ScopedProgramLog programLog("game.html");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(1, WriteWholeFile("cut/bmdt0.bin", whole.get(), c.keep));
        const std::string logName = GDefaultHtmlLog::Instance().FileName();
        ASSERT_EQ(1, WriteWholeFile(logName.c_str(), "", 0));
        std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("cut", 1, 0));
        int images = 0;
        for (int i = 0; i < store->GetBitmapCount(); ++i) images += store->GetBitmap(i) && store->GetBitmap(i)->Width() == 2;
        EXPECT_EQ(images, c.images);
        std::unique_ptr<char[]> log(ReadWholeFile(logName.c_str(), &size));
        ASSERT_TRUE(log);
        const std::string text(log.get(), size);
        const size_t found = text.find(c.line);
        EXPECT_NE(found, std::string::npos) << text;
        EXPECT_EQ(text.find("bmdt0.bin", found + c.line.size()), std::string::npos) << text;
    }
}

TEST_F(BitmapStoreHostileTest, MoreEntriesThanTheIndexSays) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> e = Header(0, 1, 1, 0, ("e" + std::to_string(i)).c_str());
        data.insert(data.end(), e.begin(), e.end());
        data.insert(data.end(), {1, 2, 3, 0xEE});  // one pixel, odd: a pad byte
    }
    WriteRaw(data, 2);
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("raw", 1, 0));
    ASSERT_EQ(store->GetBitmapCount(), 2);
    EXPECT_STREQ(store->GetBitmap(1)->Name(), "e1");
}

// Every payload with an odd pixel count (JPEG: an odd length) is followed by
// one pad byte, whatever its type; the reader skips it.
TEST_F(BitmapStoreTest, OddPayloadsOfEveryTypeArePadded) {
    struct Case { uint8_t type; int w, h; long payload; };
    const Case cases[] = {
        {0, 1, 1, 3 + 1}, {0, 2, 1, 6}, {1, 3, 3, 27 + 1}, {14, 3, 1, 3 + 1}, {15, 1, 5, 5 + 1},
        {14, 2, 2, 4},    {16, 1, 3, 770 + 3 + 1},          {18, 2, 3, 770 + 6},
    };
    for (const Case& c : cases) {
        WritePack("one", {Picture("x", c.type, c.w, c.h, 1)});
        EXPECT_EQ(FileSize("one/bmdt0.bin"), BitmapPack::kEntryHeaderSize + c.payload)
            << int(c.type) << " " << c.w << "x" << c.h;
        EXPECT_EQ(BitmapPack::PayloadSize(c.type, c.w, c.h, 0, 770), size_t(c.payload)) << int(c.type);
    }
    for (const uint32_t length : {7u, 8u}) EXPECT_EQ(BitmapPack::PayloadSize(22, 3, 3, length, 0), 4 + length + (length & 1));

    // Odd entries one after another read back whole.
    WritePack("odd", {Picture("a", 0, 1, 1, 10), Picture("m", 15, 3, 1, 20), Picture("b", 12, 3, 1, 30, "m"),
                      Picture("c", 1, 1, 3, 40)});
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("odd", 1, 0));
    ASSERT_EQ(store->GetBitmapCount(), 3);
    const char* names[] = {"a", "b", "c"};
    const uint8_t seeds[] = {10, 30, 40};
    for (int s = 0; s < 3; ++s) {
        ASSERT_TRUE(store->GetBitmap(s)) << s;
        EXPECT_STREQ(store->GetBitmap(s)->Name(), names[s]);
        EXPECT_EQ(store->GetBitmap(s)->Pixels()[0], seeds[s]);
    }
    EXPECT_EQ(store->GetBitmap(1)->Alpha()[2], uint8_t(20 + 2 * 7));
}

// Uncompressed pictures lie in the data file's private mapping: a write into
// one changes neither the file nor its neighbours, the mapping lives as long
// as any plane in it, and the spare row of the last picture, past the file's
// end, can be read.
TEST_F(BitmapStoreTest, PlanesInAMappedDataFileStayPrivateAndOutliveTheStore) {
    WritePack("pack", {Picture("a", 0, 8, 4, 1), Picture("m", 15, 8, 4, 2), Picture("b", 2, 8, 4, 3, "m"),
                       Picture("last", 14, 5, 3, 4)});
    const std::string file = FileText("pack/bmdt0.bin");
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 1, 0));
    ASSERT_EQ(store->GetBitmapCount(), 3);
    GImage* a = store->GetBitmap(0);
    EXPECT_FALSE(a->GetPixelPlane()->OwnsData());
    EXPECT_FALSE(store->GetBitmap(1)->GetAlphaPlane()->OwnsData());
    const GImagePlane* last = store->GetBitmap(2)->GetAlphaPlane();
    EXPECT_FALSE(last->OwnsData());
    const uint8_t* fileEnd = a->Pixels() - BitmapPack::kEntryHeaderSize + file.size();
    EXPECT_GT(last->Data() + last->Size(), fileEnd);
    unsigned sum = 0;
    for (size_t i = 0; i < last->Size(); ++i) sum += last->Data()[i];
    EXPECT_GT(sum, 0u);

    std::memset(a->Pixels(), 0xAB, 8 * 4 * 3);
    const GPackImage b = Picture("b", 2, 8, 4, 3, "m");
    EXPECT_EQ(std::memcmp(store->GetBitmap(1)->Pixels(), b.pixels.data(), b.pixels.size()), 0);
    EXPECT_EQ(FileText("pack/bmdt0.bin"), file);
    std::unique_ptr<GBitmapStore> again(GBitmapStore::Create("pack", 1, 0));
    const GPackImage original = Picture("a", 0, 8, 4, 1);
    EXPECT_EQ(std::memcmp(again->GetBitmap(0)->Pixels(), original.pixels.data(), original.pixels.size()), 0);
    again.reset();

    GImagePlane* kept = a->GetPixelPlane();
    kept->AddRef();
    store.reset();
    for (int i = 0; i < 8 * 4 * 3; ++i) ASSERT_EQ(kept->Data()[i], 0xAB) << i;
    if (kept->Release()) delete kept;
}

TEST(BitmapPackWriter, RefusesWhatTheReaderCannotHold) {
    GBitmapPackWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Add(Picture("t3", 3, 1, 1, 0), &error));
    EXPECT_FALSE(writer.Add(Picture("a name of twenty chr", 0, 1, 1, 0), &error));
    EXPECT_FALSE(writer.Add(Picture("nomask", 2, 1, 1, 0), &error));
    EXPECT_FALSE(writer.Add(Picture("keyed", 0, 1, 1, 0, "m"), &error));
    GPackImage shortPixels = Picture("short", 0, 2, 2, 0);
    shortPixels.pixels.pop_back();
    EXPECT_FALSE(writer.Add(shortPixels, &error));
    ASSERT_TRUE(writer.Add(Picture("m", 15, 2, 2, 0), &error));
    ASSERT_TRUE(writer.Add(Picture("a", 2, 3, 3, 0, "m"), &error));
    EXPECT_FALSE(writer.Write("out", &error));  // the mask differs in size
    EXPECT_NE(error.find("differs in size"), std::string::npos);
}

TEST_F(BitmapStoreTest, BorderMakesATransparentFrameAndDataFilesSplit) {
    GPackImage mask = Picture("m", 15, 2, 2, 0);
    std::fill(mask.pixels.begin(), mask.pixels.end(), 0);
    mask.border = true;
    GPackImage image = Picture("framed", 2, 2, 2, 9, "m");
    image.border = true;
    // A tiny data-file limit puts every entry in a file of its own.
    WritePack("pack", {mask, image, Picture("next", 0, 1, 1, 1)}, 1);
    EXPECT_GE(FileSize("pack/bmdt2.bin"), 0);
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 1, 0));
    const GImage* framed = store->GetBitmap(0);
    ASSERT_EQ(framed->Width(), 4);
    const uint8_t* a = framed->Alpha();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(a[y * 4 + x], (x == 0 || y == 0 || x == 3 || y == 3) ? 255 : 0);
    EXPECT_EQ(framed->Pixels()[0], 0);
    EXPECT_EQ(framed->Pixels()[(4 + 1) * 3], 9);
    EXPECT_STREQ(store->GetBitmap(1)->Name(), "next");
}

}  // namespace
