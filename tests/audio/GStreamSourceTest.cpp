// Stream sources and the whole-file decoder over files encoded on the spot:
// what they decode matches what was encoded, within the codec's tolerance,
// and no sample is lost or repeated between reads.
#include "audio/GStreamSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AudioTestSupport.h"

using namespace audiotest;

namespace {

// Collects a source's whole output by reading chunk bytes at a time until a read returns fewer
// bytes than asked. A source that fills a request only partly before its end would therefore make
// the stream look shorter. The bytes are then reinterpreted as 16-bit samples, and an odd trailing
// byte is dropped.
std::vector<int16_t> ReadAll(GStreamSource& source, int chunk) {
    std::vector<uint8_t> bytes;
    // The 8 spare bytes are filled with 0xEE. The byte just past chunk must still hold it after
    // every read, which catches a source that writes more than it was asked for.
    std::vector<uint8_t> buffer(size_t(chunk) + 8, 0xEE);
    for (;;) {
        int got = -1;
        EXPECT_TRUE(source.Read(buffer.data(), chunk, &got));
        EXPECT_EQ(buffer[size_t(chunk)], 0xEE) << "wrote past the request";
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
        if (got < chunk) break;
    }
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

// Chooses the source by file suffix: .mp3 and .ogg get their own decoders, and every other name is
// treated as a tracker module. That source has to be connected before its Open can succeed.
std::unique_ptr<GStreamSource> SourceFor(const std::string& name) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3") return std::make_unique<GMpegSource>();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".ogg") return std::make_unique<GOggSource>();
    auto tracker = std::make_unique<GTrackerSource>();
    tracker->Connect();
    return tracker;
}

class StreamSourceTest : public AudioFixture {};

TEST_F(StreamSourceTest, DecodedTonesMatchWhatWasEncoded) {
    const struct {
        const char* file;
        std::vector<double> tones;
        double tolerance;  // of the tone's level, in full scale
    } cases[] = {
        {"mono.ogg", {440}, 0.03},
        {"stereo.ogg", {440, 1000}, 0.03},
        {"mono.mp3", {440}, 0.05},
        {"stereo.mp3", {440, 1000}, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const GPcmClip clip = Tones(44100, c.tones, 1.0);
        // Names containing .ogg are encoded as Vorbis and the rest as MP3, so the case table's
        // suffix decides both the writer here and the source in SourceFor.
        ASSERT_TRUE(std::string(c.file).find(".ogg") != std::string::npos ? WriteOgg(c.file, clip) : WriteMp3(c.file, clip));
        std::unique_ptr<GStreamSource> source = SourceFor(c.file);
        ASSERT_TRUE(source->Open(c.file, 0));
        const GWaveFormat& f = source->Format();
        // The decoded format must be plain 16-bit PCM: blockAlign is 2 bytes per channel, so
        // stereo gives 4, and avgBytesPerSec is 44100 times that, 176400 for stereo.
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.tones.size());
        EXPECT_EQ(f.samplesPerSec, 44100u);
        EXPECT_EQ(f.blockAlign, 2 * c.tones.size());
        EXPECT_EQ(f.avgBytesPerSec, 44100u * f.blockAlign);
        const std::vector<int16_t> pcm = ReadAll(*source, 36864);
        const size_t frames = pcm.size() / c.tones.size();
        // Vorbis gives the frames back exactly; MP3 adds its encoder delay
        // and padding.
        EXPECT_GE(frames, clip.Frames());
        // MP3 output may run up to 4000 frames longer than the clip, but neither codec may return
        // fewer frames than were encoded.
        EXPECT_LE(frames, clip.Frames() + 4000);
        for (size_t ch = 0; ch < c.tones.size(); ++ch) {
            // Levels are measured only between frames 11025 and 33075. Each channel's own tone
            // must reach 0.5 within the case's tolerance.
            EXPECT_NEAR(ToneLevel(pcm.data(), f.channels, int(ch), 11025, 33075, c.tones[ch], 44100), 0.5, c.tolerance);
            // Each channel holds its own tone only.
            const double other = ch == 0 ? 1000 : 440;
            EXPECT_LT(ToneLevel(pcm.data(), f.channels, int(ch), 11025, 33075, other, 44100), 0.01);
        }
    }
}

TEST_F(StreamSourceTest, ChunkedReadsGiveTheSameSamplesAsOneRead) {
    const GPcmClip clip = Tones(44100, {300, 700}, 0.6);
    ASSERT_TRUE(WriteOgg("a.ogg", clip));
    ASSERT_TRUE(WriteMp3("a.mp3", clip));
    GMusicPiece piece;
    std::string error;
    ASSERT_TRUE(ParsePiece("t 125 pluck | C5 E5 G5 C6 | C3 G2", piece, error)) << error;
    std::vector<uint8_t> module;
    ASSERT_TRUE(WriteTrackerModule(piece, module));
    ASSERT_TRUE(WriteFile("a.mod", module));
    for (const char* name : {"a.ogg", "a.mp3", "a.mod"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<GStreamSource> whole = SourceFor(name), pieces = SourceFor(name);
        ASSERT_TRUE(whole->Open(name, 0));
        ASSERT_TRUE(pieces->Open(name, 0));
        const std::vector<int16_t> a = ReadAll(*whole, 1 << 22);
        const std::vector<int16_t> b = ReadAll(*pieces, 1002);  // odd sizes cut frames and blocks
        // At least 20000 samples keeps the two reads from agreeing merely because both came back
        // nearly empty.
        EXPECT_GT(a.size(), 20000u);
        EXPECT_EQ(a, b);
        // Rewound, the stream starts over with the same samples.
        ASSERT_TRUE(pieces->Rewind());
        std::vector<int16_t> again = ReadAll(*pieces, 1 << 22);
        // For MP3 the replay after Rewind is not compared sample for sample. It only has to be
        // longer than half of the first read.
        if (std::string(name) != "a.mp3") {
            EXPECT_EQ(again, a);
        }
        EXPECT_GT(again.size(), a.size() / 2);
    }
}

TEST_F(StreamSourceTest, TrackerKeepsTheTailOfItsLastBlockAndEndsShort) {
    GMusicPiece piece;
    std::string error;
    ASSERT_TRUE(ParsePiece("t 125 bell | C5 D5 E5 F5 G5 A5 B5 C6 | C3", piece, error));
    std::vector<uint8_t> module;
    ASSERT_TRUE(WriteTrackerModule(piece, module));
    ASSERT_TRUE(WriteFile("song.xm.mod", module));
    GTrackerSource source;
    EXPECT_FALSE(source.Open("song.xm.mod", 0)) << "not connected yet";
    ASSERT_TRUE(source.Connect());
    ASSERT_TRUE(source.Open("song.xm.mod", 0));
    std::vector<uint8_t> buffer(36864);
    int got = 0;
    // The first read of 36864 bytes makes the source render five blocks, 40960 bytes, so a block
    // is 8192 bytes and the 4096 bytes past the request wait for the next read.
    source.Read(buffer.data(), 36864, &got);
    EXPECT_EQ(got, 36864);
    EXPECT_EQ(source.BlocksRendered(), 5);  // 40960 bytes, 4096 kept
    // This 4096-byte read is served entirely from that kept tail, so no sixth block is rendered.
    source.Read(buffer.data(), 4096, &got);
    EXPECT_EQ(got, 4096);
    EXPECT_EQ(source.BlocksRendered(), 5);
    // 16 rows at speed 6 and 125 beats a minute: 1.92 s.
    const int total = 40960 + int(ReadAll(source, 36864).size()) * 2;
    EXPECT_NEAR(total / 4 / 44100.0, 1.92, 0.15);
    // After the end every read is short and silent.
    std::fill(buffer.begin(), buffer.end(), 0x55);
    source.Read(buffer.data(), 100, &got);
    EXPECT_EQ(got, 0);
    // Although the read past the end reports 0 bytes, it still writes a zero where the 0x55 fill
    // was.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_TRUE(source.Rewind());
    source.Read(buffer.data(), 100, &got);
    EXPECT_EQ(got, 100);
}

TEST_F(StreamSourceTest, MissingAndBrokenFilesDoNotOpen) {
    ASSERT_TRUE(WriteFile("junk.ogg", std::vector<uint8_t>(5000, 0x41)));
    ASSERT_TRUE(WriteFile("junk.mp3", std::vector<uint8_t>(5000, 0x00)));
    ASSERT_TRUE(WriteFile("junk.mod", std::vector<uint8_t>(300, 0x41)));
    for (const char* name : {"none.ogg", "junk.ogg", "none.mp3", "junk.mp3", "none.mod", "junk.mod"}) {
        std::unique_ptr<GStreamSource> source = SourceFor(name);
        EXPECT_FALSE(source->Open(name, 0)) << name;
        int got = -1;
        std::vector<uint8_t> buffer(64);
        // Read on a source whose Open failed must still report 0 bytes rather than leave got at
        // -1.
        source->Read(buffer.data(), 64, &got);
        EXPECT_EQ(got, 0) << name;
    }
    GOggDecoder decoder;
    // The whole-file decoder answers both a null name and an unreadable file with the same
    // kInvalidParam code.
    EXPECT_EQ(decoder.Open(nullptr), SoundResult::kInvalidParam);
    EXPECT_EQ(decoder.Open("junk.ogg"), SoundResult::kInvalidParam);
}

TEST(MpegSource, SampleConversionRoundsAndSaturates) {
    const struct {
        mad_fixed_t in;
        int out;
    } cases[] = {
        {0, 0},
        {4095, 0},
        {4096, 1},
        {-4096, 0},
        {-4097, -1},
        {MAD_F_ONE / 2, 16384},
        {MAD_F_ONE - 4097, 32767},
        {MAD_F_ONE - 4096, 32767},
        {0x7FFFFFFF, 32767},
        {-MAD_F_ONE - 4096, -32768},
        {-MAD_F_ONE - 4097, -32768},
        {int32_t(0x80000000), -32768},
    };
    // The table fits adding 4096 and shifting right 13 bits, clamped to the 16-bit range. So 4095
    // gives 0, 4096 gives 1, -4097 gives -1 and MAD_F_ONE / 2 gives 16384. MAD_F_ONE - 4096 and
    // the largest int32 clamp to 32767, and -MAD_F_ONE - 4097 clamps to -32768.
    for (const auto& c : cases) EXPECT_EQ(GMpegSource::MadSampleToShort(c.in), c.out) << c.in;
}

TEST_F(StreamSourceTest, OggDecoderGivesTheWholeStreamInOneRead) {
    const GPcmClip clip = Tones(22050, {500}, 0.5);
    ASSERT_TRUE(WriteOgg("d.ogg", clip));
    GOggDecoder decoder;
    ASSERT_EQ(decoder.Open("d.ogg"), SoundResult::kOk);
    // For this one-tone clip, Size is two bytes for every encoded frame.
    EXPECT_EQ(decoder.Size(), clip.Frames() * 2);
    EXPECT_EQ(decoder.Format().samplesPerSec, 22050u);
    std::vector<int16_t> pcm(decoder.Size() / 2 + 10);
    int got = 0;
    // The request is 20 bytes larger than the stream. got must equal Size, so the decoder hands
    // over the whole stream in this one call and nothing beyond it.
    decoder.Read(pcm.data(), int(pcm.size() * 2), &got);
    EXPECT_EQ(uint32_t(got), decoder.Size());
    EXPECT_NEAR(ToneLevel(pcm.data(), 1, 0, 2000, 9000, 500, 22050), 0.5, 0.03);
}

}  // namespace
