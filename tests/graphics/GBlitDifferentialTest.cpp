// Every fast level against the reference form, whole blits at a time:
// seeded random images (plane values at random, in runs or as a sprite's
// disc), placements,
// fractions, alphas, mirror modes and clips (off-target ones too), with the guard bytes around the destination compared as well; and
// one 800x600 blit per family hashed against its stored value.
#include <gtest/gtest.h>

#include <map>

#include "BlitTestSupport.h"
#include "graphics/GTransformSprite.h"

using namespace blittest;

namespace {

struct Case {
    int w, h, tw, th, x, y, mirror;
    bool clipped;
    GRect clip;
    Extra extra;
};

Case RandomCase(Rng& rng) {
    Case c;
    const bool wide = rng() % 16 == 0;  // wider than one chunk of the fast forms
    c.w = wide ? Uniform(rng, 250, 600) : Uniform(rng, 1, 70);
    c.h = Uniform(rng, 1, 9);
    c.tw = wide ? Uniform(rng, 250, 700) : Uniform(rng, 1, 90);
    c.th = Uniform(rng, 1, 12);
    c.x = Uniform(rng, -c.w - 2, c.tw + 2);
    c.y = Uniform(rng, -c.h - 2, c.th + 2);
    c.mirror = Uniform(rng, 0, 3);
    c.clipped = rng() % 3 != 0;
    const int l = Uniform(rng, -8, c.tw + 8), t = Uniform(rng, -8, c.th + 8);
    c.clip = GRect(int16_t(l), int16_t(t), int16_t(l + Uniform(rng, -2, c.tw)), int16_t(t + Uniform(rng, -2, 14)));
    const int alphas[] = {0, 1, 128, 254, 255, Uniform(rng, 0, 255)};
    c.extra.alpha = alphas[rng() % 6];
    const int fractions[] = {0, 1, 128, 255, 256, Uniform(rng, 0, 256)};
    c.extra.fx = fractions[rng() % 6];
    c.extra.fy = fractions[rng() % 6];
    return c;
}

// The renderer's families and the additive blitter of turned sprites, which
// has no mirrored members (it ignores the mirror mode given).
const std::vector<Family>& Compared() {
    static const std::vector<Family> families = [] {
        std::vector<Family> all = Families();
        all.push_back({"AdditiveMasked", 3, false,
                       [](int, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
                           BlitAdditiveMasked(d, s, x, y, e.alpha, c);
                       }});
        return all;
    }();
    return families;
}

}  // namespace

// Defined only where AddressSanitizer's run time is linked in.
extern "C" void __asan_init() __attribute__((weak));

// The sweeps are sampled exactly where AddressSanitizer watches the run,
// whichever compiler built it (clang does not say so as GCC does).
TEST(GBlitDifferential, SweepsAreSampledWhereAddressSanitizerRuns) {
    EXPECT_EQ(kSweepStep > 1, __asan_init != nullptr);
}

TEST(GBlitDifferential, FastLevelsMatchReferenceOnRandomBlits) {
    const std::vector<GBlitLevel> levels = Levels();
    ASSERT_GE(levels.size(), 2u);
    for (const Family& f : Compared()) {
        Rng rng(0x5eed0000u + unsigned(f.drawMode) * 97 + f.subpixel);
        Rng runs(0x7275u + unsigned(f.drawMode) * 97 + f.subpixel);
        for (int n = 0; n < 400 / kSweepStep + 40; ++n) {
            Case c = RandomCase(rng);
            std::unique_ptr<GImage> src = MakeSource(f, c.w, c.h, rng);
            if (n % 2 && src->Alpha()) FillAlphaRuns(runs, src->Alpha(), size_t(c.w) * c.h);
            if (n % 4 == 2 && src->Alpha()) FillAlphaDisc(src->Alpha(), c.w, c.h);
            const std::vector<uint32_t> palette = MakePalette(rng);
            c.extra.palette = palette.data();
            Target original(c.tw, c.th, int(rng() % 8));
            FillRandom(rng, original.Bytes().data(), original.Bytes().size());

            Target expected(c.tw, c.th, original.Stride() - 3 * c.tw);
            expected.Bytes() = original.Bytes();
            {
                LevelScope scope(GBlitLevel::Reference);
                f.draw(c.mirror, expected, *src, c.x, c.y, c.extra, c.clipped ? &c.clip : nullptr);
            }
            ASSERT_TRUE(expected.FramesEqual(original)) << f.name << " case " << n;
            for (size_t l = 1; l < levels.size(); ++l) {
                Target actual(c.tw, c.th, original.Stride() - 3 * c.tw);
                actual.Bytes() = original.Bytes();
                LevelScope scope(levels[l]);
                f.draw(c.mirror, actual, *src, c.x, c.y, c.extra, c.clipped ? &c.clip : nullptr);
                ASSERT_EQ(expected.Bytes(), actual.Bytes())
                    << f.name << " at " << BlitLevelName(levels[l]) << ", case " << n << ": " << c.w << "x" << c.h
                    << " at " << c.x << "," << c.y << " mirror " << c.mirror << " alpha " << c.extra.alpha;
            }
        }
    }
}

// An opaque copy as wide as a destination whose rows follow on without a
// gap is one block; cut by a clip or the placement, or with a gap between
// the rows, it goes row by row. Every level must give the reference bytes
// and leave the guards alone.
TEST(GBlitDifferential, FullWidthCopiesMatchReference) {
    Rng rng(4800);
    // The last size is a block of more than a megabyte, the screen's.
    for (const auto& [w, h] : {std::pair{1, 5}, {11, 5}, {48, 5}, {200, 5}, {800, 600}}) {
        for (int pad : {0, 3}) {
            for (int y : {-2, 0, 3}) {
                for (int clipRight : {w - 1, w - 2}) {
                    std::unique_ptr<GImage> src(GImage::Create(w, h, 0, 0));
                    FillRandom(rng, src->Pixels(), size_t(3) * w * h);
                    Target original(w, h + 1, pad);
                    FillRandom(rng, original.Bytes().data(), original.Bytes().size());
                    const GRect clip(0, 0, int16_t(clipRight), int16_t(h));
                    Target expected(w, h + 1, pad);
                    expected.Bytes() = original.Bytes();
                    {
                        LevelScope scope(GBlitLevel::Reference);
                        BlitOpaque(0, expected, *src, 0, y, &clip);
                    }
                    ASSERT_TRUE(expected.FramesEqual(original));
                    for (GBlitLevel level : Levels()) {
                        Target actual(w, h + 1, pad);
                        actual.Bytes() = original.Bytes();
                        LevelScope scope(level);
                        BlitOpaque(0, actual, *src, 0, y, &clip);
                        ASSERT_EQ(expected.Bytes(), actual.Bytes()) << BlitLevelName(level) << ": width " << w
                                                                    << " pad " << pad << " y " << y << " clip right "
                                                                    << clipRight;
                    }
                }
            }
        }
    }
}

// One 800x600 blit per family, the source at (-3, 2) in mirror mode
// draw mode % 4, hashed; every level must give the stored value. (The
// sanitizer build hashes a sample of the families.)
TEST(GBlitDifferential, FullScreenHashesAtEveryLevel) {
    const std::map<std::string, uint64_t> stored = {
        {"Opaque", 0x2374470ca5b5e6dbull},
        {"Keyed", 0x402d344f8c3e358aull},
        {"Masked", 0xa00fd50865ba1ed2ull},
        {"MaskedTranslucent", 0x4eb4adcce31489e0ull},
        {"Translucent", 0xfb03aef9fc55dff2ull},
        {"KeyedTranslucent", 0x56afe578fe89982full},
        {"IndexedMaskedTranslucent", 0x6864780c10f31dfbull},
        {"IndexedMasked", 0x923ae534010d59e4ull},
        {"Glow", 0x30fff72ae5cfdcadull},
        {"Shadow", 0xe51a11707da703fcull},
        {"Palettized", 0xf0be4a193b5329eeull},
        {"PalettizedTranslucent", 0xa1ac4d0d92a6d4f6ull},
        {"PalettizedKeyed", 0xe83d29e88bf8c4d8ull},
        {"PalettizedKeyedTranslucent", 0x70d6141de038a501ull},
        {"PalettizedMasked", 0x3dc61fd02dea2718ull},
        {"PalettizedMaskedTranslucent", 0xfa8a2f1182efff1full},
        {"MaskedSubpixel", 0x64781cb41fa3b085ull},
        {"MaskedTranslucentSubpixel", 0x26cafdab2769a9ccull},
        {"GlowSubpixel", 0xb8e739ecaa8568b9ull},
        {"ShadowSubpixel", 0xa8a33de2ffd26627ull},
        {"AdditiveMasked", 0x4dee23bbaf5623d7ull},
    };
    std::map<std::string, uint64_t> found;
    const std::vector<Family>& families = Compared();
    for (size_t i = 0; i < families.size(); i += kSweepStep) {
        const Family& f = families[i];
        Rng rng(800600u + unsigned(f.drawMode) * 31 + f.subpixel);
        std::unique_ptr<GImage> src = MakeSource(f, 800, 600, rng);
        const std::vector<uint32_t> palette = MakePalette(rng);
        const Extra extra{200, 77, 190, palette.data()};
        Target original(800, 600, 0);
        FillRandom(rng, original.Bytes().data(), original.Bytes().size());
        const std::string name = std::string(f.name);
        for (GBlitLevel level : Levels()) {
            Target target(800, 600, 0);
            target.Bytes() = original.Bytes();
            LevelScope scope(level);
            f.draw(f.drawMode % 4, target, *src, -3, 2, extra, nullptr);
            const uint64_t hash = Hash(target.Bytes().data(), target.Bytes().size());
            if (level == GBlitLevel::Reference) found[name] = hash;
            EXPECT_EQ(found[name], hash) << name << " at " << BlitLevelName(level);
        }
        auto it = stored.find(name);
        if (it == stored.end())
            ADD_FAILURE() << "no stored hash: {\"" << name << "\", 0x" << std::hex << found[name] << "ull},";
        else
            EXPECT_EQ(it->second, found[name]) << name;
    }
}
