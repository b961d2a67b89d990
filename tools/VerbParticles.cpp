// The particle effects of the demo data.
//
// particles <source folder> <pack folder> <effect folder>: every plain
//   "ptclfx_<id>.xml" of the source folder is read through the game's own
//   effect reader, against the bitmap pack the game shows particles from,
//   and written scrambled as "ptclfx_<id>.prt" into the effect folder. A
//   file the game could not use (no description, a picture the pack lacks)
//   stops the build.
//
// effectview <data folder> <effect id> <frames> <every k> <sheet.jpg>: runs
//   one effect of the data folder for the frames with a fixed seed, as the
//   game draws it, and writes a contact sheet of every k-th frame: a 240 x
//   240 cut round the effect, six to a row, frame 1 at the top left. The
//   effect emits for the first half of the frames, then drains.
//
// The picture kind "particle" of drawui manifests:
//   particle <name> <w> <h> shape=glow|spark|star|ring colours=RRGGBB,...
//   one picture a colour in consecutive slots, <name>, <name>1, <name>2 ...,
//   so that an effect can pick among them with Rnd_X.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GImageLoaders.h"
#include "graphics/GScreen.h"
#include "graphics/GSpriteBitmaps.h"
#include "platform/GHeadlessPlatform.h"
#include "tools/ToolCanvas.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace fs = std::filesystem;

namespace {

// ---- pictures ----------------------------------------------------------------

// Brightness of a shape at (dx, dy), both in [-1, 1] across the picture.
double Glow(double dx, double dy) {
    const double d = std::hypot(dx, dy);
    return std::pow(Clamp01(1 - d), 1.8);
}
double Spark(double dx, double dy) {
    const double d = std::hypot(dx, dy);
    const double core = std::pow(Clamp01(1 - d * 2.2), 1.5);
    const double ray = [&] {
        const double h = std::exp(-std::fabs(dy) * 14) * Clamp01(1 - std::fabs(dx));
        const double v = std::exp(-std::fabs(dx) * 14) * Clamp01(1 - std::fabs(dy));
        const double u = (dx + dy) / std::sqrt(2.0), w = (dx - dy) / std::sqrt(2.0);
        const double d1 = std::exp(-std::fabs(w) * 18) * Clamp01(1 - std::fabs(u) * 1.6) * 0.5;
        const double d2 = std::exp(-std::fabs(u) * 18) * Clamp01(1 - std::fabs(w) * 1.6) * 0.5;
        return std::max({h, v, d1, d2});
    }();
    return std::max(core, ray);
}
double Star(double dx, double dy) {
    // A four-pointed star: thin where both coordinates are large.
    const double k = std::sqrt(std::fabs(dx)) + std::sqrt(std::fabs(dy));
    return std::max(Clamp01(1 - k) * 1.4, std::pow(Clamp01(1 - std::hypot(dx, dy) * 2.5), 1.2));
}
double Ring(double dx, double dy) {
    const double d = std::hypot(dx, dy);
    return std::max(0.0, 1 - std::fabs(d - 0.72) / 0.2) * 0.9 + Glow(dx, dy) * 0.15;
}

bool DrawParticles(const ToolPictureSpec& spec, GBitmapPackWriter& writer, std::string* error) {
    const std::string shape = spec.Option("shape", "glow");
    double (*fn)(double, double) = shape == "glow" ? Glow : shape == "spark" ? Spark : shape == "star" ? Star
                                                          : shape == "ring" ? Ring : nullptr;
    if (!fn) {
        *error = "particle: shape must be glow, spark, star or ring";
        return false;
    }
    std::vector<uint32_t> colours;
    std::stringstream list(spec.Option("colours", "FFFFFF"));
    for (std::string item; std::getline(list, item, ',');) colours.push_back(uint32_t(std::strtoul(item.c_str(), nullptr, 16)));
    if (colours.empty() || colours.size() > 16) {
        *error = "particle: 1 to 16 colours";
        return false;
    }
    for (size_t i = 0; i < colours.size(); ++i) {
        Canvas canvas(spec.width, spec.height);
        const Rgba base = Colour(colours[i]);
        const double cx = spec.width / 2.0, cy = spec.height / 2.0;
        canvas.Paint([&](double x, double y) {
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            const double v = Clamp01(fn(dx, dy));
            // Hot centres run to white.
            Rgba c = Mix(base, Colour(0xFFFFFF), Clamp01((v - 0.6) / 0.4) * 0.8);
            c.a = v;
            return c;
        });
        const std::string name = i == 0 ? spec.name : spec.name + std::to_string(i);
        if (!AddPicture(writer, name, name + "_m", canvas, error)) return false;
    }
    return true;
}

ToolPictureKind kind("particle", DrawParticles);

// ---- the effect files ----------------------------------------------------------

// Enters a folder for the life of the object, as the game runs in its data
// folder.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) {
        char old[PATH_MAX];
        if (getcwd(old, sizeof old) && chdir(folder.c_str()) == 0) m_old = old;
    }
    ~InFolder() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) std::perror("chdir");
    }
    bool Ok() const { return !m_old.empty(); }

private:
    std::string m_old;
};

int Particles(const std::vector<std::string>& args) {
    if (args.size() != 3) return 2;
    const fs::path source = fs::absolute(args[0]), pack = fs::absolute(args[1]), out = fs::absolute(args[2]);
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create(pack.c_str(), 0, 0));
    if (!store) return 1;
    std::error_code ec;
    fs::create_directories(out, ec);
    const std::regex name("ptclfx_(-?[0-9]+)\\.xml");
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
        if (std::regex_match(e.path().filename().string(), name)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const fs::path& file : files) {
        const std::string stem = file.stem().string();
        const int32_t id = int32_t(std::strtol(stem.c_str() + 7, nullptr, 10));
        GXmlDocument doc;
        GParticleFxLibrary library;
        library.Set(store.get(), "");
        platform.alerts.clear();
        const GParticleFxDesc* desc =
            doc.Load(file.c_str(), 0) ? library.ReadDesc(id, doc, file.filename().c_str()) : nullptr;
        if (!desc || !desc->animation || !platform.alerts.empty()) {
            std::fprintf(stderr, "particles: %s cannot be used by the game%s%s\n", file.c_str(),
                         platform.alerts.empty() ? "" : ": ", platform.alerts.empty() ? "" : platform.alerts[0].c_str());
            ++failures;
            continue;
        }
        const fs::path target = out / (stem + ".prt");
        if (!doc.Save(target.c_str(), ScramblerKeys::kParticleEffect)) {
            std::fprintf(stderr, "particles: cannot write %s\n", target.c_str());
            ++failures;
        }
    }
    if (files.empty()) std::fprintf(stderr, "particles: no ptclfx_<id>.xml in %s\n", source.c_str());
    return failures || files.empty() ? 1 : 0;
}

ToolVerb particles("particles", "<source folder> <pack folder> <effect folder>", Particles);

// ---- the viewer ----------------------------------------------------------------

int EffectView(const std::vector<std::string>& args) {
    if (args.size() != 5) return 2;
    const fs::path data = fs::absolute(args[0]), sheetPath = fs::absolute(args[4]);
    const int32_t id = int32_t(std::strtol(args[1].c_str(), nullptr, 10));
    const int frames = std::atoi(args[2].c_str()), every = std::atoi(args[3].c_str());
    if (frames < 1 || frames > 10000 || every < 1) {
        std::fprintf(stderr, "effectview: frames 1 to 10000, every k at least 1\n");
        return 2;
    }
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    InFolder in(data);
    if (!in.Ok()) {
        std::fprintf(stderr, "effectview: cannot enter %s\n", data.c_str());
        return 1;
    }
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 0, 0));
    if (!store) return 1;
    constexpr int kW = 800, kH = 600, kCut = 240, kColumns = 6, kGap = 4;
    constexpr int kCentreX = kW / 2, kCentreY = kH / 2;
    GStoreBitmaps bitmaps(store.get());
    GClipArray list(4000);
    GRectArray dirty(256);
    GScreen screen;
    screen.Attach(nullptr, &bitmaps, &list, &dirty);
    std::unique_ptr<GImage> target(GImage::Create(kW, kH, 0, 0));
    if (!target) return 1;
    screen.SetTarget(target.get());
    screen.backgroundMode = 1;
    screen.backgroundColour = 0x141C28;
    screen.Clear(0);
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, &bitmaps));
    if (!pool || !pool->Attach(&screen)) return 1;
    GParticleSystem system;
    system.SetMasterSeed(1);
    if (!system.Init(store.get(), pool.get(), "800x600\\PARTICLES\\scrpt")) return 1;
    GParticleEffect* effect = system.CreateEffect(id, GParticleSystem::kSparkLayer, nullptr, -1);
    if (!effect) {
        std::fprintf(stderr, "effectview: effect %d cannot be made\n", int(id));
        return 1;
    }
    effect->SetPosition(kCentreX, kCentreY);
    effect->Start(0, std::max(1, frames / 2));

    const int shots = (frames + every - 1) / every;
    const int rows = (shots + kColumns - 1) / kColumns, columns = std::min(shots, kColumns);
    const int sheetW = columns * (kCut + kGap) + kGap, sheetH = rows * (kCut + kGap) + kGap;
    std::vector<uint8_t> sheet(size_t(sheetW) * sheetH * 3, 0);
    int shot = 0, peak = 0;
    for (int f = 1; f <= frames; ++f) {
        system.Update();
        screen.Tick();
        GRect r;
        screen.RenderFrame(r, 0, 0);
        peak = std::max(peak, system.ActiveCount());
        if ((f - 1) % every != 0) continue;
        const int left = kGap + (shot % kColumns) * (kCut + kGap), top = kGap + (shot / kColumns) * (kCut + kGap);
        for (int y = 0; y < kCut; ++y)
            std::memcpy(&sheet[(size_t(top + y) * sheetW + left) * 3],
                        target->Pixels() + size_t(kCentreY - kCut / 2 + y) * target->Stride() + (kCentreX - kCut / 2) * 3,
                        size_t(kCut) * 3);
        ++shot;
    }
    std::vector<uint8_t> jpeg;
    if (!EncodeJpeg(sheet.data(), sheetW, sheetH, size_t(sheetW) * 3, 92, true, &jpeg) || !WriteToolFile(sheetPath.string(), jpeg)) {
        std::fprintf(stderr, "effectview: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    std::printf("effect %d: %d frames, at most %d particles alive\n", int(id), frames, peak);
    return 0;
}

ToolVerb view("effectview", "<data folder> <effect id> <frames> <every k> <sheet.jpg>", EffectView);

}  // namespace
