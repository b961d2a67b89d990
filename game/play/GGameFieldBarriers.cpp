// Circle tests against a barrier: whether a circle overlaps it, and where a
// moving circle first touches its outline and which way it bounces off.
#include <cmath>
#include <cstdint>

#include "game/play/GBarrier.h"
#include "game/play/GGameField.h"

namespace {

// The outline's edges, from the last point to the first and then from
// each point to the next; a single point is an edge of no length.
template <typename F>
void ForEachEdge(const GBarrier& barrier, F&& edge) {
    const uint32_t n = barrier.outline.Count();
    for (uint32_t i = 0, prev = n - 1; i < n; prev = i++) edge(barrier.outline[prev], barrier.outline[i]);
}

// The point of the edge a-b nearest to (x, y).
void NearestOnEdge(const GBarrierPoint& a, const GBarrierPoint& b, double x, double y, double& nx, double& ny) {
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    const double len2 = ex * ex + ey * ey;
    double t = len2 > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    nx = a.x + t * ex;
    ny = a.y + t * ey;
}

// On which side of the edge a-b the point lies, on whole numbers.
int64_t Side(int64_t x, int64_t y, const float* a, const float* b) {
    return (y - int64_t(a[1])) * (int64_t(b[0]) - int64_t(a[0])) - (x - int64_t(a[0])) * (int64_t(b[1]) - int64_t(a[1]));
}

// The box of the barrier lies wholly apart from the box of the circle
// moved by (dx, dy).
bool BoxApart(const GBarrier& b, float x, float y, float r, float dx, float dy) {
    const float x0 = dx < 0 ? x + dx : x, x1 = dx < 0 ? x : x + dx;
    const float y0 = dy < 0 ? y + dy : y, y1 = dy < 0 ? y : y + dy;
    return float(b.left) > x1 + r || float(b.right) < x0 - r || float(b.top) > y1 + r || float(b.bottom) < y0 - r;
}

// The first time at which the centre moving from p by d comes within r of
// the point q, while it closes in on it; false when it never does.
bool SweepOnPoint(double px, double py, double dx, double dy, double r, double qx, double qy, double& t) {
    const double fx = px - qx, fy = py - qy;
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy);
    if (a == 0 || b >= 0) return false;
    const double c = fx * fx + fy * fy - r * r;
    if (c <= 0) {
        t = 0;
        return true;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / (2 * a);
    return true;
}

// The same against the edge a-b: its two ends, and the band of width r on
// either side of it between them.
bool SweepOnEdge(double px, double py, double dx, double dy, double r, const GBarrierPoint& a,
                 const GBarrierPoint& b, double& t) {
    double s;
    t = HUGE_VAL;
    for (const GBarrierPoint* end : {&a, &b})
        if (SweepOnPoint(px, py, dx, dy, r, end->x, end->y, s) && s < t) t = s;
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    const double len = std::sqrt(ex * ex + ey * ey);
    if (len > 0) {
        const double ux = ex / len, uy = ey / len;
        // Signed distance from the edge's line along its normal (-uy, ux).
        const double d0 = (px - a.x) * -uy + (py - a.y) * ux;
        const double dv = dx * -uy + dy * ux;
        const bool closing = d0 * dv < 0 || (d0 == 0 && dv != 0);
        if (closing) {
            const double tl = std::fabs(d0) <= r ? 0 : (std::fabs(d0) - r) / std::fabs(dv);
            const double along = (px + tl * dx - a.x) * ux + (py + tl * dy - a.y) * uy;
            if (along >= 0 && along <= len && tl < t) t = tl;
        }
    }
    return t != HUGE_VAL;
}

}  // namespace

bool GGameField::CircleHitsBarrier(float x, float y, float r, const GBarrier& barrier) {
    if (BoxApart(barrier, x, y, r, 0, 0)) return false;
    // The centre inside a triangle: on the inner side of its three edges.
    // Either winding counts, as the level tools write both.
    const int64_t ix = int64_t(x), iy = int64_t(y);
    for (const GBarrierTriangle& t : barrier.triangles) {
        const int64_t s0 = Side(ix, iy, t.v, t.v + 2), s1 = Side(ix, iy, t.v + 2, t.v + 4),
                      s2 = Side(ix, iy, t.v + 4, t.v);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    bool near = false;
    const double r2 = double(r) * r;
    ForEachEdge(barrier, [&](const GBarrierPoint& a, const GBarrierPoint& b) {
        double nx, ny;
        NearestOnEdge(a, b, x, y, nx, ny);
        near = near || (nx - x) * (nx - x) + (ny - y) * (ny - y) <= r2;
    });
    return near;
}

bool GGameField::SweepCircleOnBarrier(float x, float y, float r, float dx, float dy, const GBarrier& barrier,
                                      GBarrierContact& contact) {
    if (BoxApart(barrier, x, y, r, dx, dy)) return false;
    // The first touch within the move, and the edge it touches.
    double best = HUGE_VAL;
    const GBarrierPoint* ea = nullptr;
    const GBarrierPoint* eb = nullptr;
    ForEachEdge(barrier, [&](const GBarrierPoint& a, const GBarrierPoint& b) {
        double t;
        if (SweepOnEdge(x, y, dx, dy, r, a, b, t) && t <= 1 && t < best) {
            best = t;
            ea = &a;
            eb = &b;
        }
    });
    if (!ea) return false;
    const double cx = x + best * dx, cy = y + best * dy;
    double px, py;
    NearestOnEdge(*ea, *eb, cx, cy, px, py);
    // The normal points from the touched point to the centre; a centre on
    // the outline itself turns straight back.
    double nx = cx - px, ny = cy - py;
    double len = std::sqrt(nx * nx + ny * ny);
    if (len == 0) {
        nx = -dx;
        ny = -dy;
        len = std::sqrt(nx * nx + ny * ny);
    }
    const double dot = len > 0 ? (dx * nx + dy * ny) / (len * len) : 0;
    contact.time = float(best);
    contact.x = float(cx);
    contact.y = float(cy);
    contact.pointX = float(px);
    contact.pointY = float(py);
    contact.dirX = float(dx - 2 * dot * nx);
    contact.dirY = float(dy - 2 * dot * ny);
    return true;
}
