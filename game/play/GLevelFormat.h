#pragma once
// The layout of a level's field file, written once and walked by both its
// reader (the level data) and its writer (the content tool), so the two
// cannot drift apart.
//
// The field file is binary, little-endian, without header: holes, paths,
// barriers, shooter places, in that order.
//   holes     u32 H, then H x { i32 x, i32 y, i32 layer group, i32 type }
//   paths     u32 P, then P x { u32 S, S x segment, f32 protection point,
//                               u32 hole index }
//             segment: f32 start x, f32 start y, i32 layer group, f32 length,
//                      f32 start distance, f32 direction x, f32 direction y,
//                      i32 roll kind
//   barriers  u32 B, then B x { i32 left, top, right, bottom, u32 reserved x 2,
//                               u32 N, N x { i16 x, i16 y },
//                               u32 M, M x { 6 x i16 } }
//   shooter   u32 main place flag; when non-zero: u32 reserved, i32 x, i32 y,
//             u32 reserved x 2; then always u32 N, N x { i32 x, i32 y }
//
// The walk checks what the file's counts and indices promise: every count
// against the bytes left, every hole index against the holes, at least two
// segments a path, finite values and unit directions, and no bytes left over.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace LevelFormat {

// The folder of every level file, relative to the data folder.
inline constexpr const char* kLevelFolder = "800x600\\GAME\\LEVELS\\";
// Ball colours are numbered 0..23.
inline constexpr int kColorCount = 24;
// Rows of a bonus table, indexed by bonus type.
inline constexpr int kBonusRows = 12;
// How far a segment's direction may be from unit length.
inline constexpr float kUnitTolerance = 1e-3f;
// Smallest number of segments of a path: the queue where new balls wait and
// the hole's segment.
inline constexpr uint32_t kMinSegments = 2;

// Bytes of one record of each kind, as laid out above.
inline constexpr size_t kHoleBytes = 16;
inline constexpr size_t kSegmentBytes = 32;
inline constexpr size_t kPathTailBytes = 8;  // protection point and hole index
inline constexpr size_t kBarrierFixedBytes = 32;
inline constexpr size_t kPointBytes = 4;
inline constexpr size_t kTriangleBytes = 12;
inline constexpr size_t kPlaceBytes = 8;

// A file name from the level list is used inside the levels folder only:
// false for an empty name, an absolute one (a leading separator or a drive)
// and one with a ".." component.
bool IsSafeLevelFileName(const char* name);

}  // namespace LevelFormat

struct GFieldHole {
    int32_t x = 0, y = 0, group = 0, type = 0;
};

struct GFieldSegment {
    float startX = 0, startY = 0;
    int32_t group = 0;
    float length = 0, startDistance = 0;
    float dirX = 1, dirY = 0;
    int32_t rollKind = 0;
};

struct GFieldPath {
    std::vector<GFieldSegment> segments;
    float protectionPoint = 0;  // 0 or less: none on this path
    uint32_t holeIndex = 0;
};

struct GFieldPoint {
    int16_t x = 0, y = 0;
};

struct GFieldTriangle {
    int16_t v[6] = {};  // x0, y0, x1, y1, x2, y2
};

struct GFieldBarrier {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t reserved[2] = {};
    std::vector<GFieldPoint> points;
    std::vector<GFieldTriangle> triangles;
};

struct GFieldPlace {
    int32_t x = 0, y = 0;
};

struct GFieldShooter {
    bool hasMain = false;
    uint32_t reserved[3] = {};  // stored beside the main place, read by nothing
    GFieldPlace main;
    std::vector<GFieldPlace> extra;  // places 1..N
};

// The whole field file, decoded.
struct GFieldFile {
    std::vector<GFieldHole> holes;
    std::vector<GFieldPath> paths;
    std::vector<GFieldBarrier> barriers;
    GFieldShooter shooter;
};

// Reads a field file from bytes, checking as it goes.
class GFieldReader {
public:
    GFieldReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    static constexpr bool kReading = true;

    bool U32(uint32_t& v) { return Take(&v, 4); }
    bool I32(int32_t& v) { return Take(&v, 4); }
    bool I16(int16_t& v) { return Take(&v, 2); }
    bool F32(float& v) { return Take(&v, 4); }
    // A count of records of at least recordBytes each, checked against the
    // bytes left.
    bool Count(uint32_t& n, size_t recordBytes, const char* what);
    bool Fail(const std::string& message) {
        if (m_error.empty()) m_error = message;
        return false;
    }
    size_t Left() const { return m_size - m_pos; }
    const std::string& Error() const { return m_error; }

private:
    bool Take(void* v, size_t n);
    const uint8_t* m_bytes;
    size_t m_size, m_pos = 0;
    std::string m_error;
};

// Writes a field file into bytes; refuses what the reader would refuse,
// unless it is made to write on regardless (to make hostile files).
class GFieldWriter {
public:
    static constexpr bool kReading = false;
    explicit GFieldWriter(bool writeRegardless = false) : m_regardless(writeRegardless) {}

    bool U32(uint32_t& v) { return Put(&v, 4); }
    bool I32(int32_t& v) { return Put(&v, 4); }
    bool I16(int16_t& v) { return Put(&v, 2); }
    bool F32(float& v) { return Put(&v, 4); }
    bool Count(uint32_t&, size_t, const char*) { return true; }
    bool Fail(const std::string& message) {
        if (m_error.empty()) m_error = message;
        return m_regardless;
    }
    size_t Left() const { return 0; }
    const std::string& Error() const { return m_error; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    bool Put(const void* v, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(v);
        m_bytes.insert(m_bytes.end(), p, p + n);
        return true;
    }
    std::vector<uint8_t> m_bytes;
    std::string m_error;
    bool m_regardless;
};

namespace LevelFormat {

inline bool Finite(float v) { return std::isfinite(v); }

// Sizes a list to the count on reading; on writing the count is the list's.
template <class Io, class List>
bool TransferCount(Io& io, List& list, size_t recordBytes, const char* what) {
    uint32_t n = uint32_t(list.size());
    if (!Io::kReading && list.size() > UINT32_MAX) return io.Fail(std::string("too many ") + what + " records");
    if (!io.U32(n)) return io.Fail(std::string("the file ends before the ") + what + " count");
    if (!io.Count(n, recordBytes, what)) return false;
    if (Io::kReading) list.resize(n);
    return true;
}

template <class Io>
bool TransferSegment(Io& io, GFieldSegment& s, size_t path, size_t index) {
    if (!(io.F32(s.startX) && io.F32(s.startY) && io.I32(s.group) && io.F32(s.length) &&
          io.F32(s.startDistance) && io.F32(s.dirX) && io.F32(s.dirY) && io.I32(s.rollKind)))
        return false;
    const std::string where = "segment " + std::to_string(index) + " of path " + std::to_string(path);
    if (!(Finite(s.startX) && Finite(s.startY) && Finite(s.length) && Finite(s.startDistance) &&
          Finite(s.dirX) && Finite(s.dirY)) &&
        !io.Fail(where + " holds a value that is not a finite number"))
        return false;
    if (s.length < 0 && !io.Fail(where + " has a negative length")) return false;
    const double norm = std::hypot(double(s.dirX), double(s.dirY));
    if (std::fabs(norm - 1.0) > kUnitTolerance && !io.Fail(where + " has a direction that is not of unit length"))
        return false;
    return true;
}

template <class Io>
bool TransferPath(Io& io, GFieldPath& p, size_t index, size_t holeCount) {
    const std::string where = "path " + std::to_string(index);
    if (!TransferCount(io, p.segments, kSegmentBytes, "segment")) return false;
    if (p.segments.size() < kMinSegments &&
        !io.Fail(where + " has " + std::to_string(p.segments.size()) + " segment(s); a path needs at least 2"))
        return false;
    for (size_t i = 0; i < p.segments.size(); ++i)
        if (!TransferSegment(io, p.segments[i], index, i)) return false;
    if (!io.F32(p.protectionPoint) || !io.U32(p.holeIndex)) return io.Fail(where + " is cut short");
    if (!Finite(p.protectionPoint) && !io.Fail(where + " has a protection point that is not a finite number"))
        return false;
    if (p.holeIndex >= holeCount && !io.Fail(where + " ends at hole " + std::to_string(p.holeIndex) +
                                             "; the file has " + std::to_string(holeCount) + " hole(s)"))
        return false;
    return true;
}

template <class Io>
bool TransferBarrier(Io& io, GFieldBarrier& b, size_t index) {
    const std::string where = "barrier " + std::to_string(index);
    if (!(io.I32(b.left) && io.I32(b.top) && io.I32(b.right) && io.I32(b.bottom) && io.U32(b.reserved[0]) &&
          io.U32(b.reserved[1])))
        return io.Fail(where + " is cut short");
    if (!TransferCount(io, b.points, kPointBytes, "outline point")) return false;
    for (GFieldPoint& pt : b.points)
        if (!io.I16(pt.x) || !io.I16(pt.y)) return false;
    if (!TransferCount(io, b.triangles, kTriangleBytes, "triangle")) return false;
    for (GFieldTriangle& t : b.triangles)
        for (int16_t& v : t.v)
            if (!io.I16(v)) return false;
    return true;
}

template <class Io>
bool TransferShooter(Io& io, GFieldShooter& s) {
    uint32_t flag = s.hasMain ? 1 : 0;
    if (!io.U32(flag)) return io.Fail("the file ends before the shooter places");
    s.hasMain = flag != 0;
    if (s.hasMain && !(io.U32(s.reserved[0]) && io.I32(s.main.x) && io.I32(s.main.y) && io.U32(s.reserved[1]) &&
                       io.U32(s.reserved[2])))
        return io.Fail("the shooter's main place is cut short");
    if (!TransferCount(io, s.extra, kPlaceBytes, "shooter place")) return false;
    for (GFieldPlace& p : s.extra)
        if (!io.I32(p.x) || !io.I32(p.y)) return false;
    return true;
}

// The whole file in its order. False with the reason in io.Error(). A
// check that fails calls io.Fail and stops when that answers false.
template <class Io>
bool TransferFieldFile(Io& io, GFieldFile& f) {
    if (!TransferCount(io, f.holes, kHoleBytes, "hole")) return false;
    for (GFieldHole& h : f.holes)
        if (!(io.I32(h.x) && io.I32(h.y) && io.I32(h.group) && io.I32(h.type))) return false;
    // A path takes at least its segment count, two segments and its tail.
    if (!TransferCount(io, f.paths, 4 + kMinSegments * kSegmentBytes + kPathTailBytes, "path")) return false;
    for (size_t i = 0; i < f.paths.size(); ++i)
        if (!TransferPath(io, f.paths[i], i, f.holes.size())) return false;
    if (!TransferCount(io, f.barriers, kBarrierFixedBytes, "barrier")) return false;
    for (size_t i = 0; i < f.barriers.size(); ++i)
        if (!TransferBarrier(io, f.barriers[i], i)) return false;
    if (!TransferShooter(io, f.shooter)) return false;
    if (io.Left() != 0) return io.Fail(std::to_string(io.Left()) + " byte(s) follow the shooter places");
    return true;
}

}  // namespace LevelFormat
