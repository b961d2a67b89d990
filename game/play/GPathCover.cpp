/*
 * Keeps a path's cover positions in one array and its lines in four parallel coordinate arrays.
 * Both are filled only by appending, so an index returned by an add call stays valid until Clear.
 * The getters check the index against the counts. FindCrossing walks the lines downwards from a
 * start index with two side tests, and IsCovered decides from the positions at the end of the
 * array.
 */
#include "game/play/GPathCover.h"

#include <algorithm>

int GPathCover::AddPosition(float distance) {
    m_positions.PushBack(distance);
    return int(m_positions.Count()) - 1;
}

int GPathCover::AddLine(float x1, float y1, float x2, float y2) {
    m_x1.PushBack(x1);
    m_y1.PushBack(y1);
    m_x2.PushBack(x2);
    m_y2.PushBack(y2);
    return int(m_x1.Count()) - 1;
}

void GPathCover::Clear() {
    m_positions.Clear();
    m_x1.Clear();
    m_y1.Clear();
    m_x2.Clear();
    m_y2.Clear();
}

int GPathCover::LineCount() const {
    // The smallest of the four counts, so GetLine and FindCrossing never index past the shortest
    // coordinate array.
    return int(std::min({m_x1.Count(), m_y1.Count(), m_x2.Count(), m_y2.Count()}));
}

bool GPathCover::GetLine(int index, float& x1, float& y1, float& x2, float& y2) const {
    if (index < 0 || index >= LineCount()) return false;
    x1 = m_x1[uint32_t(index)];
    y1 = m_y1[uint32_t(index)];
    x2 = m_x2[uint32_t(index)];
    y2 = m_y2[uint32_t(index)];
    return true;
}

bool GPathCover::GetPosition(int index, float& distance) const {
    if (index < 0 || index >= PositionCount()) return false;
    distance = m_positions[uint32_t(index)];
    return true;
}

int GPathCover::FindCrossing(float x1, float y1, float x2, float y2, int start, float& cx, float& cy) const {
    const int lines = LineCount();
    int i = start >= 0 && start < lines ? start : lines;
    while (i > 0) {
        --i;
        const float ex = m_x1[uint32_t(i)], ey = m_y1[uint32_t(i)];
        const float gx = m_x2[uint32_t(i)], gy = m_y2[uint32_t(i)];
        // Which side of the line each end of the segment lies on.
        const float a = -(gy - ey), b = gx - ex, c = -(a * ex + b * ey);
        const float sP = a * x1 + b * y1 + c, sQ = a * x2 + b * y2 + c;
        // A product of zero or more means both ends lie on one side, or an end lies on the line
        // itself. For example sP = 2 and sQ = -3 give -6 and go on to the second test.
        if (sP * sQ >= 0) continue;
        // And which side of the segment each end of the line lies on.
        const float a2 = -(y2 - y1), b2 = x2 - x1, c2 = -(x1 * a2 + y1 * b2);
        const float sE = a2 * ex + b2 * ey + c2, sG = a2 * gx + b2 * gy + c2;
        if (sE * sG >= 0) continue;
        // The signs of sP and sQ differ here, so the divisor is never zero. With sP = 2 and sQ =
        // -3, t = 2 / 5 = 0.4 of the way from (x1, y1).
        const float t = sP / (sP - sQ);
        cx = x1 + (x2 - x1) * t;
        cy = y1 + (y2 - y1) * t;
        return i;
    }
    cx = cy = -1;
    return -1;
}

bool GPathCover::Crosses(float x1, float y1, float x2, float y2) const {
    float cx, cy;
    // Passes -1 so the search covers every line, and drops the crossing point.
    return FindCrossing(x1, y1, x2, y2, -1, cx, cy) >= 0;
}

bool GPathCover::IsCovered(float distance) const {
    bool covered = false;
    // The post-decrement test ends an empty array at once, and it counts as uncovered.
    for (uint32_t i = m_positions.Count(); i-- > 0;) {
        // With positions 100 and 300, distance 200 flips once at 300 and stops at 100, so it is
        // covered; distance 350 stops at 300 with no flip, so it is not covered.
        if (m_positions[i] <= distance) break;
        covered = !covered;
    }
    return covered;
}
