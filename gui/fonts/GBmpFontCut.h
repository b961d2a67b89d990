#pragma once
// Cutting a bitmap-font image into glyph images. The image is a strip of
// glyphs side by side; its marker row (row 1, or row 0 when the first-row
// flag is set) holds a separator pixel, all bytes 0, after every glyph. A
// glyph is the run of columns between two separators, rows 1 .. h - 1 of the
// image; empty runs make no glyph, and a run not closed by a separator before
// the right edge makes none either.
#include <cstdint>
#include <vector>

class GImage;

struct GGlyphRun {
    int first;  // first column of the glyph in the font image
    int width;
};

// The plane the markers are read from and its bytes per pixel: the alpha
// plane for the palette-index format 12 and the alpha-only format 14, the
// 24-bit pixel plane otherwise. Null for the palettised formats 16 and up,
// whose pixel plane starts with a palette and which are not cut.
const uint8_t* GlyphMarkerPlane(const GImage& image, int* bytesPerPixel);

// The closed glyph runs of the marker row, left to right. False (no runs)
// when the image has no marker plane or no such row.
bool FindGlyphRuns(const GImage& image, int firstRowFlag, std::vector<GGlyphRun>& runs);
// The same over a marker row of width pixels, step bytes apart, of which the
// first bytes are read.
void FindGlyphRunsInRow(const uint8_t* marker, int width, int step, int bytes, std::vector<GGlyphRun>& runs);

// Copies a rectangle between raw planes, rows of width * bytesPerPixel bytes.
void CopyRectRaw(uint8_t* to, int toWidth, int toX, int toY, const uint8_t* from, int fromWidth, int fromX,
                 int fromY, int width, int height, int bytesPerPixel);

// Fills the glyph image (run.width x font height - 1, the font's format)
// from rows 1 .. h - 1 of the font image, plane by plane as the format
// holds them: 24-bit pixels below format 16 except 12 and 14; one index
// byte per pixel for 12; the alpha plane for 2-5, 12, 14, 20 and 21.
void CopyGlyph(GImage& glyph, const GImage& font, const GGlyphRun& run);
