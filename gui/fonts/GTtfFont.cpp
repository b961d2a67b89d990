#include "gui/fonts/GTtfFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include <sys/stat.h>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "graphics/GBitmapStore.h"

namespace {
// One FreeType library for every font; it lives while any font does.
FT_Library g_library = nullptr;
int g_liveFonts = 0;

// The Windows font files the data names, and the metric-compatible fonts
// that stand in for them on this system.
struct FontAlias {
    const char* windowsName;
    const char* systemName;
};
constexpr FontAlias kFontAliases[] = {
    {"arial.ttf", "LiberationSans-Regular.ttf"},   {"arialbd.ttf", "LiberationSans-Bold.ttf"},
    {"ariali.ttf", "LiberationSans-Italic.ttf"},   {"arialbi.ttf", "LiberationSans-BoldItalic.ttf"},
    {"times.ttf", "LiberationSerif-Regular.ttf"},  {"timesbd.ttf", "LiberationSerif-Bold.ttf"},
    {"timesi.ttf", "LiberationSerif-Italic.ttf"},  {"timesbi.ttf", "LiberationSerif-BoldItalic.ttf"},
    {"cour.ttf", "LiberationMono-Regular.ttf"},    {"courbd.ttf", "LiberationMono-Bold.ttf"},
    {"couri.ttf", "LiberationMono-Italic.ttf"},    {"courbi.ttf", "LiberationMono-BoldItalic.ttf"},
};
constexpr const char* kSystemFontFolders[] = {
    "/usr/share/fonts/truetype/liberation/",
    "/usr/share/fonts/truetype/liberation2/",
};

bool IsFile(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The data folder's file of that name, its case resolved.
std::string DataFontPath(const char* fileName) {
    std::string path = ResolvePath(fileName);
    return IsFile(path) ? path : std::string();
}

// The system font standing in for a Windows font file name; a path given
// with folders is looked up by its last component.
std::string SystemFontPath(const char* fileName) {
    const char* base = fileName;
    for (const char* p = fileName; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    for (const FontAlias& alias : kFontAliases) {
        if (!SameIgnoringCase(base, alias.windowsName)) continue;
        for (const char* folder : kSystemFontFolders) {
            std::string path = std::string(folder) + alias.systemName;
            if (IsFile(path)) return path;
        }
    }
    return std::string();
}

GFontTroubles* g_troubles = nullptr;  // the scope's record, while one lives

// The record of the run when no scope puts another in place.
GFontTroubles& Troubles() {
    static GFontTroubles run;
    return g_troubles ? *g_troubles : run;
}

// A font that cannot be used leaves every text drawn with it blank, or drawn
// in the stand-in font when one is named: the log says so once for each
// file and trouble, and the record's first trouble is alerted.
void ReportFontTrouble(const std::string& fileName, const char* trouble, int error, const char* standIn = nullptr) {
    GFontTroubles& troubles = Troubles();
    const std::string shown = ShownPath(fileName);
    if (!troubles.reported.insert(shown + '\n' + trouble).second) return;
    const std::string code = error ? " (FreeType error " + std::to_string(error) + ")" : std::string();
    const std::string instead = standIn ? std::string(", drawn in ") + standIn + " instead" : std::string();
    GDefaultHtmlLog::Instance().Error("TrueType font %s %s%s%s", shown.c_str(), trouble, code.c_str(), instead.c_str());
    if (troubles.alerted) return;
    troubles.alerted = true;
    const std::string outcome = standIn ? std::string("Texts drawn with it use ") + standIn + " instead."
                                        : std::string("Texts drawn with it do not show.");
    ShowAlert(("The font " + shown + " " + trouble + ". " + outcome).c_str());
}

constexpr const char* kEmptyLetters = "has letters with no shape";

// Characters blank by nature, which every font draws as empty outlines:
// controls, spaces, and the invisible marks that join, separate or select.
bool BlankByNature(FT_ULong c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x115F || c == 0x1160 ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180E) || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x2800 || c == 0x3000 ||
           c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFC) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool BasicLatinLetterOrDigit(FT_ULong c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the glyph loads as an empty outline. One that fails to load
// counts as drawn: drawing reports it.
bool LoadsEmpty(FT_Face face, FT_UInt glyph) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) != 0) return false;
    return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points == 0;
}

bool AnyEmpty(FT_Face face, const std::vector<FT_UInt>& glyphs) {
    return std::any_of(glyphs.begin(), glyphs.end(), [face](FT_UInt glyph) { return LoadsEmpty(face, glyph); });
}

// Whether more than half of the glyphs judged load as empty outlines: at
// most 16, spread evenly over the list, so that a font of thousands of
// letters opens as quickly as one of a hundred.
bool MostlyEmpty(FT_Face face, const std::vector<FT_UInt>& glyphs) {
    constexpr size_t kJudged = 16;
    const size_t step = (glyphs.size() + kJudged - 1) / kJudged;
    size_t judged = 0, empty = 0;
    for (size_t i = step / 2; i < glyphs.size(); i += step, ++judged)
        if (LoadsEmpty(face, glyphs[i])) ++empty;
    return 2 * empty > judged;
}

// Whether the face draws text: a file whose glyph table is cut short or
// whose glyph offsets point past it opens, and loads its glyphs without an
// error as empty outlines, every one of them or all but a few. The face is
// judged on the printable letters its character map names, those blank by
// nature left out. Every basic Latin letter and digit, which most captions
// are written in and every real font draws, is loaded: a single empty one
// makes the face broken. The other letters are judged on a sample, where a
// few empty ones are no trouble and most of them make it broken. A face
// that maps no letter or has no outlines is taken as it is.
bool DrawsLetters(FT_Face face) {
    if (!FT_IS_SCALABLE(face)) return true;
    std::vector<FT_UInt> latin, others;
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
        if (BlankByNature(c)) continue;
        (BasicLatinLetterOrDigit(c) ? latin : others).push_back(index);
    }
    return !AnyEmpty(face, latin) && !MostlyEmpty(face, others);
}

// Turns an 8-bit grey or 1-bit monochrome bitmap into rows of 8-bit
// coverage, width bytes each, top row first. False for other pixel modes.
bool ToCoverage(const FT_Bitmap& bitmap, uint8_t* out) {
    const int width = int(bitmap.width);
    const int rows = int(bitmap.rows);
    if (width == 0 || rows == 0) return true;
    if (!bitmap.buffer) return false;
    // A negative pitch means the rows run upward from the buffer.
    const uint8_t* row = bitmap.pitch < 0 ? bitmap.buffer - ptrdiff_t(bitmap.pitch) * (rows - 1) : bitmap.buffer;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        for (int r = 0; r < rows; ++r, row += bitmap.pitch, out += width) std::memcpy(out, row, size_t(width));
        return true;
    }
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (int r = 0; r < rows; ++r, row += bitmap.pitch)
            for (int c = 0; c < width; ++c) *out++ = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        return true;
    }
    return false;
}

// The blit of TrueType text: rows of 8-bit coverage (stride = width) into a
// 24-bit image with an alpha plane. Covered pixels are overwritten, not
// blended:
//   v != 0:  pixel = colour (B, G, R);  alpha = 255 - v
void BlitCoverage(GImage* image, const uint8_t* coverage, int width, int rows, int x, int y, uint32_t color) {
    uint8_t* pixels = image->Pixels();
    uint8_t* alpha = image->Alpha();
    const int iw = image->Width();
    const int ih = image->Height();
    if (!pixels || !alpha || width <= 0 || rows <= 0) return;
    if (x >= iw || y >= ih || x + width <= 0 || y + rows <= 0) return;
    const int skipX = x < 0 ? -x : 0;
    const int skipY = y < 0 ? -y : 0;
    const int cols = std::min(width, iw - x) - skipX;
    const int lines = std::min(rows, ih - y) - skipY;
    const uint8_t b = uint8_t(color), g = uint8_t(color >> 8), r = uint8_t(color >> 16);
    for (int row = 0; row < lines; ++row) {
        const uint8_t* src = coverage + size_t(row + skipY) * size_t(width) + size_t(skipX);
        const size_t target = size_t(y + skipY + row) * size_t(iw) + size_t(x + skipX);
        uint8_t* p = pixels + target * 3;
        uint8_t* a = alpha + target;
        for (int c = 0; c < cols; ++c, p += 3) {
            const uint8_t v = src[c];
            if (!v) continue;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            a[c] = uint8_t(255 - v);
        }
    }
}
}  // namespace

struct GTtfFont::Glyph {
    enum State : uint8_t { kUnknown, kLoaded, kFailed };
    int16_t left = 0;
    int16_t top = 0;
    int16_t advanceX = 0;
    int16_t advanceY = 0;
    uint16_t width = 0;
    uint16_t rows = 0;
    uint32_t offset = 0;  // of the coverage within the size's store
    State state = kUnknown;
};

struct GTtfFont::GlyphPage {
    Glyph glyphs[256];
};

struct GTtfFont::SizeCache {
    int size = 0;
    int error = 0;  // FreeType's answer to setting this size
    int ascender = 0;
    std::unique_ptr<GlyphPage> pages[256];
    std::vector<uint8_t> coverage;
};

GTtfFont::GTtfFont() {
    ++g_liveFonts;
    if (!g_library) m_lastError = FT_Init_FreeType(&g_library);
}

GTtfFont::~GTtfFont() {
    CloseFace();
    if (--g_liveFonts == 0 && g_library) {
        FT_Done_FreeType(g_library);
        g_library = nullptr;
    }
}

void GTtfFont::CloseFace() {
    if (m_face) FT_Done_Face(m_face);
    m_face = nullptr;
    m_faceSize = 0;
    m_sizes.clear();
    m_fontData.reset();
}

int GTtfFont::OpenFace(const char* fileName, int faceIndex, bool reportFailure) {
    if (!g_library || !fileName) return 0;
    CloseFace();
    m_fileName = fileName;
    // The data folder's file first; the system's stand-in when that is
    // missing, cannot be opened or draws no letters.
    const std::string candidates[2] = {DataFontPath(fileName), SystemFontPath(fileName)};
    bool found = false;
    bool empty = false;
    for (const std::string& path : candidates) {
        if (path.empty()) continue;
        found = true;
        m_lastError = FT_New_Face(g_library, path.c_str(), faceIndex, &m_face);
        if (m_lastError) {
            m_face = nullptr;
        } else if (DrawsLetters(m_face)) {
            if (empty) ReportFontTrouble(m_fileName, kEmptyLetters, 0, m_face->family_name);
            return 1;
        } else {
            empty = true;
            CloseFace();
        }
    }
    // A file that opens but draws nothing is reported although the caller
    // only tried whether it is there: it is there, and broken.
    if (empty) {
        ReportFontTrouble(m_fileName, kEmptyLetters, 0);
    } else if (reportFailure) {
        ReportFontTrouble(m_fileName, found ? "cannot be opened" : "is missing", found ? m_lastError : 0);
    }
    return 0;
}

int GTtfFont::OpenFaceFromPack(const char* fileName, uint8_t key, int faceIndex) {
    if (!g_library || !fileName) return 0;
    CloseFace();
    m_fileName = fileName;
    size_t size = 0;
    m_fontData.reset(ReadWholeFile(fileName, &size));
    if (!m_fontData) {
        ReportFontTrouble(m_fileName, "is missing", 0);
        return 0;
    }
    DescrambleData(m_fontData.get(), nullptr, uint32_t(size), key);
    m_lastError = FT_New_Memory_Face(g_library, reinterpret_cast<const FT_Byte*>(m_fontData.get()), FT_Long(size), faceIndex, &m_face);
    if (!m_lastError && DrawsLetters(m_face)) return 1;
    if (m_lastError) m_face = nullptr;
    ReportFontTrouble(m_fileName, m_face ? kEmptyLetters : "cannot be opened", m_lastError);
    CloseFace();
    return 0;
}

bool GTtfFont::SetFaceSize(int size) {
    if (m_faceSize == size && size != 0) return true;
    m_lastError = FT_Set_Char_Size(m_face, FT_F26Dot6(size) * 64, 0, 96, 96);
    m_faceSize = m_lastError ? 0 : size;
    return !m_lastError;
}

GTtfFont::SizeCache* GTtfFont::FindSize(int size) {
    if (!m_face) return nullptr;
    for (const std::unique_ptr<SizeCache>& cache : m_sizes)
        if (cache->size == size) {
            if (cache->error) m_lastError = cache->error;
            return cache->error ? nullptr : cache.get();
        }
    std::unique_ptr<SizeCache> cache(new SizeCache);
    cache->size = size;
    if (SetFaceSize(size)) {
        cache->ascender = int(m_face->size->metrics.ascender >> 6);
    } else {
        cache->error = m_lastError ? m_lastError : -1;
    }
    m_sizes.push_back(std::move(cache));
    return m_sizes.back()->error ? nullptr : m_sizes.back().get();
}

int GTtfFont::LoadGlyph(char16_t character) {
    if (!m_face) return 0;
    const FT_UInt index = FT_Get_Char_Index(m_face, FT_ULong(character));
    m_lastError = FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT);
    if (m_lastError) return 0;
    if (m_style.renderMode == GFontStyle::kRenderGray) {
        m_lastError = FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL);
    } else if (m_style.renderMode == GFontStyle::kRenderMono) {
        m_lastError = FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO);
    }
    return 1;
}

const GTtfFont::Glyph* GTtfFont::GetGlyph(SizeCache& cache, char16_t character) {
    std::unique_ptr<GlyphPage>& page = cache.pages[character >> 8];
    if (!page) page.reset(new GlyphPage);
    Glyph& glyph = page->glyphs[character & 0xFF];
    if (glyph.state != Glyph::kUnknown) return glyph.state == Glyph::kLoaded ? &glyph : nullptr;

    glyph.state = Glyph::kFailed;
    if (!SetFaceSize(cache.size)) return nullptr;
    if (!LoadGlyph(character)) {
        ReportFontTrouble(m_fileName, "has glyphs that cannot be loaded", m_lastError);
        return nullptr;
    }
    const FT_GlyphSlot slot = m_face->glyph;
    glyph.left = int16_t(slot->bitmap_left);
    glyph.top = int16_t(slot->bitmap_top);
    glyph.advanceX = int16_t(slot->advance.x >> 6);
    glyph.advanceY = int16_t(slot->advance.y >> 6);
    // An unrendered glyph (an outline) or an unknown pixel mode has no
    // coverage: it advances the pen and draws nothing.
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        const size_t bytes = size_t(slot->bitmap.width) * slot->bitmap.rows;
        const size_t offset = cache.coverage.size();
        cache.coverage.resize(offset + bytes);
        if (ToCoverage(slot->bitmap, cache.coverage.data() + offset)) {
            glyph.width = uint16_t(slot->bitmap.width);
            glyph.rows = uint16_t(slot->bitmap.rows);
            glyph.offset = uint32_t(offset);
        } else {
            cache.coverage.resize(offset);
        }
    }
    glyph.state = Glyph::kLoaded;
    return &glyph;
}

void GTtfFont::Measure(SizeCache& cache, const char16_t* text, int* width, int* height) {
    int penY = cache.ascender;
    int w = 0, h = 0;
    for (const char16_t* c = text; *c; ++c) {
        const Glyph* glyph = GetGlyph(cache, *c);
        if (!glyph) continue;
        h = std::max(h, penY + glyph->rows - glyph->top);
        w += glyph->advanceX;
        penY += glyph->advanceY;
    }
    *width = w;
    *height = h;
}

void GTtfFont::MeasureString(const char16_t* text, int size, int* width, int* height) {
    if (!width || !height) return;
    SizeCache* cache = FindSize(size);
    if (!cache) return;
    Measure(*cache, text ? text : u"", width, height);
}

int16_t GTtfFont::DrawString(const char16_t* text, GImage* target, int size, uint32_t color, int x, int y) {
    return int16_t(RenderString(text, target, GFontStyle(), size, color, x, y));
}

int GTtfFont::RenderString(const char16_t* text, GImage* target, const GFontStyle& style, int size, uint32_t color,
                           int x, int y) {
    if (!g_library) return -1;
    SizeCache* cache = FindSize(size);
    if (!cache) return -1;
    if (!text) text = u"";
    int result = -1;
    if (!target) {
        // A new image of the text's size in the store, transparent black
        // where no glyph covers it.
        if (!m_store) return -1;
        int width = 0, height = 0;
        Measure(*cache, text, &width, &height);
        const int slot = m_store->CreateImage(width, height, 0, 2, nullptr, nullptr, -1);
        if (slot < 0) return -1;
        result = slot + m_store->GetBitmapCount();
        target = m_store->GetBitmap(result);
        if (!target || !target->Pixels() || !target->Alpha()) return -1;
        std::memset(target->Pixels(), 0, size_t(width) * size_t(height) * 3);
        std::memset(target->Alpha(), 255, size_t(width) * size_t(height));
    }

    // The style only labels the face; the glyph shapes come from its file.
    m_face->style_flags &= ~FT_Long(FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC);
    if (style.style & GFontStyle::kBold) m_face->style_flags |= FT_STYLE_FLAG_BOLD;
    if (style.style & GFontStyle::kItalic) m_face->style_flags |= FT_STYLE_FLAG_ITALIC;

    const uint8_t format = target->Format();
    if (format != 2 && format != 3) return result;
    int penX = x;
    int penY = y + cache->ascender;
    for (const char16_t* c = text; *c; ++c) {
        const Glyph* glyph = GetGlyph(*cache, *c);
        if (!glyph) continue;
        BlitCoverage(target, cache->coverage.data() + glyph->offset, glyph->width, glyph->rows, penX + glyph->left,
                     penY - glyph->top, color);
        penX += glyph->advanceX;
        penY += glyph->advanceY;
    }
    return result;
}

void GTtfFont::BlitGlyph(GImage* image, const FT_Bitmap_& bitmap, int x, int y, uint32_t color) {
    if (!image) return;
    std::vector<uint8_t> coverage(size_t(bitmap.width) * bitmap.rows);
    if (!ToCoverage(bitmap, coverage.data())) return;
    BlitCoverage(image, coverage.data(), int(bitmap.width), int(bitmap.rows), x, y, color);
}

GFontTroubles::Scope::Scope() : m_previous(g_troubles) { g_troubles = &m_record; }

GFontTroubles::Scope::~Scope() { g_troubles = m_previous; }

std::string FindFontFile(const char* fileName) {
    if (!fileName) return std::string();
    std::string path = DataFontPath(fileName);
    return path.empty() ? SystemFontPath(fileName) : path;
}
