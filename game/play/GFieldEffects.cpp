/*
 * Implements the two field effects over the shared sprite pool. Start takes sprites from the pool
 * and sets them up, Tick advances them each frame, and Clear hands them back. Whenever Tick
 * returns false the effect holds no sprites. Base looks each base picture up once and caches it in
 * the effect's own field, so Init must supply the store before the first Start.
 */
#include "game/play/GFieldEffects.h"

#include "core/GImage.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GBitmapStore.h"

int GFieldEffect::Base(int& cache, const char* name) {
    // -2 means not looked up yet. Without a store, -1 is cached as a missing picture and is never
    // retried, even after a later Init.
    if (cache == -2) cache = m_store ? m_store->FindBitmap(name) : -1;
    return cache;
}

// ---- score digits -------------------------------------------------------------

void GScoreDigits::Start(int layer, const Params& params) {
    // Gives back any sprites of an earlier run, because pooled effect objects are started again.
    Clear();
    // Velocities are kept to 1/32 pixel.
    m_vx = GFixed::FromRaw(int32_t(double(params.dx) * 32) * 8);
    m_vy = GFixed::FromRaw(int32_t(double(params.dy) * 32) * 8);
    m_fade = params.fade;
    m_alpha = 255;
    const int digits = Base(m_digits, "DIGITS");
    // Without a picture or a pool no sprites are taken, so the first Tick finds none and ends.
    if (digits < 0 || !m_pool) return;

    // Least significant digit first; 0 is one digit.
    uint32_t rest = params.value < 0 ? 0u - uint32_t(params.value) : uint32_t(params.value);
    int values[10];
    int count = 0;
    // A uint32_t has at most 10 decimal digits, which bounds the 10-element arrays; 305 gives
    // values {5, 0, 3}.
    do {
        values[count++] = int(rest % 10);
        rest /= 10;
    } while (rest);

    // From the most significant digit at x rightwards, each overlapping the
    // one to its left.
    int widths[10];
    int total = 0;
    GFixed x(params.x);
    GPoolSprite* placed[10] = {};
    for (int i = count - 1; i >= 0; --i) {
        const GImage* image = m_store->GetBitmap(digits + values[i]);
        widths[i] = image ? image->Width() : 0;
        total += widths[i];
        GPoolSprite* s = m_pool->GetSprite(layer);
        placed[i] = s;
        if (s) {
            s->frame = GFixed(digits + values[i]);
            s->alpha = 255;
            s->hotSpot = GSprite::kHotTopLeft;
            s->drawMode = 3;
            s->subPixel = 1;
            s->mirror = 0;
            s->visible = 1;
            s->x = x;
            s->y = GFixed(params.y);
        }
        // Each digit starts kOverlap pixels before the previous one ends: widths 20 and 18 place
        // the second digit at x + 16.
        x = x + GFixed(widths[i] - kOverlap);
    }
    // Centred: left by half the widths, up by half the last digit's height.
    const GImage* last = m_store->GetBitmap(digits + values[0]);
    // total * 128 is half the summed widths in raw units of 256 per pixel, with the overlaps
    // counted in.
    const GFixed left = GFixed::FromRaw(total * 128);
    const GFixed up = GFixed::FromRaw((last ? last->Height() : 0) * 128);
    for (int i = 0; i < count; ++i) {
        // A digit the pool had no sprite for is skipped, so Sprites can hold fewer entries than
        // there are digits.
        if (!placed[i]) continue;
        placed[i]->x = placed[i]->x - left;
        placed[i]->y = placed[i]->y - up;
        m_sprites.push_back(placed[i]);
    }
}

bool GScoreDigits::Tick() {
    if (m_sprites.empty()) return false;
    // The alpha is a float, so fades below 1 still add up; fade 5 takes 255 to 0 on the 51st tick,
    // which clears the digits.
    m_alpha -= m_fade;
    if (m_alpha <= 0) {
        Clear();
        return false;
    }
    const uint8_t alpha = uint8_t(int(m_alpha));
    for (GPoolSprite* s : m_sprites) {
        s->x = s->x + m_vx;
        s->y = s->y + m_vy;
        s->alpha = alpha;
    }
    return true;
}

void GScoreDigits::Clear() {
    // Sprites are only held when Start had a pool.
    for (GPoolSprite* s : m_sprites) m_pool->ReleaseSprite(s);
    m_sprites.clear();
}

// ---- ball explosions ------------------------------------------------------------

void GBallExplosion::Start(int layer, const Params& params) {
    m_counter = 0;
    const int explode = Base(m_explode, "EXPLODE_BLACK");
    if (explode < 0 || !m_pool) return;
    // Colour c's frames start kFrames * c after the first black frame.
    m_first = explode + kFrames * params.colour;
    // A sprite kept from a run still showing is reused rather than taking a second one.
    if (!m_sprite) m_sprite = m_pool->GetSprite(layer);
    if (!m_sprite) return;
    m_sprite->frame = GFixed(m_first);
    m_sprite->alpha = 255;
    m_sprite->hotSpot = GSprite::kHotCentre;
    m_sprite->drawMode = 2;
    m_sprite->subPixel = 0;
    m_sprite->mirror = 0;
    m_sprite->visible = 1;
    m_sprite->x = GFixed(params.x);
    m_sprite->y = GFixed(params.y);
}

bool GBallExplosion::Tick() {
    if (!m_sprite) return false;
    // Start shows frame 0, ticks 1 to 20 show the later frames, and the 21st tick ends the effect.
    if (++m_counter >= kFrames) {
        Clear();
        return false;
    }
    m_sprite->frame = GFixed(m_first + m_counter);
    return true;
}

void GBallExplosion::Clear() {
    if (m_sprite) m_pool->ReleaseSprite(m_sprite);
    m_sprite = nullptr;
}
