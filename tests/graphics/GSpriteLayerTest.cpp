#include <gtest/gtest.h>

#include <vector>

#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "graphics/GSpriteLayer.h"

namespace {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Attach(nullptr, nullptr, &list, &dirty);
        for (int i = 0; i < 8; ++i) {
            s[i].x = GFixed(i);  // the sort key below
            s[i].prevX = GFixed(50);
            s[i].prevY = GFixed(50);
        }
    }
    std::vector<GSprite*> List() const {
        std::vector<GSprite*> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(*list.At(i));
        return out;
    }
    std::vector<GSprite*> Layer() const {
        return std::vector<GSprite*>(layer.Sprites().begin(), layer.Sprites().end());
    }

    GClipArray list{32};
    GRectArray dirty{32};
    GScreen screen;
    GSpriteLayer layer;
    GSprite s[8];
};

TEST_F(LayerTest, AttachAddRemove) {
    screen.AddSprite(&s[0]);
    layer.Attach(&screen);  // empty: bound at the list's end
    EXPECT_EQ(1, layer.FirstIndex());
    screen.AddSprite(&s[1]);  // someone else's sprite above the run
    layer.Add(&s[2]);
    layer.Add(&s[3]);
    EXPECT_EQ((std::vector<GSprite*>{&s[0], &s[2], &s[3], &s[1]}), List());

    GScreen other;
    layer.Attach(&other);  // ignored
    EXPECT_EQ(&screen, layer.Screen());

    layer.Clear();  // the binding stays
    EXPECT_EQ((std::vector<GSprite*>{&s[0], &s[1]}), List());
    EXPECT_EQ(1, layer.FirstIndex());
    layer.Add(&s[4]);
    EXPECT_EQ((std::vector<GSprite*>{&s[0], &s[4], &s[1]}), List());

    layer.Remove(&s[0]);  // not in the layer, but in the list
    EXPECT_EQ((std::vector<GSprite*>{&s[4], &s[1]}), List());
    layer.UpdateFirstIndex();
    EXPECT_EQ(0, layer.FirstIndex());

    layer.RemoveRun();  // the layer keeps s[4]; a sprite added now goes no further than the list's end
    layer.Add(&s[5]);
    EXPECT_EQ((std::vector<GSprite*>{&s[1], &s[5]}), List());
}

TEST_F(LayerTest, AttachAppendsTheLayersSprites) {
    layer.Add(&s[5]);
    layer.Add(&s[6]);
    screen.AddSprite(&s[0]);
    layer.Attach(&screen);
    EXPECT_EQ((std::vector<GSprite*>{&s[0], &s[5], &s[6]}), List());
}

// With every pair equal, the partition of [a, b, c, d] exchanges a and c
// once (marking c's x and a's y); the pivot exchanges mark nothing.
TEST_F(LayerTest, DefaultSortMarksExactlyTheExchangedSprites) {
    screen.AddSprite(&s[7]);
    layer.Attach(&screen);
    for (int i = 0; i < 4; ++i) layer.Add(&s[i]);
    layer.Sort(nullptr);
    const std::vector<GSprite*> sorted{&s[2], &s[3], &s[1], &s[0]};
    EXPECT_EQ(sorted, Layer());
    EXPECT_EQ((std::vector<GSprite*>{&s[7], &s[2], &s[3], &s[1], &s[0]}), List());
    const int markedX[8] = {0, 0, 1, 0, 0, 0, 0, 0}, markedY[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(markedX[i] ? -256 : 50 * 256, s[i].prevX.Raw()) << i;
        EXPECT_EQ(markedY[i] ? -256 : 50 * 256, s[i].prevY.Raw()) << i;
    }
}

TEST_F(LayerTest, SortByKeyKeepsTheRunContiguous) {
    struct ByX : GSpriteComparator {
        int Compare(const GSprite* a, const GSprite* b) override { return a->x.Raw() - b->x.Raw(); }
    } byX;
    screen.AddSprite(&s[7]);
    layer.Attach(&screen);
    for (int i : {4, 0, 6, 2, 5, 1, 3}) layer.Add(&s[i]);
    screen.AddSprite(&s[7]);  // a sprite above the run stays there
    layer.Sort(&byX);
    std::vector<GSprite*> expected{&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]};
    EXPECT_EQ(expected, Layer());
    expected.insert(expected.begin(), &s[7]);
    expected.push_back(&s[7]);
    EXPECT_EQ(expected, List());
}

}  // namespace
