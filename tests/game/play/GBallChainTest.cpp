#include <gtest/gtest.h>

#include <vector>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GColorGenerator.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/FieldTestSupport.h"
#include "game/play/LevelTestSupport.h"

namespace {

// A path along y = 100 from x = 0: the queue segment [0, 100), a segment
// [100, 300) in layer group 1, and the hole's segment [300, 350) in group 2.
class BallChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build();
        AddSegment(0, 100, 0);
        AddSegment(100, 200, 1);
        AddSegment(300, 50, 2);
        GArray<int32_t> colours, probabilities;
        for (int c = 0; c < 4; ++c) {
            colours.Add(c);
            probabilities.Add(50);
        }
        counts.Setup(colours, probabilities, 2);
        chain.SetColorCounts(&counts);
    }
    void AddSegment(float start, float length, uint32_t group) {
        auto* s = new GPathSegment;
        s->startX = start;
        s->startY = 100;
        s->dirX = 1;
        s->dirY = 0;
        s->length = length;
        s->startDistance = start;
        s->layerGroup = group;
        chain.AddSegment(s);
    }
    GBall* NewBall(int colour = 0) {
        GBall* b = world.factory.CreateBall(colour, 0, chain.FirstSegment(), 0, 1);
        b->SetVisible(1);
        counts.AddBall(colour, 0);
        return b;
    }
    // Queues n balls and pushes the tail so that the head stands at d.
    std::vector<GBall*> Queue(int n, float headAt) {
        std::vector<GBall*> balls;
        for (int i = 0; i < n; ++i) {
            balls.push_back(NewBall(i % 4));
            chain.AddAtBack(balls.back());
        }
        chain.Push(&world.factory, chain.Tail(), headAt - chain.Head()->distance);
        return balls;
    }
    std::vector<float> Distances() const {
        std::vector<float> d;
        for (GBall* b = chain.Tail(); b; b = b->next) d.push_back(b->distance);
        return d;
    }
    // Links from both ends agree with each other and with the count.
    void ExpectConsistent() const {
        int forward = 0, backward = 0;
        for (GBall* b = chain.Tail(); b; b = b->next, ++forward) {
            if (b->next) {
                EXPECT_EQ(b->next->prev, b);
            }
        }
        for (GBall* b = chain.Head(); b; b = b->prev) ++backward;
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(forward, chain.CountBalls());
    }

    FieldTest::World world;
    GColorGenerator counts;
    GBallChain chain;
};

TEST_F(BallChainTest, SegmentAtCoversEachDistanceOnce) {
    const struct {
        float d;
        int segment;  // index, -1 for none
    } cases[] = {{-0.001f, -1}, {0, 0}, {99.99f, 0}, {100, 1}, {299.99f, 1}, {300, 2}, {349.99f, 2}, {350, -1}, {400, -1}};
    std::vector<GPathSegment*> segments;
    for (GPathSegment* s = chain.FirstSegment(); s; s = s->next) {
        EXPECT_EQ(s->chain, &chain);
        segments.push_back(s);
    }
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(chain.LastSegment(), segments[2]);
    for (const auto& c : cases)
        EXPECT_EQ(chain.SegmentAt(c.d), c.segment < 0 ? nullptr : segments[size_t(c.segment)]) << c.d;
}

TEST_F(BallChainTest, QueueingAtTheBack) {
    GBall* first = NewBall();
    chain.AddAtBack(first);
    EXPECT_FLOAT_EQ(first->distance, 85);  // one radius before the first segment's end
    EXPECT_FLOAT_EQ(first->x, 85);
    EXPECT_EQ(first->coverList, &chain.Cover());
    GBall* second = NewBall();
    second->radius = 10;
    chain.AddAtBack(second);
    EXPECT_FLOAT_EQ(second->distance, 60);
    EXPECT_FLOAT_EQ(second->x, 60);
    EXPECT_EQ(chain.Tail(), second);
    EXPECT_EQ(chain.Head(), first);
    // Far enough back the queue runs into negative distances.
    for (int i = 0; i < 4; ++i) chain.AddAtBack(NewBall());
    EXPECT_FLOAT_EQ(chain.Tail()->distance, -55);
    EXPECT_EQ(chain.Tail()->segment, chain.FirstSegment());
    ExpectConsistent();
}

TEST_F(BallChainTest, BallQueuedBehindATailThatLeftTheFirstSegment) {
    // Tail far ahead: the new ball waits one radius before the first
    // segment's end. Tail just past it: one touching distance behind.
    const struct {
        float tailAt, expected;
    } cases[] = {{250, 85}, {110, 80}};
    for (const auto& c : cases) {
        GBallChain path;
        for (GPathSegment* s = chain.FirstSegment(); s; s = s->next) {
            auto* copy = new GPathSegment(*s);
            path.AddSegment(copy);
        }
        GBall* tail = NewBall();
        path.AddAtBack(tail);
        path.Push(&world.factory, tail, c.tailAt - tail->distance);
        ASSERT_NE(tail->segment, path.FirstSegment());
        GBall* queued = NewBall();
        path.AddAtBack(queued);
        EXPECT_FLOAT_EQ(queued->distance, c.expected) << c.tailAt;
        EXPECT_FLOAT_EQ(queued->x, c.expected) << c.tailAt;
        EXPECT_EQ(queued->segment, path.FirstSegment());
    }
}

TEST_F(BallChainTest, PushMovesTheTouchingRunAndStopsAtAGap) {
    Queue(3, 200);  // 140, 170, 200
    GBall* ahead = NewBall();
    ASSERT_EQ(chain.InsertAfter(chain.Head(), ahead), 1);
    chain.Push(&world.factory, ahead, 40);  // 270: a gap of 40 behind it
    ASSERT_EQ(chain.FindGap(), ahead);
    chain.Push(&world.factory, chain.Tail(), 10);
    const std::vector<float> expected = {150, 180, 210, 270};
    EXPECT_EQ(Distances(), expected);
    // The run crossed into the group-1 segment and took its layer group.
    EXPECT_EQ(chain.Tail()->segment, chain.FirstSegment()->next);
    EXPECT_EQ(chain.Tail()->LayerGroup(), 1);
    EXPECT_FLOAT_EQ(chain.Tail()->x, 150);
    ExpectConsistent();
}

TEST_F(BallChainTest, PushIntoTheHoleHidesAndPastThePathReleases) {
    std::vector<GBall*> balls = Queue(2, 290);  // 260, 290
    chain.Push(&world.factory, chain.Tail(), 20);  // 280, 310: the head is in the hole's segment
    GBall* head = chain.Head();
    EXPECT_EQ(head->segment, chain.LastSegment());
    EXPECT_EQ(head->LayerGroup(), 2);
    EXPECT_EQ(head->Sprite(GBall::kBody)->visible, 0);
    EXPECT_EQ(balls[1]->Sprite(GBall::kBody)->visible, 1);
    // Exactly at the path's end the ball stays; the hand-over takes the end.
    chain.Push(&world.factory, head, 40);
    EXPECT_EQ(chain.Head(), head);
    EXPECT_FLOAT_EQ(head->distance, 350);
    const int live = world.factory.LiveCount();
    chain.Push(&world.factory, head, 0.5f);
    EXPECT_EQ(chain.CountBalls(), 1);
    EXPECT_EQ(world.factory.LiveCount(), live - 1);
    EXPECT_EQ(counts.BallsOnField(), 1);
    ExpectConsistent();
}

TEST_F(BallChainTest, PullStopsAtTheBallBehindAndReleasesBeforeTheStart) {
    Queue(2, 100);  // 70, 100
    GBall* ahead = NewBall();
    ASSERT_EQ(chain.InsertAfter(chain.Head(), ahead), 1);  // 130
    GBall* front = NewBall();
    ASSERT_EQ(chain.InsertAfter(ahead, front), 1);  // 160
    chain.Push(&world.factory, ahead, 20);            // 150, 180: a gap of 20
    chain.Pull(&world.factory, front, 50);            // only as far as the ball behind
    std::vector<float> expected = {70, 100, 150, 180};
    EXPECT_EQ(Distances(), expected);
    chain.Pull(&world.factory, ahead, 50);            // limited to the gap: 20
    expected = {70, 100, 130, 160};
    EXPECT_EQ(Distances(), expected);
    // The tail has nothing behind it: pulled before the path's start it
    // leaves the path; the run ahead of it moves with it.
    chain.Pull(&world.factory, chain.Tail(), 80);
    expected = {20, 50, 80};
    EXPECT_EQ(Distances(), expected);
    EXPECT_EQ(counts.BallsOnField(), 3);
    ExpectConsistent();
}

TEST_F(BallChainTest, CloseGapByMoreThanTheGapLeavesNoOverlap) {
    Queue(2, 200);  // 170, 200
    GBall* a = NewBall();
    ASSERT_EQ(chain.InsertAfter(chain.Head(), a), 1);
    GBall* b = NewBall();
    ASSERT_EQ(chain.InsertAfter(a, b), 1);
    chain.Push(&world.factory, a, 12);  // 242, 272: a gap of 12
    ASSERT_EQ(chain.FindGap(), a);
    chain.CloseGap(&world.factory, a, 5);  // part of the way
    std::vector<float> expected = {170, 200, 237, 267};
    EXPECT_EQ(Distances(), expected);
    chain.CloseGap(&world.factory, a, 50);  // more than the gap left
    expected = {170, 200, 230, 260};
    EXPECT_EQ(Distances(), expected);
    EXPECT_EQ(chain.FindGap(), nullptr);
}

TEST_F(BallChainTest, InsertOnEitherSideAcrossSegments) {
    Queue(2, 110);  // 80 on the first segment, 110 on the second
    GBall* tail = chain.Tail();
    GBall* before = NewBall();
    before->tier = 2;
    ASSERT_EQ(chain.InsertBefore(tail, before), 1);
    EXPECT_EQ(chain.Tail(), before);
    EXPECT_FLOAT_EQ(before->distance, 50);
    EXPECT_EQ(before->Tier(), 2);  // the tier stays
    GBall* after = NewBall();
    ASSERT_EQ(chain.InsertAfter(tail, after), 1);  // 110, handed to the second segment
    EXPECT_EQ(after->segment, chain.FirstSegment()->next);
    EXPECT_EQ(after->LayerGroup(), 1);
    EXPECT_EQ(tail->next, after);
    EXPECT_EQ(after->next, chain.Head());
    ExpectConsistent();

    // A target off the path, past its end or before its start, changes
    // nothing.
    chain.Push(&world.factory, chain.Head(), 340 - chain.Head()->distance);
    GBall* shot = NewBall();
    EXPECT_EQ(chain.InsertAfter(chain.Head(), shot), 0);
    EXPECT_EQ(shot->prev, nullptr);
    EXPECT_EQ(chain.CountBalls(), 4);
    GBall* queued = NewBall();
    chain.AddAtBack(queued);  // 20
    EXPECT_EQ(chain.InsertBefore(queued, shot), 0);
    EXPECT_EQ(chain.Tail(), queued);
    ExpectConsistent();
}

TEST_F(BallChainTest, UnlinkTwiceAndForeignBalls) {
    std::vector<GBall*> balls = Queue(3, 200);
    GBall* head = chain.RemoveFront();
    EXPECT_EQ(head, balls[0]);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_EQ(chain.Head(), balls[1]);
    // A ball unlinked already is not unlinked again: the list stays whole.
    EXPECT_EQ(chain.Unlink(head), nullptr);
    EXPECT_EQ(chain.CountBalls(), 2);
    GBall* middle = chain.Unlink(balls[1]);
    EXPECT_EQ(middle, balls[1]);
    EXPECT_EQ(middle->next, nullptr);
    EXPECT_EQ(middle->prev, nullptr);
    EXPECT_EQ(chain.Unlink(middle), nullptr);
    EXPECT_EQ(chain.Head(), balls[2]);
    EXPECT_EQ(chain.Tail(), balls[2]);
    // A ball of another chain, and one in no chain.
    GBallChain other;
    other.AddSegment(new GPathSegment(*chain.FirstSegment()));
    GBall* stranger = NewBall();
    other.AddAtBack(stranger);
    EXPECT_EQ(chain.Unlink(stranger), nullptr);
    EXPECT_EQ(other.Tail(), stranger);
    EXPECT_EQ(chain.Unlink(NewBall()), nullptr);
    EXPECT_EQ(chain.Unlink(chain.Tail()), balls[2]);
    EXPECT_EQ(chain.Tail(), nullptr);
    EXPECT_EQ(chain.Head(), nullptr);
    EXPECT_EQ(chain.RemoveFront(), nullptr);
}

TEST_F(BallChainTest, PredatorStartsInTheHoleSegmentAndRunsBack) {
    GBall* predator = NewBall();
    chain.SetPredator(predator);
    EXPECT_EQ(chain.Predator(), predator);
    EXPECT_EQ(predator->prev, nullptr);
    EXPECT_FLOAT_EQ(predator->distance, 390);  // six radii past the last segment's start
    EXPECT_FLOAT_EQ(predator->x, 390);
    EXPECT_EQ(predator->segment, chain.LastSegment());
    EXPECT_EQ(predator->coverList, &chain.Cover());
    chain.MovePredator(predator, 100);  // 290: onto the segment before
    EXPECT_FLOAT_EQ(predator->distance, 290);
    EXPECT_EQ(predator->segment, chain.FirstSegment()->next);
    chain.MovePredator(predator, 300);  // before the path's start: it stays
    EXPECT_FLOAT_EQ(predator->distance, 290);
    EXPECT_EQ(chain.CountBalls(), 0);

    // On a very short path, at most the last segment's start distance.
    GBallChain shortPath;
    auto* first = new GPathSegment(*chain.FirstSegment());
    first->length = 40;
    auto* last = new GPathSegment(*chain.LastSegment());
    last->startX = last->startDistance = 40;
    shortPath.AddSegment(first);
    shortPath.AddSegment(last);
    GBall* small = NewBall();
    shortPath.SetPredator(small);
    EXPECT_FLOAT_EQ(small->distance, 80);
    EXPECT_FLOAT_EQ(small->x, 80);
    shortPath.SetPredator(nullptr);
    EXPECT_EQ(shortPath.Predator(), nullptr);
}

TEST(PathSegmentTest, ReadsItsValuesInFileOrder) {
    GFieldFile file = LevelTest::SampleField();
    GFieldSegment& s = file.paths[1].segments[1];
    s.startX = 12.5f, s.startY = -3, s.group = 2, s.length = 77, s.startDistance = 100, s.rollKind = 4;
    const std::vector<uint8_t> bytes = LevelTest::FieldBytes(file);
    GLevelList list;
    GLevelData level(&list);
    ASSERT_TRUE(level.SetFieldData(bytes.data(), bytes.size(), "sample"));
    // The second path's second segment starts after the holes, the path
    // count, the first path and the second path's count and first segment.
    level.SetReadPosition(4 + 2 * 16 + 4 + (4 + 3 * 32 + 8) + 4 + 32);
    GPathSegment segment;
    segment.Read(level);
    EXPECT_FLOAT_EQ(segment.startX, 12.5f);
    EXPECT_FLOAT_EQ(segment.startY, -3);
    EXPECT_EQ(segment.layerGroup, 2u);
    EXPECT_FLOAT_EQ(segment.length, 77);
    EXPECT_FLOAT_EQ(segment.startDistance, 100);
    EXPECT_FLOAT_EQ(segment.dirX, 0.6f);
    EXPECT_FLOAT_EQ(segment.dirY, 0.8f);
    EXPECT_EQ(segment.rollKind, 4u);
}

}  // namespace
