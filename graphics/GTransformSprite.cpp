#include "graphics/GTransformSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/GImage.h"
#include "core/GTrig.h"
#include "graphics/GBlit.h"
#include "graphics/GBlitCore.h"
#include "graphics/GTransformSpriteKernels.h"

namespace {

using namespace transformkernels;

// Degrees brought into [0, 360); NaN and infinities give 0.
float NormalisedAngle(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (!(a == a)) return 0.0f;
    if (a < 0.0f) a += 360.0f;
    return a < 360.0f ? a : 0.0f;
}

// 16.16 source position of the point (px, py) of the bitmap's coordinates
// under the inverse transform. The centre is added back as a float, or,
// 'centred', in 16.16 (the same position within 1/65536 of a pixel).
void SourcePosition(const GTransformParams& t, int px, int py, int32_t& X, int32_t& Y, bool centred = false) {
    const int a = 360 - t.inverseAngle;
    const float s = SinDegrees(a), c = CosDegrees(a);
    const float vx = static_cast<float>(px) - t.centre.x;
    const float vy = static_cast<float>(py) - t.centre.y;
    const float mx = t.invScaleX * (vx * c - vy * s);
    const float my = t.invScaleY * (vx * s + vy * c);
    if (centred) {
        X = Trunc(65536.0 * static_cast<double>(mx)) + Trunc(65536.0 * static_cast<double>(t.centre.x));
        Y = Trunc(65536.0 * static_cast<double>(my)) + Trunc(65536.0 * static_cast<double>(t.centre.y));
    } else {
        X = Trunc(65536.0 * static_cast<double>(mx + t.centre.x));
        Y = Trunc(65536.0 * static_cast<double>(my + t.centre.y));
    }
}

// Walks cols x rows destination pixels whose first one stands for the point
// (px, py) and hands each its column, row, integer source position and
// fractions; 'inside' tells whether the four taps lie in a w x h source.
template <class Pixel>
void WalkInverse(const GTransformParams& t, int px, int py, int cols, int rows, int w, int h, Pixel&& pixel,
                 bool centred = false) {
    int32_t X, Y;
    SourcePosition(t, px, py, X, Y, centred);
    Walk(X, Y, Steps{t.cosInvX, t.sinInvY, -t.sinInvX, t.cosInvY}, cols, rows,
         [&](int j, int i, int32_t sx16, int32_t sy16) {
             const int sx = sx16 >> 16, sy = sy16 >> 16;
             pixel(j, i, sx >= 0 && sy >= 0 && sx < w - 1 && sy < h - 1, sx, sy, (sx16 >> 8) & 255,
                   (sy16 >> 8) & 255);
         });
}

// The kernels: renders the box, less 'less' columns and rows and within the
// destination, into the destination's top-left corner. Where the source
// position has its four taps, sample(sx, sy, fx, fy, colour, alpha) gives
// the colour and the alpha (either may be null); elsewhere the colour is
// outsideColour in every channel and the alpha 255.
template <bool kColour, bool kAlpha, class Sampler>
void RenderBox(GImage& dst, const Source& src, const GTransformParams& t, int less, uint8_t outsideColour,
               bool centred, Sampler&& sample) {
    int cols = t.BoxWidth() - less, rows = t.BoxHeight() - less;
    if (cols > dst.Width()) cols = dst.Width();
    if (rows > dst.Height()) rows = dst.Height();
    uint8_t* colour = dst.Pixels();
    uint8_t* alpha = dst.Alpha();
    const int stride = dst.Stride(), dw = dst.Width();
    WalkInverse(
        t, t.box.left, t.box.top, cols, rows, src.w, src.h,
        [&](int j, int i, bool inside, int sx, int sy, int fx, int fy) {
            uint8_t* c = kColour ? colour + i * stride + j * 3 : nullptr;
            uint8_t* a = kAlpha ? alpha + i * dw + j : nullptr;
            if (inside) {
                sample(sx, sy, fx, fy, c, a);
                return;
            }
            if (c) c[0] = c[1] = c[2] = outsideColour;
            if (a) *a = 255;
        },
        centred);
}

// Floor and ceiling of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [from, to) to the columns j with 0 <= v + j * d < limit; the
// positions along a row are linear, so they form one run. The run is empty
// when to <= from.
void NarrowRun(int64_t v, int64_t d, int64_t limit, int64_t& from, int64_t& to) {
    if (d == 0) {
        if (v < 0 || v >= limit) to = from;
        return;
    }
    const int64_t first = d > 0 ? CeilDiv(-v, d) : CeilDiv(v - limit + 1, -d);
    const int64_t last = d > 0 ? FloorDiv(limit - 1 - v, d) : FloorDiv(v, -d);
    if (first > from) from = first;
    if (last + 1 < to) to = last + 1;
}

// The run [j0, j1) of the columns 0 to cols - 1 of a row whose source
// positions, from (X, Y) on by steps (dx, dy) in 16.16, have their four taps
// in a w x h source; j0 = j1 = cols when there is none.
void InsideRun(int64_t X, int64_t Y, int64_t dx, int64_t dy, int cols, int w, int h, int& j0, int& j1) {
    int64_t from = 0, to = cols;
    NarrowRun(X, dx, (int64_t(w) - 1) * 65536, from, to);
    NarrowRun(Y, dy, (int64_t(h) - 1) * 65536, from, to);
    j0 = to > from ? int(from) : cols;
    j1 = to > from ? int(to) : cols;
}

// The fast form of RenderBox for the bilinear kernels: per row the run of
// columns whose four taps lie in the source goes to the span kernel of the
// active level, the columns before and after it take the outside values.
void RenderBoxFast(const blit::Kernels& k, GImage& dst, blit::TurnSpan span, int srcHeight,
                   const GTransformParams& t, int less, uint8_t outsideColour, bool centred) {
    int cols = t.BoxWidth() - less, rows = t.BoxHeight() - less;
    if (cols > dst.Width()) cols = dst.Width();
    if (rows > dst.Height()) rows = dst.Height();
    const bool colour = span.planes != blit::TurnPlanes::Alpha;
    const bool alpha = span.planes != blit::TurnPlanes::Colour;
    const int stride = dst.Stride(), dw = dst.Width();
    int32_t X, Y;
    SourcePosition(t, t.box.left, t.box.top, X, Y, centred);
    span.dx = t.cosInvX;
    span.dy = t.sinInvY;
    for (int i = 0; i < rows; ++i, X += -t.sinInvX, Y += t.cosInvY) {
        uint8_t* c = colour ? dst.Pixels() + int64_t(i) * stride : nullptr;
        uint8_t* a = alpha ? dst.Alpha() + int64_t(i) * dw : nullptr;
        int j0, j1;
        InsideRun(X, Y, span.dx, span.dy, cols, span.w, srcHeight, j0, j1);
        auto outside = [&](int j, int end) {
            if (c && end > j) std::memset(c + 3 * j, outsideColour, size_t(3) * (end - j));
            if (a && end > j) std::memset(a + j, 255, size_t(end - j));
        };
        outside(0, j0);
        outside(j1, cols);
        if (j1 > j0) {
            span.x = int32_t(X + int64_t(j0) * span.dx);
            span.y = int32_t(Y + int64_t(j0) * span.dy);
            k.turn(span, j1 - j0, c ? c + 3 * j0 : nullptr, a ? a + j0 : nullptr);
        }
    }
}

// The span kernel of the active level, or none for the reference form.
const blit::Kernels* TurnKernels() {
    const blit::Kernels* k = blit::FastKernels();
    return k && k->turn ? k : nullptr;
}

// The span description of a source with the given planes.
blit::TurnSpan SpanOf(const Source& src, blit::TurnPlanes planes, const uint32_t* palette = nullptr) {
    blit::TurnSpan s{};
    s.planes = planes;
    s.colour = src.colour;
    s.alpha = src.alpha;
    s.palette = palette;
    s.stride = src.stride;
    s.w = src.w;
    return s;
}

// The bilinear sampler of a 24-bit source.
auto BilinearSampler(const Source& src) {
    return [&src](int sx, int sy, int fx, int fy, uint8_t* c, uint8_t* a) {
        if (c) SampleColour(src, sx, sy, fx, fy, c);
        if (a) *a = uint8_t(SampleAlpha(src, sx, sy, fx, fy));
    };
}

// The bilinear kernels over a 24-bit source: the span kernel of the active
// level, or the reference form.
template <bool kColour, bool kAlpha>
void RenderBilinear(GImage& dst, const Source& src, const GTransformParams& t, int less, uint8_t outsideColour,
                    bool centred) {
    constexpr blit::TurnPlanes planes = kColour && kAlpha ? blit::TurnPlanes::ColourAlpha
                                        : kColour         ? blit::TurnPlanes::Colour
                                                          : blit::TurnPlanes::Alpha;
    if (const blit::Kernels* k = TurnKernels())
        RenderBoxFast(*k, dst, SpanOf(src, planes), src.h, t, less, outsideColour, centred);
    else
        RenderBox<kColour, kAlpha>(dst, src, t, less, outsideColour, centred, BilinearSampler(src));
}

}  // namespace

void RotateScale(GVector& v, int a, float kx, float ky) {
    if (a == 0) return;
    const float s = SinDegrees(a), c = CosDegrees(a);
    const float x = v.x, y = v.y;
    v.x = kx * x * c + ky * y * s;
    v.y = -kx * x * s + ky * y * c;
}

int ComputeTransform(GTransformParams& t, int width, int height, float angle, float scale, float scaleX,
                     float scaleY, const GVector* centre) {
    // Into [0, 360]: whole turns above 360 leave 360, as repeated
    // subtraction would.
    if (!(angle == angle) || std::isinf(angle)) {
        angle = 0.0f;
    } else if (angle > 360.0f) {
        angle = std::fmod(angle, 360.0f);
        if (angle == 0.0f) angle = 360.0f;
    } else if (angle < 0.0f) {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
    }
    t.angle = angle;
    t.scale = scale;
    t.scaleX = scaleX;
    t.scaleY = scaleY;
    const int a = Trunc(angle);
    t.inverseAngle = 360 - a;
    // NaN factors fail here too.
    if (!(scale > 0.01f) || !(scaleX > 0.01f) || !(scaleY > 0.01f)) return 0;

    const float kx = scaleX * scale, ky = scaleY * scale;
    t.invScaleX = 1.0f / kx;
    t.invScaleY = 1.0f / ky;
    const int32_t c16 = CosDegreesFixed(a), s16 = SinDegreesFixed(a);
    t.cosInvX = Trunc(c16 * static_cast<double>(t.invScaleX));
    t.cosInvY = Trunc(c16 * static_cast<double>(t.invScaleY));
    t.sinInvX = Trunc(s16 * static_cast<double>(t.invScaleX));
    t.sinInvY = Trunc(s16 * static_cast<double>(t.invScaleY));
    t.centre = centre ? *centre : GVector(width / 2.0f, height / 2.0f);

    if (a != 0) {
        const GVector corners[4] = {GVector(0.0f, 0.0f), GVector(float(width), 0.0f), GVector(0.0f, float(height)),
                                    GVector(float(width), float(height))};
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int k = 0; k < 4; ++k) {
            GVector p = corners[k] - t.centre;
            RotateScale(p, a, kx, ky);
            p += t.centre;
            if (k == 0 || p.x < minX) minX = p.x;
            if (k == 0 || p.y < minY) minY = p.y;
            if (k == 0 || p.x > maxX) maxX = p.x;
            if (k == 0 || p.y > maxY) maxY = p.y;
        }
        t.box.Set(Trunc(minX), Trunc(minY), Trunc(maxX) + 1, Trunc(maxY) + 1);
    } else {
        const float hx = static_cast<float>(width * static_cast<double>(kx)) / 2.0f;
        const float hy = static_cast<float>(height * static_cast<double>(ky)) / 2.0f;
        t.box.Set(Trunc(t.centre.x - hx), Trunc(t.centre.y - hy), Trunc(t.centre.x + hx) + 1,
                  Trunc(t.centre.y + hy) + 1);
    }
    if (width & 1) t.box.right = static_cast<int16_t>(t.box.right + 1);
    if (height & 1) t.box.bottom = static_cast<int16_t>(t.box.bottom + 1);
    return 1;
}

int ComputeRotation(GTransformParams& t, int width, int height, float angle, const GVector* centre) {
    return ComputeTransform(t, width, height, angle, 1.0f, 1.0f, 1.0f, centre);
}

int ComputeScaling(GTransformParams& t, int width, int height, float scale, float scaleX, float scaleY,
                   const GVector* centre) {
    return ComputeTransform(t, width, height, 0.0f, scale, scaleX, scaleY, centre);
}

int ComputeScalingToSize(GTransformParams& t, int width, int height, int newWidth, int newHeight) {
    // A source without pixels has no factor: refused like one of 0.
    if (width <= 0 || height <= 0) return 0;
    return ComputeScaling(t, width, height, 1.0f, float(newWidth) / float(width), float(newHeight) / float(height),
                          nullptr);
}

bool RotateToImage(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (src.Pixels() && src.Alpha()) return RotateColourAlphaToImage(dst, src, t);
    if (src.Pixels()) return RotateColourToImage(dst, src, t);
    if (src.Alpha()) return RotateAlphaToImage(dst, src, t);
    return false;
}

bool RotateColourAlphaToImage(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (!HoldsColour(src.Format()) || !src.Pixels() || !src.Alpha() || !dst.Pixels() || !dst.Alpha()) return false;
    RenderBilinear<true, true>(dst, Source(src), t, 1, 255, false);
    return true;
}

bool RotateColourToImage(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (!HoldsColour(src.Format()) || !src.Pixels() || !dst.Pixels()) return false;
    RenderBilinear<true, false>(dst, Source(src), t, 0, 0, false);
    return true;
}

bool RotateAlphaToImage(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (!src.Alpha() || !dst.Alpha()) return false;
    RenderBilinear<false, true>(dst, Source(src), t, 0, 0, false);
    return true;
}

bool RotateColourAlphaToImageCentred(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (!HoldsColour(src.Format()) || !src.Pixels() || !src.Alpha() || !dst.Pixels() || !dst.Alpha()) return false;
    const Source source(src);
    // The 4 x 4 block repeats the last column and row where it reaches past
    // them.
    const auto column = [&source](int x) { return x < source.w ? x : source.w - 1; };
    const auto row = [&source](int y) { return y < source.h ? y : source.h - 1; };
    RenderBox<true, true>(dst, source, t, 1, 255, true, [&](int sx, int sy, int fx, int fy, uint8_t* c, uint8_t* a) {
        for (int k = 0; k < 3; ++k) {
            c[k] = SpinBicubic(
                [&](int u, int v) { return int(source.colour[row(sy + v) * source.stride + 3 * column(sx + u) + k]); },
                fx, fy);
        }
        *a = SpinBicubic([&](int u, int v) { return int(source.alpha[row(sy + v) * source.w + column(sx + u)]); }, fx,
                         fy);
    });
    return true;
}

bool RotateColourToImageCentred(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (!HoldsColour(src.Format()) || !src.Pixels() || !dst.Pixels()) return false;
    RenderBilinear<true, false>(dst, Source(src), t, 0, 0, true);
    return true;
}

bool RotateAlphaToImageCentred(GImage& dst, const GImage& src, const GTransformParams& t) {
    if (!src.Alpha() || !dst.Alpha()) return false;
    RenderBilinear<false, true>(dst, Source(src), t, 0, 0, true);
    return true;
}

bool RotateIndexedToImage(GImage& dst, const GImage& src, const uint32_t* palette, const GTransformParams& t) {
    if (!palette || !src.Pixels() || !src.Alpha() || !dst.Pixels() || !dst.Alpha()) return false;
    const int sw = src.Width();
    const uint8_t* index = src.Pixels();
    // The four taps' colours are looked up first, then interpolated.
    const Source source(src);
    if (const blit::Kernels* k = TurnKernels()) {
        RenderBoxFast(*k, dst, SpanOf(source, blit::TurnPlanes::Indexed, palette), source.h, t, 0, 0, false);
        return true;
    }
    RenderBox<true, true>(dst, source, t, 0, 0, false, [&](int sx, int sy, int fx, int fy, uint8_t* c, uint8_t* a) {
        const uint8_t* p = index + sy * sw + sx;
        const uint32_t e00 = palette[p[0]], e01 = palette[p[1]];
        const uint32_t e10 = palette[p[sw]], e11 = palette[p[sw + 1]];
        for (int k = 0; k < 3; ++k) {
            const int shift = 8 * k;
            c[k] = uint8_t(Lerp2((e00 >> shift) & 255, (e01 >> shift) & 255, (e10 >> shift) & 255,
                                 (e11 >> shift) & 255, fx, fy));
        }
        *a = uint8_t(SampleAlpha(source, sx, sy, fx, fy));
    });
    return true;
}

void BlitAdditiveMasked(GImage& dst, const GImage& src, int x, int y, int alpha, const GRect* clip) {
    // The region of a mirror-0 masked blit; the rule in both forms.
    blit::Region r;
    if (!blit::SetupRegion(r, dst, src, x, y, 0, clip, blit::PixelPlane::Colour24, true)) return;
    blit::Draw(r, blit::Rule::AddMasked, nullptr, 0, alpha & 0xFF);
}

void InitSelfDrawnSprite(GSprite& sprite) {
    sprite.drawMode = GSprite::kDrawSelf;
    sprite.alpha = 255;
    sprite.prevFrame = GFixed::FromRaw(-256);
}

const GImage* FrameBitmap(const GSprite& sprite, const GSpriteBitmaps* store) {
    return store ? store->GetBitmap(sprite.BitmapIndex()) : nullptr;
}

GImage* CreateClearCache(int side, uint8_t format) {
    if (side > INT16_MAX) return nullptr;
    GImage* cache = GImage::Create(side, side, 0, format);
    if (!cache) return nullptr;
    if (GImagePlane* p = cache->GetPixelPlane()) std::memset(p->Data(), 0, p->Size());
    if (GImagePlane* p = cache->GetAlphaPlane()) std::memset(p->Data(), 255, p->Size());
    return cache;
}

bool SelfDrawnArea(const GSprite& sprite, const GImage& target, const GRect* clip, GRect& isect) {
    GRect c;
    target.GetRect(c);
    if (clip && !IntersectRects(c, c, *clip)) return false;
    return IntersectRects(isect, sprite.bounds, c);
}

void PlaceSelfDrawnBounds(GSprite& sprite, int left, int top, int w, int h) {
    int right = left + w - 2, bottom = top + h - 2;
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    sprite.bounds.Set(left, top, right, bottom);
}

GTransformSprite::GTransformSprite() {
    InitSelfDrawnSprite(*this);
    hotSpot = kHotCentre;
}

GTransformSprite::~GTransformSprite() { DeleteCache(); }

const GImage* GTransformSprite::Bitmap() const {
    const GImage* bitmap = FrameBitmap(*this, store);
    return bitmap && !GImage::FormatIsIndexed(bitmap->Format()) ? bitmap : nullptr;
}

void GTransformSprite::DeleteCache() {
    delete cache;
    cache = nullptr;
}

bool GTransformSprite::MakeCache(const GImage& bitmap) {
    float capacity = transform.scale * (transform.scaleX > transform.scaleY ? transform.scaleX : transform.scaleY);
    if (!(capacity > 1.0f)) capacity = 1.0f;
    cacheCapacity = capacity;
    const int w = bitmap.Width(), h = bitmap.Height();
    const uint32_t diagonal = IntSqrt(uint32_t(w * w + h * h));
    int side = Trunc((diagonal + 1) * static_cast<double>(capacity)) + 2;
    // The box must fit whatever the axis factors are.
    if (side < transform.BoxWidth()) side = transform.BoxWidth();
    if (side < transform.BoxHeight()) side = transform.BoxHeight();
    if (side > INT16_MAX) return false;
    const int format = bitmap.Format();
    cacheFormat = format == 12 ? 2 : format == 10 ? 3 : format;
    cache = CreateClearCache(side, uint8_t(cacheFormat));
    return cache != nullptr;
}

void GTransformSprite::UpdateBounds() {
    const int w = transform.BoxWidth(), h = transform.BoxHeight();
    const int x0 = ToInt(x), y0 = ToInt(y);
    int left = bounds.left, top = bounds.top;
    switch (hotSpot) {
        case kHotTopLeft: left = x0; top = y0; break;
        case kHotCentre: left = x0 - w / 2; top = y0 - h / 2; break;
        case kHotTopRight: left = x0 - w; top = y0; break;
        default: break;
    }
    PlaceSelfDrawnBounds(*this, left, top, w, h);
}

void GTransformSprite::Tick() {
    if (!visible && !prevVisible) return;
    angle = NormalisedAngle(angle);
    const bool newBitmap = GFixed::NotEqual(frame, prevFrame) || palette != prevPalette;
    const bool newTransform =
        angle != cachedAngle || scale != cachedScale || scaleX != cachedScaleX || scaleY != cachedScaleY;
    const bool moved = GFixed::NotEqual(x, prevX) || GFixed::NotEqual(y, prevY);
    // A frame naming no image (or one this sprite cannot read) keeps the
    // bounds and the cache as they were.
    const GImage* bitmap = newBitmap || newTransform || moved ? Bitmap() : nullptr;
    if (bitmap) {
        bool render = false;
        if (newBitmap) {
            DeleteCache();
            render = true;
        }
        if (newTransform || render) {
            ComputeTransform(transform, bitmap->Width(), bitmap->Height(), angle, scale, scaleX, scaleY, nullptr);
            render = true;
            // The renderer compares the frame with this: it redraws the old
            // and new bounds although frame and position stay.
            prevFrame = GFixed::FromRaw(-256);
        }
        UpdateBounds();
        if (useCache) {
            if (cache && (scale > cacheCapacity || transform.BoxWidth() > cache->Width() ||
                          transform.BoxHeight() > cache->Height())) {
                DeleteCache();
            }
            if (!cache && MakeCache(*bitmap)) render = true;
            if (cache && render) {
                if (bitmap->Format() == 10 || bitmap->Format() == 12) {
                    RotateIndexedToImage(*cache, *bitmap, palette, transform);
                } else {
                    RotateToImage(*cache, *bitmap, transform);
                }
            }
        }
    }
    prevPivotX = pivotX;
    prevPivotY = pivotY;
    cachedAngle = angle;
    cachedScale = scale;
    cachedScaleX = scaleX;
    cachedScaleY = scaleY;
}

void GTransformSprite::Draw(GImage* target, const GRect* clip) {
    const GImage* bitmap = Bitmap();
    GRect isect;
    if (!target || !bitmap || !SelfDrawnArea(*this, *target, clip, isect)) return;
    const int fx = x.Raw() & 255, fy = y.Raw() & 255;
    const int left = bounds.left, top = bounds.top;
    const bool masked = cacheFormat == 2 || cacheFormat == 3;

    if (useCache && cache) {
        if (subPixel && (fx || fy)) {
            if (!masked) return;
            if (alpha == 255) {
                BlitMaskedSubpixel(0, *target, *cache, left, top, fx, fy, &isect);
            } else {
                BlitMaskedTranslucentSubpixel(0, *target, *cache, left, top, fx, fy, alpha, &isect);
            }
        } else if (additive) {
            if (masked) BlitAdditiveMasked(*target, *cache, left, top, alpha, &isect);
        } else {
            switch (cacheFormat) {
                case 0: BlitOpaque(0, *target, *cache, left, top, &isect); break;
                case 1: BlitKeyed(0, *target, *cache, left, top, &isect); break;
                case 2:
                case 3:
                    if (alpha == 255) {
                        BlitMasked(0, *target, *cache, left, top, &isect);
                    } else {
                        BlitMaskedTranslucent(0, *target, *cache, left, top, alpha, &isect);
                    }
                    break;
                case 13: BlitGlow(0, *target, *cache, left, top, &isect); break;
                case 14: BlitShadow(0, *target, *cache, left, top, &isect); break;
                default: break;
            }
        }
        return;
    }
    if (angle != 0.0f || scale != 1.0f) {
        DrawRotated(*target, *bitmap, &isect, additive != 0);
        return;
    }
    DrawBitmapUnturned(*this, *target, *bitmap, isect);
}

void DrawBitmapUnturned(const GSprite& sprite, GImage& target, const GImage& bitmap, GRect isect) {
    const int left = sprite.bounds.left, top = sprite.bounds.top;
    // The bounds can reach one column and row past what the family may be
    // given.
    if (isect.right > isect.left) isect.right = int16_t(isect.right - 1);
    if (isect.bottom > isect.top) isect.bottom = int16_t(isect.bottom - 1);
    const int last = sprite.subPixel ? 2 : 1;
    if (isect.right > left + bitmap.Width() - last) isect.right = int16_t(left + bitmap.Width() - last);
    if (isect.bottom > top + bitmap.Height() - last) isect.bottom = int16_t(top + bitmap.Height() - last);
    if (isect.right < isect.left || isect.bottom < isect.top || sprite.mirror > 3) return;
    const int fx = sprite.x.Raw() & 255, fy = sprite.y.Raw() & 255;
    if (sprite.subPixel) {
        BlitMaskedTranslucentSubpixel(sprite.mirror, target, bitmap, left, top, fx, fy, sprite.alpha, &isect);
    } else {
        BlitMaskedTranslucent(sprite.mirror, target, bitmap, left, top, sprite.alpha, &isect);
    }
}

void GTransformSprite::DrawRotatedBlended(GImage& target, const GImage& bitmap, const GRect* clip) {
    DrawRotated(target, bitmap, clip, false);
}

void GTransformSprite::DrawRotatedAdditive(GImage& target, const GImage& bitmap, const GRect* clip) {
    DrawRotated(target, bitmap, clip, true);
}

void GTransformSprite::DrawRotated(GImage& target, const GImage& bitmap, const GRect* clip, bool add) {
    if (!bitmap.Pixels() || !bitmap.Alpha() || !HoldsColour(bitmap.Format()) || !target.Pixels()) return;
    GRect c;
    if (clip) {
        c = *clip;
    } else {
        target.GetRect(c);
    }
    DirectArea area{bounds.left, bounds.top, transform.box.left, transform.box.top, transform.BoxWidth(),
                    transform.BoxHeight()};
    if (!area.Clip(c)) return;
    uint8_t* origin = target.Pixels() + area.dy * target.Stride() + area.dx * 3;
    const int stride = target.Stride(), spriteAlpha = alpha;
    const int px = pivotX, py = pivotY;
    const Source src(bitmap);
    if (const blit::Kernels* k = TurnKernels()) {
        DrawRotatedFast(*k, origin, stride, src, area.bx - px, area.by - py, area.cols, area.rows, add);
        return;
    }
    // A pivot moves the turning centre; box and bounds stay.
    WalkInverse(transform, area.bx - px, area.by - py, area.cols, area.rows, src.w, src.h,
                [&](int j, int i, bool, int sx, int sy, int fx, int fy) {
                    DrawSample(src, sx + px, sy + py, fx, fy, spriteAlpha, add, origin + i * stride + j * 3);
                });
}

void GTransformSprite::DrawRotatedFast(const blit::Kernels& k, uint8_t* origin, int stride, const Source& src, int px,
                                       int py, int cols, int rows, bool add) {
    // The samples of a row's inside run, a chunk at a time, then the rule
    // over them: blended is MaskedBlend with the plane values as sampled,
    // added is AddMasked.
    uint8_t colour[3 * blit::kChunk], plane[blit::kChunk];
    blit::TurnSpan span = SpanOf(src, blit::TurnPlanes::ColourAlpha);
    span.dx = transform.cosInvX;
    span.dy = transform.sinInvY;
    // The pivot shifts the integer source position: in 16.16, the start.
    int32_t X, Y;
    SourcePosition(transform, px, py, X, Y);
    const int64_t shiftX = int64_t(pivotX) * 65536, shiftY = int64_t(pivotY) * 65536;
    for (int i = 0; i < rows; ++i, X += -transform.sinInvX, Y += transform.cosInvY) {
        int j0, j1;
        InsideRun(X + shiftX, Y + shiftY, span.dx, span.dy, cols, src.w, src.h, j0, j1);
        uint8_t* row = origin + int64_t(i) * stride;
        for (int j = j0; j < j1; j += blit::kChunk) {
            const int n = std::min(j1 - j, blit::kChunk);
            span.x = int32_t(X + shiftX + int64_t(j) * span.dx);
            span.y = int32_t(Y + shiftY + int64_t(j) * span.dy);
            k.turn(span, n, colour, plane);
            uint8_t* d = row + 3 * j;
            if (add)
                k.addWide(d, colour, plane, blit::Transparency(alpha), n);
            else
                k.maskedBlend(d, colour, plane, alpha, n);
        }
    }
}
