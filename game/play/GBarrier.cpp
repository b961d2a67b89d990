/*
 * Reads one barrier record at the field file's read position: a box of four 32-bit ints, two
 * reserved words, then a counted list of 16-bit outline points and a counted list of triangles of
 * six 16-bit coordinates, all turned into floats.
 */
#include "game/play/GBarrier.h"

#include "game/play/GLevelData.h"
#include "game/play/GLevelFormat.h"

namespace {

// A record count, at most as many records as the rest of the file holds.
uint32_t ReadCount(GLevelData* level, size_t recordBytes) {
    uint32_t n = 0;
    level->ReadBytes(&n, sizeof n);
    // Bytes left in the field data; a count of 1000 with room for only 10 records reads 10.
    const uint32_t left = level->GetFieldDataSize() - level->GetReadPosition();
    return n < left / recordBytes ? n : uint32_t(left / recordBytes);
}

}  // namespace

bool GBarrier::Read(GLevelData* level) {
    // Cleared so that reading again drops the old shapes and chest.
    chest = nullptr;
    outline.Clear();
    triangles.Clear();
    int32_t box[4] = {};
    level->ReadBytes(box, sizeof box);
    left = box[0];
    top = box[1];
    right = box[2];
    bottom = box[3];
    level->ReadBytes(reserved, sizeof reserved);
    for (uint32_t i = 0, n = ReadCount(level, LevelFormat::kPointBytes); i < n; ++i) {
        int16_t p[2] = {};
        level->ReadBytes(p, sizeof p);
        outline.Add({float(p[0]), float(p[1])});
    }
    for (uint32_t i = 0, n = ReadCount(level, LevelFormat::kTriangleBytes); i < n; ++i) {
        int16_t v[6] = {};
        level->ReadBytes(v, sizeof v);
        GBarrierTriangle t;
        for (int k = 0; k < 6; ++k) t.v[k] = float(v[k]);
        triangles.Add(t);
    }
    return true;
}
