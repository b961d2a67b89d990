// The picture kind "stripfont": a strip font for the legacy controls, made
// from the built-in 7 x 10 debug glyphs, so that it needs no font file.
//
//   stripfont <name> <width> <height>
//
// The width and height are worked out here (the manifest's are ignored).
// One picture with an alpha plane: row 0 of the plane holds the glyph
// height and the metrics of the codes 33 to 126 (column + 1, x offset,
// width, spacing; 16-bit little-endian), the rows below the glyphs'
// coverage (0 drawn, 255 not). The colour plane is white.
#include <algorithm>
#include <string>

#include "core/GDebugFont.h"
#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolCanvas.h"

namespace {

constexpr int kFirst = 33, kLast = 126, kCount = kLast - kFirst + 1;

bool DrawStripFont(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const GDebugFont glyphs;
    const int w = GDebugFont::kGlyphWidth, h = GDebugFont::kGlyphHeight;
    const int width = std::max(4 + kCount * 8, kCount * w), height = h + 1;
    GPackImage colour, mask;
    colour.name = spec.name;
    mask.name = spec.name + "_m";
    colour.width = mask.width = width;
    colour.height = mask.height = height;
    mask.type = 15;
    colour.type = 2;
    colour.mask = mask.name;
    colour.pixels.assign(size_t(width) * height * 3, 255);
    mask.pixels.assign(size_t(width) * height, 255);
    uint8_t* plane = mask.pixels.data();
    std::fill_n(plane, width, uint8_t(0));
    plane[0] = uint8_t(h);
    auto put16 = [](uint8_t* at, int value) {
        at[0] = uint8_t(value);
        at[1] = uint8_t(value >> 8);
    };
    for (int i = 0; i < kCount; ++i) {
        uint8_t* record = plane + 4 + i * 8;
        put16(record, 1 + i * w);
        put16(record + 2, 0);
        put16(record + 4, w);
        put16(record + 6, 0);  // the glyphs carry their own gap
        const uint8_t* rows = glyphs.Glyph(kFirst - 32 + i);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (rows[r] & (0x40 >> c)) plane[size_t(r + 1) * width + size_t(i * w + c)] = 0;
    }
    return writer.Add(mask, error) && writer.Add(colour, error);
}

ToolPictureKind stripFontKind("stripfont", DrawStripFont);

}  // namespace
