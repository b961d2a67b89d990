#pragma once
// GBallSet: a set of balls kept sorted by their serial numbers, so that
// membership, insertion and removal cost a binary search and every walk
// over the set visits the balls in the same order on every machine. The
// set owns none of its balls.
#include "game/play/GBall.h"
#include "game/play/GPtrArray.h"

class GBallSet {
public:
    // True when the ball is in the set; index is its place, or where it
    // would be inserted.
    bool Find(const GBall* ball, int& index) const {
        int lo = 0, hi = m_balls.Count();
        const uint32_t serial = ball->Serial();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const GBall* b = m_balls.At(mid);
            if (b->Serial() == serial) {
                index = mid;
                return b == ball;
            }
            if (b->Serial() < serial)
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo;
        return false;
    }
    bool Contains(const GBall* ball) const {
        int index;
        return Find(ball, index);
    }
    // False when the ball is there already, or memory runs out.
    bool Insert(GBall* ball) {
        int index;
        return !Find(ball, index) && m_balls.InsertAt(index, ball) >= 0;
    }
    // False when the ball is not in the set.
    bool Remove(const GBall* ball) {
        int index;
        if (!Find(ball, index)) return false;
        m_balls.RemoveAt(index);
        return true;
    }
    void RemoveAt(int index) { m_balls.RemoveAt(index); }
    void Clear() { m_balls.Clear(); }
    int Count() const { return m_balls.Count(); }
    GBall* At(int index) const { return m_balls.At(index); }

private:
    GPtrArray<GBall> m_balls;
};
