// The blitters into the 24-bit back buffer (800x600, stride 2400), beside
// pixman's OVER of premultiplied a8r8g8b8 and SDL's blended SDL_BlitSurface,
// on the same pixels and the same alpha mix (a third opaque, a third
// transparent, a third in between), whole screen and ball size (48x48).
// After the run the ratios of our translucent blit to the others are printed.
//
// ORBANTA_BLIT=reference|sse2|avx2 measures one implementation level.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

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
struct Pixels {
    int w, h;
    std::vector<uint8_t> bgr;    // B, G, R
    std::vector<uint8_t> alpha;  // our transparency
    Pixels(int width, int height) : w(width), h(height), bgr(size_t(3) * width * height), alpha(size_t(width) * height) {
        std::mt19937 rng(2141u + unsigned(width));
        for (uint8_t& b : bgr) b = uint8_t(rng() >> 24);
        for (uint8_t& a : alpha) {
            const uint32_t v = rng();
            a = v % 3 == 0 ? 0 : v % 3 == 1 ? 255 : uint8_t(v >> 24);
        }
    }
};

const Pixels& Source(int size) {
    static const Pixels screen(kScreenW, kScreenH), ball(kBall, kBall);
    return size == kBall ? ball : screen;
}

// Our images: the 24-bit source with its alpha plane, and the back buffer.
struct OurImages {
    std::unique_ptr<GImage> src, screen;
    explicit OurImages(int size) {
        const Pixels& p = Source(size);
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
    OurImages img(size);
    const int at = PlaceOf(size);
    for (auto _ : state) {
        draw(*img.screen, *img.src, at);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * size * (size == kBall ? kBall : kScreenH));
    state.SetLabel(BlitLevelName(BlitLevel()));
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

// pixman: premultiplied a8r8g8b8 OVER r8g8b8 (3 bytes) or x8r8g8b8.
void PixmanOver(benchmark::State& state, pixman_format_code_t format, int bytesPerPixel) {
    const int size = int(state.range(0));
    const Pixels& p = Source(size);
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
    const int at = PlaceOf(size);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, at, at, p.w, p.h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(int64_t(state.iterations()) * p.w * p.h);
}
void PixmanOverR8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_r8g8b8, 3); }
void PixmanOverX8R8G8B8(benchmark::State& s) { PixmanOver(s, PIXMAN_x8r8g8b8, 4); }

// SDL: blended blit of a straight-alpha ARGB8888 surface.
void SdlBlend(benchmark::State& state, uint32_t format) {
    const int size = int(state.range(0));
    const Pixels& p = Source(size);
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

#define ORB_BOTH_SIZES(fn) BENCHMARK(fn)->Arg(kScreenW)->Arg(kBall)
ORB_BOTH_SIZES(Opaque);
ORB_BOTH_SIZES(Keyed);
ORB_BOTH_SIZES(TranslucentAlphaPlane);
ORB_BOTH_SIZES(MaskedTranslucent);
ORB_BOTH_SIZES(SpriteAlpha);
ORB_BOTH_SIZES(Shadow);
ORB_BOTH_SIZES(Glow);
ORB_BOTH_SIZES(Subpixel);
ORB_BOTH_SIZES(PixmanOverR8G8B8);
ORB_BOTH_SIZES(PixmanOverX8R8G8B8);
ORB_BOTH_SIZES(SdlBlendRgb24);
ORB_BOTH_SIZES(SdlBlend32);

// Keeps each run's Mpixel/s for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> mpixels;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) mpixels[run.benchmark_name()] = it->second.value / 1e6;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& m = reporter.mpixels;
    std::printf("\nMpixel/s at level %s\n", BlitLevelName(BlitLevel()));
    for (int size : {kScreenW, kBall}) {
        const std::string arg = "/" + std::to_string(size);
        auto at = [&](const char* name) {
            auto it = m.find(name + arg);
            return it == m.end() ? 0.0 : it->second;
        };
        const double ours = at("TranslucentAlphaPlane");
        std::printf("%s: translucent (alpha plane) %.0f; pixman OVER r8g8b8 %.0f (x%.2f), x8r8g8b8 %.0f (x%.2f); "
                    "SDL blend RGB24 %.0f (x%.2f), 32-bit %.0f (x%.2f)\n",
                    size == kBall ? "48x48" : "800x600", ours, at("PixmanOverR8G8B8"),
                    ours / at("PixmanOverR8G8B8"), at("PixmanOverX8R8G8B8"), ours / at("PixmanOverX8R8G8B8"),
                    at("SdlBlendRgb24"), ours / at("SdlBlendRgb24"), at("SdlBlend32"), ours / at("SdlBlend32"));
    }
    benchmark::Shutdown();
    return 0;
}
