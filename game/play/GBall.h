#pragma once
// GBall: every ball of the field, in a chain, in flight or in the shooter.
// It shows itself with up to four sprites of the game sprite pool: shadow,
// body, bonus overlay and blick (the shine). A rolling ball turns: its body
// steps through its type's frames in proportion to the distance it moves,
// in the direction its path segment gives.
//
// Balls are made, recycled and ordered by the GBallFactory; each carries
// the serial number it got at creation, by which the factory and the rules
// order balls, so a seeded run plays the same everywhere.
#include <cstdint>

#include "core/GArray.h"

class GBallFactory;
class GParticleEffect;
class GPathCover;
class GPathSegment;
class GPoolSprite;

class GBall {
public:
    // Sprite roles, in the order of their layers.
    enum Role { kShadow = 0, kBody = 1, kOverlay = 2, kBlick = 3 };
    static constexpr int kRoles = 4;

    GBall(GBallFactory* factory, uint32_t serial) : factory(factory), m_serial(serial) {}
    virtual ~GBall() = default;
    GBall(const GBall&) = delete;
    GBall& operator=(const GBall&) = delete;

    // Bonus ball look: no bonus, the colour's still frame.
    virtual void ShowStill();
    // Moves the ball's sprites to the layers of the group and tier (tier 2:
    // the raised level of shots and the shooter's ball).
    virtual void SetLayer(int group, int tier);
    virtual void SetBonus(int bonus);
    // Takes the segment's roll kind for its frames and the bonus overlay.
    virtual void SetSegment(GPathSegment* segment);

    // A ball fresh from the factory: its sprites taken from the pool,
    // hidden, with the frames of its colour, bonus and segment.
    void Init(int colour, int bonus, GPathSegment* segment, int group, int tier);
    // Back to the pooled state: sprites returned, rule state cleared.
    void Reset();

    // Turn the body by amount frame steps, forward or back along the path.
    void RollForward(float amount);
    void RollBack(float amount);
    // Covered while the ball's distance lies under its chain's cover. The
    // attached effect stops emitting under cover and runs without end out
    // of it.
    void UpdateCoverState();
    // The cover test, then, for a bonus ball, the overlay's next frame on
    // every third call (six frames in a loop).
    void AnimateBonus();
    // The effect becomes the attached one, held by the ball and placed at
    // its centre; none lets go of the old one.
    void AttachEffect(GParticleEffect* e);
    // The attached effect stops, its particles finishing their lives, and
    // the ball lets go of it.
    void DropEffect();
    void SetShadowVisible(int visible);
    // Shows or hides the body and the shadow, and the bonus overlay when
    // the ball has one; hiding hides the blick too.
    void SetVisible(int visible);

    // The centre, and the sprites placed on it: the body at the centre
    // (whole 1/32 pixels; a centre outside -100..900 parks it at -100) plus
    // the visual offset, the shadow at the body plus the shadow offset, the
    // blick at the body plus (5, -3), the overlay on the body. The attached
    // effect goes to the centre in whole pixels.
    void SetCentreX(float value);
    void SetCentreY(float value);
    // The visual offset, used while a shot slides into a chain; the body
    // goes to the whole-pixel part of centre plus offset.
    void SetOffsetX(float value);
    void SetOffsetY(float value);

    // The shine: once started, the blick shows its frames +1, +2, +1 and
    // +0 on the next four steps and hides on the fifth, when it is over.
    void StartShine() { shine = 1; }
    void StepShine();
    bool ShineRunning() const { return shine > 0; }
    bool BodyVisible() const;

    uint32_t Serial() const { return m_serial; }
    int Colour() const { return colour; }
    int Bonus() const { return bonus; }
    int LayerGroup() const { return layerGroup; }
    int Tier() const { return tier; }
    int Covered() const { return covered; }
    GPathSegment* Segment() const { return segment; }
    GPoolSprite* Sprite(Role role) const { return m_sprites[role]; }
    // The body's bitmap index, -1 without a body sprite.
    int BodyFrame() const;
    float FramePosition() const { return framePos; }
    float ShadowPhase() const { return shadowPhase; }
    float RotationRate() const { return rate; }
    int StillFrame() const { return stillFrame; }
    int BonusFrameBase() const { return bonusFrameBase; }
    int ShadowBase() const { return shadowBase; }
    int BlickBase() const { return blickBase; }
    // Which of the type's three frame lists the ball shows, -1 for none.
    int FrameDirection() const { return m_direction; }

    // State the chain and the rules keep on the ball.
    const GPathCover* coverList = nullptr;  // the chain's cover; none outside a chain
    GParticleEffect* effect = nullptr;      // attached effect, not owned; stopped when the ball is released
    int covered = 0;
    float offsetX = 0, offsetY = 0;  // visual offset of the body
    int shadowBase = 0;
    float shadowPhase = 0;
    const GArray<int32_t>* frames = nullptr;
    float rate = 0;
    int stillFrame = 0;
    float framePos = 0;
    int bonusFrameBase = 0;
    float bonusPhase = 0;
    int bonusCounter = 0;
    int bonusLife = 0;  // frames a chain ball keeps its bonus
    int blickBase = 0;
    int blickOffset = 0;
    int shine = 0;  // the next step of a running shine, 1 to 5; 0 when none runs
    int bonus = 0;
    int colour = 1;
    int layerGroup = -1;
    int tier = 0;
    int rule[3] = {};       // owned by the chain and shot rules
    // The arc flight, filled by the shooter: the height curve
    // y = A p^2 + B p + C around the origin (X0, base) walked by the
    // parameter p, the ground line under it, and the drop flag of a
    // straight vertical flight.
    enum ArcRecord {
        kArcCoefA = 0,
        kArcCoefB,
        kArcCoefC,
        kArcX0,
        kArcBase,
        kArcParameterStep,
        kArcGroundStep,
        kArcParameter,
        kArcGround,
        kArcDrop,
    };
    float arc[10] = {};
    int flightMode = 0;     // 0 straight, 1 arc
    int flightRule = 0;     // frames left of an arc flight
    float shadowOffsetX = -10, shadowOffsetY = 10;
    float radius = 15;
    float x = 0, y = 0;
    float distance = 0;
    float velocityX = 0, velocityY = 0;
    float directionX = 0, directionY = 0;
    float speed = 0;
    GBall* prev = nullptr;  // the chain's neighbours
    GBall* next = nullptr;
    GPathSegment* segment = nullptr;
    GBallFactory* factory;

private:
    // The layer of a role for the group and tier; may be outside the pool.
    static int LayerOf(Role role, int group, int tier);
    GPoolSprite* TakeSprite(Role role);
    void ReturnSprite(Role role);
    // The frame list, direction and rate for the segment's roll kind.
    void UseRollFrames();
    void ShowBody(int bitmap);
    void ShowShadowFrame();
    void ShowOverlayFrame();
    // Frame steps up (true) or down the list; nothing for a bonus ball.
    void Step(float amount, bool up);
    // Places the sprites from the body's 24.8 position on one axis.
    void PlaceX(int32_t bodyRaw);
    void PlaceY(int32_t bodyRaw);
    // The attached effect goes to the centre.
    void MoveEffect();

    uint32_t m_serial;
    int m_direction = -1;
    GPoolSprite* m_sprites[kRoles] = {};
};
