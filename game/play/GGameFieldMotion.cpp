// The chains' motion: one shared chain speed pushes every chain's tail run
// (or pulls it back while negative), the first gap of each chain closes at
// its own speed, and new portions queue behind the tails. The chain speed
// follows the start ramp, the entry ramp of a new portion, the slow-down
// near the holes, the slow, stop and reverse of the bonuses and the rush
// after a loss.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GFieldEvents.h"
#include "game/play/GGameField.h"
#include "game/play/GLevelData.h"

namespace {
// A chain of balls packed from its tail must leave this much of the first
// segment free before a fast entry is armed (four ball radii).
constexpr float kFastEntryRoom = 4 * GGameField::kPackRadius;

// The speed t frames into a quadratic ramp of the given length from one
// speed to another; a ramp of no length has reached its end.
float Quadratic(float from, float to, float t, float length) {
    if (!(length > 0)) return to;
    return from + t * t * (to - from) / (length * length);
}
}  // namespace

// --- speed modes -------------------------------------------------------------------

void GGameField::LoadSpeedRow(int row) {
    const GBonusInfo* info = m_level->GetBonusInfo(row);
    m_beginCounter = int(info->beginTime);
    m_continueCounter = int(info->continueTime);
    m_endCounter = int(info->endTime);
}

void GGameField::SetSpeedMode(int mode) {
    if (mode < kModeSlow || mode > kModeReverse) {
        m_speedMode = mode;
        return;
    }
    const int row = mode - 2;  // slow, stop and reverse rows of the bonus table
    if (m_speedMode != mode) {
        LoadSpeedRow(row);
        m_speedPhase = kPhaseEaseIn;
        m_speedMode = mode;
        if (mode == kModeReverse && m_handler) m_handler->OnChainsBack();
    } else if (m_speedPhase == kPhaseEaseOut) {
        LoadSpeedRow(row);
        m_speedPhase = kPhaseEaseIn;
    } else {
        m_continueCounter += int(m_level->GetBonusInfo(row)->continueTime);
    }
}

void GGameField::EndSpeedMode() {
    m_chainSpeed = m_level->GetSpeeds().directSpeed;
    m_rampTime = m_level->GetSpeeds().newDirectTime;
    SetSpeedMode(kModeNormal);
}

void GGameField::StepSpeedModes() {
    const GLevelSpeeds& speeds = m_level->GetSpeeds();
    if (m_speedMode == kModeReverse) {
        // The reverse eases out as soon as every head is back on its first
        // segment.
        bool out = false;
        for (int i = 0; i < m_paths.Count() && !out; ++i) {
            const GBallChain* chain = m_paths.At(i);
            out = chain->Head() && chain->Head()->distance > chain->FirstSegment()->EndDistance();
        }
        if (!out) m_speedPhase = kPhaseEaseOut;
    }
    if (m_speedMode >= kModeSlow && m_speedMode <= kModeReverse) {
        const float target = m_speedMode == kModeStop ? 0.0f : m_level->GetBonusInfo(m_speedMode - 2)->speed;
        switch (m_speedPhase) {
        case kPhaseEaseIn:
            if (--m_beginCounter > 0) {
                m_chainSpeed -= (m_chainSpeed - target) / float(m_beginCounter);
            } else {
                m_speedPhase = kPhaseHold;
                m_chainSpeed = target;
            }
            break;
        case kPhaseHold:
            if (--m_continueCounter <= 0) m_speedPhase = kPhaseEaseOut;
            break;
        default:
            if (--m_endCounter > 0)
                m_chainSpeed += (speeds.directSpeed - m_chainSpeed) / float(m_endCounter);
            else
                EndSpeedMode();
            break;
        }
    }
    if (m_state != kStateSetUp && !StepRamps() && m_speedMode == kModeStartRamp) SetSpeedMode(kModeNormal);
}

int GGameField::StepRamps() {
    const GLevelSpeeds& s = m_level->GetSpeeds();
    if (m_speedMode == kModeStartRamp) {
        if (!(s.begDirectTime >= m_rampTime)) return 0;
        m_chainSpeed = Quadratic(s.begDirectSpeed, s.directSpeed, m_rampTime, s.begDirectTime);
        m_rampTime += 1;
        if (s.begDirectTime <= m_rampTime) {
            m_chainSpeed = s.directSpeed;
            return 0;
        }
        return 1;
    }
    if (m_speedMode == kModeNormal) {
        if (!(s.newDirectTime >= m_rampTime)) return 0;
        m_chainSpeed = Quadratic(m_rampStartSpeed, s.directSpeed, m_rampTime, s.newDirectTime);
        m_rampTime += 1;
        if (s.newDirectTime <= m_rampTime) {
            m_chainSpeed = s.directSpeed;
            m_rampStartSpeed = s.newDirectSpeed;
            return 0;
        }
        return 1;
    }
    return 0;
}

// --- motion ------------------------------------------------------------------------

void GGameField::MoveChains() {
    if (m_state != 3 && (m_state < 6 || m_state > 9)) return;
    bool gap = false;
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        if (!chain->Tail()) continue;
        if (m_chainSpeed > 0)
            chain->Push(m_factory, chain->Tail(), m_chainSpeed);
        else if (m_chainSpeed < 0)
            chain->Pull(m_factory, chain->Tail(), -m_chainSpeed);
        if (GBall* front = chain->FindGap()) {
            gap = true;
            chain->CloseGap(m_factory, front, m_gapSpeed);
        }
    }
    if (!gap) {
        m_gapSpeed = 0;
        m_gapTime = 0;
        return;
    }
    // The gap speed is 0 on a gap's first frame, then grows with the square
    // of the time up to its limit.
    const GLevelSpeeds& s = m_level->GetSpeeds();
    if (s.endReverseSpeed > m_gapSpeed) {
        m_gapSpeed = Quadratic(s.directSpeed, s.endReverseSpeed, m_gapTime, s.reverseTime);
        if (s.endReverseSpeed < m_gapSpeed) m_gapSpeed = s.endReverseSpeed;
    }
    m_gapTime += 1;
}

void GGameField::StepLoseRamp() {
    const GLevelSpeeds& s = m_level->GetSpeeds();
    if (!(s.endDirectTime >= m_loseRampTime)) return;
    m_chainSpeed = Quadratic(s.directSpeed, s.endDirectSpeed, m_loseRampTime, s.endDirectTime);
    m_loseRampTime += 1;
    if (s.endDirectTime < m_loseRampTime) m_chainSpeed = s.endDirectSpeed;
}

void GGameField::ApplyFinalSpeed() {
    // The levels are tuned to this reading: the length of the second-to-last
    // segment stands for the path, and the last chain walked decides.
    float length = 0, head = 0;
    for (int i = 0; i < m_paths.Count(); ++i) {
        const GBallChain* chain = m_paths.At(i);
        const GPathSegment* beforeHole = chain->LastSegment() ? chain->LastSegment()->prev : nullptr;
        length = beforeHole ? beforeHole->length : 0;
        if (chain->Head()) head = chain->Head()->distance;
    }
    m_chainSpeed = m_level->GetSpeeds().FinalLaw(head, length);
}

void GGameField::CheckFastEntry() {
    if (m_speedMode == kModeStartRamp) return;
    float room = 1e7f;
    bool balls = false;
    for (int i = 0; i < m_paths.Count(); ++i) {
        const GBallChain* chain = m_paths.At(i);
        if (!chain->Tail()) continue;
        balls = true;
        const int n = chain->CountBalls();
        const float s = chain->FirstSegment()->length - chain->Tail()->distance - float(2 * n - 2) * kPackRadius;
        if (s < room) room = s;
    }
    if (!balls || room < kFastEntryRoom) {
        m_rush = 0;
        return;
    }
    if (m_rush) return;
    // The entry ramp from this speed carries the chains about 'room' pixels
    // further than one from the entry speed.
    const GLevelSpeeds& s = m_level->GetSpeeds();
    m_rush = 1;
    SetSpeedMode(kModeNormal);
    m_rampTime = 0;
    m_rampStartSpeed = s.newDirectSpeed + (s.newDirectTime > 0 ? 3 * room / (2 * s.newDirectTime) : 0.0f);
    m_chainSpeed = m_rampStartSpeed;
}

// --- emission ----------------------------------------------------------------------

void GGameField::EmitBalls() {
    if (m_state != kStatePlaying) return;
    if (m_speedMode >= kModeSlow && m_speedMode <= kModeReverse) {
        if (m_colours.BallsOnField() == 0)
            EndSpeedMode();
        else if (m_speedMode != kModeSlow)
            return;
    }
    const GLevelEmission& add = m_level->GetEmission();
    if (m_portionsEmitted >= add.portionsBalls) return;

    bool emit = m_colours.BallsOnField() == 0;
    if (!emit) {
        if (m_emissionTimer > 0) m_emissionTimer -= 1;
        if (m_emissionTimer <= 0 && m_paths.Count() > 0) {
            // Every chain's tail has rolled far enough past the end of the
            // first path's first segment.
            float nearest = FLT_MAX;
            for (int i = 0; i < m_paths.Count(); ++i)
                if (const GBall* tail = m_paths.At(i)->Tail()) nearest = std::min(nearest, tail->distance);
            emit = nearest > m_paths.At(0)->FirstSegment()->length + add.dist;
        }
    }
    if (!emit) return;

    int entry = 1;
    for (int i = 0; i < m_paths.Count(); ++i) {
        const GBallChain* chain = m_paths.At(i);
        if (chain->Tail() && chain->Tail()->segment == chain->FirstSegment()) entry = 0;
    }
    if (m_handler) m_handler->OnBallsAppear();
    AddPortion();
    if (add.stepTimeCount == 0) {
        m_emissionTimer = float(add.endTime);
    } else {
        const float step = std::fabs(std::trunc(float(add.begTime - add.endTime) / add.stepTimeCount));
        const float waited = float(double(step) * m_portionsEmitted);
        m_emissionTimer = add.begTime <= add.endTime ? std::min(float(add.begTime) + waited, float(add.endTime))
                                                      : std::max(float(add.begTime) - waited, float(add.endTime));
    }
    ++m_portionsEmitted;
    if (entry) {
        m_rampTime = 0;
        if (m_speedMode == kModeNormal) {
            m_rampStartSpeed = m_level->GetSpeeds().newDirectSpeed;
            m_chainSpeed = m_rampStartSpeed;
        }
    }
}

void GGameField::AddPortion() {
    const GLevelEmission& add = m_level->GetEmission();
    // The count moves by step_balls_count a portion from beg_balls_count
    // for as many portions as the whole steps between the two counts.
    int steps = 0;
    if (add.stepBallsCount != 0)
        steps = int(std::fabs(std::trunc(float(add.begBallsCount - add.endBallsCount) / add.stepBallsCount)));
    const int balls = m_portionsEmitted < steps
                          ? int(double(add.stepBallsCount) * m_portionsEmitted + add.begBallsCount)
                          : add.endBallsCount;
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        for (int b = 0; b < balls; ++b) {
            const int colour = m_colours.NextChainColour();
            GBall* ball = m_factory->CreateBall(colour, 0, nullptr, int(chain->FirstSegment()->layerGroup), 1);
            if (!ball) continue;
            const int frames = ball->frames ? int(ball->frames->Count()) : 0;
            ball->RollForward(float(m_random.NextBelow(uint16_t(frames > 0 ? frames : 1))));
            chain->AddAtBack(ball);
            ball->SetVisible(1);
            m_colours.AddBall(colour, 0);
        }
    }
}
