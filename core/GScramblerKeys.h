#pragma once
// The scrambling keys of every scrambled file kind, shared by the game and
// the content tools: whoever writes a file and whoever reads it take the key
// from here and nowhere else. Each key is the 8-bit key of the byte
// scrambler (core/GScrambler.h) unless its comment says otherwise.
//
// Kinds that the game reads and writes under one key are defined as that key,
// so they cannot drift apart.
#include <cstdint>

namespace ScramblerKeys {

// The data key: dialog XML files (read by dialogs, written by the interface
// editor), fonts.xml and the JPM images of the fonts, the level list and
// level files (levels.xml, leveld.xml, level configurations, Com files),
// holes.xml and the particle effect files.
inline constexpr uint8_t kData = 0xA7;

// The content key: the game data XML (jewelry.xml, trophy.xml,
// upgrades_data.xml, clients.xml), the dictionaries dict.xml and dict2.xml,
// the music and sound scheme.xml files and the player profiles. fonts.xml is
// listed with both the data and the content files, so the two keys are one.
inline constexpr uint8_t kContent = kData;

inline constexpr uint8_t kDialogXml = kData;
inline constexpr uint8_t kFontConfig = kData;
inline constexpr uint8_t kFontImage = kData;
inline constexpr uint8_t kLevelXml = kData;
inline constexpr uint8_t kHolesXml = kData;
inline constexpr uint8_t kParticleEffect = kData;
inline constexpr uint8_t kGameDataXml = kContent;
inline constexpr uint8_t kDictionary = kContent;
inline constexpr uint8_t kScheme = kContent;
inline constexpr uint8_t kProfiles = kContent;

// Markup pages of the HTML view and the older dialog descriptions in the cfg
// text format share this key.
inline constexpr uint8_t kHtmlPage = 0x3C;
inline constexpr uint8_t kCfgDialog = kHtmlPage;

// Bitmap-font descriptions in the cfg text format: the data key, like the
// XML form of the same description.
inline constexpr uint8_t kBitmapFontCfg = kFontConfig;

// TrueType font files loaded into memory for the font renderer.
inline constexpr uint8_t kTrueTypeFont = 0xD2;

// The customer dialogue scripts.
inline constexpr uint8_t kDialogueScript = 0x95;

// JPM pictures (JPEG with an alpha mask) other than font images, the
// backgrounds among them.
inline constexpr uint8_t kJpmImage = 0x4B;
// The JPEG payloads of bitmap packs ("bmdt%d.bin"): every byte XORed with
// this one key (not the index-stepped scrambler).
inline constexpr uint8_t kBitmapPackJpeg = 0x5A;

// Message files held in numbered data files.
inline constexpr uint8_t kMessageFile = 0x1F;

// Binary cfg files: the seed of the generator that scrambles their strings.
inline constexpr uint8_t kBinaryCfg = 0xC9;

// Record files ("%08d.bin") are keyed by their own file number.
constexpr uint8_t RecordFileKey(int fileNumber) { return static_cast<uint8_t>(fileNumber); }

// Scrambled JPEG data files: the stream key starts as the complement of the
// file's first byte (so that the first byte reads as FF) and moves on after
// every byte by this step.
constexpr uint8_t NextDataFileKey(uint8_t key) { return static_cast<uint8_t>(key * 5u + 0x3Bu); }

}  // namespace ScramblerKeys
