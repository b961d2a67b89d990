#pragma once
// GBallFactory: makes, recycles and orders the balls of the field. It reads
// the ball types from balls.xml, finds the shared shadow, blick and bonus
// overlay frames in the bitmap store, and keeps every ball it ever made:
// the live ones sorted by serial number, the released ones on a free stack
// for the next CreateBall.
#include <cstdint>

#include "core/GRandom.h"
#include "game/play/GBallSet.h"
#include "game/play/GBallType.h"
#include "game/play/GPtrArray.h"

class GBall;
class GBitmapStore;
class GGameSpritePool;
class GHtmlLog;
class GPathSegment;

class GBallFactory {
public:
    static constexpr const char* kFolderFormat = "800x600\\GAME\\ADD\\%s";
    static constexpr const char* kFileName = "balls.xml";
    // Overlay frames per bonus type, in bonus-type order from BONUS_SLOW_0.
    static constexpr int kOverlayFrames = 6;

    GBallFactory() = default;
    virtual ~GBallFactory();
    GBallFactory(const GBallFactory&) = delete;
    GBallFactory& operator=(const GBallFactory&) = delete;

    // Reads balls.xml and looks up BONUS_SLOW_0, SHADOW_BLACK and BLICK;
    // false without a store or a pool, or when any of it is missing.
    bool Load(GBitmapStore* store, GGameSpritePool* pool);
    // The same with the types read from the given file.
    bool LoadFrom(const char* fileName, GBitmapStore* store, GGameSpritePool* pool);

    // A ball from the free stack, or a new one, initialised and live. None,
    // with a log line, for a colour that has no ball type.
    GBall* CreateBall(int colour, int bonus, GPathSegment* segment, int group, int tier);
    // Returns the ball's sprites and puts it on the free stack; nothing for
    // none or for a ball that is not live (a ball released twice goes back
    // once).
    void ReleaseBall(GBall* ball);
    // Binary search of the live list by serial number: true when the ball
    // is live; index is its place, or where it would go.
    bool FindLive(const GBall* ball, int& index) const { return m_live.Find(ball, index); }

    const GBallType* GetBallType(int colour) const { return m_types.Type(colour); }
    int GetStillFrame(int index) const { return m_types.StillFrame(index); }
    int GetShadowBase() const { return m_shadowBase; }
    int GetBlickBase() const { return m_blickBase; }
    // The first overlay frame of the bonus on the segment's roll kind.
    int GetBonusFrameBase(const GPathSegment* segment, int bonus) const;
    const GBallTypeList& Types() const { return m_types; }
    GGameSpritePool* Pool() const { return m_pool; }

    int LiveCount() const { return m_live.Count(); }
    int FreeCount() const { return m_free.Count(); }
    GBall* LiveAt(int index) const { return m_live.At(index); }

    void SetLog(GHtmlLog* log) { m_log = log; }

private:
    GRandom m_random;
    GBitmapStore* m_store = nullptr;
    GBallTypeList m_types;
    int m_bonusBase[3] = {};
    int m_shadowBase = 0;
    int m_blickBase = 0;
    GGameSpritePool* m_pool = nullptr;
    GPtrArray<GBall> m_free;
    GBallSet m_live;
    uint32_t m_nextSerial = 0;
    GHtmlLog* m_log = nullptr;
};
