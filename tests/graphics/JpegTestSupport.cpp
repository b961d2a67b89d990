/*
 * Helpers for JPEG decoder tests and benchmarks. Synthetic pictures are encoded with libjpeg under
 * chosen sampling, quality and progressive scan scripts. libjpeg's integer decoder serves as the
 * oracle for GJpegDecoder's output, which is compared pixel by pixel with a tolerance of one step,
 * colour being matched through neighbouring YCbCr values. A benchmark set is built from
 * photographs on disk, transcoded and re-encoded at several sizes and settings, and is empty when
 * the main photo is absent.
 */
#include "JpegTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"

namespace jpegtest {

// Pixels are stored row by row with the components interleaved, so byte (y × width + x) ×
// components + c holds component c.
Picture MakePicture(int width, int height, int components, uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.components = components;
    p.pixels.resize(size_t(width) * height * components);
    // A small linear congruential generator; the seed is first scrambled by a multiply so that
    // nearby seeds give unrelated noise, and each call returns the state's top 8 bits.
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                int v = (x * (3 + c) + y * (5 - c)) & 255;   // gradients
                // Inverting the value on a checkerboard of 13 × 11 blocks adds sharp edges, which
                // stress the quantiser more than gradients alone.
                if (((x / 13) + (y / 11)) & 1) v = 255 - v;  // hard edges
                v += int(next() % 41) - 20;                  // noise
                p.pixels[(size_t(y) * width + x) * components + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
    return p;
}

std::vector<uint8_t> Encode(const Picture& picture, const EncodeOptions& options) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and stores its address and size here once compression
    // finishes; it is copied into the vector and freed below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = picture.components;
    cinfo.in_color_space = picture.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The colour space is set before jpeg_set_defaults because the defaults are chosen from it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    // Only the first component's sampling factors change: h = v = 2 halves chroma both ways
    // (4:2:0), and 1 gives 4:4:4.
    if (picture.components == 3) {
        cinfo.comp_info[0].h_samp_factor = options.h;
        cinfo.comp_info[0].v_samp_factor = options.v;
    }
    // The simple progression is replaced by either custom script below; if both are asked for, the
    // fewest-bits script wins because it is set last.
    if (options.progressive) jpeg_simple_progression(&cinfo);
    // Component, first and last coefficient, previous and new low bit.
    static const jpeg_scan_info kBanded[] = {
        {3, {0, 1, 2}, 0, 0, 0, 1},  {1, {0}, 1, 5, 0, 2},     {1, {1}, 1, 63, 0, 1},  {1, {2}, 1, 63, 0, 1},
        {1, {0}, 6, 63, 0, 2},       {1, {0}, 1, 5, 2, 1},     {1, {0}, 6, 20, 2, 1},  {1, {0}, 21, 63, 2, 1},
        {3, {0, 1, 2}, 0, 0, 1, 0},  {1, {0}, 1, 20, 1, 0},    {1, {0}, 21, 63, 1, 0}, {1, {1}, 1, 9, 1, 0},
        {1, {1}, 10, 63, 1, 0},      {1, {2}, 1, 63, 1, 0},
    };
    // The banded script names components 0, 1 and 2, so it is used only for colour pictures.
    if (options.progressive && options.bandedRefinement && picture.components == 3) {
        cinfo.scan_info = kBanded;
        cinfo.num_scans = int(sizeof kBanded / sizeof kBanded[0]);
    }
    static const jpeg_scan_info kFewest[] = {
        {3, {0, 1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0}};
    if (options.progressive && options.fewestBits) {
        cinfo.scan_info = kFewest;
        // Colour uses all four scans of kFewest. Greyscale takes the two-scan grey script instead:
        // DC first, then all AC coefficients, with no successive approximation.
        cinfo.num_scans = picture.components == 3 ? 4 : 2;
        if (picture.components == 1) {
            static const jpeg_scan_info kFewestGrey[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
            cinfo.scan_info = kFewestGrey;
        }
    }
    cinfo.optimize_coding = options.optimize ? TRUE : FALSE;
    cinfo.restart_interval = JDIMENSION(options.restartInterval);
    jpeg_start_compress(&cinfo, TRUE);
    const int stride = picture.width * picture.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The const_cast only satisfies libjpeg's non-const row type; rows go in one at a time,
        // next_scanline advancing after each.
        JSAMPROW row = const_cast<JSAMPROW>(picture.pixels.data() + size_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Decodes with libjpeg's exact integer DCT and plain upsampling. With ycc set, colour output stays
// YCbCr, which MismatchesAgainstOracle needs to try neighbouring values; greyscale stays one
// component.
Picture DecodeOracle(const std::vector<uint8_t>& jpeg, bool ycc) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : ycc ? JCS_YCbCr : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Picture p;
    p.width = int(cinfo.output_width);
    p.height = int(cinfo.output_height);
    p.components = cinfo.output_components;
    p.pixels.resize(size_t(p.width) * p.height * p.components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = p.pixels.data() + size_t(cinfo.output_scanline) * p.width * p.components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return p;
}

// Decodes with GJpegDecoder into the same Picture layout. error is 0 on success; otherwise it
// holds LastError, and the picture is left empty if the header fails.
Picture DecodeOurs(const std::vector<uint8_t>& jpeg, int* error) {
    GJpegDecoder decoder;
    GMemoryStream stream(uint32_t(jpeg.size()), jpeg.data());
    Picture p;
    *error = 0;
    if (decoder.Begin(&stream) != 0) {
        *error = decoder.LastError();
        return p;
    }
    p.width = decoder.Width();
    p.height = decoder.Height();
    p.components = decoder.Components();
    const uint8_t* row = nullptr;
    int bytes = 0;
    int result;
    // NextRow returns 0 for each row delivered and stops on any other value; only a negative
    // result is an error.
    while ((result = decoder.NextRow(row, bytes)) == 0) {
        if (p.components == 1) {
            p.pixels.insert(p.pixels.end(), row, row + bytes);
        } else {
            // Colour rows come as four bytes per pixel, and the first three of each four are kept.
            for (int x = 0; x < bytes; x += 4) p.pixels.insert(p.pixels.end(), row + x, row + x + 3);
        }
    }
    if (result < 0) *error = decoder.LastError();
    return p;
}

void YccToRgb(int y, int cb, int cr, uint8_t rgb[3]) {
    const auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    // The JFIF factors 1.402, 0.71414, 0.34414 and 1.772 scaled by 65536, with 32768 added to
    // round.
    rgb[0] = clamp(y + ((91882 * (cr - 128) + 32768) >> 16));
    rgb[1] = clamp(y + ((-46802 * (cr - 128) - 22554 * (cb - 128) + 32768) >> 16));
    rgb[2] = clamp(y + ((116130 * (cb - 128) + 32768) >> 16));
}

size_t MismatchesAgainstOracle(const Picture& ours, const Picture& oracle) {
    // A shape mismatch returns one more than the oracle's byte count, a value no per-pixel count
    // can reach.
    if (ours.width != oracle.width || ours.height != oracle.height || ours.components != oracle.components ||
        ours.pixels.size() != oracle.pixels.size())
        return oracle.pixels.size() + 1;
    size_t bad = 0;
    if (ours.components == 1) {
        for (size_t i = 0; i < ours.pixels.size(); ++i)
            bad += std::abs(int(ours.pixels[i]) - int(oracle.pixels[i])) > 1;
        return bad;
    }
    // The oracle must have been decoded with ycc set. A pixel counts as matching when any of the
    // 27 YCbCr triples within ±1 of the oracle's converts to exactly our RGB; triples outside 0 to
    // 255 are skipped.
    for (size_t i = 0; i < ours.pixels.size(); i += 3) {
        const uint8_t* o = &oracle.pixels[i];
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int db = -1; db <= 1 && !found; ++db)
                for (int dr = -1; dr <= 1 && !found; ++dr) {
                    const int y = o[0] + dy, cb = o[1] + db, cr = o[2] + dr;
                    if (y < 0 || y > 255 || cb < 0 || cb > 255 || cr < 0 || cr > 255) continue;
                    uint8_t rgb[3];
                    YccToRgb(y, cb, cr, rgb);
                    found = std::memcmp(rgb, &ours.pixels[i], 3) == 0;
                }
        bad += !found;
    }
    return bad;
}

const char* const kPhotoPath = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";

namespace {

// Bilinear stretch in 16.16 fixed point, so that every build gives the same
// pixels.
Picture Stretch(const Picture& in, int width, int height) {
    Picture out;
    out.width = width;
    out.height = height;
    out.components = in.components;
    out.pixels.resize(size_t(width) * height * in.components);
    // The step maps the first and last output columns onto the first and last input columns. For
    // example, 3 input columns stretched to 5 give (2 << 16) / 4 = 32768, so output column 3 lands
    // halfway between input columns 1 and 2. A target size of 1 divides by 1 instead of 0.
    const int64_t stepX = (int64_t(in.width - 1) << 16) / (width > 1 ? width - 1 : 1);
    const int64_t stepY = (int64_t(in.height - 1) << 16) / (height > 1 ? height - 1 : 1);
    for (int y = 0; y < height; ++y) {
        const int64_t sy = y * stepY;
        // On the last input row or column the neighbour is the pixel itself.
        const int y0 = int(sy >> 16), y1 = y0 + 1 < in.height ? y0 + 1 : y0;
        const int64_t fy = sy & 0xFFFF;
        for (int x = 0; x < width; ++x) {
            const int64_t sx = x * stepX;
            const int x0 = int(sx >> 16), x1 = x0 + 1 < in.width ? x0 + 1 : x0;
            const int64_t fx = sx & 0xFFFF;
            for (int c = 0; c < in.components; ++c) {
                const auto at = [&](int px, int py) {
                    return int64_t(in.pixels[(size_t(py) * in.width + px) * in.components + c]);
                };
                const int64_t top = at(x0, y0) * (65536 - fx) + at(x1, y0) * fx;
                // Both weights are 16-bit, so the sum carries a factor of 2^32; adding 2^31 before
                // the shift rounds to nearest.
                const int64_t bottom = at(x0, y1) * (65536 - fx) + at(x1, y1) * fx;
                out.pixels[(size_t(y) * width + x) * in.components + c] =
                    uint8_t((top * (65536 - fy) + bottom * fy + (int64_t(1) << 31)) >> 32);
            }
        }
    }
    return out;
}

// A real photograph's coefficients written again, unchanged, by libjpeg's
// transcoder: with greyscale only the luminance component is kept (as a
// greyscale camera would have coded it); restartRows > 0 puts a restart
// marker after every that many MCU rows. Standard Huffman tables, as
// cameras use. Empty when the file does not read.
std::vector<uint8_t> Transcode(const std::vector<uint8_t>& jpeg, bool greyscale, int restartRows) {
    jpeg_decompress_struct in;
    jpeg_compress_struct out;
    jpeg_error_mgr inErr, outErr;
    in.err = jpeg_std_error(&inErr);
    out.err = jpeg_std_error(&outErr);
    jpeg_create_decompress(&in);
    jpeg_create_compress(&out);
    jpeg_mem_src(&in, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&in, TRUE);
    // The quantised DCT coefficients are read without decoding, and written back unchanged below.
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    jpeg_copy_critical_parameters(&in, &out);
    // jpeg_set_colorspace rewrites the component list, so the luminance quantisation table number
    // is saved and put back; the coefficients written are component 0's.
    if (greyscale) {
        const int table = out.comp_info[0].quant_tbl_no;
        jpeg_set_colorspace(&out, JCS_GRAYSCALE);
        out.comp_info[0].quant_tbl_no = table;
    }
    out.restart_in_rows = restartRows;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &buffer, &size);
    // The coefficient arrays belong to the decompressor, so compression is finished before the
    // decompressor is finished and destroyed.
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    std::vector<uint8_t> result(buffer, buffer + size);
    jpeg_destroy_compress(&out);
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    std::free(buffer);
    return result;
}

// Returns an empty vector if the file cannot be opened.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

const char* const kPhotoFolder = "/usr/share/backgrounds/mate/nature/";

std::vector<BenchmarkFile> BenchmarkFiles() {
    std::vector<BenchmarkFile> files;
    files.push_back({"photo", ReadFile(kPhotoPath)});
    // Without the main photo the whole set is empty, so callers can skip the benchmark.
    if (files[0].jpeg.empty()) return {};
    // Photographs as their cameras' software coded them.
    const std::string folder = kPhotoFolder;
    const std::vector<uint8_t> blinds = ReadFile(folder + "Blinds.jpg"), storm = ReadFile(folder + "Storm.jpg");
    // The camera photos are added only when both Blinds.jpg and Storm.jpg read, since they are the
    // transcoding sources.
    if (!blinds.empty() && !storm.empty()) {
        files.push_back({"photo 1680x1050 baseline 4:2:2", ReadFile(folder + "Dune.jpg")});
        files.push_back({"photo 2560x1600 baseline 4:2:0", ReadFile(folder + "LadyBird.jpg")});
        files.push_back({"photo 1920x1200 baseline 4:2:2", blinds});
        files.push_back({"photo 1920x1200 4:2:2 restarts", Transcode(blinds, false, 1)});
        files.push_back({"photo 1920x1280 greyscale", Transcode(storm, true, 0)});
        files.push_back({"photo 1280x1024 progressive 4:2:0", ReadFile(folder + "GreenMeadow.jpg")});
        files.push_back({"photo 1600x1203 progressive 4:2:0", ReadFile(folder + "FreshFlower.jpg")});
    }
    // The photo must decode to three components to be stretched and re-encoded as colour;
    // otherwise the set is empty.
    const Picture photo = DecodeOracle(files[0].jpeg);
    if (photo.components != 3) return {};
    // Two sizes, each with baseline and progressive, 4:2:0 and 4:4:4, and qualities 75 and 95: 16
    // encodings in all.
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{2048, 1536}}) {
        const Picture picture = Stretch(photo, width, height);
        for (bool progressive : {false, true})
            for (int h : {2, 1})
                for (int quality : {75, 95}) {
                    EncodeOptions options;
                    options.h = options.v = h;
                    options.quality = quality;
                    options.progressive = progressive;
                    const std::string name = std::to_string(width) + "x" + std::to_string(height) +
                                             (progressive ? " progressive" : " baseline") +
                                             (h == 2 ? " 4:2:0" : " 4:4:4") + " q" + std::to_string(quality);
                    files.push_back({name, Encode(picture, options)});
                }
    }
    return files;
}

// Reads only the frame header first, to learn the size and component count. Greyscale returns one
// byte per pixel from DecodeOurs, while colour returns three bytes per pixel. Any failure gives an
// empty vector.
std::vector<uint8_t> DecodeOursToBgr(const std::vector<uint8_t>& jpeg) {
    GJpegDecoder decoder;
    GMemoryStream header(uint32_t(jpeg.size()), jpeg.data());
    if (decoder.ReadFrameHeader(&header) != 0) return {};
    const int width = decoder.Width(), height = decoder.Height();
    if (decoder.FrameComponents() == 1) {
        int error = 0;
        const Picture grey = DecodeOurs(jpeg, &error);
        return error ? std::vector<uint8_t>() : grey.pixels;
    }
    std::vector<uint8_t> bgr(size_t(width) * height * 3);
    // A fresh stream is made because the header read has already advanced the first one. Rows are
    // packed at width × 3 bytes.
    GMemoryStream stream(uint32_t(jpeg.size()), jpeg.data());
    if (!DecodeJpegToBgr(decoder, &stream, width, height, bgr.data(), size_t(width) * 3)) return {};
    return bgr;
}

}  // namespace jpegtest
