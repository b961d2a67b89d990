/*
 * Loads TGA pictures for the image verbs and writes their output files, printing a message on
 * standard error for every failure. ReadToolPicture first has IsToolInputFile check that the path
 * is a regular file. It then reads all its bytes and lets ParseTga validate them. Finally it
 * splits the pixels into a colour plane and a transparency plane by bit depth. WriteToolFile wraps
 * WriteWholeFile with the same kind of message.
 */
#include "tools/VerbImageSource.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/GFiles.h"
#include "graphics/GImageLoaders.h"

bool ReadToolPicture(const std::string& path, ToolPicture* picture) {
    if (!IsToolInputFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    // The whole file is read before the stream state is checked; reaching end-of-file is expected,
    // so only other failures count as unreadable.
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GTgaInfo tga;
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    if (!ParseTga(data.data(), data.size(), &tga)) {
        std::fprintf(stderr, "%s: not an uncompressed 8, 24 or 32-bit TGA with all its pixels\n", path.c_str());
        return false;
    }
    // Width and height are widened to size_t so the pixel offsets below are computed in size_t
    // rather than int.
    const size_t w = size_t(tga.width), h = size_t(tga.height);
    picture->width = tga.width;
    picture->height = tga.height;
    picture->bgr.clear();
    picture->transparency.clear();
    if (tga.bitsPerPixel == 8) {
        picture->transparency.assign(tga.pixels, tga.pixels + w * h);
    } else if (tga.bitsPerPixel == 24) {
        picture->bgr.assign(tga.pixels, tga.pixels + w * h * 3);
    } else {
        picture->bgr.resize(w * h * 3);
        picture->transparency.resize(w * h);
        // Picture row y is taken from stored row h-1-y, so with h=4 row 0 comes from stored row 3.
        // Alpha is inverted into transparency: alpha 200 becomes 55, and 255 becomes 0 (opaque).
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = tga.pixels + ((h - 1 - y) * w + x) * 4;
                std::copy(p, p + 3, &picture->bgr[(y * w + x) * 3]);
                picture->transparency[y * w + x] = uint8_t(255 - p[3]);
            }
    }
    return true;
}

bool IsToolInputFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes the check.
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "%s: not a regular file\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}
