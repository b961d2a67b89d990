#pragma once
// GFieldEvents: what the game field tells about its events, to be turned
// into scoring, sounds and messages. The base does nothing: tools and tests
// run the field with it; the game screen's GFieldEventHandler answers them.
class GString;

class GFieldEvents {
public:
    virtual ~GFieldEvents() = default;

    // The shooter fired, or swapped its two balls.
    virtual void OnGunShot() {}
    virtual void OnGunSwap() {}

    // The level's course: every target filled, won, lost, the chains rush
    // into the holes after a loss.
    virtual void OnTargetsComplete() {}
    virtual void OnLevelWon() {}
    virtual void OnLevelLost() {}
    virtual void OnFastBalls() {}
    // A new portion of balls enters; the chains start rolling back.
    virtual void OnBallsAppear() {}
    virtual void OnChainsBack() {}

    // A ball dropped into a hole.
    virtual void OnBallFell(int /*colour*/, int /*bonus*/) {}
    // A group exploded: the colour and bonus of its first ball, the size of
    // the exploding set and the number of balls that went.
    virtual void OnBallsExploded(int /*colour*/, int /*bonus*/, int /*setSize*/, int /*count*/) {}
    virtual void OnBonusCaught(int /*bonus*/) {}
    virtual void OnCoinHit(int /*value*/) {}
    // A shot slid into a chain and nothing exploded or scored.
    virtual void OnHitNoExplosion() {}
    virtual void OnIndicatorLaunched() {}
    // Every piece of a jewel is filled.
    virtual void OnJewelryCreated(const GString& /*name*/) {}
};
