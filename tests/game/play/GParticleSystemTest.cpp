/*
 * Exercises the particle system end to end in a headless world: effect files are written to a
 * scratch data folder, parsed into shared descriptions by the library, turned into effects by the
 * system, and stepped frame by frame with Update. Each fixture builds a fresh ParticleWorld after
 * the folder and headless platform exist, so alerts and log errors can be counted per test. The
 * later tests check jet timing, the fixed particle pool, finish listeners, follow mode,
 * per-particle curves and enabling. The last test hashes rendered frames so each optimised blitter
 * can be compared with the reference one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "graphics/GBlit.h"
#include "support/FileText.h"
#include "support/PictureHash.h"

using namespace particletest;

namespace {

// Long-lived particles: every one lives 100 frames whatever its index.
const char* const kLongLife = R"(<ipAgeStrtg name="LINEALAGE" tune="1 254 100 100 100 100"/>)";

// Each test gets its own data folder, platform and world; tests that need a second world, as in
// the missing-picture test, build one themselves.
class ParticleTest : public ::testing::Test {
protected:
    // The folder must be usable before the world is built, and Init must succeed before any effect
    // file is read.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        world = std::make_unique<ParticleWorld>();
        ASSERT_TRUE(world->Init());
    }
    GParticleSystem& System() { return world->system; }
    // A bitmap index of -1 keeps the description's own first picture;
    // ABitmapIndexReplacesTheFirstPicture passes a real index instead.
    GParticleEffect* Create(int id, int layer = 45) { return System().CreateEffect(id, layer, nullptr, -1); }

    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    // Members are built in declaration order, so the scope is active before the world exists and
    // ends only after the world has been destroyed.
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<ParticleWorld> world;
};

// Counts finish notifications and keeps the last effect reported, so tests can check both how
// often and for which instance.
struct CountingListener : GEffectFinishListener {
    void OnEffectFinished(GParticleEffect* e) override {
        ++calls;
        last = e;
    }
    int calls = 0;
    GParticleEffect* last = nullptr;
};

TEST_F(ParticleTest, ReadsEveryPartOfAnEffectFile) {
    WriteEffect(3, Effect(R"(<ipAlphaStrtg name="LinealAlpha" tune="10 200 0 255 255 0"/>
        <ipScaleStrtg name="LINEALSCALE"/>
        <ipAgeStrtg name="LINEALAGE" tune="1 254 30"/>
        <ipJtShStrtgBeg name="CIRCLE" tune="20 0 4 90 0 0"/>
        <ipMainMvmntStrtg name="linemvmnt" tune="1 2 3 4 5 6"/>
        <ipFirstAdditionalMvmntStrtg name="GRAVITY"/>
        <ipColorStrtg name="MONOCHROME" tune="255 0 0 0 0 0"/>)",
                          R"(iOnesJetNum="0" iTicPass="2" iBlendMode="0" EmTrPointQuantity="20"
        EmitterTrack_xyxy="0 0 100 0 7" CurveShape_xyxy="1,2,3,4")",
                          R"(LabelRes="Glow" NumOfFrames="4" Rnd_X="0" Offset_X="2" iClipType="15")"));
    GParticleFxLibrary& lib = System().Library();
    GParticleFxDesc* d = lib.GetDesc(3);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(d, lib.GetDesc(3));  // read once, shared
    EXPECT_EQ(1, lib.Count());
    EXPECT_EQ(0, d->iOnesJetNum);
    EXPECT_EQ(2, d->iTicPass);
    EXPECT_EQ(0, d->iBlendMode);
    EXPECT_EQ(0, d->iLetRndRotation);
    EXPECT_EQ(20, d->EmTrPointQuantity);
    ASSERT_EQ(2u, d->trackPoints.Count());  // five integers: two points
    EXPECT_EQ(100.0f, d->trackPoints[1].x);
    EXPECT_EQ(2u, d->curveShapePoints.Count());
    ASSERT_TRUE(d->alphaCurve && d->scaleCurve && d->ageCurve && d->ramps && d->beginShape);
    // The alpha strategy's tune values decide this value; it also checks that the mixed-case class
    // name "LinealAlpha" is accepted.
    EXPECT_EQ(255, d->alphaCurve->Evaluate(5, 10));
    EXPECT_EQ(251, d->scaleCurve->Evaluate(10, 40));  // no tune: the class defaults
    EXPECT_EQ(30, d->ageCurve->Evaluate(0, 7));  // a short tune keeps the defaults after it
    EXPECT_EQ(255, d->ageCurve->Evaluate(3, 7));
    EXPECT_EQ(20, d->beginShape->Radius());
    EXPECT_EQ(nullptr, d->endShape);
    EXPECT_NE(nullptr, dynamic_cast<GLineMovement*>(d->mainMovement.get()));
    EXPECT_NE(nullptr, dynamic_cast<GGravityMovement*>(d->gravityMovement.get()));
    EXPECT_EQ(nullptr, d->secondMovement);
    ASSERT_TRUE(d->animation);
    EXPECT_EQ(15, d->animation->DrawMode());  // a scale curve lets iClipType count
    EXPECT_EQ(0, d->animation->RandomTop());
    // With Offset_X at 2, the expected frame is two bitmaps past the first "Glow" picture in the
    // store.
    EXPECT_EQ(world->store->FindBitmap("Glow") + 2, d->animation->FrameFor(0, 1));
    EXPECT_TRUE(platform.alerts.empty());

    WriteEffect(4, Effect(R"(<ipMainMvmntStrtg name="REVERSEMVMNT"/>
        <ipFirstAdditionalMvmntStrtg name="turbulent"/><ipFirstAdditionalMvmntStrtg name="GRAVITY"/>
        <ipAlphaStrtg name="LINEALALPHAX"/>)",
                          "", R"(LabelRes="Spark" iClipType="7")"));
    d = lib.GetDesc(4);
    ASSERT_NE(nullptr, d);
    EXPECT_NE(nullptr, dynamic_cast<GReverseMovement*>(d->mainMovement.get()));
    EXPECT_NE(nullptr, dynamic_cast<GTurbulentMovement*>(d->secondMovement.get()));
    EXPECT_EQ(nullptr, d->gravityMovement);  // only the first element of the slot counts
    EXPECT_EQ(nullptr, d->alphaCurve);       // a wrong class name leaves the strategy out
    EXPECT_EQ(3, d->animation->DrawMode());  // no rotation, no scale curve: iClipType is ignored
    // With no attributes, iOnesJetNum is 1, iTicPass 5, iBlendMode 1 and EmTrPointQuantity 50.
    EXPECT_EQ(1, d->iOnesJetNum);
    EXPECT_EQ(5, d->iTicPass);
    EXPECT_EQ(1, d->iBlendMode);
    EXPECT_EQ(50, d->EmTrPointQuantity);
}

TEST_F(ParticleTest, UnusableFilesGiveNoEffectAndAreReportedOnce) {
    GHtmlLog log("effects.html");
    System().SetLog(&log);
    // In order: no animation element, no syntax units, a wrong root element, unclosed XML, and an
    // empty file. Each must be refused.
    const std::string bad[] = {
        "<ParticleFx><SyntaxUnits/><Total/></ParticleFx>",
        "<ParticleFx><Total/><AnimationStrtg/></ParticleFx>",
        "<Other><SyntaxUnits/><Total/><AnimationStrtg/></Other>",
        "<ParticleFx><SyntaxUnits>",
        "",
    };
    int id = 20;
    for (const std::string& xml : bad) {
        SCOPED_TRACE(xml);
        WriteEffect(id, xml);
        // The error count is taken before each case, so each file must add exactly one log error.
        const int errors = log.ErrorCount();
        EXPECT_EQ(nullptr, Create(id));
        EXPECT_EQ(errors + 1, log.ErrorCount());
        // Asked again, even once the file is mended, the id gives nothing
        // and the file is neither read nor reported again.
        WriteEffect(id, Effect("", ""));
        EXPECT_EQ(nullptr, Create(id));
        EXPECT_EQ(errors + 1, log.ErrorCount());
        // Refused ids are not stored as descriptions, so the library stays empty throughout the
        // loop.
        EXPECT_EQ(0, System().Library().Count());
        ++id;
    }
    EXPECT_EQ(nullptr, Create(8));  // no file at all
    EXPECT_EQ(nullptr, Create(8));
    // Five bad files and the missing id 8 give six errors in all.
    EXPECT_EQ(int(std::size(bad)) + 1, log.ErrorCount());
    // Setting the folder again gives every id a new try.
    ASSERT_TRUE(world->Init());
    // Id 20 now holds the file that was mended inside the loop, so after Init it loads; id 8 still
    // has no file and logs a seventh error.
    EXPECT_NE(nullptr, Create(20));
    EXPECT_EQ(nullptr, Create(8));
    EXPECT_EQ(int(std::size(bad)) + 2, log.ErrorCount());
    EXPECT_TRUE(platform.alerts.empty());
}

// Only a doubled percent sign becomes one percent sign; a lone one stays as it is. For example,
// "%%%" gives "%%".
TEST_F(ParticleTest, LabelsAreNamesNotFormats) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {{"Spark", "Spark"}, {"100%%", "100%"}, {"%s%n%d", "%s%n%d"}, {"%%%", "%%"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(c.name, GParticleFxLibrary::UnescapeLabel(c.label)) << c.label;

    world->AddDisc("Ring%s%n", 3, 0xFF0000);
    // "Ring%%s%n" unescapes to "Ring%s%n", the name of the disc added just above. The look-up must
    // therefore use the plain name and never a format string.
    WriteEffect(1, Effect("", "", R"(LabelRes="Ring%%s%n")"));
    GParticleFxDesc* d = System().Library().GetDesc(1);
    ASSERT_TRUE(d && d->animation);
    EXPECT_EQ(world->store->FindBitmap("Ring%s%n"), d->animation->First());

    // An over-long name is refused before any look-up: no alert, no animation.
    WriteEffect(2, Effect("", "", "LabelRes=\"" + std::string(GParticleFxLibrary::kMaxLabel + 1, 'x') + "\""));
    d = System().Library().GetDesc(2);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(nullptr, d->animation);
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(ParticleTest, AMissingPictureIsReportedOnceByNameAndFile) {
    GHtmlLog log("effects.html");
    System().SetLog(&log);
    WriteEffect(5, Effect("", "", R"(LabelRes="NoSuchSpark")"));
    ASSERT_NE(nullptr, Create(5));
    ASSERT_NE(nullptr, Create(5));
    // The first alert comes from the store and the second from the effect. The second Create of id
    // 5 adds neither an alert nor a log error.
    ASSERT_EQ(2u, platform.alerts.size());  // the store's, then the effect's
    EXPECT_EQ("Can't find particle animation! Check bmi.xls \n Label:NoSuchSpark ", platform.alerts[1]);
    // The file's name goes to the log beside it.
    EXPECT_EQ(1, log.ErrorCount());
    // The logged error names the effect file, so the log's text must contain "ptclfx_5.prt".
    EXPECT_NE(std::string::npos, FileText("effects.html").find("ptclfx_5.prt"));
    // The alert holds 127 bytes: a name of 73 characters fits whole, a
    // longer one is cut, never inside a character.
    const std::string fits(73, 'n');
    // The alert prefix up to "Label:" is 53 bytes and a space follows the label. With 73
    // characters that makes exactly 127 bytes. The two extra bytes here would make 129, so the
    // text is cut back to 126, dropping both of them and the final space.
    const std::string cut = fits + "\xC3\xA9";
    int id = 6;
    for (const std::string& label : {fits, cut}) {
        platform.alerts.clear();
        WriteEffect(id, Effect("", "", "LabelRes=\"" + label + "\""));
        ASSERT_NE(nullptr, Create(id++));
        // The store has alerted once for its pack; now only the effect does.
        ASSERT_EQ(1u, platform.alerts.size());
        const std::string& text = platform.alerts[0];
        // The same 73-character prefix of 'n' must survive in both cases.
        EXPECT_EQ(label == fits ? 127u : 126u, text.size()) << text;
        EXPECT_EQ(0u, text.find("Can't find particle animation! Check bmi.xls \n Label:nnnn"));
    }

    // A store without the "Spark" picture: one alert for all 400 slots.
    ScopedDataFolder other;
    GHeadlessPlatform quiet;
    GHeadlessPlatform::Scope s{quiet};
    // Built with false, the world's store lacks "Spark". Init still succeeds, raises a single
    // alert and leaves every pool slot free.
    ParticleWorld bare(false);
    EXPECT_TRUE(bare.Init());
    EXPECT_EQ(1u, quiet.alerts.size());
    EXPECT_EQ(GParticleSystem::kSparkCount, bare.system.FreeCount());
}

// Frames (counted from 1 after Start) on which a jet left.
std::vector<int> JetFrames(ParticleTest& t, GParticleSystem& system, GParticleEffect* e, int frames) {
    (void)t;
    std::vector<int> jets;
    // A rise in the active count between frames marks a jet. This holds only while no particle
    // dies, which is why callers use long-lived particles. Neither t nor e is used.
    int before = system.ActiveCount();
    for (int f = 1; f <= frames; ++f) {
        system.Update();
        if (system.ActiveCount() > before) jets.push_back(f);
        before = system.ActiveCount();
        (void)e;
    }
    return jets;
}

TEST_F(ParticleTest, JetsLeaveEveryTickPassPlusOneFrames) {
    WriteEffect(1, Effect(kLongLife, R"(iTicPass="5")"));
    GParticleEffect* e = Create(1);
    ASSERT_NE(nullptr, e);
    e->SetPosition(400, 300);
    e->Start(0, 30);
    // With iTicPass 5, a jet leaves on the first frame and then every sixth: 1, 7, 13, 19, 25. The
    // next one, 31, falls after the 30-frame emission, so five particles stay alive.
    EXPECT_EQ((std::vector<int>{1, 7, 13, 19, 25}), JetFrames(*this, System(), e, 40));
    EXPECT_FALSE(e->IsEmitting());
    EXPECT_EQ(5, System().ActiveCount());

    // A start delay holds the particles' updates, not the first jet.
    WriteEffect(2, Effect(kLongLife, R"(iTicPass="5")"));
    GParticleEffect* d = Create(2);
    // A delay of 1 still lets the first jet leave on the first Update. The particle's age and the
    // remaining time begin counting only on the second Update.
    d->Start(1, 30);
    System().Update();
    ASSERT_EQ(1, d->LiveCount());
    EXPECT_EQ(0, d->Live(0)->age);
    EXPECT_EQ(30, d->Remaining());
    System().Update();
    EXPECT_EQ(1, d->Live(0)->age);
    EXPECT_EQ(29, d->Remaining());
}

TEST_F(ParticleTest, AnEmitterTrackEndsEmissionAtItsEnd) {
    // With iTicPass 0 a jet leaves every frame, and the 50 track points let the emitter cross the
    // 200-pixel track in about 50 frames, even with an endless duration.
    WriteEffect(1, Effect(kLongLife, R"(iTicPass="0" EmTrPointQuantity="50" EmitterTrack_xyxy="0 0 200 0")"));
    GParticleEffect* e = Create(1);
    e->SetPosition(100, 100);
    e->Start(0, GParticleSystem::kEndless);
    int frames = 0;
    while (e->IsEmitting() && frames < 1000) {
        System().Update();
        ++frames;
    }
    EXPECT_GE(frames, 49);
    EXPECT_LE(frames, 51);
    // The emitter ran along the track: the last particles came from its end.
    const GSpark* last = e->Live(e->LiveCount() - 1);
    // The effect sits at x 100, so the track's end at 200 puts the last origin near x 300, with a
    // tolerance of 8. The track is flat, so y stays 100.
    EXPECT_NEAR(300, last->path.originX, 8);
    EXPECT_EQ(100, last->path.originY);
}

TEST_F(ParticleTest, ThePoolHoldsFourHundredParticles) {
    // A jet asks for 500 particles, more than the pool's kSparkCount. One Update takes every free
    // slot.
    WriteEffect(1, Effect(kLongLife, R"(iOnesJetNum="500" iTicPass="0")"));
    GParticleEffect* a = Create(1);
    a->Start(0, GParticleSystem::kEndless);
    System().Update();
    EXPECT_EQ(GParticleSystem::kSparkCount, a->LiveCount());
    EXPECT_EQ(0, System().FreeCount());
    System().Update();  // the next jet finds the pool empty
    EXPECT_EQ(GParticleSystem::kSparkCount, a->LiveCount());
    // An empty pool does not end the emission; the effect keeps emitting with nothing to place.
    EXPECT_TRUE(a->IsEmitting());

    GParticleEffect* b = Create(1);
    ASSERT_NE(a, b);  // the first still runs
    b->Start(0, 10);
    System().Update();
    // With every slot owned by the first effect, the new one's jet finds no free particle.
    EXPECT_EQ(0, b->LiveCount());

    // Kill releases every particle at once, with no Update needed, so all slots return to the free
    // list.
    a->Kill();
    EXPECT_EQ(0, a->LiveCount());
    EXPECT_EQ(GParticleSystem::kSparkCount, System().FreeCount());
    EXPECT_EQ(0, System().ActiveCount());
}

TEST_F(ParticleTest, TheListenerHearsOnceAStartAndIsClearedOnReuse) {
    // Particles live 3 frames and jets leave every 10: the effect is empty
    // between jets many times before its emission ends.
    WriteEffect(1, Effect(R"(<ipAgeStrtg name="LINEALAGE" tune="1 254 3 3 3 3"/>)", R"(iTicPass="9")"));
    CountingListener listener;
    GParticleEffect* e = Create(1);
    e->SetFinishListener(&listener);
    // Jets leave every tenth frame and particles live 3 frames, so the effect is empty between
    // jets. It must not be reported finished until the 30 frames of emission, after a 1-frame
    // delay, are over.
    e->Start(1, 30);
    int finishedOn = 0;
    for (int f = 1; f <= 60; ++f) {
        System().Update();
        if (listener.calls && !finishedOn) finishedOn = f;
    }
    EXPECT_EQ(1, listener.calls);
    EXPECT_EQ(e, listener.last);
    EXPECT_GE(finishedOn, 31);  // not before the emission has ended

    GParticleEffect* again = Create(1);
    // A finished instance goes back for reuse, and reuse clears its listener, so its second run
    // adds no call.
    EXPECT_EQ(e, again);  // the finished instance is handed out again
    EXPECT_EQ(nullptr, again->Listener());
    again->Start(0, 5);
    for (int f = 0; f < 30; ++f) System().Update();
    EXPECT_EQ(1, listener.calls);

    // Stopped before anything lives: still told once.
    again->SetFinishListener(&listener);
    // Stop right after Start, before any Update, still counts as a finish, so the listener hears
    // it once.
    again->Start(0, 100);
    again->Stop();
    for (int f = 0; f < 5; ++f) System().Update();
    EXPECT_EQ(2, listener.calls);
    // Killed: not told.
    GParticleEffect* k = Create(1);
    k->SetFinishListener(&listener);
    k->Start(0, 100);
    System().Update();
    // Kill, unlike Stop, ends the effect without telling the listener.
    k->Kill();
    for (int f = 0; f < 5; ++f) System().Update();
    EXPECT_EQ(2, listener.calls);
}

TEST_F(ParticleTest, FollowDragsTheLiveParticles) {
    WriteEffect(1, Effect(kLongLife, R"(iTicPass="100")"));
    // With follow off, moving the effect leaves a live particle in place; with it on, the particle
    // moves by the same 30 and -10 as the effect.
    for (int follow : {0, 1}) {
        GParticleEffect* e = Create(1);
        e->SetFollow(follow);
        e->SetPosition(100, 100);
        e->Start(0, 2);
        System().Update();
        ASSERT_EQ(1, e->LiveCount());
        const GSpark* s = e->Live(0);
        const int x0 = ToInt(s->sprite->x), y0 = ToInt(s->sprite->y);
        e->SetPosition(130, 90);
        EXPECT_EQ(x0 + 30 * follow, ToInt(s->sprite->x)) << follow;
        EXPECT_EQ(y0 - 10 * follow, ToInt(s->sprite->y)) << follow;
        e->Kill();
    }
}

TEST_F(ParticleTest, SparksScaleFadeAndTurnAsTheirDescriptionSays) {
    WriteEffect(1, Effect(kLongLife, R"(iTicPass="100")", R"(LabelRes="Spark" iClipType="15")"));
    GParticleEffect* e = Create(1);
    e->Start(0, 2);
    System().Update();
    GSpark* s = e->Live(0);
    // Without iLetRndRotation, the angle is set to 1 with no spin and the draw mode stays 3, even
    // though iClipType asks for 15.
    EXPECT_EQ(1.0f, s->sprite->angle);  // no random rotation: angle 1, no spin
    EXPECT_EQ(0, s->spin);
    EXPECT_EQ(3, s->sprite->drawMode);
    for (int age = 1; age <= 40; ++age) {
        System().Update();
        ASSERT_EQ(age, s->age);
        // The scale falls by 3/256 a frame from 150/256 and stops at 40/256. For example, age 10
        // gives 120/256 and age 37 onwards gives 40/256.
        EXPECT_EQ(float(std::max(40, 150 - 3 * age) / 256.0), s->sprite->scale) << age;
        EXPECT_EQ(1.0f, s->sprite->angle);
    }

    // An alpha curve at 0 ends a particle at its next update.
    WriteEffect(2, Effect(std::string(kLongLife) + R"(<ipAlphaStrtg name="LINEALALPHA" tune="64 192 0 0 0 0"/>)",
                          R"(iTicPass="100" iLetRndRotation="1")"));
    GParticleEffect* f = Create(2);
    f->Start(0, 2);
    System().Update();
    ASSERT_EQ(1, f->LiveCount());
    EXPECT_EQ(15, f->Live(0)->sprite->drawMode);  // random rotation lets iClipType count
    // A random spin is kept within -8 to 8.
    EXPECT_GE(f->Live(0)->spin, -8);
    EXPECT_LE(f->Live(0)->spin, 8);
    System().Update();  // alpha 0 from the curve
    // The sprite pointer is kept while the particle is still live, so its state can be checked
    // after the particle is released.
    GPoolTransformSprite* sprite = f->Live(0) ? f->Live(0)->sprite : nullptr;
    System().Update();
    EXPECT_EQ(0, f->LiveCount());
    ASSERT_NE(nullptr, sprite);
    // A released particle leaves its pool sprite hidden.
    EXPECT_EQ(0, sprite->visible);
}

TEST_F(ParticleTest, DisablingKillsEverythingAndCreatesNothing) {
    WriteEffect(1, Effect(kLongLife, R"(iTicPass="0")"));
    GParticleEffect* e = Create(1);
    e->Start(0, GParticleSystem::kEndless);
    for (int f = 0; f < 5; ++f) System().Update();
    // With a jet every frame, five Updates give five long-lived particles.
    EXPECT_EQ(5, System().ActiveCount());
    System().SetEnabled(0);
    EXPECT_EQ(0, System().ActiveCount());
    EXPECT_EQ(nullptr, Create(1));
    System().SetEnabled(1);
    // Disabling stopped and freed the first effect, so re-enabling hands out that same instance
    // again.
    EXPECT_EQ(e, Create(1));

    GParticleEffect* g = Create(1);
    g->Start(0, GParticleSystem::kEndless);
    System().StopAll();
    EXPECT_FALSE(g->IsEmitting());
}

TEST_F(ParticleTest, ABitmapIndexReplacesTheFirstPicture) {
    WriteEffect(1, Effect("", ""));
    const int ring = world->store->FindBitmap("Ring");
    ASSERT_NE(nullptr, System().CreateEffect(1, 45, nullptr, ring));
    // The index passed to CreateEffect is written into the shared description's animation, so the
    // library's copy now starts at "Ring".
    EXPECT_EQ(ring, System().Library().GetDesc(1)->animation->First());
}

}  // namespace

namespace {

// A busy effect: random turns, scale and alpha curves, additive blending,
// a circle of begin points and gravity.
const char* const kBusyUnits = R"(<ipAlphaStrtg name="LINEALALPHA"/>
    <ipScaleStrtg name="LINEALSCALE" tune="40 200 60 255 200 90"/>
    <ipAgeStrtg name="LINEALAGE" tune="1 254 24 40 40 30"/>
    <ipJtShStrtgBeg name="CIRCLE" tune="8 6 1 0 0 0"/>
    <ipJtShStrtgEnd name="CIRCLE" tune="90 12 1 0 0 0"/>
    <ipMainMvmntStrtg name="LINEMVMNT"/>
    <ipFirstAdditionalMvmntStrtg name="VORTEX"/>)";

// FNV-1a over the whole target after each frame.
uint64_t RenderHash(GBlitLevel level, int frames) {
    // The blit level is global state, so it is saved here and restored before returning. EXPECT
    // failures do not leave early, so the restore always runs.
    const GBlitLevel old = BlitLevel();
    SetBlitLevel(level);
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    ParticleWorld world;
    // The world is seeded with 7, so random turns and spins repeat exactly from run to run. That
    // is what makes equal hashes meaningful.
    EXPECT_TRUE(world.Init(7));
    WriteEffect(1, Effect(kBusyUnits, R"(iOnesJetNum="12" iTicPass="1" iLetRndRotation="1" iBlendMode="1")",
                          R"(LabelRes="Glow" iClipType="15")"));
    WriteEffect(2, Effect(kBusyUnits, R"(iOnesJetNum="6" iTicPass="2" iLetRndRotation="1" iBlendMode="0")",
                          R"(LabelRes="Spark" iClipType="15")"));
    GParticleEffect* a = world.system.CreateEffect(1, 45, nullptr, -1);
    GParticleEffect* b = world.system.CreateEffect(2, 45, nullptr, -1);
    EXPECT_TRUE(a && b);
    a->SetPosition(400, 300);
    b->SetPosition(-20, 590);  // half off the target
    a->Start(0, GParticleSystem::kEndless);
    b->Start(0, GParticleSystem::kEndless);
    uint64_t h = kFnvStart;
    // The hash covers 600 rows of the full stride, padding included, so the whole target buffer is
    // compared.
    const size_t size = size_t(world.target->Stride()) * 600;
    for (int f = 0; f < frames; ++f) {
        // Effect b moves 12 right and 9 up each frame, starting half off the target, so clipped
        // drawing at the edges is exercised.
        b->SetPosition(-20 + 12 * f, 590 - 9 * f);
        world.Frame();
        const uint8_t* p = world.target->Pixels();
        // Each frame's hash is chained from the one before, so a difference on any frame, or in
        // frame order, changes the result.
        h = Fnv1a(p, size, h);
    }
    // More than 100 active particles confirms the scene is busy enough for the comparison to mean
    // something.
    EXPECT_GT(world.system.ActiveCount(), 100);
    SetBlitLevel(old);
    return h;
}

TEST(ParticleRender, FastBlittersDrawWhatTheReferenceDraws) {
    const uint64_t reference = RenderHash(GBlitLevel::Reference, 30);
    for (GBlitLevel level : {GBlitLevel::Sse2, GBlitLevel::Avx2}) {
        // Levels the machine can't run are skipped, so on a CPU without them only the reference
        // hash is computed.
        if (!BlitLevelSupported(level)) continue;
        EXPECT_EQ(reference, RenderHash(level, 30)) << BlitLevelName(level);
    }
}

}  // namespace
