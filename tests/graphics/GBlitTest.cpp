// The blitters' contract: the pixel rules' values, placement, clipping and
// mirroring, colour keys, palettes, and the callers' errors they survive.
// Each check runs at every implementation level.
#include <gtest/gtest.h>

#include <algorithm>

#include "BlitTestSupport.h"

using namespace blittest;

namespace {

// Scans Families() for the entry whose name matches, so a case table can name its family as text;
// an unknown name throws instead of returning, which fails the test rather than drawing with some
// other family.
const Family& FamilyNamed(const std::string& name) {
    for (const Family& f : Families())
        if (name == f.name) return f;
    throw std::runtime_error("no family " + name);
}

// A 24-bit image (format 2: pixel and alpha planes) from per-pixel values.
std::unique_ptr<GImage> Image24(int w, int h, std::initializer_list<uint32_t> colours,
                                std::initializer_list<int> alpha = {}) {
    std::unique_ptr<GImage> img(GImage::Create(w, h, 0, 2));
    int i = 0;
    for (uint32_t c : colours) {
        // Channels are stored low byte first: 0x123456 becomes the bytes 56 34 12. PixelAt reads
        // them back in the same order, so a colour written here compares equal to the same
        // constant.
        img->Pixels()[3 * i] = uint8_t(c);
        img->Pixels()[3 * i + 1] = uint8_t(c >> 8);
        img->Pixels()[3 * i + 2] = uint8_t(c >> 16);
        ++i;
    }
    // Plane values are written only for as many entries as the list holds; an empty list writes
    // none and leaves the plane as Create made it.
    i = 0;
    for (int a : alpha) img->Alpha()[i++] = uint8_t(a);
    return img;
}

// Inverse of the packing in Image24: byte 0 is the low byte of the result, byte 2 the high one.
uint32_t PixelAt(Target& t, int x, int y) {
    const uint8_t* p = t.At(x, y);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// Copies v into all three channels, e.g. Grey(100) = 0x646464, so one number describes a pixel
// whose channels must all behave alike.
uint32_t Grey(int v) { return uint32_t(v) * 0x010101u; }

}  // namespace

// The values the pixel rules must give, through 1x1 blits.
TEST(GBlit, PixelRuleValues) {
    // m is the source's plane value, a the alpha passed in Extra, s and d the grey levels of
    // source and destination. The table shows plane value 0 taking the source and 255 keeping the
    // destination for Masked, and Shadow darkening fully at 0 and not at all at 255.
    struct Case {
        const char* family;
        int m, a, s, d, expected;
    } cases[] = {
        {"Translucent", 0, 255, 255, 0, 254},       {"Translucent", 0, 255, 0, 255, 0},
        {"Translucent", 0, 1, 199, 200, 199},       {"Translucent", 0, 1, 200, 199, 199},
        {"Translucent", 0, 0, 255, 7, 7},           {"MaskedTranslucent", 0, 255, 255, 0, 253},
        {"MaskedTranslucent", 0, 255, 0, 255, 1},   {"MaskedTranslucent", 254, 255, 255, 0, 0},
        {"MaskedTranslucent", 255, 255, 255, 9, 9}, {"Masked", 128, 0, 255, 0, 127},
        {"Masked", 128, 0, 0, 255, 127},            {"Masked", 0, 0, 77, 200, 77},
        {"Masked", 255, 0, 77, 200, 200},           {"Shadow", 0, 0, 0, 200, 0},
        {"Shadow", 128, 0, 0, 200, 100},            {"Shadow", 254, 0, 0, 255, 253},
        {"Shadow", 255, 0, 0, 255, 255},            {"Glow", 255, 0, 0, 0, 254},
        {"Glow", 128, 0, 0, 100, 177},              {"Glow", 1, 0, 0, 0, 0},
    };
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        for (const Case& c : cases) {
            // A single source pixel of grey s and plane value m, so each case checks one
            // application of one rule.
            std::unique_ptr<GImage> src = Image24(1, 1, {Grey(c.s)}, {c.m});
            Target t(1, 1);
            // Every byte of the destination starts at d, so any channel left untouched still reads
            // d.
            std::fill(t.Bytes().begin(), t.Bytes().end(), uint8_t(c.d));
            Extra e;
            e.alpha = c.a;
            // Mirror mode 0 and no clip: the plain placement of the one pixel at the origin.
            FamilyNamed(c.family).draw(0, t, *src, 0, 0, e, nullptr);
            EXPECT_EQ(Grey(c.expected), PixelAt(t, 0, 0))
                << c.family << " m " << c.m << " a " << c.a << " S " << c.s << " D " << c.d << " at "
                << BlitLevelName(level);
        }
    }
}

TEST(GBlit, SubpixelValues) {
    // Weights of fx = fy = 128 are 16384 each.
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        std::unique_ptr<GImage> src = Image24(2, 2, {Grey(0), Grey(100), Grey(200), Grey(40)}, {0, 0, 1, 255});
        Target t(1, 1);
        std::fill(t.Bytes().begin(), t.Bytes().end(), uint8_t(255));
        BlitMaskedSubpixel(t, *src, 0, 0, 128, 128);  // h = 64, C = 85 over 255
        EXPECT_EQ(Grey(127), PixelAt(t, 0, 0)) << BlitLevelName(level);

        // 255 * 16384 = 4177920, and 4177920 >> 16 floors 63.75 to 63; the expected 255 * 63 >> 8
        // is 62.
        std::unique_ptr<GImage> edge = Image24(2, 2, {}, {0, 0, 0, 255});
        std::fill(t.Bytes().begin(), t.Bytes().end(), uint8_t(255));
        BlitShadowSubpixel(t, *edge, 0, 0, 128, 128);  // h = 63
        EXPECT_EQ(Grey(255 * 63 >> 8), PixelAt(t, 0, 0));

        // All plane values 0 give h = 0, and Shadow at 0 turns any destination black, as in the
        // rule table above.
        std::unique_ptr<GImage> clear = Image24(2, 2, {}, {0, 0, 0, 0});
        BlitShadowSubpixel(t, *clear, 0, 0, 128, 128);
        EXPECT_EQ(Grey(0), PixelAt(t, 0, 0));

        // All plane values 255 give h = 255 * 65536 >> 16 = 255. The destination is black from the
        // previous draw, so both glows start from D = 0: with a = 0 nothing is added, and with a =
        // 255 it reaches 253.
        std::unique_ptr<GImage> full = Image24(2, 2, {}, {255, 255, 255, 255});
        BlitGlowSubpixel(t, *full, 0, 0, 128, 128, 0);
        EXPECT_EQ(Grey(0), PixelAt(t, 0, 0));
        BlitGlowSubpixel(t, *full, 0, 0, 128, 128, 255);
        EXPECT_EQ(Grey(253), PixelAt(t, 0, 0));

        // Opaque samples copy the pixel (s, t) as stored; transparent ones skip.
        std::unique_ptr<GImage> opaque = Image24(2, 2, {0x123456, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0, 0, 0, 0});
        // With every plane value 0 the first stored pixel is copied unchanged, however uneven fx =
        // 3 and fy = 250 are; its three white neighbours play no part.
        BlitMaskedSubpixel(t, *opaque, 0, 0, 3, 250);
        EXPECT_EQ(0x123456u, PixelAt(t, 0, 0));
        // Every plane value 255 gives h = 255, so the pixel left by the previous draw must
        // survive.
        BlitMaskedSubpixel(t, *full, 0, 0, 3, 250);
        EXPECT_EQ(0x123456u, PixelAt(t, 0, 0));
    }
}

// With fx = 0 the column s + 1 alone counts, with fy = 0 the row t + 1: the
// image lands one whole pixel further left (or up) than with 256.
TEST(GBlit, SubpixelZeroFractionIsWholePixelDrawOneFurther) {
    Rng rng(77);
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        for (int mirror = 0; mirror < 4; ++mirror) {
            for (int fy : {0, 256}) {
                std::unique_ptr<GImage> src = MakeSource(FamilyNamed("Masked"), 9, 6, rng);
                Target original(20, 12);
                FillRandom(rng, original.Bytes().data(), original.Bytes().size());
                // A 9 by 6 image gives 8 by 5 sub-pixel samples, since each sample needs the pixel
                // to its right and below. The region is inclusive, as column0 below shows, and
                // covers exactly those pixels at (x, y).
                const int x = 4, y = 3, up = fy == 0 ? 1 : 0;
                const GRect region(x, y, x + 7, y + 4);
                Target sub(20, 12), whole(20, 12);
                sub.Bytes() = whole.Bytes() = original.Bytes();
                BlitMaskedTranslucentSubpixel(mirror, sub, *src, x, y, 0, fy, 180, nullptr);
                // With fx = 0, output column x + u shows image column u + 1, so the whole-pixel
                // draw placed at x - 1 puts the same column there; the region cuts off its extra
                // column and row.
                BlitMaskedTranslucent(mirror, whole, *src, x - 1, y - up, 180, &region);
                EXPECT_EQ(whole.Bytes(), sub.Bytes()) << "mirror " << mirror << " fy " << fy;
                sub.Bytes() = whole.Bytes() = original.Bytes();
                BlitShadowSubpixel(mirror, sub, *src, x, y, 0, fy, nullptr);
                BlitShadow(mirror, whole, *src, x - 1, y - up, &region);
                EXPECT_EQ(whole.Bytes(), sub.Bytes()) << "mirror " << mirror << " fy " << fy;
            }
        }
    }
}

// Mirror modes of small images, and each channel kept apart.
TEST(GBlit, MirrorModesPlacePixels) {
    // Each channel has a distinct byte, so a value leaking from one channel into another, or a
    // pixel landing in the wrong place, shows as a different constant.
    const uint32_t A = 0x0A0B0C, B = 0x1A1B1C, C = 0x2A2B2C;
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        std::unique_ptr<GImage> row = Image24(3, 1, {A, B, C});
        Target t(3, 1);
        BlitOpaqueMirrorH(t, *row, 0, 0);
        EXPECT_EQ(C, PixelAt(t, 0, 0));
        EXPECT_EQ(B, PixelAt(t, 1, 0));
        EXPECT_EQ(A, PixelAt(t, 2, 0));

        Target clipped(3, 1);
        const GRect column0(0, 0, 0, 0);
        // The clip is in destination pixels, so column 0 gets C, the image's last pixel after
        // mirroring; the other columns keep the zero bytes the Target starts with.
        BlitOpaqueMirrorH(clipped, *row, 0, 0, &column0);
        EXPECT_EQ(C, PixelAt(clipped, 0, 0));
        EXPECT_EQ(0u, PixelAt(clipped, 1, 0));
        EXPECT_EQ(0u, PixelAt(clipped, 2, 0));

        std::unique_ptr<GImage> square = Image24(2, 2, {A, B, C, 0x3A3B3C});
        Target q(2, 2);
        // Mirroring both ways moves the image's last pixel to (0, 0) and its first pixel to (1,
        // 1).
        BlitOpaqueMirrorHV(q, *square, 0, 0);
        EXPECT_EQ(0x3A3B3Cu, PixelAt(q, 0, 0));
        EXPECT_EQ(A, PixelAt(q, 1, 1));

        // A pure red source moves a grey destination towards red only.
        std::unique_ptr<GImage> red = Image24(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}, {0, 0, 0, 0});
        Target g(2, 2);
        std::fill(g.Bytes().begin(), g.Bytes().end(), uint8_t(100));
        // Alpha 128 moves each channel about halfway: the red channel goes from 100 to 0xB1 = 177
        // towards 255, and the other two go to 0x32 = 50 towards 0.
        BlitTranslucentMirrorH(g, *red, 0, 0, 128);
        EXPECT_EQ(0xB13232u, PixelAt(g, 0, 0));
        // Pixel (1, 1) already holds 0xB13232 from the previous draw. Plane values of 0 let alpha
        // 128 act alone, halving again: 177 goes to 215 = 0xD7 and 50 goes to 25 = 0x19.
        BlitMaskedTranslucentMirrorHV(g, *red, 0, 0, 128);
        EXPECT_EQ(0xD71919u, PixelAt(g, 1, 1));
        // Had the 3-pixel row been drawn, (0, 0) would hold A; it must still hold the previous
        // value.
        BlitOpaque(7, g, *row, 0, 0, nullptr);  // no such mirror mode: nothing drawn
        EXPECT_EQ(0xD71919u, PixelAt(g, 0, 0));
    }
}

// Each mirrored member draws what the plain member draws of the mirrored
// image, in every family, for a placement partly off the destination.
TEST(GBlit, MirroredMemberEqualsPlainMemberOfMirroredImage) {
    Rng rng(2141);
    for (const Family& f : Families()) {
        const int w = 7, h = 5;
        std::unique_ptr<GImage> src = MakeSource(f, w, h, rng);
        const std::vector<uint32_t> palette = MakePalette(rng);
        const Extra e{150, 90, 200, palette.data()};
        for (int mirror = 1; mirror < 4; ++mirror) {
            // The mirrored copy: pixels (3 bytes, or 1 from the palettised
            // data offset on) and plane values swapped about the centre.
            std::unique_ptr<GImage> flipped = MakeSource(f, w, h, rng);
            // Modes from 10 on store one index byte per pixel, except 13 and 14, which keep three
            // bytes.
            const int bpp = f.drawMode >= 10 && f.drawMode != 13 && f.drawMode != 14 ? 1 : 3;
            // From mode 16 on, the pixel data starts with the two offset bytes and 256 three-byte
            // palette entries, 2 + 768 = 770, before the indices, as the palette tests below lay
            // out.
            const int offset = f.drawMode >= 16 ? 770 : 0;
            // The header and palette are copied unchanged, so both images map the same index to
            // the same colour.
            if (offset) std::memcpy(flipped->Pixels(), src->Pixels(), offset);
            for (int v = 0; v < h; ++v) {
                for (int u = 0; u < w; ++u) {
                    // Bit 1 of mirror flips columns and bit 2 flips rows; mode 3 flips both.
                    const int fu = mirror & 1 ? w - 1 - u : u, fv = mirror & 2 ? h - 1 - v : v;
                    // Each plane is copied only if the family's source has it; alpha-only or
                    // pixel-only sources skip the other plane.
                    if (src->Pixels())
                        std::memcpy(flipped->Pixels() + offset + bpp * (fv * w + fu),
                                    src->Pixels() + offset + bpp * (v * w + u), bpp);
                    if (src->Alpha()) flipped->Alpha()[fv * w + fu] = src->Alpha()[v * w + u];
                }
            }
            flipped->SetColorKey(src->ColorKey());
            Target original(10, 8);
            FillRandom(rng, original.Bytes().data(), original.Bytes().size());
            for (GBlitLevel level : Levels()) {
                LevelScope scope(level);
                Target mirrored(10, 8), plain(10, 8);
                mirrored.Bytes() = plain.Bytes() = original.Bytes();
                // The placement at (-2, 4) puts the image partly off the left edge and, at 5 rows
                // from row 4, off the bottom of the 10 by 8 destination, so mirroring and edge
                // clipping are tested together.
                f.draw(mirror, mirrored, *src, -2, 4, e, nullptr);
                f.draw(0, plain, *flipped, -2, 4, e, nullptr);
                EXPECT_EQ(plain.Bytes(), mirrored.Bytes()) << f.name << " mirror " << mirror << " at "
                                                            << BlitLevelName(level);
            }
        }
    }
}

// A clipped draw changes exactly the pixels of the unclipped draw that lie
// in the clip, whatever the clip: inside, across or outside the placement.
TEST(GBlit, ClippedDrawIsUnclippedDrawWithinClip) {
    Rng rng(3513);
    for (const Family& f : Families()) {
        for (int n = 0; n < 30; ++n) {
            std::unique_ptr<GImage> src = MakeSource(f, 9, 7, rng);
            const std::vector<uint32_t> palette = MakePalette(rng);
            const Extra e{99, 30, 140, palette.data()};
            const int x = Uniform(rng, -4, 10), y = Uniform(rng, -4, 8), mirror = Uniform(rng, 0, 3);
            const int l = Uniform(rng, -6, 14), t = Uniform(rng, -6, 10);
            // Right and bottom can fall one short of left and top, giving a clip that holds no
            // pixel, so the clipped draw must then leave every pixel as it was.
            const GRect clip(l, t, l + Uniform(rng, -1, 12), t + Uniform(rng, -1, 10));
            Target original(14, 10);
            FillRandom(rng, original.Bytes().data(), original.Bytes().size());
            Target whole(14, 10), clipped(14, 10);
            whole.Bytes() = clipped.Bytes() = original.Bytes();
            f.draw(mirror, whole, *src, x, y, e, nullptr);
            f.draw(mirror, clipped, *src, x, y, e, &clip);
            for (int v = 0; v < 10; ++v)
                for (int u = 0; u < 14; ++u) {
                    // Inside the clip the clipped draw must match the unclipped one pixel for
                    // pixel; outside it, the original bytes must remain.
                    Target& expected = clip.Contains(u, v) ? whole : original;
                    ASSERT_EQ(PixelAt(expected, u, v), PixelAt(clipped, u, v)) << f.name << " at " << u << "," << v;
                }
            ASSERT_TRUE(clipped.FramesEqual(original)) << f.name;
        }
    }
}

// Placements wholly outside the destination draw nothing; one partly off
// its left and top edges draws its visible part.
TEST(GBlit, PlacementsOutsideDrawNothing) {
    Rng rng(5);
    for (const Family& f : Families()) {
        const int w = 6, h = 4;
        std::unique_ptr<GImage> src = MakeSource(f, w, h, rng);
        const std::vector<uint32_t> palette = MakePalette(rng);
        Extra e;
        e.palette = palette.data();
        // Nonzero fractions give the sub-pixel families a fractional placement as well.
        e.fx = e.fy = 100;
        Target original(12, 9);
        FillRandom(rng, original.Bytes().data(), original.Bytes().size());
        // Each placement puts the image just past one edge or corner: at -w it ends at column -1,
        // and at 12 it starts at the destination's width.
        const int places[][2] = {{-w, 0}, {12, 0}, {0, -h}, {0, 9}, {-w, -h}, {12, 9}};
        for (GBlitLevel level : Levels()) {
            LevelScope scope(level);
            for (int mirror = 0; mirror < 4; ++mirror)
                for (const auto& p : places) {
                    Target t(12, 9);
                    t.Bytes() = original.Bytes();
                    f.draw(mirror, t, *src, p[0], p[1], e, nullptr);
                    EXPECT_EQ(original.Bytes(), t.Bytes()) << f.name << " at " << p[0] << "," << p[1];
                }
        }
    }
    std::unique_ptr<GImage> src = Image24(3, 2, {1, 2, 3, 4, 5, 6});
    Target t(4, 4);
    // Only image pixels (1, 1) and (2, 1), with values 5 and 6, fall on the destination, landing
    // at (0, 0) and (1, 0); everything else stays zero.
    BlitOpaque(t, *src, -1, -1);
    EXPECT_EQ(5u, PixelAt(t, 0, 0));
    EXPECT_EQ(6u, PixelAt(t, 1, 0));
    EXPECT_EQ(0u, PixelAt(t, 2, 0));
    EXPECT_EQ(0u, PixelAt(t, 0, 1));
}

TEST(GBlit, ColourKeys) {
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        // The second pixel differs from the key only in its top channel byte, FE against FF, so it
        // must be drawn.
        std::unique_ptr<GImage> src = Image24(2, 1, {0xFF00FF, 0xFE00FF});
        for (int keyed = 0; keyed < 2; ++keyed) {
            src->SetColorKey(0xFF00FF);
            Target t(2, 1);
            if (keyed) BlitKeyedTranslucent(t, *src, 0, 0, 255); else BlitKeyed(t, *src, 0, 0);
            EXPECT_EQ(0u, PixelAt(t, 0, 0));  // the bytes FF 00 FF match
            EXPECT_NE(0u, PixelAt(t, 1, 0));
            // t is reused, so pixel 0 is still 0 from the keyed draw, and any nonzero value
            // afterwards shows it was drawn this time.
            src->SetColorKey(0x01FF00FF);  // a top byte set matches nothing
            if (keyed) BlitKeyedTranslucent(t, *src, 0, 0, 255); else BlitKeyed(t, *src, 0, 0);
            EXPECT_NE(0u, PixelAt(t, 0, 0));
        }

        // Palettised: every entry of the key colour is skipped, an entry one
        // channel off is drawn.
        std::unique_ptr<GImage> pal(GImage::Create(3, 1, 0x102030, 18));
        uint8_t* p = pal->Pixels();
        // Entries 5 and 6 hold the key's bytes low first; entry 7 differs from it in its first
        // byte only.
        const uint8_t entries[3][3] = {{0x30, 0x20, 0x10}, {0x30, 0x20, 0x10}, {0x31, 0x20, 0x10}};
        // Entry k starts at byte 2 + 3 * k, after the two offset bytes.
        for (int k = 0; k < 3; ++k) std::memcpy(p + 2 + 3 * (5 + k), entries[k], 3);
        // The indices start at byte 770 = 2 + 3 * 256 and pick entries 5, 6 and 7.
        p[770] = 5, p[771] = 6, p[772] = 7;
        Target t(3, 1);
        BlitPalettizedKeyed(t, *pal, 0, 0);
        EXPECT_EQ(0u, PixelAt(t, 0, 0));
        EXPECT_EQ(0u, PixelAt(t, 1, 0));
        EXPECT_EQ(0x102031u, PixelAt(t, 2, 0));
    }
}

TEST(GBlit, Palettes) {
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        // An index k draws entry k of the sprite palette; its fourth byte
        // plays no part.
        GImagePlane* alpha = GImagePlane::Create(GImage::AlphaPlaneSize(2, 1));
        std::unique_ptr<GImage> glyph(GImage::Create(2, 1, 0, 12, nullptr, alpha));
        glyph->Pixels()[0] = glyph->Pixels()[1] = 3;
        glyph->Alpha()[0] = 0;
        glyph->Alpha()[1] = 255;
        uint32_t palette[256] = {};
        palette[3] = 0x99301E0A;
        Target t(2, 1);
        // Plane value 0 draws palette entry 3 without its top byte 0x99; plane value 255 leaves
        // the zero destination alone.
        BlitIndexedMasked(t, *glyph, 0, 0, palette);
        EXPECT_EQ(0x301E0Au, PixelAt(t, 0, 0));
        EXPECT_EQ(0u, PixelAt(t, 1, 0));
        palette[3] = 0x00405060;
        BlitIndexedMaskedTranslucent(t, *glyph, 0, 0, palette, 255);
        // Alpha 255 lands one short of 0x405060 in each channel: from 0x301E0A the channels 10, 30
        // and 48 reach 95, 79 and 63, as Translucent reaches 254 from 0 in the rule table.
        EXPECT_EQ(0x3F4F5Fu, PixelAt(t, 0, 0));

        // A palettised image with a data offset of 14 has 4 palette entries;
        // indices past them are black.
        GImagePlane* plane = GImagePlane::Create(14 + 3);
        std::unique_ptr<GImage> shortPal(GImage::Create(3, 1, 0, 16, plane));
        uint8_t* p = shortPal->Pixels();
        // The offset is read low byte first: 14 here.
        p[0] = 14, p[1] = 0;
        // Bytes 2 to 13 hold the 4 entries; entry 3 is the bytes 110, 120 and 130, that is 0x6E,
        // 0x78 and 0x82, which reads as 0x82786E.
        for (int i = 2; i < 14; ++i) p[i] = uint8_t(i * 10);
        // Index 3 is the last entry; 4 and 255 lie past the palette and draw black over the
        // destination filled with 7.
        p[14] = 3, p[15] = 4, p[16] = 255;
        Target s(3, 1);
        std::fill(s.Bytes().begin(), s.Bytes().end(), uint8_t(7));
        BlitPalettized(s, *shortPal, 0, 0);
        EXPECT_EQ(0x82786Eu, PixelAt(s, 0, 0));
        EXPECT_EQ(0u, PixelAt(s, 1, 0));
        EXPECT_EQ(0u, PixelAt(s, 2, 0));
    }
}

// Sources lacking what their family reads draw nothing.
TEST(GBlit, MissingPlanesAndPalettesDrawNothing) {
    std::unique_ptr<GImage> opaque(GImage::Create(4, 4, 0, 0));  // no alpha plane
    std::unique_ptr<GImage> alphaOnly(GImage::Create(4, 4, 0, 14));  // no pixel plane
    std::fill(alphaOnly->Alpha(), alphaOnly->Alpha() + 16, uint8_t(0));
    GImagePlane* small = GImagePlane::Create(100);  // smaller than offset + indices
    std::unique_ptr<GImage> truncated(GImage::Create(40, 40, 0, 16, small));
    // The offset 2 + 3 * 256 = 770, plus 1600 indices for 40 by 40, far exceeds the 100 bytes of
    // the plane.
    truncated->Pixels()[0] = 0x02;
    truncated->Pixels()[1] = 0x03;
    GImagePlane* alpha = GImagePlane::Create(GImage::AlphaPlaneSize(4, 4));
    std::unique_ptr<GImage> glyph(GImage::Create(4, 4, 0, 12, nullptr, alpha));
    for (GBlitLevel level : Levels()) {
        LevelScope scope(level);
        Target t(8, 8);
        std::fill(t.Bytes().begin(), t.Bytes().end(), uint8_t(200));
        const std::vector<uint8_t> before = t.Bytes();
        BlitMasked(t, *opaque, 0, 0);
        BlitShadow(t, *opaque, 0, 0);
        BlitMaskedSubpixel(t, *opaque, 0, 0, 5, 5);
        BlitOpaque(t, *alphaOnly, 0, 0);
        BlitMaskedTranslucent(t, *alphaOnly, 0, 0, 255);
        BlitPalettized(t, *truncated, 0, 0);
        BlitIndexedMasked(t, *glyph, 0, 0, nullptr);
        BlitIndexedMaskedTranslucent(t, *glyph, 0, 0, nullptr, 255);
        // The 200-filled destination must be unchanged after all eight calls, at every level.
        EXPECT_EQ(before, t.Bytes()) << BlitLevelName(level);
    }
}

// An image one pixel wide or high has no sub-pixel region.
TEST(GBlit, SubpixelNeedsTwoColumnsAndRows) {
    Rng rng(1);
    for (const Family& f : Families()) {
        if (!f.subpixel) continue;
        for (auto size : {std::pair<int, int>{1, 5}, {5, 1}}) {
            std::unique_ptr<GImage> src = MakeSource(f, size.first, size.second, rng);
            Target t(8, 8);
            FillRandom(rng, t.Bytes().data(), t.Bytes().size());
            const std::vector<uint8_t> before = t.Bytes();
            Extra e;
            e.fx = e.fy = 128;
            // Drawn at (1, 1), inside the 8 by 8 destination, so any pixel written would change
            // the random bytes.
            f.draw(0, t, *src, 1, 1, e, nullptr);
            EXPECT_EQ(before, t.Bytes()) << f.name;
        }
    }
}

TEST(GBlit, EnvironmentNamesLevels) {
    EXPECT_STREQ("reference", BlitLevelName(GBlitLevel::Reference));
    EXPECT_STREQ("sse2", BlitLevelName(GBlitLevel::Sse2));
    EXPECT_STREQ("avx2", BlitLevelName(GBlitLevel::Avx2));
    // The reference level must be supported whatever the processor offers; the fast levels are not
    // checked here.
    EXPECT_TRUE(BlitLevelSupported(GBlitLevel::Reference));
    LevelScope scope(GBlitLevel::Reference);
    EXPECT_EQ(GBlitLevel::Reference, BlitLevel());
}
