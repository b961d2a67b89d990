// Shots, insertion, matching and explosions: every fired ball flies straight
// or on its arc, pierces, explodes or slides into a chain; a ball that has
// slid in is tested for a group of touching balls of its colour, and the
// groups explode with everything else the rules put into the exploding set
// in the same frame, scoring and filling the level's targets.
#include <cfloat>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GFieldEvents.h"
#include "game/play/GGameField.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GTargetIndicator.h"

namespace {
// The radius a ball has once it has slid in.
constexpr float kBallRadius = 15;
// A shot collects a coin this much further off than its own radius; the
// coin's sparkle effect and where it plays.
constexpr float kCoinReach = 20;
constexpr int kCoinEffect = 0, kCoinEffectLayer = 42, kCoinEffectFrames = 30;

// Shots, insertion and explosions advance only in these three states. Each of StepShots,
// StepInsertion and Explode returns at once in any other state.
bool ShotsMove(int state) { return state == 3 || state == 6 || state == 8; }

// Squared distance, which avoids a square root. Most callers compare it with a squared reach, for
// example a touch distance of 31 against 961.
float DistanceSq(float ax, float ay, float bx, float by) {
    const float dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}
}  // namespace

// A ball already in the set keeps its first merit, so repeated adds from overlapping groups are
// harmless. Explode counts only the balls with merit 0 towards a player hit: matches and piercing
// shots add 0, while explosive shots and a won level's heads add 1. Removing the ball from the
// inserting set stops StepInsertion from sliding a ball that is about to be released.
void GGameField::AddExploding(GBall* ball, int merit) {
    if (m_exploding.Contains(ball)) return;
    ball->rule[kRuleMerit] = merit;
    m_exploding.Insert(ball);
    m_inserting.Remove(ball);
}

// --- flight ------------------------------------------------------------------------

void GGameField::StepShots() {
    if (!ShotsMove(m_state)) return;
    // The index only advances when FlyShot left the shot in place. A removal already brings the
    // next shot to index i.
    for (int i = 0; i < m_flying.Count();) {
        GBall* shot = m_flying.At(i);
        FlyShot(shot);
        // A shot that left the set leaves the next one at the same index.
        if (i < m_flying.Count() && m_flying.At(i) == shot) ++i;
    }
}

// Returns true while the shot is still flying. It returns false once a coin took it, it joined a
// chain or exploded, or it left the field. During an arc the early return skips every collision
// test, so an arcing shot passes over coins and chains until flightRule runs out. On the landing
// frame the arc position is still applied and then tested.
bool GGameField::FlyShot(GBall* shot) {
    float x, y;
    if (shot->flightMode == 1) {
        float* arc = shot->arc;
        float height;
        // A non-zero drop flag makes the shot fall straight down by the parameter step each frame,
        // with a fixed shadow height of 10.
        if (arc[GBall::kArcDrop] != 0) {
            x = shot->x;
            y = shot->y + arc[GBall::kArcParameterStep];
            height = 10;
        } else {
            // The compound assignment advances and stores the parameter in the same step. y then
            // follows a parabola in p. For example, with A = 0.01, B = -2 and p = 100, the first
            // term is (1 - 2) * 100 = -100, which is added to base + C.
            const float p = arc[GBall::kArcParameter] += arc[GBall::kArcParameterStep];
            arc[GBall::kArcGround] += arc[GBall::kArcGroundStep];
            x = p + arc[GBall::kArcX0];
            y = (arc[GBall::kArcCoefA] * p + arc[GBall::kArcCoefB]) * p + arc[GBall::kArcBase] + arc[GBall::kArcCoefC];
            // The shadow lies lower the higher the shot sits above its moving ground line. The
            // ground line is advanced by its own step each frame.
            height = arc[GBall::kArcBase] + arc[GBall::kArcGround] - y + 10;
        }
        shot->shadowOffsetY = height;
        if (--shot->flightRule > 0) {
            shot->SetCentreX(x);
            shot->SetCentreY(y);
            return true;
        }
        // Landed: from here on it flies straight with its velocity.
        shot->shadowOffsetX = -10;
        shot->shadowOffsetY = 10;
        shot->flightMode = 0;
    } else {
        x = shot->x + shot->velocityX;
        y = shot->y + shot->velocityY;
    }
    shot->SetCentreX(x);
    shot->SetCentreY(y);

    // The coin test comes first. A shot that collects a coin is released and never reaches a chain
    // in the same frame.
    if (HitCoin(shot)) return false;
    // A piercing shot adds every chain ball of its layer group within the lumbago width with merit
    // 0. The shot is not removed, so it flies on through the chain.
    if (shot->bonus == kBonusPiercing) {
        // Everything of its own layer group within its reach goes; it flies on.
        const float reach = m_level->GetBonusInfo(kBonusLumbago)->width;
        for (int i = 0; i < m_paths.Count(); ++i)
            for (GBall* b = m_paths.At(i)->Tail(); b; b = b->next)
                if (b->layerGroup == shot->layerGroup && DistanceSq(b->x, b->y, x, y) <= reach) AddExploding(b, 0);
    } else {
        // Only balls of the shot's own layer group can be hit. The nearest one is kept, and its
        // squared distance is reused for the touch test.
        GBall* nearest = nullptr;
        float best = FLT_MAX;
        for (int i = 0; i < m_paths.Count(); ++i)
            for (GBall* b = m_paths.At(i)->Tail(); b; b = b->next) {
                if (b->layerGroup != shot->layerGroup) continue;
                const float d = DistanceSq(b->x, b->y, x, y);
                if (d < best) {
                    best = d;
                    nearest = b;
                }
            }
        if (nearest) {
            // The shot touches when the centres are at most the sum of the radii plus 1 apart.
            // With two radii of 15, touch is 31, so best must be at most 961.
            const float touch = shot->radius + nearest->radius + 1;
            if (best <= touch * touch) {
                m_flying.Remove(shot);
                HitChainBall(shot, nearest);
                return false;
            }
        }
    }

    // The shot is only dropped once it lies wholly outside the field rectangle by its radius. It
    // is then returned to the factory.
    if (shot->x - shot->radius > float(m_width) || shot->x + shot->radius < 0 ||
        shot->y - shot->radius > float(m_height) || shot->y + shot->radius < 0) {
        m_flying.Remove(shot);
        m_factory->ReleaseBall(shot);
        return false;
    }
    return true;
}

bool GGameField::HitCoin(GBall* shot) {
    // A squared threshold made of the shot radius squared plus the coin reach squared. For radius
    // 15 it is 225 + 400 = 625, so a coin centre at most 25 away is taken.
    const float reach = shot->radius * shot->radius + kCoinReach * kCoinReach;
    for (int i = 0; i < m_coins.GetCoinCount(); ++i) {
        GCoin* coin = m_coins.GetCoin(i);
        // Only coins in the shown phase count. The first qualifying coin in list order ends the
        // search, so one shot takes at most one coin.
        if (coin->GetPhase() != GCoin::kShown ||
            DistanceSq(float(coin->GetX()), float(coin->GetY()), shot->x, shot->y) > reach)
            continue;
        coin->Kill();
        if (m_handler) m_handler->OnCoinHit(coin->GetType());
        m_colours.AddHit();
        m_colours.AddCoin();
        // The sparkle is only played when a particle system exists and it hands out an effect.
        if (GParticleEffect* effect =
                m_particles ? m_particles->CreateEffect(kCoinEffect, kCoinEffectLayer, nullptr, -1) : nullptr) {
            effect->SetPosition(coin->GetX(), coin->GetY());
            effect->Start(1, kCoinEffectFrames);
        }
        m_flying.Remove(shot);
        m_factory->ReleaseBall(shot);
        return true;
    }
    return false;
}

// An explosive shot never enters a chain: it joins the exploding set with merit 1. Any other shot
// becomes an inserting ball with radius 0 and frame count 0, which StepInsertion then grows and
// slides.
void GGameField::HitChainBall(GBall* shot, GBall* ball) {
    if (shot->bonus == kBonusExplosive) {
        AddExploding(shot, 1);
        return;
    }
    const float hitX = shot->x, hitY = shot->y;
    m_inserting.Insert(shot);
    shot->rule[kRuleInserting] = 1;
    shot->rule[kRuleInsertFrames] = 0;
    shot->radius = 0;
    const GPathSegment* s = ball->segment;
    // This is the dot product of the path direction with the vector from the hit point to the
    // ball. When it is at most 0, the hit lies at or past the ball along the path and the shot
    // goes after it. Example: direction (1,0), ball x 100, hit x 105 gives -5, so the shot is
    // inserted ahead.
    const bool ahead = s->dirY * (ball->y - hitY) + s->dirX * (ball->x - hitX) <= 0;
    // On a refused insertion the shot has already been hidden and released by the insert helper,
    // so only the inserting entry is dropped here.
    if (!(ahead ? InsertAhead(ball, shot) : InsertBehind(ball, shot))) {
        m_inserting.Remove(shot);
        return;
    }
    // Still drawn where it hit; the slide takes the offset away.
    shot->SetOffsetX(hitX - shot->x);
    shot->SetOffsetY(hitY - shot->y);
    // The shot's colour is registered on the field only once it is really in a chain.
    m_colours.AddBall(shot->colour, shot->bonus);
}

int GGameField::InsertBehind(GBall* chainBall, GBall* shot) {
    // Returns 1 when the chain took the shot before chainBall. On refusal the shot is hidden and
    // returned to the factory, and the method returns 0.
    if (chainBall->segment->chain->InsertBefore(chainBall, shot)) return 1;
    shot->SetVisible(0);
    m_factory->ReleaseBall(shot);
    return 0;
}

int GGameField::InsertAhead(GBall* chainBall, GBall* shot) {
    // The same as InsertBehind, but the shot is placed after chainBall.
    if (chainBall->segment->chain->InsertAfter(chainBall, shot)) return 1;
    shot->SetVisible(0);
    m_factory->ReleaseBall(shot);
    return 0;
}

// --- insertion ---------------------------------------------------------------------

void GGameField::StepInsertion() {
    if (!ShotsMove(m_state)) return;
    // An insert time of 0 or less counts as 1, so the divisions below never divide by zero. The
    // ball grows for `time` frames and is tested after `done` frames. For example, time 5 and
    // delay 3 make it testable on frame 8.
    const int time = m_level->GetInsertTime() > 0 ? m_level->GetInsertTime() : 1;
    const int done = time + m_level->GetInsertAfterDelay();
    const float grow = kBallRadius / float(time);
    for (int i = 0; i < m_inserting.Count();) {
        GBall* q = m_inserting.At(i);
        // A ball the chain let go of (pushed past the path's end) is over.
        if (!q->segment) {
            m_inserting.RemoveAt(i);
            continue;
        }
        // The per-ball frame counter is stored in the ball's own rule slot.
        const int c = ++q->rule[kRuleInsertFrames];
        if (c <= time) {
            // f shrinks the remaining offset so that it reaches exactly 0 on the last growing
            // frame. With time 4, f is 0.75, 0.667, 0.5 and then 0.
            const float f = 1 - 1 / float(time - c + 1);
            q->SetOffsetX(q->offsetX * f);
            q->SetOffsetY(q->offsetY * f);
            // The last growing frame sets the radius exactly, so accumulated float steps cannot
            // miss kBallRadius.
            q->radius = c == time ? kBallRadius : q->radius + grow;
            GBallChain* chain = q->segment->chain;
            if (const GBall* back = q->prev) {
                // When the growing ball overlaps the ball behind it, it is pushed forward by that
                // overlap. Otherwise the balls in front are pushed by one growth step to make
                // room. A ball with nothing behind it pushes itself.
                const float overlap = back->distance + q->radius + back->radius - q->distance;
                if (overlap > 0)
                    chain->Push(m_factory, q, overlap);
                else
                    chain->Push(m_factory, q->next, grow);
            } else {
                chain->Push(m_factory, q, grow);
            }
        }
        // The segment is checked again because a push can carry the ball off the path's end. When
        // the ball is done, it leaves the inserting set, is queued for matching this frame and
        // moves to its layer.
        if (q->segment && c >= done) {
            q->rule[kRuleInserting] = 0;
            m_inserting.RemoveAt(i);
            m_toTest.Insert(q);
            q->SetLayer(q->layerGroup, 1);
            continue;
        }
        if (i < m_inserting.Count() && m_inserting.At(i) == q) ++i;
    }
}

// --- matching and explosions -------------------------------------------------------

void GGameField::FindMatches() {
    // Each ball queued this frame seeds its own search. A ball can be reached from several seeds,
    // and AddExploding ignores repeats.
    const int least = m_level->GetMinGroup();
    for (int t = 0; t < m_toTest.Count(); ++t) {
        GBall* s = m_toTest.At(t);
        m_candidates.clear();
        for (int i = 0; i < m_paths.Count(); ++i)
            for (GBall* b = m_paths.At(i)->Tail(); b; b = b->next)
                if (b != s && !b->rule[kRuleInserting]) m_candidates.push_back(b);
        // A seed can be a ball that is itself being inserted; it is never a candidate.
        m_group.assign(1, s);
        // The group grows while it is walked: each member takes in the
        // candidates of its colour that touch it on its layer group or as
        // its neighbour in a chain; a wild ball matches every colour.
        for (size_t g = 0; g < m_group.size(); ++g) {
            const GBall* p = m_group[g];
            for (size_t c = 0; c < m_candidates.size();) {
                GBall* x = m_candidates[c];
                const bool colour = x->bonus == kBonusWild || p->bonus == kBonusWild || x->colour == p->colour;
                const bool near = x->layerGroup == p->layerGroup || x->prev == p || x->next == p;
                const float touch = x->radius + p->radius + 2;
                // Two balls touch at the sum of their radii plus 2. A matched candidate is
                // swap-removed, so it joins at most once and is later walked as a group member
                // itself.
                if (colour && near && DistanceSq(x->x, x->y, p->x, p->y) <= touch * touch) {
                    m_group.push_back(x);
                    m_candidates[c] = m_candidates.back();
                    m_candidates.pop_back();
                } else {
                    ++c;
                }
            }
        }
        // With a minimum group of 3, the seed plus two touching balls of its colour explode. All
        // of them get merit 0.
        if (int(m_group.size()) >= least)
            for (GBall* b : m_group) AddExploding(b, 0);
    }
}

void GGameField::Explode() {
    if (!ShotsMove(m_state)) return;
    FindMatches();
    // Colour and bonus are taken from the first ball in the set before it is drained. They decide
    // the event and whether a target fills.
    if (m_exploding.Count() == 0) return;
    const int setSize = m_exploding.Count();
    const int colour = m_exploding.At(0)->colour, bonus = m_exploding.At(0)->bonus;
    int merit = 0, count = 0;
    double sumX = 0, sumY = 0;
    // The set is drained from the back. ApplyBonus can add more balls, and these are exploded in
    // the same loop. That is why count can exceed setSize, the size before draining.
    while (m_exploding.Count() > 0) {
        GBall* b = m_exploding.At(m_exploding.Count() - 1);
        m_exploding.RemoveAt(m_exploding.Count() - 1);
        m_inserting.Remove(b);
        if (b->rule[kRuleMerit] == 0) ++merit;
        sumX += b->x;
        sumY += b->y;
        ++count;
        if (b->bonus != 0 && m_state == kStatePlaying && m_handler) m_handler->OnBonusCaught(b->bonus);
        if (b->segment && b->segment->chain) b->segment->chain->Unlink(b);
        // Explosive balls are left out of the colour bookkeeping. When the bookkeeping reports
        // true for a colour, the gun replaces that colour.
        if (b->bonus != kBonusExplosive && m_colours.RemoveExploded(b->colour, b->bonus)) m_gun.ReplaceColour(b->colour);
        AddBallExplosion(b, b->colour);
        // A bonus acts in play; the balls it adds explode in this loop too.
        if (b->bonus != 0 && m_state == kStatePlaying) ApplyBonus(b);
        m_factory->ReleaseBall(b);
    }
    // count is at least 1 here because the set was not empty. The average position becomes the
    // launch point of the target indicators.
    const int centreX = int(sumX / count), centreY = int(sumY / count);
    if (m_handler) m_handler->OnBallsExploded(colour, bonus, setSize, count);

    // Only plain balls fill targets, and only in play.
    if (m_state == kStatePlaying && bonus == 0) FillTarget(colour, count, centreX, centreY);
    m_colours.NoteExplosion(count);
    if (merit > 0) m_colours.AddHit();
}

void GGameField::FillTarget(int colour, int count, int fromX, int fromY) {
    GArray<GLevelTarget>& targets = m_level->GetLevelTargets();
    for (uint32_t j = 0; j < targets.Count(); ++j) {
        GLevelTarget& t = targets[j];
        // The first target of the colour whose ball minimum is at most the explosion size takes
        // the whole count. For example, a target needing 3 takes an explosion of 5. Progress may
        // exceed the total, and the sound plays only while the target is not yet full.
        if (t.color != colour || t.balls > count) continue;
        if (t.total > t.progress) m_host->PlaySound(kSoundTargetProgress);
        t.progress += count;
        m_host->SetTargetProgress(int(j), t.progress, t.total, colour);
        LaunchIndicators(t, fromX, fromY);
        return;
    }
}

void GGameField::LaunchIndicators(const GLevelTarget& target, int fromX, int fromY) {
    int k = 0;
    // k is the number of indicators of this colour. Without any, nothing launches.
    for (int n = 0; n < m_indicators.Count(); ++n) k += m_indicators.At(n)->GetColor() == target.color;
    if (k < 1) return;
    // The indicators of the colour fill at even shares of the total.
    GArray<GVisualTarget>& visuals = m_level->GetVisualTargets();
    int i = 0;
    for (int n = 0; n < m_indicators.Count(); ++n) {
        GTargetIndicator* indicator = m_indicators.At(n);
        if (indicator->GetColor() != target.color) continue;
        ++i;
        // The i-th indicator of the colour launches once progress reaches i shares of total / k,
        // using integer division. For a total of 30 and k = 3, the thresholds are 10, 20 and 30.
        // An indicator launches only once.
        if (indicator->IsLaunched() || (target.total / k) * i > target.progress) continue;
        indicator->Launch(fromX, fromY);
        indicator->SetLaunched(1);
        if (m_handler) m_handler->OnIndicatorLaunched();
        const int index = indicator->GetTargetIndex();
        if (index < 0 || uint32_t(index) >= visuals.Count()) continue;
        // A state of 0 marks this piece as filled. Only pieces still below 0 keep their jewel
        // open.
        visuals[uint32_t(index)].state = 0;
        // The last piece of a jewel to fill makes the jewel.
        const int j = visuals[uint32_t(index)].j;
        if (!m_entry || j < 0 || uint32_t(j) >= m_entry->jewelry.Count()) continue;
        bool open = false;
        for (const GVisualTarget& v : visuals) open = open || (v.j == j && v.state < 0);
        if (open) continue;
        // Every piece of the jewel is set to state 1. The jewel is reported unless the level is
        // lost.
        for (GVisualTarget& v : visuals)
            if (v.j == j) v.state = 1;
        if (m_state != kStateLost && m_handler) m_handler->OnJewelryCreated(m_entry->jewelry[uint32_t(j)]);
    }
}
