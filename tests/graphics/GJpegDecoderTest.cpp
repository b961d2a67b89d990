/*
 * Checks GJpegDecoder against libjpeg and against fixed expectations. Oracle cases build a seeded
 * picture, encode it with chosen sampling, restart, progressive and quality options, then require
 * our decode to match DecodeOracle with zero mismatches. Other tests cover the row interface
 * (NextRow after Begin, end states, reuse), stream failures, truncation, and the block copy calls.
 * Crafted byte streams check header error codes: each case edits one part of a fixed valid stream.
 * Last come inverse DCT equivalence and stored output hashes at every vector level, with
 * SimdLevels putting the starting level back when each test ends.
 */
#include "graphics/GJpegDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BlitTestSupport.h"
#include "JpegTestSupport.h"
#include "graphics/GMemoryStream.h"

using namespace jpegtest;
using Bytes = std::vector<uint8_t>;

namespace {

// One parametrised picture: its size and component count feed MakePicture, and options feed
// Encode. The name also names the generated test.
struct OracleCase {
    const char* name;
    int width, height, components;
    EncodeOptions options;
};
// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }

// The processor's vector level, set again when the test ends.
class SimdLevels {
public:
    // The level read at construction is taken as the highest the processor has. The destructor
    // writes it back, so an ASSERT that leaves a test early still leaves later tests at full
    // level.
    SimdLevels() : m_max(JpegSimdLevel()) {}
    ~SimdLevels() { JpegSimdLevel(m_max); }
    int Max() const { return m_max; }

private:
    int m_max;
};

class JpegOracle : public ::testing::TestWithParam<OracleCase> {};

// Every sample within 1 of libjpeg's integer decoding without fancy
// upsampling, colour converted exactly.
TEST_P(JpegOracle, MatchesLibjpegWithinOne) {
    const OracleCase& c = GetParam();
    // The seed comes from the size, so each case gets different content; for example 64 x 48 gives
    // 64 * 31 + 48 = 2032.
    const Picture source = MakePicture(c.width, c.height, c.components, uint32_t(c.width * 31 + c.height));
    const Bytes jpeg = Encode(source, c.options);
    int error = -1;
    const Picture ours = DecodeOurs(jpeg, &error);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(ours.width, c.width);
    ASSERT_EQ(ours.height, c.height);
    ASSERT_EQ(ours.components, c.components);
    EXPECT_EQ(MismatchesAgainstOracle(ours, DecodeOracle(jpeg, true)), 0u);
    // Three-component pictures are also decoded through the B, G, R path. Swapping the first and
    // third byte of each triple must then give exactly the bytes of ours.pixels.
    if (c.components == 3) {
        // The loaders' B, G, R rows hold the same pixels as the decoder's rows.
        Bytes bgr = DecodeOursToBgr(jpeg);
        ASSERT_EQ(bgr.size(), ours.pixels.size());
        for (size_t i = 0; i < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
        EXPECT_TRUE(bgr == ours.pixels);
    }
}

// h and v are the sampling factors the case names use: (2,1) is s422 and (2,2) is s420. Restart 0
// is the default; the case "restart444_every_mcu" passes 1.
EncodeOptions Opt(int h, int v, bool progressive = false, int restart = 0, int quality = 85) {
    EncodeOptions o;
    o.h = h;
    o.v = v;
    o.progressive = progressive;
    o.restartInterval = restart;
    o.quality = quality;
    return o;
}

// A progressive encoding with bandedRefinement set.
EncodeOptions Banded(int h, int v, int quality) {
    EncodeOptions o = Opt(h, v, true, 0, quality);
    o.bandedRefinement = true;
    return o;
}

// One component, with every other option left at its default.
EncodeOptions Grey(bool progressive) {
    EncodeOptions o;
    o.components = 1;
    o.progressive = progressive;
    return o;
}

// The odd sizes leave partial MCUs. For example, s420_odd at 37 x 23 with 16 x 16 MCUs has 3 x 2
// MCUs, with 5 columns and 7 rows used in the last ones.
const OracleCase kOracleCases[] = {
    {"s444", 64, 48, 3, Opt(1, 1)},
    {"s422", 64, 48, 3, Opt(2, 1)},
    {"s440", 64, 48, 3, Opt(1, 2)},
    {"s420", 64, 48, 3, Opt(2, 2)},
    {"s420_odd", 37, 23, 3, Opt(2, 2)},
    {"s422_odd", 17, 9, 3, Opt(2, 1)},
    {"s440_odd", 9, 17, 3, Opt(1, 2)},
    {"one_pixel", 1, 1, 3, Opt(2, 2)},
    {"quality100", 40, 40, 3, Opt(2, 2, false, 0, 100)},
    {"quality5", 40, 40, 3, Opt(1, 1, false, 0, 5)},
    {"restart420", 75, 50, 3, Opt(2, 2, false, 3)},
    {"restart444_every_mcu", 33, 20, 3, Opt(1, 1, false, 1)},
    {"progressive420", 70, 45, 3, Opt(2, 2, true)},
    {"progressive444", 31, 29, 3, Opt(1, 1, true)},
    {"progressive422", 50, 18, 3, Opt(2, 1, true)},
    {"progressive_restart", 64, 40, 3, Opt(2, 2, true, 2)},
    {"progressive_banded_refinement", 131, 77, 3, Banded(2, 2, 90)},
    {"progressive_banded_refinement444_q40", 64, 64, 3, Banded(1, 1, 40)},
    {"grey", 45, 27, 1, Grey(false)},
    {"grey_progressive", 45, 27, 1, Grey(true)},
};

// Each instance is named from OracleCase::name, e.g.
// Pictures/JpegOracle.MatchesLibjpegWithinOne/s420.
INSTANTIATE_TEST_SUITE_P(Pictures, JpegOracle, ::testing::ValuesIn(kOracleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sequential 4:2:0 with a fixed seed of 7; restart is passed straight to Opt.
Bytes Fixture420(int width = 48, int height = 32, int restart = 0) {
    return Encode(MakePicture(width, height, 3, 7), Opt(2, 2, false, restart));
}

// Decodes and counts rows; returns the final NextRow result.
int CountRows(GJpegDecoder& decoder, int* rows, int* bytes) {
    const uint8_t* row = nullptr;
    int n = 0, r;
    *rows = 0;
    // NextRow writes the row pointer and its length through its reference arguments, and returns 0
    // while a row was given. bytes keeps the length of the last row.
    while ((r = decoder.NextRow(row, n)) == 0) {
        ++*rows;
        *bytes = n;
    }
    return r;
}

TEST(JpegDecoder, RowsAndEndStates) {
    GJpegDecoder decoder;
    const uint8_t* row = nullptr;
    int bytes = 0;
    // Before Begin, NextRow gives -1 rather than 1.
    EXPECT_EQ(decoder.NextRow(row, bytes), -1);  // before Begin

    const Bytes jpeg = Fixture420(37, 23);
    GMemoryStream stream(uint32_t(jpeg.size()), jpeg.data());
    ASSERT_EQ(decoder.Begin(&stream), 0);
    int rows = 0;
    EXPECT_EQ(CountRows(decoder, &rows, &bytes), 1);
    EXPECT_EQ(rows, 23);
    // Colour rows hold four bytes per pixel: 37 * 4 = 148. The greyscale decode below gives one
    // byte per pixel, so width 10 gives 10.
    EXPECT_EQ(bytes, 37 * 4);
    EXPECT_EQ(decoder.NextRow(row, bytes), 1);  // after the end, still 1

    // Begin again starts afresh on a new stream.
    const Bytes grey = Encode(MakePicture(10, 3, 1, 1), Grey(false));
    GMemoryStream greyStream(uint32_t(grey.size()), grey.data());
    // The same decoder object is reused: a second Begin must drop all state from the finished
    // first picture.
    ASSERT_EQ(decoder.Begin(&greyStream), 0);
    EXPECT_EQ(CountRows(decoder, &rows, &bytes), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(bytes, 10);
}

TEST(JpegDecoder, FourthByteIsZero) {
    const Bytes jpeg = Fixture420(20, 20);
    GJpegDecoder decoder;
    GMemoryStream stream(uint32_t(jpeg.size()), jpeg.data());
    ASSERT_EQ(decoder.Begin(&stream), 0);
    const uint8_t* row = nullptr;
    int bytes = 0;
    // Each fourth byte of a colour row, at offsets 3, 7 and so on, must be 0.
    while (decoder.NextRow(row, bytes) == 0)
        for (int x = 3; x < bytes; x += 4) ASSERT_EQ(row[x], 0);
}

TEST(JpegDecoder, StartOfImageWithinFirst512Bytes) {
    const Bytes jpeg = Fixture420(16, 16);
    // With 511 zero bytes the 0xFF of the start marker sits at index 511 and is found. With 512 it
    // sits at 512 and Begin fails with kErrNoStart.
    for (const int offset : {511, 512}) {
        Bytes shifted(size_t(offset), 0x00);
        shifted.insert(shifted.end(), jpeg.begin(), jpeg.end());
        int error = 0;
        DecodeOurs(shifted, &error);
        EXPECT_EQ(error, offset == 511 ? 0 : GJpegDecoder::kErrNoStart) << offset;
    }
}

// Cut short, the coded data reads as 1 bits past its end: the picture still
// decodes, the part before the cut as libjpeg has it.
TEST(JpegDecoder, TruncatedStreamDecodesWithoutError) {
    const Bytes jpeg = Fixture420(64, 64);
    const Picture full = DecodeOracle(jpeg, true);
    // Keeps the first two thirds of the bytes, which drops the end marker and part of the coded
    // data.
    const Bytes cut(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3));
    int error = -1;
    const Picture ours = DecodeOurs(cut, &error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(ours.height, 64);
    ASSERT_EQ(ours.pixels.size(), full.pixels.size());
    // The first MCU row lies well before the cut.
    Picture top = full, ourTop = ours;
    // At 4:2:0 an MCU row is 16 pixel rows, and the comparison reads three bytes per pixel: 64 *
    // 16 * 3 = 3072 bytes are compared.
    top.pixels.resize(64 * 16 * 3);
    ourTop.pixels.resize(64 * 16 * 3);
    EXPECT_EQ(MismatchesAgainstOracle(ourTop, top), 0u);
}

TEST(JpegDecoder, RestartOutOfSequence) {
    Bytes jpeg = Fixture420(64, 32, 1);
    size_t i = 0;
    while (i + 1 < jpeg.size() && !(jpeg[i] == 0xFF && jpeg[i + 1] == 0xD0)) ++i;
    ASSERT_LT(i + 1, jpeg.size());
    jpeg[i + 1] = 0xD1;
    int error = 0;
    DecodeOurs(jpeg, &error);
    EXPECT_EQ(error, GJpegDecoder::kErrRestart);
}

// Reports a failure (-1) with end left false, so the decoder sees a read error rather than the end
// of data.
class FailingStream : public GInputStream {
public:
    int Read(uint8_t*, int, bool& end) override {
        end = false;
        return -1;
    }
};

TEST(JpegDecoder, StreamReadError) {
    FailingStream stream;
    GJpegDecoder decoder;
    // A failed Begin returns -1, sets LastError to kErrStream, and leaves NextRow returning -1.
    EXPECT_EQ(decoder.Begin(&stream), -1);
    EXPECT_EQ(decoder.LastError(), GJpegDecoder::kErrStream);
    const uint8_t* row = nullptr;
    int bytes = 0;
    EXPECT_EQ(decoder.NextRow(row, bytes), -1);
}

// A progressive picture's coefficient blocks copied out and in: a block set
// to all zero coefficients decodes as flat mid grey; blocks outside the
// buffers, and every block of a sequential picture, are refused.
TEST(JpegDecoder, CoefficientBlocksCopyInAndOut) {
    // 16 x 8 greyscale has one component and two blocks in one row. The arguments work as
    // component, block column, block row: (0,1,0) is valid and each tuple below steps one past an
    // edge.
    const Bytes jpeg = Encode(MakePicture(16, 8, 1, 3), Grey(true));
    GJpegDecoder decoder;
    GMemoryStream stream(uint32_t(jpeg.size()), jpeg.data());
    ASSERT_EQ(decoder.Begin(&stream), 0);
    int16_t block[64];
    ASSERT_EQ(decoder.CopyBlockOut(0, 1, 0, block), 0);
    // block[0] is the DC coefficient; zero would mean a flat block.
    EXPECT_NE(block[0], 0);  // the picture is not flat grey
    for (const auto& at : std::vector<std::array<int, 3>>{{0, 2, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}})
        EXPECT_EQ(decoder.CopyBlockOut(at[0], at[1], at[2], block), GJpegDecoder::kErrBlockRange)
            << at[0] << " " << at[1] << " " << at[2];
    // Refusing a block outside the buffers returns the code without recording it as the decoder's
    // error.
    EXPECT_EQ(decoder.LastError(), 0);

    int16_t zero[64] = {};
    // Zeroing block column 1 makes pixel columns 8 to 15 decode as 128 in all 8 rows. Columns 0 to
    // 7 keep the picture.
    ASSERT_EQ(decoder.CopyBlockIn(0, 1, 0, zero), 0);
    ASSERT_EQ(decoder.CopyBlockOut(0, 1, 0, block), 0);
    EXPECT_EQ(std::memcmp(block, zero, sizeof zero), 0);
    EXPECT_EQ(decoder.CopyBlockIn(0, 2, 0, zero), GJpegDecoder::kErrBlockRange);
    const uint8_t* row = nullptr;
    int bytes = 0;
    for (int y = 0; y < 8; ++y) {
        ASSERT_EQ(decoder.NextRow(row, bytes), 0);
        for (int x = 8; x < 16; ++x) EXPECT_EQ(row[x], 128) << x << "," << y;
    }

    const Bytes sequential = Encode(MakePicture(16, 8, 1, 3), Grey(false));
    GMemoryStream sequentialStream(uint32_t(sequential.size()), sequential.data());
    ASSERT_EQ(decoder.Begin(&sequentialStream), 0);
    // A sequential picture keeps no coefficient buffers, so even block (0,0,0) is refused.
    EXPECT_EQ(decoder.CopyBlockOut(0, 0, 0, block), GJpegDecoder::kErrBlockRange);
}

// ---------------------------------------------------------------------------
// Crafted headers. The base stream is a valid 8 x 8 greyscale picture whose
// tables each hold one 1-bit code: DC size 0 and AC end of block.

Bytes Segment(int marker, const Bytes& body) {
    // The two-byte big-endian length counts itself but not the marker. A 9-byte body gives a
    // length of 11.
    Bytes s = {0xFF, uint8_t(marker), uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
    s.insert(s.end(), body.begin(), body.end());
    return s;
}

// The first byte holds the class in its high nibble and the slot in its low nibble: 0x10 is AC
// slot 0. Counts are padded to 16 code lengths, and the symbols follow.
Bytes HuffmanBody(int index, std::vector<int> counts, const Bytes& symbols) {
    Bytes b = {uint8_t(index)};
    counts.resize(16, 0);
    for (int c : counts) b.push_back(uint8_t(c));
    b.insert(b.end(), symbols.begin(), symbols.end());
    return b;
}

// Join writes the parts in declaration order. prefix and extra start empty so cases can insert
// bytes before the start marker or between the tables and the scan.
struct Crafted {
    Bytes prefix;
    Bytes soi = {0xFF, 0xD8};
    // Byte 0x00 selects 8-bit table 0, then 64 entries of 1.
    Bytes dqt = Segment(0xDB, [] {
        Bytes b = {0x00};
        b.resize(65, 1);
        return b;
    }());
    // 8-bit precision, height 8, width 8, one component: id 1, sampling 0x11, quant table 0.
    Bytes sof = Segment(0xC0, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
    Bytes dht = Segment(0xC4, [] {
        Bytes b = HuffmanBody(0x00, {1}, {0x00});
        const Bytes ac = HuffmanBody(0x10, {1}, {0x00});
        b.insert(b.end(), ac.begin(), ac.end());
        return b;
    }());
    Bytes extra;
    // One component (id 1) with DC and AC tables 0, spectral range 0 to 63, and approximation 0.
    Bytes sos = Segment(0xDA, {1, 1, 0x00, 0, 63, 0});
    // A zero bit decodes DC size 0 and the next zero bit decodes end of block. The block is all
    // zero and decodes as flat 128.
    Bytes data = {0x00};
    Bytes eoi = {0xFF, 0xD9};

    Bytes Join() const {
        Bytes out;
        for (const Bytes* part : {&prefix, &soi, &dqt, &sof, &dht, &extra, &sos, &data, &eoi})
            out.insert(out.end(), part->begin(), part->end());
        return out;
    }
};

// Components come as triples (id, sampling, table), and the count byte is their number.
Bytes Sof(int marker, int precision, int height, int width, const Bytes& components) {
    Bytes b = {uint8_t(precision), uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
               uint8_t(components.size() / 3)};
    b.insert(b.end(), components.begin(), components.end());
    return Segment(marker, b);
}

// change edits the valid stream, and code is the value DecodeOurs must report.
struct HeaderCase {
    const char* name;
    std::function<void(Crafted&)> change;
    int code;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

const HeaderCase kHeaderCases[] = {
    {"valid", [](Crafted&) {}, 0},
    {"huffman_counts_above_255", [](Crafted& c) { c.dht = Segment(0xC4, HuffmanBody(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1}, Bytes(256, 0))); }, -200},
    {"huffman_oversubscribed", [](Crafted& c) { c.dht = Segment(0xC4, HuffmanBody(0, {3}, {0, 1, 2})); }, -200},
    {"huffman_slot_8", [](Crafted& c) { c.dht = Segment(0xC4, HuffmanBody(0x14, {1}, {0})); }, -201},
    {"huffman_short_segment", [](Crafted& c) { c.dht = Segment(0xC4, HuffmanBody(0, {2}, {0})); }, -202},
    {"huffman_length_below_2", [](Crafted& c) { c.dht = {0xFF, 0xC4, 0x00, 0x01}; }, -202},
    {"quant_length_below_2", [](Crafted& c) { c.dqt = {0xFF, 0xDB, 0x00, 0x01}; }, -203},
    {"quant_number_4", [](Crafted& c) { c.dqt[4] = 0x04; }, -204},
    {"quant_table_too_long", [](Crafted& c) { c.dqt[4] = 0x10; }, -219},
    {"precision_12", [](Crafted& c) { c.sof = Sof(0xC0, 12, 8, 8, {1, 0x11, 0}); }, -205},
    {"height_0", [](Crafted& c) { c.sof = Sof(0xC0, 8, 0, 8, {1, 0x11, 0}); }, -206},
    {"height_8193", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8193, 8, {1, 0x11, 0}); }, -206},
    {"width_0", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 0, {1, 0x11, 0}); }, -207},
    {"width_8193", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8193, {1, 0x11, 0}); }, -207},
    {"five_components", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8, Bytes(15, 1)); }, -208},
    {"frame_length", [](Crafted& c) { c.sof[3] += 1; c.sof.push_back(0); }, -209},
    {"skipped_segment_length_1", [](Crafted& c) { c.extra = {0xFF, 0xE0, 0x00, 0x01}; }, -210},
    {"restart_length_5", [](Crafted& c) { c.extra = {0xFF, 0xDD, 0x00, 0x05, 0x00, 0x01, 0x00}; }, -211},
    {"scan_count_0", [](Crafted& c) { c.sos = Segment(0xDA, {0, 0, 63, 0}); }, -212},
    {"scan_length", [](Crafted& c) { c.sos = Segment(0xDA, {1, 1, 0x00, 0, 63, 0, 0}); }, -212},
    {"scan_component_unknown", [](Crafted& c) { c.sos = Segment(0xDA, {1, 2, 0x00, 0, 63, 0}); }, -213},
    {"arithmetic_dac", [](Crafted& c) { c.extra = {0xFF, 0xCC, 0x00, 0x04, 0x00, 0x00}; }, -215},
    {"arithmetic_sof9", [](Crafted& c) { c.sof[1] = 0xC9; }, -215},
    {"tem_in_headers", [](Crafted& c) { c.extra = {0xFF, 0x01}; }, -216},
    {"restart_marker_in_headers", [](Crafted& c) { c.extra = {0xFF, 0xD3}; }, -216},
    {"no_scan", [](Crafted& c) { c.sos.clear(); c.data.clear(); }, -216},
    {"sequential_split_into_scans", [](Crafted& c) {
         // The frame declares three components but the sequential scan names only component 1.
         c.sof = Sof(0xC0, 8, 8, 8, {1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
         c.sos = Segment(0xDA, {1, 1, 0x00, 0, 63, 0});
     }, -216},
    {"no_soi", [](Crafted& c) { c.soi = {0xFF, 0xD7}; }, -217},
    {"soi_without_marker", [](Crafted& c) { c.soi.push_back(0x00); }, -217},
    {"lossless_sof3", [](Crafted& c) { c.sof[1] = 0xC3; }, -218},
    {"quant_table_missing", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8, {1, 0x11, 1}); }, -222},
    {"quant_table_number_4", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8, {1, 0x11, 4}); }, -222},
    {"huffman_table_missing", [](Crafted& c) { c.sos = Segment(0xDA, {1, 1, 0x11, 0, 63, 0}); }, -223},
    {"huffman_table_number_4", [](Crafted& c) { c.sos = Segment(0xDA, {1, 1, 0x04, 0, 63, 0}); }, -223},
    {"two_components", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8, {1, 0x11, 0, 2, 0x11, 0}); }, -225},
    {"sampling_3x1", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8, {1, 0x31, 0, 2, 0x11, 0, 3, 0x11, 0}); }, -226},
    {"chroma_subsampled", [](Crafted& c) { c.sof = Sof(0xC0, 8, 8, 8, {1, 0x22, 0, 2, 0x21, 0, 3, 0x11, 0}); }, -226},
    {"dc_size_16", [](Crafted& c) { c.dht = Segment(0xC4, [] {
         Bytes b = HuffmanBody(0x00, {1}, {0x10});
         const Bytes ac = HuffmanBody(0x10, {1}, {0x00});
         b.insert(b.end(), ac.begin(), ac.end());
         return b;
     }()); }, -227},
    {"code_not_in_table", [](Crafted& c) {
         c.dht = Segment(0xC4, [] {
             // One DC code of length 2 (00). Data 0x40 begins 0 for DC then 1, and the two bits 01
             // match no code.
             Bytes b = HuffmanBody(0x00, {0, 1}, {0x00});
             const Bytes ac = HuffmanBody(0x10, {1}, {0x00});
             b.insert(b.end(), ac.begin(), ac.end());
             return b;
         }());
         c.data = {0x40};
     }, -227},
    {"run_beyond_63", [](Crafted& c) {
         c.dht = Segment(0xC4, [] {
             Bytes b = HuffmanBody(0x00, {1}, {0x00});
             // Symbol 0xF0 is a run of 16 zeros with no value. The zero bits after DC repeat it
             // until the position passes 63.
             const Bytes ac = HuffmanBody(0x10, {1}, {0xF0});
             b.insert(b.end(), ac.begin(), ac.end());
             return b;
         }());
     }, -227},
    // Runs of 15 with a value, decoded in one look-up: the fourth lands past
    // coefficient 63.
    {"looked_up_run_beyond_63", [](Crafted& c) {
         c.dht = Segment(0xC4, [] {
             Bytes b = HuffmanBody(0x00, {1}, {0x00});
             const Bytes ac = HuffmanBody(0x10, {1}, {0xF1});
             b.insert(b.end(), ac.begin(), ac.end());
             return b;
         }());
         // Sixteen zero bits: one for DC, then two bits per AC symbol (code plus one value bit).
         // Each symbol moves 16 positions, landing on 16, 32, 48, then 64.
         c.data = {0x00, 0x00};
     }, -227},
    {"progressive_dc_with_ac", [](Crafted& c) { c.sof[1] = 0xC2; c.sos = Segment(0xDA, {1, 1, 0x00, 0, 5, 0}); }, -230},
    {"progressive_se_below_ss", [](Crafted& c) { c.sof[1] = 0xC2; c.sos = Segment(0xDA, {1, 1, 0x00, 5, 4, 0}); }, -230},
    {"progressive_approximation", [](Crafted& c) { c.sof[1] = 0xC2; c.sos = Segment(0xDA, {1, 1, 0x00, 0, 0, 0x20}); }, -231},
    {"progressive_dc_only", [](Crafted& c) { c.sof[1] = 0xC2; c.sos = Segment(0xDA, {1, 1, 0x00, 0, 0, 0}); }, 0},
};

// Each instance decodes crafted.Join() and compares the reported error with the case's code.
class JpegHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(JpegHeaders, GiveTheirErrorCode) {
    Crafted crafted;
    GetParam().change(crafted);
    int error = 0;
    const Picture p = DecodeOurs(crafted.Join(), &error);
    EXPECT_EQ(error, GetParam().code);
    // Successful cases are the 8 x 8 greyscale stream of all zero coefficients: 64 bytes, each
    // 128.
    if (GetParam().code == 0) {
        ASSERT_EQ(p.pixels.size(), 64u);
        for (uint8_t v : p.pixels) EXPECT_EQ(v, 128);
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, JpegHeaders, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The vector transforms (at every level the processor has) and the short
// form for blocks whose coefficients lie in the first four rows and columns
// give exactly the plain transform's samples: seeded random blocks of small and extreme values, dense ones and
// ones within the first four rows and columns (every one of those 16
// positions used alone first).
TEST(JpegDecoder, InverseDctFormsMatchThePlainForm) {
    const SimdLevels top;
    // A linear congruential generator with a fixed seed keeps the blocks the same on every run.
    // Shifting out the low 8 bits drops its weakest bits.
    uint32_t state = 99;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 40000; ++i) {
        int32_t block[64] = {};
        // Value ranges cycle over 65536, 2048 and 64. Values are drawn from -range/2 to range/2 -
        // 1, e.g. -32 to 31 for 64.
        const int range = i % 3 == 0 ? 65536 : i % 3 == 1 ? 2048 : 64;
        const bool small = i % 2 == 0;
        const int used = 1 + int(next() % (small ? 16 : 64));
        for (int n = 0; n < used; ++n) {
            const int pos = i < 16 ? i : int(next() % (small ? 16 : 64));
            // For small blocks, position p in 0 to 15 maps to row p % 4, column p / 4. For
            // example, p = 5 gives 1 * 8 + 1 = 9, so values stay in the top-left 4 x 4 corner.
            const int at = small ? (pos % 4) * 8 + pos / 4 : pos;
            block[at] = int32_t(next() % uint32_t(range)) - range / 2;
        }
        // A stride of 9 gives each row a spare byte. Only 8 bytes per row are compared, so the
        // transforms must place each row at the stride.
        uint8_t plain[8 * 9], vector[8 * 9], partial[8 * 9];
        JpegInverseDctPlain(block, plain, 9);
        // Levels from 1 up to the starting maximum are compared against JpegInverseDctPlain. The 4
        // x 4 form is only checked on blocks whose values lie in that corner.
        for (int level = 1; level <= top.Max(); ++level) {
            JpegSimdLevel(level);
            JpegInverseDct(block, vector, 9);
            if (small) JpegInverseDct4x4(block, partial, 9);
            for (int y = 0; y < 8; ++y) {
                ASSERT_EQ(0, std::memcmp(plain + y * 9, vector + y * 9, 8))
                    << "block " << i << " row " << y << " level " << level;
                if (small) {
                    ASSERT_EQ(0, std::memcmp(plain + y * 9, partial + y * 9, 8))
                        << "block " << i << " row " << y << " level " << level;
                }
            }
        }
    }
}

// Our B, G, R output on every file of the JPEG benchmark, hashed: work on
// the decoder's speed must leave every byte as it was, at every vector
// level the processor has. The photographs
// (real encoders' tables, restart markers, greyscale) are held to libjpeg
// as well.
TEST(JpegDecoder, BenchmarkFilesDecodeAsStored) {
    // Hashes of the B, G, R output, keyed by file name. Baseline and progressive files at the same
    // size and quality carry equal values, so they must decode to identical bytes.
    const std::map<std::string, uint64_t> stored = {
        {"photo", 0xc76132e37bbd655bull},
        {"photo 1680x1050 baseline 4:2:2", 0xcce1420b42acf8c8ull},
        {"photo 2560x1600 baseline 4:2:0", 0x47b748c85c006963ull},
        {"photo 1920x1200 baseline 4:2:2", 0x247b2732f1812c4cull},
        {"photo 1920x1200 4:2:2 restarts", 0x247b2732f1812c4cull},
        {"photo 1920x1280 greyscale", 0x60e8acd239f06f63ull},
        {"photo 1280x1024 progressive 4:2:0", 0xc1244c86d8f6e0baull},
        {"photo 1600x1203 progressive 4:2:0", 0x865d84cd7ebb2bc9ull},
        {"800x600 baseline 4:2:0 q75", 0xafb5cc9ef0bdd014ull},
        {"800x600 baseline 4:2:0 q95", 0x3ec92521d75101bull},
        {"800x600 baseline 4:4:4 q75", 0x86af8856c03d6f9dull},
        {"800x600 baseline 4:4:4 q95", 0xe4902b12b6b777c6ull},
        {"800x600 progressive 4:2:0 q75", 0xafb5cc9ef0bdd014ull},
        {"800x600 progressive 4:2:0 q95", 0x3ec92521d75101bull},
        {"800x600 progressive 4:4:4 q75", 0x86af8856c03d6f9dull},
        {"800x600 progressive 4:4:4 q95", 0xe4902b12b6b777c6ull},
        {"2048x1536 baseline 4:2:0 q75", 0x6664d36e3b440696ull},
        {"2048x1536 baseline 4:2:0 q95", 0x1923404282c3920eull},
        {"2048x1536 baseline 4:4:4 q75", 0x74925ebe1d490157ull},
        {"2048x1536 baseline 4:4:4 q95", 0xc8612a19acf45bb9ull},
        {"2048x1536 progressive 4:2:0 q75", 0x6664d36e3b440696ull},
        {"2048x1536 progressive 4:2:0 q95", 0x1923404282c3920eull},
        {"2048x1536 progressive 4:4:4 q75", 0x74925ebe1d490157ull},
        {"2048x1536 progressive 4:4:4 q95", 0xc8612a19acf45bb9ull},
    };
    const std::vector<BenchmarkFile> files = BenchmarkFiles();
    // Without the benchmark files the test is skipped, not failed.
    if (files.empty()) GTEST_SKIP() << kPhotoPath << " is not installed";
    const SimdLevels top;
    for (const BenchmarkFile& file : files) {
        const Bytes bgr = DecodeOursToBgr(file.jpeg);
        ASSERT_FALSE(bgr.empty()) << file.name;
        const uint64_t hash = blittest::Hash(bgr.data(), bgr.size());
        // Every lower vector level gives the same bytes.
        for (int level = 0; level < top.Max(); ++level) {
            JpegSimdLevel(level);
            EXPECT_TRUE(DecodeOursToBgr(file.jpeg) == bgr) << file.name << " at level " << level;
        }
        // Sets the top level again so the oracle check and the hash compare run at it.
        JpegSimdLevel(top.Max());
        // rfind at position 0 tests for the "photo" prefix: only those files are also held to
        // libjpeg.
        if (file.name.rfind("photo", 0) == 0) {
            int error = -1;
            EXPECT_EQ(MismatchesAgainstOracle(DecodeOurs(file.jpeg, &error), DecodeOracle(file.jpeg, true)), 0u)
                << file.name;
        }
        const auto it = stored.find(file.name);
        // A file without an entry fails and prints a map line, with its hash, ready to add to
        // stored.
        if (it == stored.end())
            ADD_FAILURE() << "no stored hash: {\"" << file.name << "\", 0x" << std::hex << hash << "ull},";
        else
            EXPECT_EQ(it->second, hash) << file.name;
    }
}
