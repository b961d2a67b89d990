/*
 * Tests the background control and its GStBackgroundAnimator. It checks which picture files
 * "ui/DataN.dat" load and with which load kind and draw mode, and that the control ignores the
 * pointer and the focus. It also checks how the animator takes and frees dynamic slots of the
 * root's bitmap store, how the lock affects visibility, and how PickImageNumber reads a list of
 * numbers. Most cases write one dialog holding a single BACKGROUND control, push it, inspect the
 * animator and remove the dialog again, which frees the slot.
 */
#include "gui/controls/GBackground.h"

#include <fstream>
#include <iterator>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "graphics/GImageLoaders.h"
#include "graphics/GSprite.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

// Every test picture is 16 x 8, so a correct load gives bounds of exactly this size.
constexpr int kWidth = 16, kHeight = 8;

class GBackgroundTest : public ControlsFixture {
protected:
    static void WriteDataFile(int number, const std::vector<uint8_t>& bytes) {
        std::ofstream out("ui/Data" + std::to_string(number) + ".dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> pixels(kWidth * kHeight * 3);
        // The byte wraps around: i = 40 gives 280, stored as 24. This gives every picture the same
        // varied content.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
        return pixels;
    }
    static std::string Background(const char* name, int id, const std::string& extra = "") {
        return "<Control Type=\"BACKGROUND\" Name=\"" + std::string(name) +
               "\"><Animator Class=\"GStBackgroundAnimator\" ID=\"" + std::to_string(id) + "\" " + extra +
               "/></Control>";
    }
    // The cast assumes the control was built with GStBackgroundAnimator, as Background() writes
    // it.
    GStBackgroundAnimator* Animator(GDialog* dialog, const char* name) {
        return static_cast<GStBackgroundAnimator*>(Control(dialog, name)->GetAnimator());
    }
    GDialog* Open(int id) {
        WriteDialog("bg.xml", "<Dialog>" + Background("bg", id) + "</Dialog>");
        return Push("bg.xml");
    }
};

TEST_F(GBackgroundTest, LoadsTgaThenJpmThenJpeg) {
    const std::vector<uint8_t> pixels = Pixels();
    const std::vector<uint8_t> mask(kWidth * kHeight, 0);
    std::vector<uint8_t> bytes;
    BuildTgaFile(pixels.data(), mask.data(), kWidth, kHeight, 32, &bytes);
    WriteDataFile(1, bytes);
    BuildTgaFile(pixels.data(), nullptr, kWidth, kHeight, 24, &bytes);
    WriteDataFile(2, bytes);
    ASSERT_TRUE(BuildJpmFile(pixels.data(), mask.data(), kWidth, kHeight, ScramblerKeys::kJpmImage, 90, &bytes));
    WriteDataFile(3, bytes);
    ASSERT_TRUE(BuildJpegDataFile(pixels.data(), kWidth, kHeight, 90, &bytes));
    WriteDataFile(4, bytes);
    // The same picture is scrambled with a key one above the JPM key, so it should fail to read
    // under the expected key.
    ASSERT_TRUE(BuildJpmFile(pixels.data(), mask.data(), kWidth, kHeight, uint8_t(ScramblerKeys::kJpmImage + 1), 90,
                             &bytes));
    WriteDataFile(5, bytes);
    // Four bytes that match none of the formats written above.
    WriteDataFile(6, {1, 2, 3, 4});

    struct Row {
        int id;
        int16_t kind;
        int drawMode;
    };
    // Each row gives a file number, the load kind expected, and the sprite draw mode expected
    // after a load. Rows 7 and -1 point at a missing file and at no number at all.
    const Row table[] = {
        {1, GStBackgroundAnimator::kLoadMasked, 3},  // 32-bit TGA
        {2, GStBackgroundAnimator::kLoadMasked, 7},  // 24-bit TGA: no alpha plane to mask with
        {3, GStBackgroundAnimator::kLoadMasked, 3},  // JPM
        {4, GStBackgroundAnimator::kLoadJpeg, 7},    // plain JPEG
        {5, GStBackgroundAnimator::kLoadNone, -1},   // JPM under another key
        {6, GStBackgroundAnimator::kLoadNone, -1},   // no known kind
        {7, GStBackgroundAnimator::kLoadNone, -1},   // no file
        {-1, GStBackgroundAnimator::kLoadNone, -1},  // no number
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        // A fresh dialog per row, removed at the end of the loop, so each row starts with its slot
        // freed.
        GDialog* dialog = Open(row.id);
        GStBackgroundAnimator* animator = Animator(dialog, "bg");
        EXPECT_EQ(animator->GetLoadKind(), row.kind);
        if (row.kind == GStBackgroundAnimator::kLoadNone) {
            EXPECT_EQ(animator->GetSlot(), -1);
            // Without a picture the bounds stay empty.
            EXPECT_EQ(animator->GetBounds().Width(), 0);
            // A picture named but not read leaves a line in the log.
            std::ifstream log(GDefaultHtmlLog::Instance().FileName());
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            const std::string line = "Background picture Data" + std::to_string(row.id) + ".dat in ui/ cannot be read";
            // A failed read logs a line only when a number was given: ids 5, 6 and 7 log, while id
            // -1 does not.
            EXPECT_EQ(text.find(line) != std::string::npos, row.id >= 0) << text;
        } else {
            ASSERT_GE(animator->GetSlot(), 0);
            // Dynamic slots are numbered after the store's fixed bitmaps: with N fixed bitmaps,
            // slot 0 is bitmap index N.
            EXPECT_EQ(animator->GetSprite()->BitmapIndex(), Store()->GetBitmapCount() + animator->GetSlot());
            EXPECT_EQ(animator->GetSprite()->drawMode, row.drawMode);
            EXPECT_EQ(animator->GetBounds().Width(), kWidth);
            EXPECT_EQ(animator->GetBounds().Height(), kHeight);
            EXPECT_TRUE(animator->GetSprite()->visible);
        }
        // Removes the dialog pushed for this row; it is the top one.
        app->RemoveDialogAt(int16_t(app->GetDialogCount() - 1));
    }
}

TEST_F(GBackgroundTest, IsNeverHitNorFocused) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildJpegDataFile(Pixels().data(), kWidth, kHeight, 90, &bytes));
    WriteDataFile(1, bytes);
    WriteDialog("h.xml", "<Dialog>" + Background("bg", 1) + "</Dialog>");
    GDialog* dialog = Push("h.xml");
    GBaseControl* background = Control(dialog, "bg");
    // The point is inside the picture, yet the dialog refuses the press and gives no focus,
    // because the background reports itself disabled.
    ASSERT_TRUE(background->HitTest(3, 3));
    dialog->OnMouseMove(3, 3);
    EXPECT_EQ(dialog->OnLButtonDown(3, 3), 0);
    dialog->OnLButtonUp(3, 3);
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusIndex(), -1);
    EXPECT_TRUE(background->IsDisabled());
    EXPECT_FALSE(background->IsStatePressed());
    // Disable and Unfocus must not hide the picture.
    background->Disable();
    background->Unfocus();
    EXPECT_TRUE(Animator(dialog, "bg")->GetSprite()->visible);
}

TEST_F(GBackgroundTest, SlotsAreFreedOnceAndNotExhaustedByRebuilds) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildJpegDataFile(Pixels().data(), kWidth, kHeight, 90, &bytes));
    WriteDataFile(1, bytes);
    int16_t firstSlot = -1;
    // Each removal frees the slot, so three rebuilds keep taking the same one instead of using up
    // the store.
    for (int round = 0; round < 3; ++round) {
        GDialog* dialog = Open(1);
        const int16_t slot = Animator(dialog, "bg")->GetSlot();
        if (round == 0) firstSlot = slot;
        EXPECT_EQ(slot, firstSlot);
        app->RemoveDialogAt(int16_t(app->GetDialogCount() - 1));
        EXPECT_EQ(Store()->GetBitmap(Store()->GetBitmapCount() + slot), nullptr);
    }

    GStBackgroundAnimator a, b;
    a.Setup(Store(), 1, "ui/");
    const int16_t slot = a.GetSlot();
    a.ReleaseImage();
    b.Setup(Store(), 1, "ui/");
    ASSERT_EQ(b.GetSlot(), slot);  // the freed slot is taken again
    // A second release by a must not free the slot that b now holds under the same number.
    a.ReleaseImage();
    EXPECT_NE(Store()->GetBitmap(Store()->GetBitmapCount() + slot), nullptr);
    // After the release a's sprite points at no bitmap.
    EXPECT_EQ(a.GetSprite()->BitmapIndex(), -1);
}

// A picture loaded over another takes a new slot before the old one goes,
// so the sprite's frame changes and the renderer redraws the whole picture.
TEST_F(GBackgroundTest, LoadingAnotherPictureChangesTheFrameAndFreesTheOldSlot) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildJpegDataFile(Pixels().data(), kWidth, kHeight, 90, &bytes));
    WriteDataFile(1, bytes);
    WriteDataFile(2, bytes);
    GStBackgroundAnimator a;
    a.Setup(Store(), 1, "ui/");
    const int16_t first = a.GetSlot();
    ASSERT_GE(first, 0);
    // The new slot is taken while the old one is still held, so the two numbers differ; the old
    // slot is freed only afterwards.
    ASSERT_EQ(a.LoadImage(2, "ui/"), 1);
    EXPECT_NE(a.GetSlot(), first);
    EXPECT_EQ(a.GetSprite()->BitmapIndex(), Store()->GetBitmapCount() + a.GetSlot());
    EXPECT_EQ(Store()->GetBitmap(Store()->GetBitmapCount() + first), nullptr);
    // A picture that cannot be read leaves none, and no slot held.
    const int16_t second = a.GetSlot();
    // File 9 does not exist. The load answers 0, frees the slot held until then and leaves the
    // sprite without a bitmap.
    EXPECT_EQ(a.LoadImage(9, "ui/"), 0);
    EXPECT_EQ(a.GetSlot(), -1);
    EXPECT_EQ(a.GetSprite()->BitmapIndex(), -1);
    EXPECT_EQ(Store()->GetBitmap(Store()->GetBitmapCount() + second), nullptr);
}

TEST_F(GBackgroundTest, TheLockDoesNotHoldItsLooksBack) {
    GStBackgroundAnimator animator;
    animator.SetLock(1);
    // Unlike TestAnimator, this animator accepts state changes while locked, and visibility
    // follows the state.
    animator.SetAnimState(kLabelShown);
    EXPECT_EQ(animator.GetAnimState(), kLabelShown);
    EXPECT_TRUE(animator.GetSprite()->visible);
    animator.SetAnimState(kLabelDisappear);
    EXPECT_FALSE(animator.GetSprite()->visible);
}

TEST_F(GBackgroundTest, CfgListsPickOneNumber) {
    GRandom random;
    random.SetSeed(7);
    // An empty list and "-1" both give -1, and spaces around a number are ignored.
    EXPECT_EQ(PickImageNumber("", &random), -1);
    EXPECT_EQ(PickImageNumber("-1", &random), -1);
    EXPECT_EQ(PickImageNumber(" 12 ", &random), 12);
    // Without a random source the first number of the list is taken.
    EXPECT_EQ(PickImageNumber("3,7,9", nullptr), 3);
    for (int i = 0; i < 20; ++i) {
        // Spaces after commas are allowed, and every pick is one of the listed numbers.
        const int picked = PickImageNumber("3, 7,9", &random);
        EXPECT_TRUE(picked == 3 || picked == 7 || picked == 9) << picked;
    }
}

}  // namespace
