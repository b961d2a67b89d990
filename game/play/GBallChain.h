#pragma once
// GBallChain: one path of the field and the chain of balls rolling on it.
//
// The path is a list of straight segments from the start, where new balls
// queue, to the last segment, which is the hole's: a ball that enters it
// drops in. The balls lie in a doubly linked list from the tail (smallest
// distance) to the head (nearest the hole), linked through their own
// neighbour fields; they belong to the ball factory and are only linked
// here. Every movement of balls along the path goes through this class:
// queueing at the back, inserting a shot, pushing and pulling a run of
// touching balls, closing a gap, moving the predator.
//
// The chain owns its segments and its cover data; the hole, the star
// sprite and the protection effect belong to the field, the sprite pool
// and the particle system.
#include "game/play/GPathCover.h"
#include "game/play/GPathSegment.h"

class GBall;
class GBallFactory;
class GColorGenerator;
class GHole;
class GParticleEffect;
class GPoolSprite;

class GBallChain {
public:
    GBallChain() = default;
    virtual ~GBallChain();
    GBallChain(const GBallChain&) = delete;
    GBallChain& operator=(const GBallChain&) = delete;

    // --- the path ---

    // Appends the segment (the chain owns it from now on) and makes the
    // chain its owner.
    void AddSegment(GPathSegment* segment);
    void SetProtectionLine(float distance) { m_protectionLine = distance; }
    void SetHole(GHole* hole) { m_hole = hole; }
    // The segment with start distance <= d < its end, from the first on;
    // none for a negative distance or one at or past the path's end.
    GPathSegment* SegmentAt(float distance) const;
    int AddCoverPosition(float distance) { return m_cover.AddPosition(distance); }

    // Where the balls that leave the path are counted off the field; none
    // keeps no count.
    void SetColorCounts(GColorGenerator* colours) { m_colours = colours; }

    // --- the ball list ---

    // Queues a new ball behind the tail on the first segment (see the
    // source for where it goes). Balls queued so may lie at negative
    // distances until the chain pushes them onto the path.
    void AddAtBack(GBall* ball);
    // Links a shot ball directly behind (before) or ahead of (after) a chain
    // ball, one touching distance away on the path. 0, changing nothing,
    // when that distance lies on no segment.
    int InsertBefore(GBall* ball, GBall* newBall);
    int InsertAfter(GBall* ball, GBall* newBall);
    // Unlinks the head and returns it; none for an empty chain.
    GBall* RemoveFront();
    // Unlinks a ball from anywhere in the list and clears its neighbour
    // links; none, changing nothing, for a ball that is not in this chain
    // (one unlinked already among them).
    GBall* Unlink(GBall* ball);
    int CountBalls() const;
    // The ball just ahead of the first gap seen from the tail; none when the
    // chain is closed.
    GBall* FindGap() const;

    // --- movement; balls that leave the path go back to the factory ---

    // Moves the ball and the run of touching balls ahead of it forward by
    // the amount; a gap ends the push.
    void Push(GBallFactory* pool, GBall* ball, float amount);
    // Moves the ball and the run of touching balls ahead of it back by the
    // amount, at most into contact with the ball behind it.
    void Pull(GBallFactory* pool, GBall* ball, float amount);
    // Pulls the part of the chain from the ball on (the ball just ahead of
    // a gap) back towards the ball behind it, each ball by at most the
    // amount and never past the ball behind it.
    void CloseGap(GBallFactory* pool, GBall* ball, float amount);

    // --- the predator: not in the list; it runs from the hole backwards ---

    void SetPredator(GBall* ball);
    void MovePredator(GBall* predator, float amount);

    GBall* Tail() const { return m_tail; }
    GBall* Head() const { return m_head; }
    GBall* Predator() const { return m_predator; }
    GPathSegment* FirstSegment() const { return m_first; }
    GPathSegment* LastSegment() const { return m_last; }
    GHole* Hole() const { return m_hole; }
    float ProtectionLine() const { return m_protectionLine; }
    GPathCover& Cover() { return m_cover; }
    const GPathCover& Cover() const { return m_cover; }

    // Protection (the field's bonus rules keep these).
    GPoolSprite* starSprite = nullptr;
    GParticleEffect* protectionEffect = nullptr;
    int protectionTimer = 0;

private:
    // Puts the ball on the segment at distance d, in the segment's layer
    // group and its own tier.
    static void Place(GBall* ball, GPathSegment* segment, float d);
    // Moves the ball by s along its own segment.
    static void Move(GBall* ball, float s);
    // The ball leaves the path: hidden, unlinked, counted off the field and
    // given back to the factory.
    void Release(GBallFactory* pool, GBall* ball);
    // Moves the ball back by s, handing it over to an earlier segment or
    // releasing it before the path's start. False when it was released.
    bool StepBack(GBallFactory* pool, GBall* ball, float s);
    void LinkBehind(GBall* ball, GBall* newBall);
    void LinkAhead(GBall* ball, GBall* newBall);

    GPathCover m_cover;
    float m_protectionLine = -1.0f;
    GBall* m_tail = nullptr;
    GBall* m_head = nullptr;
    GBall* m_predator = nullptr;
    GPathSegment* m_first = nullptr;
    GPathSegment* m_last = nullptr;
    GHole* m_hole = nullptr;
    GColorGenerator* m_colours = nullptr;
};
