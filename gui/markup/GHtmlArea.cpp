/*
 * Draws markup content (lines, frames, text and named bitmaps) into a shared 24-bit image with an
 * alpha plane, inside an area placed at m_position with size m_size. Callers give coordinates
 * relative to the area; each method adds m_position and clips to the area, to the optional m_clip
 * (already in image coordinates), to any per-call clip and to the image itself, using the
 * int-based Box so the sums cannot wrap. In the alpha plane 0 is opaque and 255 transparent,
 * matching the TrueType blit and ClearRows. Text goes either to the TrueType font or to the older
 * strip font, as GHtmlFont's kind decides.
 */
#include "gui/markup/GHtmlArea.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "graphics/GFill.h"
#include "gui/fonts/GOldFont.h"
#include "gui/fonts/GTtfFont.h"
#include "gui/markup/GHtmlFont.h"

namespace {

// A rectangle with inclusive edges in plain ints, so that far-off
// coordinates never wrap while they are clipped.
struct Box {
    int left, top, right, bottom;

    static Box Of(const GRect& r) { return {r.left, r.top, r.right, r.bottom}; }
    Box Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Keeps the common part; false when there is none.
    bool Meet(const Box& o) {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        right = std::min(right, o.right);
        bottom = std::min(bottom, o.bottom);
        return left <= right && top <= bottom;
    }
    bool Inside(const Box& o) const {
        return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
    }
};

// Width 100 gives right edge 99, since the edges are inclusive.
Box ImageBox(const GImage& image) { return {0, 0, image.Width() - 1, image.Height() - 1}; }

void PutPixel(uint8_t* p, uint32_t colour) {
    p[0] = uint8_t(colour);
    p[1] = uint8_t(colour >> 8);
    p[2] = uint8_t(colour >> 16);
}

}  // namespace

// Width and height are cut to int16_t, the type of m_size.
GHtmlArea::GHtmlArea(int width, int height, GBitmapStore* store, GHtmlFont* font)
    : m_size(int16_t(width), int16_t(height)), m_font(font), m_store(store) {}

void GHtmlArea::MeasureText(const char* text, int* width, int* height) {
    *width = *height = 0;
    if (m_font) m_font->MeasureText(text, width, height);
}

int GHtmlArea::GetCharWidth(char character) { return m_font ? m_font->GetCharWidth(character) : 0; }

// The area in image coordinates, cut by m_clip and the image bounds; false with no image or when
// nothing remains, in which case out is left untouched.
bool GHtmlArea::Limit(GRect* out) const {
    if (!m_image) return false;
    Box box{m_position.x, m_position.y, m_position.x + m_size.x - 1, m_position.y + m_size.y - 1};
    if (m_clip && !box.Meet(Box::Of(*m_clip))) return false;
    if (!box.Meet(ImageBox(*m_image))) return false;
    out->Set(box.left, box.top, box.right, box.bottom);
    return true;
}

// Takes image coordinates and draws only horizontal or vertical lines; any other line plots
// nothing. Opaque lines also set the covered alpha to 0.
void GHtmlArea::PlotAxisLine(int x1, int y1, int x2, int y2, const GRect& limit, uint32_t colour, bool opaque) {
    // Sorting by y lets the vertical branch run from y1 to y2 without a min/max.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    uint8_t* pixels = m_image->Pixels();
    uint8_t* alpha = opaque ? m_image->Alpha() : nullptr;
    const int stride = m_image->Stride();
    const int width = m_image->Width();
    if (!pixels) return;
    if (y1 == y2) {
        if (y1 < limit.top || y1 > limit.bottom) return;
        const int from = std::max<int>(limit.left, std::min(x1, x2));
        const int to = std::min<int>(std::max(x1, x2), limit.right);
        if (from > to) return;
        uint8_t* p = pixels + size_t(y1) * stride + size_t(from) * 3;
        for (int x = from; x <= to; ++x, p += 3) PutPixel(p, colour);
        if (alpha) std::memset(alpha + size_t(y1) * width + from, 0, size_t(to - from + 1));
    } else if (x1 == x2) {
        if (x1 < limit.left || x1 > limit.right) return;
        const int from = std::max<int>(limit.top, y1);
        const int to = std::min<int>(y2, limit.bottom);
        // When the line lies wholly above or below the limit, from exceeds to and the loop does
        // not run.
        for (int y = from; y <= to; ++y) {
            PutPixel(pixels + size_t(y) * stride + size_t(x1) * 3, colour);
            if (alpha) alpha[size_t(y) * width + x1] = 0;
        }
    }
}

// The clip is in area coordinates. For example x1 = x2 = 5, y1 = 10, y2 = -3 with clip top 0 and
// bottom 7 draws y 0 through 7.
void GHtmlArea::DrawAxisLine(int x1, int y1, int x2, int y2, const GRect& clip, uint32_t colour) {
    if (x1 == x2) {
        if (x1 < clip.left || x1 > clip.right) return;
        const int lo = std::max<int>(std::min(y1, y2), clip.top);
        const int hi = std::min<int>(std::max(y1, y2), clip.bottom);
        if (lo > hi) return;  // wholly outside the clip
        y1 = lo;
        y2 = hi;
    } else if (y1 == y2) {
        if (y1 < clip.top || y1 > clip.bottom) return;
        const int lo = std::max<int>(std::min(x1, x2), clip.left);
        const int hi = std::min<int>(std::max(x1, x2), clip.right);
        if (lo > hi) return;
        x1 = lo;
        x2 = hi;
    } else {
        return;
    }
    // The per-call clip has already cut the line; Limit adds m_clip and the image bounds after the
    // move to image coordinates.
    GRect limit;
    if (!Limit(&limit)) return;
    PlotAxisLine(x1 + m_position.x, y1 + m_position.y, x2 + m_position.x, y2 + m_position.y, limit, colour, true);
}

void GHtmlArea::DrawFrame(int x1, int y1, int x2, int y2, const GRect& clip, uint32_t colour) {
    Box box = Box::Of(clip);
    // m_clip is moved back into area coordinates so that it can meet the per-call clip before the
    // edges are drawn.
    if (m_clip && !box.Meet(Box::Of(*m_clip).Moved(-m_position.x, -m_position.y))) return;
    GRect met;
    met.Set(box.left, box.top, box.right, box.bottom);
    // Each corner pixel is drawn by two of the edges; the writes are identical.
    DrawAxisLine(x1, y1, x2, y1, met, colour);
    DrawAxisLine(x1, y1, x1, y2, met, colour);
    DrawAxisLine(x1, y2, x2, y2, met, colour);
    DrawAxisLine(x2, y1, x2, y2, met, colour);
}

// An outline clipped only by the area, m_clip and the image; unlike DrawFrame, it leaves the alpha
// plane alone.
void GHtmlArea::DrawRect(int x1, int y1, int x2, int y2, uint32_t colour) {
    GRect limit;
    if (!Limit(&limit)) return;
    const int dx = m_position.x, dy = m_position.y;
    PlotAxisLine(x1 + dx, y1 + dy, x2 + dx, y1 + dy, limit, colour, false);
    PlotAxisLine(x1 + dx, y1 + dy, x1 + dx, y2 + dy, limit, colour, false);
    PlotAxisLine(x1 + dx, y2 + dy, x2 + dx, y2 + dy, limit, colour, false);
    PlotAxisLine(x2 + dx, y1 + dy, x2 + dx, y2 + dy, limit, colour, false);
}

// Draws only axis-aligned lines, through PlotAxisLine, without touching alpha.
void GHtmlArea::DrawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    GRect limit;
    if (!Limit(&limit)) return;
    PlotAxisLine(x1 + m_position.x, y1 + m_position.y, x2 + m_position.x, y2 + m_position.y, limit, colour, false);
}

void GHtmlArea::DrawText(const char* text, int x, int y, const GRect* clip) {
    // A null text gets length 0, which the other overload rejects.
    DrawText(text, text ? uint32_t(std::strlen(text)) : 0, x, y, clip);
}

void GHtmlArea::DrawText(const char* text, uint32_t length, int x, int y, const GRect* clip) {
    if (!m_image || !m_font || !text || length == 0 || !*text) return;
    x += m_position.x;
    y += m_position.y;
    Box limit = ImageBox(*m_image);
    // Records whether any clip was given, so that TrueType text without one is drawn unclipped;
    // its blit still stops at the image edges.
    bool clipped = false;
    if (clip) {
        if (!limit.Meet(Box::Of(*clip).Moved(m_position.x, m_position.y))) return;
        clipped = true;
    }
    if (m_clip) {
        if (!limit.Meet(Box::Of(*m_clip))) return;
        clipped = true;
    }
    if (m_font->GetKind() == GHtmlFont::kTrueType) {
        GRect rect;
        rect.Set(limit.left, limit.top, limit.right, limit.bottom);
        DrawTtfText(text, length, x, y, clipped ? &rect : nullptr);
        return;
    }
    const GOldFont* font = m_font->GetOldFont();
    if (!font) return;
    // The strip font reads a NUL-terminated string, so the text is cut at its first NUL within
    // length.
    const void* end = std::memchr(text, 0, length);
    const std::string narrow(text, end ? size_t(static_cast<const char*>(end) - text) : size_t(length));
    // Strip fonts take their clip with the right and bottom edges excluded.
    const GRect stripClip(int16_t(limit.left), int16_t(limit.top), int16_t(limit.right + 1), int16_t(limit.bottom + 1));
    font->DrawText(m_image, x, y, narrow.c_str(), m_font->GetColor(), clipped ? &stripClip : nullptr);
}

// TrueType glyphs are drawn straight into the image when they cannot reach
// past the clip; a text that crosses it is drawn into a copy of the clipped
// part of its box, which then goes back into the image.
void GHtmlArea::DrawTtfText(const char* text, uint32_t length, int x, int y, const GRect* clip) {
    GTtfFont* font = m_font->GetTtfFont();
    // Only formats 2 and 3 carry the alpha plane that the TrueType blit writes.
    if (!font || (m_image->Format() != 2 && m_image->Format() != 3)) return;
    const char16_t* wide = m_font->Wide(text, length);
    const int size = m_font->GetSize();
    const uint32_t colour = m_font->GetColor();
    if (!clip) {
        font->DrawString(wide, m_image, size, colour, x, y);
        return;
    }
    int width = 0, height = 0;
    font->MeasureString(wide, size, &width, &height);
    // Glyphs stay within an em of the measured box (bearings, accents and
    // slanted overhangs included).
    const int margin = std::abs(size) * 4 / 3 + 2;
    Box box{x - margin, y - margin, x + width + margin, y + height + margin};
    const Box limit = Box::Of(*clip);
    // A box that fits inside the clip cannot put a glyph past it, so no copy is needed.
    if (box.Inside(limit)) {
        font->DrawString(wide, m_image, size, colour, x, y);
        return;
    }
    // The limit is within the image, because DrawText met it with the image box, so the rows
    // copied below stay inside the image.
    if (!box.Meet(limit)) return;
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    // The scratch's own edges do the clipping: glyph pixels outside it are dropped by the blit.
    std::unique_ptr<GImage> scratch(GImage::Create(w, h, 0, 2));
    if (!scratch || !scratch->Pixels() || !scratch->Alpha()) return;
    uint8_t* pixels = m_image->Pixels();
    uint8_t* alpha = m_image->Alpha();
    const int stride = m_image->Stride(), imageWidth = m_image->Width();
    for (int row = 0; row < h; ++row) {
        std::memcpy(scratch->Pixels() + size_t(row) * scratch->Stride(),
                    pixels + size_t(box.top + row) * stride + size_t(box.left) * 3, size_t(w) * 3);
        // Alpha rows are packed at the image width, with no stride of their own.
        std::memcpy(scratch->Alpha() + size_t(row) * w, alpha + size_t(box.top + row) * imageWidth + box.left,
                    size_t(w));
    }
    // The origin is shifted by the box corner, so the glyphs land where they would in the image.
    font->DrawString(wide, scratch.get(), size, colour, x - box.left, y - box.top);
    for (int row = 0; row < h; ++row) {
        std::memcpy(pixels + size_t(box.top + row) * stride + size_t(box.left) * 3,
                    scratch->Pixels() + size_t(row) * scratch->Stride(), size_t(w) * 3);
        std::memcpy(alpha + size_t(box.top + row) * imageWidth + box.left, scratch->Alpha() + size_t(row) * w,
                    size_t(w));
    }
}

// A linear search by exact name over the store's first GetImageCount bitmaps.
GImage* GHtmlArea::FindImage(const char* name) {
    if (!m_store || !name || !*name) return nullptr;
    for (int i = 0, n = m_store->GetImageCount(); i < n; ++i) {
        GImage* image = m_store->GetBitmap(i);
        if (image && std::strcmp(image->Name(), name) == 0) return image;
    }
    // Each missing name is logged once per area; null or empty names return without a log line.
    if (m_reported.insert(name).second)
        GDefaultHtmlLog::Instance().Error("Markup text: no bitmap %s; drawn as nothing", name);
    return nullptr;
}

int GHtmlArea::GetImageWidth(const char* name) {
    const GImage* image = FindImage(name);
    return image ? image->Width() : 0;
}

int GHtmlArea::GetImageHeight(const char* name) {
    const GImage* image = FindImage(name);
    return image ? image->Height() : 0;
}

void GHtmlArea::DrawImage(const char* name, int x, int y, const GRect* clip) {
    if (!m_image) return;
    const GImage* bitmap = FindImage(name);
    if (!bitmap) return;
    x += m_position.x;
    y += m_position.y;
    // The bitmap's full box in image coordinates, later cut to the part that will be drawn.
    Box visible{x, y, x + bitmap->Width() - 1, y + bitmap->Height() - 1};
    if (m_clip && !visible.Meet(Box::Of(*m_clip))) return;
    // The per-call clip is in area coordinates; without one the whole area is the limit.
    const Box limit = clip ? Box::Of(*clip) : Box{0, 0, m_size.x - 1, m_size.y - 1};
    if (!visible.Meet(limit.Moved(m_position.x, m_position.y)) || !visible.Meet(ImageBox(*m_image))) return;

    // The covered alpha is copied from the bitmap, or set to 0 (opaque) when the bitmap has none.
    if (uint8_t* alpha = m_image->Alpha()) {
        const uint8_t* source = bitmap->Alpha();
        const size_t span = size_t(visible.right - visible.left + 1);
        for (int row = visible.top; row <= visible.bottom; ++row) {
            uint8_t* to = alpha + size_t(row) * m_image->Width() + visible.left;
            if (source) {
                // Row and column offsets are taken from the bitmap's origin (x, y), so a clipped
                // left or top edge skips the hidden source pixels.
                std::memcpy(to, source + size_t(row - y) * bitmap->Width() + (visible.left - x), span);
            } else {
                std::memset(to, 0, span);
            }
        }
    }
    GRect rect;
    rect.Set(visible.left, visible.top, visible.right, visible.bottom);
    // The bitmap's format chooses the blit, each one given the visible rectangle.
    switch (bitmap->Format()) {
    case 0: BlitOpaque(0, *m_image, *bitmap, x, y, &rect); break;
    case 1: BlitKeyed(0, *m_image, *bitmap, x, y, &rect); break;
    case 2: BlitMasked(0, *m_image, *bitmap, x, y, &rect); break;
    case 14: BlitShadow(0, *m_image, *bitmap, x, y, &rect); break;
    default: break;
    }
}

void GHtmlArea::FillArea(uint32_t colour) {
    if (!m_image) return;
    ::FillRect(*m_image, colour,
               GRect(m_position.x, m_position.y, int16_t(m_position.x + m_size.x - 1),
                     int16_t(m_position.y + m_size.y - 1)));
}

void GHtmlArea::FillRect(const GRect& rect, uint32_t colour) {
    if (!m_image) return;
    Box box = Box::Of(rect);
    // The rect is in area coordinates and is first cut to the area, then moved and met with
    // m_clip.
    if (!box.Meet({0, 0, m_size.x - 1, m_size.y - 1})) return;
    box = box.Moved(m_position.x, m_position.y);
    if (m_clip && !box.Meet(Box::Of(*m_clip))) return;
    GRect fill;
    fill.Set(box.left, box.top, box.right, box.bottom);
    ::FillRect(*m_image, colour, fill);
}

// Shifts every row of the whole image, not just the area; a positive dy moves the content down.
// With height 100 and dy 10, rows 0 to 89 move to 10 to 99.
void GHtmlArea::ScrollImage(int dy) {
    if (!m_image || dy == 0) return;
    const int height = m_image->Height();
    const int step = std::abs(dy);
    // A shift of the full height or more moves nothing and leaves the image as it was.
    if (step >= height) return;
    const int keep = height - step;
    const int from = dy > 0 ? 0 : step, to = dy > 0 ? step : 0;
    if (uint8_t* pixels = m_image->Pixels()) {
        const size_t stride = size_t(m_image->Stride());
        // memmove, because the source and target rows overlap. The rows left uncovered keep their
        // old content.
        std::memmove(pixels + to * stride, pixels + from * stride, size_t(keep) * stride);
    }
    if (uint8_t* alpha = m_image->Alpha()) {
        const size_t width = size_t(m_image->Width());
        std::memmove(alpha + to * width, alpha + from * width, size_t(keep) * width);
    }
}

// Only the rect's top and bottom are used: whole image rows are cleared, clamped to the image
// height.
void GHtmlArea::ClearRows(const GRect& rect) {
    if (!m_image) return;
    const int top = std::max<int>(rect.top, 0);
    const int bottom = std::min<int>(rect.bottom, m_image->Height() - 1);
    if (top > bottom) return;
    const size_t rows = size_t(bottom - top + 1);
    if (uint8_t* pixels = m_image->Pixels())
        std::memset(pixels + size_t(top) * m_image->Stride(), 0, rows * size_t(m_image->Stride()));
    if (uint8_t* alpha = m_image->Alpha())
        std::memset(alpha + size_t(top) * m_image->Width(), 255, rows * size_t(m_image->Width()));
}
