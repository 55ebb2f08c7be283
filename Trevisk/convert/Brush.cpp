// Brush: bounds, copies and the union of an entity's brushes. Each brush's
// polygons are clipped by the planes of the brushes whose boxes touch its
// own, in entity order; a spatial grid finds those brushes so the work stays
// proportional to the brushes that really touch. The joining runs on the
// reading thread or, a batch at a time, on a second thread.
#include "Brush.h"

#include "BackgroundQueue.h"
#include "Clip.h"
#include "Poly.h"
#include "PolyPool.h"
#include "Prefetch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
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

namespace {

// A brush's polygon list with its last polygon and the count of those the
// level file holds, so that the lists are joined at the end without a walk
// along them.
struct PolyList {
    Poly* head = nullptr;
    Poly* tail = nullptr;
    std::uint32_t writable = 0;

    // A list as it is linked already.
    explicit PolyList(Poly* polys = nullptr) : head(polys)
    {
        for (Poly* p = polys; p; p = p->next) {
            tail = p;
            writable += p->writable();
        }
    }
    // Appends a polygon that is not linked to anything.
    void add(Poly* poly)
    {
        if (tail)
            tail->next = poly;
        else
            head = poly;
        tail = poly;
        writable += poly->writable();
    }
};

// Replaces the polygon list by what of it survives outside the solid of the
// planes. A polygon that survives whole is kept as it is, the same polygon a
// copy would be.
PolyList clipPolys(Poly* polys, const Plane* planes, std::size_t count, bool clipOnPlane,
                   const PlaneReach& reach)
{
    PolyList kept;
    Poly* p = polys;
    while (p) {
        Poly* following = p->next;
        fetchAhead(following);
        p->next = nullptr;
        std::size_t first = 0;
        ClipFate fate = outsideReach(*p, reach) ? ClipFate::Keep
                                                : clipFate(planes, count, *p, clipOnPlane, first);
        if (fate == ClipFate::Keep) {
            kept.add(p);
        } else {
            if (fate == ClipFate::Split) {
                Poly* pieces = clipToPlanes(planes + first, count - first, *p, clipOnPlane);
                while (pieces) {
                    Poly* after = pieces->next;
                    pieces->next = nullptr;
                    kept.add(pieces);
                    pieces = after;
                }
            }
            delete p;
        }
        p = following;
    }
    return kept;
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
    polys = clipPolys(polys, planes.data(), planes.size(), clipOnPlane,
                      reachOf(planes.data(), planes.size()))
                .head;
}

namespace {

// Buckets brushes by the grid cells their boxes overlap, as they are added.
// The cells take their size from the first brush with a size (twice its
// largest extent). Brushes too large for the grid (or with coordinates
// that are not finite) are kept apart and tested against every brush.
class BrushGrid {
public:
    // Every brush added so far that may touch the box and that `accept`
    // takes, by ascending index: those in the cells of the box grown by the
    // box test's tolerance. Each brush is offered to `accept` once.
    template <typename Accept>
    void candidates(const Vec3& min, const Vec3& max, std::vector<int>& out, Accept accept)
    {
        out.clear();
        long long lo[3], hi[3];
        if (!cellRange(min, max, kPolyEpsilon, lo, hi)) {
            for (int i = 0; i < brushCount; ++i)
                if (accept(i))
                    out.push_back(i);
            return;
        }
        // A brush in several of the cells is looked at once: its mark is
        // set to this call's stamp.
        seenStamp.resize(static_cast<std::size_t>(brushCount));
        const int stamp = brushCount + 1;
        auto offer = [&](int j) {
            int& mark = seenStamp[static_cast<std::size_t>(j)];
            if (mark == stamp)
                return;
            mark = stamp;
            if (accept(j))
                out.push_back(j);
        };
        int lists = largeBrushes.empty() ? 0 : 1;
        for (int j : largeBrushes)
            offer(j);
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) {
                    auto it = cellLists.find(key(x, y, z));
                    if (it != cellLists.end()) {
                        for (int j : it->second)
                            offer(j);
                        ++lists;
                    }
                }
        // Each list is in ascending order already (brushes are added in
        // order); only what several lists gave needs sorting.
        if (lists > 1)
            std::sort(out.begin(), out.end());
    }

    // Adds the next brush (its index is the count of brushes before it).
    void insert(const Vec3& min, const Vec3& max)
    {
        if (!(cellSize > 0.0)) {
            double e = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
            if (std::isfinite(e) && e > 0.0)
                cellSize = e * 2.0;
        }
        const int index = brushCount++;
        long long lo[3], hi[3];
        if (!cellRange(min, max, 0.0, lo, hi)) {
            largeBrushes.push_back(index);
            return;
        }
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z)
                    cellLists[key(x, y, z)].push_back(index);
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
        double c = std::floor(v / cellSize);
        if (!(c > -double(kMaxIndex) && c < double(kMaxIndex)))
            return false;
        index = static_cast<long long>(c);
        return true;
    }

    bool cellRange(const Vec3& min, const Vec3& max, double grow, long long lo[3],
                   long long hi[3]) const
    {
        if (!(cellSize > 0.0))
            return false; // no brush with a size yet: all are kept apart
        const double mins[3] = {min.x - grow, min.y - grow, min.z - grow};
        const double maxs[3] = {max.x + grow, max.y + grow, max.z + grow};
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

    double cellSize = 0.0;
    int brushCount = 0;
    std::vector<int> largeBrushes;
    std::unordered_map<std::uint64_t, std::vector<int>> cellLists;
    std::vector<int> seenStamp; // the stamp of the last call that looked at each brush
};

bool boxesTouch(const Vec3& min, const Vec3& max, const Vec3& oMin, const Vec3& oMax)
{
    const double e = kPolyEpsilon;
    if (min.x > oMax.x + e || min.y > oMax.y + e || min.z > oMax.z + e)
        return false;
    if (oMin.x > max.x + e || oMin.y > max.y + e || oMin.z > max.z + e)
        return false;
    return true;
}

} // namespace

bool Brush::boxesTouch(const Brush& o) const
{
    return trevisk::boxesTouch(min, max, o.min, o.max);
}

namespace {

// Records in blocks of 256 that never move, indexed by shifts: a large
// entity costs no copying and no second array while it grows, a small one
// little. One thread adds records while others read and change those
// added before: the table of blocks is replaced, never changed in place
// under a reader, and the tables it replaced are kept until the end.
template <typename T>
class Blocks {
public:
    Blocks() = default;
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks()
    {
        for (std::size_t b = 0; b < blockCount; ++b)
            delete[] liveTable.load()[b];
    }

    std::size_t size() const { return recordCount; }
    T& operator[](std::size_t i)
    {
        return liveTable.load(std::memory_order_acquire)[i >> kShift][i & (kBlock - 1)];
    }
    void push_back(const T& value)
    {
        if ((recordCount & (kBlock - 1)) == 0)
            addBlock();
        const std::size_t i = recordCount++;
        (*this)[i] = value;
    }

private:
    static constexpr std::size_t kShift = 8, kBlock = std::size_t(1) << kShift;

    void addBlock()
    {
        if (blockCount == tableCapacity) {
            const std::size_t capacity = tableCapacity ? tableCapacity * 2 : 4;
            std::unique_ptr<T*[]> grown(new T*[capacity]);
            std::copy(allTables.empty() ? nullptr : allTables.back().get(),
                      allTables.empty() ? nullptr : allTables.back().get() + blockCount,
                      grown.get());
            allTables.push_back(std::move(grown));
            tableCapacity = capacity;
            liveTable.store(allTables.back().get(), std::memory_order_release);
        }
        allTables.back()[blockCount++] = new T[kBlock];
    }

    std::atomic<T**> liveTable{nullptr};
    std::vector<std::unique_ptr<T*[]>> allTables; // the last is the table in use
    std::size_t blockCount = 0, tableCapacity = 0, recordCount = 0;
};

struct BrushBox {
    Vec3 min, max;
};

// Room for records in blocks that never move and grow from small ones, so
// that an entity of a few brushes takes little memory.
template <typename T>
class Arena {
public:
    // Room for `count` records in one piece.
    T* room(std::size_t count)
    {
        static constexpr std::size_t kLargestBlock = 1 << 16;
        if (count > freeInLast) {
            const std::size_t size = std::max(count, nextBlockSize);
            nextBlockSize = std::min(nextBlockSize * 2, kLargestBlock);
            ownBlocks.emplace_back(new T[size]);
            freeInLast = size;
            lastEnd = ownBlocks.back().get() + size;
        }
        T* room = lastEnd - freeInLast;
        freeInLast -= count;
        return room;
    }

private:
    std::vector<std::unique_ptr<T[]>> ownBlocks;
    std::size_t freeInLast = 0;     // free records in the last block
    std::size_t nextBlockSize = 64; // records in the next block
    T* lastEnd = nullptr;
};

// A brush's planes kept small: a plane whose normal is a unit axis (nearly
// every plane of a map) as a tag and its offset, any other as a tag and its
// four numbers. The tag keeps the signs of the normal's zeros, so the
// planes read back are the same to the bit. A 200,000-brush map peaks at
// 172 MiB with it instead of 198.
constexpr std::uint8_t kAnyPlane = 0xFF;

std::uint8_t planeTag(const Plane& plane)
{
    const double c[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
    for (int axis = 0; axis < 3; ++axis) {
        const double o1 = c[(axis + 1) % 3], o2 = c[(axis + 2) % 3];
        if ((c[axis] == 1.0 || c[axis] == -1.0) && o1 == 0.0 && o2 == 0.0)
            return static_cast<std::uint8_t>(axis | (c[axis] < 0 ? 4 : 0) |
                                             (std::signbit(o1) ? 8 : 0) |
                                             (std::signbit(o2) ? 16 : 0));
    }
    return kAnyPlane;
}

// Keeps the planes in the arenas; returns where their numbers start.
const double* keepPlanes(const Plane* planes, std::size_t count, Arena<std::uint8_t>& tags,
                         Arena<double>& numbers, const std::uint8_t*& tagsKept)
{
    std::uint8_t* tag = tags.room(count);
    std::size_t values = 0;
    for (std::size_t i = 0; i < count; ++i) {
        tag[i] = planeTag(planes[i]);
        values += tag[i] == kAnyPlane ? 4 : 1;
    }
    double* number = numbers.room(values);
    const double* first = number;
    for (std::size_t i = 0; i < count; ++i) {
        const Plane& p = planes[i];
        if (tag[i] == kAnyPlane) {
            *number++ = p.normal.x, *number++ = p.normal.y, *number++ = p.normal.z;
        }
        *number++ = p.d;
    }
    tagsKept = tag;
    return first;
}

void readPlanes(const std::uint8_t* tag, const double* number, std::size_t count,
                std::vector<Plane>& planes)
{
    planes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Plane& p = planes[i];
        if (tag[i] == kAnyPlane) {
            p.normal = {number[0], number[1], number[2]};
            number += 3;
        } else {
            const double unit = tag[i] & 4 ? -1.0 : 1.0;
            const double zero1 = tag[i] & 8 ? -0.0 : 0.0, zero2 = tag[i] & 16 ? -0.0 : 0.0;
            switch (tag[i] & 3) {
            case 0:
                p.normal = {unit, zero1, zero2};
                break;
            case 1:
                p.normal = {zero2, unit, zero1};
                break;
            default:
                p.normal = {zero1, zero2, unit};
                break;
            }
        }
        p.d = *number++;
    }
}

} // namespace

struct BrushUnion::State {
    struct Entry {
        PolyList polys;
        const std::uint8_t* tags; // of its planes
        const double* numbers;    // of its planes
        std::uint32_t planeCount;
    };
    ~State();

    // The boxes apart from the rest, which the box test of every candidate
    // reads alone.
    Blocks<BrushBox> boxes;
    Blocks<Entry> brushes;
    Arena<std::uint8_t> tags;
    Arena<double> numbers;
    std::vector<Plane> added; // the planes of the brush being added

    // Brushes before `joined` are handed to be joined: clipped by every
    // earlier brush whose box touches their own, which they clip in turn.
    // While `inBackground` they may still be being joined on the other
    // thread, which alone then touches what follows and the polygons of
    // the brushes handed; the reading thread adds brushes behind them.
    std::size_t joined = 0;
    const bool background = backgroundAvailable(); // else joined as they come
    bool inBackground = false;
    BrushGrid grid;
    Blocks<PlaneReach> reaches; // of the brushes joined, by index
    std::vector<int> near;
    std::vector<Plane> joining, earlier; // planes read back for a pair
    int shortPieces = 0;                 // pieces too short for a plane, reported at the end

    void readPlanesOf(std::size_t index, std::vector<Plane>& planes)
    {
        const Entry& e = brushes[index];
        readPlanes(e.tags, e.numbers, e.planeCount, planes);
    }
    void joinOne(std::size_t index, const std::vector<Plane>& planes);
    void join(std::size_t first, std::size_t last);
    // Waits for the brushes handed to the other thread, if any.
    void settle();
};

namespace {

// Brushes handed to the other thread at once. Against 64 and 1,024 it is
// within the noise (4 % at best) on 20,000 and 200,000 brushes.
constexpr std::size_t kBatch = 256;

} // namespace

BrushUnion::State::~State()
{
    try {
        settle();
    } catch (...) {
        // The union is given up: what the failure left is freed below.
    }
    for (std::size_t i = 0; i < brushes.size(); ++i)
        delete brushes[i].polys.head;
}

void BrushUnion::State::settle()
{
    if (!inBackground)
        return;
    inBackground = false;
    struct Leave {
        ~Leave() { leavePolyJob(); }
    } leave;
    waitForBackground();
}

// Joins the brush at `index` (with these planes) to those before it. A
// polygon in the plane of a later brush, facing the same way, is kept there
// and removed here; earlier brushes keep theirs. Each brush is clipped by
// the others in entity order: by the earlier ones now, by the later ones
// as they come.
void BrushUnion::State::joinOne(std::size_t index, const std::vector<Plane>& planes)
{
    const BrushBox box = boxes[index];
    ShortPolygonCount counting(shortPieces);
    grid.candidates(box.min, box.max, near, [&](int j) {
        const BrushBox& other = boxes[static_cast<std::size_t>(j)];
        return boxesTouch(box.min, box.max, other.min, other.max);
    });
    // The earlier brushes lie all over memory: their polygons and planes
    // are asked for at once, before the first is needed.
    for (int j : near) {
        const Entry& before = brushes[static_cast<std::size_t>(j)];
        fetchAhead(before.polys.head);
        fetchLine(before.tags);
        fetchLine(before.numbers);
    }
    Entry& brush = brushes[index];
    const PlaneReach reach = reachOf(planes.data(), planes.size());
    for (int j : near) {
        Entry& before = brushes[static_cast<std::size_t>(j)];
        if (brush.polys.head) {
            readPlanesOf(static_cast<std::size_t>(j), earlier);
            brush.polys = clipPolys(brush.polys.head, earlier.data(), earlier.size(), false,
                                    reaches[static_cast<std::size_t>(j)]);
        }
        if (before.polys.head)
            before.polys = clipPolys(before.polys.head, planes.data(), planes.size(), true, reach);
    }
    grid.insert(box.min, box.max);
    reaches.push_back(reach);
}

void BrushUnion::State::join(std::size_t first, std::size_t last)
{
    for (std::size_t k = first; k < last; ++k) {
        readPlanesOf(k, joining);
        joinOne(k, joining);
    }
}

BrushUnion::BrushUnion() : state(new State) {}

BrushUnion::~BrushUnion() = default;

void BrushUnion::add(const Vec3& min, const Vec3& max, Poly* polys)
{
    State& s = *state;
    s.added.clear();
    for (const Poly* p = polys; p; p = p->next)
        s.added.push_back(p->plane);
    const std::size_t count = s.added.size();
    const std::uint8_t* tags = nullptr;
    const double* numbers = keepPlanes(s.added.data(), count, s.tags, s.numbers, tags);
    s.boxes.push_back({min, max});
    s.brushes.push_back({PolyList(polys), tags, numbers, static_cast<std::uint32_t>(count)});

    // On one core each brush is joined as it comes. With a second, the
    // brushes are joined there in batches while the map is read on.
    if (!s.background) {
        s.joinOne(s.joined++, s.added);
        return;
    }
    if (s.brushes.size() - s.joined < kBatch)
        return;
    const std::size_t first = s.joined, last = s.brushes.size();
    s.joined = last;
    if (!s.inBackground) {
        enterPolyJob();
        s.inBackground = true;
    }
    runInBackground([&s, first, last] { s.join(first, last); });
}

Poly* BrushUnion::finish(int* writable)
{
    State& s = *state;
    s.settle();
    s.join(s.joined, s.brushes.size());
    s.joined = s.brushes.size();
    // Each brush's list knows its last polygon and its count: joining them
    // reads the brushes' records, not their polygons.
    Poly* head = nullptr;
    Poly* tail = nullptr;
    int count = 0;
    for (std::size_t i = 0; i < s.brushes.size(); ++i) {
        State::Entry& e = s.brushes[i];
        const PolyList polys = e.polys;
        e.polys = PolyList();
        if (!polys.head)
            continue;
        if (tail)
            tail->next = polys.head;
        else
            head = polys.head;
        tail = polys.tail;
        count += static_cast<int>(polys.writable);
    }
    if (writable)
        *writable = count;
    for (int i = 0; i < s.shortPieces; ++i)
        reportShortPolygon();
    state.reset(new State);
    return head;
}

bool BrushUnion::empty() const
{
    return state->brushes.size() == 0;
}

Poly* Brush::mergeList() const
{
    BrushUnion all;
    for (const Brush* b = this; b; b = b->next)
        all.add(b->min, b->max, b->polys ? b->polys->copyList() : nullptr);
    return all.finish();
}

Poly* Brush::mergeAndRelease()
{
    BrushUnion all;
    for (Brush* b = this; b; b = b->next) {
        all.add(b->min, b->max, b->polys);
        b->polys = nullptr;
    }
    return all.finish();
}

} // namespace trevisk
