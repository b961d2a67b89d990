/*
 * Makes the demo's sound data and encodes it. SynthesizeEffect builds a mono clip from a
 * '+'-joined recipe, while ParsePiece turns one text line into a GMusicPiece that RenderPiece
 * mixes into a stereo clip or WriteTrackerModule stores as module bytes. Clips go to
 * EncodeOggVorbis or EncodeMp3, which drive libvorbisenc and LAME and return the whole file in a
 * byte vector. The helpers share no state, and each effect starts its noise from a fixed seed, so
 * a recipe gives the same samples every time.
 */
#include "tools/audio/GToolAudio.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Clamps to -1..1 before scaling, so an overloud mix saturates instead of wrapping; 0.5 becomes
// 16384.
int16_t ToSample(double v) { return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); }

// A small deterministic noise source, so the data come out the same on
// every build.
struct Noise {
    uint32_t state = 0x12345678u;
    double Next() {
        // A linear congruential step modulo 2^32; reading the state as signed and dividing by 2^31
        // gives values in [-1, 1).
        state = state * 1664525u + 1013904223u;
        return double(int32_t(state)) / 2147483648.0;
    }
};

double Wave(const std::string& kind, double phase) {
    // Only the fractional part of the phase counts, so one unit of phase is one cycle: tri gives 0
    // at t 0.25 and 1 at 0.5. Any kind not named here, "sine" included, is a sine.
    const double t = phase - std::floor(phase);
    if (kind == "square") return t < 0.5 ? 0.6 : -0.6;
    if (kind == "saw") return 2.0 * t - 1.0;
    if (kind == "tri") return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
    return std::sin(2.0 * kPi * t);
}

std::vector<std::string> SplitOn(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

// "C5", "F#4", "Bb3" as a MIDI note number; -1 for "-"; -2 for nonsense.
int NoteNumber(const std::string& name) {
    if (name == "-") return -1;
    static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // kBase holds semitones above C for A to G, so "F#4" is 5 + 1 = 6 plus 12 × (4 + 1), which is
    // 66, and "C4" is 60.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -2;
    int n = kBase[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++n, ++i;
    else if (name[i] == 'b') --n, ++i;
    // A sharp or flat must be followed by a digit, and so must the letter: "C#" and "Cx4" are
    // nonsense.
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -2;
    const int octave = std::atoi(name.c_str() + i);
    return 12 * (octave + 1) + n;
}

// Equal temperament around note 69 at 440 Hz; note 81 gives 880 Hz.
double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One instrument note added into a stereo mix.
void AddNote(std::vector<double>& mix, int rate, size_t at, double seconds, double hz, const std::string& instrument,
             double gain, double pan) {
    const size_t n = size_t(seconds * rate);
    // pan shifts gain between the channels: pan 0.25 gives 0.75 × gain on the left and 1.25 × gain
    // on the right.
    const double left = gain * (1.0 - pan), right = gain * (1.0 + pan);
    // mix holds interleaved left and right frames; the loop stops at its end, so a note running
    // past it is cut.
    for (size_t k = 0; k < n && (at + k) * 2 + 1 < mix.size(); ++k) {
        const double t = double(k) / rate;
        // A 5 ms attack and a 10 ms release (441 frames at 44100 Hz) ramp the note in and out
        // instead of starting or stopping it abruptly.
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, double(n - k) / (0.01 * rate));
        double v;
        if (instrument == "bell") {
            v = (std::sin(2 * kPi * hz * t) + 0.4 * std::sin(2 * kPi * 2.0 * hz * t)) * std::exp(-3.0 * t);
        } else if (instrument == "pluck") {
            v = (Wave("saw", hz * t) * 0.5 + std::sin(2 * kPi * hz * t) * 0.5) * std::exp(-6.0 * t);
        } else if (instrument == "organ") {
            v = std::sin(2 * kPi * hz * t) * 0.7 + std::sin(2 * kPi * 3.0 * hz * t) * 0.2;
        } else {
            v = Wave("tri", hz * t) * std::exp(-1.5 * t);
        }
        v *= attack * release;
        mix[(at + k) * 2] += v * left;
        mix[(at + k) * 2 + 1] += v * right;
    }
}

// The periods of a tracker module's three octaves (finetune 0).
const uint16_t kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                               428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                               214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Big-endian, high byte first: 428 is written as the bytes 1 and 172.
void PutBE16(std::vector<uint8_t>& out, size_t at, int v) {
    out[at] = uint8_t(v >> 8);
    out[at + 1] = uint8_t(v);
}
}  // namespace

bool EncodeOggVorbis(const GPcmClip& clip, std::vector<uint8_t>& out, float quality) {
    out.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Variable-bitrate setup; on failure only vi exists yet, so only it is cleared.
    if (vorbis_encode_init_vbr(&vi, clip.channels, clip.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4F524241);  // a fixed serial keeps the output the same
    ogg_packet header, comments, codebooks;
    // The three header packets are flushed into pages of their own before any audio page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto emit = [&] { out.insert(out.end(), page.header, page.header + page.header_len),
                      out.insert(out.end(), page.body, page.body + page.body_len); };
    while (ogg_stream_flush(&os, &page)) emit();

    const size_t frames = clip.Frames();
    const size_t chunk = 4096;
    // Feeds at most 4096 frames per pass; once all are fed, one more pass hands over 0 frames,
    // which tells libvorbis the input has ended so it emits its last blocks.
    for (size_t at = 0;; at += chunk) {
        const size_t n = at < frames ? std::min(chunk, frames - at) : 0;
        if (n) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            // De-interleaves the 16-bit samples and scales them into floats in -1..1, -32768
            // becoming -1.
            for (size_t k = 0; k < n; ++k)
                for (int c = 0; c < clip.channels; ++c)
                    buffer[c][k] = clip.samples[(at + k) * size_t(clip.channels) + size_t(c)] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, int(n));
        bool eos = false;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    emit();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Stops after the end-of-input pass or once a page marks the end of stream.
        if (n == 0 || eos) break;
    }
    while (ogg_stream_flush(&os, &page)) emit();
    // Frees the encoder state in the reverse order of its setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Returns false if no byte was produced.
    return !out.empty();
}

bool EncodeMp3(const GPcmClip& clip, std::vector<uint8_t>& out, int kbps) {
    out.clear();
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, clip.rate);
    lame_set_out_samplerate(lame, clip.rate);
    lame_set_num_channels(lame, clip.channels);
    // One channel is encoded as mono, two as joint stereo, at a constant bitrate with no VBR tag
    // frame.
    lame_set_mode(lame, clip.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    const size_t frames = clip.Frames();
    // Sized for LAME's worst case of 1.25 bytes per frame plus 7200, with spare room because the
    // flush reuses the same buffer.
    std::vector<unsigned char> buffer(frames + frames / 4 + 7200 + 16384);
    int n;
    if (clip.channels == 2) {
        n = lame_encode_buffer_interleaved(lame, const_cast<short*>(clip.samples.data()), int(frames), buffer.data(),
                                           int(buffer.size()));
    } else {
        // For mono, the same samples are passed as both the left and the right input.
        n = lame_encode_buffer(lame, clip.samples.data(), clip.samples.data(), int(frames), buffer.data(),
                               int(buffer.size()));
    }
    bool ok = n >= 0;
    if (ok) {
        out.assign(buffer.begin(), buffer.begin() + n);
        // The flush emits the frames LAME still holds; its bytes go after the main output.
        const int tail = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
        ok = tail >= 0;
        if (ok) out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
    }
    lame_close(lame);
    return ok && !out.empty();
}

bool SynthesizeEffect(const std::string& recipe, GPcmClip& out, std::string& error) {
    out = GPcmClip();
    out.rate = 44100;
    out.channels = 1;
    Noise noise;
    // Segments play one after another; an empty recipe has no segments and ends in the "empty
    // recipe" error.
    for (const std::string& segment : SplitOn(recipe, '+')) {
        const std::vector<std::string> f = SplitOn(segment, ':');
        if (f.size() < 4 || f.size() > 5) {
            error = "segment '" + segment + "' is not wave:from:to:ms[:volume]";
            return false;
        }
        const std::string& wave = f[0];
        if (wave != "sine" && wave != "square" && wave != "saw" && wave != "tri" && wave != "noise") {
            error = "unknown wave '" + wave + "'";
            return false;
        }
        // atof reads text that is no number as 0, which the range check rejects for from, to and
        // ms.
        const double from = std::atof(f[1].c_str()), to = std::atof(f[2].c_str());
        const double ms = std::atof(f[3].c_str());
        const double volume = (f.size() == 5 ? std::atof(f[4].c_str()) : 80.0) / 100.0;
        if (from <= 0 || to <= 0 || ms <= 0 || ms > 10000 || volume < 0 || volume > 1) {
            error = "segment '" + segment + "' has a value out of range";
            return false;
        }
        // 100 ms gives 4410 samples at 44100 Hz.
        const size_t n = size_t(ms * out.rate / 1000.0);
        // The phase and the filter state restart with each segment, while the noise source runs on
        // across segments.
        double phase = 0, low = 0;
        for (size_t k = 0; k < n; ++k) {
            const double x = double(k) / double(n);
            // Exponential glide: from 440 to 880 Hz, halfway (x 0.5) is about 622 Hz.
            const double hz = from * std::pow(to / from, x);  // an even glide in pitch
            double v;
            if (wave == "noise") {
                // White noise through a one-pole low-pass at the frequency.
                const double a = 1.0 - std::exp(-2.0 * kPi * hz / out.rate);
                // a grows with the frequency, so higher values let more of the noise through and
                // sound brighter.
                low += a * (noise.Next() - low);
                v = low * 1.5;
            } else {
                phase += hz / out.rate;
                v = Wave(wave, phase);
            }
            // A 3 ms fade-in, an exponential fall to e^-3 (about 0.05) by the segment's end, and a
            // 4 ms fade-out.
            const double env = std::min(1.0, k / (0.003 * out.rate)) * std::exp(-3.0 * x) * std::min(1.0, (n - k) / (0.004 * out.rate));
            out.samples.push_back(ToSample(v * env * volume));
        }
    }
    if (out.samples.empty()) {
        error = "empty recipe";
        return false;
    }
    return true;
}

bool ParsePiece(const std::string& line, GMusicPiece& piece, std::string& error) {
    piece = GMusicPiece();
    const std::vector<std::string> parts = SplitOn(line, '|');
    // Exactly two '|' are needed, so the bass part must be present even if it holds no notes.
    if (parts.size() != 3) {
        error = "expected 'name bpm instrument | melody | bass'";
        return false;
    }
    std::istringstream head(parts[0]);
    // bpm stays within 32..255, which fits the one-byte tempo that WriteTrackerModule writes.
    if (!(head >> piece.name >> piece.bpm >> piece.instrument) || piece.bpm < 32 || piece.bpm > 255) {
        error = "bad head '" + parts[0] + "'";
        return false;
    }
    for (int i = 1; i <= 2; ++i) {
        std::istringstream notes(parts[size_t(i)]);
        std::string name;
        while (notes >> name) {
            const int n = NoteNumber(name);
            if (n == -2) {
                error = "bad note '" + name + "'";
                return false;
            }
            (i == 1 ? piece.melody : piece.bass).push_back(n);
        }
    }
    if (piece.melody.empty()) {
        error = "no melody";
        return false;
    }
    return true;
}

GPcmClip RenderPiece(const GMusicPiece& piece, int rate) {
    GPcmClip clip;
    clip.rate = rate;
    clip.channels = 2;
    // An eighth lasts half a beat: at 120 bpm, 0.25 s.
    const double eighth = 30.0 / piece.bpm;
    // The length follows the melody alone: 16 eighths at 120 bpm and 44100 Hz make 176400 frames.
    const size_t frames = size_t(eighth * double(piece.melody.size()) * rate);
    std::vector<double> mix(frames * 2, 0.0);
    // Melody notes ring for 1.8 eighths, overlapping the next one; the last is cut at the end of
    // the mix.
    for (size_t i = 0; i < piece.melody.size(); ++i)
        if (piece.melody[i] >= 0)
            AddNote(mix, rate, size_t(i * eighth * rate), eighth * 1.8, NoteHz(piece.melody[i]), piece.instrument, 0.30, 0.25);
    // Bass note i starts at eighth 2i and lasts a quarter; bass notes that would start after the
    // melody ends are dropped.
    for (size_t i = 0; i < piece.bass.size() && i * 2 < piece.melody.size(); ++i)
        if (piece.bass[i] >= 0)
            AddNote(mix, rate, size_t(i * 2 * eighth * rate), eighth * 2, NoteHz(piece.bass[i]), "soft", 0.28, -0.3);
    clip.samples.resize(mix.size());
    // Where notes overlap the sum can pass ±1; ToSample clamps it.
    for (size_t k = 0; k < mix.size(); ++k) clip.samples[k] = ToSample(mix[k]);
    return clip;
}

bool WriteTrackerModule(const GMusicPiece& piece, std::vector<uint8_t>& out) {
    // Two rows per eighth at speed 6 with the piece's tempo; 64 rows a
    // pattern. Channel 0 melody, 1 bass, 2 and 3 carry speed, tempo and the
    // final break.
    const size_t rows = piece.melody.size() * 2;
    // Rounds up to whole 64-row patterns; an empty melody gives 0 patterns and more than 2048
    // melody notes give over 64, and both are rejected.
    const size_t patterns = (rows + 63) / 64;
    if (patterns == 0 || patterns > 64) return false;
    // Samples: one cycle of 32 bytes (melody; period C-1 sounds as C3)
    // and of 64 bytes (bass, an octave lower), both looped.
    const int melodyLen = 32, bassLen = 64;
    // A 1084-byte header, 1024 bytes per pattern (64 rows × 4 channels × 4 bytes) and the two
    // samples' data, all zero to begin with.
    out.assign(1084 + patterns * 1024 + size_t(melodyLen + bassLen), 0);
    std::memcpy(out.data(), piece.name.c_str(), std::min<size_t>(piece.name.size(), 20));
    auto sampleHeader = [&](int index, const char* name, int length, int volume) {
        // Sample headers are 30 bytes each from offset 20; lengths are stored in 16-bit words,
        // hence the halving.
        const size_t at = 20 + size_t(index) * 30;
        std::memcpy(&out[at], name, std::strlen(name));
        PutBE16(out, at + 22, length / 2);
        out[at + 24] = 0;  // finetune
        out[at + 25] = uint8_t(volume);
        PutBE16(out, at + 26, 0);           // loop start
        PutBE16(out, at + 28, length / 2);  // loop length
    };
    sampleHeader(0, "melody", melodyLen, 48);
    sampleHeader(1, "bass", bassLen, 44);
    // The other 29 sample slots get a loop length of 1 and are otherwise left zero.
    for (int i = 2; i < 31; ++i) PutBE16(out, 20 + size_t(i) * 30 + 28, 1);
    out[950] = uint8_t(patterns);
    out[951] = 127;
    // Patterns play once in the order 0, 1, 2 and so on; the order table starts at 952 and the tag
    // sits at 1080.
    for (size_t p = 0; p < patterns; ++p) out[952 + p] = uint8_t(p);
    std::memcpy(&out[1080], "M.K.", 4);

    // Maps the flat row number to its cell: row 70 is row 6 of pattern 1.
    auto cell = [&](size_t row, int channel) { return &out[1084 + (row / 64) * 1024 + (row % 64) * 16 + size_t(channel) * 4]; };
    auto note = [&](size_t row, int channel, int sample, int midi, int offset, int effect, int param) {
        // The note is shifted by offset and folded by whole octaves into the 36 periods: with the
        // melody's offset 48, C5 (72) uses index 24, period 214, and note 100 folds from 52 to 28.
        int index = midi - offset;
        while (index < 0) index += 12;
        while (index >= 36) index -= 12;
        const int period = kPeriods[index];
        uint8_t* c = cell(row, channel);
        // The sample number's high nibble shares the first byte with the top of the 12-bit period,
        // and its low nibble shares the third byte with the effect code.
        c[0] = uint8_t((sample & 0xF0) | (period >> 8));
        c[1] = uint8_t(period & 0xFF);
        c[2] = uint8_t(((sample & 0x0F) << 4) | effect);
        c[3] = uint8_t(param);
    };
    auto effect = [&](size_t row, int channel, int code, int param) {
        uint8_t* c = cell(row, channel);
        // Keeps the low nibble of the sample number already in the cell.
        c[2] = uint8_t((c[2] & 0xF0) | code);
        c[3] = uint8_t(param);
    };
    for (size_t i = 0; i < piece.melody.size(); ++i)
        if (piece.melody[i] >= 0) note(i * 2, 0, 1, piece.melody[i], 48, 0xA, 0x02);  // slides down as it sounds
    for (size_t i = 0; i < piece.bass.size() && i * 4 < rows; ++i)
        if (piece.bass[i] >= 0) note(i * 4, 1, 2, piece.bass[i], 36, 0xA, 0x01);
    effect(0, 2, 0xF, 6);
    // With a bpm of 32 or more, as ParsePiece ensures, this F command sets the tempo, while the 6
    // on channel 2 sets the speed.
    effect(0, 3, 0xF, piece.bpm);
    // For example, 20 melody notes make 40 rows, so the break sits on row 39 of the only pattern;
    // a multiple of 64 rows needs none.
    if (rows % 64) effect(rows - 1, 3, 0xD, 0);  // the last pattern ends early

    // Sample data follows the last pattern: 32 signed bytes for the melody, then 64 for the bass.
    int8_t* data = reinterpret_cast<int8_t*>(&out[1084 + patterns * 1024]);
    // A sine with 0.3 of its second harmonic peaks near 1.14, so these bytes stay within about
    // ±114.
    for (int k = 0; k < melodyLen; ++k)
        data[k] = int8_t(std::lround(100.0 * (std::sin(2 * kPi * k / melodyLen) + 0.3 * std::sin(4 * kPi * k / melodyLen))));
    // The triangle spans -1..1, giving bytes from -100 to 100.
    for (int k = 0; k < bassLen; ++k) data[melodyLen + k] = int8_t(std::lround(100.0 * Wave("tri", double(k) / bassLen)));
    return true;
}
