/*
 * Plays a level frame by frame. Each Step records every chain ball's position by serial and its
 * change since the previous Step. While the field is playing and at least kReload frames have
 * passed since the last shot, Collect ranks candidate balls and AimAtOne leads each one by that
 * change. AimAtOne then simulates a straight flight to find the ball a shot would touch first, and
 * the result is acted on only through Aim, Fire and Swap. Balls around a fired shot's target stay
 * reserved until no ball is flying or inserting. A velocity exists only for balls seen in two
 * consecutive Steps, so Step belongs in every frame.
 */
#include "game/play/GAutoPlayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GGameField.h"
#include "game/play/GLevelData.h"

namespace {

// The field's bounds for shots.
constexpr float kWidth = 800, kHeight = 600;
// Flights longer than this are not followed.
constexpr int kMaxFlightFrames = 120;

// The bounds are inclusive. Balls outside the 800×600 field are never targets.
bool OnField(const GBall* b) { return b->x >= 0 && b->x <= kWidth && b->y >= 0 && b->y <= kHeight; }

// Compares only distance along the path, not screen position. With radii 15 and 15, balls up to 31
// apart count as touching. A null on either side gives false, which ends the run walks.
bool Touching(const GBall* a, const GBall* b) {
    return a && b && std::fabs(a->distance - b->distance) <= a->radius + b->radius + 1;
}

}  // namespace

// Velocities return only after two further Steps.
void GAutoPlayer::Reset() {
    m_last.clear();
    m_velocity.clear();
    m_reserved.clear();
    m_waiting = 0;
    m_sinceShot = 0;
    m_shots = m_swaps = m_moves = 0;
}

// The map of this frame's positions replaces m_last, so balls that left the chains drop out. A
// velocity is stored only for a serial present in both frames.
void GAutoPlayer::Remember(const GGameField& field) {
    m_velocity.clear();
    std::unordered_map<uint32_t, Motion> now;
    for (int i = 0; i < field.PathCount(); ++i)
        for (const GBall* b = field.Path(i)->Tail(); b; b = b->next) {
            now[b->Serial()] = {b->x, b->y, b->distance};
            const auto last = m_last.find(b->Serial());
            if (last != m_last.end())
                m_velocity[b->Serial()] = {b->x - last->second.x, b->y - last->second.y,
                                           b->distance - last->second.distance};
        }
    m_last.swap(now);
}

// Without a measured velocity the ball is predicted where it is now.
void GAutoPlayer::Predict(const GBall* ball, float frames, float& x, float& y) const {
    x = ball->x;
    y = ball->y;
    const auto v = m_velocity.find(ball->Serial());
    if (v == m_velocity.end()) return;
    // Along the path where the ball will be, when that is still on it.
    const GPathSegment* s = ball->segment;
    // The path distance is extrapolated, then the segment list is walked to the segment holding
    // it, so a ball rounding a bend stays on the curve. For example, distance 500 moving 2 per
    // frame gives 520 after 10 frames.
    const float d = ball->distance + v->second.distance * frames;
    while (s && d > s->EndDistance()) s = s->next;
    while (s && d < s->startDistance) s = s->prev;
    if (s) {
        x = s->PointX(d);
        y = s->PointY(d);
    } else {
        // Past either end of the segment list, the screen-space velocity is extrapolated in a
        // straight line instead.
        x += v->second.x * frames;
        y += v->second.y * frames;
    }
}

// At each flight frame k, only the nearest ball of the group counts. Balls move by their screen
// velocity times k, not along the path. The flight gives up when the shot's circle has wholly left
// the field, or after kMaxFlightFrames.
const GBall* GAutoPlayer::FirstTouched(const GGameField& field, int group, float x, float y, float dx, float dy,
                                       float speed) const {
    const float vx = dx * speed, vy = dy * speed;
    constexpr float kShotRadius = 15;
    for (int k = 1; k <= kMaxFlightFrames; ++k) {
        const float sx = x + vx * float(k), sy = y + vy * float(k);
        const GBall* nearest = nullptr;
        float best = FLT_MAX;
        for (int i = 0; i < field.PathCount(); ++i)
            for (const GBall* b = field.Path(i)->Tail(); b; b = b->next) {
                if (b->layerGroup != group) continue;
                float bx = b->x, by = b->y;
                const auto v = m_velocity.find(b->Serial());
                if (v != m_velocity.end()) {
                    bx += v->second.x * float(k);
                    by += v->second.y * float(k);
                }
                const float d = (bx - sx) * (bx - sx) + (by - sy) * (by - sy);
                if (d < best) {
                    best = d;
                    nearest = b;
                }
            }
        if (nearest) {
            const float touch = kShotRadius + nearest->radius + 1;
            // Squared distances avoid a square root. With radius 15 the touch distance is 31,
            // compared as 961.
            if (best <= touch * touch) return nearest;
        }
        if (sx - kShotRadius > kWidth || sx + kShotRadius < 0 || sy - kShotRadius > kHeight || sy + kShotRadius < 0)
            return nullptr;
    }
    return nullptr;
}

// False when there is no level.
bool GAutoPlayer::Wanted(const GGameField& field, int colour) {
    if (!field.Level()) return false;
    for (const GLevelTarget& t : field.Level()->GetLevelTargets())
        if (t.color == colour && t.progress < t.total) return true;
    return false;
}

// Wild, piercing and explosive balls return -1, so Collect sorts every candidate into exploding.
int GAutoPlayer::ShotColour(const GBall* ball) {
    switch (ball->bonus) {
    case GGameField::kBonusWild:
    case GGameField::kBonusPiercing:
    case GGameField::kBonusExplosive:
        return -1;
    default:
        return ball->colour;
    }
}

// Skips balls of other groups, balls without a segment, balls being inserted, balls off the field
// and reserved balls. run counts the touching same-colour neighbours on both sides plus the ball
// itself. The shot adds one more: with minGroup 3, a run of 2 gives 3 and goes to exploding, while
// a single ball goes to building.
void GAutoPlayer::Collect(const GGameField& field, int colour, int group, int minGroup,
                          std::vector<Target>& exploding, std::vector<Target>& building) const {
    exploding.clear();
    building.clear();
    for (int i = 0; i < field.PathCount(); ++i) {
        const GBallChain* chain = field.Path(i);
        const GPathSegment* last = chain->LastSegment();
        // A chain with no segments measures from 0.
        const float end = last ? last->EndDistance() : 0;
        for (const GBall* b = chain->Tail(); b; b = b->next) {
            if (b->layerGroup != group || !b->segment || b->rule[GGameField::kRuleInserting] || !OnField(b) ||
                m_reserved.count(b->Serial()))
                continue;
            if (colour >= 0 && b->colour != colour) continue;
            // The run of its colour it belongs to.
            int run = 1;
            for (const GBall* p = b; p->prev && p->prev->colour == b->colour && Touching(p, p->prev); p = p->prev)
                ++run;
            for (const GBall* n = b; n->next && n->next->colour == b->colour && Touching(n, n->next); n = n->next)
                ++run;
            // Balls near their hole come first, then balls of colours the
            // level's targets still want.
            float key = end - b->distance;
            if (key < kDanger) key -= 10000;
            if (Wanted(field, b->colour)) key -= kWanted;
            (colour < 0 || run + 1 >= minGroup ? exploding : building).push_back({b, key});
        }
    }
    const auto nearer = [](const Target& a, const Target& b) { return a.key < b.key; };
    // stable_sort keeps chain order among equal keys.
    std::stable_sort(exploding.begin(), exploding.end(), nearer);
    std::stable_sort(building.begin(), building.end(), nearer);
}

// Each target is tried in turn: the gun is aimed at its predicted point, and AimCos and AimSin are
// read after Aim. The ball FirstTouched returns need only have the colour, not be the target
// itself. On failure the aim goes back to the first target's point. With an empty list the aim is
// left unchanged and x and y become 0.
bool GAutoPlayer::AimAtOne(GGameField& field, const std::vector<Target>& targets, int colour, int& x, int& y,
                           const GBall*& hit) const {
    hit = nullptr;
    GGun& gun = field.Gun();
    const GBall* shot = gun.CurrentBall();
    if (!shot) return false;
    // A zero or negative shot speed is taken as 1 so the flight time has no division by zero.
    const float speed = gun.ShotSpeed() > 0 ? gun.ShotSpeed() : 1;
    bool first = true;
    int firstX = 0, firstY = 0;
    for (const Target& t : targets) {
        // Lead the target by the flight time, measured twice.
        float px = t.ball->x, py = t.ball->y;
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass measures the flight to the point predicted by the first. For
            // example, 300 pixels at speed 10 leads the target by 30 frames.
            const float frames = std::hypot(px - shot->x, py - shot->y) / speed;
            Predict(t.ball, frames, px, py);
        }
        const int ax = int(px), ay = int(py);
        field.Aim(ax, ay);
        if (first) {
            firstX = ax;
            firstY = ay;
            first = false;
        }
        // An arc shot lands where it is aimed.
        if (gun.InArcMode()) {
            x = ax;
            y = ay;
            hit = t.ball;
            return true;
        }
        hit = FirstTouched(field, shot->layerGroup, shot->x, shot->y, gun.AimCos(), gun.AimSin(), speed);
        if (hit && (colour < 0 || hit->colour == colour)) {
            x = ax;
            y = ay;
            return true;
        }
    }
    if (!first) field.Aim(firstX, firstY);
    x = firstX;
    y = firstY;
    hit = nullptr;
    return false;
}

// Resets the reload and wait counters. Reservation walks out from the hit ball while neighbours
// touch. A neighbour of another colour is reserved but ends that side, so the run plus one ball at
// each end stay reserved.
void GAutoPlayer::Fire(GGameField& field, int x, int y, const GBall* hit) {
    field.Fire(x, y);
    ++m_shots;
    m_sinceShot = 0;
    m_waiting = 0;
    // The run the shot goes for is left to it until it has slid in.
    if (!hit) return;
    m_reserved.insert(hit->Serial());
    for (const GBall* p = hit->prev; p && Touching(p, p->next); p = p->prev) {
        m_reserved.insert(p->Serial());
        if (p->colour != hit->colour) break;
    }
    for (const GBall* n = hit->next; n && Touching(n, n->prev); n = n->next) {
        m_reserved.insert(n->Serial());
        if (n->colour != hit->colour) break;
    }
}

void GAutoPlayer::Step(GGameField& field) {
    // Runs before the state check, so velocities are ready on the first playing frame.
    Remember(field);
    if (field.GetState() != GGameField::kStatePlaying) return;
    GGun& gun = field.Gun();
    const GBall* current = gun.CurrentBall();
    if (!current) return;
    ++m_sinceShot;
    const bool settled = field.Flying().Count() == 0 && field.Inserting().Count() == 0;
    // Reservations end as soon as nothing flies or slides in.
    if (settled) m_reserved.clear();
    if (m_sinceShot < kReload) return;

    const int group = current->layerGroup;
    const int minGroup = field.Level() ? field.Level()->GetMinGroup() : 3;
    const int colour = ShotColour(current);
    std::vector<Target> exploding, building;
    Collect(field, colour, group, minGroup, exploding, building);
    int x = 0, y = 0;
    const GBall* hit = nullptr;
    // First choice: the current ball explodes a group.
    if (AimAtOne(field, exploding, colour, x, y, hit)) {
        Fire(field, x, y, hit);
        return;
    }
    // The next ball explodes a group that lines up: swap.
    const GBall* next = gun.NextBall();
    // Without a next ball, nextColour equals colour and the swap test below is skipped.
    const int nextColour = next ? ShotColour(next) : colour;
    std::vector<Target> nextExploding, nextBuilding;
    if (nextColour != colour) {
        Collect(field, nextColour, group, minGroup, nextExploding, nextBuilding);
        // Only swaps in this frame. The swapped-in ball fires in a later Step once nothing better
        // lines up.
        if (AimAtOne(field, nextExploding, nextColour, x, y, hit)) {
            field.Swap(gun.PlaceX(gun.CurrentPlace()), gun.PlaceY(gun.CurrentPlace()));
            ++m_swaps;
            return;
        }
    }
    // Nothing explodes from here: wait for the field to settle, then try
    // another place, then build a group, swapping first when only the
    // next ball has anything to aim at.
    if (!settled) return;
    ++m_waiting;
    // Every kPatience settled frames, and only when some target exists for either ball, the
    // shooter moves to its next place, wrapping round. With 3 places, place 2 moves to 0.
    if (m_waiting % kPatience == 0 && gun.GetPlaceCount() > 1 && (!exploding.empty() || !nextExploding.empty())) {
        const int place = (gun.CurrentPlace() + 1) % gun.GetPlaceCount();
        field.Swap(gun.PlaceX(place), gun.PlaceY(place));
        ++m_moves;
        return;
    }
    // m_waiting is at least 1 here, so with kBuildDelay 0 this never returns.
    if (m_waiting < kBuildDelay) return;
    // The current ball has no candidates but the next one has some, so swap.
    if (exploding.empty() && building.empty() && !(nextExploding.empty() && nextBuilding.empty())) {
        field.Swap(gun.PlaceX(gun.CurrentPlace()), gun.PlaceY(gun.CurrentPlace()));
        ++m_swaps;
        return;
    }
    if (AimAtOne(field, building, colour, x, y, hit)) {
        Fire(field, x, y, hit);
        return;
    }
    // Neither ball has anything to aim at: the current one goes where it
    // touches nothing, for a new one.
    if (exploding.empty() && building.empty() && nextExploding.empty() && nextBuilding.empty() &&
        AimAtNothing(field, x, y))
        Fire(field, x, y, nullptr);
}

// Step always checks for a current ball first, so shot is set.
bool GAutoPlayer::AimAtNothing(GGameField& field, int& x, int& y) const {
    GGun& gun = field.Gun();
    const GBall* shot = gun.CurrentBall();
    const float speed = gun.ShotSpeed() > 0 ? gun.ShotSpeed() : 1;
    // Upwards first, then round to both sides; a sliding shooter tries its
    // whole range.
    for (int i = 0; i < 24; ++i) {
        // Steps run 0, 1, -1, 2, -2, … 11, -11, 12.
        const int step = (i + 1) / 2 * (i % 2 ? 1 : -1);
        if (gun.Type() == 1) {
            // Starts straight up (-π/2) and turns in π/12 (15°) steps, aiming at a point 200
            // pixels away. A failed search leaves the aim on the last try.
            const float angle = -1.5707963f + float(step) * 0.2617994f;
            x = gun.X() + int(200 * std::cos(angle));
            y = gun.Y() + int(200 * std::sin(angle));
        } else {
            // Other shooter types slide the aim point 30 pixels per step along the top edge.
            x = gun.X() + step * 30;
            y = 0;
        }
        field.Aim(x, y);
        if (gun.InArcMode()) continue;
        if (!FirstTouched(field, shot->layerGroup, shot->x, shot->y, gun.AimCos(), gun.AimSin(), speed)) return true;
    }
    return false;
}
