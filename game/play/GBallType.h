#pragma once
// The ball types of balls.xml: for every ball colour its rolling frames in
// three directions and how fast they turn, and the still frames that bonus
// balls show.
#include <cstdint>

#include "core/GArray.h"

class GBitmapStore;
class GHtmlLog;
class GXmlDocument;

struct GBallType {
    // Body frames per pixel moved: one turn of the frame cycle per
    // circumference of a ball of radius 15, scaled by the file's speed
    // coefficient.
    float rate = 0;
    // Per direction, the absolute bitmap index of each rolling frame; all
    // -1 when the direction's label names no bitmap.
    GArray<int32_t> frames[3];
    // 0: balls of this colour never shine.
    int32_t blick = -1;
};

class GBallTypeList {
public:
    // Still frame 24 serves the bonus types 12 to 15 (predator, wild,
    // piercing and explosive balls).
    static constexpr int kSpecialStillFrame = 24;

    GBallTypeList() = default;
    ~GBallTypeList() { delete[] m_types; }
    GBallTypeList(const GBallTypeList&) = delete;
    GBallTypeList& operator=(const GBallTypeList&) = delete;

    // Reads the plain XML file; false, with a log line, when the file cannot
    // be read or breaks its rules (a colour outside the types, an empty
    // frames list, a missing nrot_balls). A label the store lacks leaves
    // -1 in what it names, so those frames draw nothing.
    bool Load(const char* fileName, GBitmapStore* store, GHtmlLog* log);
    // The same from bytes held in memory.
    bool LoadFromMemory(const void* bytes, size_t size, GBitmapStore* store, GHtmlLog* log);

    int TypeCount() const { return m_count; }
    // None for a colour outside the types.
    const GBallType* Type(int colour) const {
        return colour >= 0 && colour < m_count ? &m_types[colour] : nullptr;
    }
    // -1 for an index outside the still frames.
    int StillFrame(int index) const {
        return index >= 0 && uint32_t(index) < m_still.Count() ? m_still[uint32_t(index)] : -1;
    }
    int StillFrameCount() const { return int(m_still.Count()); }

private:
    bool Read(GXmlDocument& doc, GBitmapStore* store, GHtmlLog* log);
    void Free();

    int m_count = 0;
    GBallType* m_types = nullptr;
    GArray<int32_t> m_still;
};
