/*
 * Loads the ball types and finds the shared shadow, blick and bonus bitmaps, then hands out balls.
 * CreateBall reuses a ball from the free stack or makes one with the next serial number, inserts
 * it into the serial-sorted live set and initialises it. ReleaseBall resets a live ball and moves
 * it back to the free stack. The destructor deletes the balls on both lists.
 */
#include "game/play/GBallFactory.h"

#include <cstdio>
#include <new>

#include "core/GHtmlLog.h"
#include "game/play/GBall.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GPathSegment.h"
#include "graphics/GBitmapStore.h"

GBallFactory::~GBallFactory() {
    for (int i = 0; i < m_live.Count(); ++i) delete m_live.At(i);
    for (int i = 0; i < m_free.Count(); ++i) delete m_free.At(i);
}

bool GBallFactory::Load(GBitmapStore* store, GGameSpritePool* pool) {
    char path[128];
    std::snprintf(path, sizeof path, kFolderFormat, kFileName);
    return LoadFrom(path, store, pool);
}

bool GBallFactory::LoadFrom(const char* fileName, GBitmapStore* store, GGameSpritePool* pool) {
    if (!store || !pool) return false;
    m_store = store;
    m_pool = pool;
    if (!m_types.Load(fileName, store, m_log)) return false;
    const int bonus = store->FindBitmap("BONUS_SLOW_0");
    m_shadowBase = store->FindBitmap("SHADOW_BLACK");
    m_blickBase = store->FindBitmap("BLICK");
    // All three roll-kind bases get the same BONUS_SLOW_0 frame, so roll kinds 0 to 5 give equal
    // bases after this load.
    for (int& base : m_bonusBase) base = bonus;
    if (bonus < 0 || m_shadowBase < 0 || m_blickBase < 0) {
        if (m_log) m_log->Error("Ball factory: BONUS_SLOW_0, SHADOW_BLACK and BLICK must all be in the bitmap store");
        return false;
    }
    return true;
}

int GBallFactory::GetBonusFrameBase(const GPathSegment* segment, int bonus) const {
    // Roll kinds 0 and 3 take the first base, 1 and 4 the second, 2 and 5
    // the third; other kinds start at bitmap 0.
    int base = m_bonusBase[0];
    if (segment) {
        const uint32_t kind = segment->rollKind;
        // Example: roll kind 4 with bonus 2 gives m_bonusBase[1] + 6. Kind 7 with bonus 2 gives 0
        // + 6.
        base = kind < 6 ? m_bonusBase[kind % 3] : 0;
    }
    return base + (bonus - 1) * kOverlayFrames;
}

GBall* GBallFactory::CreateBall(int colour, int bonus, GPathSegment* segment, int group, int tier) {
    if (!m_types.Type(colour)) {
        if (m_log) m_log->Error("Ball factory: no ball type for colour %d", colour);
        return nullptr;
    }
    GBall* ball = m_free.PopBack();
    if (!ball) {
        ball = new (std::nothrow) GBall(this, m_nextSerial);
        if (!ball) return nullptr;
        // Only new balls take a serial; recycled ones keep theirs, so no two balls share a serial
        // in the live set.
        ++m_nextSerial;
    }
    // If the insert fails, the ball goes onto the free stack, so it is still deleted with the
    // factory.
    if (!m_live.Insert(ball)) {
        m_free.Append(ball);
        return nullptr;
    }
    ball->Init(colour, bonus, segment, group, tier);
    return ball;
}

void GBallFactory::ReleaseBall(GBall* ball) {
    if (!ball) return;
    int index = 0;
    if (!FindLive(ball, index)) return;
    ball->coverList = nullptr;
    ball->DropEffect();
    ball->Reset();
    m_live.RemoveAt(index);
    m_free.Append(ball);
}
