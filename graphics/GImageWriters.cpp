// The writers that encode JPEG through libjpeg, apart from the loaders so
// that a program that only loads (the game) links no JPEG encoder.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "graphics/GImageLoaders.h"
#include "graphics/GPackStream.h"

// Writing JPEG through libjpeg. Its errors come back here through longjmp
// instead of ending the program; the code between setjmp and the end of the
// compression holds no objects with destructors.

namespace {

// Error handler whose `base` must stay the first member: libjpeg holds only a pointer to `base`,
// and `JpegErrorExit` casts that pointer back to the whole struct to reach `jump`.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default fatal-error exit. It jumps back to the `setjmp` in `Compress`, which
// then returns false.
void JpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Drops libjpeg's warnings and trace messages instead of printing them.
void JpegSilence(j_common_ptr, int) {}

bool Compress(jpeg_compress_struct* cinfo, const uint8_t* rgb, int width, int height, int quality,
              bool writeAllTables) {
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // The `setjmp` sits in this frame because the frame is still live whenever libjpeg raises an
    // error. A jump lands here a second time and reports failure.
    if (setjmp(err->jump)) return false;
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // `in_color_space` must be set before `jpeg_set_defaults`, which chooses its colour settings
    // from it.
    jpeg_set_defaults(cinfo);
    // TRUE keeps the quantisers within the 8-bit baseline range.
    jpeg_set_quality(cinfo, quality, TRUE);
    // With TRUE every quantisation and Huffman table goes into the output, not only those not yet
    // written.
    jpeg_start_compress(cinfo, writeAllTables ? TRUE : FALSE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // `JSAMPROW` is not const, but libjpeg only reads the row. Rows are packed at `width * 3`
        // bytes.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo->next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

bool EncodeJpeg(const uint8_t* bgr, int width, int height, size_t stride, int quality, bool writeAllTables,
                std::vector<uint8_t>* out) {
    // Swaps blue and red into a packed RGB copy, since libjpeg takes RGB. For example, the input
    // bytes 10, 20, 30 become 30, 20, 10.
    if (!bgr || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = bgr + size_t(y) * stride;
        uint8_t* to = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {
            to[3 * x] = in[3 * x + 2];
            to[3 * x + 1] = in[3 * x + 1];
            to[3 * x + 2] = in[3 * x];
        }
    }
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = JpegErrorExit;
    err.base.emit_message = JpegSilence;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&cinfo);
    // libjpeg allocates `buffer` with malloc and sets `size` when compression finishes. The buffer
    // is freed below whether or not compression succeeded.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const bool ok = Compress(&cinfo, rgb.data(), width, height, quality, writeAllTables);
    // Runs after a normal return and after a longjmp alike.
    jpeg_destroy_compress(&cinfo);
    if (ok) out->assign(buffer, buffer + size);
    std::free(buffer);
    return ok;
}

int SaveJpeg(const char* fileName, const GImage* image, int quality, bool writeAllTables) {
    if (!fileName || !image || image->Format() >= 16 || !image->Pixels()) return 0;
    // An out-of-range quality is raised to 100, not clamped: 5 becomes 100, not 10.
    if (quality < 10 || quality > 100) quality = 100;
    std::vector<uint8_t> jpeg;
    if (!EncodeJpeg(image->Pixels(), image->Width(), image->Height(), size_t(image->Stride()), quality,
                    writeAllTables, &jpeg))
        return 0;
    return WriteWholeFile(fileName, jpeg.data(), jpeg.size());
}

// The data files that hold JPEG.

bool BuildJpmFile(const uint8_t* pixels, const uint8_t* mask, int width, int height, uint8_t key, int quality,
                  std::vector<uint8_t>* out) {
    // Output layout is the tag "JPM\0", then four little-endian 32-bit fields (width, height,
    // where the JPEG starts, where the mask starts), then the scrambled JPEG, then `width *
    // height` mask bytes. The pixels must be packed at `width * 3` bytes per row.
    std::vector<uint8_t> jpeg;
    if (!EncodeJpeg(pixels, width, height, size_t(width) * 3, quality, true, &jpeg)) return false;
    ScrambleData(jpeg.data(), nullptr, uint32_t(jpeg.size()), key);
    const uint32_t fields[4] = {uint32_t(width), uint32_t(height), uint32_t(kJpmHeaderSize),
                                uint32_t(kJpmHeaderSize + jpeg.size())};
    out->assign({'J', 'P', 'M', 0});
    for (const uint32_t v : fields)
        for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
    out->insert(out->end(), jpeg.begin(), jpeg.end());
    out->insert(out->end(), mask, mask + size_t(width) * size_t(height));
    return true;
}

bool BuildJpegDataFile(const uint8_t* pixels, int width, int height, int quality, std::vector<uint8_t>* out) {
    // The whole JPEG is scrambled in place with one fixed key; it carries no header of its own.
    if (!EncodeJpeg(pixels, width, height, size_t(width) * 3, quality, true, out)) return false;
    GPackStream::Scramble(out->data(), out->size(), 0x6D);
    return true;
}
