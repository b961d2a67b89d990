/*
 * Loads small generated images through the TGA, JPM and scrambled JPEG loaders into a bitmap
 * store. It checks the stored format, pixels and alpha, the reuse of slots and the files each
 * loader refuses. Each test writes Data<number>.dat into a scoped data folder and gives a loader
 * only the number. The loader puts the image in the store and writes its slot through the pointer
 * given. The fixture writes a one-image pack first so the store has a pack to open, and it keeps a
 * headless platform installed for each test's life. The last tests check the descrambling pack
 * stream and a JPEG written by SaveJpeg and decoded again.
 */
#include "graphics/GImageLoaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "JpegTestSupport.h"
#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"
#include "graphics/GPackStream.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"

namespace {

// The 5 x 3 picture used by most tests: 15 pixels.
constexpr int kW = 5, kH = 3;

class ImageLoadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        GBitmapPackWriter writer;
        std::string error;
        GPackImage image;
        image.name = "base";
        image.width = image.height = 1;
        // A single 1 x 1 picture of three bytes, only there so the pack is not empty.
        image.pixels = {1, 2, 3};
        ASSERT_TRUE(writer.Add(image, &error));
        ASSERT_TRUE(writer.Write("pack", &error)) << error;
        m_store.reset(GBitmapStore::Create("pack", 4, 0));
        for (int i = 0; i < kW * kH; ++i) {
            // Every pixel gets different bytes in each channel, so a row flip, channel swap or
            // offset shows up in memcmp. The mask runs 0, 17, 34 and so on up to 238.
            m_pixels.insert(m_pixels.end(), {uint8_t(10 * i), uint8_t(100 + i), uint8_t(200 - i)});
            m_mask.push_back(uint8_t(i * 17));
        }
    }
    void WriteData(int number, const std::vector<uint8_t>& bytes) {
        // The loaders take only the number, so this name is the one they open.
        ASSERT_TRUE(WriteWholeFile(("Data" + std::to_string(number) + ".dat").c_str(), bytes.data(), bytes.size()));
    }
    // The callers' order: TGA, then JPM, then scrambled JPEG. Returns which
    // loader took the file (1, 2, 3) or 0.
    int LoadAny(int number, int* slot) {
        if (LoadTgaImage(number, slot, m_store.get(), nullptr)) return 1;
        if (LoadJpmImage(number, slot, m_store.get(), nullptr, ScramblerKeys::kJpmImage)) return 2;
        if (LoadJpegImage(number, slot, m_store.get(), nullptr)) return 3;
        return 0;
    }
    // Reads the image that a loader put in the given slot.
    const GImage* Image(int slot) const { return m_store->GetSlotTable()->GetImage(slot); }

    ScopedDataFolder m_folder;
    // m_scope is declared after m_platform, so it is built after it and destroyed before it.
    // m_store, declared later still, is destroyed first.
    GHeadlessPlatform m_platform;
    GHeadlessPlatform::Scope m_scope{m_platform};
    std::unique_ptr<GBitmapStore> m_store;
    std::vector<uint8_t> m_pixels, m_mask;
};

TEST_F(ImageLoadersTest, Tga32IsStoredBottomUpWithAlphaInverted) {
    std::vector<uint8_t> tga;
    BuildTgaFile(m_pixels.data(), m_mask.data(), kW, kH, 32, &tga);
    // The first stored row is the bottom row; TGA alpha is opacity.
    EXPECT_EQ(tga[18], m_pixels[(kH - 1) * kW * 3]);
    EXPECT_EQ(tga[18 + 3], 255 - m_mask[(kH - 1) * kW]);
    WriteData(1, tga);
    int slot = -1;
    ASSERT_EQ(LoadAny(1, &slot), 1);
    const GImage* image = Image(slot);
    // The loader turns the rows back to top-down and inverts the alpha, so pixels and mask match
    // the originals byte for byte. A 32-bit file gives format 2.
    EXPECT_EQ(image->Format(), 2);
    EXPECT_EQ(std::memcmp(image->Pixels(), m_pixels.data(), m_pixels.size()), 0);
    EXPECT_EQ(std::memcmp(image->Alpha(), m_mask.data(), m_mask.size()), 0);
}

TEST_F(ImageLoadersTest, Tga24And8KeepTheirRowOrder) {
    std::vector<uint8_t> tga;
    BuildTgaFile(m_pixels.data(), nullptr, kW, kH, 24, &tga);
    WriteData(2, tga);
    // BuildTgaFile rebuilds tga in place, which is why Data2.dat was written before the 8-bit file
    // is made.
    BuildTgaFile(nullptr, m_mask.data(), kW, kH, 8, &tga);
    WriteData(3, tga);
    int slot = -1;
    ASSERT_EQ(LoadAny(2, &slot), 1);
    // The 24-bit file gives format 0, with no alpha.
    EXPECT_EQ(Image(slot)->Format(), 0);
    EXPECT_EQ(std::memcmp(Image(slot)->Pixels(), m_pixels.data(), m_pixels.size()), 0);
    // The picture is the file's own bytes, privately: a write stays in the
    // image.
    EXPECT_FALSE(Image(slot)->GetPixelPlane()->OwnsData());
    EXPECT_EQ(Image(slot)->GetPixelPlane()->Size(), GImage::PixelPlaneSize24(kW, kH));
    const std::string file = FileText("Data2.dat");
    std::memset(Image(slot)->Pixels(), 0, m_pixels.size());
    EXPECT_EQ(FileText("Data2.dat"), file);
    // The caller's slot variable: the new image replaces the old in place.
    const int first = slot;
    // slot still holds the first image's number and is passed back in.
    ASSERT_EQ(LoadAny(3, &slot), 1);
    EXPECT_EQ(slot, first);
    // The 8-bit file loads as format 14, with its bytes in the alpha plane, which again does not
    // own them.
    EXPECT_EQ(Image(slot)->Format(), 14);
    EXPECT_FALSE(Image(slot)->GetAlphaPlane()->OwnsData());
    EXPECT_EQ(std::memcmp(Image(slot)->Alpha(), m_mask.data(), m_mask.size()), 0);
}

// Any one changed byte of the TGA header, or data short of what the header
// promises, sends the file on to the other loaders, which refuse it too.
TEST_F(ImageLoadersTest, TgaHeaderChangesFallThrough) {
    std::vector<uint8_t> tga;
    BuildTgaFile(m_pixels.data(), nullptr, kW, kH, 24, &tga);
    // Each header byte from 0 to 16 gets its lowest bit flipped in a fresh copy. slot must stay
    // -1, so no loader wrote it.
    for (int at = 0; at < 17; ++at) {
        if (at >= 12 && at <= 15) continue;  // width and height: any value
        std::vector<uint8_t> changed = tga;
        changed[size_t(at)] ^= 0x01;
        WriteData(4, changed);
        int slot = -1;
        EXPECT_EQ(LoadAny(4, &slot), 0) << "byte " << at;
        EXPECT_EQ(slot, -1);
    }
    // One byte short of the pixel data the header promises.
    tga.pop_back();
    WriteData(4, tga);
    int slot = -1;
    EXPECT_EQ(LoadTgaImage(4, &slot, m_store.get(), nullptr), 0);
    tga[12] = 0xFF;  // a width of 32767 and more is refused as well
    tga[13] = 0xFF;
    WriteData(4, tga);
    EXPECT_EQ(LoadTgaImage(4, &slot, m_store.get(), nullptr), 0);
}

TEST_F(ImageLoadersTest, JpmAndScrambledJpeg) {
    std::vector<uint8_t> flat(size_t(kW) * kH * 3);
    // Every pixel's channels are 60, 100 and 140. A flat picture keeps the lossy round trip within
    // 2 of each value.
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = uint8_t(60 + 40 * (i % 3));
    std::vector<uint8_t> jpm, jpeg;
    ASSERT_TRUE(BuildJpmFile(flat.data(), m_mask.data(), kW, kH, ScramblerKeys::kJpmImage, 95, &jpm));
    ASSERT_TRUE(BuildJpegDataFile(flat.data(), kW, kH, 95, &jpeg));
    WriteData(5, jpm);
    WriteData(6, jpeg);
    int slot = -1;
    // The TGA loader refuses the JPM file and the JPM loader takes it. The mask comes back
    // exactly, the colours within 2.
    ASSERT_EQ(LoadAny(5, &slot), 2);
    EXPECT_EQ(Image(slot)->Format(), 2);
    EXPECT_EQ(std::memcmp(Image(slot)->Alpha(), m_mask.data(), m_mask.size()), 0);
    for (size_t i = 0; i < flat.size(); ++i) EXPECT_NEAR(Image(slot)->Pixels()[i], flat[i], 2);
    int other = -1;
    // The first two loaders refuse Data6.dat and the scrambled JPEG loader takes it, into a slot
    // of its own since other starts at -1.
    ASSERT_EQ(LoadAny(6, &other), 3);
    EXPECT_NE(other, slot);
    EXPECT_EQ(Image(other)->Format(), 0);
    for (size_t i = 0; i < flat.size(); ++i) EXPECT_NEAR(Image(other)->Pixels()[i], flat[i], 2);

    // JPM checks: the mask must be whole, the offsets inside the file, and
    // the picture as large as the header says.
    std::vector<uint8_t> cut = jpm;
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> wrongSize = jpm;
    wrongSize[4] = kW + 1;
    std::vector<uint8_t> badOffset = jpm;
    badOffset[19] = 0x40;
    // Each copy breaks one of the three checks named above, and each is refused on its own.
    for (const auto* bad : {&cut, &wrongSize, &badOffset}) {
        WriteData(7, *bad);
        int s = -1;
        // LoadJpmImage itself returns 1 or 0; the 2 comes only from LoadAny.
        EXPECT_EQ(LoadJpmImage(7, &s, m_store.get(), nullptr, ScramblerKeys::kJpmImage), 0);
    }
    // "JPM" alone decides the kind: a wrong fourth byte still loads.
    jpm[3] = 0x7F;
    WriteData(7, jpm);
    int s = -1;
    EXPECT_EQ(LoadJpmImage(7, &s, m_store.get(), nullptr, ScramblerKeys::kJpmImage), 1);
}

TEST_F(ImageLoadersTest, MissingFileAndGreyscaleJpegLoadNothing) {
    int slot = -1;
    // Data99.dat was never written.
    EXPECT_EQ(LoadAny(99, &slot), 0);
    // A greyscale JPEG cannot fill a 24-bit image.
    jpegtest::EncodeOptions options;
    options.components = 1;
    const std::vector<uint8_t> grey = jpegtest::Encode(jpegtest::MakePicture(8, 8, 1, 1), options);
    EXPECT_EQ(LoadJpegFromMemory(grey.data(), uint32_t(grey.size()), &slot, m_store.get()), 0);
    // A refused JPEG leaves the caller's slot as it was.
    EXPECT_EQ(slot, -1);
    const std::vector<uint8_t> colour = jpegtest::Encode(jpegtest::MakePicture(8, 8, 3, 1), {});
    EXPECT_EQ(LoadJpegFromMemory(colour.data(), uint32_t(colour.size()), &slot, m_store.get()), 1);
    EXPECT_EQ(Image(slot)->Width(), 8);
}

TEST_F(ImageLoadersTest, PackStreamDescramblesAndReleasesItsFile) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(BuildJpegDataFile(m_pixels.data(), kW, kH, 90, &jpeg));
    std::vector<uint8_t> plain;
    ASSERT_TRUE(EncodeJpeg(m_pixels.data(), kW, kH, kW * 3, 90, true, &plain));
    WriteData(8, jpeg);
    std::unique_ptr<GPackStream> stream(GPackStream::Create(1));
    ASSERT_EQ(stream->Open(8, nullptr), 1);
    std::vector<uint8_t> read(plain.size() + 10);
    bool end = false;
    // A short first read returns just the 7 bytes asked for and does not set end.
    ASSERT_EQ(stream->Read(read.data(), 7, end), 7);
    EXPECT_FALSE(end);
    // The second read asks for more than is left. It gets the rest, plain.size() - 7 bytes, and
    // end is set.
    const int rest = stream->Read(read.data() + 7, int(read.size()) - 7, end);
    EXPECT_TRUE(end);
    ASSERT_EQ(size_t(rest) + 7, plain.size());
    read.resize(plain.size());
    // The stream yields the plain JPEG that EncodeJpeg makes, so reading undid the scrambling of
    // Data8.dat.
    EXPECT_EQ(read, plain);
    // Open again: the first stream let go of the file.
    EXPECT_EQ(stream->Open(8, nullptr), 1);
    // After SetMemory, reads come from the given buffer. Byte 1 is 0xD8, the second byte of the
    // JPEG start-of-image marker.
    stream->SetMemory(plain.data(), uint32_t(plain.size()));
    EXPECT_EQ(stream->Read(read.data(), 2, end), 2);
    EXPECT_EQ(read[1], 0xD8);
}

TEST_F(ImageLoadersTest, SaveJpegWritesWhatTheDecoderReads) {
    int slot = -1;
    std::vector<uint8_t> tga;
    BuildTgaFile(m_pixels.data(), nullptr, kW, kH, 24, &tga);
    WriteData(9, tga);
    ASSERT_EQ(LoadTgaImage(9, &slot, m_store.get(), nullptr), 1);
    // SaveJpeg returns 1 on success.
    ASSERT_EQ(SaveJpeg("out/saved.jpg", Image(slot), 5, true), 1);  // quality 5 becomes 100
    size_t size = 0;
    std::unique_ptr<char[]> saved(ReadWholeFile("out/saved.jpg", &size));
    ASSERT_TRUE(saved);
    GJpegDecoder decoder;
    GMemoryStream stream(uint32_t(size), reinterpret_cast<const uint8_t*>(saved.get()));
    std::vector<uint8_t> bgr(m_pixels.size());
    // Decodes the saved bytes from memory with the project's own decoder, into the BGR byte order
    // the source uses.
    ASSERT_TRUE(DecodeJpegToBgr(decoder, &stream, kW, kH, bgr.data(), kW * 3));
    // Each byte may differ by up to 40 from the source after the lossy round trip on a 5 x 3
    // picture.
    for (size_t i = 0; i < bgr.size(); ++i) EXPECT_NEAR(bgr[i], m_pixels[i], 40) << i;
    // A file that cannot be made is reported, not handed to libjpeg.
    ASSERT_TRUE(WriteWholeFile("blocker", "x", 1));
    // "blocker" is a plain file, so no folder of that name can hold saved.jpg, and the save
    // returns 0.
    EXPECT_EQ(SaveJpeg("blocker/saved.jpg", Image(slot), 90, true), 0);
}

}  // namespace
