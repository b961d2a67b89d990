#pragma once
// A markup page set up as the HTML view sets it up: the demo's TrueType font
// (Arial, found among the system's fonts), a bitmap store with a list marker
// and two pictures, an area over a 24-bit target with an alpha plane, and a
// layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "gui/fonts/BmpFontTestSupport.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"
#include "platform/GHeadlessPlatform.h"
#include "support/PictureHash.h"

namespace markuptest {

// Named pictures: HTML_MARKER_1 (8 x 8, masked), pic40x60 (opaque) and
// tall (2 x 300, opaque).
inline void AddPicture(GBitmapStore& store, const char* name, int w, int h, uint8_t format, uint32_t colour) {
    const int slot = store.CreateImage(w, h, 0, format, nullptr, nullptr, -1);
    ASSERT_GE(slot, 0);
    GImage* image = store.GetBitmap(slot + store.GetBitmapCount());
    for (int i = 0; i < w * h; ++i) {
        image->Pixels()[i * 3] = uint8_t(colour);
        image->Pixels()[i * 3 + 1] = uint8_t(colour >> 8);
        image->Pixels()[i * 3 + 2] = uint8_t(colour >> 16);
        if (image->Alpha()) image->Alpha()[i] = (i % w + i / w) % 3 == 0 ? 255 : 0;
    }
    image->SetName(name);
}

class Page {
public:
    Page(int width, int height) : folder(8) {
        manager.Init(folder.store.get());
        manager.AddFont("ARIAL.TTF", 0);
        manager.SelectFont("ARIAL.TTF");
        font.reset(new GHtmlFont(folder.store.get(), &manager));
        area.reset(new GHtmlArea(width, height, folder.store.get(), font.get()));
        layout.reset(new GHtmlLayout(area.get()));
        layout->SetFontName("ARIAL.TTF");
        layout->SetDefaultSize(14);
        AddPicture(*folder.store, "HTML_MARKER_1", 8, 8, 2, 0x2060C0);
        AddPicture(*folder.store, "pic40x60", 40, 60, 0, 0xC08020);
        AddPicture(*folder.store, "tall", 2, 300, 0, 0x808080);
        image.reset(GImage::Create(width, height, 0, 2));
        Clear();
        area->SetTargetImage(image.get());
    }

    void Clear() {
        std::memset(image->Pixels(), 0x11, size_t(image->Stride()) * image->Height());
        std::memset(image->Alpha(), 255, size_t(image->Width()) * image->Height());
    }

    GHtmlLayout& Format(const std::string& text) {
        EXPECT_TRUE(layout->SetText(text.data(), uint32_t(text.size())));
        layout->Format();
        return *layout;
    }

    // The width of a text in the page's default font.
    int Width(const char* text) {
        int w = 0, h = 0;
        font->SetSize(14);
        font->SetBold(0);
        font->SetItalic(0);
        font->MeasureText(text, &w, &h);
        return w;
    }

    // FNV-1a over the pixel and alpha planes.
    uint64_t Hash() const { return PictureHash(*image); }

    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = image->Pixels() + size_t(y) * image->Stride() + size_t(x) * 3;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    uint8_t Alpha(int x, int y) const { return image->Alpha()[size_t(y) * image->Width() + x]; }

    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    bmpfonttest::FontFolder folder;
    GTtfFontManager manager;
    std::unique_ptr<GHtmlFont> font;
    std::unique_ptr<GHtmlArea> area;
    std::unique_ptr<GHtmlLayout> layout;
    std::unique_ptr<GImage> image;
};

}  // namespace markuptest
