#pragma once
// The controls fixture with a strip font "Small" in the root's strip font
// manager, the pictures of the legacy demo layout and cfg datasets written
// scrambled into the interface folder.
#include <cstring>
#include <memory>
#include <string>

#include "core/GCfg.h"
#include "core/GDibImage.h"
#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "graphics/GFill.h"
#include "gui/controls/GOldControls.h"
#include "gui/fonts/GOldFont.h"
#include "tests/gui/controls/ControlsFixture.h"
#include "support/PictureHash.h"

namespace ctltest {

inline GCfgNode ParseCfg(std::string text) {
    GCfgNode node;
    EXPECT_EQ(node.ParseBuffer(text.data(), uint32_t(text.size())), 1) << text;
    return node;
}

// Counts the reports a container sends its owner.
class CountingSink : public GControlEventSink {
public:
    int OnControlCommand(GBaseControl*) override { return ++commands, 0; }
    int OnControlEvent(GBaseControl*) override { return ++events, 0; }
    int commands = 0, events = 0;
};

class OldControlsFixture : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        AddStripFont();
    }

    // A picture of one colour, opaque through its alpha plane.
    int AddFilled(const char* name, int w, int h, uint32_t colour) {
        const int index = AddPicture(name, w, h);
        GImage* image = Store()->GetBitmap(index);
        FillImage(image, colour);
        std::memset(image->Alpha(), 0, size_t(w) * size_t(h));
        // A darker frame shows where the picture lies.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    uint8_t* p = image->Pixels() + (size_t(y) * size_t(w) + size_t(x)) * 3;
                    p[0] = uint8_t(p[0] / 2), p[1] = uint8_t(p[1] / 2), p[2] = uint8_t(p[2] / 2);
                }
        return index;
    }

    // The strip font "Small": codes 33 to 126, each glyph 3 columns wide with
    // 1 of spacing and 7 rows tall, in a pattern of its own; spaces 4 wide.
    void AddStripFont() {
        constexpr int kCount = 94, kWidth = 4 + kCount * 8, kRows = 7;
        const int index = AddPicture("STRIP", kWidth, kRows + 1);
        GImage* strip = Store()->GetBitmap(index);
        uint8_t* plane = strip->Alpha();
        std::memset(plane, 255, size_t(kWidth) * (kRows + 1));
        std::memset(plane, 0, size_t(kWidth));
        plane[0] = kRows;
        for (int i = 0; i < kCount; ++i) {
            uint8_t* record = plane + 4 + i * 8;
            record[0] = uint8_t((1 + i * 3) & 0xFF), record[1] = uint8_t((1 + i * 3) >> 8);
            record[4] = 3, record[6] = 1;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < 3; ++c)
                    if ((r + c + i) % 3 != 0) plane[size_t(r + 1) * kWidth + size_t(i * 3 + c)] = 0;
        }
        ASSERT_EQ(Root()->GetOldFontManager()->AddFont("Small", "STRIP", 4, 126, 33), 1);
        font = Root()->GetOldFontManager()->FindFont("Small");
    }

    void AddPictures() {
        AddFilled("BTN", 40, 16, 0x3060C0);
        AddFilled("BTN_H", 40, 16, 0x40A0FF);
        AddFilled("BTN_P", 40, 16, 0x203080);
        AddFilled("EDITBG", 80, 16, 0x202020);
        AddFilled("ICON", 20, 20, 0xC04040);
        AddFilled("TRACK", 10, 80, 0x606060);
        AddFilled("THUMB", 8, 12, 0xE0E0E0);
        AddFilled("UP", 10, 10, 0x80C080);
        AddFilled("UP_HELD", 10, 10, 0xA0FFA0);
        AddFilled("DOWN", 10, 10, 0x80C080);
        AddFilled("DOWN_HELD", 10, 10, 0xA0FFA0);
        AddFilled("LISTBG", 100, 50, 0x102030);
        AddFilled("SEL", 100, 9, 0x405060);
        AddFilled("FRAME", 84, 12, 0x808000);
        // The frame is open in its middle so that the segments show.
        GImage* frame = Store()->GetBitmap(Store()->LookupBitmap("FRAME"));
        for (int y = 2; y < 10; ++y) std::memset(frame->Alpha() + y * 84 + 2, 255, 80);
        AddFilled("SEG", 4, 8, 0x00C000);
        AddFilled("CAP", 2, 12, 0xFFFFFF);
    }

    static void WriteCfg(const char* name, std::string text) {
        ScrambleData(text.data(), nullptr, uint32_t(text.size()), ScramblerKeys::kCfgDialog);
        ASSERT_EQ(WriteWholeFile((std::string("ui/") + name).c_str(), text.data(), text.size()), 1);
    }
    GDialog* PushCfg(const char* name) {
        auto* dialog = new GDialog;
        EXPECT_EQ(dialog->CreateFromCfg(Root(), name), 1) << LogText();
        app->PushDialog(dialog);
        return dialog;
    }
    static GOldControl* Old(GDialog* dialog, const char* name) {
        auto* container = dynamic_cast<GOldControlContainer*>(Control(dialog, name));
        return container ? container->GetControl() : nullptr;
    }
    uint64_t HashArea(const GRect& r) {
        GDibImage* back = app->GetBackBuffer();
        back->Lock();
        const uint64_t h = AreaHash(*back, r);
        back->Unlock();
        return h;
    }

    GOldFont* font = nullptr;
};

}  // namespace ctltest
