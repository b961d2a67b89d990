// The "gun" picture kind of drawui manifests: the shooter and its sights,
// drawn procedurally into consecutive slots of the pack.
//
//   gun <any name> <size> <size> colours=RRGGBB,RRGGBB,...
//
// In pack order:
// - GUN_MOVE: the sliding shooter seen from above, muzzle up (size square);
// - GUN_ROTATE: the turning shooter, muzzle up at angle 0 (size square);
// - GUN_ROTATE_SW: the swivel plate it turns on;
// - GUN_CHAIN: the rail the sliding shooter runs along, 800 x 36;
// - LASER_DOT: one dot of the laser sight per colour;
// - ARC_CURSOR: the arc sight, five pulse phases per colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolCanvas.h"

namespace {

constexpr int kRailWidth = 800, kRailHeight = 36;
constexpr int kDotSize = 8, kCursorSize = 32, kCursorPhases = 5;

// A lit metal disc of the radius about the canvas centre.
Rgba Metal(double x, double y, double cx, double cy, double radius, uint32_t rgb) {
    const double dx = (x - cx) / radius, dy = (y - cy) / radius, d = std::hypot(dx, dy);
    if (d > 1) return Rgba{};
    const double light = 0.55 + 0.45 * std::sqrt(1 - d * d) - 0.2 * (dx + dy);
    Rgba c = Scale(Colour(rgb), std::max(0.2, light));
    if (d > 0.9) c = Scale(c, 0.6);
    return c;
}

// The shooter seen from above: a round body with a barrel pointing up.
void DrawBody(Canvas& canvas, uint32_t rgb) {
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0, radius = canvas.w * 0.3;
    const double barrel = canvas.w * 0.11;
    canvas.Paint([&](double x, double y) {
        if (std::fabs(x - cx) < barrel && y > 1 && y < cy) {
            const double t = (x - cx + barrel) / (2 * barrel);
            return Scale(Colour(0x8890A0), 0.6 + 0.6 * std::sin(t * 3.14159));
        }
        return Metal(x, y, cx, cy, radius, rgb);
    });
}

bool DrawGun(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    std::vector<uint32_t> colours;
    std::stringstream list(spec.Option("colours", ""));
    for (std::string item; std::getline(list, item, ',');) colours.push_back(uint32_t(std::strtoul(item.c_str(), nullptr, 16)));
    if (colours.empty() || colours.size() > 24 || spec.width != spec.height || spec.width < 16) {
        *error = "gun: needs 1 to 24 colours and a square size of at least 16";
        return false;
    }
    const int size = spec.width;

    Canvas move(size, size);
    DrawBody(move, 0x5A6478);
    if (!AddPicture(writer, "GUN_MOVE", "GUN_MOVEm", move, error)) return false;
    Canvas rotate(size, size);
    DrawBody(rotate, 0x786A50);
    if (!AddPicture(writer, "GUN_ROTATE", "GUN_ROTATEm", rotate, error)) return false;

    Canvas plate(size, size);
    plate.Paint([&](double x, double y) {
        const double c = size / 2.0;
        const Rgba m = Metal(x, y, c, c, size * 0.46, 0x3A3E48);
        // Four bolts around the rim.
        for (int k = 0; k < 4; ++k) {
            const double a = k * 3.14159 / 2 + 0.785;
            if (std::hypot(x - c - std::cos(a) * size * 0.36, y - c - std::sin(a) * size * 0.36) < size * 0.04)
                return Colour(0xB0B8C8);
        }
        return m;
    });
    if (!AddPicture(writer, "GUN_ROTATE_SW", "GUN_ROTATE_SWm", plate, error)) return false;

    Canvas rail(kRailWidth, kRailHeight);
    rail.Paint([&](double x, double y) {
        const double mid = kRailHeight / 2.0;
        if (std::fabs(y - mid) < 4) return Scale(Colour(0x707888), 1.2 - std::fabs(y - mid) / 8);
        // Links of a chain every 24 pixels along the rail.
        const double lx = std::fmod(x, 24.0) - 12, ly = y - mid;
        const double ring = std::hypot(lx / 10, ly / 7);
        if (ring > 0.7 && ring < 1) return Colour(0x8A8070);
        return Rgba{};
    });
    if (!AddPicture(writer, "GUN_CHAIN", "GUN_CHAINm", rail, error)) return false;

    for (size_t c = 0; c < colours.size(); ++c) {
        Canvas dot(kDotSize, kDotSize);
        dot.Paint([&](double x, double y) {
            const double d = std::hypot(x - kDotSize / 2.0, y - kDotSize / 2.0) / (kDotSize / 2.0 - 0.5);
            if (d > 1) return Rgba{};
            return Colour(colours[c], 1 - d * d * 0.6);
        });
        if (!AddPicture(writer, c == 0 ? "LASER_DOT" : "LASER_DOT" + std::to_string(c), "LASER_DOTm" + std::to_string(c),
                        dot, error))
            return false;
    }
    for (size_t c = 0; c < colours.size(); ++c)
        for (int phase = 0; phase < kCursorPhases; ++phase) {
            Canvas cursor(kCursorSize, kCursorSize);
            const double half = kCursorSize / 2.0, ring = 8 + phase * 1.5;
            cursor.Paint([&](double x, double y) {
                const double dx = x - half, dy = y - half, d = std::hypot(dx, dy);
                if (std::fabs(d - ring) < 1.5) return Colour(colours[c]);
                if ((std::fabs(dx) < 1 || std::fabs(dy) < 1) && d < ring - 3) return Colour(0xFFFFFF, 0.9);
                return Rgba{};
            });
            const int i = int(c) * kCursorPhases + phase;
            const std::string name = i == 0 ? "ARC_CURSOR" : "ARC_CURSOR" + std::to_string(i);
            if (!AddPicture(writer, name, name + "m", cursor, error)) return false;
        }
    return true;
}

ToolPictureKind reg("gun", DrawGun);

}  // namespace
