// The particle effects of the demo data folder as the build makes it: every
// effect the game creates (the fixed ids of play, each level's chests, each
// piece of jewelry) reads cleanly, finds its pictures and shows particles;
// and one demo effect draws the same bytes through every blitter level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSpriteBitmaps.h"
#include "platform/GHeadlessPlatform.h"
#include "game/play/DemoDataSupport.h"
#include "ParticleTestSupport.h"
#include "support/PictureHash.h"

namespace {

// The game's particle set-up over the game pictures.
struct Play : particletest::ParticleWorld {
    Play() : ParticleWorld(GBitmapStore::Create("800x600\\GAME", 64, 0)) { ok = Init(3, "800x600\\PARTICLES\\scrpt"); }
    bool ok = false;
};

// Every effect id the game creates with the demo data.
std::set<int> EffectsOfPlay() {
    // Coins, bonus markers, indicator trails and arrivals, flashes, the
    // shooter's sparkle.
    std::set<int> ids = {0, 2, 4, 5, 6, 9, 10, 14, 21, 22, 24};
    GLevelList levels;
    levels.SetBallKindCount(6);
    EXPECT_TRUE(levels.Load());
    for (int r = 0; r < levels.GetRoomCount(); ++r)
        for (int s = 0; s < levels.GetStageCount(r); ++s)
            for (int l = 0; l < levels.GetLevelCount(r, s); ++l) {
                EXPECT_TRUE(levels.LoadLevel(r, s, l, 0));
                const GLevelData& d = *levels.GetLevelData();
                for (int c = 0; c < d.GetChestCount(); ++c) ids.insert(d.GetChestInfo(c)->particlesId);
            }
    GXmlDocument jewelry;
    EXPECT_TRUE(jewelry.Load("800x600\\INTERFACE\\jewelry.xml", ScramblerKeys::kGameDataXml));
    GXmlNode* root = jewelry.GetFirstChild("Config");
    for (GXmlNode* e = root ? root->GetFirstChild("Jewelry") : nullptr; e; e = root->GetNextChild(e, "Jewelry")) {
        const int id = e->GetAttrInt("ParticleID", 0);
        if (id >= 1) ids.insert(id);
    }
    return ids;
}

TEST(DemoParticles, EveryEffectOfPlayShowsParticles) {
    InDemoData data;
    if (!data.Ok() || !std::filesystem::exists("800x600/PARTICLES/scrpt")) GTEST_SKIP() << "no demo effects";
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    const int logErrors = GDefaultHtmlLog::Instance().ErrorCount();
    Play play;
    ASSERT_TRUE(play.ok);
    const std::set<int> ids = EffectsOfPlay();
    EXPECT_GE(ids.size(), 12u);
    for (int id : ids) {
        SCOPED_TRACE("effect " + std::to_string(id));
        GParticleEffect* e = play.system.CreateEffect(id, 45, nullptr, -1);
        ASSERT_NE(nullptr, e);
        ASSERT_TRUE(e->Desc()->animation);
        e->SetPosition(400, 300);
        e->Start(1, 30);
        int peak = 0, visible = 0;
        for (int f = 0; f < 90; ++f) {
            play.Frame();
            peak = std::max(peak, e->LiveCount());
            for (int i = 0; i < e->LiveCount(); ++i) visible += e->Live(i)->sprite->visible;
        }
        EXPECT_GT(peak, 0);
        EXPECT_GT(visible, 0);
        EXPECT_TRUE(e->IsFinished());  // 30 frames of emission drain within a second
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount(), logErrors);
}

// FNV-1a of the target after each of the frames of the shooter's sparkle
// moving across the field.
uint64_t SparkleHash(GBlitLevel level) {
    const GBlitLevel old = BlitLevel();
    SetBlitLevel(level);
    Play play;
    EXPECT_TRUE(play.ok);
    GParticleEffect* e = play.system.CreateEffect(21, 45, nullptr, -1);
    uint64_t h = kFnvStart;
    if (e) {
        e->Start(1, GParticleSystem::kEndless);
        const size_t size = size_t(play.target->Stride()) * 600;
        for (int f = 0; f < 40; ++f) {
            e->SetPosition(-10 + 21 * f, 590 - 15 * f);
            play.Frame();
            const uint8_t* p = play.target->Pixels();
            h = Fnv1a(p, size, h);
        }
    }
    SetBlitLevel(old);
    return h;
}

TEST(DemoParticles, ADemoEffectDrawsTheSameThroughEveryBlitterLevel) {
    InDemoData data;
    if (!data.Ok() || !std::filesystem::exists("800x600/PARTICLES/scrpt")) GTEST_SKIP() << "no demo effects";
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    const uint64_t reference = SparkleHash(GBlitLevel::Reference);
    for (GBlitLevel level : {GBlitLevel::Sse2, GBlitLevel::Avx2}) {
        if (!BlitLevelSupported(level)) continue;
        EXPECT_EQ(reference, SparkleHash(level)) << BlitLevelName(level);
    }
}

}  // namespace
