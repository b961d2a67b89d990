#pragma once
// The game's own JPEG decoder: baseline and extended sequential and
// progressive DCT with Huffman coding, 8-bit samples, greyscale or YCbCr with
// luminance sampled 1x1, 2x1, 1x2 or 2x2 against chrominance 1x1.
//
// Rows come out top to bottom: colour pictures as 4 bytes a pixel (R, G, B, 0),
// greyscale pictures as 1 byte a pixel. Chrominance is replicated, not
// interpolated. A sequential picture is decoded one MCU row at a time; a
// progressive picture keeps all its coefficients and decodes every scan in
// Begin.
#include <cstddef>
#include <cstdint>

class GInputStream;

class GJpegDecoder {
public:
    // Error codes: the first one met stops decoding.
    enum Error {
        kErrHuffmanCounts = -200,      // DHT: counts above 255 or an over-full code
        kErrHuffmanSlot = -201,        // DHT: table slot 8 or more
        kErrHuffmanLength = -202,      // DHT: segment too short for its tables
        kErrQuantLength = -203,        // DQT: segment length below 2
        kErrQuantNumber = -204,        // DQT: table number above 3
        kErrPrecision = -205,          // SOF: precision other than 8
        kErrHeight = -206,             // SOF: height 0 or above 8192
        kErrWidth = -207,              // SOF: width 0 or above 8192
        kErrComponentCount = -208,     // SOF: more than 4 components
        kErrFrameLength = -209,        // SOF: length other than 8 + 3 x count
        kErrSegmentLength = -210,      // skipped segment shorter than 2
        kErrRestartLength = -211,      // DRI: length other than 4
        kErrScanLength = -212,         // SOS: bad length or component count
        kErrScanComponent = -213,      // SOS: component not in the frame
        kErrArithmetic = -215,         // DAC or SOF9
        kErrUnexpectedMarker = -216,   // TEM, JPG, RSTn in the headers; no usable scan
        kErrNoStart = -217,            // no SOI in the first 512 bytes, or no marker after it
        kErrUnsupportedFrame = -218,   // first frame marker not SOF0, SOF1, SOF2 or SOF9
        kErrQuantTableLength = -219,   // DQT: table longer than its segment
        kErrTooManyBlocks = -221,      // more than 100 memory blocks
        kErrNoQuantTable = -222,       // scan component without its quantisation table
        kErrNoHuffmanTable = -223,     // scan component without a Huffman table it needs
        kErrColorComponents = -225,    // component count other than 1 or 3
        kErrSampling = -226,           // sampling factors not supported
        kErrEntropyData = -227,        // corrupt entropy-coded data
        kErrRestart = -228,            // restart marker missing or out of sequence
        kErrBlockRange = -229,         // MCU row too wide, or a block out of range
        kErrSpectral = -230,           // progressive scan: bad spectral selection
        kErrApproximation = -231,      // progressive scan: Ah not Al + 1
        kErrStream = -232,             // the stream reported a read error
        kErrMemory = -233,             // memory exhausted
    };

    GJpegDecoder();
    ~GJpegDecoder();
    GJpegDecoder(const GJpegDecoder&) = delete;
    GJpegDecoder& operator=(const GJpegDecoder&) = delete;

    static GJpegDecoder* Create();

    // Reads the stream up to its first scan (a progressive picture: through
    // all its scans) and prepares the output. 0 on success, -1 on an error.
    // May be called again at any time with another stream.
    int Begin(GInputStream* stream);

    // The next row: 0 with row and bytes set (width x 4 for colour, width for
    // greyscale); 1 when every row has been delivered; -1 before a successful
    // Begin or after an error. The row stays valid until the next call.
    int NextRow(const uint8_t*& row, int& bytes);
    // After a successful Begin of a colour picture: every row still to come,
    // as width pixels of B, G, R, into rows stride bytes apart from out.
    // Returns the rows written: all that were left, or fewer when decoding
    // failed part way (0 for a greyscale picture or before a Begin).
    int RowsToBgr(uint8_t* out, size_t stride);
    // Frees what the picture held (its buffers); the decoder is ready for
    // the next Begin.
    void End() { FreeBlocks(); m_ready = false; m_stream = nullptr; }
    // Reads the stream only up to its frame header, allocating nothing for
    // the picture: 0 when Width, Height and FrameComponents tell the frame
    // (Begin must then start over with a fresh stream), -1 on an error.
    int ReadFrameHeader(GInputStream* stream);
    // The component count of the frame header read, 0 before one was read.
    int FrameComponents() const { return m_componentCount; }
    // The 8x8 blocks that the components of the frame header read hold
    // together, each sampled as its factors say (0 before a frame header).
    // A complete picture codes every one of them in its scans with at least
    // one bit: each block's DC difference, or its first DC scan's code.
    uint64_t FrameBlocks() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 1 for greyscale, 3 for colour, 0 before a frame header was read.
    int Components() const { return m_outComponents; }
    int LastError() const { return m_error; }

    // The coefficient buffers of a progressive picture after Begin: block
    // (bx, by) of frame component `component` (frame order), 64 values in
    // zigzag order, not dequantised. A block copied in is what NextRow
    // transforms. 0, or kErrBlockRange for a component or block outside the
    // buffers (a sequential picture keeps none); the decoder's own error
    // state is left as it is.
    int CopyBlockOut(int component, int bx, int by, int16_t* out) const;
    int CopyBlockIn(int component, int bx, int by, const int16_t* in);

private:
    static constexpr int kInputSize = 4096;
    static constexpr int kInputSpare = 128;
    static constexpr int kMaxBlocks = 100;
    static constexpr int kFastBits = 9;
    static constexpr int kLookBits = 10;

    struct HuffmanTable {
        bool defined = false;
        uint8_t counts[17] = {};
        uint8_t symbols[256] = {};
        // First level: for the next kFastBits bits, (length << 8) | symbol,
        // 0 when the code is longer or not in the table.
        uint16_t fast[1 << kFastBits] = {};
        // Code and value bits in one look-up of the next kLookBits bits, for
        // a code whose value bits fit there too: (value << 16) | (run << 8) |
        // (code length + size), kEndOfBlock added for an AC end of block; 0
        // when the next bits need the slow path (longer codes, ZRL, DC sizes
        // above 15).
        int32_t lookup[1 << kLookBits] = {};
        // Longer codes, left-aligned to 16 bits: a code of length l is below
        // maxCode[l]; its symbol index is (code >> (16 - l)) + delta[l].
        uint32_t maxCode[18] = {};
        int delta[17] = {};
    };

    struct Component {
        int id = 0;
        int h = 1, v = 1;
        int quantTable = 0;
        int dcTable = 0, acTable = 4;
        int lastDc = 0;
        // Blocks per row and block rows that a scan of this component alone has.
        int blocksWide = 0, blocksHigh = 0;
        // Progressive: every block's coefficients in zigzag order.
        int16_t* coefficients = nullptr;
        int coefWide = 0, coefHigh = 0;
        // Samples of one MCU row.
        uint8_t* samples = nullptr;
        int sampleStride = 0;
    };

    // Memory and errors.
    void* Allocate(size_t size);
    void FreeBlocks();
    bool Fail(int code);

    // Input.
    bool FillInput();
    int TakeByteSlow();
    int TakeByte() { return m_inPos < m_inEnd ? *m_inPos++ : TakeByteSlow(); }
    void PushBack(uint8_t byte) { *--m_inPos = byte; }
    int ReadU16();
    bool SkipBytes(int count);
    int NextMarker();

    // Header segments.
    int ProcessMarkers();
    bool ReadHuffmanTables();
    bool ReadQuantTables();
    bool ReadRestartInterval();
    bool ReadFrame();
    bool SkipSegment();
    bool ReadScanHeader();
    bool SetUpFrame();
    int StartScan();
    void WorkOutScanLayout();
    void ResetEntropy();

    // Entropy-coded data.
    void FillBits();
    bool FillWord(uint64_t& bits, int& count);
    void FillBytes();
    void Refill(uint64_t& bits, int& count);
    int DecodeSymbol(const HuffmanTable& table);
    // The difference of a block's DC value from the bit buffer in bits and
    // count (the members themselves or a hot loop's copy of them); false on
    // corrupt data.
    bool DecodeDcDiff(const HuffmanTable& dc, uint64_t& bits, int& count, int& diff);
    int GetBits(int count);
    int GetBit();
    void ResetBits();
    bool ProcessRestart();
    bool CountRestart();

    // Sequential pictures.
    bool DecodeSequentialRow();
    bool DecodeSequentialBlock(Component& comp, uint8_t* out, int stride);
    bool FinishSequential();
    void TransformBlock(int last, int table, uint8_t* out, int stride);

    // Progressive pictures.
    bool DecodeProgressive();
    bool DecodeProgressiveScan();
    bool DecodeProgressiveBlock(Component& comp, int bx, int by);
    // The coefficients of block (bx, by) of the component; null outside its buffer.
    static int16_t* CoefficientBlock(const Component& comp, int bx, int by);
    bool DecodeDcFirst(Component& comp, int16_t* block);
    bool DecodeDcRefine(int16_t* block);
    bool DecodeAcFirst(Component& comp, int16_t* block);
    bool DecodeAcRefine(Component& comp, int16_t* block);
    void FetchProgressiveRow();

    // Output.
    bool StartMcuRow();
    void ConvertRows();
    // The Y, Cb and Cr samples of a line of the MCU row.
    struct SampleLines {
        const uint8_t* y;
        const uint8_t* cb;
        const uint8_t* cr;
    };
    SampleLines LineSamples(int line) const;
    void ConvertLine(int line, uint8_t* out) const;
    void ConvertLinesToBgr(int line, uint8_t* out, uint8_t* next) const;

    static void BuildHuffmanTable(HuffmanTable& table, bool ac);

    // Stream and state.
    GInputStream* m_stream = nullptr;
    int m_error = 0;
    bool m_ready = false;
    int m_width = 0, m_height = 0;
    bool m_progressive = false;
    int m_componentCount = 0;
    int m_outComponents = 0;
    Component m_components[4];
    int m_quant[4][64] = {};
    // The same for the inverse DCT: in block order (column by column), 1 in
    // place of the DC quantiser; usable when every quantiser fits 16 bits
    // signed (m_dequantShort).
    alignas(16) int16_t m_dequant[4][64] = {};
    bool m_dequantShort[4] = {};
    bool m_quantDefined[4] = {};
    HuffmanTable* m_huffman = nullptr;  // 8 slots: 0-3 DC, 4-7 AC

    // Current scan.
    int m_scanCount = 0;
    int m_scanComponents[4] = {};
    int m_ss = 0, m_se = 63, m_ah = 0, m_al = 0;
    int m_mcusWide = 0, m_mcusHigh = 0;
    int m_restartInterval = 0, m_restartsLeft = 0, m_nextRestart = 0;
    int m_eobRun = 0;

    // Input buffer: spare bytes before the data for bytes put back, spare
    // bytes after it for end padding.
    uint8_t m_input[kInputSpare + kInputSize + kInputSpare] = {};
    uint8_t* m_inPos = nullptr;
    uint8_t* m_inEnd = nullptr;
    bool m_streamEnded = false;
    bool m_padToggle = false;

    // Bit buffer, left-aligned; m_marker is set once a marker stopped the
    // coded data, from when on the data reads as 1 bits.
    uint64_t m_bits = 0;
    int m_bitCount = 0;
    bool m_marker = false;

    // Memory blocks.
    void* m_blocks[kMaxBlocks] = {};
    int m_blockCount = 0;

    // Output geometry.
    int m_hMax = 1, m_vMax = 1;
    int m_mcuWidth = 8, m_mcuHeight = 8;
    int m_mcuRow = 0;              // next MCU row to decode
    int m_rowsLeft = 0;            // rows of the picture still to deliver
    int m_mcuRowsLeft = 0;         // rows of the current MCU row still to deliver
    int m_mcuRowLine = 0;          // next line within the current MCU row
    uint8_t* m_rowBuffer[2] = {};
    int m_rowBytes = 0;
    // Working coefficients, column by column, zeroed after use: the DC value
    // multiplied by its quantiser, the AC values as coded.
    // Slot 64 takes what a corrupt run writes past the block.
    alignas(16) int16_t m_block[64 + 8] = {};
};

// A small owning front end over one decoder.
class GJpegReader {
public:
    static GJpegReader* Create();
    int Begin(GInputStream* stream) { return m_decoder.Begin(stream); }
    int NextRow(const uint8_t*& row, int& bytes) { return m_decoder.NextRow(row, bytes); }
    GJpegDecoder& Decoder() { return m_decoder; }

private:
    GJpegDecoder m_decoder;
};

// Decodes a colour picture of exactly width x height pixels into rows of
// B, G, R, stride bytes apart. False when the stream does not decode, is
// greyscale or has another size; rows decoded before a failure stay written.
bool DecodeJpegToBgr(GJpegDecoder& decoder, GInputStream* stream, int width, int height, uint8_t* out,
                     size_t stride);

// The inverse DCT of one block: 64 dequantised coefficients of at most 16
// bits, held column by column (row r, column c at c * 8 + r), into 8 x 8
// samples. Rows first with 2 extra bits, then columns. JpegInverseDct is the
// vector form where the processor has one; the plain form is the reference,
// and both give the same samples.
void JpegInverseDct(const int32_t* coefficients, uint8_t* out, int stride);
void JpegInverseDctPlain(const int32_t* coefficients, uint8_t* out, int stride);
// The same for a block whose coefficients all lie in the first four rows and
// columns (the rest zero): the same samples, with less work.
void JpegInverseDct4x4(const int32_t* coefficients, uint8_t* out, int stride);
// The vector level that the transforms and the colour conversion use: 2
// AVX2, 1 SSE2 and SSSE3, 0 the plain forms; at most what the processor
// has, which is where it starts. With level 0 or more it is set (tests
// compare the levels); returns the level in force.
int JpegSimdLevel(int level = -1);

// What the decoder calls: the same transform on 16-bit coefficients, each
// first multiplied by its quantiser in quant (both column by column, the
// product saturated to 16 bits), with firstFour when only the first four
// rows and columns hold values. Leaves the coefficients zero; coefficients
// must be 16-byte aligned.
void JpegDequantInverseDct(int16_t* coefficients, const int16_t* quant, bool firstFour, uint8_t* out, int stride);
