/*
 * Runs one particle effect instance frame by frame. Start arms the counters, Update ages the live
 * sparks, hands dead ones back to the system's pool and counts emission down, and EmitTick sends a
 * jet from the emitter, offset along its track when there is one. SetPosition moves the emitter,
 * and the live sparks too when follow is set; crossing the path cover toggles the hidden flag,
 * which keeps IsFinished false. Update tells the finish listener once per Start, after emission
 * has stopped and no sparks remain, and Kill drops that pending notice.
 */
#include "game/play/GParticleEffect.h"

#include <algorithm>

#include "game/play/GParticleFxLibrary.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GPathCover.h"

// Only the first non-null description binds. The track is built only from two or more points, with
// EmTrPointQuantity passed along.
void GParticleEffect::SetDesc(GParticleFxDesc* desc) {
    if (m_desc || !desc) return;
    m_desc = desc;
    if (desc->trackPoints.Count() >= 2) m_emitter.track.Build(desc->trackPoints, desc->EmTrPointQuantity, 1.0f, 1.0f);
}

// Resets only what belongs to one hand-out: the description, the counters, the live list and the
// held flag are left as they are.
void GParticleEffect::Reuse(int layer, GPathCover* cover) {
    m_layer = layer;
    m_follow = 0;
    m_cover = cover;
    m_hidden = 0;
    m_listener = nullptr;
    m_notifyPending = false;
}

void GParticleEffect::SetPosition(int32_t x, int32_t y) {
    const int32_t dx = x - m_emitterX, dy = y - m_emitterY;
    const bool moved = dx != 0 || dy != 0;
    // Each crossing of the cover toggles hidden, so going under and coming back out cancel each
    // other; a call that does not move never toggles.
    if (moved && m_cover && m_cover->Crosses(float(m_emitterX), float(m_emitterY), float(x), float(y))) m_hidden ^= 1;
    m_x = m_emitterX = int16_t(x);
    m_y = m_emitterY = int16_t(y);
    // Live sparks get the same dx, dy only when follow is set.
    if (m_follow && moved)
        for (int i = m_liveCount - 1; i >= 0; --i) m_live[i]->Shift(dx, dy);
}

void GParticleEffect::Start(int32_t delay, int32_t frames) {
    if (!m_desc) return;
    // A point quantity below 1 counts as 1: the track is then run in one frame.
    m_emitter.trackStep =
        m_emitter.track.KeyCount() >= 2 ? 1.0f / float(std::max<int32_t>(1, m_desc->EmTrPointQuantity)) : 0.0f;
    m_emitter.trackT = 0.0f;
    // Frames below 1 count as 1, so m_remaining reaches 0 after one counted Update.
    m_duration = std::max<int32_t>(1, frames);
    m_remaining = m_duration;
    // A zero countdown lets the next EmitTick emit at once.
    m_jetCountdown = 0;
    m_emitting = 1;
    // Update spends this delay one frame at a time, and only while there are no live sparks;
    // meanwhile m_remaining does not run down.
    m_startDelay = delay;
    m_notifyPending = true;
}

void GParticleEffect::Stop() { m_emitting = 0; }

void GParticleEffect::Kill() {
    if (!m_system) return;
    m_emitting = 0;
    for (int i = 0; i < m_liveCount; ++i) {
        m_live[i]->SetState(0);
        m_system->ReleaseSpark(m_live[i]);
    }
    m_liveCount = 0;
    // Clearing the pending notice is what keeps the listener from being told after a kill.
    m_notifyPending = false;
}

// A hidden effect with a cover never counts as finished, so NeedsUpdate keeps the instance
// running.
bool GParticleEffect::IsFinished() const { return m_liveCount == 0 && !(m_hidden && m_cover); }

bool GParticleEffect::NeedsUpdate() const {
    return !IsFinished() || m_emitting || (m_notifyPending && m_listener);
}

void GParticleEffect::NotifyIfFinished() {
    // The flag drops before the call, so a listener that restarts the effect from the callback
    // gets a fresh notice.
    if (!m_notifyPending || m_emitting || !IsFinished()) return;
    m_notifyPending = false;
    if (m_listener) m_listener->OnEffectFinished(this);
}

void GParticleEffect::Update() {
    if (!m_desc) return;
    if (m_startDelay > 0 && m_liveCount == 0) {
        --m_startDelay;
        NotifyIfFinished();
        return;
    }
    int ended = 0;
    // The first pass updates every spark and counts those whose Update returned false; only then
    // does the second pass remove the sparks that report IsDead.
    for (int i = m_liveCount - 1; i >= 0; --i)
        if (!m_live[i]->Update()) ++ended;
    if (ended) {
        for (int i = 0; i < m_liveCount;) {
            GSpark* s = m_live[i];
            if (!s->IsDead()) {
                ++i;
                continue;
            }
            m_system->ReleaseSpark(s);
            // The last live spark fills the gap and i stays put, so it is checked next; the order
            // of the list is not kept.
            m_live[i] = m_live[--m_liveCount];
        }
    }
    if (m_remaining > 0) --m_remaining;
    if (m_remaining == 0) m_emitting = 0;
    // With a track, emission also ends at the track's end: quantity 50 gives a step of 0.02, so t
    // reaches 1 after about 50 Updates and is clamped there.
    if (m_emitter.trackStep != 0.0f) {
        if (m_emitter.trackT + m_emitter.trackStep < 1.0f) {
            m_emitter.trackT += m_emitter.trackStep;
        } else {
            m_emitter.trackT = 1.0f;
            m_emitting = 0;
        }
    }
    NotifyIfFinished();
}

void GParticleEffect::EmitTick() {
    if (m_emitting && m_desc) EmitJet(std::max<int32_t>(1, m_desc->iOnesJetNum));
}

void GParticleEffect::EmitJet(int32_t n) {
    // A disabled system leaves the countdown alone, so jet timing resumes where it stopped.
    if (!m_system->IsEnabled()) return;
    if (m_jetCountdown > 0) {
        --m_jetCountdown;
        return;
    }
    // After a jet, iTicPass ticks are skipped: 5 means a jet on every sixth EmitTick.
    m_jetCountdown = m_desc->iTicPass;
    int16_t ex = m_x, ey = m_y;
    if (m_emitter.track.KeyCount() >= 2 || m_desc->trackPoints.Count() >= 2)
        m_emitter.track.AddOffset(m_emitter.trackT, ex, ey);
    // The emitter position takes the track-offset point, so the next SetPosition measures its
    // delta from here rather than from m_x.
    m_emitterX = ex;
    m_emitterY = ey;
    m_emitter.x = ex;
    m_emitter.y = ey;
    m_emitter.jetSize = n;
    // The shapes and the age curve read the index through the emitter; it counts down over the
    // jet, so n = 3 gives 2, 1, 0.
    m_emitter.index = n - 1;
    int32_t bx = 0, by = 0, endX = 0, endY = 0;
    // The jet is cut short once the instance holds kMaxLive sparks or the pool has none left.
    for (int32_t k = 0; k < n && m_liveCount < kMaxLive; ++k) {
        GSpark* s = m_system->AllocSpark(m_layer, m_desc);
        if (!s) break;
        // Without a begin or end shape, that point stays 0,0 for every spark.
        if (m_desc->beginShape) m_desc->beginShape->GetPoint(bx, by, m_emitter);
        if (m_desc->endShape) m_desc->endShape->GetPoint(endX, endY, m_emitter);
        s->path.beginX = bx;
        s->path.beginY = by;
        s->path.endX = endX;
        s->path.endY = endY;
        s->path.emitter = &m_emitter;
        s->path.originX = ex;
        s->path.originY = ey;
        if (m_desc->ageCurve) {
            s->lifetime = m_desc->ageCurve->Evaluate(m_emitter.index, m_emitter.jetSize);
            s->age = 0;
        }
        s->Begin(m_desc);
        m_live[m_liveCount++] = s;
        --m_emitter.index;
    }
}

const uint32_t* GParticleEffect::GetRamp(uint32_t a, uint32_t b) const {
    return m_desc && m_desc->ramps ? m_desc->ramps->GetRamp(a, b) : nullptr;
}

float GParticleEffect::Progress() const {
    // Without a track, progress falls from 1 to 0 as m_remaining runs down, and it is 0 before the
    // first Start.
    if (m_emitter.track.KeyCount() == 0) return m_duration ? float(m_remaining) / float(m_duration) : 0.0f;
    return 1.0f - m_emitter.trackT;
}
