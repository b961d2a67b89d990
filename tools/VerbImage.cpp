// Single pictures in numbered data files, as the game's image loaders read
// them:
//   datatga <in.tga> <out.dat>             a TGA the loader accepts, as it is
//   datajpm <in.tga> <out.dat> [key]       JPEG with a mask (32-bit TGA in)
//   datajpeg <in.tga> <out.dat> [quality]  scrambled JPEG (24 or 32-bit in)
#include <cstdio>
#include <cstdlib>

#include "core/GScramblerKeys.h"
#include "graphics/GImageLoaders.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"
#include "tools/VerbScramble.h"

namespace {

// Returns 2 for a wrong argument count, 1 when reading or writing fails, 0 on success; the other
// verbs here use the same codes.
int DataTga(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    ToolPicture picture;
    if (!ReadToolPicture(args[0], &picture)) return 1;
    // The depth follows the planes ReadToolPicture filled: no colour means an 8-bit file
    // (transparency only), colour alone 24, both 32.
    const int bits = picture.bgr.empty() ? 8 : picture.transparency.empty() ? 24 : 32;
    std::vector<uint8_t> tga;
    BuildTgaFile(picture.bgr.data(), picture.transparency.data(), picture.width, picture.height, bits, &tga);
    return WriteToolFile(args[1], tga) ? 0 : 1;
}

int DataJpm(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) return 2;
    int key = ScramblerKeys::kJpmImage;
    // The key stays kJpmImage unless a third argument is given, and an unparsable one stops the
    // verb before any file is read.
    if (args.size() == 3 && !ParseScramblerKey(args[2], key)) {
        std::fprintf(stderr, "datajpm: unknown key '%s'\n", args[2].c_str());
        return 2;
    }
    ToolPicture picture;
    if (!ReadToolPicture(args[0], &picture)) return 1;
    // Both planes are needed because the mask comes from transparency, so 8-bit and 24-bit inputs
    // are refused.
    if (picture.bgr.empty() || picture.transparency.empty() || picture.width == 0 || picture.height == 0) {
        std::fprintf(stderr, "datajpm: %s must be a 32-bit TGA of at least one pixel\n", args[0].c_str());
        return 1;
    }
    std::vector<uint8_t> jpm;
    // The key is passed as a single byte and the quality is fixed at 90.
    if (!BuildJpmFile(picture.bgr.data(), picture.transparency.data(), picture.width, picture.height,
                      uint8_t(key), 90, &jpm))
        return 1;
    return WriteToolFile(args[1], jpm) ? 0 : 1;
}

int DataJpeg(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) return 2;
    // atoi yields 0 for text that is not a number, and that value goes on unchecked.
    const int quality = args.size() == 3 ? std::atoi(args[2].c_str()) : 90;
    ToolPicture picture;
    if (!ReadToolPicture(args[0], &picture)) return 1;
    // A 32-bit input passes, but only its colour plane is encoded.
    if (picture.bgr.empty() || picture.width == 0 || picture.height == 0) {
        std::fprintf(stderr, "datajpeg: %s must be a 24 or 32-bit TGA of at least one pixel\n", args[0].c_str());
        return 1;
    }
    std::vector<uint8_t> jpeg;
    if (!BuildJpegDataFile(picture.bgr.data(), picture.width, picture.height, quality, &jpeg)) return 1;
    return WriteToolFile(args[1], jpeg) ? 0 : 1;
}

// Each ToolVerb pairs a verb name and usage text with its handler.
ToolVerb tga("datatga", "<in.tga> <out.dat>", DataTga);
ToolVerb jpm("datajpm", "<in.tga> <out.dat> [key]", DataJpm);
ToolVerb jpeg("datajpeg", "<in.tga> <out.dat> [quality]", DataJpeg);

}  // namespace
