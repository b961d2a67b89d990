#pragma once
// GGun: the player's shooter. It holds two balls, the current one (fired
// next) and the next one, and hands fired balls to the field's flying set.
// Two kinds exist, chosen per level: type 0 slides along a horizontal chain
// and always shoots upwards; type 1 stands at one of several places and
// turns towards the pointer. Bonuses give it a laser sight (a line of dots
// along the aim) and an arcing shot with its own animated sight.
//
// Angles follow the screen: x to the right, y downwards, so an angle of
// pi/2 points down and 3 pi/2 up.
#include <cstdint>

#include "core/GArray.h"
#include "game/play/GSubtractiveRandom.h"

class GBall;
class GBallFactory;
class GBitmapStore;
class GGameField;
class GGameSpritePool;
class GLevelData;
class GParticleEffect;
class GParticleSystem;
class GPoolSprite;
class GPoolTransformSprite;

class GGun {
public:
    static constexpr int kLaserDots = 150;
    // A right click this close to a place (squared pixels: 48) moves there.
    static constexpr int kPlaceReachSq = 48 * 48;
    // The height curve of an arc shot: y = a x^2 + b x + c, gun-relative.
    static constexpr float kArcA = 0.002f;
    static constexpr int kSparkleEffect = 21;

    GGun() = default;
    virtual ~GGun();
    GGun(const GGun&) = delete;
    GGun& operator=(const GGun&) = delete;

    // Keeps the five (false when one is none) and looks up the six
    // pictures; false when one is missing.
    bool Init(GBitmapStore* store, GGameSpritePool* pool, GBallFactory* factory, GGameField* field,
              GLevelData* level);
    void SetParticleSystem(GParticleSystem* particles) { m_particles = particles; }

    // Prepares the shooter for the level: its type, speed, places (the
    // field file's shooter part at the level data's read position), body
    // and base sprites. The held balls go back to the factory.
    int Load();
    // The current and the next ball, in the colours the field gives.
    void LoadBalls();

    int OnPointerMove(int x, int y);
    int Fire(int x, int y);
    // Moves to the place under the point, or else exchanges the two balls.
    int Swap(int x, int y);
    // False for type 0, an index outside the places or the current place.
    bool SetPlace(int index);
    // The first place within reach of the point, or -1.
    int FindPlace(int x, int y) const;
    int GetPlaceCount() const { return m_type == 1 ? m_placeCount : 1; }
    // Where place i stands; 0 outside the places.
    int PlaceX(int i) const { return i >= 0 && i < m_placeCount ? m_places[2 * uint32_t(i)] : 0; }
    int PlaceY(int i) const { return i >= 0 && i < m_placeCount ? m_places[2 * uint32_t(i) + 1] : 0; }

    // A colour has left the field: held balls of it get another colour.
    void ReplaceColour(int colour);
    void SetCurrentBonus(int bonus);
    int NextBallColour();

    void StartLaser();
    void StopLaser();
    void StartArc();
    void StartPermanentArc();
    void StopArc();
    // 1: the system pointer, no arc sight; 0: the arc sight in its place.
    void UseSystemCursor(int flag);
    bool IsSightHidden() const;
    // The particle effect that follows the pointer.
    void SetSparkle(int on);

    void Tick();

    // The direction (dx, dy) as an angle in [0, 2 pi).
    static float Angle(float dx, float dy);
    // An offset turned by the aim: (-ox sin + oy cos, ox cos + oy sin),
    // truncated to whole pixels.
    static void RotateOffset(int ox, int oy, float cos, float sin, int& rx, int& ry);

    int Type() const { return m_type; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    float AimCos() const { return m_cos; }
    float AimSin() const { return m_sin; }
    float ShotSpeed() const { return m_speed; }
    int CurrentPlace() const { return m_place; }
    GBall* CurrentBall() const { return m_current; }
    GBall* NextBall() const { return m_next; }
    int LaserFrames() const { return m_laserFrames; }
    int ArcFrames() const { return m_arcFrames; }
    bool InArcMode() const { return m_arcFrames > 0; }
    int ArcPhase() const { return m_phase; }
    GPoolSprite* Sight() const { return m_sight; }
    GPoolSprite* Dot(int i) const { return i >= 0 && i < kLaserDots ? m_dots[i] : nullptr; }
    GPoolSprite* Body() const;
    GPoolTransformSprite* TurningBody() const { return m_body1; }
    GPoolSprite* Base() const { return m_base; }
    GParticleEffect* Sparkle() const { return m_sparkle; }
    void SeedRandom(uint32_t seed) { m_random.Seed(seed); }

private:
    int Layer(int k) const { return m_group * 14 + k; }
    // Aims from the gun position at the stored pointer and turns the body.
    void AimAtPointer();
    // Recomputes both rotated offsets and moves the held balls there.
    void PlaceBalls();
    void PlaceBall(GBall* ball, int rx, int ry);
    GBall* MakeBall(int colour, int bonus, int tier);
    void ReleaseBalls();
    void ReleaseBodies();
    // The laser dots and the arc sight show the current ball's colour.
    void FollowCurrentColour();
    void ShowSightFrame();
    void LayOutDots();
    void PlaceDot(int i, float x, float y);
    // The height curve through the current ball and the pointer (px != bx).
    void ArcThrough(int bx, int by, int px, int py, float& b, float& c) const;

    GPoolSprite* m_sight = nullptr;
    GParticleSystem* m_particles = nullptr;
    GBitmapStore* m_store = nullptr;
    GBallFactory* m_factory = nullptr;
    GGameSpritePool* m_pool = nullptr;
    GLevelData* m_level = nullptr;
    GGameField* m_field = nullptr;
    GSubtractiveRandom m_random;
    int m_type = 0;
    int m_x = 0, m_y = 0;
    int m_minX = 0, m_maxX = 0;
    int m_pointerX = 0, m_pointerY = 0;
    float m_cos = 0, m_sin = -1;
    float m_speed = 25;
    int m_currentOffX = 0, m_currentOffY = 34;
    int m_nextOffX = 0, m_nextOffY = -12;
    int m_currentRotX = 0, m_currentRotY = -34;
    int m_nextRotX = 0, m_nextRotY = 12;
    int m_group = 2;
    GBall* m_current = nullptr;
    GBall* m_next = nullptr;
    int m_place = 0;
    int m_placeCount = 0;
    GArray<int32_t> m_places;  // x and y of each place in turn
    GPoolSprite* m_dots[kLaserDots] = {};
    int m_laserFrames = 0;
    int m_laserDot = -1;
    int m_dotColour = 0;
    int m_permanentArc = 0;
    int m_arcFrames = 0;
    int m_arcCursor = -1;
    int m_phase = 0, m_phaseStep = 1, m_phaseCountdown = 2;
    GPoolSprite* m_body0 = nullptr;
    GPoolTransformSprite* m_body1 = nullptr;
    GPoolSprite* m_base = nullptr;
    int m_gunMove = -1, m_gunRotate = -1, m_gunRotateSw = -1, m_gunChain = -1;
    GParticleEffect* m_sparkle = nullptr;
    int m_ballShadow = 1;
};
