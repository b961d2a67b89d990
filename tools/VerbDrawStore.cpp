// Picture kinds of drawui manifests for the store's own controls:
//
//   lid    <name> <w> <h> frames= colour=   a track in a box whose two doors
//                                           close over it: frames + 1
//                                           pictures of consecutive slots,
//                                           open first (<name>), then
//                                           <name>_1 .. <name>_<frames>, the
//                                           last shut
//   glass  <name> <w> <h> colour=           a translucent sheen laid over a
//                                           track
//   casket <name> <w> <h> colour=           a jewel box seen from the front:
//          style=open|closed                open with its velvet inside, or
//                                           shut with a clasp
//   metal  <name> <w> <h> places=n          a riveted steel tray with n
//                                           recessed places side by side,
//                                           each the width of the tray less
//                                           its margins over n
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolCanvas.h"

namespace {

// Signed distance from a point to a rounded rectangle (negative inside).
double RoundedBox(double x, double y, double left, double top, double right, double bottom, double radius) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

// A gold rim lit from above.
Rgba Gold(double t) { return Mix(Colour(0xF2D27A), Colour(0xA87A28), Clamp01(t)); }

// The track's box; doors covers the share 0..1 of the track from both ends.
void PaintLid(const ToolPictureSpec& spec, double doors, Canvas& canvas) {
    const double w = spec.width, h = spec.height, inset = 4;
    const Rgba body = Colour(spec.Rgb("colour", 0x5A2E46));
    canvas.Paint([&](double x, double y) {
        const double d = RoundedBox(x, y, 0.5, 0.5, w - 0.5, h - 0.5, h / 2.5);
        if (d > 0) return Rgba{};
        const double t = y / h;
        if (d > -2.5) return Gold(t);
        // The trough, dark and lit from below.
        const double inner = RoundedBox(x, y, inset, inset, w - inset, h - inset, (h - 2 * inset) / 2.5);
        if (inner > 0) return Mix(Scale(body, 1.3), Scale(body, 0.8), t);
        const double reach = (w / 2 - inset) * doors;
        const bool door = x < inset + reach || x > w - inset - reach;
        if (!door) return Mix(Colour(0x0C0A14), Colour(0x2A2036), t);
        // A door: polished, with a gold edge where the two meet.
        const double edge = std::min(std::fabs(x - (inset + reach)), std::fabs(x - (w - inset - reach)));
        if (doors < 1 && edge < 1.5) return Gold(t);
        return Mix(Mix(Scale(body, 1.6), Colour(0xFFFFFF), 0.15), Scale(body, 0.9), t);
    });
}

bool DrawLid(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const int frames = spec.Int("frames", 6);
    if (frames < 1 || frames > 99) {
        *error = "a lid has 1 to 99 frames";
        return false;
    }
    for (int i = 0; i <= frames; ++i) {
        Canvas canvas(spec.width, spec.height);
        PaintLid(spec, double(i) / frames, canvas);
        const std::string name = i ? spec.name + "_" + std::to_string(i) : spec.name;
        if (!AddPicture(writer, name, name + "_m", canvas, error)) return false;
    }
    return true;
}

bool DrawGlass(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const double w = spec.width, h = spec.height;
    const Rgba tint = Colour(spec.Rgb("colour", 0xFFFFFF));
    Canvas canvas(spec.width, spec.height);
    canvas.Paint([&](double x, double y) {
        const double d = RoundedBox(x, y, 0.5, 0.5, w - 0.5, h - 0.5, h / 2);
        if (d > 0) return Rgba{};
        // Bright along the top, clear below; brighter towards the middle.
        const double t = y / h, across = 1 - std::fabs(x - w / 2) / (w / 2);
        Rgba c = tint;
        c.a = (0.45 * std::pow(1 - t, 2) + 0.05) * (0.6 + 0.4 * across);
        return c;
    });
    return AddPicture(writer, spec.name, spec.name + "_m", canvas, error);
}

bool DrawCasket(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const double w = spec.width, h = spec.height;
    const Rgba wood = Colour(spec.Rgb("colour", 0x6A2A3A));
    const bool open = spec.Option("style", "open") == "open";
    // The front of the box takes the lower 45 percent; open, the raised lid
    // stands behind it at the top and the velvet shows between.
    const double frontTop = h * 0.55, lidBottom = open ? h * 0.3 : frontTop;
    Canvas canvas(spec.width, spec.height);
    canvas.Paint([&](double x, double y) {
        const double t = y / h;
        const double front = RoundedBox(x, y, 1, frontTop, w - 1, h - 1, 6);
        if (front <= 0) {
            if (front > -2.5) return Gold(t);
            return Mix(Scale(wood, 1.3), Scale(wood, 0.7), (y - frontTop) / (h - frontTop));
        }
        const double lid = RoundedBox(x, y, 1, 1, w - 1, lidBottom + (open ? 0 : 2), 8);
        if (lid <= 0) {
            if (lid > -2.5) return Gold(t);
            // A clasp in the middle of a shut lid.
            if (!open && std::fabs(x - w / 2) < 5 && y > lidBottom - 10) return Gold(0.3);
            return Mix(Mix(Scale(wood, 1.5), Colour(0xFFFFFF), 0.1), Scale(wood, 0.9), t / (lidBottom / h));
        }
        if (open && x > 4 && x < w - 4 && y > lidBottom && y < frontTop + 2) {
            // The velvet inside, darker where the lid shades it.
            const double depth = (y - lidBottom) / (frontTop - lidBottom);
            return Mix(Colour(0x200818), Colour(0x6A1838), depth);
        }
        return Rgba{};
    });
    return AddPicture(writer, spec.name, spec.name + "_m", canvas, error);
}

// A brushed steel tray, lit from above, with a rivet in each corner and a
// dark recess for each place, where the workshop's boxes stand.
bool DrawMetalBox(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const int places = spec.Int("places", 3);
    if (places < 1 || places > 12) {
        *error = "a metal box has 1 to 12 places";
        return false;
    }
    const double w = spec.width, h = spec.height, margin = 10, gap = 8;
    const double place = (w - 2 * margin - (places - 1) * gap) / places;
    const Rgba steel = Colour(0xB8C0CC), shade = Colour(0x5A6270), recess = Colour(0x1E2430);
    Canvas canvas(spec.width, spec.height);
    canvas.Paint([&](double x, double y) {
        const double outer = RoundedBox(x, y, 0.5, 0.5, w - 0.5, h - 0.5, 10);
        if (outer > 0) return Rgba{};
        const double t = y / h;
        // The rim: a bright bevel at the top edge, darker at the bottom.
        if (outer > -3) return Mix(Colour(0xEEF2F8), shade, t);
        for (const double rx : {margin / 2 + 2, w - margin / 2 - 2})
            for (const double ry : {margin / 2 + 2, h - margin / 2 - 2}) {
                const double d = std::hypot(x - rx, y - ry);
                if (d < 3.2) return Mix(Colour(0xFFFFFF), shade, Clamp01((y - ry + 3) / 6));
            }
        for (int i = 0; i < places; ++i) {
            const double left = margin + i * (place + gap);
            const double d = RoundedBox(x, y, left, margin, left + place, h - margin, 6);
            if (d > 0) continue;
            // The recess, its upper edge in shadow and its lower one lit.
            if (d > -2) return y < h / 2 ? Scale(shade, 0.6) : Mix(steel, Colour(0xFFFFFF), 0.3);
            return Mix(Scale(recess, 1.4), recess, (y - margin) / (h - 2 * margin));
        }
        // Brushed: fine streaks along the tray.
        const double streak = 0.5 + 0.5 * std::sin(y * 2.3 + std::sin(x * 0.05) * 3);
        return Mix(Mix(Colour(0xDDE3EA), steel, t), shade, 0.08 * streak + 0.25 * t);
    });
    return AddPicture(writer, spec.name, spec.name + "_m", canvas, error);
}

ToolPictureKind lidKind("lid", DrawLid);
ToolPictureKind metalKind("metal", DrawMetalBox);
ToolPictureKind glassKind("glass", DrawGlass);
ToolPictureKind casketKind("casket", DrawCasket);

}  // namespace
