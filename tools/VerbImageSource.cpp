#include "tools/VerbImageSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/GImageLoaders.h"

bool ReadToolPicture(const std::string& path, ToolPicture* picture) {
    std::ifstream in(path, std::ios::binary);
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
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = tga.pixels + ((h - 1 - y) * w + x) * 4;
                std::copy(p, p + 3, &picture->bgr[(y * w + x) * 3]);
                picture->transparency[y * w + x] = uint8_t(255 - p[3]);
            }
    }
    return true;
}

bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}
