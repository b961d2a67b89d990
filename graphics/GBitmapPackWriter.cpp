/*
 * Checks images as they are added to a pack and keeps them in order, then encodes each into the
 * little-endian entry layout that GBitmapStore::ParseDataFile reads. Write spreads the entries
 * over numbered data files and adds the index. Add must come before Write, and SlotOf and
 * SlotCount reflect only the entries added so far. A mask name is resolved when the pack is
 * encoded, by searching every entry, so a mask entry may be added before or after the images that
 * name it.
 */
#include "graphics/GBitmapPackWriter.h"

#include <cstdio>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageLoaders.h"

namespace {

// Little-endian, low byte first, keeping only the low 16 bits of v: 0x1234 becomes 34 12.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first, so 0x00ABCDEF is written EF CD AB 00, as ReadU32Le reads it back.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Type 15 makes no image but is still written, as the mask that other entries name.
bool Written(uint8_t type) {
    return BitmapPack::MakesImage(type) || type == 15;
}

// The bytes of one pixel for the type's payload.
int BytesPerPixel(uint8_t type) {
    using BitmapPack::Payload;
    const Payload p = BitmapPack::PayloadOf(type);
    // JPEG entries are supplied as 3-byte B, G, R pixels before encoding; palette and byte
    // payloads take one byte per pixel.
    return p == Payload::Rgb || p == Payload::Jpeg ? 3 : 1;
}

// True for payloads that hold transparency: their frame is transparent.
bool HoldsMask(uint8_t type) { return type == 14 || type == 15; }

// A 2x1 RGB image becomes 4x3, 36 bytes of fill, and its one row lands at byte (1*4+1)*3 = 15, one
// row down and one pixel in.
void AddBorder(GPackImage& image) {
    const int bpp = BytesPerPixel(image.type);
    const int w = image.width + 2, h = image.height + 2;
    const uint8_t fill = HoldsMask(image.type) ? 255 : 0;
    std::vector<uint8_t> framed(size_t(w) * size_t(h) * size_t(bpp), fill);
    for (int y = 0; y < image.height; ++y)
        std::copy(image.pixels.begin() + long(size_t(y) * size_t(image.width) * size_t(bpp)),
                  image.pixels.begin() + long(size_t(y + 1) * size_t(image.width) * size_t(bpp)),
                  framed.begin() + long((size_t(y + 1) * size_t(w) + 1) * size_t(bpp)));
    image.pixels.swap(framed);
    image.width = w;
    image.height = h;
}

}  // namespace

bool GBitmapPackWriter::Add(GPackImage image, std::string* error) {
    const auto fail = [&](const std::string& why) {
        *error = image.name + ": " + why;
        return false;
    };
    if (!Written(image.type)) return fail("entry type " + std::to_string(image.type) + " makes no image");
    // The last byte of the fixed name field stays zero, so the name may be at most one byte
    // shorter than the field.
    if (image.name.size() > size_t(BitmapPack::kNameSize - 1)) return fail("name longer than 19 characters");
    for (const char c : image.name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return fail("name is not printable ASCII");
    // Room for 2 is kept so that an image with a border still fits the largest size.
    if (image.width < 0 || image.height < 0 || image.width > BitmapPack::kMaxDimension - 2 ||
        image.height > BitmapPack::kMaxDimension - 2)
        return fail("size out of range");
    // Checked on the size before any border is added: a 10x4 type 1 image needs 120 bytes.
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(BytesPerPixel(image.type)))
        return fail("pixel data does not match the size");
    if (BitmapPack::PayloadOf(image.type) == BitmapPack::Payload::Palette) {
        // At most 768 bytes, which is 256 triples; with a two-colour palette (6 bytes), index 2
        // gives 6 and is refused.
        if (image.palette.size() % 3 != 0 || image.palette.size() > 768)
            return fail("palette must hold at most 256 B, G, R triples");
        for (const uint8_t index : image.pixels)
            if (size_t(index) * 3 >= image.palette.size()) return fail("pixel index beyond the palette");
    }
    // Fails both ways: a mask-taking type with no mask name, or a mask name on a type that takes
    // none.
    if (BitmapPack::TakesMask(image.type) == image.mask.empty())
        return fail(image.mask.empty() ? "needs a mask entry" : "takes no mask");
    if ((image.type == 22 || image.type == 23) && (image.width == 0 || image.height == 0))
        return fail("a JPEG entry needs at least one pixel");
    // Unique names let Encode and SlotOf resolve a name to a single entry.
    for (const GPackImage& other : m_images)
        if (other.name == image.name) return fail("name used twice in the pack");
    // The border goes on only after every check, and all the checks used the size as given.
    if (image.border) AddBorder(image);
    m_images.push_back(std::move(image));
    return true;
}

int GBitmapPackWriter::SlotCount() const {
    int slots = 0;
    for (const GPackImage& image : m_images) slots += BitmapPack::MakesImage(image.type);
    return slots;
}

// Only image-making entries advance the slot: entries A (type 1), M (type 15), B (type 2) give A
// 0, M -1, B 1.
int GBitmapPackWriter::SlotOf(const std::string& name) const {
    int slot = 0;
    for (const GPackImage& image : m_images) {
        if (!BitmapPack::MakesImage(image.type)) {
            if (image.name == name) return -1;
            continue;
        }
        if (image.name == name) return slot;
        ++slot;
    }
    return -1;
}

bool GBitmapPackWriter::Encode(const GPackImage& image, std::vector<uint8_t>* out, std::string* error) const {
    // For mask-taking types the parameter is the mask's index among all entries, masks included,
    // which is how MakeImage finds entries[m].
    uint32_t parameter = image.colorKey;
    if (BitmapPack::TakesMask(image.type)) {
        parameter = uint32_t(-1);
        for (size_t i = 0; i < m_images.size(); ++i) {
            const GPackImage& m = m_images[i];
            if (m.name != image.mask) continue;
            if (m.width != image.width || m.height != image.height) {
                *error = image.name + ": mask " + m.name + " differs in size";
                return false;
            }
            parameter = uint32_t(i);
        }
        if (parameter == uint32_t(-1)) {
            *error = image.name + ": mask " + image.mask + " is not in the pack";
            return false;
        }
    }
    // The header fields follow ParseDataFile's offsets: type at 0, width at 2, height at 4,
    // parameter at 6, name at 10.
    PutU16(*out, image.type);
    PutU16(*out, uint32_t(image.width));
    PutU16(*out, uint32_t(image.height));
    PutU32(*out, parameter);
    char name[BitmapPack::kNameSize] = {};
    image.name.copy(name, BitmapPack::kNameSize - 1);
    out->insert(out->end(), name, name + BitmapPack::kNameSize);

    const size_t pixels = size_t(image.width) * size_t(image.height);
    switch (BitmapPack::PayloadOf(image.type)) {
        case BitmapPack::Payload::Jpeg: {
            std::vector<uint8_t> jpeg;
            // The stride is width*3 for packed B, G, R rows; results larger than kMaxJpegSize are
            // refused because the reader ends the program on one.
            if (!EncodeJpeg(image.pixels.data(), image.width, image.height, size_t(image.width) * 3, image.quality,
                            true, &jpeg) ||
                jpeg.size() > BitmapPack::kMaxJpegSize) {
                *error = image.name + ": cannot encode the JPEG payload";
                return false;
            }
            PutU32(*out, uint32_t(jpeg.size()));
            for (const uint8_t b : jpeg) out->push_back(b ^ ScramblerKeys::kBitmapPackJpeg);
            // An odd payload takes a pad byte, as PayloadSize counts, so the next entry's header
            // starts where the reader expects it.
            if (jpeg.size() & 1) out->push_back(0);
            break;
        }
        case BitmapPack::Payload::Palette: {
            std::vector<uint8_t> palette = image.palette;
            // The palette is zero-padded to a fixed length, and the offset written before it
            // counts its own 2 bytes, so the pixels begin exactly kMaxPaletteOffset bytes into the
            // payload, inside the 2 to kMaxPaletteOffset range the reader accepts.
            palette.resize(BitmapPack::kMaxPaletteOffset - 2, 0);
            PutU16(*out, BitmapPack::kMaxPaletteOffset);
            out->insert(out->end(), palette.begin(), palette.end());
            out->insert(out->end(), image.pixels.begin(), image.pixels.end());
            if (pixels & 1) out->push_back(0);
            break;
        }
        case BitmapPack::Payload::Rgb:
        case BitmapPack::Payload::Bytes:
            out->insert(out->end(), image.pixels.begin(), image.pixels.end());
            // For RGB, pixels*3 is odd exactly when pixels is, so the same test decides the pad
            // byte.
            if (pixels & 1) out->push_back(0);
            break;
    }
    return true;
}

bool GBitmapPackWriter::Write(const std::string& folder, std::string* error) const {
    // The reader's entry table holds at most 32767 entries.
    if (m_images.size() > 32767) {
        *error = "more than 32767 entries";
        return false;
    }
    std::vector<std::vector<uint8_t>> files(1);
    for (const GPackImage& image : m_images) {
        // A new file starts only once the current one has reached the limit, so a file may pass
        // the limit by one entry; the first entry always goes into the first file.
        if (files.back().size() >= m_dataFileLimit) files.emplace_back();
        // An encoding error returns before any file is written.
        if (!Encode(image, &files.back(), error)) return false;
    }
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    std::vector<uint8_t> index;
    // The index holds only the two counts that ReadIndex reads.
    PutU16(index, uint32_t(files.size()));
    PutU16(index, uint32_t(m_images.size()));
    // The data files and the index replace the old pack together, the
    // index last; a failed write leaves the old pack whole.
    std::vector<GFileBytes> written;
    for (size_t d = 0; d < files.size(); ++d)
        written.push_back({prefix + "bmdt" + std::to_string(d) + ".bin", files[d].data(), files[d].size()});
    written.push_back({prefix + "bmst.bin", index.data(), index.size()});
    if (!WriteWholeFiles(written.data(), written.size())) {
        *error = "cannot write the pack in " + (folder.empty() ? std::string(".") : folder);
        return false;
    }
    return true;
}
