// Lays out outside bytes as a markup page and draws it: the tokenizer must
// always advance, and layout, drawing and link hit tests must stay inside
// their records and the image. The first byte picks the page width; the rest
// is the text.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/GImage.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"

namespace {
// One font manager for the run: setting one up costs more than a page. The
// glyphs it keeps are bounded, as the layout holds font sizes to its limit.
GTtfFontManager& Manager() {
    static GTtfFontManager* manager = [] {
        auto* made = new GTtfFontManager;
        made->Init(nullptr);
        made->AddFont("ARIAL.TTF", 0);
        made->SelectFont("ARIAL.TTF");
        return made;
    }();
    return *manager;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    GHtmlFont font(nullptr, &Manager());
    const int width = 24 + data[0] * 2, height = 160;
    GHtmlArea area(width, height, nullptr, &font);
    GHtmlLayout layout(&area);
    layout.SetDefaultSize(14);
    layout.SetMargins(3, 2, 3, 2);
    if (!layout.SetText(reinterpret_cast<const char*>(data + 1), uint32_t(size - 1))) return 0;
    layout.Format();

    std::unique_ptr<GImage> image(GImage::Create(width, height, 0, 2));
    if (!image) return 0;
    area.SetTargetImage(image.get());
    const int total = layout.GetTotalHeight();
    for (int scroll : {0, total / 2, total}) {
        layout.Draw(scroll, 0, 0, scroll != 0, 0);
        for (int y = -5; y < height + 5; y += 9)
            for (int x = -5; x < width + 5; x += 13) layout.HitTestLink(x, y);
    }
    layout.SetLinkDecoration(2);
    layout.SelectWordAt(width / 2, 10);
    layout.Draw(0, 0, 7, 0, 1);
    return 0;
}
