#pragma once
// A small picture for the level verbs: soft-edged strokes, discs and
// triangles painted over a colour field, written as JPEG. Shapes are
// gathered into a coverage mask first and laid down once, so that a
// polyline's joints do not paint twice.
#include <cstdint>
#include <string>
#include <vector>

struct LevelPoint {
    float x = 0, y = 0;
};

class LevelCanvas {
public:
    LevelCanvas(int width, int height);
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // A vertical blend from top to bottom (0xRRGGBB).
    void Gradient(uint32_t top, uint32_t bottom);
    // A faint texture of the given kind (0..3) so that backgrounds differ.
    void Texture(int kind, uint32_t seed);

    // Coverage shapes: each raises the mask to its coverage.
    void ClearMask();
    void MaskStroke(const std::vector<LevelPoint>& line, float width);
    void MaskDisc(float cx, float cy, float r);
    void MaskTriangle(const LevelPoint& a, const LevelPoint& b, const LevelPoint& c);
    // Lays colour over the masked pixels with the given opacity (0..1).
    void Composite(uint32_t rgb, float opacity);

    // The same shapes painted at once.
    void Stroke(const std::vector<LevelPoint>& line, float width, uint32_t rgb, float opacity);
    void Disc(float cx, float cy, float r, uint32_t rgb, float opacity);

    // The picture scaled down by an integer factor into this one at (x, y).
    void Paste(const LevelCanvas& source, int factor, int x, int y);

    // B, G, R rows, top-down.
    std::vector<uint8_t> Bgr() const;
    bool WriteJpeg(const std::string& path) const;

private:
    void Blend(size_t i, uint32_t rgb, float a);
    int m_w, m_h;
    std::vector<float> m_rgb;  // 0..255 per channel
    std::vector<float> m_mask;
};

struct GFieldFile;

// How a level's track is drawn: the groove of the background, or the plain
// lines of a preview.
struct LevelTrackStyle {
    bool preview = false;
    uint32_t groove = 0x000000, bed = 0x806040, shine = 0xFFFFFF, stone = 0x707070;
};

// Distances along path `path` at which covers begin and end, from a cover
// list as the level configuration holds it (its first value the number of
// paths with covers, then an equal share for each of them, each measured
// from the end of the path's first segment).
std::vector<float> LevelCoverPositions(const std::vector<int>& coverList, const GFieldFile& field, size_t path);

// Draws the paths (without their covered stretches, or dashed there in a
// preview), the holes, the barriers and the shooter places.
void DrawLevelTrack(LevelCanvas& canvas, const GFieldFile& field, const std::vector<int>& coverList,
                    const LevelTrackStyle& style);
