#include "graphics/GSpriteLayer.h"

#include "graphics/GScreen.h"
#include "graphics/GSprite.h"

namespace {

// Quicksort of lo..hi (inclusive) with the pivot at hi; 'at' gives the
// element slot of an index. The exchanges of the partition mark the two
// sprites involved; the final exchange with the pivot marks none.
template <class At>
void QuickSort(At&& at, int lo, int hi, GSpriteComparator& comparator) {
    if (lo >= hi) return;
    GSprite* const pivot = at(hi);
    int i = lo - 1, j = hi;
    for (;;) {
        do {
            ++i;
        } while (comparator.Compare(at(i), pivot) < 0 && i != hi);
        do {
            --j;
        } while (comparator.Compare(pivot, at(j)) < 0 && j != lo);
        if (i >= j) break;
        GSprite* const t = at(i);
        at(i) = at(j);
        at(j) = t;
        at(i)->prevX = GFixed::FromRaw(-256);
        at(j)->prevY = GFixed::FromRaw(-256);
    }
    GSprite* const t = at(i);
    at(i) = at(hi);
    at(hi) = t;
    if (lo < i) QuickSort(at, lo, i - 1, comparator);
    if (i < hi) QuickSort(at, i + 1, hi, comparator);
}

}  // namespace

void GSpriteLayer::ListChanged() { m_screen->OnSpriteListChanged(0, 0, 0); }

void GSpriteLayer::Attach(GScreen* screen) {
    if (m_screen || !screen) return;
    m_screen = screen;
    m_first = screen->GetClipArray()->Count();
    for (GSprite* sprite : m_sprites) screen->AddSprite(sprite);
    ListChanged();
}

void GSpriteLayer::RemoveRun() {
    if (!Bound()) return;
    m_screen->GetClipArray()->RemoveRange(m_first, int(m_sprites.Count()));
    ListChanged();
}

void GSpriteLayer::Clear() {
    RemoveRun();
    m_sprites.Clear();
}

void GSpriteLayer::UpdateFirstIndex() {
    if (!Bound() || m_sprites.IsEmpty()) return;
    m_first = int16_t(m_screen->GetClipArray()->IndexOf(m_sprites[0]));
}

void GSpriteLayer::Add(GSprite* sprite) {
    if (!sprite) return;
    m_sprites.Add(sprite);
    if (!Bound()) return;
    // The end of the run; after RemoveRun the layer's other sprites are no
    // longer in the list, and the end of the list is as far as it goes.
    GClipArray* list = m_screen->GetClipArray();
    int at = m_first + int(m_sprites.Count()) - 1;
    if (at > list->Count()) at = list->Count();
    list->InsertAt(at, sprite);
    ListChanged();
}

void GSpriteLayer::Remove(GSprite* sprite) {
    const int index = m_sprites.IndexOf(sprite);
    if (index >= 0) m_sprites.RemoveRange(uint32_t(index), 1);
    if (!Bound()) return;
    GClipArray* list = m_screen->GetClipArray();
    const int at = list->IndexOf(sprite);
    if (at >= 0) list->RemoveRange(at, 1);
    ListChanged();
}

void GSpriteLayer::Sort(GSpriteComparator* comparator) {
    if (m_sprites.IsEmpty()) return;
    GSpriteComparator& c = comparator ? *comparator : m_comparator;
    const int last = int(m_sprites.Count()) - 1;
    SortRange(0, last, c);
    if (Bound()) SortListRange(m_first, m_first + last, c);
}

void GSpriteLayer::SortRange(int lo, int hi, GSpriteComparator& comparator) {
    QuickSort([this](int i) -> GSprite*& { return m_sprites[uint32_t(i)]; }, lo, hi, comparator);
}

void GSpriteLayer::SortListRange(int lo, int hi, GSpriteComparator& comparator) {
    GClipArray* list = m_screen->GetClipArray();
    QuickSort([list](int i) -> GSprite*& { return *list->At(i); }, lo, hi, comparator);
}
