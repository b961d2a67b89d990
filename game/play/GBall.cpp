/*
 * Keeps one ball's sprites: shadow, body, overlay and blick. Each comes from the factory's pool on
 * a layer set by the ball's layer group and tier, and goes back on Reset, ReturnSprite or
 * re-layering. Init takes the ball's colour, bonus and segment, and chooses the still frame for
 * bonus balls or the segment's roll frames for plain ones. RollForward and RollBack then step
 * through those frames and the three shadow frames. Setting the centre moves all sprites with
 * their fixed offsets in 24.8 coordinates and carries an attached particle effect along. Init,
 * ShowStill, SetBonus and SetSegment call the factory directly, so it must be set before them.
 */
#include "game/play/GBall.h"

#include <cmath>

#include "core/GFixed.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GPathCover.h"
#include "game/play/GPathSegment.h"

namespace {
// Roll kinds 0 to 5 (and no segment, as 0): the frame direction and whether
// rolling forward steps the frames up. Other kinds show direction 2, down.
struct RollKind {
    int direction;
    bool forwardUp;
};
// Indexed by the segment's roll kind.
constexpr RollKind kRollKinds[6] = {{0, true}, {1, true}, {2, false}, {0, false}, {1, false}, {2, true}};

RollKind RollOf(const GPathSegment* segment) {
    if (!segment) return kRollKinds[0];
    return segment->rollKind < 6 ? kRollKinds[segment->rollKind] : RollKind{2, false};
}

// Sprites of the shadow, body and overlay honour fractions of a pixel.
constexpr uint8_t kSubPixel[GBall::kRoles] = {1, 1, 1, 0};
// The fourth role, blick, is placed on whole pixels only.
constexpr uint8_t kDrawMode[GBall::kRoles] = {3, 2, 2, GSprite::kDrawImageFormat};

// 1/32 of a pixel is the finest step a ball moves in: the centre truncated
// to it, as a 24.8 value.
int32_t BodyRaw(float centre, float offset) {
    const int32_t whole = int32_t(offset) * 256;
    if (centre < -100 || centre > 900) return -100 * 256 + whole;
    return int32_t(double(centre) * 32) * 8 + whole;
}

// A centre as the attached effect's whole-pixel coordinate, truncated and
// held to the effect's 16-bit range.
int32_t BallEffectCoordinate(float centre) {
    // NaN fails the comparison and maps to -32768 as well.
    if (!(centre > -32768.0f)) return -32768;
    if (centre > 32767.0f) return 32767;
    return int32_t(centre);
}
}  // namespace

// Each group has 14 layers; roles start at 4, and tier 2 adds 6. Group 1, role 0 gives 18 at tier
// 0 and 24 at tier 2.
int GBall::LayerOf(Role role, int group, int tier) { return group * 14 + 4 + role + (tier == 2 ? 6 : 0); }

// Null when there is no factory or pool, or the pool has no sprite left. A new sprite starts
// hidden with prevFrame -1.
GPoolSprite* GBall::TakeSprite(Role role) {
    GGameSpritePool* pool = factory ? factory->Pool() : nullptr;
    GPoolSprite* s = pool ? pool->GetSprite(LayerOf(role, layerGroup, tier)) : nullptr;
    if (!s) return nullptr;
    s->hotSpot = GSprite::kHotCentre;
    s->alpha = 255;
    s->drawMode = kDrawMode[role];
    s->subPixel = kSubPixel[role];
    s->visible = 0;
    s->prevFrame = GFixed(-1);
    return s;
}

// The pointer is cleared even when there is no pool to return it to.
void GBall::ReturnSprite(Role role) {
    if (!m_sprites[role]) return;
    if (factory && factory->Pool()) factory->Pool()->ReleaseSprite(m_sprites[role]);
    m_sprites[role] = nullptr;
}

int GBall::BodyFrame() const { return m_sprites[kBody] ? m_sprites[kBody]->BitmapIndex() : -1; }

void GBall::ShowBody(int bitmap) {
    if (m_sprites[kBody]) m_sprites[kBody]->frame = GFixed(bitmap);
}

void GBall::ShowShadowFrame() {
    if (m_sprites[kShadow]) m_sprites[kShadow]->frame = GFixed(shadowBase + int(shadowPhase));
}

void GBall::ShowOverlayFrame() {
    if (m_sprites[kOverlay]) m_sprites[kOverlay]->frame = GFixed(bonusFrameBase + int(bonusPhase));
}

// frames points into the factory's ball type for the segment's roll direction. It is null, and the
// rate 0, when the factory or type is missing.
void GBall::UseRollFrames() {
    const GBallType* type = factory ? factory->GetBallType(colour) : nullptr;
    m_direction = RollOf(segment).direction;
    frames = type ? &type->frames[m_direction] : nullptr;
    rate = type ? type->rate : 0;
}

// The frame at the current position; -1 draws nothing.
static int FrameAt(const GArray<int32_t>* frames, float position) {
    if (!frames) return -1;
    const int i = int(position);
    return i >= 0 && uint32_t(i) < frames->Count() ? (*frames)[uint32_t(i)] : -1;
}

void GBall::Init(int colour_, int bonus_, GPathSegment* segment_, int group, int tier_) {
    // Reset returns any sprites held from a previous use first. Sprites are then taken hidden, and
    // a plain ball takes no overlay.
    Reset();
    covered = 0;
    coverList = nullptr;
    colour = colour_;
    bonus = bonus_;
    segment = segment_;
    layerGroup = group;
    tier = tier_;

    for (int r = 0; r < kRoles; ++r)
        if (r != kOverlay || bonus != 0) m_sprites[r] = TakeSprite(Role(r));

    if (bonus != 0) {
        stillFrame = factory->GetStillFrame(colour);
        framePos = 0;
        ShowBody(stillFrame);
    } else {
        UseRollFrames();
        framePos = 0;
        ShowBody(FrameAt(frames, 0));
    }
    // Three shadow frames per colour, so colour 2 starts at base + 6.
    shadowBase = factory->GetShadowBase() + colour * 3;
    ShowShadowFrame();
    if (bonus != 0) {
        bonusFrameBase = factory->GetBonusFrameBase(segment, bonus);
        ShowOverlayFrame();
    }
    blickBase = factory->GetBlickBase();
    if (m_sprites[kBlick]) m_sprites[kBlick]->frame = GFixed(blickBase + blickOffset);
}

// Does not touch the position, distance, frames, cover state or effect.
void GBall::Reset() {
    bonus = 0;
    colour = 1;
    layerGroup = -1;
    tier = 0;
    segment = nullptr;
    prev = next = nullptr;
    radius = 15;
    shadowOffsetX = -10;
    shadowOffsetY = 10;
    offsetX = offsetY = 0;
    shadowBase = 0;
    shadowPhase = 0;
    stillFrame = 0;
    framePos = 0;
    bonusFrameBase = 0;
    bonusPhase = 0;
    bonusCounter = 0;
    bonusLife = 0;
    blickBase = blickOffset = 0;
    shine = 0;
    velocityX = velocityY = directionX = directionY = speed = 0;
    flightMode = 0;
    rule[0] = rule[1] = rule[2] = 0;
    for (int r = 0; r < kRoles; ++r) ReturnSprite(Role(r));
}

void GBall::ShowStill() {
    bonus = 0;
    stillFrame = factory->GetStillFrame(colour);
    framePos = 0;
    ShowBody(stillFrame);
    shadowBase = factory->GetShadowBase() + colour * 3;
    ShowShadowFrame();
}

// Each held sprite is replaced by one on the new layer carrying the same state. When the pool has
// none, the old sprite stays on its old layer.
void GBall::SetLayer(int group, int tier_) {
    if (group == layerGroup && tier_ == tier) return;
    layerGroup = group;
    tier = tier_;
    for (int r = 0; r < kRoles; ++r) {
        GPoolSprite* old = m_sprites[r];
        if (!old) continue;
        GPoolSprite* s = TakeSprite(Role(r));
        if (!s) continue;  // the draw list is full: the old sprite stays
        s->hotSpot = old->hotSpot;
        s->x = old->x;
        s->y = old->y;
        s->alpha = old->alpha;
        s->drawMode = old->drawMode;
        s->subPixel = old->subPixel;
        s->frame = old->frame;
        s->visible = old->visible;
        ReturnSprite(Role(r));
        m_sprites[r] = s;
    }
}

// Returning to 0 restarts the roll frames and gives the overlay sprite back. Bonuses 12 to 15 show
// the special still frame. A newly taken overlay is shown at the body's position.
void GBall::SetBonus(int bonus_) {
    if (bonus_ == bonus) return;
    bonus = bonus_;
    if (bonus == 0) {
        UseRollFrames();
        framePos = 0;
        ShowBody(FrameAt(frames, 0));
        ReturnSprite(kOverlay);
        return;
    }
    bonusCounter = 0;
    stillFrame = bonus >= 12 && bonus <= 15 ? factory->GetStillFrame(GBallTypeList::kSpecialStillFrame)
                                            : factory->GetStillFrame(colour);
    ShowBody(stillFrame);
    if (!m_sprites[kOverlay] && (m_sprites[kOverlay] = TakeSprite(kOverlay))) {
        GPoolSprite* o = m_sprites[kOverlay];
        o->visible = 1;
        if (m_sprites[kBody]) {
            o->x = m_sprites[kBody]->x;
            o->y = m_sprites[kBody]->y;
        }
    }
    bonusFrameBase = factory->GetBonusFrameBase(segment, bonus);
    ShowOverlayFrame();
}

// A bonus ball refetches its still and overlay frames for the new segment. A plain ball keeps
// framePos in the new direction's frames, showing nothing if the new list is shorter.
void GBall::SetSegment(GPathSegment* segment_) {
    if (segment_ == segment) return;
    segment = segment_;
    if (bonus != 0) {
        stillFrame = factory->GetStillFrame(colour);
        framePos = 0;
        ShowBody(stillFrame);
        bonusFrameBase = factory->GetBonusFrameBase(segment, bonus);
        ShowOverlayFrame();
    } else {
        UseRollFrames();
        ShowBody(FrameAt(frames, framePos));
    }
}

// A phase that ran past the end of its cycle of n (or below its start),
// brought back into it. One step of n is all a frame's roll needs; a far run
// (a huge roll rate from an edited balls.xml) takes the remainder instead of
// looping on.
static float WrapPastEnd(float phase, float n) {
    if (phase < n) return phase;
    return phase - n < n ? phase - n : std::fmod(phase, n);
}
// With n 8, -1 becomes 7 and -20 becomes fmod(-20, 8) + 8 = 4.
static float WrapBelowStart(float phase, float n) {
    if (phase >= 0) return phase;
    return phase + n >= 0 ? phase + n : std::fmod(phase, n) + n;
}

void GBall::Step(float amount, bool up) {
    // Bonus balls, missing or empty frame lists and non-finite amounts leave everything as is.
    if (bonus != 0 || !frames || frames->Count() == 0 || !std::isfinite(amount)) return;
    const float n = float(frames->Count());
    if (up) {
        framePos = WrapPastEnd(framePos + amount, n);
        // A negative amount, or rounding in fmod, can leave the phase outside its cycle, and it is
        // then restarted at 0. The shadow steps by the same amount over its 3 frames.
        if (framePos < 0) framePos = 0;
        shadowPhase = WrapPastEnd(shadowPhase + amount, 3);
        if (shadowPhase < 0) shadowPhase = 0;
    } else {
        framePos = WrapBelowStart(framePos - amount, n);
        if (framePos >= n) framePos = 0;
        shadowPhase = WrapBelowStart(shadowPhase - amount, 3);
        if (shadowPhase >= 3) shadowPhase = 0;
    }
    ShowBody(FrameAt(frames, framePos));
    ShowShadowFrame();
}

// On segment kinds 0, 1 and 5, and with no segment, rolling forward counts frames up; on every
// other kind it counts them down.
void GBall::RollForward(float amount) { Step(amount, RollOf(segment).forwardUp); }

void GBall::RollBack(float amount) { Step(amount, !RollOf(segment).forwardUp); }

// A nonzero shine shows blick offsets 1, 2, 1, 0 on successive calls. The call after the fourth
// hides the blick and sets shine back to 0.
void GBall::StepShine() {
    static constexpr int kShineFrames[] = {1, 2, 1, 0};
    if (shine == 0) return;
    GPoolSprite* blick = m_sprites[kBlick];
    if (shine > 4) {
        shine = 0;
        if (blick) blick->visible = 0;
        return;
    }
    if (blick) {
        blick->frame = GFixed(blickBase + blickOffset + kShineFrames[shine - 1]);
        blick->visible = 1;
    }
    ++shine;
}

bool GBall::BodyVisible() const { return m_sprites[kBody] && m_sprites[kBody]->visible; }

// The effect stops while the ball's path distance is covered and restarts endlessly once it is
// not.
void GBall::UpdateCoverState() {
    if (!coverList) return;
    covered = coverList->IsCovered(distance) ? 1 : 0;
    if (!effect) return;
    if (covered && effect->IsEmitting())
        effect->Stop();
    else if (!covered && !effect->IsEmitting())
        effect->Start(0, GParticleSystem::kEndless);
}

// The previous effect is released from being held, and the new one is moved to the ball at once.
void GBall::AttachEffect(GParticleEffect* e) {
    if (effect) effect->SetHeld(false);
    effect = e;
    if (effect) effect->SetHeld(true);
    MoveEffect();
}

void GBall::DropEffect() {
    if (effect) effect->Stop();
    AttachEffect(nullptr);
}

void GBall::AnimateBonus() {
    UpdateCoverState();
    // Cover state updates on every call, even for plain balls. The overlay advances every third
    // call and wraps at kOverlayFrames.
    if (bonus == 0 || ++bonusCounter < 3) return;
    bonusCounter = 0;
    bonusPhase = float((int(bonusPhase) + 1) % GBallFactory::kOverlayFrames);
    ShowOverlayFrame();
}

void GBall::SetShadowVisible(int visible) {
    if (m_sprites[kShadow]) m_sprites[kShadow]->visible = uint8_t(visible);
}

void GBall::SetVisible(int visible) {
    const uint8_t v = visible ? 1 : 0;
    for (Role role : {kBody, kShadow, kOverlay})
        if (m_sprites[role]) m_sprites[role]->visible = v;
    // The blick is only ever hidden here; StepShine is what shows it.
    if (!v && m_sprites[kBlick]) m_sprites[kBlick]->visible = 0;
    // A bonus ball's effect starts again where the ball shows, until stopped.
    if (v && m_sprites[kOverlay] && effect) {
        MoveEffect();
        effect->Start(0, GParticleSystem::kEndless);
    }
}

// The shadow is offset by shadowOffsetX whole pixels (-10 after Reset). The blick sits 5 pixels
// right, and in PlaceY 3 pixels up.
void GBall::PlaceX(int32_t body) {
    if (m_sprites[kBody]) m_sprites[kBody]->x = GFixed::FromRaw(body);
    if (m_sprites[kOverlay]) m_sprites[kOverlay]->x = GFixed::FromRaw(body);
    if (m_sprites[kShadow]) m_sprites[kShadow]->x = GFixed::FromRaw(body + int32_t(shadowOffsetX) * 256);
    if (m_sprites[kBlick]) m_sprites[kBlick]->x = GFixed::FromRaw(body + 5 * 256);
}

void GBall::PlaceY(int32_t body) {
    if (m_sprites[kBody]) m_sprites[kBody]->y = GFixed::FromRaw(body);
    if (m_sprites[kOverlay]) m_sprites[kOverlay]->y = GFixed::FromRaw(body);
    if (m_sprites[kShadow]) m_sprites[kShadow]->y = GFixed::FromRaw(body + int32_t(shadowOffsetY) * 256);
    if (m_sprites[kBlick]) m_sprites[kBlick]->y = GFixed::FromRaw(body - 3 * 256);
}

void GBall::SetCentreX(float value) {
    x = value;
    PlaceX(BodyRaw(x, offsetX));
    MoveEffect();
}

void GBall::SetCentreY(float value) {
    y = value;
    PlaceY(BodyRaw(y, offsetY));
    MoveEffect();
}

void GBall::MoveEffect() {
    if (effect) effect->SetPosition(BallEffectCoordinate(x), BallEffectCoordinate(y));
}

// Unlike SetCentreX, x + offset is truncated to whole pixels with no -100..900 parking, and the
// effect is not moved. For example, x 100.7 with offset 2.6 is placed at 103 pixels.
void GBall::SetOffsetX(float value) {
    offsetX = value;
    PlaceX(int32_t(x + offsetX) * 256);
}

void GBall::SetOffsetY(float value) {
    offsetY = value;
    PlaceY(int32_t(y + offsetY) * 256);
}
