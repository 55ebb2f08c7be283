// FaceCorners: the corner search of a brush, by face outlines for brushes of
// many faces and by every triple for small ones.
//
// Why the outline search finds every corner the full search finds: a corner
// P found for planes i, j, k lies on those three planes (to within the
// rounding of the intersection) and no more than the point tolerance in
// front of any plane. Its projection onto plane i therefore lies inside
// plane i clipped by every other plane moved out by the tolerance plus a
// margin, and plane j (and k) pass within the margin of that outline. The
// margin is many orders of magnitude above the rounding of the outline and
// of the intersection, so pairing each plane only with the planes that
// reach its outline loses no corner. Each paired triple is then tested
// exactly as the full search tests it.
#include "FaceCorners.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace trevisk {
namespace {

// Brushes up to this many faces use the full search (a real map's brushes
// have at most a few dozen faces).
constexpr std::size_t kFullSearchFaces = 32;
// The full search is the only one for a brush whose outlines are not
// closed; beyond this many faces it would take too long.
constexpr std::size_t kFullSearchLimit = 128;
// The outline search takes time in the square of the faces.
constexpr std::size_t kMaxFaces = 10000;
// A bound on the work of outlining, pairing planes and testing points
// against them. The closed brushes tried take at most about 18 times the
// square of their faces (spheres about 5, prisms of thousands of sides 9, a
// barrel of two frustums of 5,000 sides each 18); a brush where so many
// planes meet at one point that it needs far more would take too long and
// too much memory (a cone of 1,200 sides: 2.9e8 triples meet at its apex).
std::size_t workBound(std::size_t faces)
{
    return 64 * faces * faces + 10000000;
}

bool inFrontOfAny(const std::vector<const Plane*>& planes, const Vec3& point)
{
    for (const Plane* f : planes)
        if (f->classifyPoint(point) == FRONT)
            return true;
    return false;
}

bool inFrontOfAny(const std::vector<int>& which, const std::vector<const Plane*>& planes,
                  const Vec3& point)
{
    for (int f : which)
        if (planes[static_cast<std::size_t>(f)]->classifyPoint(point) == FRONT)
            return true;
    return false;
}

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The outline search relies on unit normals and finite numbers; anything
// else takes the full search.
bool outlinesApply(const std::vector<const Plane*>& planes, double& largestOffset)
{
    largestOffset = 0.0;
    for (const Plane* p : planes) {
        if (!finite(p->normal) || !std::isfinite(p->d) ||
            std::fabs(p->normal.length() - 1.0) > 1e-9)
            return false;
        largestOffset = std::max(largestOffset, std::fabs(p->d));
    }
    return largestOffset < 1e100;
}

// Keeps the part of a convex polygon at most `offset` in front of the plane;
// returns the largest distance of its corners from the plane before.
double clipBehind(std::vector<Vec3>& polygon, std::vector<Vec3>& scratch,
                  std::vector<double>& distances, const Plane& plane, double offset)
{
    const std::size_t m = polygon.size();
    distances.resize(m);
    double largest = -HUGE_VAL;
    bool cut = false;
    for (std::size_t a = 0; a < m; ++a) {
        distances[a] = plane.distanceTo(polygon[a]);
        largest = std::max(largest, distances[a]);
        cut = cut || distances[a] > offset;
    }
    if (!cut)
        return largest;
    scratch.clear();
    for (std::size_t a = 0; a < m; ++a) {
        const std::size_t b = a + 1 == m ? 0 : a + 1;
        const double da = distances[a] - offset, db = distances[b] - offset;
        if (da <= 0.0)
            scratch.push_back(polygon[a]);
        if ((da <= 0.0) != (db <= 0.0))
            scratch.push_back(polygon[a] + (polygon[b] - polygon[a]) * (da / (da - db)));
    }
    std::swap(polygon, scratch);
    return largest;
}

class Outliner {
public:
    // Counts its work in `work`, throwing BrushTooComplex beyond `bound`.
    Outliner(const std::vector<const Plane*>& planes, double largestOffset, std::size_t& work,
             std::size_t bound)
        : planes(planes), work(work), workLimit(bound), half(64.0 * (1.0 + largestOffset)),
          margin(2e-5 + 1e-7 * half), widen(kEpsilon + margin), order(planes.size()),
          position(planes.size()), uses(planes.size(), 0)
    {
        // Planes in a shuffled order cut each outline down to its face
        // after few cuts, whatever order the map gives them in.
        for (std::size_t j = 0; j < order.size(); ++j)
            order[j] = j;
        std::mt19937 shuffle(12345);
        for (std::size_t j = order.size(); j > 1; --j)
            std::swap(order[j - 1], order[shuffle() % j]);
        for (std::size_t j = 0; j < order.size(); ++j)
            position[order[j]] = j;
    }

    // The planes that pass within the margin of face i's outline, by
    // ascending index; false when the outline is not closed well inside the
    // square it starts from.
    //
    // The few planes that reached the most faces so far stand at the front
    // of the order and cut the outline before the others: an outline still
    // open on one side is long, every plane reaches it, and where many
    // planes lean towards one far point (the sides of a frustum, before a
    // cap cuts them) it gains a corner from each; the planes that closed
    // many faces (the caps) mostly close this one too. A barrel of 1,000
    // faces: 1.2 s -> 0.03 s, its work 330 -> 8 times the square of its
    // faces.
    bool reaching(std::size_t i, std::vector<int>& out)
    {
        const Plane& face = *planes[i];
        Vec3 u, v, centre;
        square(face, u, v, centre);
        bound();
        reached.clear();
        for (std::size_t j : order) {
            if (j == i)
                continue;
            const Plane& plane = *planes[j];
            spend(1);
            // The ball around the outline bounds its distances from the
            // plane: a plane everywhere well behind it neither cuts it nor
            // can reach what is left of it.
            const double nearest = plane.distanceTo(ballCentre) + ballRadius;
            if (!(nearest >= -(widen + margin)))
                continue;
            reached.push_back(static_cast<int>(j));
            if (nearest > widen) {
                spend(2 * outline.size());
                clipBehind(outline, scratch, distances, plane, widen);
                if (outline.empty())
                    break;
                bound();
            }
        }
        for (const Vec3& p : outline) {
            const Vec3 offset = p - centre;
            if (!finite(p) || !(std::fabs(dot(offset, u)) < 0.5 * half) ||
                !(std::fabs(dot(offset, v)) < 0.5 * half))
                return false;
        }
        out.clear();
        if (outline.empty())
            return true;
        std::sort(reached.begin(), reached.end());
        spend(reached.size() * outline.size());
        for (int j : reached) {
            double lo = HUGE_VAL, hi = -HUGE_VAL;
            for (const Vec3& p : outline) {
                const double d = planes[j]->distanceTo(p);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            if (lo <= margin && hi >= -margin)
                out.push_back(j);
        }
        remember(out);
        return true;
    }

private:
    static constexpr std::size_t kLeaders = 8;

    // Counts the planes that reached a face and moves the few that reached
    // the most to the front of the order, for the next faces.
    void remember(const std::vector<int>& found)
    {
        for (int f : found) {
            const std::size_t j = static_cast<std::size_t>(f);
            const std::size_t count = ++uses[j];
            if (position[j] < leaders)
                continue;
            std::size_t slot = leaders;
            if (leaders < kLeaders && leaders < order.size()) {
                ++leaders;
            } else {
                slot = 0;
                for (std::size_t s = 1; s < leaders; ++s)
                    if (uses[order[s]] < uses[order[slot]])
                        slot = s;
                if (leaders == 0 || count <= uses[order[slot]])
                    continue;
            }
            const std::size_t from = position[j];
            std::swap(order[slot], order[from]);
            position[order[slot]] = slot;
            position[order[from]] = from;
        }
    }

    void spend(std::size_t units)
    {
        work += units;
        if (work > workLimit)
            throw BrushTooComplex{};
    }

    // Starts the outline as a square on the face's plane around the point
    // of the plane nearest the origin, far larger than any closed brush.
    void square(const Plane& face, Vec3& u, Vec3& v, Vec3& centre)
    {
        const Vec3& n = face.normal;
        Vec3 axis(0, 0, 1);
        if (std::fabs(n.x) <= std::fabs(n.y) && std::fabs(n.x) <= std::fabs(n.z))
            axis = Vec3(1, 0, 0);
        else if (std::fabs(n.y) <= std::fabs(n.z))
            axis = Vec3(0, 1, 0);
        u = cross(n, axis);
        u.normalize();
        v = cross(n, u);
        centre = n * (-face.d);
        outline = {centre + (u + v) * half, centre + (u - v) * half, centre - (u + v) * half,
                   centre + (v - u) * half};
    }

    // A ball holding the outline, a little larger for the rounding.
    void bound()
    {
        Vec3 sum;
        for (const Vec3& p : outline)
            sum = sum + p;
        ballCentre = sum / static_cast<double>(outline.size());
        double radius = 0.0;
        for (const Vec3& p : outline)
            radius = std::max(radius, (p - ballCentre).length());
        ballRadius = radius * (1.0 + 1e-9) + margin;
    }

    const std::vector<const Plane*>& planes;
    std::size_t& work;
    const std::size_t workLimit;
    const double half;   // half the side of the starting square
    const double margin; // far above the rounding of outlines and corners
    const double widen;  // how far the other planes are moved out
    std::vector<Vec3> outline, scratch;
    std::vector<double> distances;
    std::vector<int> reached;
    std::vector<std::size_t> order;
    std::vector<std::size_t> position; // of each plane in the order
    std::vector<std::size_t> uses;     // how many faces each plane reached
    std::size_t leaders = 0;           // planes at the front of the order
    Vec3 ballCentre;
    double ballRadius = 0.0;
};

} // namespace

std::vector<CornerTriple> findCornersByTriples(const std::vector<const Plane*>& planes)
{
    std::vector<CornerTriple> corners;
    findCornersByTriples(planes, corners);
    return corners;
}

void findCornersByTriples(const std::vector<const Plane*>& planes,
                          std::vector<CornerTriple>& corners)
{
    corners.clear();
    const int n = static_cast<int>(planes.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                Vec3 point;
                if (!planes[i]->intersect3(*planes[j], *planes[k], point))
                    continue;
                if (!inFrontOfAny(planes, point))
                    corners.push_back({i, j, k, point});
            }
}

std::vector<CornerTriple> findCorners(const std::vector<const Plane*>& planes)
{
    std::vector<CornerTriple> corners;
    findCorners(planes, corners);
    return corners;
}

void findCorners(const std::vector<const Plane*>& planes, std::vector<CornerTriple>& corners)
{
    const std::size_t n = planes.size();
    if (n <= kFullSearchFaces)
        return findCornersByTriples(planes, corners);
    if (n > kMaxFaces)
        throw BrushTooComplex{};
    double largestOffset = 0.0;
    std::vector<std::vector<int>> reaching(n);
    const std::size_t bound = workBound(n);
    std::size_t work = 0;
    bool closed = outlinesApply(planes, largestOffset);
    if (closed) {
        Outliner outliner(planes, largestOffset, work, bound);
        for (std::size_t i = 0; i < n && closed; ++i)
            closed = outliner.reaching(i, reaching[i]);
    }
    if (!closed) {
        if (n > kFullSearchLimit)
            throw BrushTooComplex{};
        return findCornersByTriples(planes, corners);
    }

    corners.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<int>& near = reaching[i];
        auto later = std::upper_bound(near.begin(), near.end(), static_cast<int>(i));
        for (auto a = later; a != near.end(); ++a) {
            const std::vector<int>& nearJ = reaching[static_cast<std::size_t>(*a)];
            for (auto b = a + 1; b != near.end(); ++b) {
                if (++work > bound)
                    throw BrushTooComplex{};
                if (!std::binary_search(nearJ.begin(), nearJ.end(), *b))
                    continue;
                Vec3 point;
                if (!planes[i]->intersect3(*planes[*a], *planes[*b], point))
                    continue;
                // The planes near one of the three faces reject most points
                // at once; the shortest of their lists is the cheapest (a
                // prism's cap is near every side, a side near a few). A
                // prism of 5,000 faces, caps first: 1.0 -> 0.8 s.
                const std::vector<int>* first = &near;
                const std::vector<int>& nearK = reaching[static_cast<std::size_t>(*b)];
                if (nearJ.size() < first->size())
                    first = &nearJ;
                if (nearK.size() < first->size())
                    first = &nearK;
                work += first->size();
                if (inFrontOfAny(*first, planes, point))
                    continue;
                work += n;
                if (inFrontOfAny(planes, point))
                    continue;
                corners.push_back({static_cast<int>(i), *a, *b, point});
            }
        }
    }
}

} // namespace trevisk
