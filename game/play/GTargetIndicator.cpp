/*
 * Drives one indicator through its states. Init takes the borrowed sprite and particle system and
 * sets the idle picture. Launch builds a random curve to the flight end and starts an endless
 * trail. Tick moves the flight a fixed step each frame and calls Arrive once t reaches 1, which
 * lights the sprite and starts the arrival effects. StartPulse lights the sprite at alpha 1, and
 * Tick ramps it to 255 and back down to idle.
 */
#include "game/play/GTargetIndicator.h"

#include "core/GRandom.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapStore.h"

GRandom& GTargetIndicator::CurveRandom() {
    // A function-local static, built on the first call and shared by every indicator, so
    // successive launches draw from one sequence.
    static GRandom random;
    return random;
}

GTargetIndicator::~GTargetIndicator() {
    // The system owns the effect; the trail only stops emitting.
    if (m_trail) m_trail->Stop();
}

int GTargetIndicator::Init(const GTargetIndicatorSettings& s) {
    m_particles = s.particles;
    m_style = s.style;
    m_sprite = s.sprite;
    m_colour = s.colour;
    m_x = s.x;
    m_y = s.y;
    m_endX = s.endX;
    m_endY = s.endY;
    m_targetIndex = s.targetIndex;
    // Both pictures go back to -1, so an Init with clip "NONE" or no store leaves nothing for
    // ShowIdle, ShowLit or Launch to show.
    m_idleBitmap = m_litBitmap = -1;
    m_state = kIdle;
    m_flying = 0;
    m_launched = 0;
    m_t = 0;
    // Without a sprite only the settings are kept; every display method checks the sprite or
    // returns early.
    if (!m_sprite) return 1;
    m_sprite->visible = 0;
    if (!(s.clip == "NONE") && s.store) {
        // Both pictures may be missing; the indicator then shows nothing.
        m_litBitmap = s.store->LookupBitmap(s.clip.CStr());
        m_idleBitmap = s.store->LookupBitmap("INDICATOR");
        m_sprite->drawMode = 3;
        m_sprite->hotSpot = GSprite::kHotTopLeft;
        m_sprite->subPixel = 0;
        m_sprite->mirror = 0;
        m_sprite->alpha = 255;
        m_sprite->frame = GFixed(m_idleBitmap);
        m_sprite->x = GFixed(m_x);
        m_sprite->y = GFixed(m_y);
        m_sprite->visible = m_idleBitmap >= 0 && s.shown != 0;
    }
    return 1;
}

void GTargetIndicator::ShowIdle() {
    if (m_idleBitmap < 0 || !m_sprite) return;
    m_sprite->frame = GFixed(m_idleBitmap);
    m_sprite->visible = 0;
    // Restores full alpha, so a later ShowLit does not show a sprite left faded by a pulse.
    m_sprite->alpha = 255;
    m_state = kIdle;
}

void GTargetIndicator::ShowLit() {
    if (m_litBitmap < 0 || !m_sprite) return;
    m_sprite->frame = GFixed(m_litBitmap);
    m_sprite->visible = 1;
    m_state = kLit;
}

void GTargetIndicator::StartPulse() {
    if (!m_sprite) return;
    ShowLit();
    // The state becomes pulsing even when ShowLit returned early for lack of a lit picture; Tick
    // then fades whatever frame the sprite holds.
    m_state = kPulsing;
    if (m_sprite) m_sprite->alpha = 1;
    // Tick adds 10 per frame: 1, 11, ... 251, then 261 clamps to 255 and the step turns to -10.
    // The way down goes 245 ... 5, and then -5 ends the pulse.
    m_pulseStep = kPulseStep;
}

GParticleEffect* GTargetIndicator::StartEffect(int id, int x, int y, int frames) {
    // Effects go on layer 45; the result is null when there is no particle system or it gives no
    // effect.
    GParticleEffect* effect = m_particles ? m_particles->CreateEffect(id, kEffectLayer, nullptr, -1) : nullptr;
    if (effect) {
        effect->SetPosition(x, y);
        effect->Start(0, frames);
    }
    return effect;
}

void GTargetIndicator::Launch(int x, int y) {
    if (m_litBitmap < 0) return;
    m_flying = 1;
    m_curve.MakeRandom(CurveRandom(), float(x), float(y), float(m_endX), float(m_endY));
    // A flight that starts at its end has no way to go: it arrives at once.
    m_t = x == m_endX && y == m_endY ? 1.0f : 0.0f;
    // The old trail is stopped before its pointer is replaced, so launching again mid-flight
    // leaves no endless effect emitting.
    if (m_trail) m_trail->Stop();
    float px, py;
    m_curve.Point(0, &px, &py);
    // The trail runs until Stop is called, in Arrive, in the next Launch or in the destructor.
    m_trail = StartEffect(m_style ? kTrailStyled : kTrailPlain, int(px), int(py), GParticleSystem::kEndless);
}

void GTargetIndicator::Arrive() {
    m_flying = 0;
    if (m_trail) m_trail->Stop();
    m_trail = nullptr;
    if (m_sprite) {
        m_sprite->frame = GFixed(m_litBitmap);
        m_sprite->visible = 1;
        m_sprite->alpha = 255;
    }
    m_state = kLit;
    // The burst runs for 40 frames at the flight end, and the styled or plain arrival runs for 50
    // frames, started only if the burst was created.
    if (StartEffect(kArrivalBurst, m_endX, m_endY, 40))
        StartEffect(m_style ? kArrivalStyled : kArrivalPlain, m_endX, m_endY, 50);
}

int GTargetIndicator::Tick() {
    // The test lets a flight that Launch already set to t = 1 still get this Tick.
    if (m_flying && m_t <= 1.0f) {
        m_t = m_curve.Advance(m_t, kFlightStep);
        if (m_trail) {
            float px, py;
            m_curve.Point(m_t, &px, &py);
            m_trail->SetPosition(int(px), int(py));
        }
        if (m_t >= 1.0f) Arrive();
    }
    if (m_state == kPulsing && m_sprite) {
        const int alpha = m_sprite->alpha + m_pulseStep;
        // The sum is taken in int, so 251 + 10 = 261 is caught here instead of wrapping the 8-bit
        // alpha.
        if (alpha >= 256) {
            m_sprite->alpha = 255;
            m_pulseStep = -kPulseStep;
        } else if (alpha <= 0) {
            ShowIdle();
            // Over even without an idle picture, so the level can start.
            m_state = kIdle;
        } else {
            m_sprite->alpha = uint8_t(alpha);
        }
    }
    return 1;
}
