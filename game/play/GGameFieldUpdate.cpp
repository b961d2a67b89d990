// The field's frame: the steps of the rules in their order, the level's
// states from the start to the won or lost end, the level time, the holes,
// the win and loss check, the score pop-up and the closing of a won level.
#include <algorithm>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GBallType.h"
#include "game/play/GChest.h"
#include "game/play/GFieldEvents.h"
#include "game/play/GGameField.h"
#include "game/play/GHole.h"
#include "game/play/GLevelData.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GTargetIndicator.h"
#include "platform/GPlatform.h"

namespace {
// A frame further than this from the previous one adds nothing to the
// level time (a pause, the first frame).
constexpr uint32_t kLongestFrame = 1000;
// Frames that the closing state counts down in StepClosing before the rest of the field is
// cleared.
constexpr int kClosingFrames = 40;
// Explosions of balls leaving the field lie this far up in their group.
constexpr int kExplosionLayer = 8, kGroupLayers = 14;
// The score pop-up's layer, its drift and fade.
constexpr int kDigitsLayer = 43;

// Only indicators with a colour in this range pulse at the start and must launch for the level to
// be won.
bool IsTargetColour(int colour) { return colour >= 0 && colour <= 30; }
}  // namespace

void GGameField::AddBallExplosion(const GBall* ball, int colour) {
    GBallExplosion::Params p;
    p.x = int(ball->x);
    p.y = int(ball->y);
    p.colour = colour;
    // For example, layer group 2 draws its explosions on layer 2 * 14 + 8 = 36.
    m_explosions.Add(ball->layerGroup * kGroupLayers + kExplosionLayer, p);
}

// Runs one frame and always returns 1. The order of the steps below matters: the matching and
// exploding sets are cleared first, so steps 21 and later see only this frame's work.
int GGameField::Update() {
    // 1. The shooter's aim effect rests outside play.
    if (m_state != kStatePlaying) m_gun.SetSparkle(0);
    // 2. The start ends once the jewelry effects and the indicators' start
    // animations are over; a level set up under another dialog plays them
    // now that the screen is on top.
    if (m_state == kStateSetUp && m_startOwed && m_host->IsOnTop()) ShowStart();
    if (m_state == kStateSetUp && m_pendingStartEffects <= 0) {
        bool pulsing = false;
        for (int i = 0; i < m_indicators.Count() && !pulsing; ++i) pulsing = m_indicators.At(i)->IsPulsing();
        if (!pulsing) SetState(kStateBallsAppear);
    }
    // 3. Level time.
    const uint32_t now = Platform().Ticks();
    // Unsigned subtraction stays correct when the tick counter wraps.
    if (now - m_lastTick <= kLongestFrame) m_levelTime += int(now - m_lastTick);
    m_lastTick = now;
    // 4.
    const int scoreBefore = m_host->PlayerScore();
    m_toTest.Clear();
    m_exploding.Clear();
    // 5. A won level's heads go one by one, every second frame.
    if (m_state == kStateWon && m_flying.Count() == 0 && m_inserting.Count() == 0) {
        // The counter starts at 0 when the level is won. Heads fire on the third frame and then
        // every second frame. Each chain's head is unlinked at once and exploded with merit 1.
        if (m_wonFrames > 1) {
            m_wonFrames = 0;
            for (int i = 0; i < m_paths.Count(); ++i)
                if (GBall* head = m_paths.At(i)->Head()) {
                    AddExploding(head, 1);
                    m_paths.At(i)->Unlink(head);
                }
        }
        ++m_wonFrames;
    }
    StepSpeedModes();           // 6
    m_gun.Tick();               // 7
    m_coins.Tick();             // 8
    if (m_particles) m_particles->Update();  // 9
    EmitBalls();                // 10
    MoveChains();               // 11
    StepShine();                // 12
    StepShots();                // 13
    StepInsertion();            // 14
    StepPredators();            // 15
    StepProtection();           // 16
    Explode();                  // 17
    StepHoles();                // 18
    AssignBonuses();            // 19
    CheckWinAndLoss();          // 20
    // 21. The score pop-up over the first tested ball.
    if (m_toTest.Count() > 0) {
        // The gain covers the whole frame. If a shot settled with no gain and the exploding set is
        // empty, the handler hears of a hit without explosion.
        const int gain = m_host->PlayerScore() - scoreBefore;
        if (gain > 0) {
            GScoreDigits::Params p;
            p.x = int(m_toTest.At(0)->x);
            p.y = int(m_toTest.At(0)->y);
            p.dx = 0;
            p.dy = -1.0f;
            p.fade = 4.0f;
            p.value = gain;
            m_digits.Add(kDigitsLayer, p);
        } else if (m_exploding.Count() == 0 && m_handler) {
            m_handler->OnHitNoExplosion();
        }
    }
    for (int i = 0; i < m_indicators.Count(); ++i) m_indicators.At(i)->Tick();  // 22
    // 23. Quiet: nothing moves or plays any more.
    bool quiet = StepClosing();
    // Each part is stepped before quiet is read, so short-circuiting never skips a chest, digit or
    // explosion update.
    for (int i = 0; i < m_chests.Count(); ++i) quiet = !m_chests.At(i)->Step() && quiet;
    quiet = !m_digits.Update() && quiet;
    quiet = !m_explosions.Update() && quiet;
    if (quiet && m_particles)
        for (int i = 0; i < m_particles->EffectCount() && quiet; ++i) quiet = !m_particles->Effect(i)->NeedsUpdate();
    // The level only becomes quiet once every hole's lid is closed.
    for (int i = 0; i < m_holes.Count() && quiet; ++i) quiet = m_holes.At(i)->GetLidState() == GHole::kClosed;
    // 24.
    if (m_state == kStateClosing && quiet) {
        SetState(kStateWonDone);
        if (m_handler) m_handler->OnLevelWon();
    }
    // 25.
    if (m_state == kStateLost) {
        StepLoseRamp();
        // A lost level ends only when no balls are left on the field and everything is quiet.
        if (m_colours.BallsOnField() == 0 && quiet) {
            SetState(kStateLostDone);
            if (m_handler) m_handler->OnLevelLost();
        }
    }
    if (m_state == kStatePlaying && m_speedMode == kModeNormal) ApplyFinalSpeed();  // 26
    CheckFastEntry();  // 27
    return 1;
}

// Clears the per-level timers and counters. The chain starts at the level's beginning direct
// speed, and every target's progress is set back to 0.
void GGameField::ResetLevelCounters() {
    const GLevelSpeeds& s = m_level->GetSpeeds();
    m_bonusTimer = 0;
    m_lost = 0;
    m_emissionTimer = float(m_level->GetEmission().begTime);
    m_portionsEmitted = 0;
    m_gapTime = 0;
    m_loseRampTime = 0;
    m_rampTime = 0;
    m_rampStartSpeed = m_chainSpeed = s.begDirectSpeed;
    m_gapSpeed = 0;
    m_rush = 0;
    for (GLevelTarget& t : m_level->GetLevelTargets()) t.progress = 0;
}

// Most states are stored as they are. The cases below also run the work that starts each state.
void GGameField::SetState(int state) {
    switch (state) {
    case kStateSetUp: {
        m_state = state;
        ResetLevelCounters();
        if (m_particles) {
            // The particle system is disabled and then enabled again.
            m_particles->SetEnabled(0);
            m_particles->SetEnabled(1);
        }
        // Nothing the last start waited for holds this one up.
        m_pendingStartEffects = 0;
        m_startOwed = true;
        // Off-screen, the start is owed and Update shows it once the screen is on top.
        if (m_host->IsOnTop()) ShowStart();
        m_gun.LoadBalls();
        break;
    }
    // This is a pass-through state. The first portion is added and the state is immediately
    // replaced by playing, with the chain in its start ramp.
    case kStateBallsAppear:
        m_state = state;
        AddPortion();
        if (m_host->IsOnTop() && m_handler) m_handler->OnBallsAppear();
        ++m_portionsEmitted;
        m_speedMode = kModeStartRamp;
        m_state = kStatePlaying;
        if (m_level->GetBonusStart() == "arc") m_gun.StartPermanentArc();
        break;
    case kStateLost:
        m_state = state;
        if (m_handler) m_handler->OnFastBalls();
        break;
    case kStateWon:
        m_state = state;
        m_wonFrames = 0;
        // Predators go at the win; the heads are left to Update.
        for (int i = 0; i < m_paths.Count(); ++i) ExplodePredator(m_paths.At(i));
        break;
    case kStateClosing:
        m_closingCountdown = kClosingFrames;
        m_state = state;
        break;
    default:
        m_state = state;
        break;
    }
}

// Clears the owed flag, so the start shows once per level setup.
void GGameField::ShowStart() {
    m_startOwed = false;
    // The screen makes the sparkles itself the first time it is uncovered.
    if (m_pendingStartEffects <= 0) CreateJewelryEffects();
    for (int i = 0; i < m_indicators.Count(); ++i)
        if (IsTargetColour(m_indicators.At(i)->GetColor())) m_indicators.At(i)->StartPulse();
    int x, y;
    // The gun's aim takes the pointer position when the host can report it.
    if (m_host->GetCursorPos(x, y)) m_gun.OnPointerMove(x, y);
}

void GGameField::ExplodePredator(GBallChain* chain) {
    GBall* predator = chain->Predator();
    // A chain without a predator is left unchanged.
    if (!predator) return;
    AddBallExplosion(predator, kPredatorColour);
    chain->SetPredator(nullptr);
    m_factory->ReleaseBall(predator);
}

void GGameField::StepHoles() {
    if (m_state != kStatePlaying && m_state != kStateWon && m_state != kStateLost && m_state != kStateClosing) return;
    const float reach = m_level->GetHoleDist();
    // Every hole's approach distance is reset to the level's hole distance each frame. It is then
    // lowered to the nearest head's distance below.
    for (int i = 0; i < m_holes.Count(); ++i) m_holes.At(i)->SetApproachDistance(reach);
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        GHole* hole = chain->Hole();
        const GPathSegment* last = chain->LastSegment();
        // Heads that reach the last segment fall one after another, unless they are still being
        // inserted. Each fall is counted in the chain's hole, reported, and its colour replaced in
        // the gun if needed.
        for (GBall* head; (head = chain->Head()) && head->segment == last && !head->rule[kRuleInserting];) {
            if (hole) hole->AddFallenBall();
            chain->RemoveFront();
            if (m_handler) m_handler->OnBallFell(head->colour, head->bonus);
            if (m_colours.RemoveFallen(head->colour, head->bonus)) m_gun.ReplaceColour(head->colour);
            m_factory->ReleaseBall(head);
        }
        if (hole && chain->Head()) {
            // The head's distance to the start of the last segment. It is clamped at 0.
            const float d = last->startDistance - chain->Head()->distance;
            hole->SetApproachDistance(std::min(hole->GetApproachDistance(), d > 0 ? d : 0.0f));
        }
    }
    for (int i = 0; i < m_holes.Count(); ++i) {
        GHole* hole = m_holes.At(i);
        // A hole opens when some head came within reach. With reach 200 and a head 150 away, it
        // opens. A won level keeps its holes closed.
        if (m_state != kStateWon && reach > hole->GetApproachDistance())
            hole->Open();
        else
            hole->Close();
        hole->Tick();
    }
    // The loss is set only once. Holes drain in order until the first one that overflows.
    if (m_lost) return;
    for (int i = 0; i < m_holes.Count(); ++i) {
        if (m_holes.At(i)->IsOverflowing()) {
            m_lost = 1;
            return;
        }
        m_holes.At(i)->Drain();
    }
}

void GGameField::CheckWinAndLoss() {
    if (m_state != kStatePlaying && m_state != kStateWon) return;
    // A loss in the same frame as the win goes first.
    if (m_lost) {
        m_gun.StopLaser();
        SetState(kStateLost);
        return;
    }
    if (m_state == kStatePlaying) {
        bool complete = true;
        // Complete means every target-colour indicator has launched. With no such indicators, the
        // level counts as complete.
        for (int i = 0; i < m_indicators.Count() && complete; ++i) {
            const GTargetIndicator* t = m_indicators.At(i);
            complete = !IsTargetColour(t->GetColor()) || t->IsLaunched();
        }
        if (complete) {
            GArray<GLevelTarget>& targets = m_level->GetLevelTargets();
            for (uint32_t j = 0; j < targets.Count(); ++j) {
                targets[j].progress = targets[j].total;
                m_host->SetTargetProgress(int(j), targets[j].total, targets[j].total, targets[j].color);
            }
            if (m_handler) m_handler->OnTargetsComplete();
            SetState(kStateWon);
            m_gun.StopLaser();
        }
    }
    if (m_state == kStateWon) {
        // A won level closes only when nothing is flying, exploding or inserting and every chain
        // is empty.
        bool empty = m_flying.Count() == 0 && m_exploding.Count() == 0 && m_inserting.Count() == 0;
        for (int i = 0; i < m_paths.Count() && empty; ++i) empty = m_paths.At(i)->Tail() == nullptr;
        if (empty) SetState(kStateClosing);
    }
}

// Returns whether closing still keeps the level from being quiet. Starting from 40, frames 1 to 39
// return false, frame 40 clears the field, and every later call returns true.
bool GGameField::StepClosing() {
    if (m_state != kStateClosing) return true;
    if (m_closingCountdown <= 0) return true;
    if (--m_closingCountdown > 0) return false;
    // An endless effect would keep the level from ever becoming quiet.
    if (m_particles) m_particles->StopAll();
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        if (GParticleEffect* effect = chain->protectionEffect) {
            effect->Stop();
            chain->protectionEffect = nullptr;
        }
        ExplodePredator(chain);
        while (GBall* head = chain->Head()) {
            AddBallExplosion(head, head->colour);
            chain->Unlink(head);
            m_colours.RemoveBall(head->colour, head->bonus);
            m_factory->ReleaseBall(head);
        }
    }
    // Flying shots are exploded and released in place. The whole set is cleared once afterwards,
    // so the indices stay stable.
    for (int i = 0; i < m_flying.Count(); ++i) {
        AddBallExplosion(m_flying.At(i), m_flying.At(i)->colour);
        m_factory->ReleaseBall(m_flying.At(i));
    }
    m_flying.Clear();
    return true;
}

void GGameField::StepShine() {
    if (m_speedMode == kModeStop) return;
    // The count comes from the colour bookkeeping, and the draw is made among that many balls.
    const int n = m_colours.BallsOnField();
    if (n <= 0) return;
    // One ball a frame, drawn among all, may start to shine.
    const int k = m_random.NextBelow(uint16_t(n));
    int i = 0;
    for (int c = 0; c < m_paths.Count(); ++c)
        for (GBall* b = m_paths.At(c)->Tail(); b; b = b->next, ++i) {
            b->StepShine();
            if (i != k || b->bonus != 0 || b->ShineRunning() || !b->BodyVisible()) continue;
            const GBallType* type = m_factory->GetBallType(b->colour);
            if (type && type->blick != 0) b->StartShine();
        }
}
