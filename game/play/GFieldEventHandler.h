#pragma once
// GFieldEventHandler: what the game field tells the game screen about its
// events, to be turned into scoring, sounds and messages. The base does
// nothing; the game screen's handler overrides what it answers.
class GFieldEventHandler {
public:
    virtual ~GFieldEventHandler() = default;

    // The shooter fired, or swapped its two balls.
    virtual void OnGunShot() {}
    virtual void OnGunSwap() {}
};
