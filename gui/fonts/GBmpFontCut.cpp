/*
 * Finds the glyph runs in a font strip's marker row and copies each glyph's rows into its own
 * image. FindGlyphRuns picks the marker plane through GlyphMarkerPlane and hands the chosen row to
 * FindGlyphRunsInRow, which also scans raw TGA rows for the font loader. CopyGlyph then copies
 * rows 1 onward of each plane the format holds, one CopyRectRaw call per plane.
 */
#include "gui/fonts/GBmpFontCut.h"

#include <cstring>

#include "core/GImage.h"

namespace {
// 24-bit pixels are copied for formats below 16 except 12 and 14.
bool CopiesPixels24(uint8_t format) { return format < 16 && format != 12 && format != 14; }
// Alpha is copied for format 12 and for any format GImage reports as having alpha.
bool CopiesAlpha(uint8_t format) { return format == 12 || GImage::FormatHasAlpha(format); }
}  // namespace

const uint8_t* GlyphMarkerPlane(const GImage& image, int* bytesPerPixel) {
    const uint8_t format = image.Format();
    // Formats 16 and up have no marker plane, so they are never cut.
    if (format >= 16) return nullptr;
    if (format == 12 || format == 14) {
        *bytesPerPixel = 1;
        return image.Alpha();
    }
    *bytesPerPixel = 3;
    return image.Pixels();
}

bool FindGlyphRuns(const GImage& image, int firstRowFlag, std::vector<GGlyphRun>& runs) {
    runs.clear();
    int b = 0;
    const uint8_t* plane = GlyphMarkerPlane(image, &b);
    const int row = firstRowFlag ? 0 : 1;
    const int w = image.Width();
    // Fails, leaving runs empty, for palettised images, a marker row past the last row, or a width
    // of 0 or less.
    if (!plane || row >= image.Height() || w <= 0) return false;
    FindGlyphRunsInRow(plane + size_t(row) * size_t(w) * size_t(b), w, b, b, runs);
    return true;
}

void FindGlyphRunsInRow(const uint8_t* marker, int width, int step, int bytes, std::vector<GGlyphRun>& runs) {
    runs.clear();
    // Starting at -1 lets a run begin at column 0 and makes a separator at column 0 give no run.
    int last = -1;
    for (int c = 0; c < width; ++c, marker += step) {
        bool separator = true;
        // A pixel is a separator only when all of its first bytes bytes are 0.
        for (int i = 0; i < bytes; ++i) separator = separator && marker[i] == 0;
        if (!separator) continue;
        // Runs are pushed only when a separator closes them. With width 8 and separators at
        // columns 3, 4 and 7, runs are {0, 3} and {5, 2}; the gap between 3 and 4 is empty and
        // skipped.
        if (c - last - 1 > 0) runs.push_back({last + 1, c - last - 1});
        last = c;
    }
}

void CopyRectRaw(uint8_t* to, int toWidth, int toX, int toY, const uint8_t* from, int fromWidth, int fromX,
                 int fromY, int width, int height, int bytesPerPixel) {
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    for (int r = 0; r < height; ++r) {
        // Offsets are counted in pixels and scaled by bytesPerPixel; the caller must keep both
        // rectangles inside their planes.
        std::memcpy(to + (size_t(toY + r) * size_t(toWidth) + size_t(toX)) * size_t(bytesPerPixel),
                    from + (size_t(fromY + r) * size_t(fromWidth) + size_t(fromX)) * size_t(bytesPerPixel), rowBytes);
    }
}

void CopyGlyph(GImage& glyph, const GImage& font, const GGlyphRun& run) {
    const uint8_t format = font.Format();
    // Source rows start at 1, so the marker row is left out even when it was read from row 0.
    const int rows = font.Height() - 1;
    if (rows <= 0 || run.width <= 0) return;
    if (CopiesPixels24(format) && glyph.Pixels() && font.Pixels())
        CopyRectRaw(glyph.Pixels(), run.width, 0, 0, font.Pixels(), font.Width(), run.first, 1, run.width, rows, 3);
    // Format 12 keeps one index byte per pixel in its pixel plane.
    if (format == 12 && glyph.Pixels() && font.Pixels())
        CopyRectRaw(glyph.Pixels(), run.width, 0, 0, font.Pixels(), font.Width(), run.first, 1, run.width, rows, 1);
    // Each plane is copied only when both images have it.
    if (CopiesAlpha(format) && glyph.Alpha() && font.Alpha())
        CopyRectRaw(glyph.Alpha(), run.width, 0, 0, font.Alpha(), font.Width(), run.first, 1, run.width, rows, 1);
}
