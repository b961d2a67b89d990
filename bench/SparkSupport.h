#pragma once
// The spark effect of the busiest frames of play, shared by the benchmarks
// that draw it: two sparks a frame living 200 frames, so 400 alive once
// the effect is full, spread over the screen, spinning, swelling and
// fading with age; and the soft 24 x 24 picture they show.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "graphics/GBitmapStore.h"

namespace BenchSparks {

// Frames after which the effect holds its 400 sparks.
constexpr int kFillFrames = 220;

inline std::string Effect(int blend) {
    return R"(<ParticleFx><SyntaxUnits>
        <ipAlphaStrtg name="LINEALALPHA" tune="40 200 0 255 255 0"/>
        <ipScaleStrtg name="LINEALSCALE" tune="64 192 60 255 200 100"/>
        <ipAgeStrtg name="LINEALAGE" tune="1 254 200 200 200 200"/>
        <ipJtShStrtgBeg name="CIRCLE" tune="0 500 1 0 0 0"/>
        <ipJtShStrtgEnd name="CIRCLE" tune="120 200 1 0 0 0"/>
        <ipMainMvmntStrtg name="LINEMVMNT"/>
      </SyntaxUnits>
      <Total iOnesJetNum="2" iTicPass="0" iLetRndRotation="1" iBlendMode=")" +
           std::to_string(blend) + R"("/>
      <AnimationStrtg LabelRes="Spark" iClipType="15"/></ParticleFx>)";
}

// Writes the effect, scrambled, as effect number id of the folder.
inline void WriteEffect(const std::string& folder, int id, int blend) {
    std::filesystem::create_directories(folder);
    std::string bytes = Effect(blend);
    ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kParticleEffect);
    std::ofstream(folder + "/ptclfx_" + std::to_string(id) + ".prt", std::ios::binary) << bytes;
}

// Adds the spark picture, named "Spark", in the store's next dynamic slot.
inline bool AddSparkPicture(GBitmapStore* store) {
    const int slot = store->CreateImage(24, 24, 0, 2, nullptr, nullptr, -1);
    if (slot < 0) return false;
    GImage* spark = store->GetBitmap(slot + store->GetBitmapCount());
    spark->SetName("Spark");
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t* p = spark->Pixels() + (y * 24 + x) * 3;
            p[0] = 80, p[1] = 200, p[2] = 255;
            const double d = std::hypot(x - 11.5, y - 11.5) / 12;
            spark->Alpha()[y * 24 + x] = uint8_t(d >= 1 ? 255 : 255 * d);
        }
    return true;
}

}  // namespace BenchSparks
