// Scenes of the store's world, for drawui manifests: whole-screen pictures
// (a "background" line with scene=<name>, written as a numbered data file)
// and smaller pictures of the pack (kind "scene", the same scene drawn at
// 800 x 600 and scaled down to the line's size). Scenes and their options:
//   store     the store's interior: floor=1 marble (else boards), walls=1
//             wallpaper and wainscot (else plaster), lamps=1 chandeliers
//             (else bare bulbs)
//   map       a parchment map of ten shops along a road
//   workroom  a jeweller's workbench with its tools
//   trophies  a hall of trophy shelves
//   letter    a sheet of writing paper on a desk
//   will      a parchment will with a wax seal
//   plan      a blueprint of the store
//   sky       the night sky of the title screens
//   cabinet   a glass display cabinet with gems; wide=1 a long one
//   flowers   a vase of flowers
//   painting  a framed landscape
//   chest     a treasure chest, open, full of gems
//   cup       a gold trophy cup
//   front     a store front; colour= the awning
//   help_chain, help_match, help_bonus, help_jewel, help_counter,
//   help_upgrade  the help screen's illustrations: a chain and the shooter,
//             three of a colour bursting, bonus balls and coins, a jewel
//             made, a customer at the counter, the upgraded store
// Pictures of the pack keep transparent pixels where the scene leaves them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/ToolCanvas.h"
#include "tools/ToolScenes.h"

namespace {

constexpr int kW = 800, kH = 600;
const double kPi = std::acos(-1.0);

// Paints a shape (colour at a point, 4 x 4 samples a pixel) inside a box.
void Shape(Canvas& c, double x0, double y0, double x1, double y1, const std::function<Rgba(double, double)>& f) {
    c.PaintIn(int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1)), f);
}

// Every pixel of the canvas from a colour function, unsampled (large areas).
void Fill(Canvas& c, const std::function<Rgba(int, int)>& f) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.At(x, y) = Over(c.At(x, y), f(x, y));
}

void Box(Canvas& c, double x0, double y0, double x1, double y1, Rgba top, Rgba bottom) {
    Shape(c, x0, y0, x1, y1, [&](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return Rgba{};
        return Mix(top, bottom, (y - y0) / std::max(1.0, y1 - y0));
    });
}

void Disc(Canvas& c, double cx, double cy, double r, Rgba colour, bool lit = false) {
    Shape(c, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy) / r;
        if (d > 1) return Rgba{};
        if (!lit) return colour;
        const double spot = std::max(0.0, 1 - std::hypot(x - cx + r * 0.35, y - cy + r * 0.4) / r * 1.6);
        return Mix(Scale(colour, 0.45 + 0.6 * std::sqrt(1 - d * d)), Colour(0xFFFFFF, colour.a), spot * spot);
    });
}

void Line(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgba colour) {
    const double vx = x1 - x0, vy = y1 - y0, len2 = std::max(1e-9, vx * vx + vy * vy);
    Shape(c, std::min(x0, x1) - width, std::min(y0, y1) - width, std::max(x0, x1) + width, std::max(y0, y1) + width,
          [&](double x, double y) {
              const double t = Clamp01(((x - x0) * vx + (y - y0) * vy) / len2);
              return std::hypot(x - x0 - t * vx, y - y0 - t * vy) <= width / 2 ? colour : Rgba{};
          });
}

void Glow(Canvas& c, double cx, double cy, double r, Rgba colour) {
    Shape(c, cx - r, cy - r, cx + r, cy + r, [&](double x, double y) {
        Rgba g = colour;
        g.a *= std::pow(Clamp01(1 - std::hypot(x - cx, y - cy) / r), 2);
        return g;
    });
}

// A cut stone seen from the front: a small faceted disc.
void Gem(Canvas& c, double cx, double cy, double r, uint32_t colour) {
    Disc(c, cx, cy, r, Colour(colour), true);
    Line(c, cx - r * 0.6, cy - r * 0.1, cx + r * 0.6, cy - r * 0.1, std::max(1.0, r * 0.12), Colour(0xFFFFFF, 0.35));
}

const uint32_t kGems[] = {0xE03A30, 0x3CC060, 0x3A6CE8, 0xE8B830, 0xA850E0, 0x40C8FF, 0xF0F0F8};

// --- The store ------------------------------------------------------------

void StoreWalls(Canvas& c, bool papered) {
    Fill(c, [&](int x, int y) {
        if (y >= 372) return Rgba{};
        const double t = y / 372.0;
        if (!papered) {
            Rgba p = Mix(Colour(0xEADCB8), Colour(0xC9B28A), t);
            if (x % 160 < 3) p = Scale(p, 0.9);
            return p;
        }
        Rgba p = Mix(Colour(0x3E6E5E), Colour(0x234A3E), t);
        // A damask lattice of diamonds.
        const double u = std::fmod(x + 1000.0, 60) - 30, v = std::fmod(y + 1000.0, 60) - 30;
        if (std::fabs(std::fabs(u) + std::fabs(v) - 22) < 1.6) p = Mix(p, Colour(0xC8B070), 0.45);
        if (std::hypot(u, v) < 4) p = Mix(p, Colour(0xC8B070), 0.5);
        return p;
    });
    if (papered) {
        Box(c, 0, 292, kW, 372, Colour(0x6A4228), Colour(0x4A2C18));  // the wainscot
        Box(c, 0, 290, kW, 296, Colour(0xF2D27A), Colour(0xA87A28));
        for (int x = 40; x < kW; x += 120) {
            Box(c, x, 306, x + 80, 360, Colour(0x5A3820), Colour(0x74492C));
        }
    }
    // The ceiling's cornice.
    Box(c, 0, 0, kW, 18, Colour(0x4A3020), Colour(0x6A4430));
}

void StoreFloor(Canvas& c, bool marble) {
    const double horizon = 250;
    Fill(c, [&](int x, int y) {
        if (y < 372) return Rgba{};
        const double z = 120.0 / (y - horizon);  // distance into the room
        const double u = (x - 400) * z / 40.0;
        const double shade = 0.75 + 0.25 * (y - 372) / 228.0;
        if (marble) {
            const int cell = (int(std::floor(u)) + int(std::floor(z * 4))) & 1;
            Rgba p = cell ? Colour(0xEDEAE2) : Colour(0x3C3A48);
            const double vein = std::sin(u * 9 + z * 23 + std::sin(u * 3) * 2);
            if (vein > 0.96) p = Mix(p, cell ? Colour(0xB8B0A8) : Colour(0x6A6478), 0.6);
            return Scale(p, shade);
        }
        // Boards running into the room, their seams converging.
        const double board = u * 3;
        Rgba p = (int(std::floor(board)) & 1) ? Colour(0x9A6638) : Colour(0x8A5A30);
        if (std::fabs(board - std::round(board)) < 0.04 / z) p = Colour(0x4A2E18);
        p = Mix(p, Colour(0xB07A48), 0.15 * std::sin(board * 5 + z * 30));
        return Scale(p, shade);
    });
    Box(c, 0, 368, kW, 376, Colour(0x3A2414), Colour(0x2A180C));  // the skirting
}

void Shelves(Canvas& c, double x0, double x1) {
    Box(c, x0, 110, x1, 336, Colour(0x5A3A22), Colour(0x3E2614));
    Box(c, x0 + 10, 120, x1 - 10, 326, Colour(0x2A1A10), Colour(0x3A2616));
    int g = 0;
    for (double y = 180; y <= 320; y += 68) {
        Box(c, x0 + 6, y, x1 - 6, y + 8, Colour(0x8A5E36), Colour(0x5A3A22));
        for (double x = x0 + 26; x < x1 - 18; x += 30) Gem(c, x, y - 12, 9, kGems[g++ % 7]);
    }
}

void Counter(Canvas& c) {
    Box(c, 250, 430, 550, 530, Colour(0x7A4C2C), Colour(0x4E2E18));
    Box(c, 250, 424, 550, 432, Colour(0xF2D27A), Colour(0xA87A28));
    Box(c, 262, 380, 538, 424, Colour(0xBFE4F0, 0.35), Colour(0x8FC4D8, 0.45));  // the glass case
    Line(c, 262, 380, 538, 380, 2, Colour(0xE8F6FF, 0.8));
    for (int i = 0; i < 7; ++i) Gem(c, 290 + i * 37, 408, 8, kGems[i]);
    for (int i = 0; i < 3; ++i) Box(c, 280 + i * 95, 450, 350 + i * 95, 512, Colour(0x6A4026), Colour(0x5A361E));
}

void Lamps(Canvas& c, bool chandeliers) {
    for (double cx : {220.0, 580.0}) {
        if (!chandeliers) {
            Line(c, cx, 0, cx, 70, 2, Colour(0x2A2A2A));
            Glow(c, cx, 84, 70, Colour(0xFFE8A0, 0.35));
            Box(c, cx - 16, 62, cx + 16, 74, Colour(0x4A4A4A), Colour(0x2A2A2A));
            Disc(c, cx, 84, 12, Colour(0xFFF4C8));
            continue;
        }
        Glow(c, cx, 110, 190, Colour(0xFFE0A0, 0.45));
        Line(c, cx, 0, cx, 60, 3, Colour(0xC89A40));
        Disc(c, cx, 70, 14, Colour(0xE8B840), true);
        for (int i = -2; i <= 2; ++i) {
            const double x = cx + i * 32, y = 100 - std::abs(i) * 6;
            Line(c, cx, 72, x, y, 3, Colour(0xD8A848));
            Box(c, x - 4, y - 18, x + 4, y, Colour(0xFFF8E8), Colour(0xE8DCC0));
            Disc(c, x, y - 24, 5, Colour(0xFFD060));
            Glow(c, x, y - 24, 20, Colour(0xFFF0B0, 0.8));
        }
    }
}

void Store(Canvas& c, const ToolPictureSpec& spec) {
    StoreWalls(c, spec.Int("walls", 0) != 0);
    StoreFloor(c, spec.Int("floor", 0) != 0);
    Shelves(c, 40, 230);
    Shelves(c, 570, 760);
    Counter(c);
    Lamps(c, spec.Int("lamps", 0) != 0);
}

// --- Other rooms and papers ------------------------------------------------

Rgba Parchment(int x, int y) {
    const double n = std::sin(x * 0.05) * std::sin(y * 0.07) + std::sin(x * 0.013 + y * 0.021);
    return Mix(Colour(0xF0E2BC), Colour(0xD8C08E), 0.3 + 0.15 * n);
}

void Desk(Canvas& c) {
    Fill(c, [](int x, int y) {
        const double grain = std::sin(y * 0.12 + std::sin(x * 0.01) * 4);
        return Mix(Colour(0x6A3E22), Colour(0x4A2A14), 0.5 + 0.3 * grain);
    });
}

void Map(Canvas& c) {
    Fill(c, [](int, int y) { return Mix(Colour(0x3A2414), Colour(0x2A180C), y / double(kH)); });
    Shape(c, 20, 20, 780, 580, [](double x, double y) {
        if (x < 30 || x > 770 || y < 30 || y > 570) return Rgba{};
        const double edge = std::min(std::min(x - 30, 770 - x), std::min(y - 30, 570 - y));
        return Mix(Scale(Parchment(int(x), int(y)), 0.75), Parchment(int(x), int(y)), Clamp01(edge / 24));
    });
    // A river and the road through the ten shops.
    for (double t = 0; t < 1; t += 0.002) {
        const double x = 60 + t * 680, y = 470 + 40 * std::sin(t * 7);
        Disc(c, x, y, 9, Colour(0x6A9AC8, 0.9));
    }
    // The road bends out to the right between the top row and the bottom
    // row, so that it keeps clear of the name under the shop at the bend.
    const double shops[10][2] = {{110, 150}, {230, 110}, {360, 170}, {480, 120}, {620, 160},
                                 {680, 280}, {540, 330}, {400, 305}, {260, 340}, {130, 300}};
    const double road[11][2] = {{110, 150}, {230, 110}, {360, 170}, {480, 120}, {620, 160}, {700, 200},
                                {680, 280}, {540, 330}, {400, 305}, {260, 340}, {130, 300}};
    for (int i = 0; i + 1 < 11; ++i)
        Line(c, road[i][0], road[i][1], road[i + 1][0], road[i + 1][1], 7, Colour(0xA07848, 0.85));
    for (int i = 0; i < 10; ++i) {
        const double x = shops[i][0], y = shops[i][1];
        Box(c, x - 22, y - 10, x + 22, y + 22, Colour(0xE8D8B8), Colour(0xC8B090));
        Shape(c, x - 28, y - 34, x + 28, y - 8, [&](double px, double py) {
            return std::fabs(px - x) <= (py - (y - 34)) * 1.1 && py <= y - 8 ? Colour(kGems[i % 7]) : Rgba{};
        });
        Box(c, x - 6, y + 4, x + 6, y + 22, Colour(0x5A3A22), Colour(0x3A2414));
    }
    // A compass rose.
    Disc(c, 690, 480, 40, Colour(0xE8D8B0, 0.9));
    Line(c, 690, 440, 690, 520, 4, Colour(0x8A3A2A));
    Line(c, 650, 480, 730, 480, 4, Colour(0x3A3A5A));
}

void Workroom(Canvas& c) {
    Fill(c, [](int x, int y) {
        if (y > 360) return Rgba{};
        Rgba p = Mix(Colour(0x7A5A40), Colour(0x5A4030), y / 360.0);
        if (x % 50 < 2) p = Scale(p, 0.8);
        return p;
    });
    Fill(c, [](int, int y) { return y <= 360 ? Rgba{} : Mix(Colour(0x4A3A2E), Colour(0x2E241C), (y - 360) / 240.0); });
    // A tool board with hanging tools.
    Box(c, 120, 60, 680, 260, Colour(0xB89060), Colour(0x9A7448));
    for (int i = 0; i < 8; ++i) {
        const double x = 160 + i * 65;
        Disc(c, x, 80, 4, Colour(0x3A3A3A));
        Line(c, x, 84, x, 190 + (i % 3) * 20, 6, Colour(0x8A8A94));
        if (i % 2) Box(c, x - 14, 184, x + 14, 204, Colour(0x6A4A2A), Colour(0x4A3018));
        else Disc(c, x, 200 + (i % 3) * 20, 10, Colour(0xB0B0BC), true);
    }
    // The bench.
    Box(c, 60, 330, 740, 372, Colour(0xA0703E), Colour(0x7A5028));
    Box(c, 80, 372, 120, 560, Colour(0x6A4422), Colour(0x4A2E16));
    Box(c, 680, 372, 720, 560, Colour(0x6A4422), Colour(0x4A2E16));
    // A lamp and the work on the bench.
    Glow(c, 400, 310, 180, Colour(0xFFF0C0, 0.5));
    Line(c, 520, 330, 470, 220, 5, Colour(0x3A3A3A));
    Shape(c, 400, 196, 500, 250, [](double x, double y) {
        return y > 200 && y < 240 && std::fabs(x - 450) < (y - 196) * 1.1 ? Colour(0x2A5A3A) : Rgba{};
    });
    for (int i = 0; i < 5; ++i) Gem(c, 300 + i * 40, 322, 9, kGems[i]);
    Disc(c, 600, 320, 16, Colour(0xE8B830, 0.95), true);
    Disc(c, 600, 320, 9, Colour(0xA07820));
}

// Two shelves of five places, one place for each trophy of the trophy room
// (trophy_room.xml stands the trophies at x 140 + 130 i, y 130 and 280): a
// lit niche behind each place and a round plinth on the board under it.
// The trophies themselves are the room's own pictures, bright once earned.
void Trophies(Canvas& c) {
    Fill(c, [](int x, int y) {
        Rgba p = Mix(Colour(0x3A1E22), Colour(0x22101A), y / double(kH));
        if (x % 200 < 4) p = Scale(p, 0.7);
        return p;
    });
    Box(c, 0, 520, kW, kH, Colour(0x5A2A2A), Colour(0x3A1818));  // the carpet
    for (int row = 0; row < 2; ++row) {
        const double y = 130 + row * 150, board = y + 40;
        for (int i = 0; i < 5; ++i) {
            const double x = 140 + i * 130;
            Glow(c, x, y, 64, Colour(0xFFE080, 0.2));
            Box(c, x - 28, board - 8, x + 28, board, Colour(0x8A6020), Colour(0x5A3A14));
            Shape(c, x - 30, board - 14, x + 30, board - 2, [&](double px, double py) {
                const double d = std::hypot((px - x) / 30, (py - (board - 8)) / 6);
                return d <= 1 ? Mix(Colour(0xE0B050), Colour(0xA07028), d) : Rgba{};
            });
        }
        Box(c, 60, board, 740, board + 12, Colour(0xA07040), Colour(0x6A4422));
        Box(c, 60, board + 12, 740, board + 18, Colour(0x000000, 0.35), Colour(0x000000, 0));
    }
}

void Paper(Canvas& c, double x0, double y0, double x1, double y1) {
    Box(c, x0 + 8, y0 + 10, x1 + 8, y1 + 10, Colour(0x000000, 0.35), Colour(0x000000, 0.35));
    Shape(c, x0, y0, x1, y1, [&](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return Rgba{};
        return Parchment(int(x), int(y));
    });
}

void Letter(Canvas& c) {
    Desk(c);
    Paper(c, 150, 40, 650, 560);
    for (double y = 150; y < 520; y += 30) Line(c, 190, y, 610, y, 1, Colour(0x9AB0C8, 0.5));
    Line(c, 676, 360, 736, 470, 5, Colour(0x2A2A3A));  // a pen
    Disc(c, 724, 520, 34, Colour(0x1E2A50, 0.9), true);  // the ink pot
}

void Will(Canvas& c) {
    Fill(c, [](int, int y) { return Mix(Colour(0x2A1E18), Colour(0x1A120E), y / double(kH)); });
    Paper(c, 130, 30, 670, 570);
    Shape(c, 130, 30, 670, 570, [](double x, double y) {
        const double edge = std::min(std::min(x - 130, 670 - x), std::min(y - 30, 570 - y));
        return edge < 14 ? Colour(0x8A6A3A, 0.4 * (1 - edge / 14)) : Rgba{};
    });
    Disc(c, 220, 500, 36, Colour(0xA82020), true);  // the wax seal
    Disc(c, 220, 500, 22, Colour(0x801818));
    Line(c, 200, 530, 180, 575, 10, Colour(0xA82020));
    Line(c, 240, 530, 260, 575, 10, Colour(0xA82020));
}

void Plan(Canvas& c) {
    Fill(c, [](int x, int y) {
        Rgba p = Mix(Colour(0x1C4C8C), Colour(0x143A70), y / double(kH));
        if (x % 40 == 0 || y % 40 == 0) p = Mix(p, Colour(0xFFFFFF), 0.12);
        return p;
    });
    const Rgba ink = Colour(0xE8F0FF, 0.9);
    Line(c, 100, 80, 700, 80, 4, ink);
    Line(c, 700, 80, 700, 520, 4, ink);
    Line(c, 700, 520, 100, 520, 4, ink);
    Line(c, 100, 520, 100, 80, 4, ink);
    Line(c, 100, 300, 330, 300, 3, ink);   // the workroom's wall
    Line(c, 330, 80, 330, 240, 3, ink);
    Line(c, 330, 280, 330, 300, 3, ink);
    Line(c, 340, 420, 600, 420, 3, ink);   // the counter
    Line(c, 340, 420, 340, 470, 3, ink);
    Line(c, 600, 420, 600, 470, 3, ink);
    for (int i = 0; i < 4; ++i) Line(c, 380 + i * 80, 110, 380 + i * 80 + 50, 110, 8, Colour(0xE8F0FF, 0.6));
    Line(c, 360, 520, 440, 520, 6, Colour(0x1C4C8C));  // the door
    Shape(c, 360, 440, 440, 520, [](double x, double y) {
        return std::fabs(std::hypot(x - 360, y - 520) - 80) < 1.5 ? Colour(0xE8F0FF, 0.8) : Rgba{};
    });
}

void Sky(Canvas& c) {
    Fill(c, [](int x, int y) {
        Rgba p = Mix(Colour(0x1B1446), Colour(0x0B3A4C), y / double(kH));
        const double glow = std::exp(-std::pow(std::hypot((x - 400) / 360.0, (y - 132) / 240.0), 2));
        return Mix(p, Colour(0x5A4CB8), 0.45 * glow);
    });
    uint32_t seed = 777;
    for (int i = 0; i < 26; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % kW;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % kH;
        Glow(c, x, y, 20 + i % 5 * 9, Colour(kGems[i % 5], 0.22));
    }
}

// --- Pieces of furniture and things ----------------------------------------

void Cabinet(Canvas& c, bool wide) {
    const double x0 = wide ? 40 : 220, x1 = wide ? 760 : 580;
    Box(c, x0, 120, x1, 560, Colour(0x6A4226), Colour(0x42280F));
    Box(c, x0 + 24, 150, x1 - 24, 470, Colour(0xCFEAF4, 0.55), Colour(0x8FC4D8, 0.6));
    int g = 0;
    for (double y = 250; y <= 450; y += 100) {
        Box(c, x0 + 24, y, x1 - 24, y + 8, Colour(0xE8F6FF, 0.8), Colour(0xA8C8D8, 0.8));
        for (double x = x0 + 60; x < x1 - 40; x += 56) Gem(c, x, y - 24, 18, kGems[g++ % 7]);
    }
    Line(c, x0 + 40, 160, x0 + 90, 460, 6, Colour(0xFFFFFF, 0.25));  // a reflection
    Box(c, x0 - 10, 100, x1 + 10, 124, Colour(0xF2D27A), Colour(0xA87A28));
    Box(c, x0 + 24, 490, x1 - 24, 540, Colour(0x5A361E), Colour(0x4A2C16));
}

void Flowers(Canvas& c) {
    const uint32_t petals[] = {0xE84060, 0xF0C040, 0xE8E8F8, 0xD060C0, 0xF08040};
    for (int i = 0; i < 7; ++i) {
        const double a = -kPi / 2 + (i - 3) * 0.28, x = 400 + std::cos(a) * 260, y = 330 + std::sin(a) * 230;
        Line(c, 400, 360, x, y, 8, Colour(0x3A8A3A));
        for (int p = 0; p < 6; ++p)
            Disc(c, x + std::cos(p * kPi / 3) * 30, y + std::sin(p * kPi / 3) * 30, 26, Colour(petals[i % 5]), true);
        Disc(c, x, y, 18, Colour(0xF8D040), true);
    }
    Shape(c, 280, 340, 520, 590, [](double x, double y) {
        const double half = 70 + 50 * std::sin((y - 340) / 250 * kPi);
        if (std::fabs(x - 400) > half) return Rgba{};
        return Mix(Colour(0x5A8AD8), Colour(0x2A4A98), std::fabs(x - 400) / half);
    });
}

void Painting(Canvas& c) {
    Box(c, 60, 80, 740, 520, Colour(0xF2D27A), Colour(0x9A6A20));
    Fill(c, [](int x, int y) {
        if (x < 100 || x > 700 || y < 120 || y > 480) return Rgba{};
        if (y > 360 + 30 * std::sin(x * 0.01)) return Mix(Colour(0x4A8A3A), Colour(0x2A5A22), (y - 360) / 120.0);
        if (y > 300 + 60 * std::sin(x * 0.008 + 1)) return Colour(0x5A6A8A);
        return Mix(Colour(0xF0B070), Colour(0x80B0E0), (360 - y) / 240.0);
    });
    Disc(c, 560, 220, 40, Colour(0xFFF0A0));
}

void Chest(Canvas& c) {
    Shape(c, 140, 120, 660, 300, [](double x, double y) {  // the open lid
        const double top = 300 - 170 * std::sqrt(std::max(0.0, 1 - std::pow((x - 400) / 260, 2)));
        return y >= top && x >= 140 && x <= 660 ? Mix(Colour(0x7A4A24), Colour(0x5A3418), (y - top) / 170) : Rgba{};
    });
    for (int i = 0; i < 40; ++i) {
        const double x = 190 + (i * 53) % 420, y = 280 + (i * 29) % 50;
        Gem(c, x, y, 20, kGems[i % 7]);
    }
    Box(c, 140, 320, 660, 560, Colour(0x8A5428), Colour(0x5A3418));
    for (double x : {150.0, 380.0, 620.0}) Box(c, x, 320, x + 30, 560, Colour(0xF2D27A), Colour(0xA87A28));
    Box(c, 140, 300, 660, 330, Colour(0xF2D27A), Colour(0xA87A28));
    Box(c, 378, 380, 422, 440, Colour(0x3A3A3A), Colour(0x1A1A1A));
    Disc(c, 400, 400, 8, Colour(0xE8B830));
}

void Cup(Canvas& c) {
    Glow(c, 400, 260, 300, Colour(0xFFE080, 0.35));
    Shape(c, 180, 60, 620, 560, [](double x, double y) {
        const double dx = std::fabs(x - 400);
        Rgba gold = Mix(Colour(0xFFF0A0), Colour(0xB07818), Clamp01(dx / 160));
        if (y < 320) {
            const double half = 170 * std::sqrt(std::max(0.0, 1 - std::pow((y - 60) / 260, 2)));
            if (dx < half && y > 70) return gold;
            // Handles.
            if (std::fabs(std::hypot(dx - 170, y - 170) - 50) < 12) return gold;
            return Rgba{};
        }
        if (y < 440) return dx < 26 ? gold : Rgba{};
        if (y < 480) return dx < 110 ? gold : Rgba{};
        return dx < 150 ? Mix(Colour(0x4A3018), Colour(0x2A1A0C), (y - 480) / 80) : Rgba{};
    });
    Gem(c, 400, 200, 30, 0xE03A30);
}

void Front(Canvas& c, const ToolPictureSpec& spec) {
    const Rgba awning = Colour(spec.Rgb("colour", 0xC03040));
    Box(c, 60, 80, 740, 580, Colour(0xD8C8A8), Colour(0xB8A482));
    Box(c, 40, 50, 760, 90, Colour(0x5A3A22), Colour(0x3A2414));
    for (int i = 0; i < 12; ++i)
        Box(c, 60 + i * 57, 90, 117 + i * 57, 170, (i & 1) ? Colour(0xF4F0E8) : awning, (i & 1) ? Colour(0xD8D0C0) : Scale(awning, 0.7));
    Box(c, 100, 210, 360, 440, Colour(0x9ACCE0), Colour(0x5A8AA8));
    Box(c, 440, 210, 700, 440, Colour(0x9ACCE0), Colour(0x5A8AA8));
    for (int i = 0; i < 4; ++i) Gem(c, 140 + i * 60, 400, 16, kGems[i]);
    for (int i = 0; i < 4; ++i) Gem(c, 480 + i * 60, 400, 16, kGems[i + 3]);
    Box(c, 360, 300, 440, 580, Colour(0x6A4226), Colour(0x42280F));
    Disc(c, 425, 450, 6, Colour(0xE8B830));
}

// --- The help screen's illustrations -------------------------------------

// The green felt the chains run on.
void Felt(Canvas& c) {
    Fill(c, [](int x, int y) {
        const double n = 0.5 + 0.25 * std::sin(x * 0.031) * std::sin(y * 0.027);
        return Mix(Colour(0x2E5A44), Colour(0x1A3A2A), Clamp01(y / double(kH) * 0.7 + 0.3 * n));
    });
}

// The point of the chains' path at t in 0..1: a wave across the field.
void PathPoint(double t, double& x, double& y) {
    x = 60 + t * 680;
    y = 230 + 110 * std::sin(t * kPi * 1.6 + 0.3);
}

// The groove of the path and count balls along it from t0, by colour index.
void Chain(Canvas& c, double t0, const std::vector<int>& colours) {
    for (double t = 0; t <= 1; t += 0.002) {
        double x, y;
        PathPoint(t, x, y);
        Disc(c, x, y, 30, Colour(0x10261A, 0.8));
    }
    double t = t0;
    for (int colour : colours) {
        double x, y, nx, ny;
        PathPoint(t, x, y);
        Disc(c, x, y, 26, Colour(kGems[colour]), true);
        // The next ball a diameter further along the path.
        double step = 0.001;
        do {
            step += 0.001;
            PathPoint(t + step, nx, ny);
        } while (std::hypot(nx - x, ny - y) < 52 && step < 0.2);
        t += step;
    }
    double x, y;
    PathPoint(1, x, y);
    Disc(c, x, y, 36, Colour(0x0A0A0A), false);  // the hole at the end
    Glow(c, x, y, 48, Colour(0xE03A30, 0.4));
}

// The shooter at the bottom, its ball of the colour, aimed at (ax, ay).
void Shooter(Canvas& c, int colour, double ax, double ay) {
    const double cx = 400, cy = 530, a = std::atan2(ay - cy, ax - cx);
    for (double d = 70; d < std::hypot(ax - cx, ay - cy) - 30; d += 24)
        Disc(c, cx + std::cos(a) * d, cy + std::sin(a) * d, 3, Colour(0xFFFFFF, 0.6));
    Disc(c, cx, cy, 52, Colour(0x8A8A94), true);
    Line(c, cx, cy, cx + std::cos(a) * 70, cy + std::sin(a) * 70, 34, Colour(0x5A5A66));
    Disc(c, cx + std::cos(a) * 40, cy + std::sin(a) * 40, 22, Colour(kGems[colour]), true);
    Disc(c, cx, cy + 22, 14, Colour(kGems[(colour + 2) % 5]), true);  // the next ball
}

void Star(Canvas& c, double cx, double cy, double r, Rgba colour) {
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 4;
        Line(c, cx - std::cos(a) * r, cy - std::sin(a) * r, cx + std::cos(a) * r, cy + std::sin(a) * r,
             std::max(2.0, r * 0.18), colour);
    }
}

void HelpChain(Canvas& c) {
    Felt(c);
    Chain(c, 0.02, {0, 1, 1, 2, 3, 3, 0, 4, 2, 1});
    double x, y;
    PathPoint(0.55, x, y);
    Shooter(c, 3, x, y);
}

void HelpMatch(Canvas& c) {
    Felt(c);
    Chain(c, 0.05, {4, 1, 2, 2, 2, 0, 3, 1});
    // The three of one colour burst.
    for (double t : {0.27, 0.345, 0.42}) {
        double x, y;
        PathPoint(t, x, y);
        Glow(c, x, y, 70, Colour(0xFFF0A0, 0.55));
        Star(c, x, y - 4, 34, Colour(0xFFFFFF, 0.85));
    }
    double x, y;
    PathPoint(0.345, x, y);
    Shooter(c, 2, x, y);
}

void HelpBonus(Canvas& c) {
    Felt(c);
    Chain(c, 0.03, {0, 1, 3, 2, 4, 0, 1, 2, 3});
    // Two balls that carry a bonus: a ring and a star.
    double x, y;
    PathPoint(0.2, x, y);
    Disc(c, x, y, 14, Colour(0xFFFFFF, 0.9));
    Star(c, x, y, 12, Colour(0xE8B830));
    PathPoint(0.62, x, y);
    Glow(c, x, y, 60, Colour(0x40C8FF, 0.5));
    Star(c, x, y, 16, Colour(0xFFFFFF));
    // Coins to catch below the chain.
    for (int i = 0; i < 3; ++i) {
        Disc(c, 170 + i * 70, 470 - i * 20, 20, Colour(0xE8B830), true);
        Disc(c, 170 + i * 70, 470 - i * 20, 11, Colour(0xC89028));
    }
    Shooter(c, 1, 560, 320);
}

void HelpJewel(Canvas& c) {
    Fill(c, [](int, int y) { return Mix(Colour(0x3A2A4A), Colour(0x1E1830), y / double(kH)); });
    Glow(c, 400, 300, 300, Colour(0xFFE080, 0.35));
    // A gold ring with a red stone on it.
    Shape(c, 230, 180, 570, 520, [](double x, double y) {
        const double d = std::hypot((x - 400) / 150, (y - 350) / 140);
        if (d > 1 || d < 0.78) return Rgba{};
        return Mix(Colour(0xFFF0A0), Colour(0xB07818), Clamp01((x - 250) / 300));
    });
    Gem(c, 400, 200, 60, 0xE03A30);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + 0.3;
        if (std::sin(a) > 0.5) continue;  // the bottom stays free for a caption
        Star(c, 400 + std::cos(a) * 250, 320 + std::sin(a) * 200, 16 + (i % 3) * 6, Colour(0xFFFFFF, 0.8));
    }
}

// A customer behind the counter, with something to say.
void HelpCounter(Canvas& c) {
    StoreWalls(c, true);
    StoreFloor(c, false);
    Shelves(c, 40, 230);
    Shelves(c, 570, 760);
    Box(c, 340, 250, 460, 430, Colour(0x7A2A6A), Colour(0x4A1A40));  // her coat
    Disc(c, 400, 200, 48, Colour(0xF6DCC8), true);
    Shape(c, 340, 130, 460, 200, [](double x, double y) {  // her hair and hat
        return std::hypot((x - 400) / 58, (y - 190) / 56) <= 1 && y < 185 ? Colour(0x2A1A14) : Rgba{};
    });
    Box(c, 330, 130, 470, 150, Colour(0x5A1A4A), Colour(0x3A1030));
    Disc(c, 384, 204, 5, Colour(0x2A1A14));
    Disc(c, 416, 204, 5, Colour(0x2A1A14));
    Counter(c);
    // The speech bubble.
    Shape(c, 480, 60, 760, 190, [](double x, double y) {
        if (std::hypot((x - 620) / 140, (y - 115) / 55) <= 1) return Colour(0xFFFFFF, 0.95);
        if (y > 150 && y < 190 && x > 480 && x < 560 && (y - 150) < (560 - x) * 0.6 && (y - 150) > (x - 530) * 0.8)
            return Colour(0xFFFFFF, 0.95);
        return Rgba{};
    });
    for (int i = 0; i < 3; ++i) Disc(c, 580 + i * 40, 115, 9, Colour(0x3A3A5A));
}

void HelpUpgrade(Canvas& c) {
    ToolPictureSpec dressed;
    dressed.options = {{"floor", "1"}, {"walls", "1"}, {"lamps", "1"}};
    Store(c, dressed);
    // A gold arrow up over the counter, and sparkles.
    Glow(c, 400, 230, 160, Colour(0xFFE080, 0.5));
    Shape(c, 320, 120, 480, 340, [](double x, double y) {
        if (y < 220) return std::fabs(x - 400) <= (y - 120) * 0.8 ? Colour(0xF5C542) : Rgba{};
        return std::fabs(x - 400) <= 34 && y <= 340 ? Colour(0xE8B830) : Rgba{};
    });
    for (int i = 0; i < 6; ++i) Star(c, 120 + i * 110, 80 + (i % 2) * 50, 14, Colour(0xFFFFFF, 0.85));
}

}  // namespace

bool DrawScene(const ToolPictureSpec& spec, Canvas& out, std::string* error) {
    const std::string name = spec.Option("scene", "");
    Canvas c(kW, kH);
    if (name == "store") Store(c, spec);
    else if (name == "map") Map(c);
    else if (name == "workroom") Workroom(c);
    else if (name == "trophies") Trophies(c);
    else if (name == "letter") Letter(c);
    else if (name == "will") Will(c);
    else if (name == "plan") Plan(c);
    else if (name == "sky") Sky(c);
    else if (name == "cabinet") Cabinet(c, spec.Int("wide", 0) != 0);
    else if (name == "flowers") Flowers(c);
    else if (name == "painting") Painting(c);
    else if (name == "chest") Chest(c);
    else if (name == "cup") Cup(c);
    else if (name == "front") Front(c, spec);
    else if (name == "help_chain") HelpChain(c);
    else if (name == "help_match") HelpMatch(c);
    else if (name == "help_bonus") HelpBonus(c);
    else if (name == "help_jewel") HelpJewel(c);
    else if (name == "help_counter") HelpCounter(c);
    else if (name == "help_upgrade") HelpUpgrade(c);
    else {
        *error = "unknown scene '" + name + "'";
        return false;
    }
    // Scaled down by averaging (premultiplied) over each picture pixel's area.
    const double fx = double(kW) / out.w, fy = double(kH) / out.h;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            Rgba sum;
            int n = 0;
            for (int sy = int(y * fy); sy < std::min(kH, int((y + 1) * fy + 0.999)); ++sy)
                for (int sx = int(x * fx); sx < std::min(kW, int((x + 1) * fx + 0.999)); ++sx, ++n) {
                    const Rgba& p = c.At(sx, sy);
                    sum.r += p.r * p.a, sum.g += p.g * p.a, sum.b += p.b * p.a, sum.a += p.a;
                }
            if (n == 0 || sum.a <= 0) continue;
            out.At(x, y) = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
        }
    return true;
}

namespace {
bool DrawScenePicture(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    Canvas canvas(spec.width, spec.height);
    return DrawScene(spec, canvas, error) &&
           AddPicture(writer, spec.name, spec.Option("mask", spec.name + "_m"), canvas, error);
}
ToolPictureKind reg("scene", DrawScenePicture);
}  // namespace
