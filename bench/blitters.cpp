// The blitters into the 24-bit back buffer (800x600, stride 2400), beside
// pixman's OVER of premultiplied a8r8g8b8 and SDL's blended SDL_BlitSurface,
// on the same pixels and the same alpha, whole screen and ball size (48x48).
// Two alpha patterns: "random" (per pixel a third opaque, a third
// transparent, a third in between) and "sprite" (balls: an opaque disc with
// a soft rim and transparent corners, 48x48, tiled over the screen-size
// source). After the run the ratios of our masked blits to the others are
// printed, per pattern and size, from the medians of the repetitions.
// Unless the command line says otherwise, every case runs five times, the
// runs of all cases shuffled together, so that a machine whose load changes
// during the run weighs on ours and the anchors alike.
//
// ORBANTA_BLIT=reference|sse2|avx2 measures one implementation level.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "graphics/GBlit.h"
#include "graphics/GTransformSprite.h"

namespace {

constexpr int kScreenW = 800, kScreenH = 600, kBall = 48;

// One set of source pixels shared by every contender: colours and the
// transparency of our alpha planes (0 opaque .. 255 skipped).
enum Pattern { kRandom, kSprite };
const char* const kPatternNames[2] = {"random", "sprite"};

// The transparency of a ball at (x, y) of its 48x48 cell: opaque inside a
// disc of radius 22, clear outside radius 24, a ramp across the rim.
uint8_t BallAlpha(int x, int y) {
    const double dx = x - 23.5, dy = y - 23.5;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r <= 22) return 0;
    if (r >= 24) return 255;
    return uint8_t((r - 22) / 2 * 255);
}

struct Pixels {
    int w, h;
    std::vector<uint8_t> bgr;    // B, G, R
    std::vector<uint8_t> alpha;  // our transparency
    Pixels(int width, int height, Pattern pattern)
        : w(width), h(height), bgr(size_t(3) * width * height), alpha(size_t(width) * height) {
        std::mt19937 rng(2141u + unsigned(width));
        for (uint8_t& b : bgr) b = uint8_t(rng() >> 24);
        for (size_t i = 0; i < alpha.size(); ++i) {
            const uint32_t v = rng();
            alpha[i] = pattern == kSprite ? BallAlpha(int(i % width) % kBall, int(i / width) % kBall)
                       : v % 3 == 0      ? 0
                       : v % 3 == 1      ? 255
                                         : uint8_t(v >> 24);
        }
    }
};

const Pixels& Source(int size, Pattern pattern = kRandom) {
    static const Pixels screen[2] = {{kScreenW, kScreenH, kRandom}, {kScreenW, kScreenH, kSprite}};
    static const Pixels ball[2] = {{kBall, kBall, kRandom}, {kBall, kBall, kSprite}};
    return size == kBall ? ball[pattern] : screen[pattern];
}

// Our images: the 24-bit source with its alpha plane, and the back buffer.
struct OurImages {
    std::unique_ptr<GImage> src, screen;
    explicit OurImages(int size, Pattern pattern) {
        const Pixels& p = Source(size, pattern);
        src.reset(GImage::Create(p.w, p.h, 0, 2));
        std::memcpy(src->Pixels(), p.bgr.data(), p.bgr.size());
        std::memcpy(src->Alpha(), p.alpha.data(), p.alpha.size());
        src->SetColorKey(uint32_t(p.bgr[0]) | uint32_t(p.bgr[1]) << 8 | uint32_t(p.bgr[2]) << 16);
        screen.reset(GImage::Create(kScreenW, kScreenH, 0, 0));
        const Pixels& back = Source(kScreenW);
        std::memcpy(screen->Pixels(), back.bgr.data(), back.bgr.size());
    }
};

int PlaceOf(int size) { return size == kBall ? 300 : 0; }

template <class Draw>
void RunOurs(benchmark::State& state, Draw draw) {
    const int size = int(state.range(0));
    const Pattern pattern = Pattern(state.range(1));
    OurImages img(size, pattern);
    const int at = PlaceOf(size);
    for (auto _ : state) {
        draw(*img.screen, *img.src, at);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * size * (size == kBall ? kBall : kScreenH));
    state.SetLabel(std::string(BlitLevelName(BlitLevel())) + " " + kPatternNames[pattern]);
}

void Opaque(benchmark::State& s) { RunOurs(s, [](GImage& d, GImage& i, int at) { BlitOpaque(d, i, at, at); }); }
void Keyed(benchmark::State& s) { RunOurs(s, [](GImage& d, GImage& i, int at) { BlitKeyed(d, i, at, at); }); }
void TranslucentAlphaPlane(benchmark::State& s) {
    RunOurs(s, [](GImage& d, GImage& i, int at) { BlitMasked(d, i, at, at); });
}
void MaskedTranslucent(benchmark::State& s) {
    RunOurs(s, [](GImage& d, GImage& i, int at) { BlitMaskedTranslucent(d, i, at, at, 200); });
}
void SpriteAlpha(benchmark::State& s) {
    RunOurs(s, [](GImage& d, GImage& i, int at) { BlitTranslucent(d, i, at, at, 200); });
}
void Shadow(benchmark::State& s) { RunOurs(s, [](GImage& d, GImage& i, int at) { BlitShadow(d, i, at, at); }); }
void Glow(benchmark::State& s) { RunOurs(s, [](GImage& d, GImage& i, int at) { BlitGlow(d, i, at, at); }); }
void Subpixel(benchmark::State& s) {
    RunOurs(s, [](GImage& d, GImage& i, int at) { BlitMaskedSubpixel(d, i, at, at, 77, 190); });
}

// The anchor of the opaque copy: one memcpy per row, as many bytes as our
// 24-bit rows hold.
void RowMemcpy(benchmark::State& state) {
    const int size = int(state.range(0));
    const Pixels& p = Source(size, Pattern(state.range(1)));
    std::vector<uint8_t> screen(size_t(kScreenW) * 3 * kScreenH);
    const int at = PlaceOf(size);
    for (auto _ : state) {
        for (int y = 0; y < p.h; ++y)
            std::memcpy(&screen[size_t(at + y) * kScreenW * 3 + size_t(at) * 3], &p.bgr[size_t(y) * p.w * 3],
                        size_t(p.w) * 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
}

// The timed loop of a pixman composite of w x h pixels to (at, at); the
// images are released after it.
void RunPixman(benchmark::State& state, pixman_op_t op, pixman_image_t* src, pixman_image_t* mask,
               pixman_image_t* dst, int at, int w, int h) {
    for (auto _ : state) {
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, at, at, w, h);
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// pixman: premultiplied a8r8g8b8 OVER r8g8b8 (3 bytes) or x8r8g8b8.
void PixmanOver(benchmark::State& state, pixman_format_code_t format, int bytesPerPixel, int spriteAlpha = 255) {
    const int size = int(state.range(0));
    const Pixels& p = Source(size, Pattern(state.range(1)));
    std::vector<uint32_t> argb(size_t(p.w) * p.h);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t a = 255u - p.alpha[i];
        const uint32_t b = p.bgr[3 * i] * a / 255, g = p.bgr[3 * i + 1] * a / 255, r = p.bgr[3 * i + 2] * a / 255;
        argb[i] = a << 24 | r << 16 | g << 8 | b;
    }
    const int stride = (kScreenW * bytesPerPixel + 3) & ~3;
    std::vector<uint32_t> screen(size_t(stride / 4) * kScreenH);
    const Pixels& back = Source(kScreenW);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            std::memcpy(reinterpret_cast<uint8_t*>(screen.data()) + y * stride + x * bytesPerPixel,
                        &back.bgr[3 * (size_t(y) * kScreenW + x)], 3);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.w, p.h, argb.data(), p.w * 4);
    pixman_image_t* dst = pixman_image_create_bits(format, kScreenW, kScreenH, screen.data(), stride);
    // The sprite alpha of the translucent blits as a solid mask.
    const pixman_color_t grey{0, 0, 0, uint16_t(spriteAlpha * 257)};
    pixman_image_t* mask = spriteAlpha < 255 ? pixman_image_create_solid_fill(&grey) : nullptr;
    RunPixman(state, PIXMAN_OP_OVER, src, mask, dst, PlaceOf(size), p.w, p.h);
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
}
void PixmanOverR8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_r8g8b8, 3); }
void PixmanOverX8R8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_x8r8g8b8, 4); }
// With the sprite alpha 200 of MaskedTranslucent through a solid mask.
void PixmanOverAlphaR8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_r8g8b8, 3, 200); }
void PixmanOverAlphaX8R8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_x8r8g8b8, 4, 200); }

// The timed loop of an SDL blit of the whole source to (at, at); the
// surfaces are freed after it.
void RunSdl(benchmark::State& state, SDL_Surface* src, SDL_Surface* dst, int at) {
    for (auto _ : state) {
        SDL_Rect where{at, at, src->w, src->h};
        SDL_BlitSurface(src, nullptr, dst, &where);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// SDL: blended blit of a straight-alpha ARGB8888 surface.
void SdlBlend(benchmark::State& state, uint32_t format) {
    const int size = int(state.range(0));
    const Pixels& p = Source(size, Pattern(state.range(1)));
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < p.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < p.w; ++x) {
            const size_t i = size_t(y) * p.w + x;
            row[x] = uint32_t(255 - p.alpha[i]) << 24 | uint32_t(p.bgr[3 * i + 2]) << 16 |
                     uint32_t(p.bgr[3 * i + 1]) << 8 | p.bgr[3 * i];
        }
    }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, SDL_BITSPERPIXEL(format), format);
    RunSdl(state, src, dst, PlaceOf(size));
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
}
void SdlBlendRgb24(benchmark::State& s) { SdlBlend(s, SDL_PIXELFORMAT_RGB24); }
void SdlBlend32(benchmark::State& s) { SdlBlend(s, SDL_PIXELFORMAT_RGB888); }

// ---------------------------------------------------------------------------
// The plane-only rules and the keyed copy against their anchors, at 32, 128
// and 800 px (a square sprite, 800 x 600 for the screen). "sprite": at 32
// and 128 one disc filling the square, on the screen discs of 48 tiled; clear
// (our 255) outside, opaque (0) inside, a ramp across a 2-pixel rim.
//   Shadow   D := D * m >> 8            pixman OVER solid black through the a8 mask 255 - m
//   Glow     D := D + (255 - D) * g >> 8 with g = 255 - m: OVER solid white through the mask g
//   Additive D := min(255, D + (S * (255 - m) * 255 >> 16)): pixman ADD of S premultiplied by 255 - m
//   Keyed    D := S but where m = 255, whose pixels carry the key colour: SDL's colour-key blit
constexpr int kModeSizes[] = {32, 128, 800};

uint8_t DiscAlpha(int x, int y, int cell) {
    const double c = (cell - 1) / 2.0, dx = x - c, dy = y - c, outer = cell / 2.0, inner = outer - 2;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r <= inner) return 0;
    if (r >= outer) return 255;
    return uint8_t((r - inner) / 2 * 255);
}

struct ModePixels {
    int w, h;
    std::vector<uint8_t> bgr, alpha;  // alpha: our transparency, 255 clear
    uint32_t key;
    ModePixels(int size, Pattern pattern) : w(size), h(size == kScreenW ? kScreenH : size) {
        const Pixels& colours = Source(kScreenW, pattern);
        bgr.resize(size_t(3) * w * h);
        alpha.resize(size_t(w) * h);
        std::mt19937 rng(7u + unsigned(size));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                std::memcpy(&bgr[3 * i], &colours.bgr[3 * (size_t(y) * kScreenW + x)], 3);
                const uint32_t v = rng();
                alpha[i] = pattern == kRandom ? (v % 3 == 0 ? 0 : v % 3 == 1 ? 255 : uint8_t(v >> 24))
                           : size == kScreenW ? DiscAlpha(x % kBall, y % kBall, kBall)
                                              : DiscAlpha(x, y, size);
            }
        // The key: a colour no opaque pixel has, given to every clear pixel.
        key = 0x00FF00FF;
        for (size_t i = 0; i < alpha.size(); ++i) {
            uint8_t* p = &bgr[3 * i];
            if (alpha[i] == 255) {
                p[0] = 0xFF, p[1] = 0x00, p[2] = 0xFF;
            } else if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF) {
                p[1] = 1;
            }
        }
    }
};

const ModePixels& ModeSource(int size, Pattern pattern) {
    static std::map<std::pair<int, int>, std::unique_ptr<ModePixels>> made;
    auto& p = made[{size, int(pattern)}];
    if (!p) p.reset(new ModePixels(size, pattern));
    return *p;
}

int ModePlace(int size) { return size == kScreenW ? 0 : 300; }

void ItemsAndLabel(benchmark::State& state, const ModePixels& p, const char* what) {
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
    state.SetLabel(std::string(what) + " " + kPatternNames[state.range(1)]);
}

enum class Mode { Shadow, Glow, Additive, Keyed };

void OursMode(benchmark::State& state, Mode mode) {
    const ModePixels& p = ModeSource(int(state.range(0)), Pattern(state.range(1)));
    std::unique_ptr<GImage> src(GImage::Create(p.w, p.h, 0, 2)), screen(GImage::Create(kScreenW, kScreenH, 0, 0));
    std::memcpy(src->Pixels(), p.bgr.data(), p.bgr.size());
    std::memcpy(src->Alpha(), p.alpha.data(), p.alpha.size());
    if (mode == Mode::Glow)
        for (size_t i = 0; i < p.alpha.size(); ++i) src->Alpha()[i] = uint8_t(255 - p.alpha[i]);
    src->SetColorKey(p.key);
    const Pixels& back = Source(kScreenW);
    std::memcpy(screen->Pixels(), back.bgr.data(), back.bgr.size());
    const int at = ModePlace(p.w);
    for (auto _ : state) {
        switch (mode) {
            case Mode::Shadow: BlitShadow(*screen, *src, at, at); break;
            case Mode::Glow: BlitGlow(*screen, *src, at, at); break;
            case Mode::Additive: BlitAdditiveMasked(*screen, *src, at, at, 255, nullptr); break;
            case Mode::Keyed: BlitKeyed(*screen, *src, at, at); break;
        }
        benchmark::ClobberMemory();
    }
    ItemsAndLabel(state, p, BlitLevelName(BlitLevel()));
}
void OursShadow(benchmark::State& s) { OursMode(s, Mode::Shadow); }
void OursGlow(benchmark::State& s) { OursMode(s, Mode::Glow); }
void OursAdditive(benchmark::State& s) { OursMode(s, Mode::Additive); }
void OursKeyed(benchmark::State& s) { OursMode(s, Mode::Keyed); }

// The screen in x8r8g8b8 for pixman.
std::vector<uint32_t> PixmanScreen() {
    const Pixels& back = Source(kScreenW);
    std::vector<uint32_t> screen(size_t(kScreenW) * kScreenH);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = uint32_t(back.bgr[3 * i + 2]) << 16 | uint32_t(back.bgr[3 * i + 1]) << 8 | back.bgr[3 * i];
    return screen;
}

void PixmanMode(benchmark::State& state, Mode mode) {
    const ModePixels& p = ModeSource(int(state.range(0)), Pattern(state.range(1)));
    std::vector<uint32_t> screen = PixmanScreen();
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screen.data(), kScreenW * 4);
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    std::vector<uint8_t> coverage;  // a8 rows padded to 4 bytes
    std::vector<uint32_t> argb;
    const int maskStride = (p.w + 3) & ~3;
    if (mode == Mode::Additive) {
        argb.resize(size_t(p.w) * p.h);
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint32_t a = 255u - p.alpha[i];
            argb[i] = a << 24 | (p.bgr[3 * i + 2] * a / 255) << 16 | (p.bgr[3 * i + 1] * a / 255) << 8 |
                      p.bgr[3 * i] * a / 255;
        }
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.w, p.h, argb.data(), p.w * 4);
    } else {
        const pixman_color_t colour = mode == Mode::Shadow ? pixman_color_t{0, 0, 0, 0xFFFF}
                                                           : pixman_color_t{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        src = pixman_image_create_solid_fill(&colour);
        coverage.assign(size_t(maskStride) * p.h, 0);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const uint8_t m = p.alpha[size_t(y) * p.w + x];
                coverage[size_t(y) * maskStride + x] = uint8_t(255 - m);  // the disc for both
            }
        mask = pixman_image_create_bits(PIXMAN_a8, p.w, p.h, reinterpret_cast<uint32_t*>(coverage.data()), maskStride);
    }
    RunPixman(state, mode == Mode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, ModePlace(p.w), p.w,
              p.h);
    ItemsAndLabel(state, p, "pixman");
}
void PixmanShadow(benchmark::State& s) { PixmanMode(s, Mode::Shadow); }
void PixmanGlow(benchmark::State& s) { PixmanMode(s, Mode::Glow); }
void PixmanAdditive(benchmark::State& s) { PixmanMode(s, Mode::Additive); }

// SDL's colour-key blit, 24 bits to 24 bits and 32 to 32.
void SdlKeyed(benchmark::State& state, uint32_t format) {
    const ModePixels& p = ModeSource(int(state.range(0)), Pattern(state.range(1)));
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, SDL_BITSPERPIXEL(format), format);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, SDL_BITSPERPIXEL(format), format);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* c = &p.bgr[3 * (size_t(y) * p.w + x)];
            const Uint32 v = SDL_MapRGB(src->format, c[2], c[1], c[0]);
            uint8_t* out = static_cast<uint8_t*>(src->pixels) + y * src->pitch + x * src->format->BytesPerPixel;
            std::memcpy(out, &v, src->format->BytesPerPixel);
        }
    SDL_SetColorKey(src, SDL_TRUE, SDL_MapRGB(src->format, 0xFF, 0x00, 0xFF));
    RunSdl(state, src, dst, ModePlace(p.w));
    ItemsAndLabel(state, p, "SDL");
}
void SdlKeyedRgb24(benchmark::State& s) { SdlKeyed(s, SDL_PIXELFORMAT_RGB24); }
void SdlKeyed32(benchmark::State& s) { SdlKeyed(s, SDL_PIXELFORMAT_RGB888); }

#define ORB_MODE_SIZES(fn) BENCHMARK(fn)->ArgsProduct({{32, 128, kScreenW}, {kRandom, kSprite}})
ORB_MODE_SIZES(OursShadow);
ORB_MODE_SIZES(OursGlow);
ORB_MODE_SIZES(OursAdditive);
ORB_MODE_SIZES(OursKeyed);
ORB_MODE_SIZES(PixmanShadow);
ORB_MODE_SIZES(PixmanGlow);
ORB_MODE_SIZES(PixmanAdditive);
ORB_MODE_SIZES(SdlKeyedRgb24);
ORB_MODE_SIZES(SdlKeyed32);

// Every size with every alpha pattern: arguments (size, pattern).
#define ORB_BOTH_SIZES(fn) BENCHMARK(fn)->ArgsProduct({{kScreenW, kBall}, {kRandom, kSprite}})
ORB_BOTH_SIZES(Opaque);
ORB_BOTH_SIZES(Keyed);
ORB_BOTH_SIZES(TranslucentAlphaPlane);
ORB_BOTH_SIZES(MaskedTranslucent);
ORB_BOTH_SIZES(SpriteAlpha);
ORB_BOTH_SIZES(Shadow);
ORB_BOTH_SIZES(Glow);
ORB_BOTH_SIZES(Subpixel);
ORB_BOTH_SIZES(RowMemcpy);
ORB_BOTH_SIZES(PixmanOverR8G8B8);
ORB_BOTH_SIZES(PixmanOverX8R8G8B8);
ORB_BOTH_SIZES(PixmanOverAlphaR8G8B8);
ORB_BOTH_SIZES(PixmanOverAlphaX8R8G8B8);
ORB_BOTH_SIZES(SdlBlendRgb24);
ORB_BOTH_SIZES(SdlBlend32);

// Keeps each run's Mpixel/s for the ratios: the median where repetitions
// give one, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> mpixels;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (it == run.counters.end() || run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            mpixels[run.run_name.str()] = it->second.value / 1e6;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](const char* flag) {
        for (char* arg : args)
            if (std::strncmp(arg, flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleaving);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& m = reporter.mpixels;
    std::printf("\nMpixel/s at level %s (ratio: ours / anchor)\n", BlitLevelName(BlitLevel()));
    for (int pattern : {kRandom, kSprite})
        for (int size : {kScreenW, kBall}) {
            const std::string arg = "/" + std::to_string(size) + "/" + std::to_string(pattern);
            auto at = [&](const char* name) {
                auto it = m.find(name + arg);
                return it == m.end() ? 0.0 : it->second;
            };
            const double sdl24 = at("SdlBlendRgb24"), sdl32 = at("SdlBlend32");
            std::printf("%s %s:\n", size == kBall ? "48x48" : "800x600", kPatternNames[pattern]);
            // Masked against plain OVER, MaskedTranslucent against OVER through the sprite alpha.
            for (const char* ours : {"TranslucentAlphaPlane", "MaskedTranslucent"}) {
                const bool alpha = ours[0] == 'M';
                const double v = at(ours);
                const double r24 = at(alpha ? "PixmanOverAlphaR8G8B8" : "PixmanOverR8G8B8");
                const double x32 = at(alpha ? "PixmanOverAlphaX8R8G8B8" : "PixmanOverX8R8G8B8");
                std::printf("  %-21s %7.0f; pixman OVER%s r8g8b8 %7.0f (x%.2f), x8r8g8b8 %7.0f (x%.2f)", ours, v,
                            alpha ? " (alpha 200)" : "", r24, v / r24, x32, v / x32);
                if (!alpha)
                    std::printf("; SDL RGB24 %6.0f (x%.2f), 32-bit %6.0f (x%.2f)", sdl24, v / sdl24, sdl32, v / sdl32);
                std::printf("\n");
            }
            if (pattern == kRandom)
                std::printf("  %-21s %7.0f; per-row memcpy %7.0f (x%.2f)\n", "Opaque", at("Opaque"),
                            at("RowMemcpy"), at("Opaque") / at("RowMemcpy"));
        }
    std::printf("\nShadow, glow, additive, keyed (ratio: ours / anchor)\n");
    for (int pattern : {kRandom, kSprite})
        for (int size : kModeSizes) {
            const std::string arg = "/" + std::to_string(size) + "/" + std::to_string(pattern);
            auto at = [&](const char* name) {
                auto it = m.find(name + arg);
                return it == m.end() ? 0.0 : it->second;
            };
            std::printf("%4d px %s:", size, kPatternNames[pattern]);
            const struct {
                const char *ours, *anchor;
            } pairs[] = {{"OursShadow", "PixmanShadow"},
                         {"OursGlow", "PixmanGlow"},
                         {"OursAdditive", "PixmanAdditive"},
                         {"OursKeyed", "SdlKeyed32"},
                         {"OursKeyed", "SdlKeyedRgb24"}};
            for (const auto& pair : pairs) {
                const double ours = at(pair.ours), anchor = at(pair.anchor);
                std::printf(" %s/%s x%.2f;", pair.ours + 4, pair.anchor, anchor > 0 ? ours / anchor : 0.0);
            }
            std::printf("\n");
        }
    benchmark::Shutdown();
    return 0;
}
