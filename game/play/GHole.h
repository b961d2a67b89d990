#pragma once
// GHole: the end of one or more paths, the picture the chains roll into. Its
// lid opens as the leading ball of a chain comes near and closes again, and
// it keeps the fill that tells the field when the level is lost.
//
// A hole's look is shared by every hole of its type and comes from
// "800x600\GAME\OBJECTS\holes.xml": the body's frames (consecutive bitmaps
// from body_first_frame), the lid picture and one lid offset per frame. The
// body shows the opening animation frame by frame; the lid is drawn only
// while the hole stands fully open.
#include <cstdint>

#include "core/GArray.h"

class GBitmapStore;
class GGameField;
class GGameSpritePool;
class GLevelData;
class GPoolSprite;

class GHole {
public:
    enum LidState : int { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

    // Where the look of every hole type is described.
    static constexpr const char* kHolesFile = "800x600\\GAME\\OBJECTS\\holes.xml";

    GHole() = default;
    virtual ~GHole();
    GHole(const GHole&) = delete;
    GHole& operator=(const GHole&) = delete;

    // Reads the hole's record (x, y, layer group, type) from the level's
    // field file and sets it up from its type's look and its hole entry of
    // the level configuration. False when the index has no hole entry (the
    // record is then not read), when holes.xml lacks this type or a picture
    // it names, when an offset list does not hold frame_count values, or
    // when the sprite pool has no sprite for the hole's layer group.
    bool Init(GBitmapStore* store, GGameSpritePool* pool, GGameField* field, GLevelData* level, int index);

    void Open();
    void Close();
    // One frame of the lid animation.
    void Tick();

    void SetApproachDistance(float distance) { m_approach = distance; }
    float GetApproachDistance() const { return m_approach; }

    // A ball fell in.
    void AddFallenBall() { m_fill += m_perBallTime; }
    bool IsOverflowing() const { return m_tolerance < m_fill; }
    // One frame of draining; the fill left.
    int Drain() {
        if (m_fill > 0) --m_fill;
        return m_fill;
    }

    int GetLidState() const { return m_state; }
    int GetFrame() const { return m_frame; }
    int GetFill() const { return m_fill; }
    int GetTolerance() const { return m_tolerance; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetGroup() const { return m_group; }
    int GetType() const { return m_type; }
    const GPoolSprite* GetBodySprite() const { return m_body; }
    const GPoolSprite* GetLidSprite() const { return m_lid; }

    // Pool layers of a hole's sprites within its layer group.
    static constexpr int kBodyLayer = 3;
    static constexpr int kLidLayer = 9;
    static constexpr int kLayersPerGroup = 14;

private:
    // Shows the current frame on the body.
    void ShowFrame();
    // Takes the sprite for the layer unless the hole has one; false when
    // the pool gives none.
    bool TakeSprite(GPoolSprite*& sprite, int layer);

    GGameSpritePool* m_pool = nullptr;
    int m_state = kClosed;
    int m_counter = 0;
    int m_changeFrameTime = 1;
    int m_frame = 0;
    int m_frameCount = 0;
    int m_bodyFirst = -1, m_lidFirst = -1;
    GArray<int32_t> m_lidOffsX, m_lidOffsY;
    GPoolSprite* m_lid = nullptr;
    GPoolSprite* m_body = nullptr;
    int m_x = 0, m_y = 0, m_group = 0, m_type = 0;
    int m_fill = 0, m_tolerance = 0, m_perBallTime = 0;
    float m_approach = 0;
    GGameField* m_field = nullptr;
    GLevelData* m_level = nullptr;
};
