#pragma once
// Particle effect descriptions and the library that reads them.
//
// Every particle effect of the game is described by one scrambled XML file
// in the particle folder, "ptclfx_<id>.prt", with the root ParticleFx and
// its three children SyntaxUnits (the strategy slots), Total (jets,
// blending, emitter track and shape) and AnimationStrtg (the particle
// bitmap). The library reads a file the first time its id is asked for and
// keeps the description for the rest of the run; every instance of the
// effect shares it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/GArray.h"
#include "core/GVector.h"
#include "game/play/GParticleStrategies.h"
#include "game/play/GPtrArray.h"

class GBitmapStore;
class GHtmlLog;
class GXmlNode;

struct GParticleFxDesc {
    // Every strategy may be absent.
    std::unique_ptr<GLinealCurve> scaleCurve;
    std::unique_ptr<GLinealCurve> alphaCurve;
    std::unique_ptr<GLinealCurve> ageCurve;  // lifetime of a new particle
    std::unique_ptr<GMonochromeRamps> ramps;
    std::unique_ptr<GMovementStrategy> mainMovement;
    std::unique_ptr<GMovementStrategy> gravityMovement;
    std::unique_ptr<GMovementStrategy> secondMovement;  // vortex or turbulence
    std::unique_ptr<GCircleJetShape> beginShape;
    std::unique_ptr<GCircleJetShape> endShape;
    std::unique_ptr<GParticleAnimation> animation;
    GArray<GVector> trackPoints;  // offsets from the effect position
    GArray<GVector> curveShapePoints;
    int32_t EmTrPointQuantity = 50;
    int32_t iOnesJetNum = 1;
    int32_t iTicPass = 5;
    int32_t iLetRndRotation = 0;
    int32_t iBlendMode = 1;
    int32_t id = 0;
};

class GParticleFxLibrary {
public:
    // Longest values the files may hold; longer ones are refused.
    static constexpr size_t kMaxPath = 511;
    static constexpr size_t kMaxStrategyName = 2047;
    static constexpr size_t kMaxLabel = 143;
    // Bytes of the missing-picture alert: picture names of up to 73
    // characters fit whole.
    static constexpr uint32_t kMaxAlert = 127;

    GParticleFxLibrary() = default;
    ~GParticleFxLibrary();
    GParticleFxLibrary(const GParticleFxLibrary&) = delete;
    GParticleFxLibrary& operator=(const GParticleFxLibrary&) = delete;

    // The store the particle bitmaps are looked up in and the folder of the
    // effect files (Windows-style separators are fine); the ids whose files
    // failed are forgotten.
    void Set(GBitmapStore* store, const char* folder);
    // Where refused files and values are reported; none: the default log.
    void SetLog(GHtmlLog* log) { m_log = log; }
    // Reseeds the generators of every description, those loaded and those
    // still to come, from seeds the master gives (MasterSeedSequence), so
    // that a run repeats. Without it each generator takes DefaultSeed().
    void SetMasterSeed(uint32_t master);

    // The description of the effect, read on first use; none without a
    // store or when the file is missing, unreadable or lacks the root or
    // one of its three children (reported once: the id then gives none
    // without a look at the file until Set is called again).
    GParticleFxDesc* GetDesc(int32_t id);
    // A loaded description, searched from the last loaded; none when absent.
    GParticleFxDesc* FindDesc(int32_t id) const;
    // Reads a description from a parsed document as GetDesc does after
    // loading it; fileName only names the file in alerts and log lines.
    GParticleFxDesc* ReadDesc(int32_t id, GXmlNode& doc, const char* fileName);

    // The file name of an effect: "<folder>\ptclfx_<id>.prt"; empty when it
    // would exceed kMaxPath.
    std::string FileName(int32_t id) const;
    int Count() const { return m_descs.Count(); }
    GParticleFxDesc* At(int i) const { return m_descs.At(i); }
    GBitmapStore* Store() const { return m_store; }

    // The text a LabelRes value names: "%%" stands for one "%", every other
    // character stands for itself.
    static std::string UnescapeLabel(const char* text);

private:
    GHtmlLog& Log() const;
    void SeedDesc(GParticleFxDesc& desc);
    void ReadAnimation(GParticleFxDesc& desc, GXmlNode& node, const char* fileName);
    void ApplyShapeBitmap(GParticleFxDesc& desc, const char* name, int32_t scale);

    GBitmapStore* m_store = nullptr;
    std::string m_folder;
    GHtmlLog* m_log = nullptr;
    GPtrArray<GParticleFxDesc> m_descs;
    std::set<int32_t> m_failed;  // ids whose files could not be used
    bool m_seeded = false;
    uint32_t m_master = 0;
    uint32_t m_nextSeed = 0;
};
