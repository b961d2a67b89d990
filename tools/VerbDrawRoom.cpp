// Pictures of the room screen, for drawui manifests:
//   tray  <name> <w> <h> colour= places=x:y,x:y,... radius=
//         a display case of one stage: a wooden frame round a velvet bed
//         with a round cushion ringed in gold at each place (its centre),
//         so that a place whose piece is not made yet can still be found.
//         With shut=1 the same case closed: a lid of planks over the bed,
//         held by a brass padlock in its middle; no places are needed.
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/ToolCanvas.h"

namespace {

bool ReadPlaces(const std::string& text, std::vector<std::pair<double, double>>* places, std::string* error) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        const size_t colon = item.find(':');
        if (colon == std::string::npos) {
            *error = "a place is x:y, not '" + item + "'";
            return false;
        }
        places->emplace_back(std::atof(item.substr(0, colon).c_str()), std::atof(item.substr(colon + 1).c_str()));
    }
    if (places->empty()) *error = "a tray needs places=";
    return !places->empty();
}

// The closed case's lid inside the frame: planks lit from the top, and a
// padlock (its shackle, then its body with a keyhole) at (cx, cy).
Rgba Lid(double x, double y, double w, double h, double cx, double cy) {
    const Rgba brass = Colour(0xD9B45A), brassDark = Colour(0x8A6420);
    // The shackle: a ring's upper half standing on the body.
    const double ring = std::hypot(x - cx, y - (cy - 6));
    if (y < cy - 6 && ring > 9 && ring < 14) return Mix(brass, brassDark, Clamp01((ring - 9) / 5));
    const double body = RoundedRectDistance(x, y, cx - 17, cy - 6, cx + 17, cy + 22, 4);
    if (body < 0) {
        const bool keyhole = std::hypot(x - cx, y - (cy + 5)) < 3.5 || (std::fabs(x - cx) < 1.6 && y > cy + 5 && y < cy + 14);
        if (keyhole) return Colour(0x2A1A08);
        return Mix(Mix(brass, Colour(0xFFF0B0), 0.35), brassDark, Clamp01((y - (cy - 6)) / 28) * 0.8);
    }
    // Planks along the lid, each lit along its top edge.
    const double plank = 22, within = std::fmod(y, plank);
    const Rgba wood = Mix(Colour(0x8A5A30), Colour(0x5A3818), 0.3 + 0.3 * std::sin(x * 0.05 + y * 0.3) + 0.3 * (y / h));
    if (within < 1.2) return Scale(wood, 0.55);
    if (within < 2.5) return Mix(wood, Colour(0xFFFFFF), 0.15);
    (void)w;
    return wood;
}

bool DrawTray(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const bool shut = spec.Int("shut", 0) != 0;
    std::vector<std::pair<double, double>> places;
    if (!shut && !ReadPlaces(spec.Option("places", ""), &places, error)) return false;
    const double w = spec.width, h = spec.height, radius = spec.Int("radius", 36);
    const Rgba velvet = Colour(spec.Rgb("colour", 0x5A1E34));
    const Rgba wood = Colour(0x7A4A26), woodDark = Colour(0x4A2A12), gold = Colour(0xD9B45A);
    Canvas canvas(spec.width, spec.height);
    const double frame = 9;
    canvas.Paint([&](double x, double y) {
        const double outer = RoundedRectDistance(x, y, 0.5, 0.5, w - 0.5, h - 0.5, 12);
        if (outer > 0) return Rgba{};
        const double inner = RoundedRectDistance(x, y, frame, frame, w - frame, h - frame, 6);
        if (inner > 0) {
            // The frame: grain along its length, lit from the top.
            const double grain = 0.5 + 0.5 * std::sin(x * 0.21 + std::sin(y * 0.7) * 2);
            Rgba c = Mix(wood, woodDark, 0.35 * grain + 0.4 * (y / h));
            if (outer > -1.5) c = Scale(c, 0.6);
            return c;
        }
        if (shut) return Lid(x, y, w, h, w / 2, h / 2 - 16);
        // The bed: velvet, darker towards the frame.
        Rgba c = Mix(Scale(velvet, 1.25), Scale(velvet, 0.7), Clamp01(-inner < 8 ? 1 - -inner / 8 : 0) * 0.8 + 0.2 * y / h);
        for (const auto& [px, py] : places) {
            const double d = std::hypot(x - px, y - py);
            if (d > radius + 2) continue;
            if (d > radius - 1.5) return Mix(gold, Colour(0xFFF0B0), Clamp01((py - y) / radius));
            // The cushion: raised, lit from the upper left.
            const double lit = Clamp01(0.5 - ((x - px) + (y - py)) / (3 * radius));
            return Mix(Scale(velvet, 0.8), Mix(velvet, Colour(0xFFFFFF), 0.25), lit);
        }
        return c;
    });
    return AddPicture(writer, spec.name, spec.Option("mask", spec.name + "_m"), canvas, error);
}

ToolPictureKind trayKind("tray", DrawTray);

}  // namespace
