#include "graphics/GBitmapStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>

#include "core/GBytes.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"
#include "platform/GExitCodes.h"
#include "platform/GPlatform.h"

// ---------------------------------------------------------------------------
// The pack format.

namespace BitmapPack {

Payload PayloadOf(uint8_t type) {
    if (type == 22 || type == 23) return Payload::Jpeg;
    if (type >= 16 && type <= 20) return Payload::Palette;
    if (type <= 11 || type == 13) return Payload::Rgb;
    return Payload::Bytes;
}

bool MakesImage(uint8_t type) {
    switch (type) {
        case 0: case 1: case 2: case 12: case 14: case 16: case 18: case 20: case 22: case 23: return true;
        default: return false;
    }
}

bool TakesMask(uint8_t type) { return type == 2 || type == 12 || type == 20 || type == 23; }

bool CountsAsSlot(uint8_t type) { return type <= 14 || (type >= 16 && type <= 21); }

size_t PayloadSize(uint8_t type, int width, int height, uint32_t jpegLength, int paletteOffset) {
    const size_t pixels = size_t(width) * size_t(height);
    switch (PayloadOf(type)) {
        case Payload::Jpeg: return 4 + size_t(jpegLength) + (jpegLength & 1);
        case Payload::Palette: return size_t(paletteOffset) + pixels + (pixels & 1);
        case Payload::Rgb: return pixels * 3 + (pixels & 1);
        case Payload::Bytes: break;
    }
    return pixels + (pixels & 1);
}

}  // namespace BitmapPack

namespace {


// Shows the alert and ends the program: the store cannot go on without its
// packs.
[[noreturn]] void Fatal(const std::string& text, int exitCode = exitcode::kPacksMissing) {
    Platform().ShowCursor(true);
    ShowAlert(text.c_str());
    std::exit(exitCode);
}

std::string PackFileName(const char* folder, const char* file) {
    return folder ? std::string(folder) + "\\" + file : std::string(file);
}

// A new plane of size bytes holding one reference, the reader's. A large
// plane's pages are made present in one call before its entry is copied in,
// rather than one fault a page during the copy.
GImagePlane* NewPlane(size_t size) {
    GImagePlane* plane = GImagePlane::Create(size);
    AssertAllocated(plane);
    if (!plane) return nullptr;
    plane->AddRef();
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(plane->Data()) + kPage - 1) & ~(kPage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(plane->Data()) + size) & ~(kPage - 1);
    if (to > from + 4 * kPage) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
    return plane;
}

void ReleasePlane(GImagePlane* plane) {
    if (plane && plane->Release()) delete plane;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading packs.

GHtmlLog& GBitmapStore::Log() const { return LogOrDefault(m_log); }

namespace {

// The bytes of entropy-coded data in the scans of a JPEG: what follows each
// start-of-scan header up to the next marker (stuffed zeros and restart
// markers count with the data). 0 when it has no scan.
size_t ScanBytes(const uint8_t* p, size_t n) {
    size_t total = 0;
    size_t i = 2;  // after the start-of-image marker
    while (i + 1 < n && p[i] == 0xFF) {
        const uint8_t marker = p[i + 1];
        if (marker == 0xFF) {  // a fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) break;  // the end of the image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= n) break;
        const size_t length = size_t(p[i + 2]) << 8 | p[i + 3];
        if (length < 2) break;
        i += 2 + length;
        if (marker != 0xDA || i >= n) continue;
        const size_t start = i;
        while (i + 1 < n && !(p[i] == 0xFF && p[i + 1] != 0 && (p[i + 1] < 0xD0 || p[i + 1] > 0xD7))) ++i;
        if (i + 1 >= n) i = n;
        total += i - start;
    }
    return total;
}

// Descrambles the JPEG of an entry into buffer and reads its frame header:
// true when it is a colour picture of exactly width x height pixels and its
// scans can describe that many. A complete JPEG codes every 8x8 block of
// every component with at least one bit (a sequential scan gives each its
// DC difference and end of block, a progressive picture's first DC scans a
// code each), whatever its encoder and tables: a plain-coloured picture
// takes 2 bits a block from libjpeg with optimised tables, 4 to 6 with its
// standard ones, and 1 only from a progressive script without DC
// refinement. Scan data of fewer bits than blocks cannot be a real
// picture, and such an entry must not make the reader allocate its plane.
// So a plane costs at most 1,024 bytes per byte of scan data (4:2:0, 1.5
// blocks per 64 pixels of 3 bytes; 512 for 4:4:4). Every block has 64
// pixels, so a length of less than one byte per 512 pixels is refused
// before anything is descrambled.
bool JpegHolds(GJpegDecoder& decoder, const uint8_t* data, uint32_t length, int width, int height, uint8_t* buffer) {
    constexpr uint64_t kMaxPixelsPerByte = 512;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > kMaxPixelsPerByte * length) return false;
    for (uint32_t i = 0; i < length; ++i) buffer[i] = data[i] ^ ScramblerKeys::kBitmapPackJpeg;
    GMemoryStream header(length, buffer);
    return decoder.ReadFrameHeader(&header) == 0 && decoder.FrameComponents() == 3 && decoder.Width() == width &&
           decoder.Height() == height && decoder.FrameBlocks() <= 8 * uint64_t(ScanBytes(buffer, length));
}

// The bytes of a data file: mapped privately where it can be, so that the
// planes of its uncompressed entries can lie in the mapping itself rather
// than be copied out of it, the mapping going with the last plane in it (the
// spare row of its last picture lies in the zero bytes after it); read whole
// where it cannot be mapped, every entry copied. The pack tools replace a
// data file by renaming a new one over it; a file cut short in place under
// the running game reads as blank where it lost bytes (GMappedFileGuard).
class PackFileBytes {
public:
    explicit PackFileBytes(const char* name) : m_mapped(MapFilePrivately(name, GImage::kSpareReach)) {
        m_bytes = m_mapped.bytes;
        m_size = m_mapped.size;
        if (m_bytes) return;
        m_read.reset(ReadWholeFile(name, &m_size));
        m_bytes = reinterpret_cast<const uint8_t*>(m_read.get());
    }
    PackFileBytes(const PackFileBytes&) = delete;
    PackFileBytes& operator=(const PackFileBytes&) = delete;

    const uint8_t* Bytes() const { return m_bytes; }
    size_t Size() const { return m_size; }
    // What keeps the mapped bytes alive; none when the file was read.
    const std::shared_ptr<const void>& Mapping() const { return m_mapped.keeper; }
    // The bytes readable after the end of the data.
    size_t Reach() const { return m_mapped.bytes ? GImage::kSpareReach : 0; }

private:
    GMappedFile m_mapped;
    std::unique_ptr<char[]> m_read;
    const uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
};

// The plane of an uncompressed entry whose payload starts at payload, left
// readable bytes after it: the payload itself where the data is mapped and
// the whole plane, spare row included, lies inside the mapping; else a new
// plane with the entry's bytes copied in. One reference, the reader's.
GImagePlane* EntryPlane(const uint8_t* payload, size_t bytes, size_t planeSize, size_t left,
                        const std::shared_ptr<const void>& mapping) {
    if (mapping && planeSize <= left) {
        GImagePlane* plane = GImagePlane::Create(planeSize, const_cast<uint8_t*>(payload), mapping);
        AssertAllocated(plane);
        if (plane) plane->AddRef();
        return plane;
    }
    GImagePlane* plane = NewPlane(planeSize);
    if (plane) std::memcpy(plane->Data(), payload, bytes);
    return plane;
}

}  // namespace

int GBitmapStore::ParseDataFile(const uint8_t* data, size_t size, const std::shared_ptr<const void>& mapping,
                                size_t reach, const char* name, std::vector<Entry>& entries, int capacity,
                                GJpegDecoder& decoder,
                                uint8_t* jpegBuffer) const {
    using namespace BitmapPack;
    size_t pos = 0;
    int index = int(entries.size());
    // A short entry ends the file; the log says where.
    const auto cut = [&](size_t at) {
        Log().Error("Bitmap pack %s is cut short: entry %d at byte %zu runs past its end (%zu bytes); the rest is "
                    "left out", name, index, at, size);
    };
    while (pos < size) {
        if (size - pos < size_t(kEntryHeaderSize)) {
            cut(pos);
            break;
        }
        if (index >= capacity) {
            Log().Error("Bitmap pack %s: more entries than the %d the table holds; the rest is left out", name,
                        capacity);
            break;
        }
        const uint8_t* h = data + pos;
        const size_t start = pos;
        Entry e;
        e.type = h[0];
        e.width = ReadU16Le(h + 2);
        e.height = ReadU16Le(h + 4);
        e.parameter = ReadU32Le(h + 6);
        std::memcpy(e.name, h + 10, kNameSize);
        e.name[kNameSize - 1] = 0;
        pos += kEntryHeaderSize;
        const size_t left = size - pos;
        const uint8_t* payload = data + pos;
        const size_t pixels = size_t(e.width) * size_t(e.height);
        const int w = e.width, hgt = e.height;

        uint32_t jpegLength = 0;
        int paletteOffset = 0;
        const Payload kind = PayloadOf(e.type);
        if (kind == Payload::Jpeg) {
            if (left < 4) {
                cut(start);
                break;
            }
            jpegLength = ReadU32Le(payload);
            if (jpegLength > kMaxJpegSize) Fatal("Jpeg data too big!", exitcode::kJpegTooBig);
        } else if (kind == Payload::Palette) {
            if (left < 2) {
                cut(start);
                break;
            }
            paletteOffset = ReadU16Le(payload);
        }
        const size_t need = PayloadSize(e.type, w, hgt, jpegLength, paletteOffset);
        // The pad byte of the last entry may be missing at the end of a file.
        const bool padded = kind == Payload::Jpeg ? (jpegLength & 1) : (pixels & 1);
        if (need - (padded ? 1 : 0) > left) {
            cut(start);
            break;
        }
        pos += need > left ? left : need;

        // JPEG entries become 24-bit ones: 22 as type 0, 23 as type 2.
        if (kind == Payload::Jpeg) e.type = e.type == 22 ? 0 : 2;
        const size_t planeSize = kind == Payload::Palette ? size_t(paletteOffset) + size_t(w) * size_t(hgt + 1) + 1
                                 : kind == Payload::Bytes ? GImage::AlphaPlaneSize(w, hgt)
                                                          : GImage::PixelPlaneSize24(w, hgt);
        if (w > kMaxDimension || hgt > kMaxDimension) {
            // Images hold signed 16-bit sizes. The entry keeps its number
            // and its slot, empty.
            Log().Error("Bitmap pack %s: entry %d (%s) is %dx%d, too large; skipped", name, index, e.name, w, hgt);
            e.valid = false;
        } else if (kind == Payload::Palette && (paletteOffset < 2 || paletteOffset > kMaxPaletteOffset)) {
            Log().Error("Bitmap pack %s: entry %d (%s) has a palette offset of %d; skipped", name, index, e.name,
                        paletteOffset);
            e.valid = false;
        } else if (kind == Payload::Jpeg && !JpegHolds(decoder, payload + 4, jpegLength, w, hgt, jpegBuffer)) {
            // Nothing is allocated for a picture the entry's own bytes do
            // not describe.
            Log().Error("Bitmap pack %s: entry %d (%s) does not hold a %dx%d colour JPEG; skipped", name, index,
                        e.name, w, hgt);
            e.valid = false;
        } else if (planeSize > m_pictureBytesLeft) {
            Log().Error("Bitmap pack %s: entry %d (%s) would take the pack's pictures past %zu MB; skipped", name,
                        index, e.name, kMaxPackPictureBytes >> 20);
            e.valid = false;
        } else if (kind == Payload::Jpeg) {
            e.plane = NewPlane(planeSize);
            if (!e.plane) break;
            uint8_t* pixelsOut = e.plane->Data();
            GMemoryStream stream(jpegLength, jpegBuffer);
            if (!DecodeJpegToBgr(decoder, &stream, w, hgt, pixelsOut, size_t(w) * 3)) {
                Log().Error("Bitmap pack %s: entry %d (%s) is not a %dx%d colour JPEG; left blank", name, index,
                            e.name, w, hgt);
                std::memset(pixelsOut, 0, e.plane->Size());
            }
        } else {
            const size_t bytes = kind == Payload::Palette ? size_t(paletteOffset) + pixels
                                 : kind == Payload::Rgb   ? pixels * 3
                                                          : pixels;
            e.plane = EntryPlane(payload, bytes, planeSize, left + reach, mapping);
            if (!e.plane) break;
        }
        if (e.plane) m_pictureBytesLeft -= planeSize;
        entries.push_back(e);
        ++index;
    }
    return index;
}

bool GBitmapStore::ReadIndex(const char* folder, int* fileCount, int* entryCount) const {
    FILE* f = OpenFile(PackFileName(folder, "bmst.bin").c_str(), "rb");
    if (!f) return false;
    uint8_t n[2], e[2];
    const bool ok = ReadBlock(f, n, 2) && ReadBlock(f, e, 2);
    std::fclose(f);
    if (!ok) return false;
    *fileCount = ReadU16Le(n);
    *entryCount = ReadU16Le(e);
    return true;
}

// Reads every data file of the pack into entries, at most capacity of them;
// returns the number of entries read.
int GBitmapStore::ReadPack(const char* folder, int fileCount, std::vector<Entry>& entries, int capacity,
                           bool nameFileInAlert) {
    // One decoder and one JPEG buffer serve every pack read on the thread:
    // making them (the decoder's tables, a megabyte of buffer) cost more
    // than reading a small pack.
    thread_local std::unique_ptr<GJpegDecoder> decoder(GJpegDecoder::Create());
    thread_local std::unique_ptr<uint8_t[]> jpegBuffer(new (std::nothrow) uint8_t[BitmapPack::kMaxJpegSize]);
    AssertAllocated(decoder.get());
    AssertAllocated(jpegBuffer.get());
    if (!decoder || !jpegBuffer) return 0;
    m_pictureBytesLeft = kMaxPackPictureBytes;
    int count = int(entries.size());
    for (int d = 0; d < fileCount; ++d) {
        char file[32];
        std::snprintf(file, sizeof file, "bmdt%d.bin", d);
        const std::string name = PackFileName(folder, file);
        const long fileSize = FileSize(name.c_str());
        if (fileSize < 0)
            Fatal("Cannot open file " + ShownPath(nameFileInAlert || !folder ? name : std::string(folder)));
        const std::string shown = ShownPath(name);
        if (fileSize == 0) {
            if (count < capacity) Log().Error("Bitmap pack %s is empty", shown.c_str());
            continue;
        }
        const PackFileBytes data(name.c_str());
        if (!data.Bytes()) {
            Log().Error("Bitmap pack %s cannot be read", shown.c_str());
            continue;
        }
        count = ParseDataFile(data.Bytes(), data.Size(), data.Mapping(), data.Reach(), shown.c_str(), entries, capacity,
                              *decoder, jpegBuffer.get());
        if (count >= capacity && d + 1 < fileCount) {
            Log().Error("Bitmap pack %s: the entry table is full; later data files are left out",
                        ShownPath(folder ? folder : ".").c_str());
            break;
        }
    }
    return count;
}

// The image an entry makes, with the planes the entry table gives it; none
// when its mask parameter names no usable entry of the pack.
GImage* GBitmapStore::MakeImage(const Entry& e, const std::vector<Entry>& entries) {
    if (!e.valid) return nullptr;
    GImagePlane* pixels = nullptr;
    GImagePlane* alpha = nullptr;
    uint32_t key = 0;
    if (e.type == 14) {
        alpha = e.plane;
    } else {
        pixels = e.plane;
        if (BitmapPack::TakesMask(e.type)) {
            const uint32_t m = e.parameter;
            const GImagePlane* mask = m < entries.size() ? entries[m].plane : nullptr;
            if (!mask || mask->Size() < GImage::AlphaPlaneSize(e.width, e.height)) {
                Log().Error("Bitmap %s: mask entry %u is missing or too small; image skipped", e.name, m);
                return nullptr;
            }
            alpha = entries[m].plane;
        } else {
            key = e.parameter;
        }
    }
    if (!e.plane && (e.width | e.height)) return nullptr;
    GImage* image = GImage::Create(e.width, e.height, key, e.type, pixels, alpha);
    if (image) image->SetName(e.name);
    return image;
}

void GBitmapStore::Load(const char* folder, int memCount, int loadCount) {
    FreeAll();
    m_memCount = memCount < 0 ? 0 : memCount;
    int fileCount = 0, packEntries = 0;
    if (!ReadIndex(folder, &fileCount, &packEntries))
        Fatal(ShownPath(PackFileName(folder, "bmst.bin")) + " not found!");
    if (packEntries == 0 && m_memCount == 0 && loadCount == 0)
        Fatal(ShownPath(PackFileName(folder, "bmst.bin")) + " holds no pictures!");

    int entryCount = loadCount > 0 ? 2 * loadCount : packEntries;
    if (entryCount > 32767) entryCount = 32767;
    // The table holds entryCount entries: those the pack gives, then empty
    // ones, each an empty slot that makes a 0 x 0 picture. Only the pack's
    // are kept in memory.
    std::vector<Entry> entries;
    entries.reserve(size_t(packEntries < entryCount ? packEntries : entryCount));
    const int count = ReadPack(folder, fileCount, entries, entryCount, true);
    const int emptyEntries = entryCount - count;

    m_entryCount = entryCount;
    m_planes.assign(size_t(entryCount) + 2 * size_t(m_memCount), nullptr);
    m_emptyDynamicEntries.Reset(2 * m_memCount, true);
    m_recorded.clear();
    m_recorded.reserve(2 * size_t(m_memCount));
    int fixed = emptyEntries;
    for (int i = 0; i < count; ++i) {
        m_planes[size_t(i)] = entries[size_t(i)].plane;  // the reader's reference becomes the table's
        fixed += BitmapPack::CountsAsSlot(entries[size_t(i)].type);
    }
    if (fixed < loadCount) fixed = loadCount;
    m_fixedSlotCount = fixed;
    m_images.assign(size_t(fixed) + size_t(m_memCount), nullptr);
    m_slotTable = new (std::nothrow)
        GBitmapSlotTable(this, m_images.data() + fixed, m_memCount);
    AssertAllocated(m_slotTable);

    int slot = 0;
    for (const Entry& e : entries) {
        if (!BitmapPack::MakesImage(e.type)) continue;
        if (slot >= fixed) break;
        m_images[size_t(slot++)] = MakeImage(e, entries);
    }
    // The empty entries' slots hold 0 x 0 pictures, made when first asked
    // for: most are never used, and thousands of them would cost start-up
    // time and memory.
    m_placeholders.assign(size_t(fixed), 0);
    for (int i = 0; i < emptyEntries && slot < fixed; ++i) m_placeholders[size_t(slot++)] = 1;
}

GImage* GBitmapStore::MakePlaceholder(int slot) const {
    // A plane's holders are counted in 16 bits: a new one well before.
    constexpr int kHoldersPerPlane = 30000;
    if (m_placeholderPlane && m_placeholderPlane->RefCount() >= kHoldersPerPlane) {
        ReleasePlane(m_placeholderPlane);
        m_placeholderPlane = nullptr;
    }
    if (!m_placeholderPlane) {
        m_placeholderPlane = GImagePlane::Create(GImage::PixelPlaneSize24(0, 0));
        AssertAllocated(m_placeholderPlane);
        if (!m_placeholderPlane) return nullptr;
        std::memset(m_placeholderPlane->Data(), 0, m_placeholderPlane->Size());
        m_placeholderPlane->AddRef();
    }
    GImage* image = GImage::Create(0, 0, 0, 0, m_placeholderPlane, nullptr);
    if (!image) return nullptr;
    m_placeholders[size_t(slot)] = 0;
    m_images[size_t(slot)] = image;
    return image;
}

void GBitmapStore::Reload(const char* folder, int memCount) {
    FreeAll();
    Load(folder, memCount, 0);
}

int GBitmapStore::LoadRange(const char* folder, int first, int last) {
    if (first < 0 || first > m_fixedSlotCount) return 0;
    m_missingAlerted = false;
    int fileCount = 0, packEntries = 0;
    if (!ReadIndex(folder, &fileCount, &packEntries))
        Fatal(ShownPath(PackFileName(folder, "bmst.bin")) + " not found!");
    if (last < first) last = first + packEntries;
    if (last >= m_fixedSlotCount) last = m_fixedSlotCount - 1;
    FreeRange(first, last + 1);

    std::vector<Entry> entries;
    entries.reserve(size_t(packEntries));
    const int count = ReadPack(folder, fileCount, entries, packEntries, false);
    std::vector<char> kept(entries.size(), 0);
    int slot = first;
    for (int i = 0; i < count && slot <= last; ++i) {
        const Entry& e = entries[size_t(i)];
        if (!BitmapPack::MakesImage(e.type)) continue;
        GImage* image = MakeImage(e, entries);
        m_images[size_t(slot++)] = image;
        if (!image) continue;
        kept[size_t(i)] = 1;
        if (BitmapPack::TakesMask(e.type)) kept[e.parameter] = 1;
    }

    // Kept planes go into the empty entries of the plane table, in order.
    size_t free = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        GImagePlane* plane = entries[i].plane;
        if (!plane) continue;
        if (kept[i]) {
            while (free < m_planes.size() && m_planes[free]) ++free;
            if (free < m_planes.size()) {
                SetPlaneEntry(free, plane);  // the reader's reference becomes the table's
                continue;
            }
            Log().Error("Bitmap pack %s: the plane table is full; plane %d is held by its images only",
                        folder ? folder : ".", int(i));
        }
        ReleasePlane(plane);
    }
    return 1;
}

void GBitmapStore::FreeRange(int first, int end) {
    if (first < 0) first = 0;
    if (end > m_fixedSlotCount) end = m_fixedSlotCount;
    for (int s = first; s < end; ++s) {
        if (size_t(s) < m_placeholders.size()) m_placeholders[size_t(s)] = 0;
        GImage*& image = m_images[size_t(s)];
        if (!image) continue;
        // Planes held only by the table and this image leave the table.
        for (GImagePlane* plane : {image->GetPixelPlane(), image->GetAlphaPlane()}) {
            if (!plane || plane->RefCount() > 2) continue;
            for (size_t i = 0; i < m_planes.size(); ++i)
                if (m_planes[i] == plane) {
                    SetPlaneEntry(i, nullptr);
                    plane->Release();
                }
        }
        delete image;
        image = nullptr;
    }
}

void GBitmapStore::SetPlaneEntry(size_t index, GImagePlane* plane) {
    GImagePlane*& held = m_planes[index];
    if (index >= size_t(m_entryCount)) {
        const int dynamic = int(index - size_t(m_entryCount));
        const auto recorded = held ? m_recorded.find(held) : m_recorded.end();
        if (recorded != m_recorded.end() && recorded->second == index) m_recorded.erase(recorded);
        if (plane)
            m_emptyDynamicEntries.Erase(dynamic);
        else
            m_emptyDynamicEntries.Insert(dynamic);
    }
    held = plane;
}

void GBitmapStore::RecordPlane(GImagePlane* plane) {
    const int dynamic = m_emptyDynamicEntries.Lowest();
    if (dynamic < 0) return;
    const size_t index = size_t(m_entryCount) + size_t(dynamic);
    SetPlaneEntry(index, plane);
    m_recorded[plane] = index;
}

bool GBitmapStore::ForgetPlane(const GImagePlane* plane) {
    const auto recorded = m_recorded.find(plane);
    if (recorded == m_recorded.end()) return false;
    SetPlaneEntry(recorded->second, nullptr);
    return true;
}

int GBitmapStore::LookupBitmap(const char* name, int first, int end) const {
    const int count = int(m_images.size());
    if (end < 0 || end > count) end = count;
    if (first < 0) first = 0;
    for (int s = first; s < end; ++s) {
        const GImage* image = m_images[size_t(s)];
        if (image ? std::strcmp(image->Name(), name) == 0 : name[0] == 0 && IsPlaceholder(s)) return s;
    }
    return -1;
}

int GBitmapStore::FindBitmap(const char* name, int first, int end) {
    const int s = LookupBitmap(name, first, end);
    if (s < 0) {
        // A damaged pack lacks many pictures at once: one alert says so,
        // the rest go to the log.
        const std::string text = std::string("Cannot find bitmap ") + name;
        Log().Error("%s", text.c_str());
        if (!m_missingAlerted) ShowAlert(text.c_str());
        m_missingAlerted = true;
    }
    return s;
}

GImage* GBitmapStore::GetBitmap(int number) const {
    if (number < 0 || size_t(number) >= m_images.size()) return nullptr;
    GImage* image = m_images[size_t(number)];
    return image || !IsPlaceholder(number) ? image : MakePlaceholder(number);
}

int GBitmapStore::CreateImage(int width, int height, uint32_t colorKey, uint8_t format, GImagePlane* pixels,
                              GImagePlane* alpha, int slot) {
    return m_slotTable ? m_slotTable->CreateImage(width, height, colorKey, format, pixels, alpha, slot) : -1;
}

void GBitmapStore::FreeBitmap(int slot) {
    if (m_slotTable) m_slotTable->FreeSlot(slot);
}

void GBitmapStore::FreeAll() {
    delete m_slotTable;
    m_slotTable = nullptr;
    for (size_t s = 0; s < size_t(m_fixedSlotCount) && s < m_images.size(); ++s) delete m_images[s];
    m_images.clear();
    m_placeholders.clear();
    ReleasePlane(m_placeholderPlane);
    m_placeholderPlane = nullptr;
    // The table's references: the packs' planes, and those of a range load
    // that overflowed into the dynamic part (the planes recorded there have
    // none of the table's).
    for (size_t i = 0; i < m_planes.size(); ++i)
        if (i < size_t(m_entryCount) || (m_planes[i] && !m_recorded.count(m_planes[i]))) ReleasePlane(m_planes[i]);
    m_planes.clear();
    m_emptyDynamicEntries.Reset(0, false);
    m_recorded.clear();
    m_entryCount = m_fixedSlotCount = 0;
}

GBitmapStore* GBitmapStore::Create(const char* folder, int memCount, int loadCount, GHtmlLog* log) {
    GBitmapStore* store = new (std::nothrow) GBitmapStore();
    AssertAllocated(store);
    if (!store) return nullptr;
    store->SetLog(log);
    store->Load(folder, memCount, loadCount);
    return store;
}

// ---------------------------------------------------------------------------
// Dynamic slots.

GBitmapSlotTable::GBitmapSlotTable(GBitmapStore* store, GImage** images, int slotCount)
    : m_images(images), m_store(store), m_slotCount(slotCount), m_emptySlots(slotCount, true) {}

int GBitmapSlotTable::CreateImage(int width, int height, uint32_t colorKey, uint8_t format, GImagePlane* pixels,
                                  GImagePlane* alpha, int slot) {
    if (slot & 0x8000) {
        slot = m_emptySlots.Lowest();
        if (slot < 0) return -1;
    } else if (slot < 0 || slot >= m_slotCount) {
        return -1;
    }
    FreeSlot(slot);
    GImage* image = GImage::Create(width, height, colorKey, format, pixels, alpha);
    if (!image) return -1;
    m_images[slot] = image;
    m_emptySlots.Erase(slot);
    // Planes made for the image are recorded without a reference of their own.
    for (GImagePlane* made : {pixels ? nullptr : image->GetPixelPlane(), alpha ? nullptr : image->GetAlphaPlane()})
        if (made) m_store->RecordPlane(made);
    return slot;
}

void GBitmapSlotTable::FreeSlot(int slot) {
    if (slot < 0 || slot >= m_slotCount || !m_images[slot]) return;
    GImage* image = m_images[slot];
    GImagePlane* pixels = image->GetPixelPlane();
    GImagePlane* alpha = image->GetAlphaPlane();
    // Planes this image alone holds leave the plane table with it.
    if (pixels && pixels->RefCount() == 1) m_store->ForgetPlane(pixels);
    if (alpha && alpha->RefCount() == 1) m_store->ForgetPlane(alpha);
    delete image;
    m_images[slot] = nullptr;
    m_emptySlots.Insert(slot);
}

GImage* GBitmapSlotTable::GetImage(int slot) const {
    return slot >= 0 && slot < m_slotCount ? m_images[slot] : nullptr;
}

void GBitmapSlotTable::FreeAll() {
    for (int s = 0; s < m_slotCount; ++s) FreeSlot(s);
}
