// Bonuses: every bonus period a plain chain ball becomes a bonus ball for a
// while; when a bonus ball explodes in play, its bonus acts: the chains slow
// down, stop or roll back, predators eat the chains from the holes, a
// colour or everything around the ball explodes, the shooter gets a laser,
// a wild ball, a piercing shot or arc shots, or the paths are protected by
// a star line that destroys every ball passing it.
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapStore.h"

namespace {
// Bonus effects and the star lie above every layer group.
constexpr int kEffectLayer = GParticleSystem::kSparkLayer;
// The sparkle of a ball that has just become a bonus ball.
constexpr int kSparkleEffect = 14, kSparkleFrames = 20;
constexpr int kPredatorEffect = 4, kStarEffect = 2;
// The predator runs on the top layer group, in the chain balls' tier.
constexpr int kPredatorGroup = 2, kPredatorTier = 1;
// The star of a protected path, in its segment's layer group.
constexpr int kStarLayer = 9, kGroupLayers = 14, kStarDrawMode = 2;
constexpr const char* kStarPicture = "SkyStar";

// A ball is eligible for a bonus when it is plain and has left its path's
// first segment.
bool Eligible(const GBallChain* chain, const GBall* ball) {
    return ball->bonus == 0 && ball->segment != chain->FirstSegment();
}
}  // namespace

// --- assignment ----------------------------------------------------------------------

void GGameField::AssignBonuses() {
    const GArray<int32_t>& types = m_level->GetBonusTypes();
    if (m_state != kStatePlaying || types.Count() == 0) return;

    if (++m_bonusTimer >= m_level->GetBonusInterval()) {
        m_bonusTimer = 0;
        int eligible = 0;
        for (int i = 0; i < m_paths.Count(); ++i)
            for (const GBall* b = m_paths.At(i)->Tail(); b; b = b->next) eligible += Eligible(m_paths.At(i), b);
        if (eligible > 0) {
            int r = m_random.NextIndex(eligible);
            GBall* chosen = nullptr;
            for (int i = 0; i < m_paths.Count() && !chosen; ++i)
                for (GBall* b = m_paths.At(i)->Tail(); b && !chosen; b = b->next)
                    if (Eligible(m_paths.At(i), b) && r-- == 0) chosen = b;
            const int c = m_random.NextIndex(m_level->GetBonusTotalProbability());
            for (int32_t type : types)
                if (m_level->GetBonusInfo(type)->probability >= c) {
                    GiveBonus(chosen, type);
                    break;
                }
        }
    }

    // Bonuses run out, then the balls animate: one walk serves both, as
    // neither touches another ball.
    for (int i = 0; i < m_paths.Count(); ++i)
        for (GBall* b = m_paths.At(i)->Tail(); b; b = b->next) {
            if (b->bonus != 0 && b->bonus != kBonusWild && --b->bonusLife < 1) {
                b->bonusLife = 0;
                b->SetBonus(0);
                b->DropEffect();
            }
            b->AnimateBonus();
        }
    if (GBall* b = m_gun.CurrentBall()) b->AnimateBonus();
    if (GBall* b = m_gun.NextBall()) b->AnimateBonus();
}

void GGameField::GiveBonus(GBall* ball, int type) {
    ball->SetBonus(type);
    // A ball of a chain's cover shows it when it lies in the open; a ball
    // that belongs to no cover (a shot that slid in) keeps the effect as it
    // was made.
    const bool open = ball->coverList && !ball->coverList->IsCovered(ball->distance);
    if (open && m_particles)
        if (GParticleEffect* sparkle = m_particles->CreateEffect(kSparkleEffect, kEffectLayer, nullptr, -1)) {
            sparkle->SetPosition(int32_t(ball->x), int32_t(ball->y));
            sparkle->SetFollow(1);
            sparkle->Start(0, kSparkleFrames);
        }
    ball->DropEffect();
    if (GParticleEffect* effect = CreateBonusEffect(type)) {
        effect->SetFollow(1);
        ball->AttachEffect(effect);
        if (ball->coverList) {
            if (open)
                effect->Start(0, GParticleSystem::kEndless);
            else
                effect->Stop();
        }
    }
    ball->bonusLife = m_level->GetBonusInfo(type)->time;
}

GParticleEffect* GGameField::CreateBonusEffect(int type) {
    int id;
    switch (type) {
    case kBonusPredator: id = 24; break;
    case kBonusColor: id = 22; break;
    case kBonusEquivalent: id = 0; break;
    default: return nullptr;
    }
    return m_particles ? m_particles->CreateEffect(id, kEffectLayer, nullptr, -1) : nullptr;
}

// --- predators and protected paths ---------------------------------------------------

void GGameField::RemovePredators() {
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        GBall* predator = chain->Predator();
        chain->SetPredator(nullptr);
        m_factory->ReleaseBall(predator);
    }
}

void GGameField::StepPredators() {
    if (m_state != kStatePlaying && m_state != kStateLost && m_state != kStateLostDone && m_state != kStateWon) return;
    const GBonusInfo& row = *m_level->GetBonusInfo(kBonusPredator);
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        GBall* predator = chain->Predator();
        if (!predator) continue;
        chain->MovePredator(predator, row.speed);
        predator->UpdateCoverState();
        // It eats from the head back to the first ball it does not touch.
        for (GBall* b = chain->Head(); b && predator->distance - predator->radius <= b->distance + b->radius;
             b = b->prev) {
            AddExploding(b, 1);
            ++m_predatorVictims;
        }
        if (!chain->Tail()) {
            chain->SetPredator(nullptr);
            m_factory->ReleaseBall(predator);
        }
        if (m_predatorVictims >= row.count) {
            RemovePredators();
            return;
        }
    }
}

void GGameField::StepProtection() {
    if (m_state != kStatePlaying && m_state != kStateLost && m_state != kStateWon) return;
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        if (chain->protectionTimer > 0) {
            --chain->protectionTimer;
            const float line = chain->ProtectionLine();
            if (line > 0)
                for (GBall* b = chain->Head(); b && line <= b->distance; b = b->prev) AddExploding(b, 1);
        } else if (chain->starSprite) {
            RemoveStar(chain);
        }
    }
}

void GGameField::RemoveStar(GBallChain* chain) {
    if (chain->starSprite) m_pool->ReleaseSprite(chain->starSprite);
    chain->starSprite = nullptr;
    if (GParticleEffect* effect = chain->protectionEffect) {
        effect->Stop();
        effect->Kill();
        chain->protectionEffect = nullptr;
    }
}

// --- what exploding bonus balls do ---------------------------------------------------

void GGameField::ApplyBonus(const GBall* ball) {
    switch (ball->bonus) {
    case kBonusSlow: StartSlow(); break;
    case kBonusStop: StartStop(); break;
    case kBonusReverse: StartReverse(); break;
    case kBonusPredator: StartPredators(); break;
    case kBonusColor: ExplodeColour(ball->colour); break;
    case kBonusLaser: m_gun.StartLaser(); break;
    case kBonusEquivalent: m_gun.SetCurrentBonus(kBonusWild); break;
    case kBonusLumbago: m_gun.SetCurrentBonus(kBonusPiercing); break;
    case kBonusAround:
    case kBonusExplosive: ExplodeAround(ball->x, ball->y); break;
    case kBonusProtected: StartProtection(); break;
    case kBonusArc: m_gun.StartArc(); break;
    default: break;
    }
}

void GGameField::StartSlow() {
    if (m_speedMode == kModeNormal || m_speedMode == kModeSlow) SetSpeedMode(kModeSlow);
}

void GGameField::StartStop() {
    if (m_speedMode >= kModeNormal && m_speedMode <= kModeStop) SetSpeedMode(kModeStop);
}

void GGameField::StartReverse() {
    if (m_speedMode >= kModeNormal && m_speedMode <= kModeReverse) SetSpeedMode(kModeReverse);
}

void GGameField::StartPredators() {
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        if (chain->Predator()) continue;
        GBall* predator =
            m_factory->CreateBall(kPredatorColour, kBonusPredatorBall, chain->LastSegment(), kPredatorGroup, kPredatorTier);
        if (!predator) continue;
        chain->SetPredator(predator);
        if (m_particles) predator->AttachEffect(m_particles->CreateEffect(kPredatorEffect, kEffectLayer, nullptr, -1));
        predator->SetVisible(1);
    }
    m_predatorVictims = 0;
}

void GGameField::ExplodeColour(int colour) {
    for (int i = 0; i < m_paths.Count(); ++i)
        for (GBall* b = m_paths.At(i)->Tail(); b; b = b->next)
            if (b->colour == colour) AddExploding(b, 1);
}

void GGameField::ExplodeAround(float x, float y) {
    const float reach = float(m_level->GetExplosionRadiusSq());
    for (int i = 0; i < m_paths.Count(); ++i)
        for (GBall* b = m_paths.At(i)->Tail(); b; b = b->next) {
            const float dx = b->x - x, dy = b->y - y;
            if (dx * dx + dy * dy < reach) AddExploding(b, 1);
        }
}

void GGameField::StartProtection() {
    const float frames = m_level->GetBonusInfo(kBonusProtected)->continueTime;
    const int star = m_store ? m_store->LookupBitmap(kStarPicture) : -1;
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        chain->protectionTimer = int(float(chain->protectionTimer) + frames);
        const float line = chain->ProtectionLine();
        const GPathSegment* segment = line > 0 ? chain->SegmentAt(line) : nullptr;
        if (chain->starSprite || !segment || star < 0) continue;
        const int x = int(segment->PointX(line)), y = int(segment->PointY(line));
        GPoolSprite* s = ShowSprite(star, int(segment->layerGroup) * kGroupLayers + kStarLayer, x, y,
                                    GSprite::kHotCentre, kStarDrawMode, 255);
        if (!s) continue;
        chain->starSprite = s;
        if (GParticleEffect* effect = m_particles ? m_particles->CreateEffect(kStarEffect, kEffectLayer, nullptr, -1)
                                                  : nullptr) {
            effect->SetPosition(x, y);
            effect->Start(0, GParticleSystem::kEndless);
            chain->protectionEffect = effect;
        }
    }
}
