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
    const int at = PlaceOf(size);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, at, at, p.w, p.h);
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
}
void PixmanOverR8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_r8g8b8, 3); }
void PixmanOverX8R8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_x8r8g8b8, 4); }
// With the sprite alpha 200 of MaskedTranslucent through a solid mask.
void PixmanOverAlphaR8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_r8g8b8, 3, 200); }
void PixmanOverAlphaX8R8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_x8r8g8b8, 4, 200); }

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
    const int at = PlaceOf(size);
    for (auto _ : state) {
        SDL_Rect where{at, at, p.w, p.h};
        SDL_BlitSurface(src, nullptr, dst, &where);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
}
void SdlBlendRgb24(benchmark::State& s) { SdlBlend(s, SDL_PIXELFORMAT_RGB24); }
void SdlBlend32(benchmark::State& s) { SdlBlend(s, SDL_PIXELFORMAT_RGB888); }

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
    benchmark::Shutdown();
    return 0;
}
