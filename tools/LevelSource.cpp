/*
 * Turns level source text into a GFieldFile plus the sampled lines and cover distances of a
 * LevelSource. ParseLevelSource reads one statement a line. Top-level statements add holes,
 * barriers and shooter places directly. A path statement opens a Builder that collects segments
 * until end; finishPath then checks the path against its hole and pushes the path, its points and
 * its covers onto three parallel lists together. CoverList reads those lists back by the same
 * index. RollKindOf gives each segment a roll kind from its direction.
 */
#include "tools/LevelSource.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;

// State of the one path being read: the segments so far, its line's points (from's point, then
// each segment's end), cover marks as raw distances, the pen position, the group stamped on new
// segments, the protect fraction, and the running length that becomes each new segment's
// startDistance.
struct Builder {
    GFieldPath path;
    std::vector<LevelPoint> points;
    std::vector<float> coverAt;  // distances from the path's start
    LevelPoint at;
    bool started = false;
    int group = 0;
    float protect = 0;
    float length = 0;

    // Appends a straight segment from the pen to `to` and moves the pen there. A step shorter than
    // 0.001 is dropped without moving the pen, so repeated points add nothing. Example: pen at (0,
    // 0) and to (30, 40) give length 50, direction (0.6, 0.8), startDistance equal to the old
    // length, and the length grows by 50.
    void Segment(LevelPoint to) {
        const float dx = to.x - at.x, dy = to.y - at.y, len = std::hypot(dx, dy);
        if (len < 1e-3f) return;
        GFieldSegment s;
        s.startX = at.x;
        s.startY = at.y;
        s.group = group;
        s.length = len;
        s.startDistance = length;
        s.dirX = dx / len;
        s.dirY = dy / len;
        s.rollKind = RollKindOf(dx, dy);
        path.segments.push_back(s);
        length += len;
        at = to;
        points.push_back(to);
    }
    // A curve given by a point function over [0, 1], sampled about kStep apart.
    template <class F>
    void Curve(F point, float estimate) {
        // At least two pieces, otherwise one per kStep of estimated length. Because t runs to
        // exactly 1, the curve ends on its true end point. Example: a 90-degree arc of radius 100
        // estimates 157.08 pixels, and 157.08 / 12 = 13.09, so it gets 14 segments.
        const int n = std::max(2, int(std::ceil(estimate / LevelSource::kStep)));
        for (int i = 1; i <= n; ++i) Segment(point(float(i) / float(n)));
    }
};

// Reads exactly n numbers into v, which is zero-filled first. It returns false as soon as one is
// missing or not a number, and v keeps size n.
bool Numbers(std::istringstream& in, std::vector<float>& v, size_t n) {
    v.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (!(in >> v[i])) return false;
    return true;
}

}  // namespace

// Example: (0, 1), straight down on the screen, gives an angle of 90 and 90 / 60 = 1.5, which
// rounds to axis 2; off is 30, so the sense is forward and the kind is 5. Example: (-1, 0) gives
// an angle of 180, axis 0 and off 180, so the sense is backward and the kind is 3.
int RollKindOf(float dx, float dy) {
    float angle = std::atan2(dy, dx) * 180 / kPi;  // -180..180, y down
    if (angle < 0) angle += 360;
    // Folding by 180 makes opposite directions share an axis. Angles near 180 round to 3, and % 3
    // folds that back to axis 0.
    float axisAngle = std::fmod(angle, 180.0f);
    const int axis = int(std::lround(axisAngle / 60)) % 3;
    // The sense: forward when the direction lies within 90 degrees of the
    // axis's own direction.
    float off = std::fabs(angle - float(axis * 60));
    if (off > 180) off = 360 - off;
    const bool forward = off <= 90;
    static const int kForward[3] = {0, 1, 5}, kBackward[3] = {3, 4, 2};
    return forward ? kForward[axis] : kBackward[axis];
}

std::vector<int> LevelSource::CoverList() const {
    // groups reaches the last path with any cover, so uncovered paths before it still get a group
    // made only of padding. most is the largest cover count among those paths.
    size_t groups = 0, most = 0;
    for (size_t i = 0; i < covers.size(); ++i)
        if (!covers[i].empty()) {
            groups = i + 1;
            most = std::max(most, covers[i].size());
        }
    if (!groups) return {};
    std::vector<int> list{int(groups)};
    for (size_t i = 0; i < groups; ++i) {
        std::vector<int> group = covers[i];
        // finishPath pushes field.paths and covers together, so index i names the same path in
        // both.
        const GFieldPath& p = field.paths[i];
        // Padding starts 1000 past the path's end and rises by one per entry, so padded covers are
        // distinct and never reached. Example: a path 850.4 long with 2 covers, where most is 4,
        // gets 1852 and 1853.
        const int beyond = int(p.segments.back().startDistance + p.segments.back().length) + 1000;
        while (group.size() < most) group.push_back(beyond + int(group.size()));
        list.insert(list.end(), group.begin(), group.end());
    }
    return list;
}

// Results are appended to *out, which is not cleared first. holeCentres keeps hole centres in
// definition order, so a path can only name a hole given above it. open points at builder while a
// path is being read and is null otherwise.
bool ParseLevelSource(const std::string& text, LevelSource* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    Builder* open = nullptr;
    Builder builder;
    std::vector<LevelPoint> holeCentres;
    // Every failure goes through fail, which prefixes the current line number and returns false
    // for the caller to pass up.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    auto finishPath = [&]() {
        Builder& b = *open;
        if (b.path.segments.size() < LevelFormat::kMinSegments) return fail("a path needs at least two segments");
        if (b.coverAt.size() % 2) return fail("a cover begins and never ends");
        if (b.path.holeIndex >= holeCentres.size()) return fail("the path's hole is not defined above it");
        const LevelPoint hole = holeCentres[b.path.holeIndex];
        if (std::hypot(b.at.x - hole.x, b.at.y - hole.y) > 1) return fail("the path does not end at its hole's centre");
        // protect is a fraction of the whole path length, and 0 or less means no marker. Example:
        // protect=0.75 on a 1200-pixel path gives 900.
        b.path.protectionPoint = b.protect > 0 ? b.protect * b.length : 0;
        // Cover marks are measured from the path's start. Subtracting the first segment's length,
        // where balls wait, makes them relative to that segment's end. Example: a queue of 48 and
        // a mark at 300.6 give 253.
        const float queue = b.path.segments.front().length;
        std::vector<int> covers;
        for (float d : b.coverAt) covers.push_back(int(std::lround(d - queue)));
        out->field.paths.push_back(b.path);
        out->lines.push_back(b.points);
        out->covers.push_back(covers);
        open = nullptr;
        return true;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Everything from '#' on is dropped before words are read, so a line holding only a
        // comment is skipped as blank.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        std::map<std::string, float> options;
        std::vector<float> v;
        // Reads the rest of the line as key=value tokens, each value by strtof, so non-numeric
        // text gives 0; any token without '=' fails. Reading a key with options[...] that was
        // never given yields 0, which is how group, type and protect default.
        auto readOptions = [&]() {
            std::string token;
            while (in >> token) {
                const size_t eq = token.find('=');
                if (eq == std::string::npos) return false;
                options[token.substr(0, eq)] = std::strtof(token.c_str() + eq + 1, nullptr);
            }
            return true;
        };
        // Inside a path every statement is treated as a path statement, so top-level words such as
        // hole are rejected there as unknown.
        if (open) {
            Builder& b = *open;
            if (word == "end") {
                if (!finishPath()) return false;
                continue;
            }
            if (word == "group") {
                // The value is read as a float and then truncated, so 1.5 passes as group 1.
                if (!Numbers(in, v, 1) || v[0] < 0 || v[0] > 2) return fail("group takes 0, 1 or 2");
                b.group = int(v[0]);
                continue;
            }
            if (word == "from") {
                // from may appear only once and must precede every drawing statement; group may
                // come before it.
                if (b.started || !Numbers(in, v, 2)) return fail("from takes x y and comes first");
                b.at = {v[0], v[1]};
                b.points.push_back(b.at);
                b.started = true;
                continue;
            }
            if (!b.started) return fail("a path begins with from");
            if (word == "line") {
                if (!Numbers(in, v, 2)) return fail("line takes x y");
                b.Segment({v[0], v[1]});
            } else if (word == "arc" || word == "spiral") {
                const bool spiral = word == "spiral";
                if (!Numbers(in, v, spiral ? 4 : 3)) return fail(word + " takes cx cy sweep" + (spiral ? " radius" : ""));
                // Angles grow with y down, so a positive sweep turns clockwise on the screen. The
                // start radius and angle come from the pen's offset from the centre, so the arc
                // always begins at the pen. A spiral moves its radius linearly from r0 to the
                // given radius.
                const float cx = v[0], cy = v[1], sweep = v[2] * kPi / 180;
                const float r0 = std::hypot(b.at.x - cx, b.at.y - cy), r1 = spiral ? v[3] : r0;
                const float a0 = std::atan2(b.at.y - cy, b.at.x - cx);
                if (r0 < 1 || r1 < 1) return fail("the radius must be at least one pixel");
                // The length estimate passed to Curve is the sweep in radians times the mean
                // radius, which is exact for a plain arc.
                b.Curve([&](float t) {
                    const float r = r0 + (r1 - r0) * t, a = a0 + sweep * t;
                    return LevelPoint{cx + r * std::cos(a), cy + r * std::sin(a)};
                }, std::fabs(sweep) * (r0 + r1) / 2);
            } else if (word == "bezier") {
                if (!Numbers(in, v, 6)) return fail("bezier takes x1 y1 x2 y2 x3 y3");
                const LevelPoint p0 = b.at, p1{v[0], v[1]}, p2{v[2], v[3]}, p3{v[4], v[5]};
                // A control polygon is never shorter than its curve, so the sample count is at
                // least the curve length over kStep.
                const float estimate = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                                       std::hypot(p3.x - p2.x, p3.y - p2.y);
                b.Curve([&](float t) {
                    // Bernstein weights of the cubic, with the pen as the first control point.
                    const float u = 1 - t, a = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, d = t * t * t;
                    return LevelPoint{a * p0.x + c1 * p1.x + c2 * p2.x + d * p3.x,
                                      a * p0.y + c1 * p1.y + c2 * p2.y + d * p3.y};
                }, estimate);
            } else if (word == "cover") {
                if (b.path.segments.empty()) return fail("a cover cannot begin on the queue");
                // A mark is the running length where cover appears. Marks pair up into begin and
                // end, and finishPath rejects an odd count.
                b.coverAt.push_back(b.length);
            } else {
                return fail("unknown path statement '" + word + "'");
            }
            continue;
        }
        if (word == "config") {
            if (!(in >> out->config)) return fail("config takes a file name");
        } else if (word == "hole") {
            if (!Numbers(in, v, 2) || !readOptions()) return fail("hole takes cx cy [group=g] [type=t]");
            GFieldHole h;
            // The record holds the top-left corner of the 64 x 64 picture: centre (400, 300) gives
            // (368, 268).
            h.x = int(std::lround(v[0])) - LevelSource::kHoleSize / 2;
            h.y = int(std::lround(v[1])) - LevelSource::kHoleSize / 2;
            h.group = int(options["group"]);
            h.type = int(options["type"]);
            out->field.holes.push_back(h);
            holeCentres.push_back({v[0], v[1]});
        } else if (word == "path") {
            if (!readOptions() || !options.count("hole")) return fail("path takes hole=<i> [protect=<f>]");
            // Every path reuses the single builder, reset here. open is set only after hole= has
            // been checked.
            builder = Builder();
            builder.path.holeIndex = uint32_t(options["hole"]);
            builder.protect = options["protect"];
            open = &builder;
        } else if (word == "barrier") {
            std::string kind;
            in >> kind;
            std::vector<LevelPoint> poly;
            if (kind == "rect") {
                if (!Numbers(in, v, 4)) return fail("barrier rect takes left top right bottom");
                poly = {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}};
            } else if (kind == "circle") {
                if (!Numbers(in, v, 3)) return fail("barrier circle takes cx cy r");
                // A circle becomes a 16-corner polygon, with a corner every 22.5 degrees.
                for (int i = 0; i < 16; ++i)
                    poly.push_back({v[0] + v[2] * std::cos(i * kPi / 8), v[1] + v[2] * std::sin(i * kPi / 8)});
            } else if (kind == "poly") {
                float x, y;
                while (in >> x >> y) poly.push_back({x, y});
            } else {
                return fail("barrier takes rect, circle or poly");
            }
            if (poly.size() < 3) return fail("a barrier needs three corners");
            GFieldBarrier bar;
            bar.left = bar.top = INT32_MAX;
            bar.right = bar.bottom = INT32_MIN;
            float turn = 0;
            // The cross product of each pair of consecutive edges must keep one sign around the
            // outline. Zero, from three corners in a line, is allowed and leaves the remembered
            // sign unchanged. Corners are rounded to int16_t, and the bounding box grows from its
            // INT32_MAX and INT32_MIN starting values.
            for (size_t i = 0; i < poly.size(); ++i) {
                const LevelPoint &a = poly[i], &b = poly[(i + 1) % poly.size()], &c = poly[(i + 2) % poly.size()];
                const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                if (cross * turn < 0) return fail("a barrier's outline must be convex");
                if (cross != 0) turn = cross;
                const int16_t x = int16_t(std::lround(a.x)), y = int16_t(std::lround(a.y));
                bar.points.push_back({x, y});
                bar.left = std::min<int32_t>(bar.left, x);
                bar.top = std::min<int32_t>(bar.top, y);
                bar.right = std::max<int32_t>(bar.right, x);
                bar.bottom = std::max<int32_t>(bar.bottom, y);
            }
            // The outline is fanned from its first corner into size minus 2 triangles: a rect
            // gives 2 and a circle gives 14.
            for (size_t i = 1; i + 1 < bar.points.size(); ++i) {
                const GFieldPoint &a = bar.points[0], &b = bar.points[i], &c = bar.points[i + 1];
                GFieldTriangle t;
                const int16_t corners[6] = {a.x, a.y, b.x, b.y, c.x, c.y};
                for (int k = 0; k < 6; ++k) t.v[k] = corners[k];
                bar.triangles.push_back(t);
            }
            out->field.barriers.push_back(bar);
        } else if (word == "gun" || word == "place") {
            if (!Numbers(in, v, 2)) return fail(word + " takes x y");
            const GFieldPlace p{int32_t(std::lround(v[0])), int32_t(std::lround(v[1]))};
            // A later gun replaces the main place, while each place statement adds another.
            if (word == "gun") {
                out->field.shooter.hasMain = true;
                out->field.shooter.main = p;
            } else {
                out->field.shooter.extra.push_back(p);
            }
        } else {
            return fail("unknown statement '" + word + "'");
        }
    }
    // These checks run after every line has been read, so their errors carry the last line's
    // number.
    if (open) return fail("a path has no end");
    if (out->config.empty()) return fail("the source names no config");
    if (out->field.paths.empty()) return fail("the level has no path");
    if (!out->field.shooter.hasMain) return fail("the level has no gun place");
    return true;
}
