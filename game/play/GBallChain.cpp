#include "game/play/GBallChain.h"

#include <algorithm>

#include "game/play/GBall.h"
#include "game/play/GBallFactory.h"
#include "game/play/GColorGenerator.h"

GBallChain::~GBallChain() {
    for (GPathSegment* s = m_first; s;) {
        GPathSegment* next = s->next;
        delete s;
        s = next;
    }
}

void GBallChain::AddSegment(GPathSegment* segment) {
    segment->chain = this;
    segment->prev = m_last;
    segment->next = nullptr;
    if (m_last)
        m_last->next = segment;
    else
        m_first = segment;
    m_last = segment;
}

GPathSegment* GBallChain::SegmentAt(float distance) const {
    if (distance < 0) return nullptr;
    for (GPathSegment* s = m_first; s; s = s->next)
        if (s->startDistance <= distance && distance < s->EndDistance()) return s;
    return nullptr;
}

void GBallChain::Place(GBall* ball, GPathSegment* segment, float d) {
    ball->SetCentreX(segment->PointX(d));
    ball->SetCentreY(segment->PointY(d));
    ball->distance = d;
    ball->SetSegment(segment);
    ball->SetLayer(int(segment->layerGroup), ball->tier);
}

void GBallChain::Move(GBall* ball, float s) {
    const GPathSegment* segment = ball->segment;
    ball->SetCentreX(ball->x + segment->dirX * s);
    ball->SetCentreY(ball->y + segment->dirY * s);
    ball->distance += s;
}

// --- the ball list -----------------------------------------------------------------

// The path's first segment starts at distance 0: a queued ball's distance
// comes from that segment's length alone. A new ball goes one touching
// distance behind the tail while the tail still lies on the first segment;
// once the tail has rolled on, the new ball waits no further forward than
// one radius before the first segment's end, so the queue never reaches
// into the path.
void GBallChain::AddAtBack(GBall* ball) {
    GPathSegment* first = m_first;
    ball->coverList = &m_cover;
    ball->SetSegment(first);
    float d;
    if (!m_tail) {
        ball->prev = ball->next = nullptr;
        m_tail = m_head = ball;
        d = first->length - ball->radius;
    } else {
        GBall* old = m_tail;
        ball->prev = nullptr;
        ball->next = old;
        old->prev = ball;
        m_tail = ball;
        const float spacing = old->radius + ball->radius;
        if (old->segment == first) {
            ball->SetCentreX(old->x - first->dirX * spacing);
            ball->SetCentreY(old->y - first->dirY * spacing);
            ball->distance = old->distance - spacing;
            return;
        }
        d = std::min(old->distance - old->radius - ball->radius, first->length - ball->radius);
    }
    ball->distance = d;
    ball->SetCentreX(first->startX + first->dirX * d);
    ball->SetCentreY(first->startY + first->dirY * d);
}

void GBallChain::LinkBehind(GBall* ball, GBall* newBall) {
    newBall->next = ball;
    newBall->prev = ball->prev;
    if (ball->prev)
        ball->prev->next = newBall;
    else
        m_tail = newBall;
    ball->prev = newBall;
}

void GBallChain::LinkAhead(GBall* ball, GBall* newBall) {
    newBall->prev = ball;
    newBall->next = ball->next;
    if (ball->next)
        ball->next->prev = newBall;
    else
        m_head = newBall;
    ball->next = newBall;
}

int GBallChain::InsertBefore(GBall* ball, GBall* newBall) {
    const float target = ball->distance - (ball->radius + newBall->radius);
    GPathSegment* s = ball->segment;
    while (s && !s->Holds(target)) s = s->prev;
    if (!s) return 0;
    Place(newBall, s, target);
    LinkBehind(ball, newBall);
    return 1;
}

int GBallChain::InsertAfter(GBall* ball, GBall* newBall) {
    const float target = ball->distance + ball->radius + newBall->radius;
    GPathSegment* s = ball->segment;
    while (s && !s->Holds(target)) s = s->next;
    if (!s) return 0;
    Place(newBall, s, target);
    LinkAhead(ball, newBall);
    return 1;
}

GBall* GBallChain::RemoveFront() { return m_head ? Unlink(m_head) : nullptr; }

GBall* GBallChain::Unlink(GBall* ball) {
    // A ball of this chain lies on one of its segments and is linked: its
    // back neighbour points at it, or it is the tail. Unlinking clears both
    // links, so a second Unlink of the same ball finds it gone.
    if (!ball || !ball->segment || ball->segment->chain != this) return nullptr;
    if (ball->prev ? ball->prev->next != ball : m_tail != ball) return nullptr;
    if (ball->prev)
        ball->prev->next = ball->next;
    else
        m_tail = ball->next;
    if (ball->next)
        ball->next->prev = ball->prev;
    else
        m_head = ball->prev;
    ball->prev = ball->next = nullptr;
    return ball;
}

int GBallChain::CountBalls() const {
    int n = 0;
    for (const GBall* b = m_tail; b; b = b->next) ++n;
    return n;
}

GBall* GBallChain::FindGap() const {
    for (GBall* b = m_tail; b && b->next; b = b->next) {
        GBall* f = b->next;
        if (f->distance - b->distance - f->radius - b->radius > 0) return f;
    }
    return nullptr;
}

// --- movement ----------------------------------------------------------------------

void GBallChain::Release(GBallFactory* pool, GBall* ball) {
    ball->SetVisible(0);
    Unlink(ball);
    if (m_colours) m_colours->RemoveBall(ball->colour, ball->bonus);
    if (pool) pool->ReleaseBall(ball);
}

void GBallChain::Push(GBallFactory* pool, GBall* ball, float a) {
    while (ball) {
        GBall* front = ball->next;
        const float radius = ball->radius;
        const float n = ball->distance + a;
        bool released = false;
        if (ball->segment->EndDistance() < n) {
            GPathSegment* s = ball->segment->next;
            while (s && !s->Holds(n)) s = s->next;
            if (s) {
                Place(ball, s, n);
                if (s == m_last) ball->SetVisible(0);
            } else {
                Release(pool, ball);
                released = true;
            }
        } else {
            Move(ball, a);
        }
        if (!released) ball->RollForward(a * ball->rate);
        if (!front) return;
        // What the ball's new place overlaps of the ball ahead carries on.
        a = front->radius + radius + (n - front->distance);
        if (a <= 0) return;
        ball = front;
    }
}

bool GBallChain::StepBack(GBallFactory* pool, GBall* ball, float s) {
    const float n = ball->distance - s;
    if (n < ball->segment->startDistance) {
        GPathSegment* seg = ball->segment->prev;
        while (seg && !seg->Holds(n)) seg = seg->prev;
        if (!seg) {
            Release(pool, ball);
            return false;
        }
        Place(ball, seg, n);
    } else {
        Move(ball, -s);
    }
    ball->RollBack(s * ball->rate);
    return true;
}

void GBallChain::Pull(GBallFactory* pool, GBall* ball, float a) {
    if (GBall* back = ball->prev) a = std::min(a, ball->distance - back->distance - back->radius - ball->radius);
    while (ball) {
        GBall* front = ball->next;
        if (front && ball->radius + front->radius < front->distance - ball->distance) front = nullptr;
        StepBack(pool, ball, a);
        ball = front;
    }
}

void GBallChain::CloseGap(GBallFactory* pool, GBall* ball, float a) {
    const GBall* back = ball->prev;
    float s = back ? std::min(a, ball->distance - back->distance - (ball->radius + back->radius)) : a;
    while (ball) {
        GBall* front = ball->next;
        const float radius = ball->radius;
        const float distance = ball->distance - s;  // where the ball ends up
        StepBack(pool, ball, s);
        if (!front) return;
        // The front ball closes up to the one just moved, by at most a.
        s = std::min(front->distance - distance - (front->radius + radius), a);
        ball = front;
    }
}

// --- the predator ------------------------------------------------------------------

// The predator starts six radii into the hole's segment, or less on a path
// so short that the segment starts nearer the path's start than that.
void GBallChain::SetPredator(GBall* ball) {
    m_predator = ball;
    if (!ball) return;
    GPathSegment* last = m_last;
    ball->coverList = &m_cover;
    const float b = std::min(6 * ball->radius, last->startDistance);
    ball->SetCentreX(last->startX + last->dirX * b);
    ball->SetCentreY(last->startY + last->dirY * b);
    ball->distance = last->startDistance + b;
    ball->SetSegment(last);
}

void GBallChain::MovePredator(GBall* predator, float a) {
    const float n = predator->distance - a;
    if (n >= predator->segment->startDistance) {
        Move(predator, -a);
        return;
    }
    GPathSegment* s = predator->segment->prev;
    while (s && !s->Holds(n)) s = s->prev;
    if (s) Place(predator, s, n);
}
