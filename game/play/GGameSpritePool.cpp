/*
 * Keeps game sprites, layer by layer, as one contiguous run in the screen's draw list, directly
 * after a marker sprite. Layer i owns the positions from RunStart + m_start for m_count entries.
 * m_start is the sum of the counts of earlier layers, and ShiftStarts keeps it up to date. Taking
 * a sprite reuses a free one or makes one inserted at the end of its layer's run. Releasing a
 * sprite only hides it and moves it back to a free list, so it keeps its place in the draw list.
 * Attach appends the marker and all layers in order; Detach removes the marker and the whole run
 * together.
 */
#include "game/play/GGameSpritePool.h"

#include <new>
#include <type_traits>

#include "core/GHtmlLog.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "gui/GInterface.h"

// The pool's sprites share the GUI root's draw list with the dialogs.
static_assert(GInterface::kClipCount >= 2 * GGameSpritePool::BusyFieldSprites(),
              "the shared draw list must hold a busy field and the dialogs around it");

namespace {
// Hands out the tail of the free list, or a sprite made for the purpose,
// and moves it to the handed-out list. A reused sprite keeps what its last
// user set, but hidden.
template <class Sprite, class Make>
Sprite* TakeSprite(GPoolList<Sprite>& freeList, GPoolList<Sprite>& used, Make make) {
    // The free list's tail is reused first. The make callback runs only when the free list is
    // empty.
    Sprite* s = freeList.Tail();
    if (s)
        freeList.Remove(s);
    else if (!(s = make()))
        return nullptr;
    s->visible = 0;
    s->handedOut = true;
    used.Append(s);
    return s;
}

template <class Sprite>
void GiveBack(GPoolList<Sprite>& freeList, GPoolList<Sprite>& used, Sprite* s) {
    // The sprite stays in the draw list, hidden, so a later take does not need to insert it again.
    s->visible = 0;
    s->handedOut = false;
    used.Remove(s);
    freeList.Append(s);
}

template <class Sprite>
bool AppendList(GScreen* screen, const GPoolList<Sprite>& list) {
    // Stops at the first sprite the screen refuses.
    for (Sprite* s = list.Head(); s; s = s->next)
        if (!screen->AddSprite(s)) return false;
    return true;
}
}  // namespace

GGameSpriteLayer::~GGameSpriteLayer() {
    m_free.DeleteAll();
    m_used.DeleteAll();
    m_freeTransform.DeleteAll();
    m_usedTransform.DeleteAll();
}

// Without a screen, a sprite is only counted. The counts still decide positions once the pool is
// attached. With a screen, it is inserted at the end of this layer's run. The insert is refused
// and logged when the marker is not in the list or the list rejects it.
bool GGameSpriteLayer::Place(GSprite* sprite) {
    if (m_screen) {
        const int first = m_pool->RunStart();
        GClipArray* list = m_screen->GetClipArray();
        if (first < 0 || !list || !list->InsertAt(first + m_start + m_count, sprite)) {
            m_pool->LogRefused(m_index);
            return false;
        }
    }
    ++m_count;
    m_pool->ShiftStarts(m_index, 1);
    return true;
}

template <class Sprite>
Sprite* GGameSpriteLayer::Make() {
    Sprite* s = new (std::nothrow) Sprite;
    if (!s) return nullptr;
    // Only transform sprites get the pool's bitmap store.
    if constexpr (std::is_base_of<GTransformSprite, Sprite>::value) s->store = m_pool->Store();
    s->layer = this;
    // A sprite that could not be placed is deleted, so counts and the draw list stay in step.
    if (!Place(s)) {
        delete s;
        return nullptr;
    }
    return s;
}

GPoolSprite* GGameSpriteLayer::GetSprite() {
    return TakeSprite(m_free, m_used, [this] { return Make<GPoolSprite>(); });
}

GPoolTransformSprite* GGameSpriteLayer::GetTransformSprite() {
    return TakeSprite(m_freeTransform, m_usedTransform, [this] { return Make<GPoolTransformSprite>(); });
}

void GGameSpriteLayer::ReleaseSprite(GPoolSprite* sprite) { GiveBack(m_free, m_used, sprite); }

void GGameSpriteLayer::ReleaseTransformSprite(GPoolTransformSprite* sprite) {
    GiveBack(m_freeTransform, m_usedTransform, sprite);
}

template <class Sprite>
bool GGameSpriteLayer::ReserveInto(GPoolList<Sprite>& freeList, int n) {
    // Stops at the first failure. Sprites already made stay in the free list.
    for (int i = 0; i < n; ++i) {
        Sprite* s = Make<Sprite>();
        if (!s) return false;
        freeList.Append(s);
    }
    return true;
}

bool GGameSpriteLayer::Reserve(int n) { return ReserveInto(m_free, n); }

bool GGameSpriteLayer::ReserveTransform(int n) { return ReserveInto(m_freeTransform, n); }

bool GGameSpriteLayer::AppendAll(GScreen* screen) {
    // Each layer appends its used, free, used transform and free transform sprites in that order.
    // The first refusal stops the rest.
    m_screen = screen;
    return AppendList(screen, m_used) && AppendList(screen, m_free) && AppendList(screen, m_usedTransform) &&
           AppendList(screen, m_freeTransform);
}

// All or nothing: a failed layer deletes the pool, together with the layers made so far.
GGameSpritePool* GGameSpritePool::Create(int layerCount, const GSpriteBitmaps* store) {
    if (layerCount <= 0) return nullptr;
    GGameSpritePool* pool = new (std::nothrow) GGameSpritePool(store);
    if (!pool) return nullptr;
    for (int i = 0; i < layerCount; ++i) {
        GGameSpriteLayer* layer = new (std::nothrow) GGameSpriteLayer(i, pool);
        if (!layer || pool->m_layers.Append(layer) < 0) {
            delete layer;
            delete pool;
            return nullptr;
        }
    }
    return pool;
}

GGameSpritePool::~GGameSpritePool() {
    for (int i = 0; i < m_layers.Count(); ++i) delete m_layers.At(i);
}

// A null screen only forgets the screen in the pool and every layer, without touching the draw
// list. Otherwise the list must have room for the marker and every sprite. Returns the layer
// count, or 0 when there is no room.
int GGameSpritePool::Attach(GScreen* screen) {
    if (!screen) {
        m_screen = nullptr;
        for (int i = 0; i < m_layers.Count(); ++i) m_layers.At(i)->m_screen = nullptr;
        return m_layers.Count();
    }
    GClipArray* list = screen->GetClipArray();
    const int needed = RunLength();
    if (!list || list->Capacity() - list->Count() < needed) {
        if (m_log)
            m_log->Error("Game sprite pool: the draw list has no room for its %d sprites; not attached", needed);
        return 0;
    }
    m_screen = screen;
    screen->AddSprite(&m_marker);
    for (int i = 0; i < m_layers.Count(); ++i) m_layers.At(i)->AppendAll(screen);
    return m_layers.Count();
}

void GGameSpritePool::Detach() {
    if (!m_screen) return;
    GClipArray* list = m_screen->GetClipArray();
    const int first = RunStart();
    // RunStart is -1 or at least 1. A positive value means the marker was found, and the removal
    // starts at the marker itself.
    if (list && first > 0) list->RemoveRange(first - 1, RunLength());
    Attach(nullptr);
}

bool GGameSpritePool::Reserve(int layer, int n) {
    GGameSpriteLayer* l = Layer(layer);
    return l && l->Reserve(n);
}

bool GGameSpritePool::ReserveTransform(int layer, int n) {
    GGameSpriteLayer* l = Layer(layer);
    return l && l->ReserveTransform(n);
}

GPoolSprite* GGameSpritePool::GetSprite(int layer) {
    GGameSpriteLayer* l = Layer(layer);
    return l ? l->GetSprite() : nullptr;
}

GPoolTransformSprite* GGameSpritePool::GetTransformSprite(int layer) {
    GGameSpriteLayer* l = Layer(layer);
    return l ? l->GetTransformSprite() : nullptr;
}

void GGameSpritePool::ReleaseSprite(GPoolSprite* sprite) {
    // Sprites that are not handed out, or that belong to another pool, are ignored. Releasing the
    // same sprite twice therefore does nothing the second time.
    if (sprite && sprite->handedOut && sprite->layer && sprite->layer->m_pool == this)
        sprite->layer->ReleaseSprite(sprite);
}

void GGameSpritePool::ReleaseTransformSprite(GPoolTransformSprite* sprite) {
    if (sprite && sprite->handedOut && sprite->layer && sprite->layer->m_pool == this)
        sprite->layer->ReleaseTransformSprite(sprite);
}

int GGameSpritePool::RunLength() const {
    // The run begins at 1 to count the marker sprite.
    int n = 1;
    for (int i = 0; i < m_layers.Count(); ++i) n += m_layers.At(i)->m_count;
    return n;
}

int GGameSpritePool::RunStart() const {
    GClipArray* list = m_screen ? m_screen->GetClipArray() : nullptr;
    const int marker = list ? list->IndexOf(&m_marker) : -1;
    // The index just after the marker, or -1 when the pool has no screen, no list, or its marker
    // is missing.
    return marker < 0 ? -1 : marker + 1;
}

void GGameSpritePool::ShiftStarts(int layer, int n) {
    // Later layers start n positions further on, once a sprite was added to this layer.
    for (int i = layer + 1; i < m_layers.Count(); ++i) m_layers.At(i)->m_start += n;
}

void GGameSpritePool::LogRefused(int layer) {
    if (m_log) m_log->Error("Game sprite pool: the draw list refused a new sprite of layer %d", layer);
}
