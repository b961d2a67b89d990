// Picture kinds of drawui for the store's trade (see VerbDrawUi.cpp for the
// manifest):
//   jewel     a piece of jewelry seen from the front, drawn as the shape of
//             its type in gold set with stones of its gem's colour;
//             type=ring|necklace|earrings|bracelet|brooch|tiara, colour= (the
//             stones), look=normal|hilight|empty: the highlight is brighter
//             with a soft glow, the empty look a flat grey silhouette of the
//             same shape (the place of a piece not made yet)
//   portrait  a customer's bust in an oval frame; skin=, hair=, coat=
//             (colours), hat=none|crown|cap|veil, beard=0|1
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/ToolCanvas.h"

namespace {

// A part of a shape in a unit square: a disc, an elliptic band, or a
// capsule (a thick segment); gem parts are stones, the others gold.
struct Part {
    enum Kind { kDisc, kBand, kCapsule } kind;
    double x0, y0, a, b, c;  // disc: centre, radius; band: centre, rx, ry, half width; capsule: ends, radius
    double x1 = 0, y1 = 0;
    bool gem = false;
};

Part Disc(double x, double y, double r, bool gem) { return Part{Part::kDisc, x, y, r, 0, 0, 0, 0, gem}; }
Part Band(double x, double y, double rx, double ry, double half) { return Part{Part::kBand, x, y, rx, ry, half}; }
Part Capsule(double x0, double y0, double x1, double y1, double r) {
    return Part{Part::kCapsule, x0, y0, r, 0, 0, x1, y1, false};
}

// The depth of a point inside the part, 0 at its edge and 1 at its middle;
// negative outside.
double Inside(const Part& p, double x, double y) {
    switch (p.kind) {
    case Part::kDisc:
        return 1 - std::hypot(x - p.x0, y - p.y0) / p.a;
    case Part::kBand: {
        const double r = std::hypot((x - p.x0) / p.a, (y - p.y0) / p.b);
        const double mean = (p.a + p.b) / 2;
        return 1 - std::fabs(r - 1) * mean / p.c;
    }
    case Part::kCapsule: {
        const double vx = p.x1 - p.x0, vy = p.y1 - p.y0;
        const double t = Clamp01(((x - p.x0) * vx + (y - p.y0) * vy) / std::max(1e-9, vx * vx + vy * vy));
        return 1 - std::hypot(x - (p.x0 + t * vx), y - (p.y0 + t * vy)) / p.a;
    }
    }
    return -1;
}

std::vector<Part> Shape(const std::string& type) {
    std::vector<Part> parts;
    const double pi = std::acos(-1.0);
    if (type == "ring") {
        parts.push_back(Band(0.5, 0.62, 0.28, 0.25, 0.06));
        parts.push_back(Disc(0.5, 0.3, 0.09, false));
        parts.push_back(Disc(0.5, 0.27, 0.16, true));
    } else if (type == "necklace") {
        // Beads along a U, a pendant stone at the bottom.
        for (int i = 0; i <= 14; ++i) {
            const double t = pi * (0.05 + 0.9 * i / 14.0);
            parts.push_back(Disc(0.5 - 0.38 * std::cos(t), 0.12 + 0.5 * std::sin(t), 0.045, i % 2 == 0 && i % 4 != 0));
        }
        parts.push_back(Capsule(0.5, 0.62, 0.5, 0.72, 0.03));
        parts.push_back(Disc(0.5, 0.8, 0.13, true));
    } else if (type == "earrings") {
        for (double x : {0.3, 0.7}) {
            parts.push_back(Band(x, 0.16, 0.06, 0.07, 0.02));
            parts.push_back(Capsule(x, 0.22, x, 0.45, 0.025));
            parts.push_back(Disc(x, 0.66, 0.17, true));
        }
    } else if (type == "bracelet") {
        parts.push_back(Band(0.5, 0.5, 0.4, 0.28, 0.075));
        for (int i = 0; i < 5; ++i) {
            const double t = pi * (0.15 + 0.7 * i / 4.0);
            parts.push_back(Disc(0.5 - 0.4 * std::cos(t), 0.5 + 0.28 * std::sin(t), 0.075, true));
        }
    } else if (type == "brooch") {
        for (int i = 0; i < 6; ++i) {
            const double t = 2 * pi * i / 6;
            parts.push_back(Capsule(0.5, 0.5, 0.5 + 0.32 * std::cos(t), 0.5 + 0.32 * std::sin(t), 0.1));
        }
        for (int i = 0; i < 6; ++i) {
            const double t = 2 * pi * (i + 0.5) / 6;
            parts.push_back(Disc(0.5 + 0.3 * std::cos(t), 0.5 + 0.3 * std::sin(t), 0.06, true));
        }
        parts.push_back(Disc(0.5, 0.5, 0.17, true));
    } else if (type == "tiara") {
        parts.push_back(Band(0.5, 0.95, 0.42, 0.3, 0.05));
        for (int i = 0; i < 5; ++i) {
            const double x = 0.18 + 0.16 * i, top = i == 2 ? 0.16 : i % 2 ? 0.3 : 0.4;
            parts.push_back(Capsule(x, 0.68, x, top, 0.05));
            parts.push_back(Disc(x, top, i == 2 ? 0.1 : 0.07, true));
        }
    }
    return parts;
}

bool DrawJewel(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const std::vector<Part> parts = Shape(spec.Option("type", ""));
    if (parts.empty()) {
        *error = "a jewel's type is ring, necklace, earrings, bracelet, brooch or tiara";
        return false;
    }
    const std::string look = spec.Option("look", "normal");
    if (look != "normal" && look != "hilight" && look != "empty") {
        *error = "a jewel's look is normal, hilight or empty";
        return false;
    }
    const bool empty = look == "empty", bright = look == "hilight";
    const Rgba stone = Colour(spec.Rgb("colour", 0xE03A30)), gold = Colour(spec.Rgb("metal", 0xE8B830));
    const double size = std::min(spec.width, spec.height), ox = (spec.width - size) / 2, oy = (spec.height - size) / 2;
    Canvas canvas(spec.width, spec.height);
    if (bright) {
        // A warm glow behind the piece.
        canvas.Paint([&](double x, double y) {
            const double d = std::hypot((x - spec.width / 2.0) / (size / 2), (y - spec.height / 2.0) / (size / 2));
            Rgba c = Colour(0xFFF0B0);
            c.a = 0.55 * std::pow(Clamp01(1 - d), 1.5);
            return c;
        });
    }
    canvas.Paint([&](double px, double py) {
        const double x = (px - ox) / size, y = (py - oy) / size;
        // The last part that holds the point is on top.
        const Part* top = nullptr;
        double depth = 0;
        for (const Part& p : parts) {
            const double d = Inside(p, x, y);
            if (d > 0) top = &p, depth = d;
        }
        if (!top) return Rgba{};
        if (empty) return Colour(0x50505A, 0.9);
        Rgba c;
        if (top->gem) {
            // A lit stone: darker at its rim, a white spark up left.
            const double r = top->kind == Part::kDisc ? top->a : 0.05;
            const double dx = (x - top->x0) / r, dy = (y - top->y0) / r;
            const double spark = std::pow(std::max(0.0, 1 - std::hypot(dx + 0.35, dy + 0.4) * 2.2), 2);
            c = Mix(Scale(stone, 0.45 + 0.75 * std::sqrt(Clamp01(depth))), Colour(0xFFFFFF), std::min(1.0, spark * 1.3));
            if (depth < 0.18) c = Mix(c, Colour(0xFFFFFF), 0.25);  // the setting's bright edge
        } else {
            // Polished gold: light along the middle of the wire, shade at its edges.
            c = Mix(Scale(gold, 0.55), Mix(gold, Colour(0xFFF6D0), 0.5), std::sqrt(Clamp01(depth)));
        }
        if (bright) c = Mix(c, Colour(0xFFFFFF), 0.2);
        return c;
    });
    return AddPicture(writer, spec.name, spec.Option("mask", spec.name + "_m"), canvas, error);
}

// Signed distance to an ellipse's outline, roughly, in units of its size.
double Ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    return std::hypot((x - cx) / rx, (y - cy) / ry) - 1;
}

bool DrawPortrait(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const std::string hat = spec.Option("hat", "none");
    if (hat != "none" && hat != "crown" && hat != "cap" && hat != "veil") {
        *error = "a portrait's hat is none, crown, cap or veil";
        return false;
    }
    const Rgba skin = Colour(spec.Rgb("skin", 0xF0C8A0)), hair = Colour(spec.Rgb("hair", 0x5A3A20));
    const Rgba coat = Colour(spec.Rgb("coat", 0x3A4A80)), back = Colour(spec.Rgb("back", 0x2A3050));
    const bool beard = spec.Int("beard", 0) != 0;
    const double w = spec.width, h = spec.height;
    Canvas canvas(spec.width, spec.height);
    canvas.Paint([&](double px, double py) {
        const double x = px / w, y = py / h;
        const double frame = Ellipse(x, y, 0.5, 0.5, 0.48, 0.48);
        if (frame > 0) return Rgba{};
        if (frame > -0.07) return Mix(Colour(0xF2D27A), Colour(0xA87A28), y);  // the gold oval
        Rgba c = Mix(Scale(back, 1.4), back, y);
        // Shoulders and coat, with a collar.
        if (Ellipse(x, y, 0.5, 1.02, 0.42, 0.3) < 0) {
            c = Mix(Scale(coat, 1.25), Scale(coat, 0.7), (y - 0.72) / 0.3);
            if (std::fabs(x - 0.5) < 0.12 - (y - 0.74) * 0.4 && y > 0.74) c = Colour(0xF4F0E8);
        }
        // Neck and head.
        if (std::fabs(x - 0.5) < 0.07 && y > 0.55 && y < 0.78) c = Scale(skin, 0.85);
        const double head = Ellipse(x, y, 0.5, 0.42, 0.17, 0.21);
        if (hat == "veil" && Ellipse(x, y, 0.5, 0.46, 0.26, 0.32) < 0 && head > 0) c = Mix(hair, Colour(0xFFFFFF), 0.15);
        if (head < 0) {
            c = Mix(skin, Scale(skin, 0.8), Clamp01((x - 0.4) / 0.3));
            // Eyes, brows, a smile, rosy cheeks.
            for (double ex : {0.43, 0.57}) {
                if (Ellipse(x, y, ex, 0.41, 0.022, 0.016) < 0) c = Colour(0x2A2030);
                if (std::fabs(y - 0.37) < 0.008 && std::fabs(x - ex) < 0.035) c = Scale(hair, 0.8);
                if (Ellipse(x, y, ex, 0.48, 0.035, 0.02) < 0) c = Mix(c, Colour(0xE07070), 0.3);
            }
            const double smile = std::fabs(Ellipse(x, y, 0.5, 0.47, 0.06, 0.05));
            if (smile < 0.18 && y > 0.5) c = Colour(0xA04848);
            if (beard && y > 0.47 && Ellipse(x, y, 0.5, 0.5, 0.16, 0.15) < 0 && smile >= 0.18) c = Scale(hair, 0.9);
        }
        // Hair above the brow, by the ears.
        if (head < 0.15 && (y < 0.33 || (std::fabs(x - 0.5) > 0.14 && y < 0.48)) && head > -0.9 && hat != "cap")
            c = Mix(Scale(hair, 1.2), hair, y / 0.5);
        if (hat == "crown" && y > 0.12 && y < 0.25 && std::fabs(x - 0.5) < 0.15) {
            const double peak = 0.12 + 0.06 * std::fabs(std::sin((x - 0.35) * 3.1416 / 0.075));
            if (y > peak) c = Mix(Colour(0xFFE080), Colour(0xC08A20), (y - 0.12) / 0.13);
        }
        if (hat == "cap" && Ellipse(x, y, 0.5, 0.27, 0.22, 0.1) < 0 && y < 0.31) c = Scale(coat, 0.8);
        return c;
    });
    return AddPicture(writer, spec.name, spec.Option("mask", spec.name + "_m"), canvas, error);
}

ToolPictureKind jewelKind("jewel", DrawJewel);
ToolPictureKind portraitKind("portrait", DrawPortrait);

}  // namespace
