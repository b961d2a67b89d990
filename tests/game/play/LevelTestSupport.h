#pragma once
// Level files for the level tests: a small valid field file, and writers
// that put level XML (scrambled with the level key) and field files into the
// levels folder of the current folder.
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "game/play/GLevelFormat.h"

namespace LevelTest {

inline std::string LevelPath(const std::string& name) { return std::string("800x600/GAME/LEVELS/") + name; }

inline bool WriteLevelXml(const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kLevelXml);
    return WriteWholeFile(LevelPath(name).c_str(), bytes.data(), bytes.size()) == 1;
}

inline bool WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(LevelPath(name).c_str(), bytes.data(), bytes.size()) == 1;
}

// A straight path of n segments from (x, y) to the right, 100 pixels each.
inline GFieldPath StraightPath(float x, float y, int n, uint32_t hole) {
    GFieldPath path;
    for (int i = 0; i < n; ++i) {
        GFieldSegment s;
        s.startX = x + 100.0f * float(i);
        s.startY = y;
        s.length = 100;
        s.startDistance = 100.0f * float(i);
        s.rollKind = i % 6;
        s.group = i % 3;
        path.segments.push_back(s);
    }
    path.protectionPoint = 150;
    path.holeIndex = hole;
    return path;
}

// Two holes, two paths, a triangle barrier and a shooter with two extra
// places: every section holds something.
inline GFieldFile SampleField() {
    GFieldFile f;
    f.holes = {{700, 100, 0, 1}, {700, 400, 1, 2}};
    f.paths = {StraightPath(-50, 100, 3, 0), StraightPath(-50, 400, 2, 1)};
    f.paths[1].segments[1].dirX = 0.6f;
    f.paths[1].segments[1].dirY = 0.8f;
    GFieldBarrier b;
    b.left = 300, b.top = 200, b.right = 400, b.bottom = 300;
    b.reserved[0] = 7, b.reserved[1] = 9;
    b.points = {{300, 300}, {350, 200}, {400, 300}};
    GFieldTriangle t;
    const int16_t corners[6] = {300, 300, 350, 200, 400, 300};
    for (int i = 0; i < 6; ++i) t.v[i] = corners[i];
    b.triangles = {t};
    f.barriers = {b};
    f.shooter.hasMain = true;
    f.shooter.reserved[0] = 3;
    f.shooter.main = {400, 560};
    f.shooter.extra = {{200, 520}, {600, 520}};
    return f;
}

inline std::vector<uint8_t> FieldBytes(GFieldFile f) {
    GFieldWriter writer;
    LevelFormat::TransferFieldFile(writer, f);
    return writer.Bytes();
}

}  // namespace LevelTest
