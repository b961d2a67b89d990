#include "game/play/GBarrier.h"

#include "game/play/FieldObjectTestSupport.h"

namespace {

using BarrierTest = FieldObjectTest;

TEST_F(BarrierTest, ReadsBoxOutlineAndTrianglesInFileOrder) {
    GFieldFile field = LevelTest::SampleField();
    GFieldBarrier second;
    second.left = -5, second.top = 1, second.right = 2, second.bottom = 3;
    second.points = {{-32768, 32767}};
    field.barriers.push_back(second);
    GLevelData* level = LoadLevel(LevelConfig("<holes><hole/><hole/></holes>"), field);
    // Past the holes and paths, to the barrier count.
    GFieldFile before = field;
    before.barriers.clear();
    before.shooter = GFieldShooter();
    // That file ends with the barrier count, the shooter flag and place count.
    const size_t skip = LevelTest::FieldBytes(before).size() - 4 - 4 - 4;
    level->SetReadPosition(uint32_t(skip));
    uint32_t count = 0;
    level->ReadBytes(&count, 4);
    ASSERT_EQ(count, 2u);
    GBarrier barriers[2];
    barriers[0].chest = reinterpret_cast<GChest*>(&count);
    for (GBarrier& b : barriers) EXPECT_TRUE(b.Read(level));
    EXPECT_EQ(barriers[0].chest, nullptr);
    EXPECT_EQ(barriers[0].left, 300);
    EXPECT_EQ(barriers[0].bottom, 300);
    EXPECT_EQ(barriers[0].reserved[1], 9u);
    ASSERT_EQ(barriers[0].outline.Count(), 3u);
    EXPECT_EQ(barriers[0].outline[1].x, 350.0f);
    EXPECT_EQ(barriers[0].outline[1].y, 200.0f);
    ASSERT_EQ(barriers[0].triangles.Count(), 1u);
    EXPECT_EQ(barriers[0].triangles[0].v[5], 300.0f);
    EXPECT_EQ(barriers[1].left, -5);
    ASSERT_EQ(barriers[1].outline.Count(), 1u);
    EXPECT_EQ(barriers[1].outline[0].x, -32768.0f);
    EXPECT_EQ(barriers[1].triangles.Count(), 0u);
    // The shooter section follows: its main place flag.
    uint32_t flag = 0;
    level->ReadBytes(&flag, 4);
    EXPECT_EQ(flag, 1u);
    // Read again at the file's end, a barrier is empty.
    level->SetReadPosition(level->GetFieldDataSize());
    EXPECT_TRUE(barriers[0].Read(level));
    EXPECT_EQ(barriers[0].outline.Count(), 0u);
    EXPECT_EQ(barriers[0].left, 0);
}

}  // namespace
