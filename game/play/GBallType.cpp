/*
 * Builds the ball-type table from balls.xml, either from a file or from bytes in memory. Both
 * loaders parse into an XML document and pass it to Read, which first frees any earlier table.
 * Each ball element fills the slot its color names, and its frames list becomes absolute bitmap
 * indices per direction: each step is added to the bitmap that the direction's label names. The
 * nrot_balls element then fills the still frames in the same way, one label per colour. Any broken
 * rule logs a line and frees everything, so a failed load leaves an empty list.
 */
#include "game/play/GBallType.h"

#include <cmath>
#include <cstdint>

#include <new>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"

namespace {
// Characters that may separate the numbers of a frames list.
constexpr const char* kSeparators = " ,\t\n";
// Circumference of a ball of radius 15, in pixels; Read divides a frame count by it to get frames
// per pixel.
constexpr double kTwoPiRadius15 = 15.0 * 2.0 * 3.14159265358979323846;
// Attribute names of the three directions' labels, index for index with GBallType::frames.
const char* const kDirLabels[3] = {"dir0_label", "dir1_label", "dir2_label"};

// The bitmap a label names, or -1 (logged) for an empty label or one the
// store does not have.
int LabelBitmap(GXmlNode* element, const char* attribute, GBitmapStore* store, GHtmlLog* log) {
    const GString label = element->GetAttrString(attribute, "");
    if (label.IsEmpty()) {
        if (log) log->Error("balls.xml: empty %s", attribute);
        return -1;
    }
    const int index = store->FindBitmap(label.CStr());
    // A negative index from the store is logged and returned as it is.
    if (index < 0 && log) log->Error("balls.xml: no bitmap %s for %s", label.CStr(), attribute);
    return index;
}

// The bitmap a frame step from a label's bitmap names, or -1 when the label
// has none or the step leads off the bitmaps' numbers.
int FrameAfter(int base, int32_t step) {
    if (base < 0) return -1;
    // Summed in 64 bits so a large step cannot wrap. For example, base 100 with step -120 gives
    // -20 and so -1, while base 100 with step 5 gives 105.
    const int64_t frame = int64_t(base) + step;
    return frame < 0 || frame > INT32_MAX ? -1 : int(frame);
}

int CountChildren(GXmlNode* parent, const char* name) {
    int n = 0;
    for (GXmlNode* c = parent->GetFirstChild(name); c; c = parent->GetNextChild(c, name)) ++n;
    return n;
}
}  // namespace

// Leaves an empty list and nulls the pointer, so Free may run any number of times and the
// destructor never deletes twice.
void GBallTypeList::Free() {
    delete[] m_types;
    m_types = nullptr;
    m_count = 0;
    m_still.Clear();
}

bool GBallTypeList::Load(const char* fileName, GBitmapStore* store, GHtmlLog* log) {
    GXmlDocument doc;
    if (!doc.Load(fileName, 0)) {
        if (log) log->Error("Cannot load %s", ShownPath(fileName ? fileName : "").c_str());
        return false;
    }
    return Read(doc, store, log);
}

bool GBallTypeList::LoadFromMemory(const void* bytes, size_t size, GBitmapStore* store, GHtmlLog* log) {
    GXmlDocument doc;
    if (!doc.LoadFromMemory(bytes, size, 0)) {
        if (log) log->Error("balls.xml: cannot parse");
        return false;
    }
    return Read(doc, store, log);
}

bool GBallTypeList::Read(GXmlDocument& doc, GBitmapStore* store, GHtmlLog* log) {
    // Freed first so a reload never mixes old types or still frames with new ones.
    Free();
    // Every failure path logs, frees whatever was built so far and returns false.
    auto fail = [&](const char* what) {
        if (log) log->Error("balls.xml: %s", what);
        Free();
        return false;
    };
    if (!store) return fail("no bitmap store");
    GXmlNode* root = doc.GetFirstChild("balls");
    if (!root) return fail("no balls element");
    // Defaults to 1 when absent; NaN or infinity is rejected because it would flow into every
    // rate.
    const float speedCoeff = root->GetAttrFloat("speed_coeff", 1.0f);
    if (!std::isfinite(speedCoeff)) return fail("speed_coeff is not a number");

    const int count = CountChildren(root, "ball");
    // At least one element, so a null pointer means only that memory ran out; with no ball
    // elements m_count stays 0 and Type returns null for every colour.
    m_types = new (std::nothrow) GBallType[count > 0 ? count : 1];
    if (!m_types) return fail("out of memory");
    m_count = count;
    for (GXmlNode* e = root->GetFirstChild("ball"); e; e = root->GetNextChild(e, "ball")) {
        const int colour = e->GetAttrInt("color", -1);
        // With 4 ball elements the colours must be 0 to 3. A colour that no element names keeps
        // the defaults: rate 0, empty frames and blick -1.
        if (colour < 0 || colour >= count) return fail("a ball's color lies outside the ball types");
        GArray<int32_t> steps;
        if (!e->GetAttrIntList("frames", steps, kSeparators) || steps.Count() == 0)
            return fail("a ball without frames");
        GBallType& type = m_types[colour];  // a later element of one colour wins
        for (int d = 0; d < 3; ++d) {
            const int base = LabelBitmap(e, kDirLabels[d], store, log);
            // Cleared so a repeated colour replaces the earlier frames instead of appending to
            // them.
            type.frames[d].Clear();
            // One entry per step in every direction; a direction whose label has no bitmap gets -1
            // for every entry.
            for (uint32_t i = 0; i < steps.Count(); ++i) type.frames[d].PushBack(FrameAfter(base, steps[i]));
        }
        type.blick = e->GetAttrInt("blick", -1);
        // For example, 20 steps with speed_coeff 1 gives 20 / 94.25, about 0.21 frames per pixel,
        // so a full frame cycle spans one circumference.
        type.rate = float(double(steps.Count()) * double(speedCoeff) / kTwoPiRadius15);
    }

    GXmlNode* still = root->GetFirstChild("nrot_balls");
    if (!still) return fail("no nrot_balls element");
    const int stillCount = CountChildren(still, "ball");
    // Filled with -1 first, so a colour that no element names has no still frame; the count check
    // after the loop catches pushes that failed.
    for (int i = 0; i < stillCount; ++i) m_still.PushBack(-1);
    if (int(m_still.Count()) != stillCount) return fail("out of memory");
    for (GXmlNode* e = still->GetFirstChild("ball"); e; e = still->GetNextChild(e, "ball")) {
        const int colour = e->GetAttrInt("color", -1);
        // Still colours index the nrot_balls children, not the ball types.
        if (colour < 0 || colour >= stillCount) return fail("a still ball's color lies outside nrot_balls");
        // A later element of the same colour overwrites the earlier one.
        m_still[uint32_t(colour)] = LabelBitmap(e, "label", store, log);
    }
    return true;
}
