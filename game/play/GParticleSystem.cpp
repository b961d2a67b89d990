/*
 * Implements the particle slot's life and the system that owns the slots and effect instances.
 * AllocSpark pops a slot from the free stack, resets it and applies the description's rotation and
 * blend. Begin binds the slot to the description, and each Update advances it until its age
 * reaches the lifetime or its alpha reaches 0. ReleaseSpark pushes the slot back. The system's
 * Update drives every instance that needs it, and CreateEffect reuses a finished, idle instance of
 * the same description before making a new one.
 */
#include "game/play/GParticleSystem.h"

#include "game/play/GGameSpritePool.h"
#include "game/play/GParticleEffect.h"
#include "graphics/GBitmapStore.h"

// ---- sparks ----

void GSpark::SetAlpha(uint8_t a) {
    // The slot keeps its own copy of alpha, so IsDead and Update work for a slot without a sprite.
    alpha = a;
    if (sprite) sprite->alpha = a;
}

void GSpark::TickSprite() {
    if (sprite) sprite->Tick();
}

void GSpark::SetState(int32_t s) {
    state = s;
    if (s == 0) {
        SetAlpha(0);
        if (sprite) sprite->visible = 0;
        // Setting age to lifetime makes the slot look fully expired. Alpha 0 also makes IsDead
        // true.
        age = lifetime;
    } else if (s == 1) {
        // A shift is kept only while the sprite is still visible. A slot coming back from hidden
        // starts unshifted.
        if ((!sprite || !sprite->visible) && (shiftX != 0 || shiftY != 0)) shiftX = shiftY = 0;
        age = 0;
        if (sprite) sprite->visible = 1;
    }
    TickSprite();
}

void GSpark::Begin(GParticleFxDesc* d) {
    desc = d;
    if (sprite) {
        if (d->animation) {
            // Chooses the frame before PickRandom, so a random-range animation shows the previous
            // pick. A sequential one shows first + offset.
            sprite->frame = GFixed(d->animation->FrameFor(0, 1));
            d->animation->PickRandom();
        }
        sprite->palette = d->ramps ? d->ramps->GetRamp(0, 1) : nullptr;
        sprite->drawMode = uint8_t(d->animation ? d->animation->DrawMode() : 3);
    } else if (d->animation) {
        d->animation->PickRandom();
    }
    // Alpha 1 rather than 0, so the next Update does not end the particle before the alpha curve
    // has run.
    SetAlpha(1);
    Place();
    TickSprite();
}

bool GSpark::Update() {
    if (state == 0) return false;
    if (state == 1) {
        // Checked before the age step, so a particle shows for lifetime frames at most.
        if (age >= lifetime || alpha == 0) {
            SetState(0);  // hidden at once, so that no faint sprite stays behind
            return false;
        }
        ++age;
        if (desc && desc->alphaCurve) SetAlpha(uint8_t(desc->alphaCurve->Evaluate(age, lifetime) & 0xFF));
        if (sprite) {
            sprite->palette = desc && desc->ramps ? desc->ramps->GetRamp(uint32_t(age), uint32_t(lifetime)) : nullptr;
            int32_t value;
            if (desc && desc->scaleCurve) {
                value = desc->scaleCurve->Evaluate(age, lifetime) & 0xFF;
            } else {
                // Without a scale curve, scale shrinks from 150/256 by 3 per frame down to 40/256.
                // Example: age 10 gives 120, a scale of about 0.47.
                value = 150 - 3 * age;
                if (value < 40) value = 40;
            }
            sprite->scale = float(value / 256.0);
        }
    }
    if (sprite) {
        sprite->angle += float(spin);
        sprite->Tick();
        // The sprite is shown only while alpha is non-zero.
        sprite->visible = alpha != 0;
    }
    if (alpha != 0) Place();
    return true;
}

void GSpark::Place() {
    // Each placement starts from (0, 0), and the later movements act on the earlier one's result.
    // With no main movement, gravity drifts from the origin.
    x = y = 0;
    if (!desc || lifetime == 0) return;
    const float t = float(age) / float(lifetime);
    if (desc->mainMovement) desc->mainMovement->Move(path, x, y, t);
    if (desc->gravityMovement) desc->gravityMovement->Move(path, x, y, t);
    if (desc->secondMovement) desc->secondMovement->Move(path, x, y, t);
    if (sprite) {
        // The shift reaches only the sprite, so x and y keep the bare movement position.
        sprite->x = GFixed(int(int64_t(x) + shiftX));
        sprite->y = GFixed(int(int64_t(y) + shiftY));
    }
}

void GSpark::Shift(int32_t dx, int32_t dy) {
    shiftX = int32_t(int64_t(shiftX) + dx);
    shiftY = int32_t(int64_t(shiftY) + dy);
    Place();
}

// ---- the system ----

GParticleSystem::GParticleSystem() = default;

GParticleSystem::~GParticleSystem() {
    // The system owns every instance it created.
    for (int i = 0; i < m_effects.Count(); ++i) delete m_effects.At(i);
}

bool GParticleSystem::Init(GBitmapStore* store, GGameSpritePool* pool, const char* folder) {
    m_store = store;
    m_pool = pool;
    m_library.Set(store, folder);
    // One look-up for all slots: a missing picture alerts once.
    const int spark = store && pool ? store->FindBitmap("Spark") : -1;
    m_activeCount = 0;
    m_freeCount = 0;
    for (int i = 0; i < kSparkCount; ++i) {
        GSpark& s = m_sparks[i];
        // Slot 0 ends up at the bottom of the free stack, so the first allocation takes slot 399.
        m_free[m_freeCount++] = &s;
        // A sprite obtained by an earlier Init is kept.
        if (!s.sprite && pool) s.sprite = pool->GetTransformSprite(kSparkLayer);
        if (!s.sprite) continue;
        // Shown only for the tick that applies the Spark frame, then hidden until the slot is
        // allocated.
        s.sprite->visible = 1;
        s.sprite->useCache = 1;
        s.sprite->frame = GFixed(spark);
        s.sprite->Tick();
        s.sprite->visible = 0;
    }
    return store && pool;
}

void GParticleSystem::SetMasterSeed(uint32_t master) {
    m_random.SetSeed(MasterSeedSequence(master, 0xFFFFFFFFu));
    // Seeds the system's own generator first, then every description in the library from the same
    // master.
    m_library.SetMasterSeed(master);
}

GParticleEffect* GParticleSystem::CreateEffect(int32_t id, int layer, GPathCover* cover, int bitmap) {
    if (!m_enabled) return nullptr;
    GParticleFxDesc* desc = m_library.GetDesc(id);
    if (!desc) return nullptr;
    // This changes the shared description, so every instance of the effect, current and later,
    // gets the new first picture. RandomTop() + 1 is passed because Set subtracts one, which keeps
    // the top unchanged.
    if (bitmap > 0 && desc->animation) {
        GParticleAnimation& a = *desc->animation;
        a.Set(bitmap, a.FrameCount(), a.RandomTop() + 1, a.Offset(), a.DrawMode());
    }
    // The first matching instance in creation order wins.
    for (int i = 0; i < m_effects.Count(); ++i) {
        GParticleEffect* e = m_effects.At(i);
        if (e->Desc() == desc && e->IsFinished() && !e->IsEmitting() && !e->IsHeld()) {
            e->Reuse(layer, cover);
            return e;
        }
    }
    auto* e = new GParticleEffect(this);
    e->SetDesc(desc);
    // A failed append frees the new instance and gives none.
    if (m_effects.Append(e) < 0) {
        delete e;
        return nullptr;
    }
    e->Reuse(layer, cover);
    // The shape bags are reseeded only when a new instance is made, not when an instance is
    // reused.
    if (desc->beginShape) desc->beginShape->Bag().Seed(0);
    if (desc->endShape) desc->endShape->Bag().Seed(0);
    return e;
}

void GParticleSystem::Update() {
    for (int i = 0; i < m_effects.Count(); ++i) {
        GParticleEffect* e = m_effects.At(i);
        if (!e->NeedsUpdate()) continue;
        e->Update();
        // A hidden instance still updates but emits nothing.
        if (!e->IsHidden()) e->EmitTick();
    }
}

void GParticleSystem::SetEnabled(int enabled) {
    m_enabled = enabled;
    // Re-enabling restarts nothing that was killed.
    if (enabled == 0)
        for (int i = 0; i < m_effects.Count(); ++i) m_effects.At(i)->Kill();
}

void GParticleSystem::StopAll() {
    for (int i = 0; i < m_effects.Count(); ++i) {
        GParticleEffect* e = m_effects.At(i);
        if (e->IsEmitting()) e->Stop();
    }
}

GSpark* GParticleSystem::AllocSpark(int layer, GParticleFxDesc* desc) {
    if (m_freeCount == 0 || !desc) return nullptr;
    // Pops the top of the free stack.
    GSpark* s = m_free[--m_freeCount];
    // Fetches a sprite only for a slot that has none, using the pool given at Init.
    if (!s->sprite && m_pool) s->sprite = m_pool->GetTransformSprite(layer);
    m_active[m_activeCount++] = s;
    // Alive with age 0. Alpha is then set to 0, so IsDead holds until Begin sets it to 1.
    s->SetState(1);
    if (GPoolTransformSprite* sprite = s->sprite) {
        sprite->alpha = 0;
        sprite->useCache = 0;
        sprite->hotSpot = GSprite::kHotCentre;
        sprite->Tick();
    }
    s->alpha = 0;
    s->x = s->y = 0;
    s->path.beginX = s->path.beginY = s->path.endX = s->path.endY = 0;
    // With desc cleared, Place does nothing until Begin binds the description.
    s->desc = nullptr;
    float angle = 1.0f;
    if (desc->iLetRndRotation != 0) {
        // The random start angle is in 0..360, and the spin is -8..8 degrees a frame.
        angle = float(m_random.NextInRange(0, 360));
        s->spin = m_random.NextInRange(0, 16) - 8;
    } else {
        s->spin = 0;
    }
    if (GPoolTransformSprite* sprite = s->sprite) {
        sprite->angle = angle;
        // Any blend mode other than 0 turns the sprite cache off.
        if (desc->iBlendMode != 0) sprite->useCache = 0;
        sprite->additive = desc->iBlendMode;
    }
    return s;
}

void GParticleSystem::ReleaseSpark(GSpark* spark) {
    // A linear search. A pointer that is not alive matches nothing and is ignored.
    for (int i = 0; i < m_activeCount; ++i) {
        if (m_active[i] != spark) continue;
        spark->age = 0;
        // State is set directly rather than through SetState, so alpha and sprite visibility are
        // left as they were.
        spark->state = 0;
        m_free[m_freeCount++] = spark;
        // The last active slot fills the gap, which keeps m_active dense but reorders it.
        m_active[i] = m_active[--m_activeCount];
        return;
    }
}
