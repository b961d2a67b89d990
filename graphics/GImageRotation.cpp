/*
 * Turns images by whole degrees, either straight into a target or into a new dynamic bitmap of the
 * store. Turn maps points forward from source to screen and back again about a centre, Box turns
 * the source's corners to find the box that holds the result, and Source caches the planes that
 * the samplers read. Each free-angle form walks every pixel of that box, maps it back into the
 * source and asks a sampler for colour and alpha. A sampler returns false when its taps would
 * leave the image, and the caller then skips the pixel or marks it invisible. The store forms make
 * and clear the new bitmap before they write into it.
 */
#include "graphics/GImageRotation.h"

#include <cstring>

#include "core/GBytes.h"
#include "core/GTrig.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GTransformSprite.h"
#include "core/GVector.h"
#include "graphics/GTransformSpriteKernels.h"

namespace {

// Toward zero; NaN and values beyond the int range give 0.
inline int Trunc(double v) { return v == v && v > -2147483648.0 && v < 2147483648.0 ? int(v) : 0; }

// The turn by a whole-degree angle about a centre.
struct Turn {
    // Sine and cosine are kept as floats. Back is the inverse of Forward: at 90 degrees (s = 1, k
    // = 0) about the origin, Forward takes (1, 0) to (0, -1), and Back takes (0, -1) back to (1,
    // 0).
    Turn(int angle, GVector centre) : s(SinDegrees(angle)), k(CosDegrees(angle)), c(centre) {}
    GVector Forward(GVector p) const {
        p -= c;
        return GVector(p.x * k + p.y * s, -p.x * s + p.y * k) + c;
    }
    GVector Back(GVector p) const {
        p -= c;
        return GVector(p.x * k - p.y * s, p.x * s + p.y * k) + c;
    }
    float s, k;
    GVector c;
};

// The turned bounding box of a w x h source.
struct Box {
    // Worked case with exact sines: w = 10, h = 4, angle 90 and centre (5, 2) turn the corners to
    // x 3..7 and y -3..7. The box then has left 3, top -4, width 5 and height 12.
    Box(const Turn& turn, int w, int h) {
        const GVector corners[4] = {GVector(0, 0), GVector(float(w), 0), GVector(0, float(h)),
                                    GVector(float(w), float(h))};
        for (int n = 0; n < 4; ++n) {
            const GVector p = turn.Forward(corners[n]);
            if (n == 0 || p.x < minX) minX = p.x;
            if (n == 0 || p.y < minY) minY = p.y;
            if (n == 0 || p.x > maxX) maxX = p.x;
            if (n == 0 || p.y > maxY) maxY = p.y;
        }
        // Trunc rounds toward zero, so a negative minimum is stepped one further down and a
        // maximum that is not negative one further up. An exact -3 therefore becomes -4, which
        // leaves a one-pixel margin.
        left = Trunc(minX) - (minX < 0 ? 1 : 0);
        top = Trunc(minY) - (minY < 0 ? 1 : 0);
        width = Trunc(maxX) + (maxX >= 0 ? 1 : 0) - left;
        height = Trunc(maxY) + (maxY >= 0 ? 1 : 0) - top;
    }
    // The corner loop sets these from the first corner through its n == 0 tests, so the zero
    // defaults never take part.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    int left, top, width, height;
};

// A source's planes and sizes, read once per call.
struct Source {
    explicit Source(const GImage& image)
        : colour(image.Pixels()), alpha(image.Alpha()), stride(image.Stride()), w(image.Width()), h(image.Height()) {}
    // Colour rows lie stride bytes apart with 3 bytes per pixel, while alpha rows are packed w
    // bytes apart.
    const uint8_t* Colour(int x, int y) const { return colour + y * stride + 3 * x; }
    const uint8_t* Alpha(int x, int y) const { return alpha + y * w + x; }
    const uint8_t* colour;
    const uint8_t* alpha;
    int stride, w, h;
};

// A sampled pixel: B, G, R and the alpha.
struct Pixel {
    int c[3];
    int a;
};

// Bilinear colour and alpha; the weights add up to 65025, so a uniform 255
// comes back as 253.
bool SampleBilinear(const Source& src, GVector s, Pixel& out) {
    const int X = Trunc(s.x), Y = Trunc(s.y);
    // The taps are (X - 1, Y - 1) to (X, Y), so X may reach w - 1 and its right tap is still the
    // image's last column.
    if (X < 1 || X > src.w - 1 || Y < 1 || Y > src.h - 1) return false;
    // Fractions are scaled by 255 and truncated, so they run from 0 to 254. A half gives fx = 127,
    // which splits the weight 128 : 127 between the two columns.
    const int fx = Trunc((s.x - float(X)) * 255.0), fy = Trunc((s.y - float(Y)) * 255.0);
    const int w00 = (255 - fx) * (255 - fy), w10 = fx * (255 - fy), w01 = (255 - fx) * fy, w11 = fx * fy;
    const auto mix = [&](const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11) {
        return (*p00 * w00 + *p10 * w10 + *p01 * w01 + *p11 * w11) >> 16;
    };
    const uint8_t* r0 = src.Colour(X - 1, Y - 1);
    const uint8_t* r1 = src.Colour(X - 1, Y);
    for (int k = 0; k < 3; ++k) out.c[k] = mix(r0 + k, r0 + 3 + k, r1 + k, r1 + 3 + k);
    const uint8_t* a0 = src.Alpha(X - 1, Y - 1);
    const uint8_t* a1 = src.Alpha(X - 1, Y);
    out.a = mix(a0, a0 + 1, a1, a1 + 1);
    return true;
}

using Cubic = transformkernels::RotationCubic;

// Runs the cubic over the rows of the 4 x 4 block at (X - 1, Y - 1) and then
// over the four row results, for each channel; rows are not clamped, the
// result is. Near the right and bottom edges the block's last column and row
// repeat the image's last ones: nothing outside the image is read.
template <class AlongX, class AlongY>
void SampleCubic(const Source& src, int X, int Y, AlongX&& alongX, AlongY&& alongY, Pixel& out) {
    int cols[4], rowsAt[4];
    for (int n = 0; n < 4; ++n) {
        // Callers guarantee X >= 1, so the clamp is needed only on the far side. With w = 10 and X
        // = 8 the columns are 7, 8, 9 and 9.
        cols[n] = X - 1 + n < src.w ? X - 1 + n : src.w - 1;
        rowsAt[n] = Y - 1 + n < src.h ? Y - 1 + n : src.h - 1;
    }
    const auto run = [&](auto&& at) {
        int rows[4];
        for (int r = 0; r < 4; ++r) rows[r] = alongX(Cubic(at(0, r), at(1, r), at(2, r), at(3, r)));
        // Each row result is left unclamped, so overshoot carries into the column pass, and
        // Clamp255 is applied once to the final value.
        return Clamp255(alongY(Cubic(rows[0], rows[1], rows[2], rows[3])));
    };
    for (int k = 0; k < 3; ++k) out.c[k] = run([&](int i, int j) { return src.Colour(cols[i], rowsAt[j])[k]; });
    out.a = run([&](int i, int j) { return int(*src.Alpha(cols[i], rowsAt[j])); });
}

bool SampleCubicFixed(const Source& src, GVector s, Pixel& out) {
    const int X = Trunc(s.x), Y = Trunc(s.y);
    if (X < 1 || X > src.w - 2 || Y < 1 || Y > src.h - 2) return false;
    const int f = Trunc((s.x - float(X)) * 256.0), g = Trunc((s.y - float(Y)) * 256.0);
    // The powers stay in 8-bit fixed point: f = 128 gives f2 = 64 and f3 = 32.
    const int f2 = f * f >> 8, f3 = f2 * f >> 8, g2 = g * g >> 8, g3 = g2 * g >> 8;
    const auto alongX = [=](const Cubic& c) { return c.Fixed(f, f2, f3); };
    const auto alongY = [=](const Cubic& c) { return c.Fixed(g, g2, g3); };
    SampleCubic(src, X, Y, alongX, alongY, out);
    return true;
}

bool SampleCubicFloat(const Source& src, GVector s, Pixel& out) {
    // The test is written as a negation, so NaN coordinates fail it too. Both bounds are
    // inclusive, which keeps X between 1 and w - 2.
    if (!(s.x >= 1.0f && s.x <= float(src.w - 2) && s.y >= 1.0f && s.y <= float(src.h - 2))) return false;
    const int X = Trunc(s.x), Y = Trunc(s.y);
    const float fx = s.x - float(X), fx2 = fx * fx, fx3 = fx2 * fx;
    const float fy = s.y - float(Y), fy2 = fy * fy, fy3 = fy2 * fy;
    const auto alongX = [=](const Cubic& c) { return c.Float(fx, fx2, fx3); };
    const auto alongY = [=](const Cubic& c) { return c.Float(fy, fy2, fy3); };
    SampleCubic(src, X, Y, alongX, alongY, out);
    return true;
}

// The source must have an alpha plane, because every free-angle blit blends by it.
bool Usable(const GImage& target, const GImage& source) {
    return target.Pixels() && source.Pixels() && source.Alpha() && transformkernels::HoldsColour(source.Format()) &&
           source.Width() > 0 && source.Height() > 0;
}

GVector CentreOf(const GImage& source, int cx, int cy) {
    // Only the pair (-1, -1) picks the middle; any other value, negative or not, is taken as it
    // stands. A width of 7 gives a centre at x = 3.5.
    if (cx == -1 && cy == -1) return GVector(source.Width() / 2.0f, source.Height() / 2.0f);
    return GVector(float(cx), float(cy));
}

// Quarter turns: 'land' gives the landing point of source pixel (sx, sy).
template <class Land>
void BlitQuarter(GImage& target, const GImage& source, const GRect* clip, Land&& land) {
    // Unlike the free-angle blits, this one needs no source alpha; without it a is 0 and every
    // pixel is copied.
    if (!target.Pixels() || !source.Pixels() || !transformkernels::HoldsColour(source.Format())) return;
    GRect area;
    target.GetRect(area);
    if (clip && !IntersectRects(area, area, *clip)) return;
    const Source src(source);
    for (int sy = 0; sy < src.h; ++sy) {
        for (int sx = 0; sx < src.w; ++sx) {
            int tx, ty;
            land(sx, sy, tx, ty);
            // Landing points outside the 16-bit range are skipped along with those outside the
            // area.
            if (!area.Contains(tx, ty) || tx != int16_t(tx) || ty != int16_t(ty)) continue;
            const int a = src.alpha ? *src.Alpha(sx, sy) : 0;
            if (a == 255) continue;
            const uint8_t* s = src.Colour(sx, sy);
            uint8_t* d = target.Pixels() + ty * target.Stride() + 3 * tx;
            // Example: s = 100, d = 200 and a = 128 give 100 + (100 * 128 >> 8) = 150.
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(a == 0 ? s[k] : s[k] + ((d[k] - s[k]) * a >> 8));
        }
    }
}

// The mask sampler: the 2 x 2 block at (X - 1, Y - 1) with 8-bit fractions.
bool SampleMask(const Source& src, GVector s, int& out) {
    const int X = Trunc(s.x), Y = Trunc(s.y);
    // The upper bounds are w - 2 and h - 2, as in the fixed cubic, although only the 2 x 2 block
    // up to (X, Y) is read.
    if (X < 1 || X > src.w - 2 || Y < 1 || Y > src.h - 2) return false;
    const int fx = Trunc((s.x - float(X)) * 256.0), fy = Trunc((s.y - float(Y)) * 256.0);
    const uint8_t* a0 = src.Alpha(X - 1, Y - 1);
    const uint8_t* a1 = src.Alpha(X - 1, Y);
    const int top = a0[0] + ((a0[1] - a0[0]) * fx >> 8);
    const int bottom = a1[0] + ((a1[1] - a1[0]) * fx >> 8);
    // The lerps use 8-bit fractions in 0..255, so a fraction never quite reaches the second tap.
    out = top + ((bottom - top) * fy >> 8);
    return true;
}

// A new dynamic bitmap for a turned copy, its pixel plane cleared; slot
// becomes its absolute index. None when the store gives no slot.
GImage* MakeTurned(GBitmapStore& store, int16_t& slot, int w, int h, uint8_t format, GImagePlane* alpha) {
    // CreateImage answers with a slot in the dynamic range, so the absolute index is
    // GetBitmapCount() + made. slot is written only after the bitmap is found, so it stays
    // unchanged on failure.
    const int made = store.CreateImage(w, h, 0, format, nullptr, alpha, slot);
    if (made < 0) return nullptr;
    GImage* image = store.GetBitmap(store.GetBitmapCount() + made);
    if (!image) return nullptr;
    slot = int16_t(store.GetBitmapCount() + made);
    // Clearing colour here is what leaves unsampled pixels at 0.
    if (GImagePlane* p = image->GetPixelPlane()) std::memset(p->Data(), 0, p->Size());
    return image;
}

template <class Sampler>
int RotateBitmap(GBitmapStore& store, int index, int16_t& slot, int angle, GImagePlane* alpha, int cx, int cy,
                 Sampler&& sample) {
    const GImage* source = store.GetBitmap(index);
    if (!source || !source->Pixels() || !source->Alpha() || !transformkernels::HoldsColour(source->Format())) return 0;
    const Source src(*source);
    const Turn turn(angle, CentreOf(*source, cx, cy));
    const Box b(turn, src.w, src.h);
    // A shared alpha plane is checked before a slot is taken, so a plane that is too small uses up
    // no slot.
    if (alpha && alpha->Size() < size_t(b.width) * b.height) return 0;
    GImage* image = MakeTurned(store, slot, b.width, b.height, source->Format(), alpha);
    if (!image) return 0;
    // The alpha plane is written only when the bitmap has one of its own.
    uint8_t* ownAlpha = alpha ? nullptr : image->Alpha();
    for (int j = 0; j < b.height; ++j) {
        uint8_t* c = image->Pixels() + j * image->Stride();
        for (int i = 0; i < b.width; ++i, c += 3) {
            Pixel p;
            // Pixel (i, j) of the new bitmap is box point (left + i, top + j), mapped back into
            // the source.
            const bool in = sample(src, turn.Back(GVector(float(b.left + i), float(b.top + j))), p);
            if (in) {
                for (int k = 0; k < 3; ++k) c[k] = uint8_t(p.c[k]);
            }
            // Where there is no sample the alpha becomes 255, invisible, while the colour keeps
            // the 0 from MakeTurned.
            if (ownAlpha) ownAlpha[j * b.width + i] = uint8_t(in ? p.a : 255);
        }
    }
    return 1;
}

}  // namespace

void BlitRotatedBilinear(GImage& target, const GImage& source, int x, int y, int ox, int oy, int angle,
                         const GRect* box, const GRect* clip) {
    if (!Usable(target, source)) return;
    const Source src(source);
    // The centre is counted from (ox, oy) plus half the source size, not from (x, y).
    const Turn turn(angle, GVector(float(ox) + src.w / 2.0f, float(oy) + src.h / 2.0f));
    // Right and bottom exclusive; a given clip is kept inside the target.
    int cl = 0, ct = 0, cr = target.Width(), cb = target.Height();
    if (clip) {
        cl = clip->left > cl ? clip->left : cl;
        ct = clip->top > ct ? clip->top : ct;
        cr = clip->right < cr ? clip->right : cr;
        cb = clip->bottom < cb ? clip->bottom : cb;
    }
    int left, top, w, h;
    if (box) {
        left = box->left, top = box->top, w = box->right - box->left, h = box->bottom - box->top;
    } else {
        const Box b(turn, src.w, src.h);
        left = b.left, top = b.top, w = b.width, h = b.height;
    }
    // For odd sizes the box starts one pixel to the right of x - w / 2: with x = 100, w = 5 gives
    // 99 and w = 4 gives 98.
    int x0 = x - w / 2 + (w & 1), y0 = y - h / 2 + (h & 1);
    if (x0 < cl) {
        // Clipping the left edge also advances left by the same amount, so the pixels that remain
        // still sample the same source points.
        left += cl - x0;
        w -= cl - x0;
        x0 = cl;
    }
    if (y0 < ct) {
        top += ct - y0;
        h -= ct - y0;
        y0 = ct;
    }
    // A box wholly outside the clip leaves w or h zero or negative, and the loops then do nothing.
    if (x0 + w > cr) w = cr - x0;
    if (y0 + h > cb) h = cb - y0;
    for (int j = 0; j < h; ++j) {
        uint8_t* d = target.Pixels() + (y0 + j) * target.Stride() + 3 * x0;
        for (int i = 0; i < w; ++i, d += 3) {
            Pixel p;
            if (!SampleBilinear(src, turn.Back(GVector(float(left + i), float(top + j))), p)) continue;
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(p.c[k] + ((d[k] - p.c[k]) * p.a >> 8));
        }
    }
}

void BlitRotatedBicubic(GImage& target, const GImage& source, int x, int y, int, int, int cx, int cy, int angle) {
    if (!Usable(target, source)) return;
    const Source src(source);
    const Turn turn(angle, CentreOf(source, cx, cy));
    const Box b(turn, src.w, src.h);
    for (int j = 0; j < b.height; ++j) {
        // The box is placed at the source's own origin plus (x, y), so the turned image keeps its
        // offset from the centre. Target bounds are tested per pixel.
        const int ty = y + b.top + j;
        if (ty < 0 || ty >= target.Height()) continue;
        for (int i = 0; i < b.width; ++i) {
            const int tx = x + b.left + i;
            if (tx < 0 || tx >= target.Width()) continue;
            Pixel p;
            if (!SampleCubicFixed(src, turn.Back(GVector(float(b.left + i), float(b.top + j))), p)) continue;
            uint8_t* d = target.Pixels() + ty * target.Stride() + 3 * tx;
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(p.c[k] + ((d[k] - p.c[k]) * p.a >> 8));
        }
    }
}

void BlitRotatedBicubicFloat(GImage& target, const GImage& source, int x, int y, int, int, int cx, int cy,
                             int angle) {
    if (!Usable(target, source)) return;
    const Source src(source);
    const Turn turn(angle, GVector(float(cx), float(cy)));
    const Box b(turn, src.w, src.h);
    // The box here uses the float extents without a margin, truncated toward zero.
    int left = Trunc(b.minX), top = Trunc(b.minY);
    int w = Trunc(b.maxX - b.minX + 1), h = Trunc(b.maxY - b.minY + 1);
    int dx = Trunc(x + double(b.minX)), dy = Trunc(y + double(b.minY));
    if (dx < 0) {
        // When the box starts left of the target, left moves by the overhang. For x = 0 and minX =
        // -3.5, left and dx both start at -3, and left becomes Trunc(0.5) = 0.
        left = Trunc(left - (x + double(b.minX)));
        dx = 0;
    }
    if (dx + w > target.Width()) w = target.Width() - dx;
    if (dy < 0) {
        top = Trunc(top - (y + double(b.minY)));
        dy = 0;
    }
    if (dy + h > target.Height()) h = target.Height() - dy;
    for (int j = 0; j < h; ++j) {
        uint8_t* d = target.Pixels() + (dy + j) * target.Stride() + 3 * dx;
        for (int i = 0; i < w; ++i, d += 3) {
            Pixel p;
            if (!SampleCubicFloat(src, turn.Back(GVector(float(left + i), float(top + j))), p)) continue;
            // Here the blend is written from the target's side: alpha 255 keeps d and alpha 0
            // gives p.c.
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + ((p.c[k] - d[k]) * (255 - p.a) >> 8));
        }
    }
}

void BlitRotate90CW(GImage& target, const GImage& source, int x, int y, const GRect* clip) {
    const int h = source.Height();
    // Source pixel (sx, sy) lands at column x + h - 1 - sy and row y + sx. With h = 2, pixel (0,
    // 0) goes to (x + 1, y).
    BlitQuarter(target, source, clip, [=](int sx, int sy, int& tx, int& ty) { tx = x + h - 1 - sy, ty = y + sx; });
}

void BlitRotate180(GImage& target, const GImage& source, int x, int y, const GRect* clip) {
    const int w = source.Width(), h = source.Height();
    // Both axes are mirrored: pixel (0, 0) goes to the far corner (x + w - 1, y + h - 1).
    BlitQuarter(target, source, clip,
                [=](int sx, int sy, int& tx, int& ty) { tx = x + w - 1 - sx, ty = y + h - 1 - sy; });
}

void BlitRotate90CCW(GImage& target, const GImage& source, int x, int y, const GRect* clip) {
    const int w = source.Width();
    // Source pixel (sx, sy) lands at column x + sy and row y + w - 1 - sx, so the first source row
    // becomes the left column, read from the bottom up.
    BlitQuarter(target, source, clip, [=](int sx, int sy, int& tx, int& ty) { tx = x + sy, ty = y + w - 1 - sx; });
}

void BlitRotatedEmpty(GImage&, const GImage&, int, int, int, int, int, const GRect*, const GRect*) {}

int RotateMaskBilinear(GBitmapStore& store, int index, int16_t& slot, int angle, int, int cx, int cy) {
    const GImage* source = store.GetBitmap(index);
    // Only the alpha plane is read, so a source without colour still works.
    if (!source || !source->Alpha()) return 0;
    const Source src(*source);
    const Turn turn(angle, CentreOf(*source, cx, cy));
    const Box b(turn, src.w, src.h);
    // Format 14 is the alpha mask and no plane is shared, so the new bitmap must bring its own
    // alpha plane, which is checked below.
    GImage* image = MakeTurned(store, slot, b.width, b.height, 14, nullptr);
    if (!image || !image->Alpha()) return 0;
    for (int j = 0; j < b.height; ++j) {
        for (int i = 0; i < b.width; ++i) {
            int v;
            const bool in = SampleMask(src, turn.Back(GVector(float(b.left + i), float(b.top + j))), v);
            image->Alpha()[j * b.width + i] = uint8_t(in ? v : 255);
        }
    }
    return 1;
}

int RotateBitmapBilinear(GBitmapStore& store, int index, int16_t& slot, int angle, GImagePlane* alpha, int, int cx,
                         int cy) {
    return RotateBitmap(store, index, slot, angle, alpha, cx, cy, SampleBilinear);
}

int RotateBitmapBicubic(GBitmapStore& store, int index, int16_t& slot, int angle, GImagePlane* alpha, int, int cx,
                        int cy) {
    return RotateBitmap(store, index, slot, angle, alpha, cx, cy, SampleCubicFixed);
}

namespace {

using RotateKernel = bool (*)(GImage&, const GImage&, const GTransformParams&);

// This picks a kernel by which planes the source holds, makes a dynamic bitmap of the record's box
// size and fills it. On success outIndex is the absolute index; otherwise it is -1 and no slot is
// kept.
int CreateTurnedCopy(GBitmapStore& store, int index, int& outIndex, GImagePlane* alpha, const GTransformParams& t,
                     RotateKernel colourAlpha, RotateKernel colour, RotateKernel alphaOnly) {
    outIndex = -1;
    const GImage* bitmap = store.GetBitmap(index);
    if (!bitmap) return 0;
    RotateKernel kernel = nullptr;
    int slot = -1;
    if (bitmap->Pixels()) {
        if (!transformkernels::HoldsColour(bitmap->Format())) return 0;
        // The colour-only kernel is used when the source has no alpha or when a shared alpha plane
        // is given; the colour-and-alpha kernel is used otherwise.
        kernel = !bitmap->Alpha() || alpha ? colour : colourAlpha;
        // Passing -1 asks the store for the first free dynamic slot.
        slot = store.CreateImage(t.BoxWidth(), t.BoxHeight(), 0, bitmap->Format(), nullptr, alpha, -1);
    } else if (bitmap->Alpha()) {
        kernel = alphaOnly;
        // A source that holds only alpha gets a mask (format 14) with its own alpha plane.
        slot = store.CreateImage(t.BoxWidth(), t.BoxHeight(), 0, 14, nullptr, nullptr, -1);
    }
    if (!kernel || slot < 0) return 0;
    GImage* image = store.GetBitmap(store.GetBitmapCount() + slot);
    // What the kernel leaves out stays defined: black, transparent.
    if (image && image->GetPixelPlane()) std::memset(image->Pixels(), 0, image->GetPixelPlane()->Size());
    // A shared alpha plane is left alone; an own plane is filled with 255, so pixels the kernel
    // skips are invisible.
    if (image && !alpha && image->GetAlphaPlane()) std::memset(image->Alpha(), 255, image->GetAlphaPlane()->Size());
    if (!image || !kernel(*image, *bitmap, t)) {
        // The slot is freed when the bitmap cannot be found or the kernel fails, so a failed copy
        // holds no slot.
        store.FreeBitmap(slot);
        return 0;
    }
    outIndex = store.GetBitmapCount() + slot;
    return 1;
}

}  // namespace

int CreateRotatedBitmap(GBitmapStore& store, int index, int& outIndex, GImagePlane* alpha, const GTransformParams& t) {
    return CreateTurnedCopy(store, index, outIndex, alpha, t, RotateColourAlphaToImage, RotateColourToImage,
                            RotateAlphaToImage);
}

int CreateRotatedBitmapCentred(GBitmapStore& store, int index, int& outIndex, GImagePlane* alpha,
                               const GTransformParams& t) {
    return CreateTurnedCopy(store, index, outIndex, alpha, t, RotateColourAlphaToImageCentred,
                            RotateColourToImageCentred, RotateAlphaToImageCentred);
}
