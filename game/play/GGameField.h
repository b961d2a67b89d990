#pragma once
// GGameField: the playing field of one level. It holds the paths with their
// ball chains, the shooter, the holes, barriers, chests, coins and target
// indicators, the decoration sprites, the sets of balls in flight, being
// inserted and exploding, and the counters of the level's rules. The game
// screen owns one field for the whole run: it initialises it once and sets
// it up again for every level it loads.
#include <cstdint>
#include <vector>

#include "core/GRandom.h"
#include "game/play/GBallSet.h"
#include "game/play/GCoins.h"
#include "game/play/GColorGenerator.h"
#include "game/play/GFieldEffects.h"
#include "game/play/GFieldHost.h"
#include "game/play/GGun.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GPtrArray.h"

class GBallChain;
class GBallFactory;
class GBarrier;
struct GBarrierContact;
class GChest;
class GBitmapStore;
class GFieldEvents;
class GGameSpritePool;
class GHole;
class GInterface;
class GLevelData;
class GParticleSystem;
class GPoolSprite;
class GTargetIndicator;
struct GLevelEntry;
struct GLevelTarget;

class GGameField : public GEffectFinishListener {
public:
    // Field states the set-up and the input entry points know.
    enum State { kStateNone = 0, kStateSetUp = 1, kStatePlaying = 3 };
    // The aim probe stops within this squared distance of a ball's centre.
    static constexpr float kAimHitSq = 250;

    GGameField();
    virtual ~GGameField();
    GGameField(const GGameField&) = delete;
    GGameField& operator=(const GGameField&) = delete;

    // Keeps the six objects (the root gives the bitmap store and the
    // application) and initialises the shooter; false at the first failure.
    bool Init(GInterface* root, GLevelData* level, GFieldEvents* handler, GGameSpritePool* pool,
              GBallFactory* factory, GParticleSystem* particles);
    // The store used when the root has none (tools and tests run without a
    // GUI root).
    void SetBitmapStore(GBitmapStore* store) { m_store = store; }

    // Discards the previous level and builds the one the level data holds.
    bool SetupLevel(const GLevelEntry* entry);

    void OnEffectFinished(GParticleEffect* effect) override;
    // The sparkle of a jewel of the level at its place in the room, which
    // the start of the level waits for; nothing for a jewel the game data
    // does not know or that has no effect.
    void CreateJewelryEffect(const GString& name);
    // The sparkles of every jewel the level makes.
    void CreateJewelryEffects();

    // --- input from the game screen ---

    int Aim(int x, int y);
    int Fire(int x, int y);
    int Swap(int x, int y);
    int OnKeyDown(int key);
    int OnKeyUp(int key);
    void SetPointerOverMenu(int flag);
    void ShowCursor(int flag);

    // --- what the shooter asks of the field ---

    GColorGenerator& Colours() { return m_colours; }
    // A fired ball joins the balls in flight.
    void AddFlying(GBall* ball);
    // Walks from (x, y) in steps of 5 x (dx, dy) until a chain ball lies
    // close to the line or the walk leaves the field; true on a ball. The
    // end point is where the walk stopped.
    bool TraceAim(float x, float y, float dx, float dy, float& endX, float& endY) const;
    // Shows or hides the system pointer through the application.
    void ShowSystemPointer(int flag);

    int GetState() const { return m_state; }
    // Enters a level state with what entering it does (the rules' own file).
    void SetState(int state);
    GGun& Gun() { return m_gun; }
    int PathCount() const { return m_paths.Count(); }
    GBallChain* Path(int i) const { return m_paths.At(i); }
    int HoleCount() const { return m_holes.Count(); }
    GHole* Hole(int i) const { return m_holes.At(i); }
    int BarrierCount() const { return m_barriers.Count(); }
    GBarrier* Barrier(int i) const { return m_barriers.At(i); }
    int ChestCount() const { return m_chests.Count(); }
    GChest* Chest(int i) const { return m_chests.At(i); }
    int IndicatorCount() const { return m_indicators.Count(); }
    GTargetIndicator* Indicator(int i) const { return m_indicators.At(i); }
    GCoinManager& Coins() { return m_coins; }
    GFieldEffectPool<GScoreDigits>& ScoreDigits() { return m_digits; }
    GFieldEffectPool<GBallExplosion>& Explosions() { return m_explosions; }
    int DecorationCount() const { return m_decorations.Count(); }
    GPoolSprite* Decoration(int i) const { return m_decorations.At(i); }
    const GBallSet& Flying() const { return m_flying; }
    const GLevelEntry* LevelEntry() const { return m_entry; }
    const GLevelData* Level() const { return m_level; }
    int LevelTime() const { return m_levelTime; }
    // Sets the time played so far (a level picked up where it stood).
    void SetLevelTime(int milliseconds) { m_levelTime = milliseconds; }

private:
    void ReleaseDecorations();
    void DeleteHoles();
    void DeleteBarriers();
    void DeleteChests();
    void DeleteIndicators();
    bool SetupChests();
    void SetupIndicators();
    void ClearPaths();
    void AddDecoration(int bitmap, int layer, int x, int y, uint8_t hotSpot, uint8_t alpha);
    // A sprite of the pool in the layer, shown with the picture at (x, y),
    // not mirrored; none when the layer has no room.
    GPoolSprite* ShowSprite(int bitmap, int layer, int x, int y, uint8_t hotSpot, uint8_t drawMode, uint8_t alpha);

    int m_rush = 0;
    float m_rampStartSpeed = 0;
    int m_width = 0, m_height = 0;
    GInterface* m_root = nullptr;
    GRandom m_random;
    GFieldEvents* m_handler = nullptr;
    GGameSpritePool* m_pool = nullptr;
    GBallFactory* m_factory = nullptr;
    GParticleSystem* m_particles = nullptr;
    GBitmapStore* m_store = nullptr;
    GColorGenerator m_colours;
    GPtrArray<GHole> m_holes;
    GPtrArray<GBarrier> m_barriers;
    GPtrArray<GChest> m_chests;
    GPtrArray<GTargetIndicator> m_indicators;
    GPtrArray<GPoolSprite> m_decorations;
    GCoinManager m_coins;
    GGun m_gun;
    GLevelData* m_level = nullptr;
    const GLevelEntry* m_entry = nullptr;
    GFieldEffectPool<GScoreDigits> m_digits;
    GFieldEffectPool<GBallExplosion> m_explosions;
    int m_lost = 0;
    float m_chainSpeed = 0;
    float m_rampTime = 0;
    float m_loseRampTime = 0;
    float m_gapSpeed = 0, m_gapTime = 0;
    float m_emissionTimer = 0;
    int m_portionsEmitted = 0;
    GBallSet m_flying, m_inserting, m_toTest, m_exploding, m_scratchA, m_scratchB;
    GPtrArray<GBallChain> m_paths;
    int m_state = kStateNone;
    int m_speedPhase = 0, m_speedMode = 0;
    int m_beginCounter = 0, m_continueCounter = 0, m_endCounter = 0;
    int m_levelTime = 0;
    uint32_t m_lastTick = 0;
    int m_bonusTimer = 0;
    int m_predatorVictims = 0;
    int m_closingCountdown = 0;
    int m_wonFrames = 0;
    int16_t m_pendingStartEffects = 0;
    bool m_startOwed = false;
    // ==== the level's rules: chain motion, shots and matching, bonuses,
    // ==== the per-frame update (GGameFieldMotion.cpp and its neighbours)
public:
    enum SpeedMode { kModeStartRamp = 1, kModeNormal = 2, kModeSlow = 3, kModeStop = 4, kModeReverse = 5 };
    enum SpeedPhase { kPhaseEaseIn = 0, kPhaseHold = 1, kPhaseEaseOut = 2 };
    // Balls a new portion is packed with when the fast entry measures the
    // chains: their radius.
    static constexpr float kPackRadius = 15;

    // Enters a speed mode; a slow, stop or reverse caught while the same
    // mode holds lengthens it, caught while it eases out starts it again.
    void SetSpeedMode(int mode);
    // The phases of the slow, stop and reverse modes, then the start and
    // entry ramps.
    void StepSpeedModes();
    // One frame of the start or entry ramp; 1 while it runs.
    int StepRamps();
    // Every chain's tail run moves by the chain speed; the first gap of
    // each chain closes at the gap speed.
    void MoveChains();
    // The rush into the holes after a loss.
    void StepLoseRamp();
    // The chain speed of the next frame by how far the leading ball is.
    void ApplyFinalSpeed();
    // Starts a fast entry while a new portion is still far from the end of
    // its first segment.
    void CheckFastEntry();
    // Queues the next portion when the emission rule allows.
    void EmitBalls();
    // Queues one portion behind every chain's tail.
    void AddPortion();

    void SeedRandom(uint32_t seed) { m_random.SetSeed(seed); }
    float ChainSpeed() const { return m_chainSpeed; }
    float GapSpeed() const { return m_gapSpeed; }
    float RampTime() const { return m_rampTime; }
    float RampStartSpeed() const { return m_rampStartSpeed; }
    int SpeedMode() const { return m_speedMode; }
    int SpeedPhase() const { return m_speedPhase; }
    int ContinueCounter() const { return m_continueCounter; }
    int PortionsEmitted() const { return m_portionsEmitted; }
    float EmissionTimer() const { return m_emissionTimer; }
    int Rush() const { return m_rush; }
    // Puts the chain speed and its ramp time where a rule left them.
    void SetChainSpeed(float speed, float rampTime) {
        m_chainSpeed = speed;
        m_rampTime = rampTime;
    }

    // --- the frame and the level's states ---

    enum RuleState {
        kStateBallsAppear = 2,
        kStateLost = 6,
        kStateLostDone = 7,
        kStateWon = 8,
        kStateClosing = 9,
        kStateWonDone = 10
    };
    // The frame's steps in their order; 1.
    int Update();
    // Every running shine takes a step; one ball drawn at random among the
    // chains' balls starts one, unless the chains stand still.
    void StepShine();
    bool IsLevelWon() const { return m_state == kStateWon; }
    int ClosingCountdown() const { return m_closingCountdown; }

    // --- shots, insertion, matching and explosions ---

    // What the rules keep in a ball's rule slots.
    enum BallRule { kRuleInserting = 0, kRuleInsertFrames = 1, kRuleMerit = 2 };
    // Bonus types the shots know.
    enum ShotBonus { kBonusWild = 13, kBonusPiercing = 14, kBonusExplosive = 15 };
    // A level's sound of a target filling.
    static constexpr int kSoundTargetProgress = 36;

    void SetHost(GFieldHost* host) { m_host = host ? host : &m_noHost; }
    // Moves every shot and tests it against the coins and the chain balls.
    void StepShots();
    // Links the shot behind or ahead of the chain ball; a chain that cannot
    // take it gives it back to the factory and answers 0.
    int InsertBehind(GBall* chainBall, GBall* shot);
    int InsertAhead(GBall* chainBall, GBall* shot);
    // One frame of every insertion slide; finished balls are tested next.
    void StepInsertion();
    // Every group of at least the level's minimum that a tested ball forms
    // joins the exploding set.
    void FindMatches();
    // Explodes the matched groups and whatever else joined the exploding
    // set this frame, scoring and filling the level targets.
    void Explode();
    // Puts a ball into the exploding set (unless it is there) with the
    // merit flag: 0 for the player's doing, 1 for any other cause; it
    // leaves the insertion slide.
    void AddExploding(GBall* ball, int merit);
    // True when the circle overlaps the barrier: its centre inside one of
    // the barrier's triangles, or an edge of the outline within the radius.
    static bool CircleHitsBarrier(float x, float y, float radius, const GBarrier& barrier);
    // Moves the circle by (dx, dy) against the barrier's outline; true with
    // the first contact on the way where it closes in on the outline (time
    // 0 when it touches it at the start).
    static bool SweepCircleOnBarrier(float x, float y, float radius, float dx, float dy, const GBarrier& barrier,
                                     GBarrierContact& contact);
    const GBallSet& Inserting() const { return m_inserting; }
    const GBallSet& Exploding() const { return m_exploding; }
    const GBallSet& ToTest() const { return m_toTest; }

    // --- bonuses (GGameFieldBonuses.cpp) ---

    // Bonus types without a level element: the explosion around a ball and
    // the predator itself.
    enum FieldBonus { kBonusAround = 9, kBonusPredatorBall = 12 };
    // The colour a predator is made with.
    static constexpr int kPredatorColour = 6;

    // Every bonus period a random plain chain ball off its path's first
    // segment becomes a bonus ball; bonuses run out; bonus balls animate.
    void AssignBonuses();
    // The particle effect a bonus ball of the type carries; none for most.
    GParticleEffect* CreateBonusEffect(int type);
    // Predators run from the holes backwards and eat what they touch.
    void StepPredators();
    // Protected paths destroy every ball past their line while it lasts.
    void StepProtection();
    // What an exploding bonus ball does.
    void StartSlow();
    void StartStop();
    void StartReverse();
    void StartPredators();
    void ExplodeColour(int colour);
    void ExplodeAround(float x, float y);
    void StartProtection();
    int BonusTimer() const { return m_bonusTimer; }
    int PredatorVictims() const { return m_predatorVictims; }

private:
    // The effect of an exploding ball's bonus, in play.
    void ApplyBonus(const GBall* ball);
    // Turns the eligible ball counted index into a bonus ball of the type.
    void GiveBonus(GBall* ball, int type);
    void RemovePredators();
    // The path's star goes back to the pool and its protection effect ends.
    void RemoveStar(GBallChain* chain);

    // The frames of a slow, stop or reverse from its row of the bonus table.
    void LoadSpeedRow(int row);
    // The mode ends: back to the normal speed with no entry ramp after it.
    void EndSpeedMode();
    // One frame of a shot's flight and its hit tests; false when it has
    // left the flight set.
    bool FlyShot(GBall* shot);
    // The first shown coin within reach of the shot is collected; the shot
    // is spent. False when it reaches none.
    bool HitCoin(GBall* shot);
    // The shot hit the chain ball: it explodes or slides in.
    void HitChainBall(GBall* shot, GBall* ball);
    // The first level target of the colour that a group of count balls
    // reaches takes them; its indicators fly from (fromX, fromY).
    void FillTarget(int colour, int count, int fromX, int fromY);
    void LaunchIndicators(const GLevelTarget& target, int fromX, int fromY);

    void ResetLevelCounters();
    // The start's show: the jewels' sparkles, unless the screen already made
    // them, and the pulse of every indicator of a real colour. A level set
    // up under another dialog owes it until the screen comes on top, so
    // that its targets look the same however it was started.
    void ShowStart();
    // Balls that reached the last segment fall into the hole; the lids open
    // as the heads come near; an overflowing hole loses the level.
    void StepHoles();
    void CheckWinAndLoss();
    // The won level's closing countdown; true when it is over (and always
    // outside the closing state).
    bool StepClosing();
    // The chain's predator explodes and goes back to the factory.
    void ExplodePredator(GBallChain* chain);
    void AddBallExplosion(const GBall* ball, int colour);

    GFieldHost m_noHost;
    GFieldHost* m_host = &m_noHost;
    // The match search's candidates and the group it grows.
    std::vector<GBall*> m_candidates, m_group;
    // ==== end of the rules
};
