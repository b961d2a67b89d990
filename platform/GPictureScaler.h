#pragma once
// The back buffer shown in a window of another size: where it stands
// (scaled alike both ways, centred, with bars on two sides), which window
// point is which picture point, and the scaled picture itself, drawn by
// rectangles so that a change redraws only the window pixels it reaches.
#include <cstdint>
#include <vector>

#include "platform/GPlatform.h"

// The picture's place in the window: as large as fits with the picture's
// proportions, centred.
struct GLetterbox {
    int pictureWidth = 0, pictureHeight = 0;
    int x = 0, y = 0, width = 0, height = 0;  // in window pixels

    static GLetterbox Fit(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);
    // The picture pixel under a window pixel (outside the picture for a
    // pixel of the bars), and a window pixel over a picture pixel.
    void ToPicture(int windowX, int windowY, int& pictureX, int& pictureY) const;
    void ToWindow(int pictureX, int pictureY, int& windowX, int& windowY) const;
};

// Bilinear scaling of B, G, R rows into 32-bit pixels 0xFFRRGGBB, the
// picture's pixel centres spread evenly over the box's. A plain reference
// form and a fast SSE2 form give the same pixels; ORBANTA_BLIT=reference
// in the environment makes the reference form run.
class GPictureScaler {
public:
    GPictureScaler();
    void SetReference(bool reference) { m_reference = reference; }
    // The box of a letterbox, from (0, 0): the destination rows and columns.
    void Setup(const GLetterbox& box);
    const GLetterbox& Box() const { return m_box; }
    // The box's rectangle that a changed rectangle of the picture reaches
    // (box coordinates); false when it reaches none.
    bool Reach(const GPresentRect& changed, GPresentRect& reached) const;
    // Draws count pixels of a row of the box from column x on (box
    // coordinates, inside it) from the picture into out.
    void DrawRow(const uint8_t* pixels, int stride, int row, int x, int count, uint32_t* out);

private:
    GLetterbox m_box;
    // Per box column and row: the first picture column or row and the
    // weight of the next one, in 256ths.
    std::vector<int> m_column, m_row;
    std::vector<uint8_t> m_columnWeight, m_rowWeight;
    std::vector<uint16_t> m_weights;  // the column weights, four times each (the fast form)
    std::vector<uint8_t> m_blend;     // one picture row blended from two, plus a spare pixel and a byte
    bool m_reference = false;

    // The picture's columns [from, to] of a row blended with the next row
    // into m_blend, the spare pixel after them repeating the last.
    void BlendRows(const uint8_t* pixels, int stride, int row, int from, int to);
};
