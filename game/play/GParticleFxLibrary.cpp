/*
 * Loads particle effect descriptions on demand from numbered .prt files in a set folder and keeps
 * them until the library is destroyed. GetDesc returns a description already read for the id, and
 * otherwise loads the file; ReadDesc then builds it. Numbers come from Total, strategies from
 * SyntaxUnits slots whose name matches a known class, the animation from a picture in the bitmap
 * store, and an optional shape bitmap adds points to the jet shapes' bags. Ids whose file failed
 * are skipped until Set is called again. Once a master seed is set, every description's random
 * sources draw seeds from one sequence in load order.
 */
#include "game/play/GParticleFxLibrary.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/GCharHelpers.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GRandom.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"

namespace {

constexpr const char* kSeparators = " ,\t\n";

// Starting tunes for a circle shape and a monochrome ramp; the tune attribute replaces their
// values from the front.
constexpr GStrategyTune kCircleDefaults = {0, 0, 1, 0, 0, 0};
constexpr GStrategyTune kRampDefaults = {10, 11, 12, 1, 0, 0};

// The slot element when its class name, upper-cased, is the one asked for;
// none otherwise. A name longer than the format allows is refused.
GXmlNode* MatchSlot(GXmlNode& units, const char* slot, const char* className, GHtmlLog& log,
                    const char* fileName) {
    // Only the first child with the slot's tag is examined, and the same element is matched
    // against each class a slot is tried for.
    GXmlNode* e = units.GetFirstChild(slot);
    if (!e) return nullptr;
    const GString value = e->GetAttrString("name", "");
    const char* name = value.CStr();
    const size_t length = std::strlen(name);
    // The error is logged on every call, so a slot tried for several classes reports an over-long
    // name more than once.
    if (length > GParticleFxLibrary::kMaxStrategyName) {
        log.Error("Particle effect %s: the %s name is longer than %zu characters; the strategy is left out",
                  fileName, slot, GParticleFxLibrary::kMaxStrategyName);
        return nullptr;
    }
    const size_t want = std::strlen(className);
    // Only the file's name is upper-cased, and only for ASCII letters: 'Circle' matches CIRCLE, so
    // className must already be upper-case to match.
    if (length != want) return nullptr;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 'a' + 'A') : name[i];
        if (c != className[i]) return nullptr;
    }
    return e;
}

// The slot's tune: the defaults, with as many of them replaced as the
// attribute gives (extra values are ignored). False without a tune.
bool ReadTune(GXmlNode& e, const GStrategyTune& defaults, GStrategyTune& tune) {
    GArray<int32_t> values;
    // Without the attribute the defaults are not copied, and the caller skips SetTune. With the
    // circle defaults, tune '4 5' gives {4, 5, 1, 0, 0, 0}.
    if (!e.GetAttrIntList("tune", values, kSeparators)) return false;
    tune = defaults;
    for (uint32_t i = 0; i < values.Count() && i < tune.size(); ++i) tune[i] = values[i];
    return true;
}

void ReadPoints(GXmlNode& e, const char* name, GArray<GVector>& out) {
    GArray<int32_t> values;
    if (!e.GetAttrIntList(name, values, kSeparators)) return;
    // Values pair up as x, y, and an odd last value is dropped: '1 2 3' appends the single point
    // (1, 2).
    for (uint32_t i = 0; i + 1 < values.Count(); i += 2) out.PushBack(GVector(float(values[i]), float(values[i + 1])));
}

std::unique_ptr<GLinealCurve> MakeCurve(GXmlNode& units, const char* slot, const char* className, GHtmlLog& log,
                                        const char* fileName) {
    GXmlNode* e = MatchSlot(units, slot, className, log, fileName);
    if (!e) return nullptr;
    auto curve = std::make_unique<GLinealCurve>();
    GStrategyTune tune;
    if (ReadTune(*e, GLinealCurve::kDefaultTune, tune)) curve->SetTune(tune);
    return curve;
}

std::unique_ptr<GCircleJetShape> MakeCircle(GXmlNode& units, const char* slot, GHtmlLog& log, const char* fileName) {
    GXmlNode* e = MatchSlot(units, slot, "CIRCLE", log, fileName);
    if (!e) return nullptr;
    auto shape = std::make_unique<GCircleJetShape>();
    GStrategyTune tune;
    if (ReadTune(*e, kCircleDefaults, tune)) shape->SetTune(tune);
    return shape;
}

template <class Movement>
std::unique_ptr<GMovementStrategy> MakeMovement(GXmlNode& units, const char* slot, const char* className,
                                                GHtmlLog& log, const char* fileName) {
    // Movements take no tune; a matching slot is all they need.
    if (!MatchSlot(units, slot, className, log, fileName)) return nullptr;
    return std::make_unique<Movement>();
}

int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

GParticleFxLibrary::~GParticleFxLibrary() {
    // The library owns every description through raw pointers, so pointers from GetDesc stay valid
    // only while the library exists.
    for (int i = 0; i < m_descs.Count(); ++i) delete m_descs.At(i);
}

void GParticleFxLibrary::Set(GBitmapStore* store, const char* folder) {
    m_store = store;
    m_folder = folder ? folder : "";
    // Forgetting failures lets the new folder retry those ids. Descriptions already loaded stay,
    // and are still found by id.
    m_failed.clear();
}

GHtmlLog& GParticleFxLibrary::Log() const { return LogOrDefault(m_log); }

void GParticleFxLibrary::SetMasterSeed(uint32_t master) {
    // Descriptions loaded earlier are reseeded at once, and later ones in ReadDesc. The sequence
    // restarts at 0, so the same master and the same load order give the same seeds.
    m_seeded = true;
    m_master = master;
    m_nextSeed = 0;
    for (int i = 0; i < m_descs.Count(); ++i) SeedDesc(*m_descs.At(i));
}

void GParticleFxLibrary::SeedDesc(GParticleFxDesc& d) {
    if (!m_seeded) return;
    // Each call takes the next index: the animation first, then the jitter and bag of each shape
    // present, so a description with an animation and both shapes uses five.
    auto next = [this] { return MasterSeedSequence(m_master, m_nextSeed++); };
    if (d.animation) d.animation->Seed(next());
    for (GCircleJetShape* shape : {d.beginShape.get(), d.endShape.get()}) {
        if (!shape) continue;
        shape->SeedJitter(next());
        shape->Bag().Seed(next());
    }
}

std::string GParticleFxLibrary::FileName(int32_t id) const {
    std::string path = m_folder + "\\ptclfx_" + std::to_string(id) + ".prt";
    // An over-long path comes back empty, and GetDesc reports it.
    return path.size() > kMaxPath ? std::string() : path;
}

// Each '%%' pair becomes one '%' and a single '%' is kept: 'a%%b' gives 'a%b', and '%%%' gives
// '%%'.
std::string GParticleFxLibrary::UnescapeLabel(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (p[0] == '%' && p[1] == '%') ++p;
    }
    return out;
}

GParticleFxDesc* GParticleFxLibrary::FindDesc(int32_t id) const {
    // The search runs from the newest entry, so if ids repeat, the last one appended wins.
    for (int i = m_descs.Count() - 1; i >= 0; --i)
        if (m_descs.At(i)->id == id) return m_descs.At(i);
    return nullptr;
}

GParticleFxDesc* GParticleFxLibrary::GetDesc(int32_t id) {
    // Without a store nothing is loaded, and the id is not recorded as failed.
    if (!m_store) return nullptr;
    if (GParticleFxDesc* d = FindDesc(id)) return d;
    if (m_failed.count(id)) return nullptr;
    GParticleFxDesc* d = nullptr;
    const std::string path = FileName(id);
    GXmlDocument doc;
    if (path.empty())
        Log().Error("Particle effect %d: the file name is longer than %zu characters", int(id), kMaxPath);
    else if (!doc.Load(path.c_str(), ScramblerKeys::kParticleEffect))
        Log().Error("Particle effect %s: the file is missing or unreadable", ShownPath(path).c_str());
    else
        d = ReadDesc(id, doc, path.c_str());
    // A file that cannot be used stays so until the folder is set again:
    // it is not read, nor reported, at every effect of its id.
    if (!d) m_failed.insert(id);
    return d;
}

GParticleFxDesc* GParticleFxLibrary::ReadDesc(int32_t id, GXmlNode& doc, const char* fileName) {
    GXmlNode* root = doc.GetFirstChild("ParticleFx");
    GXmlNode* units = root ? root->GetFirstChild("SyntaxUnits") : nullptr;
    GXmlNode* total = root ? root->GetFirstChild("Total") : nullptr;
    GXmlNode* anim = root ? root->GetFirstChild("AnimationStrtg") : nullptr;
    // All three elements are required; a file lacking any of them is logged and recorded as failed
    // by GetDesc.
    if (!units || !total || !anim) {
        Log().Error("Particle effect %s: no ParticleFx element with SyntaxUnits, Total and AnimationStrtg", fileName);
        return nullptr;
    }
    // The description joins the list before it is filled, and the library owns it from then on. If
    // the append fails, it is deleted here.
    auto* d = new (std::nothrow) GParticleFxDesc;
    if (!d) return nullptr;
    if (m_descs.Append(d) < 0) {
        delete d;
        return nullptr;
    }
    d->id = id;
    // Missing attributes take these defaults.
    d->iOnesJetNum = total->GetAttrInt("iOnesJetNum", 1);
    d->iTicPass = total->GetAttrInt("iTicPass", 5);
    d->iLetRndRotation = total->GetAttrInt("iLetRndRotation", 0);
    d->iBlendMode = total->GetAttrInt("iBlendMode", 1);

    GHtmlLog& log = Log();
    d->alphaCurve = MakeCurve(*units, "ipAlphaStrtg", "LINEALALPHA", log, fileName);
    d->scaleCurve = MakeCurve(*units, "ipScaleStrtg", "LINEALSCALE", log, fileName);
    d->ageCurve = MakeCurve(*units, "ipAgeStrtg", "LINEALAGE", log, fileName);
    d->beginShape = MakeCircle(*units, "ipJtShStrtgBeg", log, fileName);
    d->endShape = MakeCircle(*units, "ipJtShStrtgEnd", log, fileName);
    // The main movement is either reverse or line, tried in that order on the same element.
    d->mainMovement = MakeMovement<GReverseMovement>(*units, "ipMainMvmntStrtg", "REVERSEMVMNT", log, fileName);
    if (!d->mainMovement)
        d->mainMovement = MakeMovement<GLineMovement>(*units, "ipMainMvmntStrtg", "LINEMVMNT", log, fileName);
    const char* additional = "ipFirstAdditionalMvmntStrtg";
    // The one element of this slot has one name, so at most one of these matches: gravity fills
    // gravityMovement, while vortex or turbulent fills secondMovement.
    d->gravityMovement = MakeMovement<GGravityMovement>(*units, additional, "GRAVITY", log, fileName);
    d->secondMovement = MakeMovement<GVortexMovement>(*units, additional, "VORTEX", log, fileName);
    if (!d->secondMovement)
        d->secondMovement = MakeMovement<GTurbulentMovement>(*units, additional, "TURBULENT", log, fileName);
    if (GXmlNode* e = MatchSlot(*units, "ipColorStrtg", "MONOCHROME", log, fileName)) {
        d->ramps = std::make_unique<GMonochromeRamps>();
        GStrategyTune tune;
        if (ReadTune(*e, kRampDefaults, tune)) d->ramps->SetTune(tune);
    }

    // This runs after scaleCurve is set, because ReadAnimation uses it to choose the clip mode.
    ReadAnimation(*d, *anim, fileName);

    ReadPoints(*total, "CurveShape_xyxy", d->curveShapePoints);
    d->EmTrPointQuantity = total->GetAttrInt("EmTrPointQuantity", 50);
    d->trackPoints.Clear();
    ReadPoints(*total, "EmitterTrack_xyxy", d->trackPoints);

    const GString shape = total->GetAttrString("FX_ShapeBMP", "");
    // This comes after the shapes exist, since it fills their bags; a description with no shapes
    // gets no points.
    if (!shape.IsEmpty()) ApplyShapeBitmap(*d, shape.CStr(), total->GetAttrInt("ShapeScale", 1));
    // Seeding comes last, so that every source it seeds is already in place.
    SeedDesc(*d);
    return d;
}

void GParticleFxLibrary::ReadAnimation(GParticleFxDesc& d, GXmlNode& node, const char* fileName) {
    const GString value = node.GetAttrString("LabelRes", "");
    const std::string label = UnescapeLabel(value.CStr());
    // The length is checked after unescaping.
    if (label.size() > kMaxLabel) {
        Log().Error("Particle effect %s: the LabelRes picture name is longer than %zu characters", fileName, kMaxLabel);
        return;
    }
    const int first = m_store ? m_store->FindBitmap(label.c_str()) : -1;
    if (first < 0) {
        std::string text = "Can't find particle animation! Check bmi.xls \n Label:" + label + " ";
        text.resize(Utf8BoundedLength(text.c_str(), kMaxAlert));
        ShowAlert(text.c_str());
        Log().Error("Particle effect %s: no picture \"%s\" for its LabelRes", fileName, label.c_str());
        return;
    }
    const int32_t frames = node.GetAttrInt("NumOfFrames", 1);
    // Rnd_X below 1 counts as 1.
    const int32_t random = std::max<int32_t>(1, node.GetAttrInt("Rnd_X", 1));
    const int32_t offset = node.GetAttrInt("Offset_X", 0);
    const int32_t clip = node.GetAttrInt("iClipType", 15);
    // The file's iClipType applies only when the effect rotates at random or has a scale curve;
    // otherwise mode 3 is used.
    const int32_t mode = d.iLetRndRotation != 0 || d.scaleCurve ? clip : 3;
    d.animation = std::make_unique<GParticleAnimation>();
    d.animation->Set(first, frames, random, offset, mode);
}

void GParticleFxLibrary::ApplyShapeBitmap(GParticleFxDesc& d, const char* name, int32_t scale) {
    if (std::strlen(name) > kMaxLabel) {
        Log().Error("Particle effect %d: the FX_ShapeBMP picture name is longer than %zu characters", int(d.id),
                    kMaxLabel);
        return;
    }
    // Nothing is added without a shape to fill, and a missing picture or one without alpha is
    // passed over silently.
    if (!d.beginShape && !d.endShape) return;
    const int index = m_store ? m_store->FindBitmap(name) : -1;
    const GImage* image = index >= 0 ? m_store->GetBitmap(index) : nullptr;
    const uint8_t* alpha = image ? image->Alpha() : nullptr;
    if (!alpha) return;
    // A scale below 1 counts as 1. The products are taken in 64 bits and saturated to int32.
    const int64_t s = scale < 1 ? 1 : scale;
    const int w = image->Width(), h = image->Height();
    // Pixels are walked from bottom-right to top-left, and each one with alpha below 240 adds a
    // point centred on the image. For example, w = 10, col 7 and scale 2 give x = (7 - 5) * 2 = 4.
    for (int row = h - 1; row >= 0; --row)
        for (int col = w - 1; col >= 0; --col) {
            if (alpha[size_t(row) * size_t(w) + size_t(col)] >= 240) continue;
            const int32_t x = Saturate((col - w / 2) * s), y = Saturate((row - h / 2) * s);
            if (d.beginShape) d.beginShape->Bag().Add(x, y);
            if (d.endShape) d.endShape->Bag().Add(x, y);
        }
}
