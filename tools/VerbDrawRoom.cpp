// Pictures of the room screen, for drawui manifests:
//   tray  <name> <w> <h> colour= places=x:y,x:y,... radius=
//         a display case of one stage: a wooden frame round a velvet bed
//         with a round cushion ringed in gold at each place (its centre),
//         so that a place whose piece is not made yet can still be found.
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

bool DrawTray(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    std::vector<std::pair<double, double>> places;
    if (!ReadPlaces(spec.Option("places", ""), &places, error)) return false;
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
