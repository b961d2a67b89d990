#pragma once
// Turning images by whole degrees: blits of a turned 24-bit image with its
// alpha plane straight into a target, sampled bilinearly or with a cubic over
// 4 x 4 pixels, and quarter, half and three-quarter turns without
// resampling.
//
// A vector (x, y) turns forward by the angle a to (x cos a + y sin a,
// -x sin a + y cos a); rows run downwards, so a positive angle turns the
// picture counter-clockwise on the screen. Every free-angle form turns the
// source's corners about a centre to find the turned bounding box, then maps
// each pixel of that box back into the source in single-precision floats.
// Alpha planes hold transparency: 0 opaque, 255 invisible.
#include <cstdint>

#include "core/GImage.h"
#include "core/GRect.h"

// Draws the source turned about (ox + width / 2, oy + height / 2), its box
// centred on (x, y), blending by the bilinear alpha: D := S + ((D - S) m >> 8).
// box: the box to use (left, top, right, bottom with right and bottom
// exclusive), or none for the turned bounding box. clip: right and bottom
// exclusive, none for the whole target; it is kept inside the target.
void BlitRotatedBilinear(GImage& target, const GImage& source, int x, int y, int ox, int oy, int angle,
                         const GRect* box, const GRect* clip);
// Draws the source turned about (cx, cy) ((-1, -1): its centre) with its own
// origin at (x, y), sampled by the fixed-point cubic; D := S + ((D - S) m >> 8).
// What falls outside the target is not drawn.
void BlitRotatedBicubic(GImage& target, const GImage& source, int x, int y, int unused1, int unused2, int cx,
                        int cy, int angle);
// As BlitRotatedBicubic with the floating-point cubic, always about (cx, cy);
// D := D + ((S - D) (255 - m) >> 8).
void BlitRotatedBicubicFloat(GImage& target, const GImage& source, int x, int y, int unused1, int unused2, int cx,
                             int cy, int angle);
// Quarter turns: (x, y) is the turned image's top-left corner. Alpha 255
// leaves the target, 0 copies, others give D := S + ((D - S) a >> 8). Only
// pixels landing inside the target and the clip (inclusive edges) are drawn.
void BlitRotate90CW(GImage& target, const GImage& source, int x, int y, const GRect* clip);
void BlitRotate180(GImage& target, const GImage& source, int x, int y, const GRect* clip);
void BlitRotate90CCW(GImage& target, const GImage& source, int x, int y, const GRect* clip);
// Takes the arguments of BlitRotatedBilinear and draws nothing.
void BlitRotatedEmpty(GImage& target, const GImage& source, int x, int y, int ox, int oy, int angle,
                      const GRect* box, const GRect* clip);
