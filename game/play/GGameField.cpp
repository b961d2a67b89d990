/*
 * Builds one level's field from the level data and answers the game screen's input and the
 * shooter's questions. Init must run first: it keeps the six collaborators and initialises the
 * shooter, coins, score digits and explosions. SetupLevel then reads the level data from its start
 * in a fixed order: colours, interior pictures, holes, paths, barriers, then chests (which name
 * barriers), indicators, the shooter, coins and the pad. The Delete helpers and ClearPaths return
 * pooled sprites and factory balls before freeing what the field owns. Jewel sparkles raise a
 * pending count that finishing effects lower while the field is set up.
 */
#include "game/play/GGameField.h"

#include <cfloat>

#include "core/GFixed.h"
#include "core/GWinApplication.h"
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GBarrier.h"
#include "game/play/GChest.h"
#include "game/play/GFieldEvents.h"
#include "game/play/GHole.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GTargetIndicator.h"
#include "graphics/GBitmapStore.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"

namespace {
// The field size; Init copies it into m_width and m_height, and TraceAim stops at these bounds.
constexpr int kWidth = 800, kHeight = 600;
// Decoration layers: the interior pictures by stage, a picture on top 13
// layers higher; the shooter's pad lies at the bottom.
constexpr int kInteriorLayer = 3, kTopLayers = 13, kGroupLayers = 14, kPadLayer = 0;
// Chests and their particles draw above every interior layer of stages 0 and 1.
constexpr int kChestLayer = 23, kChestParticleLayer = 24;
// A jewel of the level sparkles at its place in the room while the level starts.
constexpr int kJewelryEffectLayer = 42, kJewelryEffectFrames = 30;

// Takes the next four bytes at the level's read position as they lie in memory, so SetupLevel must
// call it in the file's order.
uint32_t ReadU32(GLevelData& level) {
    uint32_t v = 0;
    level.ReadBytes(&v, 4);
    return v;
}
}  // namespace

GGameField::GGameField() = default;

GGameField::~GGameField() {
    // Without a factory, which only Init provides, the balls in flight are not handed back; the
    // set is only cleared.
    if (m_factory)
        for (int i = 0; i < m_flying.Count(); ++i) m_factory->ReleaseBall(m_flying.At(i));
    m_flying.Clear();
    DeleteChests();
    DeleteIndicators();
    DeleteBarriers();
    DeleteHoles();
    // The chains' balls stay with the factory, which goes right after the field.
    for (int i = 0; i < m_paths.Count(); ++i) delete m_paths.At(i);
    m_paths.Clear();
    ReleaseDecorations();
}

void GGameField::DeleteHoles() {
    for (int i = 0; i < m_holes.Count(); ++i) delete m_holes.At(i);
    m_holes.Clear();
}

void GGameField::DeleteBarriers() {
    for (int i = 0; i < m_barriers.Count(); ++i) delete m_barriers.At(i);
    m_barriers.Clear();
}

void GGameField::DeleteChests() {
    for (int i = 0; i < m_chests.Count(); ++i) delete m_chests.At(i);
    m_chests.Clear();
}

void GGameField::DeleteIndicators() {
    for (int i = 0; i < m_indicators.Count(); ++i) {
        GTargetIndicator* indicator = m_indicators.At(i);
        // The indicator's pool sprite goes back to the pool before the indicator is deleted.
        if (m_pool && indicator->Sprite()) m_pool->ReleaseSprite(indicator->Sprite());
        delete indicator;
    }
    m_indicators.Clear();
}

// Each chest stands on a barrier of the field file; one that names no
// barrier fails the set-up.
bool GGameField::SetupChests() {
    DeleteChests();
    for (int i = 0; i < m_level->GetChestCount(); ++i) {
        const GChestInfo* info = m_level->GetChestInfo(i);
        auto* chest = new GChest;
        // The chest is appended before Init, so a chest that fails is still deleted by the next
        // DeleteChests or the destructor.
        m_chests.Append(chest);
        if (!chest->Init(m_store, m_pool, m_particles, *info, kChestLayer, kChestParticleLayer, &m_colours,
                         m_handler))
            return false;
        // This looks up m_barriers, so the barriers must already be read, as SetupLevel does
        // before calling this.
        if (info->barrierId < 0 || info->barrierId >= m_barriers.Count()) return false;
        m_barriers.At(info->barrierId)->chest = chest;
    }
    return true;
}

// One indicator per visual target, keeping the target's own index. A
// target of no level target's colour looks inactive; one of colour -1 is
// complete from the start.
void GGameField::SetupIndicators() {
    DeleteIndicators();
    GArray<GVisualTarget>& targets = m_level->GetVisualTargets();
    const GArray<GLevelTarget>& levelTargets = m_level->GetLevelTargets();
    for (uint32_t i = 0; i < targets.Count(); ++i) {
        GVisualTarget& target = targets[i];
        GTargetIndicatorSettings settings;
        settings.store = m_store;
        settings.particles = m_particles;
        settings.style = m_entry ? m_entry->bgColor : 0;
        // Targets with a non-zero layer take a sprite from pool layer 1, the rest from layer 0.
        settings.sprite = m_pool->GetSprite(target.layer != 0 ? 1 : 0);
        settings.clip = target.clip;
        settings.colour = target.color;
        settings.x = target.posX;
        settings.y = target.posY;
        settings.endX = target.posPartX;
        settings.endY = target.posPartY;
        settings.shown = m_level->GetGreyFlag();
        settings.targetIndex = int(i);
        auto* indicator = new GTargetIndicator;
        // A target without a sprite or whose indicator fails is skipped, so indicator positions
        // can drift from target indices; targetIndex keeps the real one.
        if (!settings.sprite || !indicator->Init(settings)) {
            if (settings.sprite) m_pool->ReleaseSprite(settings.sprite);
            delete indicator;
            continue;
        }
        m_indicators.Append(indicator);
        // Only targets that got an indicator are reset to state -1.
        target.state = -1;
        bool targeted = false;
        // For example, a visual target of colour 3 with level targets of colours 1 and 2 stays
        // untargeted and shows idle.
        for (const GLevelTarget& t : levelTargets) targeted = targeted || t.color == target.color;
        if (!targeted) indicator->ShowIdle();
        if (target.color == -1) indicator->ShowLit();
    }
}

bool GGameField::Init(GInterface* root, GLevelData* level, GFieldEvents* handler, GGameSpritePool* pool,
                      GBallFactory* factory, GParticleSystem* particles) {
    m_width = kWidth;
    m_height = kHeight;
    m_root = root;
    m_level = level;
    m_handler = handler;
    m_pool = pool;
    m_factory = factory;
    m_particles = particles;
    // The store changes only when the root has one; otherwise a store given by SetBitmapStore
    // stays.
    if (root && root->GetBitmapStore()) m_store = root->GetBitmapStore();
    // Each step returns at its failure, so the parts after it stay uninitialised.
    if (!m_gun.Init(m_store, pool, factory, this, level)) return false;
    if (!m_coins.Init(m_store, pool, level)) return false;
    if (!m_digits.Init(m_store, pool) || !m_explosions.Init(m_store, pool)) return false;
    m_gun.SetParticleSystem(particles);
    return true;
}

void GGameField::OnEffectFinished(GParticleEffect*) {
    // Effects that finish in any other state leave the count unchanged.
    if (m_state == kStateSetUp) --m_pendingStartEffects;
}

void GGameField::CreateJewelryEffect(const GString& name) {
    int id = 0, x = 0, y = 0;
    // Nothing starts without a particle system, for a name the host cannot find, or for an effect
    // id below 1.
    if (!m_particles || !m_host->FindJewelryEffect(name, id, x, y) || id < 1) return;
    GParticleEffect* effect = m_particles->CreateEffect(id, kJewelryEffectLayer, nullptr, -1);
    if (!effect) return;
    effect->SetPosition(x, y);
    effect->Start(1, kJewelryEffectFrames);
    effect->SetFinishListener(this);
    // One pending start effect per sparkle actually started; OnEffectFinished takes it back.
    ++m_pendingStartEffects;
}

void GGameField::CreateJewelryEffects() {
    if (!m_entry) return;
    for (const GString& name : m_entry->jewelry) CreateJewelryEffect(name);
}

// --- set-up ------------------------------------------------------------------------

void GGameField::ReleaseDecorations() {
    if (m_pool)
        for (int i = 0; i < m_decorations.Count(); ++i) m_pool->ReleaseSprite(m_decorations.At(i));
    m_decorations.Clear();
}

GPoolSprite* GGameField::ShowSprite(int bitmap, int layer, int x, int y, uint8_t hotSpot, uint8_t drawMode,
                                    uint8_t alpha) {
    // A full layer gives no sprite; AddDecoration then records nothing.
    GPoolSprite* s = m_pool->GetSprite(layer);
    if (!s) return nullptr;
    s->hotSpot = hotSpot;
    s->drawMode = drawMode;
    s->alpha = alpha;
    s->mirror = 0;
    s->visible = 1;
    s->x = GFixed(x);
    s->y = GFixed(y);
    // The sprite's frame holds the bitmap index as a fixed-point value.
    s->frame = GFixed(bitmap);
    return s;
}

void GGameField::AddDecoration(int bitmap, int layer, int x, int y, uint8_t hotSpot, uint8_t alpha) {
    if (GPoolSprite* s = ShowSprite(bitmap, layer, x, y, hotSpot, GSprite::kDrawImageFormat, alpha))
        m_decorations.Append(s);
}

void GGameField::ClearPaths() {
    for (int i = 0; i < m_paths.Count(); ++i) {
        GBallChain* chain = m_paths.At(i);
        // The next link is saved before the ball goes back to the factory, walking from tail to
        // head.
        for (GBall* b = chain->Tail(); b;) {
            GBall* next = b->next;
            m_factory->ReleaseBall(b);
            b = next;
        }
        m_factory->ReleaseBall(chain->Predator());
        RemoveStar(chain);
        delete chain;
    }
    m_paths.Clear();
    for (int i = 0; i < m_flying.Count(); ++i) m_factory->ReleaseBall(m_flying.At(i));
    m_flying.Clear();
    // These sets only point at balls already handed back above, so they are cleared, not released.
    m_inserting.Clear();
    m_toTest.Clear();
}

bool GGameField::SetupLevel(const GLevelEntry* entry) {
    // Init must have run and a store must be known, from the root or SetBitmapStore.
    if (!m_level || !m_pool || !m_factory || !m_store) return false;
    GLevelData& level = *m_level;
    m_levelTime = 0;
    m_lastTick = 0;
    m_entry = entry;
    m_state = kStateNone;
    // Rewinding to 0 lets the hole count, paths and barriers below be read in file order.
    level.SetReadPosition(0);

    m_colours.Setup(level);

    // Interior pictures; names the store lacks are left out.
    ReleaseDecorations();
    for (const GInteriorClip& clip : level.GetInteriorClips()) {
        const int bitmap = m_store->LookupBitmap(clip.frameName.CStr());
        if (bitmap < 0) continue;
        // For example, stage 2 with layer "top" gives 3 + 14 * 2 + 13 = 44; stage 0 without it
        // gives 3.
        const int layer = kInteriorLayer + kGroupLayers * clip.stage + (clip.layer == "top" ? kTopLayers : 0);
        AddDecoration(bitmap, layer, clip.x, clip.y, GSprite::kHotTopLeft, 255);
    }

    DeleteHoles();
    const uint32_t holes = ReadU32(level);
    for (uint32_t i = 0; i < holes; ++i) {
        auto* hole = new GHole;
        m_holes.Append(hole);
        // As with chests, the hole is appended first so a failed Init still leaves it to
        // DeleteHoles.
        if (!hole->Init(m_store, m_pool, this, m_level, int(i))) return false;
    }

    // Paths.
    ClearPaths();
    const uint32_t paths = ReadU32(level);
    const GArray<int32_t>& covers = level.GetCoverList();
    for (uint32_t i = 0; i < paths; ++i) {
        auto* chain = new GBallChain;
        m_paths.Append(chain);
        chain->SetColorCounts(&m_colours);
        const uint32_t segments = ReadU32(level);
        for (uint32_t s = 0; s < segments; ++s) {
            auto* segment = new GPathSegment;
            chain->AddSegment(segment);
            segment->Read(level);
        }
        float line = -1;
        level.ReadBytes(&line, 4);
        chain->SetProtectionLine(line);
        // The hole is named by its index among the holes read above.
        chain->SetHole(m_holes.At(int(ReadU32(level))));
        // The cover list: N, then k = (count - 1) / N positions for each
        // path in turn, measured from the end of the path's first segment.
        if (covers.Count() > 0 && covers[0] > 0) {
            chain->Cover().Clear();
            // For example, covers [2, a, b, c, d] give k = (5 - 1) / 2 = 2: path 0 takes entries 1
            // and 2, path 1 takes 3 and 4.
            const uint32_t k = (covers.Count() - 1) / uint32_t(covers[0]);
            for (uint32_t j = 0; j < k; ++j) {
                const uint32_t at = j + i * k + 1;
                // Entries past the list's end are left out.
                if (at < covers.Count()) chain->AddCoverPosition(float(covers[at]) + chain->FirstSegment()->length);
            }
        }
    }

    DeleteBarriers();
    const uint32_t barriers = ReadU32(level);
    for (uint32_t b = 0; b < barriers; ++b) {
        auto* barrier = new GBarrier;
        m_barriers.Append(barrier);
        barrier->Read(m_level);
    }

    if (!SetupChests()) return false;
    SetupIndicators();

    if (!m_gun.Load() || !m_coins.CreateCoins()) return false;

    // The turning shooter's pad under each of its places.
    const GString& pad = level.GetGunSubstrate();
    // Only a shooter of type 1 with a named pad picture gets pad sprites, one per shooter place,
    // drawn with alpha 0.
    if (m_gun.Type() == 1 && !pad.IsEmpty()) {
        const int bitmap = m_store->LookupBitmap(pad.CStr());
        if (bitmap >= 0)
            for (int p = 0; p < m_gun.GetPlaceCount(); ++p)
                AddDecoration(bitmap, kPadLayer, m_gun.PlaceX(p), m_gun.PlaceY(p), GSprite::kHotCentre, 0);
    }

    // Reached only when every step succeeded; an earlier failure leaves the state at kStateNone.
    SetState(kStateSetUp);
    return true;
}

// --- input -------------------------------------------------------------------------

int GGameField::Aim(int x, int y) { return m_gun.OnPointerMove(x, y); }

int GGameField::Fire(int x, int y) {
    // Outside play the shot is ignored, yet still answered with 1.
    if (m_state != kStatePlaying) return 1;
    m_gun.Fire(x, y);
    if (m_handler) m_handler->OnGunShot();
    m_colours.AddShot();
    return 1;
}

int GGameField::Swap(int x, int y) {
    if (m_state != kStatePlaying) return 1;
    m_gun.Swap(x, y);
    if (m_handler) m_handler->OnGunSwap();
    return 1;
}

int GGameField::OnKeyDown(int) { return 0; }

int GGameField::OnKeyUp(int) { return 1; }

void GGameField::SetPointerOverMenu(int flag) {
    // Outside arc mode this does nothing.
    if (!m_gun.InArcMode()) return;
    if (GPoolSprite* sight = m_gun.Sight()) sight->visible = flag ? 0 : 1;
    ShowSystemPointer(flag);
}

void GGameField::ShowCursor(int flag) {
    if (!m_gun.InArcMode()) {
        ShowSystemPointer(flag);
        return;
    }
    // In arc mode the sight sprite shows or hides; with no sight, showing falls back to the system
    // cursor through the shooter.
    if (GPoolSprite* sight = m_gun.Sight())
        sight->visible = flag ? 1 : 0;
    else if (flag)
        m_gun.UseSystemCursor(0);
}

void GGameField::ShowSystemPointer(int flag) {
    // Without a root or an application, nothing changes.
    if (GDialogApplication* app = m_root ? m_root->GetApplication() : nullptr) app->SetCursorVisible(flag, 0);
}

// --- what the shooter asks ---------------------------------------------------------

void GGameField::AddFlying(GBall* ball) { m_flying.Insert(ball); }

bool GGameField::TraceAim(float x, float y, float dx, float dy, float& endX, float& endY) const {
    // The minimum is kept over every step, but earlier steps all stayed above the limit, so a hit
    // always comes from the current point.
    float nearest = FLT_MAX;
    while (x >= 0 && x <= float(m_width) && y >= 0 && y <= float(m_height)) {
        for (int i = 0; i < m_paths.Count(); ++i)
            for (const GBall* b = m_paths.At(i)->Tail(); b; b = b->next) {
                const float ex = b->x - x, ey = b->y - y;
                const float d = ex * ex + ey * ey;
                if (d < nearest) nearest = d;
            }
        // A squared limit of 250 is a distance of about 15.8 pixels.
        if (nearest < kAimHitSq) {
            endX = x;
            endY = y;
            return true;
        }
        // With a unit direction each step moves 5 pixels.
        x += 5 * dx;
        y += 5 * dy;
    }
    // When no ball is met, the end point is the first point outside the field.
    endX = x;
    endY = y;
    return false;
}
