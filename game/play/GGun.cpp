/*
 * Implements the shooter declared in GGun.h. Init keeps the collaborators and bitmap indices, and
 * it must succeed before Load, because Load uses the level data and the sprite pool without
 * checking them. Load reads the shooter's part of the field file, fixes the places and takes body
 * and base sprites from the pool. LoadBalls then fills both held balls. Pointer moves, Fire and
 * Swap all share the aim (m_cos, m_sin) and the rotated ball offsets that PlaceBall places the
 * balls by. Tick counts down the laser and arc bonuses, and releases their sprites when they end.
 */
#include "game/play/GGun.h"

#include <algorithm>
#include <cmath>

#include "core/GFixed.h"
#include "game/play/GBall.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapStore.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Sprite layers within the shooter's group.
constexpr int kBaseLayer = 3, kBodyLayer = 9, kDotLayer = 13;
// The sight layer is used as an absolute pool layer, not through Layer(). With kLayerCount layers
// it is the topmost one, while the gun's other layers land at m_group*14 + k (31, 37 and 41 for
// group 2).
constexpr int kSightLayer = 47, kSparkleLayer = 45;
// Laser dots begin this far from the gun's centre, about this far apart.
constexpr float kDotStart = 44, kDotSpacing = 16;

// Truncates toward zero before converting, so 12.9 gives 12 and -0.5 gives 0.
GFixed Whole(float v) { return GFixed(int(v)); }

// Makes the sprite fully opaque and visible with the bitmap index as its frame; callers that want
// it hidden clear visible afterwards.
void Show(GSprite* s, uint8_t hotSpot, uint8_t drawMode, int bitmap, int x, int y) {
    s->hotSpot = hotSpot;
    s->drawMode = drawMode;
    s->alpha = 255;
    s->visible = 1;
    s->frame = GFixed(bitmap);
    s->x = GFixed(x);
    s->y = GFixed(y);
}
}  // namespace

// The particle system may be gone already: the sparkle is left to it.
GGun::~GGun() {
    StopLaser();
    ReleaseBalls();
    ReleaseBodies();
    // The sight is released directly rather than through UseSystemCursor(1), which would also call
    // into the field and the sparkle.
    if (m_pool && m_sight) m_pool->ReleaseSprite(m_sight);
    m_sight = nullptr;
}

bool GGun::Init(GBitmapStore* store, GGameSpritePool* pool, GBallFactory* factory, GGameField* field,
                GLevelData* level) {
    // Nothing is stored unless all five are present. A negative bitmap index counts as a missing
    // picture.
    if (!store || !pool || !factory || !field || !level) return false;
    m_store = store;
    m_pool = pool;
    m_factory = factory;
    m_field = field;
    m_level = level;
    m_laserDot = store->FindBitmap("LASER_DOT");
    m_arcCursor = store->FindBitmap("ARC_CURSOR");
    m_gunMove = store->FindBitmap("GUN_MOVE");
    m_gunRotate = store->FindBitmap("GUN_ROTATE");
    m_gunRotateSw = store->FindBitmap("GUN_ROTATE_SW");
    m_gunChain = store->FindBitmap("GUN_CHAIN");
    return m_laserDot >= 0 && m_arcCursor >= 0 && m_gunMove >= 0 && m_gunRotate >= 0 && m_gunRotateSw >= 0 &&
           m_gunChain >= 0;
}

// --- geometry ----------------------------------------------------------------------

float GGun::Angle(float dx, float dy) {
    // A zero vector gives 0 (pointing right); the vertical case avoids dividing by dx.
    if (dx == 0 && dy == 0) return 0;
    if (dx == 0) return dy >= 0 ? float(kPi / 2) : float(3 * kPi / 2);
    // Here a lies in [0, pi/2] and is mapped per quadrant: dx=-1, dy=1 gives pi - pi/4 = 3pi/4;
    // dx=1, dy=-1 gives 2pi - pi/4 = 7pi/4.
    const float a = std::atan(std::fabs(dy / dx));
    if (dx > 0) return dy >= 0 ? a : float(2 * kPi) - a;
    return dy > 0 ? float(kPi) - a : float(kPi) + a;
}

void GGun::RotateOffset(int ox, int oy, float cos, float sin, int& rx, int& ry) {
    // With the upward aim (cos 0, sin -1) the offset (0, 34) becomes (0, -34), the default
    // m_currentRotY.
    rx = int(-double(ox) * sin + double(oy) * cos);
    ry = int(double(ox) * cos + double(oy) * sin);
}

void GGun::AimAtPointer() {
    // The angle is taken from the gun position, and the new cos and sin feed PlaceBalls, Fire and
    // LayOutDots.
    const float angle = Angle(float(m_pointerX - m_x), float(m_pointerY - m_y));
    m_cos = std::cos(angle);
    m_sin = std::sin(angle);
    if (m_body1) {
        // Converts to degrees so that the upward aim (3pi/2, 270 degrees) gives 0, the angle Load
        // sets, and aiming right gives 270.
        m_body1->angle = float(270 - double(angle) * 180 / kPi);
        m_body1->x = GFixed(m_x);
        m_body1->y = GFixed(m_y);
    }
}

void GGun::PlaceBall(GBall* ball, int rx, int ry) {
    if (!ball) return;
    ball->SetCentreX(float(m_x + rx));
    ball->SetCentreY(float(m_y + ry));
}

void GGun::PlaceBalls() {
    RotateOffset(m_currentOffX, m_currentOffY, m_cos, m_sin, m_currentRotX, m_currentRotY);
    RotateOffset(m_nextOffX, m_nextOffY, m_cos, m_sin, m_nextRotX, m_nextRotY);
    PlaceBall(m_current, m_currentRotX, m_currentRotY);
    PlaceBall(m_next, m_nextRotX, m_nextRotY);
}

// --- level and balls ---------------------------------------------------------------

GPoolSprite* GGun::Body() const { return m_body0; }

void GGun::ReleaseBalls() {
    if (m_factory) {
        m_factory->ReleaseBall(m_current);
        m_factory->ReleaseBall(m_next);
    }
    m_current = m_next = nullptr;
}

void GGun::ReleaseBodies() {
    if (!m_pool) return;
    if (m_body0) m_pool->ReleaseSprite(m_body0);
    if (m_body1) m_pool->ReleaseTransformSprite(m_body1);
    if (m_base) m_pool->ReleaseSprite(m_base);
    m_body0 = nullptr;
    m_body1 = nullptr;
    m_base = nullptr;
}

// Stops laser and arc first, so dots and sight go back to the pool before the level's state is
// rebuilt.
int GGun::Load() {
    StopLaser();
    StopArc();
    m_places.Clear();
    m_placeCount = 0;
    m_place = 0;
    ReleaseBalls();

    // Aim straight up; the offsets are rotated with this aim below.
    m_cos = 0;
    m_sin = -1;
    m_type = m_level->GetGunType();
    m_minX = m_level->GetGunMinX();
    m_maxX = m_level->GetGunMaxX();
    m_speed = m_level->GetGunSpeed();
    // The current ball sits ahead of the gun along the aim and the next one behind it, with
    // offsets that differ per type.
    if (m_type == 0) {
        m_currentOffX = 0, m_currentOffY = 34;
        m_nextOffX = 0, m_nextOffY = -12;
    } else {
        m_currentOffX = 0, m_currentOffY = 32;
        m_nextOffX = 0, m_nextOffY = -15;
    }

    // The shooter's part of the field file: the gun position as entry 0 of
    // the place table, then the further places.
    uint32_t flag = 0, skip = 0, count = 0;
    m_level->ReadBytes(&flag, 4);
    // With a non-zero flag, five words follow; the second and third become the gun position. With
    // a zero flag, m_x and m_y keep their previous values.
    if (flag) {
        m_level->ReadBytes(&skip, 4);
        m_level->ReadBytes(&m_x, 4);
        m_level->ReadBytes(&m_y, 4);
        m_level->ReadBytes(&skip, 4);
        m_level->ReadBytes(&skip, 4);
    }
    m_level->ReadBytes(&count, 4);
    GArray<int32_t> table;
    table.Add(m_x);
    table.Add(m_y);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t xy[2] = {};
        // A short read ends the table early, so a truncated file yields fewer entries.
        if (m_level->ReadBytes(xy, 8) < 8) break;
        table.Add(xy[0]);
        table.Add(xy[1]);
    }
    // The level's places name entries of that table; the level load has
    // refused names outside it.
    const uint32_t entries = table.Count() / 2;
    // For example, count 2 gives 3 entries, and only indices 0 to 2 become places.
    for (int32_t index : m_level->GetGunPlaces())
        if (index >= 0 && uint32_t(index) < entries) {
            m_places.Add(table[2 * uint32_t(index)]);
            m_places.Add(table[2 * uint32_t(index) + 1]);
            ++m_placeCount;
        }
    // Without a usable place the gun position is the only one.
    if (m_placeCount == 0) {
        m_places.Add(m_x);
        m_places.Add(m_y);
        m_placeCount = 1;
    }
    // The gun starts at the first place, matching m_place = 0 above.
    m_x = m_places[0];
    m_y = m_places[1];
    // LoadBalls places the balls with these rotated offsets.
    RotateOffset(m_currentOffX, m_currentOffY, m_cos, m_sin, m_currentRotX, m_currentRotY);
    RotateOffset(m_nextOffX, m_nextOffY, m_cos, m_sin, m_nextRotX, m_nextRotY);

    const int bodyLayer = Layer(kBodyLayer);
    // Type 0 uses the plain sprite and type 1 the transform sprite. The other kind is released, so
    // a type change never leaves both, while a sprite of the right kind is reused.
    if (m_type == 0) {
        if (m_body1) m_pool->ReleaseTransformSprite(m_body1);
        m_body1 = nullptr;
        if (!m_body0) m_body0 = m_pool->GetSprite(bodyLayer);
        if (m_body0) Show(m_body0, GSprite::kHotCentre, 2, m_gunMove, m_x, m_y);
    } else {
        if (m_body0) m_pool->ReleaseSprite(m_body0);
        m_body0 = nullptr;
        if (!m_body1) m_body1 = m_pool->GetTransformSprite(bodyLayer);
        if (m_body1) {
            Show(m_body1, GSprite::kHotCentre, GSprite::kDrawSelf, m_gunRotate, m_x, m_y);
            m_body1->angle = 0;
        }
    }
    if (m_base) m_pool->ReleaseSprite(m_base);
    // The base is released before it is fetched, so the layer hands the same sprite back; it then
    // shows the stand at (-10, +10) for type 1, or the chain from the left edge 18 above the gun.
    m_base = m_pool->GetSprite(Layer(kBaseLayer));
    if (m_base) {
        if (m_type == 1)
            Show(m_base, GSprite::kHotCentre, 2, m_gunRotateSw, m_x - 10, m_y + 10);
        else
            Show(m_base, GSprite::kHotTopLeft, 2, m_gunChain, 0, m_y - 18);
    }
    // Held balls show no shadow; Fire turns it on for the ball in flight.
    m_ballShadow = 0;
    m_permanentArc = 0;
    m_phase = 0;
    m_phaseStep = 1;
    m_phaseCountdown = 2;
    return 1;
}

// Null when the factory refuses. Tier 2 is the current ball and tier 1 the next, the same numbers
// passed to SetLayer.
GBall* GGun::MakeBall(int colour, int bonus, int tier) {
    GBall* ball = m_factory->CreateBall(colour, bonus, nullptr, m_group, tier);
    if (!ball) return nullptr;
    ball->SetVisible(1);
    ball->SetShadowVisible(m_ballShadow);
    return ball;
}

void GGun::LoadBalls() {
    ReleaseBalls();
    m_current = MakeBall(m_field->Colours().NextGunColour(), 0, 2);
    m_next = MakeBall(m_field->Colours().NextGunColour(), 0, 1);
    PlaceBall(m_current, m_currentRotX, m_currentRotY);
    PlaceBall(m_next, m_nextRotX, m_nextRotY);
    FollowCurrentColour();
}

int GGun::NextBallColour() {
    const int r = 1 + m_random.NextBelow(100);
    const int probability = m_level ? m_level->GetGunProbability() : 0;
    // A bonus ball or a probability of 0 never repeats the colour. With probability 30, a draw of
    // 25 repeats it and a draw of 31 does not.
    if (m_current && m_current->bonus == 0 && probability > 0 && probability >= r) return m_current->colour;
    return m_field->Colours().NextGunColour();
}

// --- aiming and firing -------------------------------------------------------------

int GGun::OnPointerMove(int x, int y) {
    m_pointerX = x;
    m_pointerY = y;
    // The sparkle stays one pixel right and two above the pointer.
    if (m_sparkle) m_sparkle->SetPosition(x + 1, y - 2);
    if (m_type == 1) {
        AimAtPointer();
        PlaceBalls();
    } else {
        // Type 0 only slides: the aim stays upward, so the rotated offsets need no update. With
        // the range 100 to 500, x = 40 gives 100.
        m_x = std::min(std::max(x, m_minX), m_maxX);
        PlaceBall(m_current, m_currentRotX, m_currentRotY);
        PlaceBall(m_next, m_nextRotX, m_nextRotY);
        if (m_body0) m_body0->x = GFixed(m_x);
    }
    if (m_sight) {
        m_sight->x = GFixed(x);
        m_sight->y = GFixed(y);
    }
    return 1;
}

void GGun::ArcThrough(int bx, int by, int px, int py, float& b, float& c) const {
    // Fixes a at kArcA and solves b and c through both points. For (0, -34) and (100, -200): b =
    // (166 + 20) / -100 = -1.86, c = -34; at x = 100, 20 - 186 - 34 = -200.
    b = (float(by - py) - float(bx * bx - px * px) * kArcA) / float(bx - px);
    c = float(by) - float(bx * bx) * kArcA - float(bx) * b;
}

int GGun::Fire(int x, int y) {
    GBall* ball = m_current;
    if (!ball) return 1;
    const int bx = m_currentRotX, by = m_currentRotY;
    const int px = x - m_x, py = y - m_y;
    const float dx = float(px - bx), dy = float(py - by);
    const float d = std::sqrt(dx * dx + dy * dy);
    // An arc needs at least one whole step: d = 260 at speed 25 gives n = 10 steps.
    if (m_arcFrames > 0 && d > m_speed) {
        const int n = int(d / m_speed);
        float* arc = ball->arc;
        // Clears the ten arc values, so entries the chosen path does not set read 0.
        std::fill(arc, arc + 10, 0.0f);
        // The curve is gun-relative: the flight walks its x from the ball's
        // and draws it around the gun's position.
        arc[GBall::kArcX0] = float(m_x);
        arc[GBall::kArcBase] = float(m_y);
        arc[GBall::kArcParameter] = float(bx);
        arc[GBall::kArcGround] = float(by);
        if (px != bx) {
            arc[GBall::kArcCoefA] = kArcA;
            ArcThrough(bx, by, px, py, arc[GBall::kArcCoefB], arc[GBall::kArcCoefC]);
            arc[GBall::kArcParameterStep] = dx / float(n);
            arc[GBall::kArcGroundStep] = dy / float(n);
        } else {
            // Directly above or below the ball no parabola fits, so the ball drops straight,
            // stepping against the aim when it points up.
            const float step = d / float(n);
            arc[GBall::kArcParameterStep] = m_sin < 0 ? -step : step;
            arc[GBall::kArcDrop] = 1;
        }
        ball->flightMode = 1;
        ball->flightRule = n;
    } else {
        ball->flightMode = 0;
    }
    // The straight-line velocity is set in both modes, for example (0, -25) for the upward aim at
    // speed 25.
    ball->directionX = m_cos;
    ball->directionY = m_sin;
    ball->speed = m_speed;
    ball->velocityX = m_cos * m_speed;
    ball->velocityY = m_sin * m_speed;
    ball->SetShadowVisible(1);
    m_field->AddFlying(ball);

    // The next ball moves up; when the factory refused it, the slot is null and the next Fire does
    // nothing.
    m_current = m_next;
    if (m_current) {
        m_current->SetLayer(m_group, 2);
        PlaceBall(m_current, m_currentRotX, m_currentRotY);
        m_current->SetShadowVisible(m_ballShadow);
    }
    // NextBallColour now compares against the promoted ball, so a repeat copies its colour.
    m_next = MakeBall(NextBallColour(), 0, 1);
    PlaceBall(m_next, m_nextRotX, m_nextRotY);
    FollowCurrentColour();
    return 1;
}

int GGun::FindPlace(int x, int y) const {
    // Type 0 only tests place 0. The 64-bit squares avoid overflow: an offset of (30, 30) gives
    // 1800 and is in reach, (30, 40) gives 2500 and is not.
    const int count = m_type == 1 ? m_placeCount : std::min(m_placeCount, 1);
    for (int i = 0; i < count; ++i) {
        const int64_t dx = int64_t(x) - m_places[2 * uint32_t(i)];
        const int64_t dy = int64_t(y) - m_places[2 * uint32_t(i) + 1];
        if (dx * dx + dy * dy <= kPlaceReachSq) return i;
    }
    return -1;
}

bool GGun::SetPlace(int index) {
    if (m_type == 0 || index < 0 || index >= m_placeCount || index == m_place) return false;
    m_place = index;
    m_x = m_places[2 * uint32_t(index)];
    m_y = m_places[2 * uint32_t(index) + 1];
    // The pointer's angle changes when the gun moves, so aim and offsets are redone.
    AimAtPointer();
    if (m_base) {
        m_base->x = GFixed(m_x - 10);
        m_base->y = GFixed(m_y + 10);
    }
    PlaceBalls();
    return true;
}

int GGun::Swap(int x, int y) {
    const int place = FindPlace(x, y);
    // A point on the current place makes SetPlace refuse, so the balls swap instead.
    if (place >= 0 && SetPlace(place)) return 1;
    std::swap(m_current, m_next);
    if (m_current) m_current->SetLayer(m_group, 2);
    if (m_next) m_next->SetLayer(m_group, 1);
    PlaceBall(m_current, m_currentRotX, m_currentRotY);
    PlaceBall(m_next, m_nextRotX, m_nextRotY);
    FollowCurrentColour();
    return 1;
}

void GGun::ReplaceColour(int colour) {
    // Pointers to both slots let the loop replace each ball in place, keeping its tier and bonus.
    // A refused new ball leaves the slot null.
    GBall** held[2] = {&m_current, &m_next};
    for (int i = 0; i < 2; ++i) {
        GBall* old = *held[i];
        if (!old || old->colour != colour) continue;
        const int bonus = old->bonus, tier = old->tier;
        m_factory->ReleaseBall(old);
        GBall* ball = MakeBall(m_field->Colours().NextGunColour(), 0, tier);
        if (ball && bonus) ball->SetBonus(bonus);
        *held[i] = ball;
        if (i == 0)
            PlaceBall(ball, m_currentRotX, m_currentRotY);
        else
            PlaceBall(ball, m_nextRotX, m_nextRotY);
    }
    FollowCurrentColour();
}

void GGun::SetCurrentBonus(int bonus) {
    if (m_current) m_current->SetBonus(bonus);
}

// --- laser and arc -----------------------------------------------------------------

void GGun::FollowCurrentColour() {
    // A bonus ball leaves the dots in the previous colour.
    if (m_current && m_current->bonus == 0) m_dotColour = m_current->colour;
    if (m_dots[0])
        for (GPoolSprite* dot : m_dots)
            if (dot) dot->frame = GFixed(m_laserDot + m_dotColour);
    ShowSightFrame();
}

void GGun::ShowSightFrame() {
    // Five frames per colour, one per phase 0 to 4: colour 2 in phase 3 shows frame m_arcCursor +
    // 13.
    if (m_sight) m_sight->frame = GFixed(m_arcCursor + (m_current ? m_current->colour : 0) * 5 + m_phase);
}

void GGun::StartLaser() {
    // Dots are fetched once per laser and start hidden; a repeated StartLaser only adds time.
    // LayOutDots shows them.
    if (!m_dots[0] && m_pool) {
        if (m_current && m_current->bonus == 0) m_dotColour = m_current->colour;
        for (GPoolSprite*& dot : m_dots) {
            dot = m_pool->GetSprite(Layer(kDotLayer));
            if (!dot) continue;
            Show(dot, GSprite::kHotCentre, 2, m_laserDot + m_dotColour, 0, 0);
            dot->visible = 0;
        }
    }
    const GBonusInfo* laser = m_level ? m_level->GetBonusInfo(kBonusLaser) : nullptr;
    if (!laser) return;
    // Frames add up, so stacked bonuses extend the laser, and the laser speed holds until
    // StopLaser restores the level's.
    m_laserFrames += int(laser->continueTime);
    m_speed = laser->speed;
}

void GGun::StopLaser() {
    m_laserFrames = 0;
    if (m_level) m_speed = m_level->GetGunSpeed();
    for (GPoolSprite*& dot : m_dots) {
        if (dot && m_pool) m_pool->ReleaseSprite(dot);
        dot = nullptr;
    }
}

void GGun::StartArc() {
    // The sight is set up only when arc mode begins. A permanent arc keeps one frame, which Tick
    // never counts down.
    if (m_arcFrames <= 0) UseSystemCursor(0);
    if (m_permanentArc) {
        m_arcFrames = 1;
    } else if (const GBonusInfo* arc = m_level ? m_level->GetBonusInfo(kBonusArc) : nullptr) {
        m_arcFrames += int(arc->continueTime);
    }
}

void GGun::StartPermanentArc() {
    m_permanentArc = 1;
    StartArc();
}

void GGun::StopArc() {
    UseSystemCursor(1);
    // m_permanentArc stays set, so a later StartArc is permanent again.
    m_arcFrames = 0;
}

void GGun::UseSystemCursor(int flag) {
    if (flag) {
        if (m_sight && m_pool) m_pool->ReleaseSprite(m_sight);
        m_sight = nullptr;
        if (m_field) m_field->ShowSystemPointer(1);
        SetSparkle(0);
        return;
    }
    if (m_field) m_field->ShowSystemPointer(0);
    if (!m_sight && m_pool) m_sight = m_pool->GetSprite(kSightLayer);
    if (m_sight) {
        Show(m_sight, GSprite::kHotCentre, 2, m_arcCursor, m_pointerX, m_pointerY);
        ShowSightFrame();
    }
    SetSparkle(1);
}

bool GGun::IsSightHidden() const { return !m_sight || !m_sight->visible; }

void GGun::SetSparkle(int on) {
    if (!m_particles) return;
    if (on) {
        // At most one sparkle exists at a time.
        if (m_sparkle) return;
        m_sparkle = m_particles->CreateEffect(kSparkleEffect, kSparkleLayer, nullptr, -1);
        if (!m_sparkle) return;
        m_sparkle->SetPosition(m_pointerX, m_pointerY);
        m_sparkle->Start(1, 2000000000);
    } else if (m_sparkle) {
        m_sparkle->Stop();
        m_sparkle->Kill();
        m_sparkle = nullptr;
    }
}

// --- per frame ---------------------------------------------------------------------

void GGun::PlaceDot(int i, float x, float y) {
    GPoolSprite* dot = m_dots[i];
    if (!dot) return;
    dot->x = Whole(x);
    dot->y = Whole(y);
    dot->visible = 1;
}

// Dots from kDotStart pixels off the gun's centre to the end of the line,
// evenly spaced; the rest hidden.
void GGun::LayOutDots() {
    const float gx = float(m_x), gy = float(m_y);
    float ex, ey;
    // In arc mode the dots end at the pointer; otherwise they end where the field's trace along
    // the aim stops.
    const bool arc = m_arcFrames > 0;
    const int bx = m_currentRotX, by = m_currentRotY;
    const int px = m_pointerX - m_x, py = m_pointerY - m_y;
    if (arc) {
        ex = float(m_pointerX);
        ey = float(m_pointerY);
    } else {
        m_field->TraceAim(gx, gy, m_cos, m_sin, ex, ey);
    }
    const float length = std::sqrt((ex - gx) * (ex - gx) + (ey - gy) * (ey - gy));
    // Length 300 gives (300 - 44) / 16 = 16 dots. Lengths up to 44 give none, and the count is
    // capped at kLaserDots.
    int count = length > kDotStart ? int((length - kDotStart) / kDotSpacing) : 0;
    count = std::min(count, kLaserDots);
    // Spreads the dots so the last falls on the end: length 100 gives 3 dots, 56/3 ≈ 18.7 apart.
    const float step = count > 0 ? (length - kDotStart) / float(count) : 0;
    if (arc && px != bx) {
        float b, c;
        ArcThrough(bx, by, px, py, b, c);
        for (int i = 0; i < count; ++i) {
            // The curve is gun-relative, so x runs along the aim's horizontal part and the height
            // is added to the gun's y.
            const float rx = kDotStart * m_cos + float(i) * step * m_cos;
            PlaceDot(i, gx + rx, gy + kArcA * rx * rx + b * rx + c);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const float along = kDotStart + float(i) * step;
            PlaceDot(i, gx + along * m_cos, gy + along * m_sin);
        }
    }
    // Dots beyond the count hide, so a shorter line leaves no stale dots.
    for (int i = count; i < kLaserDots; ++i)
        if (m_dots[i]) m_dots[i]->visible = 0;
}

void GGun::Tick() {
    if (m_laserFrames > 0) {
        // With 3 frames left, dots are laid out on two ticks and the third stops the laser.
        if (--m_laserFrames > 0)
            LayOutDots();
        else
            StopLaser();
    }
    if (m_arcFrames <= 0) return;
    // A permanent arc never counts down.
    if (!m_permanentArc && --m_arcFrames <= 0) {
        StopArc();
        return;
    }
    // Every second tick the phase moves one step, bouncing 0 to 4 and back.
    if (m_sight && --m_phaseCountdown <= 0) {
        m_phaseCountdown = 2;
        m_phase += m_phaseStep;
        if (m_phase >= 4) m_phaseStep = -1;
        if (m_phase <= 0) m_phaseStep = 1;
    }
    ShowSightFrame();
}
