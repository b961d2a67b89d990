// bmpfont: draws bitmap fonts from TrueType fonts for the demo data.
//
//   bmpfont <folder> <image subfolder> {<name> <data number> <ttf> <points> <RRGGBB>}...
//
// Each font becomes a 32-bit TGA strip in <folder>/<subfolder>/Data<n>.dat
// holding the glyphs of the codes 33..127 (the default code page) side by
// side. Row 0 is unused, row 1 is the marker row (transparent marker pixels
// over each glyph, a black separator after it), the glyph bodies fill the
// rows below. <folder>/fonts.xml, scrambled with the font key, lists the
// fonts; the first one is current.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "gui/fonts/GCodePage.h"
#include "gui/fonts/GTtfFont.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace {
struct FontSpec {
    std::string name;
    int number;
    std::string ttf;
    int points;
    uint32_t colour;
};

// A 32-bit TGA of a format-2 image: rows stored bottom-up, alpha stored as
// opacity (255 - transparency).
std::vector<uint8_t> EncodeTga32(const GImage& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(w);
    bytes[13] = uint8_t(w >> 8);
    bytes[14] = uint8_t(h);
    bytes[15] = uint8_t(h >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = image.Pixels() + (size_t(y) * w + x) * 3;
            bytes.insert(bytes.end(), {p[0], p[1], p[2], uint8_t(255 - image.Alpha()[size_t(y) * w + x])});
        }
    return bytes;
}

std::unique_ptr<GImage> DrawStrip(GTtfFont& font, const FontSpec& spec) {
    struct Cell {
        char16_t text[2];
        int width;
    };
    std::vector<Cell> cells;
    int bodyHeight = 1, stripWidth = 0;
    for (int g = 0; g < GCodePage::kDefaultCount; ++g) {
        Cell cell{{char16_t(GCodePage::kDefaultFirst + g), 0}, 0};
        int advance = 0, bottom = 0;
        font.MeasureString(cell.text, spec.points, &advance, &bottom);
        cell.width = std::max(advance, 1);  // every glyph must be a run
        bodyHeight = std::max(bodyHeight, bottom);
        stripWidth += cell.width + 1;
        cells.push_back(cell);
    }
    std::unique_ptr<GImage> strip(GImage::Create(stripWidth, bodyHeight + 2, 0, 2));
    if (!strip) return nullptr;
    std::fill_n(strip->Pixels(), size_t(stripWidth) * strip->Height() * 3, uint8_t(0));
    std::fill_n(strip->Alpha(), size_t(stripWidth) * strip->Height(), uint8_t(255));
    int x = 0;
    for (const Cell& cell : cells) {
        std::unique_ptr<GImage> body(GImage::Create(cell.width, bodyHeight, 0, 2));
        std::fill_n(body->Pixels(), size_t(cell.width) * bodyHeight * 3, uint8_t(0));
        std::fill_n(body->Alpha(), size_t(cell.width) * bodyHeight, uint8_t(255));
        font.DrawString(cell.text, body.get(), spec.points, spec.colour, 0, 0);
        for (int row = 0; row < bodyHeight; ++row) {
            const size_t from = size_t(row) * cell.width, to = size_t(row + 2) * stripWidth + x;
            std::copy_n(body->Pixels() + from * 3, cell.width * 3, strip->Pixels() + to * 3);
            std::copy_n(body->Alpha() + from, cell.width, strip->Alpha() + to);
        }
        // Marker pixels: not all zero, and transparent in the glyph's top row.
        std::fill_n(strip->Pixels() + (size_t(stripWidth) + x) * 3, cell.width * 3, uint8_t(1));
        x += cell.width + 1;  // the separator column stays black
    }
    return strip;
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

int BmpFont(const std::vector<std::string>& args) {
    if (args.size() < 7 || (args.size() - 2) % 5 != 0) return 2;
    const std::filesystem::path folder(args[0]);
    const std::string subfolder = args[1];
    std::vector<FontSpec> specs;
    for (size_t i = 2; i < args.size(); i += 5)
        specs.push_back({args[i], std::atoi(args[i + 1].c_str()), args[i + 2], std::atoi(args[i + 3].c_str()),
                         uint32_t(std::strtoul(args[i + 4].c_str(), nullptr, 16))});

    std::string xml = "<FontManager CurrentDir=\"" + XmlEscape(subfolder) + "\" CurrentFontName=\"" +
                      XmlEscape(specs[0].name) + "\">\n";
    for (const FontSpec& spec : specs) {
        GTtfFont font;
        if (!font.OpenFace(spec.ttf.c_str(), 0)) {
            std::fprintf(stderr, "bmpfont: cannot open %s\n", spec.ttf.c_str());
            return 1;
        }
        std::unique_ptr<GImage> strip = DrawStrip(font, spec);
        const std::string data = "Data" + std::to_string(spec.number) + ".dat";
        if (!strip || !WriteToolFile((folder / subfolder / data).string(), EncodeTga32(*strip))) return 1;
        xml += "  <Font FontName=\"" + XmlEscape(spec.name) + "\" FontIndex=\"" + std::to_string(spec.number) +
               "\"/>\n";
    }
    xml += "</FontManager>\n";
    std::vector<uint8_t> bytes(xml.begin(), xml.end());
    ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kFontConfig);
    return WriteToolFile((folder / "fonts.xml").string(), bytes) ? 0 : 1;
}
ToolVerb reg("bmpfont", "<folder> <image subfolder> {<name> <data number> <ttf> <points> <RRGGBB>}...", BmpFont);
}  // namespace
