// The back buffer scaled for a full screen: the fast form gives the
// reference form's pixels, a plain picture stays plain, a box of the
// picture's own size copies it, and a changed rectangle redraws every box
// pixel that depends on it.
#include "platform/GPictureScaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Random bytes fill every row, its padding and one spare row. A read of padding or a shifted
// column therefore changes the output.
struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    // Stride is w * 3 + 5, so rows are not contiguous and a scaler that assumes w * 3 reads the
    // wrong bytes.
    Picture(int w, int h, uint32_t seed) : width(w), height(h), stride(w * 3 + 5), bytes(size_t(stride) * (h + 1)) {
        std::mt19937 rng(seed);
        for (uint8_t& b : bytes) b = uint8_t(rng());
    }
    // Packs a pixel as opaque 0xFFRRGGBB; bytes 17, 200, 255 give 0xFFFFC811.
    uint32_t At(int x, int y) const {
        const uint8_t* p = &bytes[size_t(y) * stride + size_t(x) * 3];
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

// Draws each box row whole into a box-sized buffer; the scaler must have been Setup with that box.
std::vector<uint32_t> Scale(GPictureScaler& scaler, const Picture& picture) {
    const GLetterbox& box = scaler.Box();
    std::vector<uint32_t> out(size_t(box.width) * box.height);
    for (int y = 0; y < box.height; ++y)
        scaler.DrawRow(picture.bytes.data(), picture.stride, y, 0, box.width, &out[size_t(y) * box.width]);
    return out;
}

// Covers upscaling, bars on either axis, an exact height fit at 1000 x 600, shrinking 3 x 2 into 1
// x 1, and odd tiny sizes.
const struct {
    int pictureWidth, pictureHeight, windowWidth, windowHeight;
} kSizes[] = {
    {800, 600, 1024, 768}, {800, 600, 1920, 1080}, {800, 600, 1000, 600}, {800, 600, 700, 700},
    {37, 29, 101, 57},     {5, 3, 4, 3},           {1, 1, 9, 7},          {3, 2, 1, 1},
};

TEST(PictureScaler, TheFastFormGivesTheReferencePixelsOnWholeRowsAndParts) {
    for (const auto& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.pictureWidth) + "x" + std::to_string(s.pictureHeight) + " in " +
                     std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight));
        // Seeding with the window width gives each size its own picture.
        const Picture picture(s.pictureWidth, s.pictureHeight, uint32_t(s.windowWidth));
        const GLetterbox box = GLetterbox::Fit(s.pictureWidth, s.pictureHeight, s.windowWidth, s.windowHeight);
        GPictureScaler fast, reference;
        fast.SetReference(false);
        reference.SetReference(true);
        fast.Setup(box);
        reference.Setup(box);
        // Whole rows first; random parts follow with the same two scalers.
        ASSERT_EQ(Scale(reference, picture), Scale(fast, picture));
        std::mt19937 rng(7);
        for (int k = 0; k < 200; ++k) {
            const int y = int(rng() % unsigned(box.height)), x = int(rng() % unsigned(box.width));
            // count lies in [1, width - x], so a part never runs past the row; width 4 and x 3
            // allow only 1.
            const int count = 1 + int(rng() % unsigned(box.width - x));
            // Both buffers start with the same guard value, with one element past the part.
            std::vector<uint32_t> a(size_t(count) + 1, 0x12345678u), b(size_t(count) + 1, 0x12345678u);
            fast.DrawRow(picture.bytes.data(), picture.stride, y, x, count, a.data());
            reference.DrawRow(picture.bytes.data(), picture.stride, y, x, count, b.data());
            ASSERT_EQ(b, a) << "row " << y << " from " << x << ", " << count;
            ASSERT_EQ(0x12345678u, a.back());  // nothing past the part
        }
    }
}

TEST(PictureScaler, APlainPictureStaysPlainAndItsOwnSizeCopiesIt) {
    for (bool reference : {false, true}) {
        SCOPED_TRACE(reference ? "reference" : "fast");
        Picture plain(800, 600, 1);
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                uint8_t* p = &plain.bytes[size_t(y) * plain.stride + size_t(x) * 3];
                p[0] = 17, p[1] = 200, p[2] = 255;
            }
        GPictureScaler scaler;
        scaler.SetReference(reference);
        // 800 x 600 scaled into 1920 x 1080: blending equal neighbours must give the exact colour,
        // edges included.
        scaler.Setup(GLetterbox::Fit(800, 600, 1920, 1080));
        for (uint32_t pixel : Scale(scaler, plain)) ASSERT_EQ(0xFFFFC811u, pixel);

        const Picture picture(800, 600, 2);
        // The height fits exactly, so there is no scaling; the 200 spare columns split into bars
        // of 100 each side.
        const GLetterbox own = GLetterbox::Fit(800, 600, 1000, 600);
        EXPECT_EQ(100, own.x);
        EXPECT_EQ(800, own.width);
        scaler.Setup(own);
        const std::vector<uint32_t> out = Scale(scaler, picture);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) ASSERT_EQ(picture.At(x, y), out[size_t(y) * 800 + x]) << x << ", " << y;
    }
}

// Box pixels outside the rectangle a change reaches keep their pixels when
// the change is drawn again; box pixels inside it are drawn anew.
TEST(PictureScaler, AChangeReachesEveryBoxPixelThatReadsIt) {
    for (const auto& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight));
        Picture picture(s.pictureWidth, s.pictureHeight, 9);
        GPictureScaler scaler;
        scaler.Setup(GLetterbox::Fit(s.pictureWidth, s.pictureHeight, s.windowWidth, s.windowHeight));
        const std::vector<uint32_t> before = Scale(scaler, picture);
        std::mt19937 rng(11);
        for (int k = 0; k < 30; ++k) {
            // x lies in [0, width) and w in [1, width - x], so the rectangle stays inside the
            // picture.
            GPresentRect changed{int(rng() % unsigned(s.pictureWidth)), int(rng() % unsigned(s.pictureHeight)), 0, 0};
            changed.w = 1 + int(rng() % unsigned(s.pictureWidth - changed.x));
            changed.h = 1 + int(rng() % unsigned(s.pictureHeight - changed.y));
            // A fresh copy each time, so every rectangle is checked alone against the unchanged
            // before.
            Picture after = picture;
            for (int y = changed.y; y < changed.y + changed.h; ++y)
                for (int x = changed.x; x < changed.x + changed.w; ++x)
                    for (int c = 0; c < 3; ++c) after.bytes[size_t(y) * after.stride + size_t(x) * 3 + c] ^= 0xA5;
            const std::vector<uint32_t> whole = Scale(scaler, after);
            GPresentRect reached{};
            // When Reach returns false, no box pixel may change.
            const bool any = scaler.Reach(changed, reached);
            const int w = scaler.Box().width;
            for (size_t i = 0; i < whole.size(); ++i) {
                const int x = int(i % size_t(w)), y = int(i / size_t(w));
                const bool inside = any && x >= reached.x && x < reached.x + reached.w && y >= reached.y &&
                                    y < reached.y + reached.h;
                // Pixels inside the reached rectangle are not checked, since the new colour may
                // equal the old by chance.
                if (!inside) {
                    ASSERT_EQ(before[i], whole[i]) << "box pixel " << x << ", " << y << " not reached";
                }
            }
        }
    }
}

}  // namespace
