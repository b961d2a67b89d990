#include "graphics/GFill.h"

#include <gtest/gtest.h>

#include <set>

#include "BlitTestSupport.h"

using blittest::Target;

namespace {

// The pixels of t that differ from 0, as (x, y) pairs.
std::set<std::pair<int, int>> Painted(Target& t) {
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (t.At(x, y)[0] | t.At(x, y)[1] | t.At(x, y)[2]) painted.insert({x, y});
    return painted;
}

std::set<std::pair<int, int>> Span(int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> s;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) s.insert({x, y});
    return s;
}

}  // namespace

TEST(GFill, FillRectClipsToImage) {
    Target t(6, 4);
    FillRect(t, 0xFF123456, GRect(2, 1, 3, 1));
    EXPECT_EQ(Span(2, 1, 3, 1), Painted(t));
    EXPECT_EQ(0x56, t.At(2, 1)[0]);
    EXPECT_EQ(0x34, t.At(2, 1)[1]);
    EXPECT_EQ(0x12, t.At(2, 1)[2]);

    Target all(6, 4), none(6, 4);
    FillRect(all, 0x010101, GRect(-5, -5, 100, 100));
    EXPECT_EQ(Span(0, 0, 5, 3), Painted(all));
    FillRect(none, 0x010101, GRect(6, 0, 9, 3));
    FillRect(none, 0x010101, GRect(3, 0, 2, 3));
    FillRect(none, 0x010101, GRect(-9, -9, -1, 20));
    EXPECT_TRUE(Painted(none).empty());
    Target original(6, 4);
    EXPECT_TRUE(all.FramesEqual(original));
}

TEST(GFill, Lines) {
    struct Case {
        int x1, y1, x2, y2;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {5, 7, 2, 7, Span(2, 7, 5, 7)},      {3, 9, 3, 4, Span(3, 4, 3, 9)},
        {0, 0, 3, 3, {}},                    {4, 4, 4, 4, Span(4, 4, 4, 4)},
        {-5, 2, 30, 2, Span(0, 2, 11, 2)},   {1, -3, 1, 40, Span(1, 0, 1, 9)},
        {-5, -1, 30, -1, {}},                {12, 0, 12, 9, {}},
        {70000, 3, 65536 + 2, 3, Span(2, 3, 11, 3)},  // low 16 bits: 4464 and 2
    };
    for (const Case& c : cases) {
        Target t(12, 10);
        DrawLine(t, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
        EXPECT_EQ(c.expected, Painted(t)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_TRUE(t.FramesEqual(Target(12, 10)));
    }
}

TEST(GFill, LinesClipped) {
    const GRect clip(2, 2, 5, 5);
    struct Case {
        int x1, y1, x2, y2;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {3, 0, 3, 9, Span(3, 2, 3, 5)}, {7, 0, 7, 9, {}},   {0, 1, 9, 1, {}},
        {9, 4, 0, 4, Span(2, 4, 5, 4)}, {0, 0, 5, 5, {}},   {4, 3, 4, 3, Span(4, 3, 4, 3)},
    };
    for (const Case& c : cases) {
        Target t(12, 10);
        DrawLineClipped(t, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF, clip);
        EXPECT_EQ(c.expected, Painted(t)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    // A clip reaching past the image still keeps the line inside it.
    Target t(12, 10);
    DrawLineClipped(t, -4, 9, 40, 9, 0xFFFFFF, GRect(-10, -10, 100, 100));
    EXPECT_EQ(Span(0, 9, 11, 9), Painted(t));
    EXPECT_TRUE(t.FramesEqual(Target(12, 10)));
}
