// pack <manifest> <out-folder>: writes a bitmap pack ("bmst.bin",
// "bmdt%d.bin") that the bitmap store reads back.
//
// The manifest has one entry a line (# starts a comment), in pack order:
//   <name> <type> <picture.tga> [key=<0xRRGGBB>] [mask=<entry>] [quality=<n>] [border]
// Pictures are TGA files relative to the manifest. Types 0, 1, 2, 22, 23
// take the colour pixels; 14 and 15 the transparency (8-bit file, or the
// alpha of a 32-bit one); 12 the bytes of an 8-bit file as indices; 16, 18
// and 20 the colour pixels turned into a palette of at most 256 colours.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace {

// The picture's pixels in the form the entry type stores.
bool FillPixels(const ToolPicture& picture, GPackImage* image, std::string* error) {
    image->width = picture.width;
    image->height = picture.height;
    switch (image->type) {
        case 12: case 14: case 15:
            if (picture.transparency.empty()) {
                *error = "needs an 8-bit or 32-bit picture";
                return false;
            }
            image->pixels = picture.transparency;
            return true;
        case 16: case 18: case 20: {
            if (picture.bgr.empty()) {
                *error = "needs a colour picture";
                return false;
            }
            std::map<uint32_t, uint8_t> colours;
            for (size_t i = 0; i < picture.bgr.size(); i += 3) {
                const uint32_t c = picture.bgr[i] | (picture.bgr[i + 1] << 8) | (uint32_t(picture.bgr[i + 2]) << 16);
                auto found = colours.find(c);
                if (found == colours.end()) {
                    if (colours.size() == 256) {
                        *error = "has more than 256 colours";
                        return false;
                    }
                    found = colours.emplace(c, uint8_t(colours.size())).first;
                    image->palette.insert(image->palette.end(), &picture.bgr[i], &picture.bgr[i] + 3);
                }
                image->pixels.push_back(found->second);
            }
            return true;
        }
        default:
            if (picture.bgr.empty()) {
                *error = "needs a colour picture";
                return false;
            }
            image->pixels = picture.bgr;
            return true;
    }
}

int Pack(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    if (!IsToolInputFile(args[0])) return 1;
    std::ifstream manifest(args[0]);
    if (!manifest) {
        std::fprintf(stderr, "pack: cannot read %s\n", args[0].c_str());
        return 1;
    }
    const std::filesystem::path base = std::filesystem::path(args[0]).parent_path();
    GBitmapPackWriter writer;
    std::string line, error;
    for (int number = 1; std::getline(manifest, line); ++number) {
        std::istringstream fields(line);
        GPackImage image;
        int type = -1;
        std::string file;
        if (!(fields >> image.name) || image.name[0] == '#') continue;
        if (!(fields >> type >> file) || type < 0 || type > 255) {
            std::fprintf(stderr, "%s:%d: expected <name> <type> <picture.tga>\n", args[0].c_str(), number);
            return 1;
        }
        image.type = uint8_t(type);
        for (std::string option; fields >> option;) {
            if (option.rfind("key=", 0) == 0) {
                image.colorKey = uint32_t(std::strtoul(option.c_str() + 4, nullptr, 0));
            } else if (option.rfind("mask=", 0) == 0) {
                image.mask = option.substr(5);
            } else if (option.rfind("quality=", 0) == 0) {
                image.quality = std::atoi(option.c_str() + 8);
            } else if (option == "border") {
                image.border = true;
            } else {
                std::fprintf(stderr, "%s:%d: unknown option '%s'\n", args[0].c_str(), number, option.c_str());
                return 1;
            }
        }
        ToolPicture picture;
        if (!ReadToolPicture((base / file).string(), &picture)) return 1;
        if (!FillPixels(picture, &image, &error) || !writer.Add(image, &error)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", args[0].c_str(), number, image.name.c_str(), error.c_str());
            return 1;
        }
    }
    // The writer makes the folder when it is missing.
    if (!writer.Write(args[1], &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

ToolVerb reg("pack", "<manifest> <out-folder>", Pack);

}  // namespace
