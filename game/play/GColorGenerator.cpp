/*
 * Keeps per-colour ball counts and a colour list whose front holds the colours now on the field,
 * and draws chain and shooter colours from that list. Setup resets every counter and starts both
 * indices at random positions. AddBall and RemoveBall swap a colour into or out of the present
 * front when its count goes from 0 to 1 or back to 0, and NextGunColour draws from that front.
 * RemoveFallen and RemoveExploded add to the statistics and then call RemoveBall.
 */
#include "game/play/GColorGenerator.h"

#include "game/play/GLevelData.h"

void GColorGenerator::Reset() {
    for (int i = 0; i < kMaxColours; ++i) m_balls[i] = m_fallenPerColour[i] = m_explodedPerColour[i] = 0;
    m_ballsOnField = m_fallen = m_exploded = m_present = m_colourCount = 0;
    m_shots = m_hits = m_coins = m_chests = m_largestExplosion = 0;
}

void GColorGenerator::Setup(const GArray<int32_t>& colours, const GArray<int32_t>& probabilities, int maxRepeat) {
    Reset();
    // Colours beyond the fixed list size are dropped here, but the key and probability arrays keep
    // all of them.
    m_colourCount = int(colours.Count()) < kMaxColours ? int(colours.Count()) : kMaxColours;
    for (int i = 0; i < m_colourCount; ++i) m_colourList[i] = colours[uint32_t(i)];
    m_probabilities = probabilities;
    m_colourKeys = colours;
    m_chainIndex = m_random.NextBelow(m_colourCount);
    m_gunIndex = m_random.NextBelow(m_colourCount);
    m_repeat = 0;
    m_maxRepeat = maxRepeat;
}

void GColorGenerator::Setup(const GLevelData& level) {
    Setup(level.GetColors(), level.GetProbabilities(), level.GetGunMaxRepeat());
}

bool GColorGenerator::Counted(int colour) const {
    for (int i = 0; i < m_colourCount; ++i)
        if (m_colourList[i] == colour) return true;
    return false;
}

int GColorGenerator::AddBall(int colour, int bonus) {
    ++m_ballsOnField;
    // A wild ball, an out-of-range colour or a colour not of the level counts only in the total.
    if (bonus == kWildBonus || !InRange(colour) || !Counted(colour)) return 0;
    if (m_balls[colour]++ != 0) return 0;
    // List {5,7,9} with one present (5): the first 9 is found at 2 and swapped with index 1,
    // giving {5,9,7} with two present.
    for (int i = m_present; i < m_colourCount; ++i)
        if (m_colourList[i] == colour) {
            m_colourList[i] = m_colourList[m_present];
            m_colourList[m_present] = colour;
            ++m_present;
            return 1;
        }
    return 0;
}

int GColorGenerator::RemoveBall(int colour, int bonus) {
    --m_ballsOnField;
    // The zero check keeps a count from going negative.
    if (bonus == kWildBonus || !InRange(colour) || m_balls[colour] == 0) return 0;
    if (--m_balls[colour] != 0) return 0;
    for (int i = 0; i < m_present; ++i)
        if (m_colourList[i] == colour) {
            // The present front shrinks first, then the gone colour swaps to the slot just past
            // it.
            --m_present;
            m_colourList[i] = m_colourList[m_present];
            m_colourList[m_present] = colour;
            return 1;
        }
    return 0;
}

int GColorGenerator::RemoveFallen(int colour, int bonus) {
    ++m_fallen;
    if (bonus != kWildBonus && InRange(colour)) ++m_fallenPerColour[colour];
    return RemoveBall(colour, bonus);
}

int GColorGenerator::RemoveExploded(int colour, int bonus) {
    ++m_exploded;
    if (bonus != kWildBonus && InRange(colour)) ++m_explodedPerColour[colour];
    return RemoveBall(colour, bonus);
}

int GColorGenerator::Probability(int colour) const {
    for (uint32_t i = 0; i < m_colourKeys.Count(); ++i)
        if (m_colourKeys[i] == colour) return i < m_probabilities.Count() ? m_probabilities[i] : 0;
    return 0;
}

int GColorGenerator::NextChainColour() {
    const int roll = m_random.NextBelow(100);
    // The current colour stays when the roll does not exceed its probability: with p 70, a roll of
    // 80 redraws.
    int p = Probability(m_colourList[m_chainIndex]);
    if (p < roll) {
        if (m_colourCount <= 1) {
            m_chainIndex = 0;
        } else {
            int index;
            do {
                index = m_random.NextBelow(m_colourCount);
                p = Probability(m_colourList[index]);
            } while (index == m_chainIndex && p < roll);
            m_chainIndex = index;
        }
    }
    return m_colourList[m_chainIndex];
}

int GColorGenerator::NextGunColour() {
    // The present colours when any are on the field, otherwise every level colour.
    const int n = m_present != 0 ? m_present : m_colourCount;
    const int a = m_random.NextBelow(n);
    if (a == m_gunIndex && n > 1) {
        // Each redraw of the same index adds to the repeat count; when the count reaches
        // max_repeat a different index is forced and the count restarts.
        if (++m_repeat >= m_maxRepeat) {
            int b;
            do b = m_random.NextBelow(n);
            while (b == m_gunIndex);
            m_repeat = 0;
            m_gunIndex = b;
        }
    } else {
        m_gunIndex = a;
    }
    return m_colourList[m_gunIndex];
}
