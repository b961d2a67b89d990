#pragma once
// JPEG fixtures for the decoder tests: pictures encoded with libjpeg in the
// test, libjpeg-turbo's own decoding as the oracle, and our decoder's output
// in the same form. libjpeg is linked into the tests only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jpegtest {

struct Picture {
    int width = 0, height = 0, components = 0;  // components: 1 grey, 3 R,G,B
    std::vector<uint8_t> pixels;                // rows top-down, packed
};

struct EncodeOptions {
    int components = 3;       // 1 or 3
    int h = 2, v = 2;         // luminance sampling; chrominance 1 x 1
    int quality = 85;
    bool progressive = false;
    int restartInterval = 0;  // in MCUs
    // Progressive, colour: a scan script whose refinement scans cover bands
    // that end before the last coefficient, over three approximation steps.
    bool bandedRefinement = false;
    // Huffman tables made for the picture instead of the standard ones.
    bool optimize = false;
    // Progressive: the fewest bits a picture can take, every component's DC
    // values in one scan without refinement, then one AC scan each.
    bool fewestBits = false;
};

// A seeded picture with smooth areas, edges and noise.
Picture MakePicture(int width, int height, int components, uint32_t seed);

std::vector<uint8_t> Encode(const Picture& picture, const EncodeOptions& options);

// libjpeg: integer slow inverse DCT, no fancy upsampling. With ycc the
// colour samples come out as Y, Cb, Cr, not converted.
Picture DecodeOracle(const std::vector<uint8_t>& jpeg, bool ycc = false);

// R, G, B of one Y, Cb, Cr sample as JFIF defines it with 16 fractional bits.
void YccToRgb(int y, int cb, int cr, uint8_t rgb[3]);

// The number of samples of ours that no libjpeg sample within 1 explains:
// greyscale compares directly; colour accepts a pixel when converting some
// Y, Cb, Cr each within 1 of libjpeg's gives exactly our R, G, B. The two
// run the separable inverse DCT in opposite orders, so samples may differ
// by 1 after rounding. Size mismatches count every sample.
size_t MismatchesAgainstOracle(const Picture& ours, const Picture& oracleYcc);

// Our decoder; error gets the decoder's code (0 on success). Colour rows are
// repacked from R,G,B,0 into R,G,B.
Picture DecodeOurs(const std::vector<uint8_t>& jpeg, int* error);

// The JPEG benchmark's files: photographs from Debian's sample data and
// desktop backgrounds (python-matplotlib-data and mate-backgrounds,
// installed by scripts/setup.sh as benchmark data) as they stand, two of
// them written again losslessly as greyscale and with restart markers; then
// encodes of the first stretched to 800x600 and 2048x1536 at quality 75 and
// 95, baseline and progressive, 4:2:0 and 4:4:4. Empty when the first
// photograph is not installed; only it and the encodes when the backgrounds
// are not.
struct BenchmarkFile {
    std::string name;
    std::vector<uint8_t> jpeg;
};
extern const char* const kPhotoPath;
extern const char* const kPhotoFolder;
std::vector<BenchmarkFile> BenchmarkFiles();

// Our decoder's B, G, R output of a colour picture as the loaders get it,
// or the luminance rows of a greyscale one; empty when it does not decode.
std::vector<uint8_t> DecodeOursToBgr(const std::vector<uint8_t>& jpeg);

}  // namespace jpegtest
