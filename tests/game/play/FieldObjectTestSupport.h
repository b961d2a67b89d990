#pragma once
// What the tests of the field's small objects share: a data folder made
// current, the headless platform recording alerts, a bitmap store whose
// pictures are made by name and size in its dynamic slots, and a sprite pool
// attached to a screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GImage.h"
#include "core/GXml.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/LevelTestSupport.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"

class FieldObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        GBitmapPackWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Write("pack", &error)) << error;
        store.reset(GBitmapStore::Create("pack", 512, 0));
        ASSERT_TRUE(store);
        screen.Attach(nullptr, nullptr, &list, &dirty);
        pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
        ASSERT_TRUE(pool);
        pool->Attach(&screen);
    }

    // Adds count pictures of the size in consecutive slots, the first one
    // named; its bitmap index.
    int AddPictures(const char* name, int count = 1, int width = 1, int height = 1) {
        int first = -1;
        for (int i = 0; i < count; ++i) {
            const int slot = store->CreateImage(width, height, 0, 0, nullptr, nullptr, -1);
            EXPECT_GE(slot, 0);
            if (slot < 0) return -1;
            const int index = slot + store->GetBitmapCount();
            store->GetBitmap(index)->SetName(i == 0 ? name : "");
            if (i == 0) first = index;
        }
        return first;
    }

    // Loads a level configuration text and a field file into the level
    // data, the easy rules.
    GLevelData* LoadLevel(const std::string& config, const GFieldFile& field = GFieldFile()) {
        GLevelData* data = &levelData;
        const std::vector<uint8_t> bytes = LevelTest::FieldBytes(field);
        EXPECT_TRUE(data->SetFieldData(bytes.data(), bytes.size(), "test.dat")) << data->GetLastError();
        GXmlDocument doc;
        EXPECT_TRUE(doc.LoadFromText(GString(config.c_str())));
        EXPECT_TRUE(data->ReadConfig(&doc, 0)) << data->GetLastError();
        return data;
    }

    // Sprites of the layer handed out and not yet released.
    int UsedSprites(int layer) const {
        int n = 0;
        for (const GPoolSprite* s = pool->Layer(layer)->UsedSprites().Head(); s; s = s->next) ++n;
        return n;
    }

    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GBitmapStore> store;
    GClipArray list{4000};
    GRectArray dirty{16};
    GScreen screen;
    std::unique_ptr<GGameSpritePool> pool;
    GLevelList levels;  // the defaults of a level without leveld.xml
    GLevelData levelData{&levels};
};

// A level configuration with what every level needs around the given parts
// of the easy rules and of the level itself.
inline std::string LevelConfig(const std::string& levelParts, const std::string& easyParts = "") {
    return "<level>" + levelParts +
           (levelParts.find("<holes") == std::string::npos ? "<holes/>" : "") +
           "<gun places=\"0\"/><easy><gun/><add probability=\"1\" colors=\"0\"/>" + easyParts + "</easy></level>";
}
