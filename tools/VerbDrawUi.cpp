// drawui <manifest> <pack folder> <image folder> <font folder>: draws the
// interface pictures that a plain-text manifest describes and writes them as
// the bitmap pack of the pack folder; numbered backgrounds become data files
// "Data<n>.dat" (24-bit TGA) in the image folder. Fonts are TrueType files of
// the font folder.
//
// The manifest has one picture a line (# starts a comment):
//   <kind> <name> <width> <height> [key=value]... ; values may be "quoted"
// Kinds:
//   background <number>  a gradient sky with soft orbs (a data file); with
//              scene=<name> a scene of VerbDrawScenes.cpp instead
//   button     three pictures in consecutive slots, normal, hover, pressed,
//              named <name>, <name>_h, <name>_p; caption=, colour=RRGGBB
//   panel      a rounded translucent frame with a soft shadow; colour=,
//              opacity= (percent, 90)
//   field      the box of a text edit: a rim and a sunken face that fill the
//              whole picture, so that the edit's margins lie on it; colour=
//   title      large text filled with a gold gradient, outlined; caption=
//   text       lines of text ('|' breaks a line); caption=, colour=
//   ball       a lit sphere; colour=
//   beat       a lit sphere that swells and shrinks back, in frames= pictures
//              of consecutive slots, named <name>, <name>_1, ...; size= is
//              the sphere's diameter at rest (the first frame, the same as a
//              ball of that size), swell= the percent it grows by; colour=;
//              shape=heart beats a lit heart as wide as that sphere instead
//   gem        a cut stone seen from above; colour=
//   check      six pictures in consecutive slots for a check box or radio
//              button: unchecked normal, hover, pressed, then checked
//              normal, hover, pressed, named <name>, <name>_h, <name>_p,
//              <name>_c, <name>_ch, <name>_cp; style=box|radio, colour=;
//              plate=RRGGBB puts the box at the left and a light plate for
//              its caption over the rest of the width
//   bar        a rounded bar lit from above (tracks, progress fills); colour=
//   glow       a soft oval glow fading to its edge; colour=
// A translucent single picture keeps its alpha plane as <name>_m, or under
// the name given by mask= where that would pass the pack's name length.
// Three lines direct the pack instead of drawing:
//   slot <n>            the next picture takes slot n of the bitmap store;
//                       blank 1 x 1 pictures fill the slots before it, and
//                       the manifest fails when its pictures already pass n
//   base <n>            at the top of the manifest drawn: its first picture
//                       is slot n of the store (a set the game loads at n);
//                       anywhere else the same as slot <n>
//   include <manifest>  the pictures of another manifest (a path relative
//                       to this one's folder), drawn here
// Every kind takes font= (a file of the font folder) and size= (points)
// where it draws text. Pictures with transparent pixels get a mask entry
// named <name>_m (<name>_hm, <name>_pm for the button's other looks).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "core/GString.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GImageLoaders.h"
#include "gui/fonts/GTtfFont.h"
#include "tools/ToolCanvas.h"
#include "tools/ToolScenes.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace {

using Spec = ToolPictureSpec;

// A text's coverage, one value a pixel, and where its capital letters sit.
struct TextMask {
    int w = 0, h = 0;
    std::vector<double> cover;
    int capTop = 0, baseline = 0;  // rows of the capital H's ink
};

class TextRenderer {
public:
    bool Open(const std::string& path) {
        if (m_font.OpenFace(path.c_str(), 0)) return true;
        std::fprintf(stderr, "drawui: cannot open font %s\n", path.c_str());
        return false;
    }
    TextMask Render(const std::string& text, int points) {
        TextMask mask;
        GString wide;
        wide.FromUtf8(text.c_str());
        int width = 0, height = 0;
        m_font.MeasureString(wide.CStrWide(), points, &width, &height);
        mask.w = std::max(width, 1) + 2;
        mask.h = std::max(height, 1) + 2;
        mask.cover = Draw(wide.CStrWide(), points, mask.w, mask.h);
        // The capital H's ink rows place every text of this size alike.
        int hw = 0, hh = 0;
        m_font.MeasureString(u"H", points, &hw, &hh);
        const std::vector<double> capital = Draw(u"H", points, std::max(hw, 1) + 2, std::max(hh, 1) + 2);
        const int cw = std::max(hw, 1) + 2;
        mask.capTop = -1;
        for (int y = 0; y < int(capital.size()) / cw; ++y)
            for (int x = 0; x < cw; ++x)
                if (capital[size_t(y) * cw + x] > 0.5) {
                    if (mask.capTop < 0) mask.capTop = y;
                    mask.baseline = y;
                }
        if (mask.capTop < 0) mask.capTop = 0;
        return mask;
    }

private:
    std::vector<double> Draw(const char16_t* text, int points, int w, int h) {
        std::unique_ptr<GImage> image(GImage::Create(w, h, 0, 2));
        std::vector<double> cover(size_t(w) * h, 0.0);
        if (!image) return cover;
        std::fill_n(image->Alpha(), size_t(w) * h, uint8_t(255));
        m_font.DrawString(text, image.get(), points, 0xFFFFFF, 1, 1);
        for (size_t i = 0; i < cover.size(); ++i) cover[i] = (255 - image->Alpha()[i]) / 255.0;
        return cover;
    }
    GTtfFont m_font;
};

// The coverage grown by r pixels (a round brush), for outlines and glows.
std::vector<double> Dilate(const std::vector<double>& cover, int w, int h, int r) {
    std::vector<double> out(cover.size(), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h || dx * dx + dy * dy > r * r + r) continue;
                    best = std::max(best, cover[size_t(sy) * w + sx]);
                }
            out[size_t(y) * w + x] = best;
        }
    return out;
}

// A box blur of radius r, run twice: a soft shadow.
std::vector<double> Blur(std::vector<double> cover, int w, int h, int r) {
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> tmp(cover.size(), 0.0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int dx = -r; dx <= r; ++dx) sum += cover[size_t(y) * w + std::clamp(x + dx, 0, w - 1)];
                tmp[size_t(y) * w + x] = sum / (2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int dy = -r; dy <= r; ++dy) sum += tmp[size_t(std::clamp(y + dy, 0, h - 1)) * w + x];
                cover[size_t(y) * w + x] = sum / (2 * r + 1);
            }
    }
    return cover;
}

// A text mask padded by pad pixels on every side, so outlines and shadows fit.
TextMask Pad(const TextMask& mask, int pad) {
    TextMask out = mask;
    out.w = mask.w + 2 * pad;
    out.h = mask.h + 2 * pad;
    out.cover.assign(size_t(out.w) * out.h, 0.0);
    for (int y = 0; y < mask.h; ++y)
        std::copy_n(&mask.cover[size_t(y) * mask.w], mask.w, &out.cover[size_t(y + pad) * out.w + pad]);
    out.capTop += pad;
    out.baseline += pad;
    return out;
}

struct Context {
    std::filesystem::path fontFolder;
    std::map<std::string, std::unique_ptr<TextRenderer>> fonts;
    TextRenderer* Font(const std::string& file) {
        auto& slot = fonts[file];
        if (!slot) {
            slot.reset(new TextRenderer);
            if (!slot->Open((fontFolder / file).string())) slot.reset();
        }
        return slot.get();
    }
};

// ---- pictures ---------------------------------------------------------------

enum class Look { Normal, Hover, Pressed };

bool DrawButton(Context& context, const Spec& spec, Look look, Canvas& canvas) {
    const double w = spec.width, h = spec.height, inset = 3;
    const double radius = std::min(14.0, (h - 2 * inset) / 2);
    Rgba base = Colour(spec.Rgb("colour", 0x2A7FB8));
    if (look == Look::Hover) base = Scale(base, 1.25);
    if (look == Look::Pressed) base = Scale(base, 0.75);
    const Rgba top = Mix(base, Colour(0xFFFFFF), 0.35), bottom = Scale(base, 0.55);
    const Rgba rim = look == Look::Hover ? Colour(0xFFE38A) : Colour(0xD9B45A);
    const double sink = look == Look::Pressed ? 1 : 0;
    // Shadow under the body.
    canvas.Paint([&](double x, double y) {
        const double d = RoundedRectDistance(x, y, inset, inset + 2, w - inset, h - inset + 2, radius);
        return Rgba{0, 0, 0, look == Look::Pressed ? 0 : 0.45 * Clamp01(1 - (d + 1) / 3)};
    });
    canvas.Paint([&](double x, double y) {
        const double d = RoundedRectDistance(x, y, inset, inset + sink, w - inset, h - inset - 2 + sink, radius);
        if (d > 0) return Rgba{};
        const double t = (y - inset) / (h - 2 * inset);
        Rgba body = look == Look::Pressed ? Mix(bottom, top, t) : Mix(top, bottom, t);
        if (d > -2.2) return rim;                                      // the gold rim
        if (d > -3.2) return Mix(rim, body, 0.6);                      // its soft inner edge
        if (look != Look::Pressed && t < 0.45) body = Mix(body, Colour(0xFFFFFF), 0.18 * (1 - t / 0.45));
        return body;
    });
    const std::string caption = spec.Option("caption", "");
    if (caption.empty()) return true;
    TextRenderer* font = context.Font(spec.Option("font", "ARIALBD.TTF"));
    if (!font) return false;
    const TextMask text = Pad(font->Render(caption, spec.Int("size", 15)), 2);
    const int x = int(std::lround((w - text.w) / 2));
    const int capHeight = text.baseline - text.capTop + 1;
    const int y = int(std::lround((h - 2 - capHeight) / 2.0)) - text.capTop + int(sink);
    const std::vector<double> shadow = Blur(text.cover, text.w, text.h, 1);
    canvas.PaintCoverage(shadow, text.w, text.h, x + 1, y + 1, [](int, int) { return Colour(0x000000, 0.8); });
    const Rgba ink = look == Look::Hover ? Colour(0xFFF4C8) : Colour(0xFFFFFF);
    canvas.PaintCoverage(text.cover, text.w, text.h, x, y, [&](int, int) { return ink; });
    return true;
}

void DrawPanel(const Spec& spec, Canvas& canvas) {
    const double w = spec.width, h = spec.height, margin = 10, radius = 20;
    const Rgba body = Colour(spec.Rgb("colour", 0x182448));
    std::vector<double> shadow(size_t(spec.width) * spec.height, 0.0);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            shadow[size_t(y) * spec.width + x] =
                RoundedRectDistance(x + 0.5, y + 0.5, margin, margin + 4, w - margin, h - margin + 4, radius) < 0;
    shadow = Blur(shadow, spec.width, spec.height, 4);
    canvas.PaintCoverage(shadow, spec.width, spec.height, 0, 0, [](int, int) { return Colour(0x000000, 0.6); });
    canvas.Paint([&](double x, double y) {
        const double d = RoundedRectDistance(x, y, margin, margin, w - margin, h - margin, radius);
        if (d > 0) return Rgba{};
        const double t = (y - margin) / (h - 2 * margin);
        if (d > -3) return Mix(Colour(0xF2D27A), Colour(0xA87A28), t);  // gold frame, lit from above
        if (d > -4) return Colour(0x3A2A10, 0.9);
        if (d > -5) return Colour(0xFFFFFF, 0.18);
        Rgba inside = Mix(Scale(body, 1.35), Scale(body, 0.7), t);
        inside.a = spec.Int("opacity", 90) / 100.0;
        return inside;
    });
}

void DrawField(const Spec& spec, Canvas& canvas) {
    const double w = spec.width, h = spec.height, radius = std::min(6.0, h / 3);
    const Rgba face = Colour(spec.Rgb("colour", 0x0C1430));
    canvas.Paint([&](double x, double y) {
        const double d = RoundedRectDistance(x, y, 0, 0, w, h, radius);
        if (d > 0) return Rgba{};
        if (d > -1.5) return Mix(Colour(0xB08A3A), Colour(0xF2D27A), Clamp01(y / h));  // rim, lit from below
        // The face, shaded along its top edge where it sinks under the rim.
        return Mix(Scale(face, 0.6), face, Clamp01((y - 1.5) / 5));
    });
}

bool DrawTitle(Context& context, const Spec& spec, Canvas& canvas) {
    TextRenderer* font = context.Font(spec.Option("font", "TIMESBD.TTF"));
    if (!font) return false;
    const TextMask text = Pad(font->Render(spec.Option("caption", ""), spec.Int("size", 60)), 8);
    const int x = (spec.width - text.w) / 2;
    const int y = int(std::lround((spec.height - (text.baseline - text.capTop + 1)) / 2.0)) - text.capTop;
    const std::vector<double> outline = Dilate(text.cover, text.w, text.h, 3);
    const std::vector<double> shadow = Blur(outline, text.w, text.h, 3);
    canvas.PaintCoverage(shadow, text.w, text.h, x + 4, y + 5, [](int, int) { return Colour(0x000000, 0.7); });
    canvas.PaintCoverage(outline, text.w, text.h, x, y, [](int, int) { return Colour(0x3B2208); });
    const double top = y + text.capTop, span = std::max(1, text.baseline - text.capTop);
    canvas.PaintCoverage(text.cover, text.w, text.h, x, y, [&](int, int py) {
        const double t = Clamp01((py - top) / span);
        // Bright gold at the top, a light band across the middle, deep gold below.
        if (t < 0.5) return Mix(Colour(0xFFF6C8), Colour(0xF5C542), t / 0.5);
        if (t < 0.56) return Colour(0xFFF0B0);
        return Mix(Colour(0xE0A526), Colour(0x9C5E10), (t - 0.56) / 0.44);
    });
    return true;
}

bool DrawText(Context& context, const Spec& spec, Canvas& canvas) {
    TextRenderer* font = context.Font(spec.Option("font", "ARIAL.TTF"));
    if (!font) return false;
    std::vector<std::string> lines;
    std::stringstream all(spec.Option("caption", ""));
    for (std::string line; std::getline(all, line, '|');) lines.push_back(line);
    const int points = spec.Int("size", 14), leading = points * 4 / 3 + points / 2;
    const Rgba ink = Colour(spec.Rgb("colour", 0xF0F0FF));
    const int first = (spec.height - leading * int(lines.size())) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const TextMask text = Pad(font->Render(lines[i], points), 2);
        const int x = (spec.width - text.w) / 2;
        const int y = first + int(i) * leading + (leading - (text.baseline - text.capTop + 1)) / 2 - text.capTop;
        canvas.PaintCoverage(Blur(text.cover, text.w, text.h, 1), text.w, text.h, x + 1, y + 1,
                             [](int, int) { return Colour(0x000000, 0.7); });
        canvas.PaintCoverage(text.cover, text.w, text.h, x, y, [&](int, int) { return ink; });
    }
    return true;
}

void PaintBall(const Rgba& base, double radius, Canvas& canvas) {
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0;
    canvas.Paint([&](double x, double y) {
        const double dx = (x - cx) / radius, dy = (y - cy) / radius, d = std::hypot(dx, dy);
        if (d > 1) return Rgba{};
        const double light = std::sqrt(1 - d * d);
        const double spot = std::pow(std::max(0.0, 1 - std::hypot(dx + 0.35, dy + 0.4) * 1.7), 2);
        const double rimLight = std::pow(std::max(0.0, d - 0.75) / 0.25, 2) * std::max(0.0, dy) * 0.5;
        Rgba c = Scale(base, 0.25 + 0.8 * light);
        c = Mix(c, Colour(0xFFFFFF), std::min(1.0, spot * 1.2));
        return Mix(c, Scale(base, 1.4), rimLight);
    });
}

void DrawBall(const Spec& spec, Canvas& canvas) {
    PaintBall(Colour(spec.Rgb("colour", 0xE03030)), std::min(spec.width, spec.height) / 2.0 - 1.5, canvas);
}

// A heart as wide as a sphere of the radius, in the middle of the canvas,
// lit from the upper left like the balls: two round lobes with a notch
// between them, and the lines from each lobe down to its point.
void PaintHeart(const Rgba& base, double radius, Canvas& canvas) {
    // In units of the half width, v upwards: the lobes' circles, the point,
    // and where the line from the point touches the right lobe.
    const double lobeU = 0.48, lobeV = 0.38, lobe = 0.52, pointV = -1;
    const double toPointU = -lobeU, toPointV = pointV - lobeV, reach = std::hypot(toPointU, toPointV);
    const double turn = std::acos(lobe / reach);
    const double touchU = lobeU + lobe * (toPointU * std::cos(turn) - toPointV * std::sin(turn)) / reach;
    const double touchV = lobeV + lobe * (toPointU * std::sin(turn) + toPointV * std::cos(turn)) / reach;
    // How far (u, v) lies left of the line from a to b.
    const auto leftOf = [](double u, double v, double au, double av, double bu, double bv) {
        return ((bu - au) * (v - av) - (bv - av) * (u - au)) / std::hypot(bu - au, bv - av);
    };
    const double cx = canvas.w / 2.0, cy = canvas.h / 2.0;
    canvas.Paint([&](double x, double y) {
        // The heart is 1.9 half widths high, from its point to its lobes' tops.
        const double u = std::fabs(x - cx) / radius, v = (cy - y) / radius - 0.05;
        // How far inside: within a lobe, or within the part between the
        // lobes' centres and the point.
        const double inLobe = lobe - std::hypot(u - lobeU, v - lobeV);
        const double inBody = std::min({leftOf(u, v, 0, pointV, touchU, touchV),
                                        leftOf(u, v, touchU, touchV, lobeU, lobeV), lobeV - v});
        const double inside = std::max(inLobe, inBody);
        if (inside < 0) return Rgba{};
        const double depth = std::min(1.0, inside / 0.3);
        const double light = std::sqrt(1 - (1 - depth) * (1 - depth));
        const double left = (x - cx) / radius;
        const double spot = std::pow(std::max(0.0, 1 - std::hypot(left + 0.6, v - 0.55) * 2.2), 2);
        const Rgba c = Scale(base, 0.3 + 0.75 * light);
        return Mix(c, Colour(0xFFFFFF), std::min(1.0, spot * 1.2));
    });
}

// The frames of a beat: the sphere (or heart) grows along half a sine and
// shrinks back.
bool DrawBeat(const ToolPictureSpec& picture, GBitmapPackWriter& writer, std::string* error) {
    const int frames = picture.Int("frames", 8);
    if (frames < 1 || frames > 99) {
        *error = "a beat has 1 to 99 frames";
        return false;
    }
    const std::string shape = picture.Option("shape", "ball");
    if (shape != "ball" && shape != "heart") {
        *error = "a beat is a ball or a heart, not '" + shape + "'";
        return false;
    }
    const auto paint = shape == "heart" ? PaintHeart : PaintBall;
    const Rgba base = Colour(picture.Rgb("colour", 0xE03030));
    const double rest = picture.Int("size", std::min(picture.width, picture.height)) / 2.0 - 1.5;
    const double widest = std::min(picture.width, picture.height) / 2.0 - 1.0;
    const double swell = picture.Int("swell", 15) / 100.0, pi = std::acos(-1.0);
    for (int i = 0; i < frames; ++i) {
        Canvas canvas(picture.width, picture.height);
        paint(base, std::min(widest, rest * (1 + swell * std::sin(pi * i / frames))), canvas);
        const std::string name = i ? picture.name + "_" + std::to_string(i) : picture.name;
        if (!AddPicture(writer, name, name + "_m", canvas, error)) return false;
    }
    return true;
}

void DrawGem(const Spec& spec, Canvas& canvas) {
    const Rgba base = Colour(spec.Rgb("colour", 0x40C0FF));
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, outer = std::min(cx, cy) - 1.5;
    const double pi = std::acos(-1.0), sector = pi / 4;
    // A regular octagon; its table is an octagon half its size, the facets
    // between are shaded by how they face a light from the upper left.
    auto octagonReach = [&](double angle) {
        const double local = std::fmod(angle + pi * 2 + sector / 2, sector) - sector / 2;
        return std::cos(sector / 2) / std::cos(local);
    };
    canvas.Paint([&](double x, double y) {
        const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy) / outer;
        const double angle = std::atan2(dy, dx), reach = octagonReach(angle);
        if (r > reach) return Rgba{};
        const double facet = std::floor((angle + pi + sector / 2) / sector);
        const double facing = std::cos(facet * sector - pi - (-3 * pi / 4));
        if (r < reach * 0.5) {
            const double sheen = 0.5 + 0.5 * std::cos(angle + 3 * pi / 4) * r / reach;
            return Mix(Scale(base, 1.2), Colour(0xFFFFFF), 0.25 + 0.35 * sheen);
        }
        const bool inner = r < reach * 0.78;
        const double shade = 0.55 + 0.35 * facing + (inner ? 0.12 : 0);
        Rgba c = Scale(base, shade);
        if (r > reach * 0.93) c = Mix(c, Colour(0xFFFFFF), 0.3);  // a bright girdle
        return c;
    });
}

void DrawBackground(const Spec& spec, Canvas& canvas) {
    const Rgba top = Colour(spec.Rgb("top", 0x1B1446)), bottom = Colour(spec.Rgb("bottom", 0x0B3A4C));
    const double w = spec.width, h = spec.height;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            Rgba c = Mix(top, bottom, y / h);
            const double glow = std::exp(-std::pow(std::hypot((x - w / 2) / (w * 0.45), (y - h * 0.22) / (h * 0.4)), 2));
            c = Mix(c, Colour(0x5A4CB8), 0.45 * glow);
            // A faint diagonal weave.
            if (((x + y) / 6 + (x - y + 6000) / 6) % 2 == 0) c = Scale(c, 1.04);
            c.a = 1;
            canvas.At(x, y) = c;
        }
    // Soft orbs in the colours of the balls, drifting across the sky.
    static const uint32_t kOrbs[] = {0xE04040, 0x40C060, 0x4070E0, 0xE0C040, 0xB050E0};
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < 26; ++i) {
        const double ox = next(spec.width), oy = next(spec.height), radius = 12 + next(46);
        const Rgba orb = Colour(kOrbs[i % 5]);
        const double strength = 0.10 + next(14) / 100.0;
        const int x0 = std::max(0, int(ox - radius)), x1 = std::min(spec.width - 1, int(ox + radius));
        const int y0 = std::max(0, int(oy - radius)), y1 = std::min(spec.height - 1, int(oy + radius));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double d = std::hypot(x + 0.5 - ox, y + 0.5 - oy) / radius;
                if (d >= 1) continue;
                const double ring = d > 0.9 ? (1 - d) * 10 : 1;
                Rgba& p = canvas.At(x, y);
                p = Mix(p, orb, strength * ring * (0.6 + 0.4 * (1 - d)));
                p.a = 1;
            }
    }
}

// ---- output ----------------------------------------------------------------

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) tokens.push_back(token);
            token.clear();
            any = false;
        } else {
            token += c;
            any = true;
        }
    }
    if (any) tokens.push_back(token);
    return tokens;
}

// A check box (rounded square with a tick) or a radio button (a ring with
// a dot); look 0..2 unchecked normal, hover, pressed, 3..5 the same checked.
// With a plate the box stands at the left, and a light plate right of it
// carries the caption (dark words with a white edge below, as on buttons).
void DrawCheck(const Spec& spec, int look, Canvas& canvas) {
    const bool plated = !spec.Option("plate", "").empty();
    const double w = spec.width, h = spec.height, size = std::min(w, h) - 2;
    const double left = plated ? 1 : (w - size) / 2, top = (h - size) / 2;
    const bool radio = spec.Option("style", "box") == "radio";
    const bool checked = look >= 3, hover = look % 3 == 1, pressed = look % 3 == 2;
    Rgba mark = Colour(spec.Rgb("colour", 0x40C0FF));
    if (hover) mark = Scale(mark, 1.25);
    const Rgba rim = hover ? Colour(0xFFE38A) : Colour(0xD9B45A);
    if (plated) {
        const Rgba plate = Colour(spec.Rgb("plate", 0xF2E6C4));
        const double from = left + size + 6;
        canvas.Paint([&](double x, double y) {
            const double d = RoundedRectDistance(x, y, from, 0.5, w - 0.5, h - 0.5, h / 2 - 0.5);
            if (d > 0) return Rgba{};
            if (d > -1.5) return rim;
            return Mix(Mix(plate, Colour(0xFFFFFF), 0.35), Scale(plate, 0.9), y / h);
        });
    }
    const double cx = left + size / 2, cy = h / 2;
    const Rgba face = pressed ? Colour(0x0E1428) : Colour(0x1C2850);
    const double radius = radio ? size / 2 : size / 5;
    canvas.Paint([&](double x, double y) {
        const double d = radio ? std::hypot(x - cx, y - cy) - size / 2
                               : RoundedRectDistance(x, y, left, top, left + size, top + size, radius);
        if (d > 0) return Rgba{};
        if (d > -2) return rim;
        const double t = (y - top) / size;
        return Mix(Scale(face, 1.4), face, t);
    });
    if (!checked) return;
    canvas.Paint([&](double x, double y) {
        if (radio) {
            const double d = std::hypot(x - cx, y - cy) / (size * 0.24);
            if (d > 1) return Rgba{};
            return Mix(Mix(mark, Colour(0xFFFFFF), 0.45), mark, d);
        }
        // The tick: two strokes, from the left middle down to the bottom
        // third and up to the top right.
        auto stroke = [&](double x0, double y0, double x1, double y1) {
            const double vx = x1 - x0, vy = y1 - y0;
            const double t = Clamp01(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy));
            return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy));
        };
        const double d = std::min(stroke(left + size * 0.22, top + size * 0.52, left + size * 0.42, top + size * 0.74),
                                  stroke(left + size * 0.42, top + size * 0.74, left + size * 0.8, top + size * 0.26));
        const double width = std::max(1.5, size * 0.09);
        if (d > width) return Rgba{};
        return Mix(mark, Colour(0xFFFFFF), 0.3 * Clamp01(1 - d / width));
    });
}

void DrawBar(const Spec& spec, Canvas& canvas) {
    const double w = spec.width, h = spec.height, radius = std::min(w, h) / 2;
    const Rgba base = Colour(spec.Rgb("colour", 0xE8B830));
    canvas.Paint([&](double x, double y) {
        const double d = RoundedRectDistance(x, y, 0.5, 0.5, w - 0.5, h - 0.5, radius);
        if (d > 0) return Rgba{};
        const double t = y / h;
        Rgba c = t < 0.45 ? Mix(Mix(base, Colour(0xFFFFFF), 0.45), base, t / 0.45) : Mix(base, Scale(base, 0.55), (t - 0.45) / 0.55);
        if (d > -1.2) c = Scale(c, 0.6);
        return c;
    });
}

void DrawGlow(const Spec& spec, Canvas& canvas) {
    const Rgba base = Colour(spec.Rgb("colour", 0xFFE080));
    const double cx = spec.width / 2.0, cy = spec.height / 2.0;
    canvas.Paint([&](double x, double y) {
        const double d = std::hypot((x - cx) / cx, (y - cy) / cy);
        Rgba c = base;
        c.a = 0.85 * std::pow(Clamp01(1 - d), 1.6);
        return c;
    });
}

bool ParseSpec(const std::string& line, Spec* spec, std::string* error) {
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.size() < 4) {
        *error = "expected <kind> <name> <width> <height> [key=value]...";
        return false;
    }
    spec->kind = tokens[0];
    spec->name = tokens[1];
    spec->width = std::atoi(tokens[2].c_str());
    spec->height = std::atoi(tokens[3].c_str());
    if (spec->width < 1 || spec->height < 1 || spec->width > 4096 || spec->height > 4096) {
        *error = "size out of range";
        return false;
    }
    for (size_t i = 4; i < tokens.size(); ++i) {
        const size_t eq = tokens[i].find('=');
        if (eq == std::string::npos) {
            *error = "option without '=': " + tokens[i];
            return false;
        }
        spec->options[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
    }
    return true;
}

bool Draw(Context& context, const Spec& spec, const std::filesystem::path& imageFolder, GBitmapPackWriter& writer,
          std::string* error) {
    if (spec.kind == "background") {
        Canvas canvas(spec.width, spec.height);
        if (spec.options.count("scene")) {
            if (!DrawScene(spec, canvas, error)) return false;
        } else {
            DrawBackground(spec, canvas);
        }
        std::vector<uint8_t> pixels, tga;
        for (const Rgba& p : canvas.px) pixels.insert(pixels.end(), {Byte(p.b), Byte(p.g), Byte(p.r)});
        BuildTgaFile(pixels.data(), nullptr, spec.width, spec.height, 24, &tga);
        const int number = std::atoi(spec.name.c_str());
        if (number < 0 || std::to_string(number) != spec.name) {
            *error = "a background's name is its data file number";
            return false;
        }
        if (!WriteToolFile((imageFolder / ("Data" + spec.name + ".dat")).string(), tga)) {
            *error = "cannot write the data file";
            return false;
        }
        return true;
    }
    if (spec.kind == "button") {
        static const char* kSuffix[3] = {"", "_h", "_p"};
        static const char* kMaskSuffix[3] = {"_m", "_hm", "_pm"};
        static const Look kLooks[3] = {Look::Normal, Look::Hover, Look::Pressed};
        for (int i = 0; i < 3; ++i) {
            Canvas canvas(spec.width, spec.height);
            if (!DrawButton(context, spec, kLooks[i], canvas)) {
                *error = "cannot draw the caption";
                return false;
            }
            const std::string name = spec.name + kSuffix[i];
            if (!AddPicture(writer, name, spec.name + kMaskSuffix[i], canvas, error)) return false;
        }
        return true;
    }
    if (spec.kind == "beat") return DrawBeat(spec, writer, error);
    if (spec.kind == "check") {
        static const char* kSuffix[6] = {"", "_h", "_p", "_c", "_ch", "_cp"};
        for (int look = 0; look < 6; ++look) {
            Canvas canvas(spec.width, spec.height);
            DrawCheck(spec, look, canvas);
            const std::string name = spec.name + kSuffix[look];
            if (!AddPicture(writer, name, name + "_m", canvas, error)) return false;
        }
        return true;
    }
    Canvas canvas(spec.width, spec.height);
    bool drawn = true;
    if (spec.kind == "panel") DrawPanel(spec, canvas);
    else if (spec.kind == "field") DrawField(spec, canvas);
    else if (spec.kind == "title") drawn = DrawTitle(context, spec, canvas);
    else if (spec.kind == "text") drawn = DrawText(context, spec, canvas);
    else if (spec.kind == "ball") DrawBall(spec, canvas);
    else if (spec.kind == "gem") DrawGem(spec, canvas);
    else if (spec.kind == "bar") DrawBar(spec, canvas);
    else if (spec.kind == "glow") DrawGlow(spec, canvas);
    else if (ToolPictureKindFn kind = FindToolPictureKind(spec.kind))
        return kind(spec, writer, error);
    else {
        *error = "unknown kind '" + spec.kind + "'";
        return false;
    }
    if (!drawn) {
        *error = "cannot draw the text";
        return false;
    }
    return AddPicture(writer, spec.name, spec.Option("mask", spec.name + "_m"), canvas, error);
}

// Blank pictures up to the slot; false when the pack is past it already.
bool PadToSlot(GBitmapPackWriter& writer, int slot, std::string* error) {
    if (writer.SlotCount() > slot) {
        *error = "slot " + std::to_string(slot) + " is passed: the pictures above take " +
                 std::to_string(writer.SlotCount()) + " slots";
        return false;
    }
    while (writer.SlotCount() < slot) {
        GPackImage blank;
        blank.name = "pad" + std::to_string(writer.SlotCount());
        blank.width = blank.height = 1;
        blank.pixels = {0, 0, 0};
        if (!writer.Add(blank, error)) return false;
    }
    return true;
}

// base: the store slot of the pack's first picture.
bool DrawManifest(const std::filesystem::path& path, Context& context, const std::string& imageFolder,
                  GBitmapPackWriter& writer, int depth, int& base) {
    if (depth > 8 || !IsToolInputFile(path.string())) return false;
    std::ifstream manifest(path);
    if (!manifest) {
        std::fprintf(stderr, "drawui: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line, error;
    for (int number = 1; std::getline(manifest, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string directive, value;
        words >> directive >> value;
        bool done = false;
        const int slot = std::atoi(value.c_str());
        if (directive == "base" && depth == 0 && writer.Count() == 0) {
            base = slot;
            done = true;
        } else if (directive == "slot" || directive == "base") {
            done = PadToSlot(writer, slot - base, &error);
        } else if (directive == "include") {
            if (DrawManifest(path.parent_path() / value, context, imageFolder, writer, depth + 1, base)) continue;
            error = "in the manifest included here";
        } else {
            Spec spec;
            done = ParseSpec(line, &spec, &error) && Draw(context, spec, imageFolder, writer, &error);
        }
        if (!done) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), number, error.c_str());
            return false;
        }
    }
    return true;
}

int DrawUi(const std::vector<std::string>& args) {
    if (args.size() != 4) return 2;
    Context context;
    context.fontFolder = args[3];
    GBitmapPackWriter writer;
    std::string error;
    int base = 0;
    if (!DrawManifest(args[0], context, args[2], writer, 0, base)) return 1;
    // The writer makes the folder when it is missing.
    if (!writer.Write(args[1], &error)) {
        std::fprintf(stderr, "drawui: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

ToolVerb reg("drawui", "<manifest> <pack folder> <image folder> <font folder>", DrawUi);

}  // namespace
