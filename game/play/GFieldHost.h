#pragma once
// GFieldHost: what the game field asks of the screen that shows it: the
// player's score (for the score pop-up), sound events, the HUD's target
// progress, whether the screen is on top, where the pointer is and where a
// jewel of the game data sparkles. The
// base answers as no screen at all: not on top, no score, no sound, no
// HUD; the game screen overrides it, and tools and tests run with the base.
class GString;

class GFieldHost {
public:
    virtual ~GFieldHost() = default;

    virtual int PlayerScore() const { return 0; }
    virtual void PlaySound(int /*event*/) {}
    virtual void SetTargetProgress(int /*target*/, int /*progress*/, int /*total*/, int /*colour*/) {}
    virtual bool IsOnTop() const { return false; }
    // False when the pointer's place is not known.
    virtual bool GetCursorPos(int& /*x*/, int& /*y*/) const { return false; }
    // The sparkle effect of the jewel of that name and its place; false
    // when the game data has no such jewel.
    virtual bool FindJewelryEffect(const GString& /*name*/, int& /*effect*/, int& /*x*/, int& /*y*/) const {
        return false;
    }
};
