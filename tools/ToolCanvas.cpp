/*
 * Implements the shared canvas: colour helpers on straight-alpha Rgba, shape painting by 4 x 4
 * supersampling or through a coverage map, conversion of a canvas into one or two bitmap pack
 * entries, and a registry from picture kind names to drawing functions. Both painting paths end in
 * Over, so each new shape is composited over what the canvas already holds.
 */
#include "tools/ToolCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/GBitmapPackWriter.h"

Rgba Colour(uint32_t rgb, double a) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

Rgba Mix(const Rgba& p, const Rgba& q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Rgba Scale(const Rgba& p, double k) {
    return {std::min(1.0, p.r * k), std::min(1.0, p.g * k), std::min(1.0, p.b * k), p.a};
}

// Example: red at alpha 0.5 over opaque blue gives alpha 1 and colour (0.5, 0, 0.5). When the
// total alpha is zero, the result is all zeros rather than a division by it.
Rgba Over(const Rgba& dst, const Rgba& src) {
    const double a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {};
    auto channel = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
}

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

double RoundedRectDistance(double x, double y, double left, double top, double right, double bottom,
                           double radius) {
    // Shrinks the half-extents by the radius, measures to that inner box and subtracts the radius.
    // Example: a rect 0..100 by 0..50 with radius 10, measured at its centre, gives qx = -40 and
    // qy = -15, so the result is -25, the distance to the nearer long edge.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

void Canvas::Paint(const std::function<Rgba(double, double)>& shape) { PaintIn(0, 0, w - 1, h - 1, shape); }

void Canvas::PaintIn(int x0, int y0, int x1, int y1, const std::function<Rgba(double, double)>& shape) {
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
            // Samples sit at the centres of a 4 x 4 grid inside the pixel. Colours are summed
            // weighted by alpha, so the pixel's colour is the alpha-weighted average and its alpha
            // is the mean coverage over 16. A pixel with no coverage is skipped, which also avoids
            // dividing by zero.
            Rgba sum;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const Rgba s = shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                    sum.r += s.r * s.a, sum.g += s.g * s.a, sum.b += s.b * s.a, sum.a += s.a;
                }
            if (sum.a <= 0) continue;
            At(x, y) = Over(At(x, y), {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 16});
        }
}

void Canvas::PaintCoverage(const std::vector<double>& cover, int cw, int ch, int dx, int dy,
                           const std::function<Rgba(int, int)>& colour) {
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const int tx = x + dx, ty = y + dy;
            const double c = cover[size_t(y) * cw + x];
            // cover is cw by ch, stored row by row. Zero coverage and pixels off the canvas are
            // skipped, and colour is given canvas coordinates, not map coordinates.
            if (c <= 0 || tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            Rgba s = colour(tx, ty);
            s.a *= c;
            At(tx, ty) = Over(At(tx, ty), s);
        }
}

uint8_t Byte(double v) { return uint8_t(std::lround(Clamp01(v) * 255)); }

bool AddPicture(GBitmapPackWriter& writer, const std::string& name, const std::string& maskName,
                const Canvas& canvas, std::string* error) {
    GPackImage colour, mask;
    colour.name = name;
    colour.width = mask.width = canvas.w;
    colour.height = mask.height = canvas.h;
    mask.name = maskName;
    mask.type = 15;
    bool translucent = false;
    // Colour bytes go in B, G, R order. The mask byte is 255 minus the alpha byte, so an opaque
    // pixel gives 0 and any nonzero byte marks the picture translucent.
    for (const Rgba& p : canvas.px) {
        colour.pixels.insert(colour.pixels.end(), {Byte(p.b), Byte(p.g), Byte(p.r)});
        mask.pixels.push_back(uint8_t(255 - Byte(p.a)));
        translucent |= mask.pixels.back() != 0;
    }
    // Only a translucent canvas gets a mask, written before the colour entry that names it; a
    // fully opaque canvas adds the colour entry alone.
    if (translucent) {
        colour.type = 2;
        colour.mask = maskName;
        if (!writer.Add(mask, error)) return false;
    }
    return writer.Add(colour, error);
}

std::string ToolPictureSpec::Option(const std::string& key, const std::string& fallback) const {
    auto found = options.find(key);
    return found == options.end() ? fallback : found->second;
}

uint32_t ToolPictureSpec::Rgb(const std::string& key, uint32_t fallback) const {
    auto found = options.find(key);
    // The value is read as hex by strtoul, so text that is not hex gives 0, not the fallback.
    return found == options.end() ? fallback : uint32_t(std::strtoul(found->second.c_str(), nullptr, 16));
}

int ToolPictureSpec::Int(const std::string& key, int fallback) const {
    auto found = options.find(key);
    return found == options.end() ? fallback : std::atoi(found->second.c_str());
}

namespace {
// The map is a function-local static built on first use, so registrars running during other files'
// static initialisation find it ready.
std::map<std::string, ToolPictureKindFn>& Kinds() {
    static std::map<std::string, ToolPictureKindFn> kinds;
    return kinds;
}
}  // namespace

// A second registration under the same kind replaces the first.
ToolPictureKind::ToolPictureKind(const char* kind, ToolPictureKindFn fn) { Kinds()[kind] = fn; }

ToolPictureKindFn FindToolPictureKind(const std::string& kind) {
    auto found = Kinds().find(kind);
    return found == Kinds().end() ? nullptr : found->second;
}
