// Brush: bounds, copies and the union of an entity's brushes. Every brush is
// clipped as a copy against the unclipped brushes whose boxes touch its own,
// in entity order; a spatial grid finds those brushes so the work stays
// proportional to the brushes that really touch.
#include "brush.h"

#include "poly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace trevisk {

Brush::~Brush() {
    delete polys;
    Brush* follower = next;
    while (follower) {
        Brush* after = follower->next;
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

int Brush::count() const {
    int n = 0;
    for (const Brush* b = this; b; b = b->next) ++n;
    return n;
}

void Brush::computeBounds() {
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

Brush* Brush::copyList() const {
    Brush* head = nullptr;
    Brush* tail = nullptr;
    for (const Brush* b = this; b; b = b->next) {
        Brush* c = new Brush;
        c->min = b->min;
        c->max = b->max;
        c->polys = b->polys ? b->polys->copyList() : nullptr;
        if (tail) tail->next = c;
        else head = c;
        tail = c;
    }
    return head;
}

bool Brush::boxesTouch(const Brush& o) const {
    const double e = kPolyEpsilon;
    if (min.x > o.max.x + e || min.y > o.max.y + e || min.z > o.max.z + e) return false;
    if (o.min.x > max.x + e || o.min.y > max.y + e || o.min.z > max.z + e) return false;
    return true;
}

namespace {

enum class Fate { Keep, Drop, Split };

// What clipToList would do with the polygon, found without copying it when
// the answer is "all of it" or "none of it": the planes are walked in the
// same order, and only a spanning plane needs the real clip.
Fate quickFate(const Poly& planes, const Poly& poly, bool clipOnPlane) {
    for (const Poly* p = &planes; p; p = p->next) {
        switch (p->classifyPoly(poly)) {
        case POLY_FRONT:
            return Fate::Keep;
        case POLY_ON: {
            double facing = dot(p->plane.normal, poly.plane.normal) - 1.0;
            if (facing > -kEpsilon && facing < kEpsilon && !clipOnPlane) return Fate::Keep;
            break;
        }
        case POLY_BACK:
            break;
        case POLY_SPANNING:
            return Fate::Split;
        }
    }
    return Fate::Drop;
}

} // namespace

void Brush::clipToBrush(const Brush& other, bool clipOnPlane) {
    Poly* head = nullptr;
    Poly* tail = nullptr;
    auto add = [&](Poly* pieces) {
        if (!pieces) return;
        if (tail) tail->next = pieces;
        else head = pieces;
        tail = pieces;
        while (tail->next) tail = tail->next;
    };
    Poly* p = polys;
    polys = nullptr;
    while (p) {
        Poly* following = p->next;
        p->next = nullptr;
        Fate fate = other.polys ? quickFate(*other.polys, *p, clipOnPlane) : Fate::Keep;
        if (fate == Fate::Keep) {
            add(p); // survives whole: the same polygon a copy would be
        } else {
            if (fate == Fate::Split) add(other.polys->clipToList(*p, clipOnPlane));
            delete p;
        }
        p = following;
    }
    polys = head;
}

namespace {

// Buckets brushes by the grid cells their boxes overlap. Brushes too large
// for the grid (or with coordinates that are not finite) are kept apart and
// tested against every brush.
class BrushGrid {
public:
    explicit BrushGrid(const std::vector<const Brush*>& brushes) {
        std::vector<double> extents;
        for (const Brush* b : brushes) {
            double e = std::max({b->max.x - b->min.x, b->max.y - b->min.y, b->max.z - b->min.z});
            if (std::isfinite(e)) extents.push_back(e);
        }
        if (!extents.empty()) {
            std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
            cell_ = extents[extents.size() / 2] * 2.0;
        }
        if (!(cell_ > 0.0)) cell_ = 64.0;
        for (std::size_t i = 0; i < brushes.size(); ++i) insert(*brushes[i], static_cast<int>(i));
    }

    // Every brush that may touch b, by ascending index (b itself included):
    // the cells of b's box grown by the box test's tolerance.
    void candidates(const Brush& b, std::vector<int>& out) const {
        out.assign(large_.begin(), large_.end());
        long long lo[3], hi[3];
        if (!cellRange(b, kPolyEpsilon, lo, hi)) {
            out.resize(count_);
            for (int i = 0; i < count_; ++i) out[i] = i;
            return;
        }
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) {
                    auto it = cells_.find(key(x, y, z));
                    if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
                }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    static constexpr long long kMaxCellsPerBrush = 512;
    static constexpr long long kMaxIndex = 1ll << 20;

    static std::uint64_t key(long long x, long long y, long long z) {
        auto part = [](long long v) { return static_cast<std::uint64_t>(v + kMaxIndex) & 0x1FFFFF; };
        return part(x) << 42 | part(y) << 21 | part(z);
    }

    bool cellIndex(double v, long long& index) const {
        double c = std::floor(v / cell_);
        if (!(c > -double(kMaxIndex) && c < double(kMaxIndex))) return false;
        index = static_cast<long long>(c);
        return true;
    }

    bool cellRange(const Brush& b, double grow, long long lo[3], long long hi[3]) const {
        const double mins[3] = {b.min.x - grow, b.min.y - grow, b.min.z - grow};
        const double maxs[3] = {b.max.x + grow, b.max.y + grow, b.max.z + grow};
        long long cells = 1;
        for (int a = 0; a < 3; ++a) {
            if (!cellIndex(mins[a], lo[a]) || !cellIndex(maxs[a], hi[a]) || hi[a] < lo[a]) return false;
            cells *= hi[a] - lo[a] + 1;
            if (cells > kMaxCellsPerBrush) return false;
        }
        return true;
    }

    void insert(const Brush& b, int index) {
        ++count_;
        long long lo[3], hi[3];
        if (!cellRange(b, 0.0, lo, hi)) {
            large_.push_back(index);
            return;
        }
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) cells_[key(x, y, z)].push_back(index);
    }

    double cell_ = 0.0;
    int count_ = 0;
    std::vector<int> large_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

} // namespace

Poly* Brush::mergeList() const {
    std::vector<const Brush*> originals;
    for (const Brush* b = this; b; b = b->next) originals.push_back(b);
    Brush* copies = copyList();
    std::vector<Brush*> clipped;
    for (Brush* c = copies; c; c = c->next) clipped.push_back(c);

    BrushGrid grid(originals);
    std::vector<int> near;
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        grid.candidates(*originals[i], near);
        for (int j : near) {
            if (static_cast<std::size_t>(j) == i) continue;
            // A polygon in the plane of a later brush, facing the same way,
            // is kept there and removed here; earlier brushes keep theirs.
            const bool clipOnPlane = static_cast<std::size_t>(j) > i;
            if (clipped[i]->boxesTouch(*originals[j])) clipped[i]->clipToBrush(*originals[j], clipOnPlane);
        }
    }

    Poly* head = nullptr;
    Poly* tail = nullptr;
    for (Brush* c : clipped) {
        if (!c->polys) continue;
        // The copies are deleted next: their polygons move to the result.
        Poly* polys = c->polys;
        c->polys = nullptr;
        if (tail) tail->next = polys;
        else head = polys;
        tail = polys;
        while (tail->next) tail = tail->next;
    }
    delete copies;
    return head;
}

} // namespace trevisk
