// Brush: bounds, copies and the union of an entity's brushes. Each brush's
// polygons are clipped by the planes of the brushes whose boxes touch its
// own, in entity order; a spatial grid finds those brushes so the work stays
// proportional to the brushes that really touch.
#include "brush.h"

#include "clip.h"
#include "poly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace trevisk {

Brush::~Brush()
{
    delete polys;
    Brush* follower = next;
    while (follower) {
        Brush* after = follower->next;
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

int Brush::count() const
{
    int n = 0;
    for (const Brush* b = this; b; b = b->next)
        ++n;
    return n;
}

void Brush::computeBounds()
{
    bool first = true;
    for (const Poly* p = polys; p; p = p->next)
        for (const MapVertex& c : p->vertices) {
            const Vec3& v = c.position;
            if (first) {
                min = max = v;
                first = false;
                continue;
            }
            min.x = std::min(min.x, v.x);
            min.y = std::min(min.y, v.y);
            min.z = std::min(min.z, v.z);
            max.x = std::max(max.x, v.x);
            max.y = std::max(max.y, v.y);
            max.z = std::max(max.z, v.z);
        }
}

Brush* Brush::copyList() const
{
    Brush* head = nullptr;
    Brush* tail = nullptr;
    for (const Brush* b = this; b; b = b->next) {
        Brush* c = new Brush;
        c->min = b->min;
        c->max = b->max;
        c->polys = b->polys ? b->polys->copyList() : nullptr;
        if (tail)
            tail->next = c;
        else
            head = c;
        tail = c;
    }
    return head;
}

bool Brush::boxesTouch(const Brush& o) const
{
    const double e = kPolyEpsilon;
    if (min.x > o.max.x + e || min.y > o.max.y + e || min.z > o.max.z + e)
        return false;
    if (o.min.x > max.x + e || o.min.y > max.y + e || o.min.z > max.z + e)
        return false;
    return true;
}

namespace {

// Replaces the polygon list by what of it survives outside the solid of the
// planes. A polygon that survives whole is kept as it is, the same polygon a
// copy would be.
Poly* clipPolys(Poly* polys, const Plane* planes, std::size_t count, bool clipOnPlane)
{
    Poly* head = nullptr;
    Poly* tail = nullptr;
    auto add = [&](Poly* pieces) {
        if (!pieces)
            return;
        if (tail)
            tail->next = pieces;
        else
            head = pieces;
        tail = pieces;
        while (tail->next)
            tail = tail->next;
    };
    Poly* p = polys;
    while (p) {
        Poly* following = p->next;
        p->next = nullptr;
        ClipFate fate = clipFate(planes, count, *p, clipOnPlane);
        if (fate == ClipFate::Keep) {
            add(p);
        } else {
            if (fate == ClipFate::Split)
                add(clipToPlanes(planes, count, *p, clipOnPlane));
            delete p;
        }
        p = following;
    }
    return head;
}

std::vector<Plane> planesOf(const Brush& brush)
{
    std::vector<Plane> planes;
    for (const Poly* p = brush.polys; p; p = p->next)
        planes.push_back(p->plane);
    return planes;
}

} // namespace

void Brush::clipToBrush(const Brush& other, bool clipOnPlane)
{
    std::vector<Plane> planes = planesOf(other);
    polys = clipPolys(polys, planes.data(), planes.size(), clipOnPlane);
}

namespace {

// Buckets brushes by the grid cells their boxes overlap. Brushes too large
// for the grid (or with coordinates that are not finite) are kept apart and
// tested against every brush.
class BrushGrid {
public:
    explicit BrushGrid(const std::vector<const Brush*>& brushes)
    {
        std::vector<double> extents;
        for (const Brush* b : brushes) {
            double e = std::max({b->max.x - b->min.x, b->max.y - b->min.y, b->max.z - b->min.z});
            if (std::isfinite(e))
                extents.push_back(e);
        }
        if (!extents.empty()) {
            std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
            cell_ = extents[extents.size() / 2] * 2.0;
        }
        if (!(cell_ > 0.0))
            cell_ = 64.0;
        for (std::size_t i = 0; i < brushes.size(); ++i)
            insert(*brushes[i], static_cast<int>(i));
    }

    // Every brush that may touch b, by ascending index (b itself included):
    // the cells of b's box grown by the box test's tolerance.
    void candidates(const Brush& b, std::vector<int>& out) const
    {
        out.assign(large_.begin(), large_.end());
        long long lo[3], hi[3];
        if (!cellRange(b, kPolyEpsilon, lo, hi)) {
            out.resize(count_);
            for (int i = 0; i < count_; ++i)
                out[i] = i;
            return;
        }
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) {
                    auto it = cells_.find(key(x, y, z));
                    if (it != cells_.end())
                        out.insert(out.end(), it->second.begin(), it->second.end());
                }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    static constexpr long long kMaxCellsPerBrush = 512;
    static constexpr long long kMaxIndex = 1ll << 20;

    static std::uint64_t key(long long x, long long y, long long z)
    {
        auto part = [](long long v) {
            return static_cast<std::uint64_t>(v + kMaxIndex) & 0x1FFFFF;
        };
        return part(x) << 42 | part(y) << 21 | part(z);
    }

    bool cellIndex(double v, long long& index) const
    {
        double c = std::floor(v / cell_);
        if (!(c > -double(kMaxIndex) && c < double(kMaxIndex)))
            return false;
        index = static_cast<long long>(c);
        return true;
    }

    bool cellRange(const Brush& b, double grow, long long lo[3], long long hi[3]) const
    {
        const double mins[3] = {b.min.x - grow, b.min.y - grow, b.min.z - grow};
        const double maxs[3] = {b.max.x + grow, b.max.y + grow, b.max.z + grow};
        long long cells = 1;
        for (int a = 0; a < 3; ++a) {
            if (!cellIndex(mins[a], lo[a]) || !cellIndex(maxs[a], hi[a]) || hi[a] < lo[a])
                return false;
            cells *= hi[a] - lo[a] + 1;
            if (cells > kMaxCellsPerBrush)
                return false;
        }
        return true;
    }

    void insert(const Brush& b, int index)
    {
        ++count_;
        long long lo[3], hi[3];
        if (!cellRange(b, 0.0, lo, hi)) {
            large_.push_back(index);
            return;
        }
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z)
                    cells_[key(x, y, z)].push_back(index);
    }

    double cell_ = 0.0;
    int count_ = 0;
    std::vector<int> large_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

} // namespace

namespace {

// The planes of every brush, in one array of huge pages when it is large.
class PlaneArray {
public:
    explicit PlaneArray(std::size_t count)
        : bytes_(count * sizeof(Plane)), planes_(static_cast<Plane*>(allocateLargeStorage(bytes_)))
    {}
    ~PlaneArray() { releaseLargeStorage(planes_, bytes_); }
    PlaneArray(const PlaneArray&) = delete;
    PlaneArray& operator=(const PlaneArray&) = delete;
    Plane* data() { return planes_; }

private:
    std::size_t bytes_;
    Plane* planes_;
};

// The union of the brushes: each brush's polygons (taken from it, or
// copied) clipped by the planes of every other brush whose box touches its
// own, in entity order. A brush clips others by its planes alone, and those
// are gathered before any brush is clipped.
Poly* unionOf(const std::vector<Brush*>& brushes, bool take)
{
    const std::size_t n = brushes.size();
    std::size_t total = 0;
    for (const Brush* b : brushes)
        for (const Poly* p = b->polys; p; p = p->next)
            ++total;
    PlaneArray planes(total);
    std::vector<std::size_t> first(n + 1);
    std::size_t filled = 0;
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = filled;
        for (const Poly* p = brushes[i]->polys; p; p = p->next)
            planes.data()[filled++] = p->plane;
    }
    first[n] = filled;

    BrushGrid grid(std::vector<const Brush*>(brushes.begin(), brushes.end()));
    std::vector<int> near;
    Poly* head = nullptr;
    Poly* tail = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        Brush& brush = *brushes[i];
        Poly* polys = nullptr;
        if (take) {
            polys = brush.polys;
            brush.polys = nullptr;
        } else if (brush.polys) {
            polys = brush.polys->copyList();
        }
        grid.candidates(brush, near);
        for (int j : near) {
            if (!polys)
                break;
            if (static_cast<std::size_t>(j) == i || !brush.boxesTouch(*brushes[j]))
                continue;
            // A polygon in the plane of a later brush, facing the same way,
            // is kept there and removed here; earlier brushes keep theirs.
            const bool clipOnPlane = static_cast<std::size_t>(j) > i;
            polys =
                clipPolys(polys, planes.data() + first[j], first[j + 1] - first[j], clipOnPlane);
        }
        if (!polys)
            continue;
        if (tail)
            tail->next = polys;
        else
            head = polys;
        tail = polys;
        while (tail->next)
            tail = tail->next;
    }
    return head;
}

std::vector<Brush*> listOf(Brush* head)
{
    std::vector<Brush*> brushes;
    for (Brush* b = head; b; b = b->next)
        brushes.push_back(b);
    return brushes;
}

} // namespace

Poly* Brush::mergeList() const
{
    return unionOf(listOf(const_cast<Brush*>(this)), false);
}

Poly* Brush::mergeAndRelease()
{
    return unionOf(listOf(this), true);
}

} // namespace trevisk
