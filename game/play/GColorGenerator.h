#pragma once
// GColorGenerator: knows which of the level's colours are on the field and
// how many balls of each, picks the colour of every new chain ball and of
// every ball the shooter loads, and keeps the level's statistics counters.
//
// The colour list holds the level's colours as a permutation whose first
// PresentColours() entries are exactly the colours now on the field; the
// chain and shooter indices are positions in that list, so the colour at an
// index can change as balls come and go.
#include <cstdint>

#include "core/GArray.h"
#include "game/play/GSubtractiveRandom.h"

class GLevelData;

class GColorGenerator {
public:
    static constexpr int kMaxColours = 24;
    // The wild ball: counted on the field, but of no colour.
    static constexpr int kWildBonus = 13;

    // Clears every per-colour count and every counter of the level.
    void Reset();
    // Reset, then takes the level's colours, their probabilities (percent,
    // index for index) and the shooter's repeat limit. Colours beyond
    // kMaxColours are dropped.
    void Setup(const GArray<int32_t>& colours, const GArray<int32_t>& probabilities, int maxRepeat);
    // The same from the level's add/colors, add/probability and
    // gun/max_repeat.
    void Setup(const GLevelData& level);

    // Counts a ball onto the field; 1 when its colour has just appeared.
    int AddBall(int colour, int bonus);
    // Counts a ball off the field; 1 when its colour has just gone.
    int RemoveBall(int colour, int bonus);
    // A ball that fell into a hole, or exploded: counted in the totals and
    // its colour's tally (not for a wild ball), then RemoveBall.
    int RemoveFallen(int colour, int bonus);
    int RemoveExploded(int colour, int bonus);

    // The probability of the first level colour equal to the colour; 0 when
    // there is none.
    int Probability(int colour) const;
    // A colour keeps going with a chance of its probability in percent;
    // otherwise another level colour follows.
    int NextChainColour();
    // A colour present on the field (any level colour when none is); with
    // two or more present the same one comes at most max-repeat times in a
    // row.
    int NextGunColour();

    void SeedRandom(uint32_t seed) { m_random.Seed(seed); }

    // Counters the rules raise.
    void AddShot() { ++m_shots; }
    void AddHit() { ++m_hits; }
    void AddCoin() { ++m_coins; }
    void AddChest() { ++m_chests; }
    void NoteExplosion(int balls) {
        if (balls > m_largestExplosion) m_largestExplosion = balls;
    }

    int BallsOnField() const { return m_ballsOnField; }
    int PresentColours() const { return m_present; }
    int ColourCount() const { return m_colourCount; }
    int Fallen() const { return m_fallen; }
    int Exploded() const { return m_exploded; }
    int Shots() const { return m_shots; }
    int Hits() const { return m_hits; }
    int Coins() const { return m_coins; }
    int Chests() const { return m_chests; }
    int LargestExplosion() const { return m_largestExplosion; }
    // Per colour 0..23; 0 outside.
    int BallsOfColour(int colour) const { return InRange(colour) ? m_balls[colour] : 0; }
    int FallenOfColour(int colour) const { return InRange(colour) ? m_fallenPerColour[colour] : 0; }
    int ExplodedOfColour(int colour) const { return InRange(colour) ? m_explodedPerColour[colour] : 0; }
    // Entry i of the colour list.
    int ColourAt(int i) const { return i >= 0 && i < kMaxColours ? m_colourList[i] : 0; }

private:
    static bool InRange(int colour) { return colour >= 0 && colour < kMaxColours; }
    // A colour the counts can take: one of the level's colours.
    bool Counted(int colour) const;

    int m_chainIndex = 0;
    GArray<int32_t> m_probabilities;
    GArray<int32_t> m_colourKeys;
    int m_colourCount = 0;
    int m_gunIndex = 0;
    int m_repeat = 0;
    int m_maxRepeat = 0;
    int m_ballsOnField = 0;
    int m_fallen = 0;
    int m_exploded = 0;
    int m_present = 0;
    int m_shots = 0;
    int m_hits = 0;
    int m_coins = 0;
    int m_chests = 0;
    int m_largestExplosion = 0;
    int m_colourList[kMaxColours] = {};
    int m_balls[kMaxColours] = {};
    int m_fallenPerColour[kMaxColours] = {};
    int m_explodedPerColour[kMaxColours] = {};
    GSubtractiveRandom m_random;
};
