#pragma once
// The store of every bitmap of the game, in numbered slots: fixed slots
// filled from bitmap packs, then dynamic slots in which the interface and the
// game make images at run time.
//
// A bitmap pack is a folder with an index "bmst.bin" (u16 number of data
// files N, u16 number of entries E) and data files "bmdt0.bin" ..
// "bmdt<N-1>.bin", each a run of entries up to its end (little-endian):
//   u16 type (low byte counts), u16 width, u16 height,
//   u32 parameter (colour key, or the number of the entry holding the mask),
//   20 bytes of name (NUL-terminated), then the payload:
//   types 22, 23  u32 length L, L JPEG bytes XORed with the pack key
//   types 16..20  u16 data offset D, D - 2 palette bytes, w x h indices
//   types 0..11, 13  w x h pixels of B, G, R
//   other types   w x h bytes
// and, for every type, one pad byte when the payload's pixel count w x h
// (JPEG: L) is odd. Entries
// are numbered across the whole pack; every payload becomes one plane.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "graphics/GLowestFreeSet.h"

class GHtmlLog;
class GImage;
class GImagePlane;
class GBitmapStore;
class GJpegDecoder;

namespace BitmapPack {
constexpr int kEntryHeaderSize = 30;
constexpr int kNameSize = 20;
constexpr uint32_t kMaxJpegSize = 1048576;
constexpr int kMaxDimension = 32767;
constexpr int kMaxPaletteOffset = 770;

enum class Payload { Jpeg, Palette, Rgb, Bytes };
Payload PayloadOf(uint8_t type);

// Types whose entries make images (22 and 23 become 0 and 2).
bool MakesImage(uint8_t type);
// Types whose parameter names the entry holding their alpha plane.
bool TakesMask(uint8_t type);
// Types that count towards the fixed slots of a base load.
bool CountsAsSlot(uint8_t type);
// Bytes of payload after the header, pad byte included, for an entry of
// this type and size; jpegLength is L for the JPEG types.
size_t PayloadSize(uint8_t type, int width, int height, uint32_t jpegLength, int paletteOffset);
}  // namespace BitmapPack

// The dynamic slots. Slot numbers count from 0 at the first dynamic slot;
// the image in slot s is bitmap number GetBitmapCount() + s of the store.
// Making and freeing an image take the same time however many slots there
// are.
class GBitmapSlotTable {
public:
    GBitmapSlotTable(GBitmapStore* store, GImage** images, int slotCount);
    ~GBitmapSlotTable() { FreeAll(); }
    GBitmapSlotTable(const GBitmapSlotTable&) = delete;
    GBitmapSlotTable& operator=(const GBitmapSlotTable&) = delete;

    // Makes an image in a slot and returns the slot, or -1. A slot with bit
    // 15 set (-1 among them) means the lowest empty slot; any other slot is
    // emptied first. Planes handed in are shared; missing ones are allocated
    // by format and recorded in the store's plane table.
    int CreateImage(int width, int height, uint32_t colorKey, uint8_t format, GImagePlane* pixels,
                    GImagePlane* alpha, int slot);
    // Deletes the image in the slot; an empty slot or a bad number is left alone.
    void FreeSlot(int slot);
    // The image in the slot; none for an empty slot or a number out of range.
    GImage* GetImage(int slot) const;
    void FreeAll();
    int SlotCount() const { return m_slotCount; }

private:
    GImage** m_images;
    GBitmapStore* m_store;
    int m_slotCount;
    GLowestFreeSet m_emptySlots;
};

class GBitmapStore {
public:
    // A store loaded from the base pack of the folder (none: the current
    // folder). None only when the store cannot be allocated. Error lines go
    // to the log given, else to the default log.
    static GBitmapStore* Create(const char* folder, int memCount, int loadCount, GHtmlLog* log = nullptr);

    GBitmapStore() = default;
    ~GBitmapStore() { FreeAll(); }
    GBitmapStore(const GBitmapStore&) = delete;
    GBitmapStore& operator=(const GBitmapStore&) = delete;

    // Reads the base pack into the fixed slots from 0 and sets up memCount
    // dynamic slots; loadCount, when not 0, reserves fixed slots for range
    // loads. A missing index or data file ends the program after an alert.
    void Load(const char* folder, int memCount, int loadCount);
    void Reload(const char* folder, int memCount);

    // Replaces fixed slots first to last (both included) with the images of
    // the pack in the folder. last below first means as many as the pack has.
    // 1, or 0 when first lies beyond the fixed slots.
    int LoadRange(const char* folder, int first, int last);
    // Empties fixed slots first to end - 1; numbers outside the fixed slots
    // are clipped to them.
    void FreeRange(int first, int end);

    // The first slot from first to end - 1 whose image has exactly this name;
    // end below 0 searches every fixed and dynamic slot. Without a match -1,
    // and the log line "Cannot find bitmap %s", which is also the alert for
    // the first miss since the last pack was loaded.
    int FindBitmap(const char* name, int first = 0, int end = -1);
    // The same search without the alert: for pictures a level may leave out.
    int LookupBitmap(const char* name, int first = 0, int end = -1) const;
    // The image in a slot; none for an empty slot or a number out of range.
    GImage* GetBitmap(int number) const;
    // The fixed slot count: the bitmap number of dynamic slot 0.
    int GetBitmapCount() const { return m_fixedSlotCount; }
    int GetImageCount() const { return int(m_images.size()); }

    // The slot table's CreateImage; -1 when the store has no slot table.
    int CreateImage(int width, int height, uint32_t colorKey, uint8_t format, GImagePlane* pixels,
                    GImagePlane* alpha, int slot);
    void FreeBitmap(int slot);
    GBitmapSlotTable* GetSlotTable() const { return m_slotTable; }

    void FreeAll();

    // Where the store writes its error lines; none: the default log.
    void SetLog(GHtmlLog* log) { m_log = log; }

    // The plane table: the planes of the packs, then the planes made for
    // dynamic images. Exposed for the slot table and for tests.
    int PlaneTableSize() const { return int(m_planes.size()); }
    GImagePlane* PlaneAt(int index) const { return m_planes[size_t(index)]; }
    // Records a plane made for a dynamic image, without a reference of its
    // own, in the lowest empty entry of the dynamic part; none when that
    // part is full.
    void RecordPlane(GImagePlane* plane);
    // Empties the entry recording the plane; false when none does.
    bool ForgetPlane(const GImagePlane* plane);

    // One entry of a pack being read.
    struct Entry {
        uint8_t type = 0;
        int width = 0, height = 0;
        uint32_t parameter = 0;
        char name[BitmapPack::kNameSize] = {};
        GImagePlane* plane = nullptr;  // one reference, the reader's
        bool valid = true;             // false: the entry makes nothing
    };

    // Parses one data file held in memory, appending its entries to entries
    // until they number capacity; returns their number then. A short entry
    // ends the file. With mapping given, data is writable private memory it
    // keeps alive, readable for reach bytes past size, and the planes of
    // uncompressed entries lie in it where they fit; without, they are
    // copies. decoder and jpegBuffer (kMaxJpegSize bytes) serve the JPEG
    // payloads. name is used in log lines.
    int ParseDataFile(const uint8_t* data, size_t size, const std::shared_ptr<const void>& mapping, size_t reach,
                      const char* name, std::vector<Entry>& entries, int capacity, GJpegDecoder& decoder,
                      uint8_t* jpegBuffer) const;
    // What the pictures of one pack may take in all: an entry that would go
    // past it is skipped, so that no pack, however made, costs more memory.
    static constexpr size_t kMaxPackPictureBytes = size_t(512) << 20;

private:
    GHtmlLog& Log() const;
    bool ReadIndex(const char* folder, int* fileCount, int* entryCount) const;
    int ReadPack(const char* folder, int fileCount, std::vector<Entry>& entries, int capacity, bool nameFileInAlert);
    GImage* MakeImage(const Entry& entry, const std::vector<Entry>& entries);
    // The 0 x 0 picture of an empty entry's slot, made the first time it is
    // asked for.
    GImage* MakePlaceholder(int slot) const;
    bool IsPlaceholder(int slot) const { return size_t(slot) < m_placeholders.size() && m_placeholders[size_t(slot)]; }
    // Sets a plane table entry, keeping the dynamic part's bookkeeping.
    void SetPlaneEntry(size_t index, GImagePlane* plane);

    mutable size_t m_pictureBytesLeft = kMaxPackPictureBytes;  // of the pack being read
    std::vector<GImagePlane*> m_planes;
    // The empty entries of the plane table's dynamic part (numbered from
    // its start), and where each plane recorded there lies.
    GLowestFreeSet m_emptyDynamicEntries;
    std::unordered_map<const GImagePlane*, size_t> m_recorded;
    mutable std::vector<GImage*> m_images;
    // Fixed slots of empty entries whose 0 x 0 picture is not made yet (1),
    // and the zeroed plane such pictures share (the store holds a reference).
    mutable std::vector<uint8_t> m_placeholders;
    mutable GImagePlane* m_placeholderPlane = nullptr;
    GBitmapSlotTable* m_slotTable = nullptr;
    GHtmlLog* m_log = nullptr;
    bool m_missingAlerted = false;  // since the last pack was loaded
    int m_entryCount = 0;
    int m_fixedSlotCount = 0;
    int m_memCount = 0;
};
