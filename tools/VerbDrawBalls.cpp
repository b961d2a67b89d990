// The "balls" picture kind of drawui manifests: every picture the balls of
// the field show, drawn procedurally into consecutive slots of the pack.
//
//   balls <any name> <size> <size> colours=RRGGBB,RRGGBB,... frames=<n>
//
// In pack order:
// - per colour c: the rolling frames of the three directions, n each,
//   BALL<c>_D0, BALL<c>_D1, BALL<c>_D2 naming the first of each run (the
//   ball turns about the vertical, the horizontal and a diagonal axis, two
//   stripes on it showing the turn), then BALL<c>_STILL;
// - BALL_SPECIAL: the still frame of predator, wild, piercing and explosive
//   balls, a silver ball with coloured bands;
// - SHADOW_BLACK: three soft shadows per colour;
// - BLICK: the shine in three strengths;
// - BONUS_SLOW_0: six pulsing overlay frames for each of the fifteen bonus
//   types, in bonus-type order, each a white sign in a ring.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolCanvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x, y, z;
};
Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Mul(Vec a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) { return Mul(a, 1 / std::sqrt(Dot(a, a))); }

// Rodrigues' turn of v about the unit axis k by the angle.
Vec Turn(Vec v, Vec k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return Add(Add(Mul(v, c), Mul(Cross(k, v), s)), Mul(k, Dot(k, v) * (1 - c)));
}

const Vec kLight = Unit({-0.55, -0.65, 0.75});
// The turning axes of the three directions: rolling across the screen,
// up and down it, and along a diagonal.
const Vec kAxes[3] = {{0, 1, 0}, {1, 0, 0}, Unit({1, 1, 0})};

// The surface point of a ball of the radius at (x, y) about its centre, or
// false outside it.
bool SurfacePoint(double x, double y, double cx, double cy, double radius, Vec* p) {
    const double dx = (x - cx) / radius, dy = (y - cy) / radius, d2 = dx * dx + dy * dy;
    if (d2 > 1) return false;
    *p = {dx, dy, std::sqrt(1 - d2)};
    return true;
}

// A lit sphere of the base colour; pattern gives the surface's own colour
// at a point of the unturned ball.
void PaintSphere(Canvas& canvas, double radius, const std::function<Rgba(const Vec&)>& surface) {
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0;
    canvas.Paint([&](double x, double y) {
        Vec p;
        if (!SurfacePoint(x, y, cx, cy, radius, &p)) return Rgba{};
        const double diffuse = std::max(0.0, Dot(p, kLight));
        const Vec reflect = Add(Mul(p, 2 * Dot(p, kLight)), Mul(kLight, -1));
        const double spec = std::pow(std::max(0.0, reflect.z), 24) * 0.55;
        Rgba c = Scale(surface(p), 0.3 + 0.85 * diffuse);
        c = Mix(c, Colour(0xFFFFFF), spec);
        // A darker rim, so that touching balls stay apart.
        return Mix(c, Colour(0x000000), std::pow(1 - p.z, 3) * 0.5);
    });
}

// The rolling frame f of n about the direction's axis.
void DrawRollingBall(Canvas& canvas, double radius, const Rgba& base, int direction, int f, int n) {
    const Vec axis = kAxes[direction];
    // Two stripes, a light and a dark one at right angles, run over both
    // poles of the axis, so that one of them always sweeps round the front
    // as the ball turns.
    const Vec across = Unit(Cross(axis, {0, 0, 1}));  // every axis lies in the screen plane
    const Vec second = Unit(Cross(axis, across));
    const double angle = 2 * kPi * f / n;
    const Rgba light = Mix(base, Colour(0xFFFFFF), 0.55), dark = Scale(base, 0.45);
    PaintSphere(canvas, radius, [&](const Vec& p) {
        const Vec q = Turn(p, axis, -angle);
        if (std::fabs(Dot(q, across)) < 0.2) return light;
        if (std::fabs(Dot(q, second)) < 0.12) return dark;
        return base;
    });
}

void DrawSpecialBall(Canvas& canvas, double radius) {
    PaintSphere(canvas, radius, [&](const Vec& p) {
        const double band = std::fmod(std::atan2(p.y, p.x) / (2 * kPi) + 1.0, 1.0);
        static const uint32_t kBands[6] = {0xE03A30, 0xE8B830, 0x3CC060, 0x30C8D0, 0x3A6CE8, 0xA850E0};
        const Rgba silver = Colour(0xD8DCE4);
        return Mix(silver, Colour(kBands[int(band * 6) % 6]), p.z < 0.55 ? 0.75 : 0.15);
    });
}

void DrawShadow(Canvas& canvas, double radius) {
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0;
    canvas.Paint([&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy) / radius;
        return Rgba{0, 0, 0, 0.5 * Clamp01((1 - d) * 2.5)};
    });
}

void DrawBlick(Canvas& canvas, double strength) {
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0, r = std::min(cx, cy);
    canvas.Paint([&](double x, double y) {
        const double dx = (x - cx) / r, dy = (y - cy) / r, d = std::hypot(dx, dy);
        const double glow = std::pow(Clamp01(1 - d), 2);
        const double rays = std::pow(Clamp01(1 - std::fabs(dx) * 6), 2) * Clamp01(1 - std::fabs(dy)) +
                            std::pow(Clamp01(1 - std::fabs(dy) * 6), 2) * Clamp01(1 - std::fabs(dx));
        return Rgba{1, 1, 1, Clamp01(strength * (glow + 0.8 * rays))};
    });
}

// ---- bonus signs -------------------------------------------------------------

// Distance from (u, v) to the segment a-b.
double SegmentDistance(double u, double v, double ax, double ay, double bx, double by) {
    const double px = u - ax, py = v - ay, qx = bx - ax, qy = by - ay;
    const double t = Clamp01((px * qx + py * qy) / (qx * qx + qy * qy));
    return std::hypot(px - qx * t, py - qy * t);
}

// Distance to a polyline of points {x0, y0, x1, y1, ...}.
double LineDistance(double u, double v, std::initializer_list<double> points) {
    const std::vector<double> p(points);
    double d = 1e9;
    for (size_t i = 2; i + 1 < p.size(); i += 2) d = std::min(d, SegmentDistance(u, v, p[i - 2], p[i - 1], p[i], p[i + 1]));
    return d;
}

// The sign of a bonus type as a signed distance (negative inside), in a
// square of half-size 1.
double SignDistance(int bonus, double u, double v) {
    const double stroke = 0.17, r = std::hypot(u, v), phi = std::atan2(v, u);
    switch (bonus) {
        case 1: return LineDistance(u, v, {0.35, -0.65, -0.3, 0, 0.35, 0.65}) - stroke;  // slow
        case 2: return std::max(std::fabs(u), std::fabs(v)) - 0.55;                      // stop
        case 3:                                                                           // reverse
            return std::min(LineDistance(u, v, {0.05, -0.6, -0.55, 0, 0.05, 0.6}),
                            LineDistance(u, v, {0.6, -0.6, 0, 0, 0.6, 0.6})) - stroke;
        case 4: return LineDistance(u, v, {-0.7, -0.4, -0.35, 0.45, 0, -0.4, 0.35, 0.45, 0.7, -0.4}) - stroke;  // predator
        case 5: return std::min(std::fabs(r - 0.55) - 0.13, r - 0.2);                     // colour
        case 6: return std::min(LineDistance(u, v, {-0.7, 0.7, 0.6, -0.6}) - 0.1, std::hypot(u - 0.6, v + 0.6) - 0.22);  // laser
        case 7: return std::fabs(u) + std::fabs(v) - 0.7;                                 // equivalent
        case 8: return LineDistance(u, v, {0, 0.75, 0, -0.7, -0.45, -0.25, 0, -0.7, 0.45, -0.25}) - stroke;  // piercing
        case 9: return r - (0.3 + 0.45 * std::pow(std::fabs(std::cos(4 * phi)), 3));     // blast
        case 10: return std::max(r - 0.7, -std::max(std::fabs(u) - 0.12, std::fabs(v) - 0.45));  // protected
        case 11: return (v > 0.2 ? std::hypot(std::fabs(u) - 0.6, v - 0.2) : std::fabs(r - 0.6)) - stroke;  // arc
        case 12: return std::min(LineDistance(u, v, {-0.6, -0.6, 0.6, 0.6}), LineDistance(u, v, {-0.6, 0.6, 0.6, -0.6})) - stroke;
        case 13:
            return std::min({LineDistance(u, v, {0, -0.7, 0, 0.7}), LineDistance(u, v, {-0.6, -0.35, 0.6, 0.35}),
                             LineDistance(u, v, {-0.6, 0.35, 0.6, -0.35})}) - stroke;  // wild
        case 14: return LineDistance(u, v, {-0.75, 0, 0.7, 0, 0.25, -0.45, 0.7, 0, 0.25, 0.45}) - stroke;  // piercing shot
        default: return std::min(r - 0.35, r - (0.25 + 0.5 * std::pow(std::fabs(std::cos(3 * phi)), 8)));  // explosive
    }
}

void DrawOverlay(Canvas& canvas, int bonus, int frame) {
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0, half = std::min(cx, cy) * 0.55;
    const double pulse = 0.5 + 0.5 * std::cos(2 * kPi * frame / 6);
    const double ring = std::min(cx, cy) - 2.5 - pulse;
    canvas.Paint([&](double x, double y) {
        const double d = SignDistance(bonus, (x - cx) / half, (y - cy) / half) * half;
        const double rd = std::fabs(std::hypot(x - cx, y - cy) - ring);
        if (d < 0) return Rgba{1, 1, 0.92, 1};
        if (d < 1.2) return Rgba{0.1, 0.08, 0.05, 0.75};
        if (rd < 1.0) return Rgba{1, 1, 0.85, 0.35 + 0.45 * pulse};
        return Rgba{};
    });
}

// ---- the kind ----------------------------------------------------------------

bool Add(GBitmapPackWriter& writer, const std::string& name, const Canvas& canvas, std::string* error) {
    return AddPicture(writer, name, name + "m", canvas, error);
}

std::string Numbered(const std::string& first, const std::string& stem, int i) {
    if (i == 0) return first;
    char n[8];
    std::snprintf(n, sizeof n, "%02d", i);
    return stem + n;
}

bool DrawBalls(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    std::vector<uint32_t> colours;
    std::stringstream list(spec.Option("colours", ""));
    for (std::string item; std::getline(list, item, ',');) colours.push_back(uint32_t(std::strtoul(item.c_str(), nullptr, 16)));
    const int n = spec.Int("frames", 24);
    if (colours.empty() || colours.size() > 24 || n < 1 || n > 99 || spec.width != spec.height) {
        *error = "balls: needs 1 to 24 colours, 1 to 99 frames and a square size";
        return false;
    }
    const int size = spec.width;
    const double radius = size / 2.0 - 1;
    for (size_t c = 0; c < colours.size(); ++c) {
        const std::string ball = "BALL" + std::to_string(c);
        for (int d = 0; d < 3; ++d)
            for (int f = 0; f < n; ++f) {
                Canvas canvas(size, size);
                DrawRollingBall(canvas, radius, Colour(colours[c]), d, f, n);
                const std::string first = ball + "_D" + std::to_string(d);
                if (!Add(writer, Numbered(first, "B" + std::to_string(c) + "D" + std::to_string(d) + "_", f), canvas, error))
                    return false;
            }
        Canvas still(size, size);
        PaintSphere(still, radius, [&](const Vec&) { return Colour(colours[c]); });
        if (!Add(writer, ball + "_STILL", still, error)) return false;
    }
    Canvas special(size, size);
    DrawSpecialBall(special, radius);
    if (!Add(writer, "BALL_SPECIAL", special, error)) return false;

    for (size_t i = 0; i < colours.size() * 3; ++i) {
        Canvas shadow(size, size);
        DrawShadow(shadow, radius - 1 + 0.5 * double(i % 3));
        if (!Add(writer, Numbered("SHADOW_BLACK", "SHADOW_", int(i)), shadow, error)) return false;
    }
    for (int i = 0; i < 3; ++i) {
        Canvas blick(size / 2, size / 2);
        DrawBlick(blick, 0.4 + 0.3 * i);
        if (!Add(writer, Numbered("BLICK", "BLICK_", i), blick, error)) return false;
    }
    for (int bonus = 1; bonus <= 15; ++bonus)
        for (int f = 0; f < 6; ++f) {
            Canvas overlay(size, size);
            DrawOverlay(overlay, bonus, f);
            const int i = (bonus - 1) * 6 + f;
            if (!Add(writer, Numbered("BONUS_SLOW_0", "BONUS_", i), overlay, error)) return false;
        }
    return true;
}

ToolPictureKind reg("balls", DrawBalls);

}  // namespace
