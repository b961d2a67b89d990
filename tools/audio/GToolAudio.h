#pragma once
// Sound for the demo data: sound effects synthesised from short recipes,
// music pieces composed from note lists for simple synthesised
// instruments, and the writers that store them: Ogg Vorbis (libvorbisenc),
// MP3 (LAME) and a four-channel tracker module.
#include <cstdint>
#include <string>
#include <vector>

struct GPcmClip {
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

bool EncodeOggVorbis(const GPcmClip& clip, std::vector<uint8_t>& out, float quality = 0.4f);
bool EncodeMp3(const GPcmClip& clip, std::vector<uint8_t>& out, int kbps = 128);

// A sound effect: segments joined by '+', each "wave:from:to:ms[:volume]"
// with the wave sine, square, saw, tri or noise, a pitch (for noise: the
// brightness) gliding from one value in Hz to the other, a length in
// milliseconds and a volume in percent (default 80). Mono, 44100 Hz.
bool SynthesizeEffect(const std::string& recipe, GPcmClip& out, std::string& error);

// A music piece: "name bpm instrument | melody | bass" with notes such as
// C5, F#4, Bb3 or '-' for a rest; a melody note lasts an eighth, a bass
// note a quarter. Instruments: bell, pluck, organ, soft.
struct GMusicPiece {
    std::string name;
    int bpm = 120;
    std::string instrument;
    std::vector<int> melody;  // MIDI note numbers, -1 = rest
    std::vector<int> bass;
};
bool ParsePiece(const std::string& line, GMusicPiece& piece, std::string& error);
// Stereo at the rate: melody a little to the right, bass to the left.
GPcmClip RenderPiece(const GMusicPiece& piece, int rate = 44100);
// The same piece as a four-channel tracker module ("M.K.").
bool WriteTrackerModule(const GMusicPiece& piece, std::vector<uint8_t>& out);
