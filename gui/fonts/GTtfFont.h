#pragma once
// TrueType fonts over FreeType: one opened face that measures UTF-16 text and
// draws it in one colour into a 24-bit image with an alpha plane, at a point
// size given per call (96 dots per inch, so the em is size * 4 / 3 pixels).
//
// Every glyph a font renders is kept in a per-size cache (metrics and 8-bit
// coverage), so a text drawn again on the next frame costs no FreeType call.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GBitmapStore;
class GImage;
struct FT_Bitmap_;
struct FT_FaceRec_;

struct GFontStyle {
    static constexpr uint8_t kBold = 1;
    static constexpr uint8_t kItalic = 2;
    // Render modes: anti-aliased 8-bit grey, monochrome, or left unrendered
    // for any other value.
    static constexpr int kRenderMono = 0;
    static constexpr int kRenderGray = 1;

    uint8_t style = 0;
    int renderMode = kRenderGray;

    GFontStyle() = default;
    // Style bits first, then the render mode; plain ints are accepted (the
    // style keeps its low byte). There is deliberately no (mode, style)
    // twin: with two ints it would make every call ambiguous.
    GFontStyle(int styleBits, int mode) : style(uint8_t(styleBits)), renderMode(mode) {}
};

class GTtfFont {
public:
    GTtfFont();
    virtual ~GTtfFont();
    GTtfFont(const GTtfFont&) = delete;
    GTtfFont& operator=(const GTtfFont&) = delete;

    // Opens the face from the data folder (the name resolved without regard
    // to case), else from the system's fonts through the alias table of
    // well-known font file names. 1 when a face is open; 0 with none open.
    // A font file that is missing or cannot be opened leaves a line in the
    // log (once a file), and the first font trouble of the run an alert,
    // unless the caller only tries whether the file is there. A file that
    // opens but whose letters mostly have no shape is such trouble too, even
    // then; the system's stand-in opens in its place where there is one.
    int OpenFace(const char* fileName, int faceIndex, bool reportFailure = true);
    // Opens a scrambled font file: read whole, descrambled with key, kept
    // in memory while the face lives. 1 when a face is open; a failure is
    // reported as above.
    int OpenFaceFromPack(const char* fileName, uint8_t key, int faceIndex);

    // Width = sum of the advances; height = lowest glyph bottom measured from
    // the top of the text. Leaves both unchanged without a face, when either
    // is null, or when the size cannot be set. An empty text gives 0 x 0.
    void MeasureString(const char16_t* text, int size, int* width, int* height);

    // RenderString with the default style.
    int16_t DrawString(const char16_t* text, GImage* target, int size, uint32_t color, int x, int y);
    // Draws into target with the pen's top-left at (x, y) and returns -1;
    // without a target, draws into a new image in the bitmap store (format 2,
    // cleared to transparent black, sized by MeasureString) and returns its
    // absolute bitmap index. -1 on every failure.
    int RenderString(const char16_t* text, GImage* target, const GFontStyle& style, int size, uint32_t color,
                     int x, int y);

    // Loads and renders one character into the face's glyph slot. 1 when
    // loaded; 0 on a FreeType error (kept as the last error). Measuring and
    // drawing report a glyph that cannot be loaded as a font that cannot be
    // opened is reported.
    int LoadGlyph(char16_t character);

    // Writes the colour (0x00RRGGBB, blue first) and the transparency
    // 255 - coverage wherever coverage is non-zero; coverage 0 leaves the
    // target alone. Clipped to the image; reads 8-bit grey and 1-bit
    // monochrome bitmaps by their pitch; other pixel modes draw nothing.
    static void BlitGlyph(GImage* image, const FT_Bitmap_& bitmap, int x, int y, uint32_t color);
    // The palette-indexed targets take no TrueType text.
    static void BlitGlyphIndexed(GImage*, const FT_Bitmap_&, int, int, uint32_t) {}

    void SetBitmapStore(GBitmapStore* store) { m_store = store; }
    GBitmapStore* GetBitmapStore() const { return m_store; }
    const GFontStyle& GetStyle() const { return m_style; }
    int GetLastError() const { return m_lastError; }
    FT_FaceRec_* GetFace() const { return m_face; }
    bool HasFace() const { return m_face != nullptr; }

private:
    struct Glyph;
    struct GlyphPage;
    struct SizeCache;

    void CloseFace();
    SizeCache* FindSize(int size);
    bool SetFaceSize(int size);
    const Glyph* GetGlyph(SizeCache& cache, char16_t character);
    void Measure(SizeCache& cache, const char16_t* text, int* width, int* height);

    FT_FaceRec_* m_face = nullptr;
    std::string m_fileName;  // as the caller named it, for the log
    GFontStyle m_style;
    int m_lastError = 0;
    int m_faceSize = 0;  // the size last set on the face; 0 when none
    GBitmapStore* m_store = nullptr;
    std::unique_ptr<char[]> m_fontData;  // a face opened from memory reads it
    std::vector<std::unique_ptr<SizeCache>> m_sizes;
};

// The font trouble reported so far: each file's trouble is logged once, and
// only the first trouble is alerted. The run keeps one record; a scope puts a
// fresh one in place for its life and the one before back after it, so that
// a test sees the alert of its own first trouble.
struct GFontTroubles {
    std::set<std::string> reported;  // the file as shown, '\n', the trouble
    bool alerted = false;

    class Scope;
};

class GFontTroubles::Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    GFontTroubles m_record;
    GFontTroubles* m_previous;
};

// Where a font file the data names is found: the data-folder path with its
// case resolved, else the system font that stands in for that Windows font
// file name; "" when neither exists.
std::string FindFontFile(const char* fileName);
