// JPEG decoding speed: the game's decoder against libjpeg-turbo and
// stb_image on the same pictures held in memory: photographs from Debian's
// packages (one of them as greyscale and with restart markers) and encodes
// of one at 800x600 and 2048x1536, quality 75 and 95, baseline and
// progressive, 4:2:0 and 4:4:4 (JpegTestSupport.h). Every decoder delivers
// 24-bit pixels (8-bit for greyscale pictures) into one buffer;
// libjpeg-turbo is told to skip fancy upsampling, since ours replicates
// chrominance as well. After
// the runs a table gives Mpixel/s (medians when repeated) and our speed as a
// multiple of each reference. Also: a base load of a 20 MB bitmap pack.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "JpegTestSupport.h"
#include "bench/BenchSupport.h"
#include "core/GFiles.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// A photograph-like picture: soft shading, a few hard edges, fine texture.
std::vector<uint8_t> MakePicture() {
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 28) - 8;
            const double fx = x / double(kWidth), fy = y / double(kHeight);
            const bool disc = (x - 500) * (x - 500) + (y - 250) * (y - 250) < 120 * 120;
            int r = int(128 + 100 * std::sin(fx * 9 + fy * 3)) + noise;
            int g = int(110 + 90 * std::cos(fy * 7 - fx * 2)) + noise;
            int b = disc ? 230 - noise : int(60 + 50 * std::sin((fx + fy) * 20)) + noise;
            if (((x / 40) ^ (y / 40)) & 1 && y > 450) r = g = b = 200 + noise;
            uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            p[0] = uint8_t(std::min(255, std::max(0, r)));
            p[1] = uint8_t(std::min(255, std::max(0, g)));
            p[2] = uint8_t(std::min(255, std::max(0, b)));
        }
    return rgb;
}

const std::vector<jpegtest::BenchmarkFile>& Files() {
    static const std::vector<jpegtest::BenchmarkFile> files = jpegtest::BenchmarkFiles();
    return files;
}

// Width, height and bytes per output pixel (3, or 1 for greyscale) from
// the frame header.
void SizeOf(const std::vector<uint8_t>& jpeg, int& width, int& height, int* bytesPerPixel = nullptr) {
    GJpegDecoder decoder;
    GMemoryStream stream(uint32_t(jpeg.size()), jpeg.data());
    decoder.ReadFrameHeader(&stream);
    width = decoder.Width();
    height = decoder.Height();
    if (bytesPerPixel) *bytesPerPixel = decoder.FrameComponents() == 1 ? 1 : 3;
}

void Finish(benchmark::State& state, int width, int height, const std::string& name) {
    state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
    state.SetLabel(name);
}

// Ours, into a B,G,R plane as the bitmap store fills it, with one decoder;
// greyscale rows as NextRow gives them.
void Ours(benchmark::State& state, const jpegtest::BenchmarkFile& file) {
    int width = 0, height = 0, depth = 3;
    SizeOf(file.jpeg, width, height, &depth);
    std::vector<uint8_t> plane(size_t(width) * height * depth);
    GJpegDecoder decoder;
    for (auto _ : state) {
        GMemoryStream stream(uint32_t(file.jpeg.size()), file.jpeg.data());
        bool ok;
        if (depth == 3) {
            ok = DecodeJpegToBgr(decoder, &stream, width, height, plane.data(), size_t(width) * 3);
        } else {
            ok = decoder.Begin(&stream) == 0;
            const uint8_t* row = nullptr;
            int bytes = 0;
            for (uint8_t* out = plane.data(); ok && decoder.NextRow(row, bytes) == 0; out += width)
                std::memcpy(out, row, size_t(bytes));
        }
        if (!ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(plane.data());
    }
    Finish(state, width, height, file.name);
}

// libjpeg-turbo: integer inverse DCT, no fancy upsampling.
void LibjpegTurbo(benchmark::State& state, const jpegtest::BenchmarkFile& file) {
    int width = 0, height = 0, depth = 3;
    SizeOf(file.jpeg, width, height, &depth);
    std::vector<uint8_t> pixels(size_t(width) * height * depth);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.jpeg.data(), static_cast<unsigned long>(file.jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = depth == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
        cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = &pixels[size_t(cinfo.output_scanline) * width * depth];
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
    Finish(state, width, height, file.name);
}

void StbImage(benchmark::State& state, const jpegtest::BenchmarkFile& file) {
    int width = 0, height = 0, depth = 3;
    SizeOf(file.jpeg, width, height, &depth);
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(file.jpeg.data(), int(file.jpeg.size()), &w, &h, &n, depth);
        if (!pixels) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    Finish(state, width, height, file.name);
}

// A pack of about 20 MB read by a base load: 24-bit frames with their
// masks and 800 x 600 JPEG backgrounds, as the game's packs mix them. The
// game opens data paths relative to its data folder only, so the pack is
// written into a fresh folder made current for the run, and removed after.
bool WritePack20MB(const std::string& folder) {
    GBitmapPackWriter writer;
    std::string error;
    const std::vector<uint8_t> rgb = MakePicture();
    for (int i = 0; i < 24; ++i) {
        GPackImage frame;
        frame.name = "frame" + std::to_string(i);
        frame.type = i % 2 ? 0 : 2;
        frame.width = 400;
        frame.height = 300;
        for (int y = 0; y < 300; ++y)
            frame.pixels.insert(frame.pixels.end(), &rgb[size_t(y) * kWidth * 3], &rgb[size_t(y) * kWidth * 3] + 1200);
        if (frame.type == 2) {
            GPackImage mask;
            mask.name = "mask" + std::to_string(i);
            mask.type = 15;
            mask.width = 400;
            mask.height = 300;
            mask.pixels.assign(400 * 300, uint8_t(i));
            if (!writer.Add(mask, &error)) return false;
            frame.mask = mask.name;
        }
        if (!writer.Add(frame, &error)) return false;
    }
    for (int i = 0; i < 45; ++i) {
        GPackImage background;
        background.name = "background" + std::to_string(i);
        background.type = 22;
        background.width = kWidth;
        background.height = kHeight;
        background.pixels = rgb;
        background.quality = 92;
        if (!writer.Add(background, &error)) return false;
    }
    if (writer.Write(folder, &error)) return true;
    std::fprintf(stderr, "BM_LoadPack20MB: %s\n", error.c_str());
    return false;
}

void BM_LoadPack20MB(benchmark::State& state) {
    ScopedDataFolder data;
    const std::string folder = "pack";
    if (!data.Ok() || !WritePack20MB(folder)) return state.SkipWithError("pack not written");
    long bytes = 0;
    for (int d = 0; FileSize((folder + "/bmdt" + std::to_string(d) + ".bin").c_str()) >= 0; ++d)
        bytes += FileSize((folder + "/bmdt" + std::to_string(d) + ".bin").c_str());
    for (auto _ : state) {
        GBitmapStore* store = GBitmapStore::Create(folder.c_str(), 16, 0);
        if (!store) state.SkipWithError("pack not loaded");
        benchmark::DoNotOptimize(store);
        delete store;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.SetLabel(std::to_string(bytes / 1000000) + " MB");
}
BENCHMARK(BM_LoadPack20MB)->Unit(benchmark::kMillisecond)->Iterations(BenchSupport::Runs(5));


// Collects the speed of every run for the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration ? run.repetitions > 1 : !median) continue;
            const auto it = run.counters.find("items_per_second");
            if (it == run.counters.end()) continue;
            const std::string name = run.run_name.function_name;
            m_rates[run.report_label][name.substr(0, name.find('/'))] = it->second.value / 1e6;
        }
    }
    void PrintTable() const {
        std::printf("\n%-36s %12s %12s %12s %10s %10s\n", "file", "ours", "turbo", "stb_image", "vs turbo",
                    "vs stb");
        for (const jpegtest::BenchmarkFile& file : Files()) {
            const auto found = m_rates.find(file.name);
            if (found == m_rates.end()) continue;
            const auto get = [&found](const char* n) {
                const auto it = found->second.find(n);
                return it == found->second.end() ? 0.0 : it->second;
            };
            const double ours = get("Ours"), turbo = get("LibjpegTurbo"), stb = get("StbImage");
            std::printf("%-36s %7.1f Mp/s %7.1f Mp/s %7.1f Mp/s %9.2fx %9.2fx  (%zu bytes)\n", file.name.c_str(),
                        ours, turbo, stb, turbo > 0 ? ours / turbo : 0.0, stb > 0 ? ours / stb : 0.0,
                        file.jpeg.size());
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_rates;
};

}  // namespace

int main(int argc, char** argv) {
    if (Files().empty())
        std::fprintf(stderr, "%s is not installed (scripts/setup.sh): no decoding benchmarks\n", jpegtest::kPhotoPath);
    for (const jpegtest::BenchmarkFile& file : Files()) {
        benchmark::RegisterBenchmark(("Ours/" + file.name).c_str(), Ours, file)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LibjpegTurbo/" + file.name).c_str(), LibjpegTurbo, file)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StbImage/" + file.name).c_str(), StbImage, file)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
