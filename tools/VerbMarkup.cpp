// markup <page> <width> <picture.tga> [data folder] [scrambled]: lays out a
// markup page at the width, as the HTML view does (Arial 14, white page,
// margins of 8), and writes the whole page as a 24-bit TGA picture, so that
// a page can be checked by eye. With a data folder its fonts and the bitmap
// pack "800x600" (list markers, pictures) are used, as in the game; without
// one the system's fonts stand in and pictures are left out. "scrambled"
// reads a page as the game stores it.
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "graphics/GBitmapStore.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace {

constexpr int kMargin = 8;
constexpr int kMaxHeight = 30000;

std::vector<uint8_t> Tga(const GImage& image) {
    const int w = image.Width(), h = image.Height();
    // Uncompressed true colour, 24 bits, top row first (descriptor bit 5).
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8),
                                uint8_t(h), uint8_t(h >> 8), 24, 0x20};
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.Pixels() + size_t(y) * image.Stride();
        out.insert(out.end(), row, row + size_t(w) * 3);
    }
    return out;
}

int Markup(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::fprintf(stderr, "markup: <page> <width> <picture.tga> [data folder] [scrambled]\n");
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "markup: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::vector<char> page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int width = std::atoi(args[1].c_str());
    if (width < 2 * kMargin + 8 || width > 4000) {
        std::fprintf(stderr, "markup: width %s out of range\n", args[1].c_str());
        return 2;
    }
    bool scrambled = false;
    std::string folder;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "scrambled") scrambled = true;
        else folder = args[i];
    }
    if (scrambled && !page.empty()) DescrambleData(page.data(), nullptr, uint32_t(page.size()), ScramblerKeys::kHtmlPage);
    const std::string output = std::filesystem::absolute(args[2]).string();

    // The game runs in its data folder, and so does the page here.
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "markup: no data folder %s\n", folder.c_str());
        return 1;
    }
    std::unique_ptr<GBitmapStore> store;
    if (!folder.empty() && std::filesystem::exists("800x600/bmst.bin")) store.reset(GBitmapStore::Create("800x600", 64, 0));

    GTtfFontManager manager;
    manager.Init(store.get());
    manager.AddFont("ARIAL.TTF", 0);
    manager.SelectFont("ARIAL.TTF");
    GHtmlFont font(store.get(), &manager);
    if (!font.GetFontObject()) {
        std::fprintf(stderr, "markup: no font ARIAL.TTF\n");
        return 1;
    }
    GHtmlArea area(width, kMaxHeight, store.get(), &font);
    GHtmlLayout layout(&area);
    layout.SetDefaultSize(14);
    layout.SetMargins(kMargin, kMargin, kMargin, kMargin);
    if (!layout.SetText(page.data(), uint32_t(page.size()))) return 1;
    layout.SetFontName("ARIAL.TTF");
    layout.Format();

    // The picture is as tall as the page; the text rectangle follows it.
    int height = layout.GetTotalHeight() + 2 * kMargin;
    for (const GHtmlImage& image : layout.Images())
        if (image.kind != GHtmlImage::kRule) height = std::max(height, image.y + image.height + kMargin);
    height = std::min(std::max(height, 2 * kMargin + 1), kMaxHeight);
    area.SetSize(width, height);
    layout.Format();
    std::unique_ptr<GImage> picture(GImage::Create(width, height, 0, 2));
    if (!picture) return 1;
    area.SetTargetImage(picture.get());
    layout.Draw(0, 0, 0, 0, 0);
    std::printf("markup: %s: %u lines, %u links, %u pictures and rules, %d x %d\n", args[0].c_str(),
                layout.Lines().Count(), layout.Links().Count(), layout.Images().Count(), width, height);
    return WriteToolFile(output, Tga(*picture)) ? 0 : 1;
}

ToolVerb reg("markup", "<page> <width> <picture.tga> [data folder] [scrambled]", Markup);

}  // namespace
