#pragma once
// Rectangle fill and straight lines on a 24-bit image (B, G, R, rows
// GImage::Stride apart). A colour is 0xRRGGBB; its top byte is ignored.
// Everything is clipped to the image; nothing is reported.
#include <cstdint>

#include "core/GImage.h"
#include "core/GRect.h"

// Every pixel of rect (inclusive edges) inside the image takes the colour.
void FillRect(GImage& image, uint32_t colour, const GRect& rect);
// Every pixel of the image takes the colour.
void FillImage(GImage* image, uint32_t colour);

// The horizontal or vertical line from (x1, y1) to (x2, y2), both ends
// included; a line that is neither draws nothing. Coordinates count by their
// low 16 bits, read as signed. The part outside the image is not drawn.
void DrawLine(GImage& image, int x1, int y1, int x2, int y2, uint32_t colour);

// As DrawLine, limited to the clip rectangle as well as to the image.
void DrawLineClipped(GImage& image, int x1, int y1, int x2, int y2, uint32_t colour, const GRect& clip);

// Any line from (x0, y0) to (x1, y1), both ends included. Horizontal and
// vertical lines are one pixel wide; any other line is two pixels thick: a
// 16.16 step walks the shorter axis along the longer one, and each step
// also paints the next pixel along the shorter axis, unless that would
// leave the box the two end points span. The part outside the image is not
// drawn.
void DrawLine24(GImage* image, int x0, int y0, int x1, int y1, uint32_t colour);
