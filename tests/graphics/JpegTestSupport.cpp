#include "JpegTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"

namespace jpegtest {

Picture MakePicture(int width, int height, int components, uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.components = components;
    p.pixels.resize(size_t(width) * height * components);
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                int v = (x * (3 + c) + y * (5 - c)) & 255;   // gradients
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
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = picture.components;
    cinfo.in_color_space = picture.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (picture.components == 3) {
        cinfo.comp_info[0].h_samp_factor = options.h;
        cinfo.comp_info[0].v_samp_factor = options.v;
    }
    if (options.progressive) jpeg_simple_progression(&cinfo);
    cinfo.restart_interval = JDIMENSION(options.restartInterval);
    jpeg_start_compress(&cinfo, TRUE);
    const int stride = picture.width * picture.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.pixels.data() + size_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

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
    while ((result = decoder.NextRow(row, bytes)) == 0) {
        if (p.components == 1) {
            p.pixels.insert(p.pixels.end(), row, row + bytes);
        } else {
            for (int x = 0; x < bytes; x += 4) p.pixels.insert(p.pixels.end(), row + x, row + x + 3);
        }
    }
    if (result < 0) *error = decoder.LastError();
    return p;
}

void YccToRgb(int y, int cb, int cr, uint8_t rgb[3]) {
    const auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    rgb[0] = clamp(y + ((91882 * (cr - 128) + 32768) >> 16));
    rgb[1] = clamp(y + ((-46802 * (cr - 128) - 22554 * (cb - 128) + 32768) >> 16));
    rgb[2] = clamp(y + ((116130 * (cb - 128) + 32768) >> 16));
}

size_t MismatchesAgainstOracle(const Picture& ours, const Picture& oracle) {
    if (ours.width != oracle.width || ours.height != oracle.height || ours.components != oracle.components ||
        ours.pixels.size() != oracle.pixels.size())
        return oracle.pixels.size() + 1;
    size_t bad = 0;
    if (ours.components == 1) {
        for (size_t i = 0; i < ours.pixels.size(); ++i)
            bad += std::abs(int(ours.pixels[i]) - int(oracle.pixels[i])) > 1;
        return bad;
    }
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

}  // namespace jpegtest
