#pragma once
// A particle system on a real sprite pool and screen, over a store with a
// "Spark" and a "Glow" picture, reading effect files from the folder
// "PARTICLES" of a scratch data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSpriteBitmaps.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"

namespace particletest {

// Writes an effect file as the game reads it: scrambled with the data key.
inline void WriteEffect(int id, const std::string& xml, const char* folder = "PARTICLES") {
    std::filesystem::create_directories(folder);
    std::string bytes = xml;
    ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kParticleEffect);
    std::ofstream(std::string(folder) + "/ptclfx_" + std::to_string(id) + ".prt", std::ios::binary) << bytes;
}

// An effect file from its three parts: the strategy slots, the Total
// attributes and the AnimationStrtg attributes.
inline std::string Effect(const std::string& units, const std::string& total,
                          const std::string& animation = R"(LabelRes="Spark")") {
    return "<ParticleFx><SyntaxUnits>" + units + "</SyntaxUnits><Total " + total + "/><AnimationStrtg " + animation +
           "/></ParticleFx>";
}

class ParticleWorld {
public:
    // Over a store of its own, from an empty pack, with "Spark" (unless
    // told otherwise), "Glow" and "Ring".
    explicit ParticleWorld(bool withSpark = true) : ParticleWorld(EmptyStore()) {
        if (withSpark) AddDisc("Spark", 9, 0xFFC040);
        AddDisc("Glow", 15, 0x40A0FF);
        AddDisc("Ring", 5, 0xFFFFFF);
    }
    // Over the store given, drawing into an 800 x 600 target.
    explicit ParticleWorld(GBitmapStore* given) : store(given), bitmaps(given) {
        screen.Attach(nullptr, &bitmaps, &list, &dirty);
        target.reset(GImage::Create(800, 600, 0, 0));
        screen.SetTarget(target.get());
        screen.backgroundMode = 1;  // dirty areas are cleared before the sprites are drawn
        screen.backgroundColour = 0x202830;
        screen.Clear(0);
        pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, &bitmaps));
        pool->Attach(&screen);
    }

    static GBitmapStore* EmptyStore() {
        GBitmapPackWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Write("pack", &error)) << error;
        return GBitmapStore::Create("pack", 64, 0);
    }

    // A w x w picture with colour and alpha: a soft disc.
    int AddDisc(const char* name, int w, uint32_t rgb) {
        const int slot = store->CreateImage(w, w, 0, 2, nullptr, nullptr, -1);
        EXPECT_GE(slot, 0);
        GImage* image = store->GetBitmap(slot + store->GetBitmapCount());
        image->SetName(name);
        const double c = (w - 1) / 2.0;
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = image->Pixels() + (y * w + x) * 3;
                p[0] = uint8_t(rgb), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb >> 16);
                const double d = std::hypot(x - c, y - c) / (c + 0.5);
                image->Alpha()[y * w + x] = uint8_t(d >= 1 ? 255 : 255 * d);
            }
        return slot + store->GetBitmapCount();
    }

    bool Init(uint32_t seed = 1, const char* folder = "PARTICLES") {
        system.SetMasterSeed(seed);
        return system.Init(store.get(), pool.get(), folder);
    }

    // One frame of play: the system's step, the screen's tick and render.
    void Frame() {
        system.Update();
        screen.Tick();
        GRect r;
        screen.RenderFrame(r, 0, 0);
    }

    std::unique_ptr<GBitmapStore> store;
    GStoreBitmaps bitmaps;
    GClipArray list{4000};
    GRectArray dirty{256};
    GScreen screen;
    std::unique_ptr<GImage> target;
    std::unique_ptr<GGameSpritePool> pool;
    GParticleSystem system;
};

}  // namespace particletest
