#pragma once
// A small world for the field objects' tests: a data folder with a bitmap
// store of named 1x1 pictures, a screen with the game sprite pool attached,
// and a ball factory of four colours. Pictures are added by name; the
// frames between two names need no picture of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "support/ScopedDataFolder.h"

namespace FieldTest {

inline const char* const kBallsXml = R"(<balls speed_coeff="1">
  <ball color="0" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="1" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="2" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="3" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL" blick="0"/>
  <nrot_balls>
    <ball color="0" label="STILL"/>
  </nrot_balls>
</balls>)";

class World {
public:
    // Sets up the store, the pool and the factory, with the pictures the
    // balls need and the extra ones named.
    void Build(std::initializer_list<const char*> extra = {}) {
        ASSERT_TRUE(folder.Ok());
        GBitmapPackWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Write("pack", &error)) << error;
        store.reset(GBitmapStore::Create("pack", 256, 0));
        ASSERT_TRUE(store);
        for (const char* name : {"BALL", "STILL", "BONUS_SLOW_0", "SHADOW_BLACK", "BLICK"}) Add(name);
        for (const char* name : extra) Add(name);
        log = std::make_unique<GHtmlLog>("field.html");
        screen.Attach(nullptr, nullptr, &list, &dirty);
        pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
        ASSERT_TRUE(pool);
        pool->Attach(&screen);
        factory.SetLog(log.get());
        std::filesystem::create_directories("800x600/GAME/ADD");
        std::ofstream("800x600/GAME/ADD/balls.xml") << kBallsXml;
        ASSERT_TRUE(factory.Load(store.get(), pool.get()));
    }
    // A named picture in the next dynamic slot; its bitmap index.
    int Add(const char* name) {
        const int slot = store->CreateImage(1, 1, 0, 0, nullptr, nullptr, -1);
        if (slot < 0) return -1;
        store->GetBitmap(slot + store->GetBitmapCount())->SetName(name);
        return slot + store->GetBitmapCount();
    }
    int Index(const char* name) const { return store->LookupBitmap(name); }

    ScopedDataFolder folder;
    std::unique_ptr<GBitmapStore> store;
    std::unique_ptr<GHtmlLog> log;
    GClipArray list{4000};
    GRectArray dirty{16};
    GScreen screen;
    std::unique_ptr<GGameSpritePool> pool;
    GBallFactory factory;
};

}  // namespace FieldTest
