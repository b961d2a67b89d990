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

class GBitmapStore;
struct GTransformParams;

// Store forms: turn bitmap 'index' of the store about (cx, cy) ((-1, -1):
// its centre) into a new bitmap of the turned box's size in a dynamic slot.
// slot: in, the requested dynamic slot (negative: the first free one); out,
// the new bitmap's absolute index. 0, with slot unchanged, when the store
// gives no slot or the source lacks what the form reads.
//
// An alpha mask (format 14), sampled bilinearly; 255 where the source has no
// four taps.
int RotateMaskBilinear(GBitmapStore& store, int index, int16_t& slot, int angle, int unused, int cx, int cy);
// A bitmap of the source's format, bilinear or fixed-point cubic. With an
// alpha plane given (it must hold the box's pixels, as a mask made by
// RotateMaskBilinear with the same angle and centre does) the new bitmap
// shares it and only its colour is written; without one the new bitmap's own
// alpha plane is written too. Pixels without a sample stay 0 in colour.
int RotateBitmapBilinear(GBitmapStore& store, int index, int16_t& slot, int angle, GImagePlane* alpha, int unused,
                         int cx, int cy);
int RotateBitmapBicubic(GBitmapStore& store, int index, int16_t& slot, int angle, GImagePlane* alpha, int unused,
                        int cx, int cy);

// Turned copies by a transform record: bitmap 'index' rendered through the
// rotate-and-scale kernels into a new dynamic bitmap of the record's box
// size (sharing the alpha plane given, if any). 1 with outIndex the new
// bitmap's absolute index; 0 with outIndex -1 when the bitmap has no planes,
// holds indices, no slot is free or the kernel fails.
int CreateRotatedBitmap(GBitmapStore& store, int index, int& outIndex, GImagePlane* alpha,
                        const GTransformParams& t);
// The same with the centred kernels: the centre added in 16.16, colour and
// alpha by the spinning sprite's cubic.
int CreateRotatedBitmapCentred(GBitmapStore& store, int index, int& outIndex, GImagePlane* alpha,
                               const GTransformParams& t);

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
