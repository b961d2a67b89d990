/*
 * Draws level pictures on an RGB canvas of floats that is paired with a coverage mask of the same
 * size. Shapes are first marked into the mask, each pixel keeping the greatest coverage any shape
 * gave it. Composite then blends one colour through the mask and clears it, so several shapes
 * marked in a row are painted in a single pass without doubling their overlaps. Stroke and Disc do
 * that clear, mark and composite in one call. Paste box-shrinks another canvas into this one, and
 * Bgr and WriteJpeg turn the floats into bytes. DrawLevelTrack uses these calls to draw a field's
 * barriers, paths, cover gaps, holes and shooter places, either as a coloured preview map or as a
 * background.
 */
#include "tools/LevelCanvas.h"

#include <algorithm>
#include <cmath>

#include "game/play/GLevelFormat.h"
#include "graphics/GImageLoaders.h"
#include "tools/VerbImageSource.h"

namespace {
// Takes one 8-bit channel from 0xRRGGBB: shift 16 gives red, 8 green and 0 blue.
float Channel(uint32_t rgb, int shift) { return float((rgb >> shift) & 255); }
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, const LevelPoint& a, const LevelPoint& b) {
    // Projects p onto the line, clamps the result to the segment, and for a zero-length segment
    // measures to a. For example p (5,5), a (0,0) and b (10,0) give t = 0.5 and a distance of 5.
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = Clamp01(t);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}
}  // namespace

// Three floats per pixel in R, G, B order and one mask float per pixel; both start at zero, so the
// canvas is black and the mask is empty.
LevelCanvas::LevelCanvas(int width, int height)
    : m_w(width), m_h(height), m_rgb(size_t(width) * height * 3, 0), m_mask(size_t(width) * height, 0) {}

void LevelCanvas::Gradient(uint32_t top, uint32_t bottom) {
    for (int y = 0; y < m_h; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row; a canvas one row high takes the top
        // colour.
        const float t = m_h > 1 ? float(y) / float(m_h - 1) : 0;
        for (int x = 0; x < m_w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                m_rgb[(size_t(y) * m_w + x) * 3 + c] = Channel(top, shift) + (Channel(bottom, shift) - Channel(top, shift)) * t;
            }
    }
}

void LevelCanvas::Texture(int kind, uint32_t seed) {
    // A linear congruential generator: every call moves the seed on and returns bits 8 to 23, so
    // the same seed always gives the same texture and sparkles.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    // The phase comes from the first draw, in radians; only the waves and rings use it.
    const float phase = float(next() % 360) * 3.14159265f / 180;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            float k = 1;
            // Only the low two bits choose the pattern, so a kind of 4 draws the same as 0.
            switch (kind & 3) {
                case 0:  // diagonal weave
                    // The 8000 keeps x - y positive for the division and modulo on any canvas up
                    // to 8000 pixels tall.
                    k = ((x + y) / 8 + (x - y + 8000) / 8) % 2 ? 1.05f : 0.97f;
                    break;
                case 1:  // soft waves
                    k = 1 + 0.06f * std::sin(x * 0.035f + std::sin(y * 0.02f + phase) * 2);
                    break;
                case 2:  // tiles
                    k = (x % 50 < 2 || y % 50 < 2) ? 0.9f : 1.02f;
                    break;
                default:  // rings
                    // The rings are centred on (400, 300) whatever the canvas size.
                    k = 1 + 0.05f * std::sin(std::hypot(x - 400.0f, y - 300.0f) * 0.09f + phase);
                    break;
            }
            for (int c = 0; c < 3; ++c) {
                float& v = m_rgb[(size_t(y) * m_w + x) * 3 + c];
                // The pattern scales the colour and is capped at 255.
                v = std::min(255.0f, v * k);
            }
        }
    // Scattered sparkles.
    for (int i = 0; i < 70; ++i) {
        // The sparkles take their draws from the same generator after the phase, so their
        // placement depends on that order.
        const float x = float(next() % uint32_t(m_w)), y = float(next() % uint32_t(m_h));
        // Radius 1 to 3 and opacity 0.08 to 0.17, in white.
        Disc(x, y, 1.0f + float(next() % 3), 0xFFFFFF, 0.08f + float(next() % 10) / 100);
    }
}

void LevelCanvas::ClearMask() { std::fill(m_mask.begin(), m_mask.end(), 0.0f); }

// Each segment is checked only inside its box widened by half the width plus one pixel and clipped
// to the canvas. Coverage falls off over one pixel at the edge: at width 6 a pixel centre 2.5 away
// gets 1, one 3 away gets 0.5 and one 3.5 away gets 0. A line of fewer than two points marks
// nothing.
void LevelCanvas::MaskStroke(const std::vector<LevelPoint>& line, float width) {
    const float half = width / 2;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const LevelPoint &a = line[i], &b = line[i + 1];
        const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - half - 1)));
        const int x1 = std::min(m_w - 1, int(std::ceil(std::max(a.x, b.x) + half + 1)));
        const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - half - 1)));
        const int y1 = std::min(m_h - 1, int(std::ceil(std::max(a.y, b.y) + half + 1)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float cover = Clamp01(half - SegmentDistance(x + 0.5f, y + 0.5f, a, b) + 0.5f);
                float& m = m_mask[size_t(y) * m_w + x];
                // Taking the maximum keeps the joints between segments from adding up to more than
                // full coverage.
                m = std::max(m, cover);
            }
    }
}

void LevelCanvas::MaskDisc(float cx, float cy, float r) {
    const int x0 = std::max(0, int(cx - r - 1)), x1 = std::min(m_w - 1, int(cx + r + 1));
    const int y0 = std::max(0, int(cy - r - 1)), y1 = std::min(m_h - 1, int(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The same one-pixel soft edge as a stroke, measured from the pixel centre.
            const float cover = Clamp01(r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f);
            float& m = m_mask[size_t(y) * m_w + x];
            m = std::max(m, cover);
        }
}

// Fills the pixels whose centres fall inside the triangle, with hard edges and no soft border.
void LevelCanvas::MaskTriangle(const LevelPoint& a, const LevelPoint& b, const LevelPoint& c) {
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(m_w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(m_h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    auto edge = [](const LevelPoint& p, const LevelPoint& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float e0 = edge(a, b, px, py), e1 = edge(b, c, px, py), e2 = edge(c, a, px, py);
            // All three edge values with the same sign means inside, so the triangle is filled
            // whichever way its corners wind.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) m_mask[size_t(y) * m_w + x] = 1;
        }
}

void LevelCanvas::Blend(size_t i, uint32_t rgb, float a) {
    for (int c = 0; c < 3; ++c) {
        float& v = m_rgb[i * 3 + c];
        // Moves each channel a fraction a of the way towards the colour; a = 1 replaces it.
        v += (Channel(rgb, 16 - 8 * c) - v) * a;
    }
}

// Only pixels with some coverage are touched, each weighted by its coverage times the opacity; the
// mask is cleared afterwards, so the next shape starts empty.
void LevelCanvas::Composite(uint32_t rgb, float opacity) {
    for (size_t i = 0; i < m_mask.size(); ++i)
        if (m_mask[i] > 0) Blend(i, rgb, m_mask[i] * opacity);
    ClearMask();
}

void LevelCanvas::Stroke(const std::vector<LevelPoint>& line, float width, uint32_t rgb, float opacity) {
    // Clearing first keeps marks left by earlier Mask calls out of this stroke.
    ClearMask();
    MaskStroke(line, width);
    Composite(rgb, opacity);
}

void LevelCanvas::Disc(float cx, float cy, float r, uint32_t rgb, float opacity) {
    ClearMask();
    MaskDisc(cx, cy, r);
    Composite(rgb, opacity);
}

// Each target pixel is the average of a factor by factor block of the source, and source pixels
// beyond a whole block are dropped. For example factor 2 turns an 800 x 600 canvas into a 400 x
// 300 tile at (x, y); target pixels outside this canvas are skipped.
void LevelCanvas::Paste(const LevelCanvas& source, int factor, int x, int y) {
    const int w = source.m_w / factor, h = source.m_h / factor;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            const int dx = x + tx, dy = y + ty;
            if (dx < 0 || dy < 0 || dx >= m_w || dy >= m_h) continue;
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int sy = 0; sy < factor; ++sy)
                    for (int sx = 0; sx < factor; ++sx)
                        sum += source.m_rgb[(size_t(ty * factor + sy) * source.m_w + tx * factor + sx) * 3 + c];
                m_rgb[(size_t(dy) * m_w + dx) * 3 + c] = sum / float(factor * factor);
            }
        }
}

std::vector<uint8_t> LevelCanvas::Bgr() const {
    std::vector<uint8_t> out(size_t(m_w) * m_h * 3);
    for (size_t i = 0; i < size_t(m_w) * m_h; ++i)
        for (int c = 0; c < 3; ++c) out[i * 3 + c] = uint8_t(std::lround(std::min(255.0f, std::max(0.0f, m_rgb[i * 3 + 2 - c]))));
    return out;
}

bool LevelCanvas::WriteJpeg(const std::string& path) const {
    const std::vector<uint8_t> bgr = Bgr();
    std::vector<uint8_t> jpeg;
    // When the encoding fails, nothing is written and the result is false; the write's own result
    // is returned otherwise.
    return EncodeJpeg(bgr.data(), m_w, m_h, size_t(m_w) * 3, 90, true, &jpeg) && WriteToolFile(path, jpeg);
}

// ---- level tracks -------------------------------------------------------------------

std::vector<float> LevelCoverPositions(const std::vector<int>& coverList, const GFieldFile& field, size_t path) {
    // coverList[0] holds the number of paths, and the remaining entries are shared out evenly
    // among them; any left over from an uneven split belong to no path. A position counts from the
    // end of the queue segment, so the queue length is added to turn it into a distance along the
    // whole path. In the test's list {1, c1, c2}, path 0 gets c1 + 160 and c2 + 160. An empty
    // list, a count of zero or less, or a path beyond either count gives no positions.
    std::vector<float> at;
    if (coverList.empty() || coverList[0] <= 0 || path >= size_t(coverList[0]) || path >= field.paths.size())
        return at;
    const size_t share = (coverList.size() - 1) / size_t(coverList[0]);
    const float queue = field.paths[path].segments.front().length;
    for (size_t j = 0; j < share; ++j) {
        const size_t i = 1 + path * share + j;
        if (i < coverList.size()) at.push_back(float(coverList[i]) + queue);
    }
    return at;
}

namespace {

// True when an odd number of cover positions lie beyond d.
bool Covered(const std::vector<float>& covers, float d) {
    // The positions work as alternating starts and ends: with covers {a, b} and a < b, d before a
    // flips twice and is open, d from a up to b flips once and is covered, and d from b on is open
    // again. Their order in the list does not matter.
    bool covered = false;
    for (float p : covers)
        if (d < p) covered = !covered;
    return covered;
}

// The preview takes these by path index, starting over after every fourth path.
const uint32_t kPathColours[] = {0xFF9A3C, 0x3CD2FF, 0xB4FF5A, 0xFF5AC8};

}  // namespace

void DrawLevelTrack(LevelCanvas& canvas, const GFieldFile& field, const std::vector<int>& coverList,
                    const LevelTrackStyle& style) {
    for (const GFieldBarrier& b : field.barriers) {
        // All of a barrier's triangles go into one mask and one composite, then the outline is
        // closed by repeating its first point.
        canvas.ClearMask();
        for (const GFieldTriangle& t : b.triangles)
            canvas.MaskTriangle({float(t.v[0]), float(t.v[1])}, {float(t.v[2]), float(t.v[3])},
                                {float(t.v[4]), float(t.v[5])});
        canvas.Composite(style.stone, style.preview ? 0.8f : 0.95f);
        std::vector<LevelPoint> outline;
        for (const GFieldPoint& p : b.points) outline.push_back({float(p.x), float(p.y)});
        if (!outline.empty()) outline.push_back(outline.front());
        canvas.Stroke(outline, 3, style.groove, 0.6f);
    }
    for (size_t pi = 0; pi < field.paths.size(); ++pi) {
        const GFieldPath& path = field.paths[pi];
        const std::vector<float> covers = LevelCoverPositions(coverList, field, pi);
        // Runs of visible line, cut where covers begin and end; the queue
        // segment stays out of the background.
        std::vector<std::vector<LevelPoint>> open(1), hidden(1);
        // The preview starts at segment 0, but the background leaves out the queue segment.
        for (size_t si = style.preview ? 0 : 1; si < path.segments.size(); ++si) {
            const GFieldSegment& s = path.segments[si];
            // A sample about every 4 pixels and at least one step; each segment's last sample
            // lands on the next segment's start.
            const int steps = std::max(1, int(s.length / 4));
            for (int k = 0; k <= steps; ++k) {
                const float along = s.length * float(k) / float(steps);
                const LevelPoint p{s.startX + s.dirX * along, s.startY + s.dirY * along};
                const bool covered = Covered(covers, s.startDistance + along);
                std::vector<std::vector<LevelPoint>>& runs = covered ? hidden : open;
                std::vector<std::vector<LevelPoint>>& other = covered ? open : hidden;
                // When the line passes from open to covered or back, a fresh run is started in the
                // other list, so each run holds one unbroken stretch; empty or one-point runs mark
                // nothing.
                if (!other.back().empty()) other.emplace_back();
                runs.back().push_back(p);
            }
        }
        if (style.preview) {
            const uint32_t colour = kPathColours[pi % 4];
            canvas.ClearMask();
            // All open runs share one mask, so where they touch the colour is not laid on twice.
            for (const auto& run : open) canvas.MaskStroke(run, 6);
            canvas.Composite(colour, 1);
            // Covered stretches dashed.
            for (const auto& run : hidden)
                for (size_t k = 0; k + 1 < run.size(); k += 6) {
                    // Each dash takes four samples, and the next dash starts six samples on.
                    std::vector<LevelPoint> dash(run.begin() + long(k), run.begin() + long(std::min(run.size(), k + 4)));
                    canvas.Stroke(dash, 3, colour, 0.8f);
                }
            // The queue segment dim, and chevrons every 120 pixels.
            const GFieldSegment& q = path.segments.front();
            canvas.Stroke({{q.startX, q.startY}, {q.startX + q.dirX * q.length, q.startY + q.dirY * q.length}}, 6, 0x404040, 0.8f);
            for (size_t si = 1; si < path.segments.size(); ++si) {
                const GFieldSegment& s = path.segments[si];
                // Chevrons fall on every multiple of 120 in path distance, starting with the first
                // one at or after the segment's start: a segment starting at 160 gets its first
                // chevron at 240. Each chevron has its tip on the line and two arms reaching 10
                // back along the line and 7 out to either side.
                const float first = std::ceil(s.startDistance / 120) * 120;
                for (float d = first; d < s.startDistance + s.length; d += 120) {
                    const float along = d - s.startDistance;
                    const float x = s.startX + s.dirX * along, y = s.startY + s.dirY * along;
                    const float bx = x - s.dirX * 10, by = y - s.dirY * 10;
                    canvas.Stroke({{bx - s.dirY * 7, by + s.dirX * 7}, {x, y}, {bx + s.dirY * 7, by - s.dirX * 7}}, 3,
                                  0xFFFFFF, 0.9f);
                }
            }
            // A protection point of 0 means none. Because each segment's range includes its start
            // but not its end, the point gets a single disc unless it lies at the very end of the
            // path.
            if (path.protectionPoint > 0)
                for (const GFieldSegment& s : path.segments)
                    if (path.protectionPoint >= s.startDistance && path.protectionPoint < s.startDistance + s.length) {
                        const float along = path.protectionPoint - s.startDistance;
                        canvas.Disc(s.startX + s.dirX * along, s.startY + s.dirY * along, 7, 0xFFF060, 1);
                    }
        } else {
            // Four passes, each narrower one composited on top of the one before: a wide groove,
            // the bed, a soft shine and a thin groove line along the middle.
            canvas.ClearMask();
            for (const auto& run : open) canvas.MaskStroke(run, 46);
            canvas.Composite(style.groove, 0.45f);
            for (const auto& run : open) canvas.MaskStroke(run, 36);
            canvas.Composite(style.bed, 0.85f);
            for (const auto& run : open) canvas.MaskStroke(run, 20);
            canvas.Composite(style.shine, 0.12f);
            for (const auto& run : open) canvas.MaskStroke(run, 4);
            canvas.Composite(style.groove, 0.18f);
        }
    }
    // Holes are stored by the top-left corner of their pictures, so adding 32 gives the centre.
    const float h = 32;  // the hole pictures are 64 x 64
    for (const GFieldHole& hole : field.holes) {
        if (style.preview) {
            canvas.Disc(float(hole.x) + h, float(hole.y) + h, 22, 0xE03030, 1);
            canvas.Disc(float(hole.x) + h, float(hole.y) + h, 14, 0x200000, 1);
        } else {
            canvas.Disc(float(hole.x) + h, float(hole.y) + h, 34, style.groove, 0.6f);
            canvas.Disc(float(hole.x) + h, float(hole.y) + h, 27, 0x000000, 0.85f);
        }
    }
    const GFieldShooter& gun = field.shooter;
    std::vector<GFieldPlace> places = gun.extra;
    // The main place goes first so that in the preview it gets the larger disc.
    if (gun.hasMain) places.insert(places.begin(), gun.main);
    for (size_t i = 0; i < places.size(); ++i) {
        const float x = float(places[i].x), y = float(places[i].y);
        if (style.preview)
            canvas.Disc(x, y, i == 0 ? 10.0f : 6.0f, 0xFFFFFF, 1);
        else
            canvas.Disc(x, y, 30, style.shine, 0.12f);
    }
}
