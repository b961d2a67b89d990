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

ToolPictureKind lidKind("lid", DrawLid);
ToolPictureKind glassKind("glass", DrawGlass);
ToolPictureKind casketKind("casket", DrawCasket);

}  // namespace
