// Picture kinds of drawui manifests for the small objects of the game field,
// each drawn into consecutive slots of the pack:
//
//   digits     <name> <w> <h>               ten digits 0..9 for the score
//              colour=                      that rises from an explosion; the
//                                           first is <name>, digit d <name>_d
//   explosions <name> <size> <size>         21 frames of a bursting ball per
//              colours=RRGGBB,...           colour, colour c from slot 21 c;
//                                           the first is <name>
//   coins      <name> <size> <size>         11 frames per coin type, from
//              colours=RRGGBB,...           face-on to edge-on; the first is
//                                           <name>
//   socket     <name> <w> <h> colour=       the empty setting a jewel part
//                                           lights up in
//   chest      <name> <w> <h> colour=       a chest's lid from the front,
//              glow= (0..3)                 banded and locked, opaque to its
//                                           corners: the field draws it without
//                                           its alpha plane; glow= lights its
//                                           lower edge from inside as it opens
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolCanvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<uint32_t> Colours(const ToolPictureSpec& spec) {
    std::vector<uint32_t> colours;
    std::stringstream list(spec.Option("colours", ""));
    for (std::string item; std::getline(list, item, ',');)
        colours.push_back(uint32_t(std::strtoul(item.c_str(), nullptr, 16)));
    return colours;
}

// The name of picture i of a run: the first keeps the run's name.
std::string RunName(const std::string& first, const char* stem, int i) {
    if (i == 0) return first;
    char name[20];
    std::snprintf(name, sizeof name, "%s%03d", stem, i);
    return name;
}

bool Add(GBitmapPackWriter& writer, const std::string& name, const Canvas& canvas, std::string* error) {
    return AddPicture(writer, name, name + "m", canvas, error);
}

// Distance from p to the segment a..b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// ---- digits ----------------------------------------------------------------------

// Seven segments a..g (top, upper right, lower right, bottom, lower left,
// upper left, middle) lit per digit.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The field draws the digits at fractions of a pixel, which wants the
// outermost ring of the picture transparent: the outline ends a pixel in.
void DrawDigit(Canvas& canvas, int digit, uint32_t colour) {
    constexpr double kOutline = 1.4;
    const double w = canvas.w, h = canvas.h, stroke = std::max(1.6, w * 0.12), pad = stroke + kOutline + 1;
    const double l = pad, r = w - pad, t = pad, b = h - pad, m = h / 2;
    const double ends[7][4] = {{l, t, r, t}, {r, t, r, m}, {r, m, r, b}, {l, b, r, b},
                               {l, m, l, b}, {l, t, l, m}, {l, m, r, m}};
    auto distance = [&](double x, double y) {
        double d = 1e9;
        for (int s = 0; s < 7; ++s)
            if (kSegments[digit] >> s & 1)
                d = std::min(d, SegmentDistance(x, y, ends[s][0], ends[s][1], ends[s][2], ends[s][3]));
        return d;
    };
    const Rgba fill = Colour(colour), light = Mix(fill, Colour(0xFFFFFF), 0.6), dark = Colour(0x2A1A06);
    canvas.Paint([&](double x, double y) {
        const double d = distance(x, y);
        if (d > stroke + kOutline) return Rgba{};
        if (d > stroke) return dark;  // the outline
        return Mix(light, fill, y / h);
    });
}

bool DrawDigits(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    for (int d = 0; d < 10; ++d) {
        // The one is narrower, as in print.
        Canvas canvas(d == 1 ? std::max(6, spec.width / 2) : spec.width, spec.height);
        DrawDigit(canvas, d, spec.Rgb("colour", 0xFFD040));
        if (!Add(writer, d == 0 ? spec.name : spec.name + "_" + std::to_string(d), canvas, error)) return false;
    }
    return true;
}

// ---- ball explosions -----------------------------------------------------------------

// Frame f of 21: a flash that grows into a ring of sparks and fades.
void DrawBurst(Canvas& canvas, uint32_t colour, int f) {
    const double c = canvas.w / 2.0, reach = c - 1, k = f / 20.0;
    const Rgba base = Colour(colour), hot = Mix(base, Colour(0xFFFFFF), 0.7);
    const double ring = reach * (0.25 + 0.75 * std::sqrt(k)), width = reach * (0.35 - 0.2 * k);
    const double fade = 1 - k * k;
    canvas.Paint([&](double x, double y) {
        const double dx = x - c, dy = y - c, r = std::hypot(dx, dy);
        const double angle = std::atan2(dy, dx);
        // Eight sparks riding on the ring.
        const double spark = std::pow(std::max(0.0, std::cos(angle * 8 + f * 0.3)), 6);
        const double band = std::max(0.0, 1 - std::fabs(r - ring) / width);
        const double core = std::max(0.0, 1 - r / (reach * 0.5)) * std::max(0.0, 1 - 2 * k);
        Rgba p = Mix(base, hot, std::min(1.0, core + spark * band));
        p.a = Clamp01((band * (0.55 + 0.45 * spark) + core) * fade);
        return p;
    });
}

// Runs of frames, one run per colour the picture line lists: run c, frame f
// drawn by draw(canvas, colour, f), the whole named after the line's name.
bool DrawRuns(const ToolPictureSpec& spec, const char* stem, int frames,
              void (*draw)(Canvas&, uint32_t, int), std::string* error, GBitmapPackWriter& writer) {
    const std::vector<uint32_t> colours = Colours(spec);
    if (colours.empty() || spec.width != spec.height) {
        *error = spec.kind + ": needs colours and a square size";
        return false;
    }
    for (size_t c = 0; c < colours.size(); ++c)
        for (int f = 0; f < frames; ++f) {
            Canvas canvas(spec.width, spec.height);
            draw(canvas, colours[c], f);
            if (!Add(writer, RunName(spec.name, stem, int(c) * frames + f), canvas, error)) return false;
        }
    return true;
}

bool DrawExplosions(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    return DrawRuns(spec, "EXPL_", 21, DrawBurst, error, writer);
}

// ---- coins ---------------------------------------------------------------------------

// Frame f of 11: the coin turned about its vertical axis by f x 9 degrees.
void DrawCoin(Canvas& canvas, uint32_t colour, int f) {
    const double c = canvas.w / 2.0, radius = c - 1.5;
    const double squeeze = std::max(0.08, std::cos(f * 9 * kPi / 180));
    const Rgba base = Colour(colour), rim = Scale(base, 0.6), light = Mix(base, Colour(0xFFFFFF), 0.55);
    canvas.Paint([&](double x, double y) {
        const double dx = (x - c) / (radius * squeeze), dy = (y - c) / radius, d = std::hypot(dx, dy);
        if (d > 1) return Rgba{};
        if (d > 0.82) return rim;
        // A raised star on the face, lit from the upper left.
        const double angle = std::atan2(dy, dx), star = 0.42 + 0.16 * std::cos(angle * 5);
        Rgba p = Mix(light, base, Clamp01((dx + dy + 1.2) / 2.4));
        if (d < star) p = Mix(p, Colour(0xFFFFFF), 0.25);
        return p;
    });
}

bool DrawCoins(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    return DrawRuns(spec, "COIN_", 11, DrawCoin, error, writer);
}

// ---- the empty setting -------------------------------------------------------------------

bool DrawSocket(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    Canvas canvas(spec.width, spec.height);
    const Rgba metal = Colour(spec.Rgb("colour", 0xB89A5A));
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, outer = std::min(cx, cy) - 1.5;
    canvas.Paint([&](double x, double y) {
        const double r = std::hypot(x - cx, y - cy) / outer;
        if (r > 1) return Rgba{};
        const double lit = Clamp01(0.5 - (x - cx + y - cy) / (4 * outer));
        if (r > 0.78) return Mix(Scale(metal, 0.6), Mix(metal, Colour(0xFFFFFF), 0.4), lit);  // the rim
        Rgba hollow = Colour(0x101018, 0.55);
        if (r > 0.7) hollow = Colour(0x000000, 0.7);
        return hollow;
    });
    return Add(writer, spec.name, canvas, error);
}

// ---- the chest's lid --------------------------------------------------------------------

bool DrawChest(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    Canvas canvas(spec.width, spec.height);
    const Rgba wood = Colour(spec.Rgb("colour", 0x8A5A20));
    const Rgba gold = Colour(0xE8C060), dark = Colour(0x2A1808);
    const double w = spec.width, h = spec.height, glow = Clamp01(spec.Int("glow", 0) / 3.0);
    const double band = std::max(2.0, w / 12), plank = h / 3;
    const double lockLeft = w * 0.4, lockRight = w * 0.6, lockTop = h * 0.45, lockBottom = h * 0.9;
    canvas.Paint([&](double x, double y) {
        if (x < 1 || y < 1 || x > w - 1 || y > h - 1) return dark;  // the outline
        const double t = y / h;
        // Boards across, their grain, a groove between them, lit from above.
        Rgba c = Scale(wood, 1.25 - 0.5 * t + 0.06 * std::sin(x * 0.9 + std::floor(y / plank) * 2.1));
        if (std::fmod(y, plank) < 1) c = Scale(wood, 0.45);
        // Two gold bands down the lid and a rim along its top.
        const bool inBand = std::fabs(x - w * 0.2) < band / 2 || std::fabs(x - w * 0.8) < band / 2;
        if (inBand || y < 3) c = Mix(Scale(gold, 1.1), Scale(gold, 0.6), t);
        // The lock: a gold plate with a keyhole.
        if (x >= lockLeft && x <= lockRight && y >= lockTop && y <= lockBottom) {
            c = Mix(Colour(0xFFE9A0), Scale(gold, 0.7), (y - lockTop) / (lockBottom - lockTop));
            const double kx = (lockLeft + lockRight) / 2, ky = lockTop + (lockBottom - lockTop) * 0.4;
            if (std::hypot(x - kx, y - ky) < 1.6 || (std::fabs(x - kx) < 0.8 && y > ky && y < ky + 4)) c = dark;
        }
        // Light from inside along the lower edge as the lid rises.
        if (glow > 0) c = Mix(c, Colour(0xFFE080), glow * 0.8 * Clamp01(1 - (h - 1 - y) / (h * 0.3)));
        c.a = 1;
        return c;
    });
    return Add(writer, spec.name, canvas, error);
}

ToolPictureKind digitsKind("digits", DrawDigits);
ToolPictureKind explosionsKind("explosions", DrawExplosions);
ToolPictureKind coinsKind("coins", DrawCoins);
ToolPictureKind socketKind("socket", DrawSocket);
ToolPictureKind chestKind("chest", DrawChest);

}  // namespace
