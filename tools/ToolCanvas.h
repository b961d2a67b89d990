#pragma once
// What the content tool's drawing verbs share: a floating-point RGBA
// canvas painted with 4 x 4 samples a pixel, the few colour operations the
// pictures are made of, the way a canvas goes into a bitmap pack, and the
// picture kinds that verbs other than drawui lend to its manifests.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class GBitmapPackWriter;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // straight alpha, all 0..1
};

Rgba Colour(uint32_t rgb, double a = 1);
Rgba Mix(const Rgba& p, const Rgba& q, double t);
Rgba Scale(const Rgba& p, double k);
// Source over destination, both straight alpha.
Rgba Over(const Rgba& dst, const Rgba& src);
double Clamp01(double v);
// Signed distance from a point to a rounded rectangle (negative inside).
double RoundedRectDistance(double x, double y, double left, double top, double right, double bottom,
                           double radius);
uint8_t Byte(double v);

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height) {}
    Rgba& At(int x, int y) { return px[size_t(y) * w + x]; }

    // Paints a shape given as a colour at a point, averaged over 4 x 4
    // samples a pixel, over what the canvas holds.
    void Paint(const std::function<Rgba(double, double)>& shape);
    // The same within the pixels of the box (clipped to the canvas).
    void PaintIn(int x0, int y0, int x1, int y1, const std::function<Rgba(double, double)>& shape);
    // Paints a colour through a coverage map (0..1 a pixel) placed at (dx, dy).
    void PaintCoverage(const std::vector<double>& cover, int cw, int ch, int dx, int dy,
                       const std::function<Rgba(int, int)>& colour);
};

// Adds the canvas to the pack: a mask entry first when a pixel is not opaque.
bool AddPicture(GBitmapPackWriter& writer, const std::string& name, const std::string& maskName,
                const Canvas& canvas, std::string* error);

// One manifest line: <kind> <name> <width> <height> [key=value]...
struct ToolPictureSpec {
    std::string kind, name;
    int width = 0, height = 0;
    std::map<std::string, std::string> options;
    std::string Option(const std::string& key, const std::string& fallback) const;
    uint32_t Rgb(const std::string& key, uint32_t fallback) const;
    int Int(const std::string& key, int fallback) const;
};

// A picture kind draws one manifest line into the pack (as many entries as
// it needs); false with the reason in error.
using ToolPictureKindFn = bool (*)(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error);

// Registers a kind from its own source file, as ToolVerb registers verbs.
struct ToolPictureKind {
    ToolPictureKind(const char* kind, ToolPictureKindFn fn);
};
// None for a kind nobody registered.
ToolPictureKindFn FindToolPictureKind(const std::string& kind);
