/*
 * Places a rectangle relative to another by working out every candidate x and y first, then
 * letting the mode pick which ones to apply.
 */
#include "core/GRect.h"

namespace {
// The start that centres size between the inclusive edges a and b.
int Centred(int a, int b, int size) { return (a + b - size + 1) / 2; }
}  // namespace

void GRect::AlignTo(const GRect& other, int mode, int offset) {
    const int w = Width(), h = Height();
    int x = left, y = top;
    const bool inside = offset >= 0;
    const int d = inside ? offset : -offset;
    // Each edge of other, inside or outside it.
    const int atLeft = inside ? other.left + d : other.left - d - w + 1;
    const int atRight = inside ? other.right - d - w + 1 : other.right + d;
    const int atTop = inside ? other.top + d : other.top - d - h + 1;
    const int atBottom = inside ? other.bottom - d - h + 1 : other.bottom + d;
    // An odd leftover goes to the far side: edges 0 and 9 with size 3 give (0 + 9 - 3 + 1) / 2 =
    // 3, so the rectangle covers 3..5.
    const int midX = Centred(other.left, other.right, w), midY = Centred(other.top, other.bottom, h);
    switch (mode) {
        case 1: x = midX, y = midY; break;
        case 10: y = midY; break;
        case 11: x = midX; break;
        case 0: x = atLeft, y = atTop; break;
        case 2: x = atRight, y = atTop; break;
        case 3: x = atLeft, y = atBottom; break;
        case 4: x = atRight, y = atBottom; break;
        case 6: x = midX, y = atTop; break;
        case 7: x = midX, y = atBottom; break;
        case 8: x = atLeft, y = midY; break;
        case 9: x = atRight, y = midY; break;
        case 12: x = atLeft; break;
        case 13: x = atRight; break;
        case 14: y = atTop; break;
        case 15: y = atBottom; break;
        // Unknown modes, such as 5, return before SetPosSize, so the rectangle keeps its edges.
        default: return;
    }
    SetPosSize(x, y, w, h);
}
