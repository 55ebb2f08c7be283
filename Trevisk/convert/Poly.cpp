// Poly: corner ordering, planes, texture coordinates, and the polygons'
// level-file records.
#include "Poly.h"

#include "Prefetch.h"
#include "Streams.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <utility>

namespace trevisk {

Poly::~Poly()
{
    Poly* follower = next;
    while (follower) {
        Poly* after = follower->next;
        fetchAhead(after);
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

int Poly::count() const
{
    int n = 0;
    for (const Poly* p = this; p; p = p->next)
        ++n;
    return n;
}

void Poly::append(Poly* list)
{
    Poly* last = this;
    while (last->next)
        last = last->next;
    last->next = list;
}

namespace {

// The corners' offsets from the centre, plain and as unit vectors, kept
// beside the corners while they are sorted: each is computed once, with
// the same bits as computing it again for every comparison. Room for a few
// corners lies here, not cleared first; more take the heap.
class CornerOffsets {
public:
    CornerOffsets(const VertexList& corners, const Vec3& centre)
    {
        const std::size_t n = corners.size();
        void* room = ownRoom;
        if (n > kInline) {
            heapRoom = std::make_unique<Vec3[]>(2 * n);
            room = heapRoom.get();
        }
        offsets = static_cast<Vec3*>(room);
        units = offsets + n;
        for (std::size_t k = 0; k < n; ++k) {
            new (&offsets[k]) Vec3(corners[k].position - centre);
            new (&units[k]) Vec3(offsets[k]);
            units[k].normalize();
        }
    }
    CornerOffsets(const CornerOffsets&) = delete;
    CornerOffsets& operator=(const CornerOffsets&) = delete;

    Vec3* offsets;
    Vec3* units;

private:
    static constexpr std::size_t kInline = 8;
    alignas(Vec3) unsigned char ownRoom[2 * kInline * sizeof(Vec3)];
    std::unique_ptr<Vec3[]> heapRoom;
};

// Whether every corner lies within the point tolerance of the centre: the
// corners are then one point, copies apart by rounding alone.
bool allAtCentre(const Vec3* offsets, int n)
{
    for (int k = 0; k < n; ++k)
        if (!(dot(offsets[k], offsets[k]) < kEpsilon * kEpsilon))
            return false;
    return true;
}

[[noreturn]] void degenerate()
{
    std::cout << "Error: Degenerate polygon!" << std::endl;
    throw DegeneratePolygon{};
}

} // namespace

void Poly::sortVertices()
{
    const int n = vertexCount();
    const Vec3 normal = plane.normal;
    Vec3 centre;
    for (const MapVertex& v : vertices)
        centre = centre + v.position;
    centre = centre / static_cast<double>(n);

    CornerOffsets corner(vertices, centre);
    if (n >= 3 && allAtCentre(corner.offsets, n))
        degenerate();
    // Corner i's side plane is Plane::fromPoints(corner i, centre, centre +
    // normal): its normal is (up x offset i) normalised.
    const Vec3 up = (centre + normal) - centre;
    for (int i = 0; i < n - 2; ++i) {
        const Vec3& a = corner.units[i];
        Vec3 sideNormal = cross(up, corner.offsets[i]);
        sideNormal.normalize();
        const double sideD = -dot(sideNormal, vertices[i].position);
        // Among the corners after i that are not behind the side plane, the
        // one at the smallest angle from corner i (the first of equals).
        double best = -1.0;
        int chosen = -1;
        for (int j = i + 1; j < n; ++j) {
            if (dot(sideNormal, vertices[j].position) + sideD < -kEpsilon)
                continue; // behind
            const double angle = dot(a, corner.units[j]);
            if (angle > best) {
                best = angle;
                chosen = j;
            }
        }
        if (chosen < 0)
            degenerate();
        std::swap(vertices[chosen], vertices[i + 1]);
        std::swap(corner.offsets[chosen], corner.offsets[i + 1]);
        std::swap(corner.units[chosen], corner.units[i + 1]);
    }

    Plane before = plane;
    calculatePlane();
    if (dot(plane.normal, before.normal) < 0.0) {
        std::reverse(vertices.begin(), vertices.end());
        calculatePlane();
    }
}

namespace {

thread_local int* shortPolygonCount = nullptr; // counts of the thread that set it

} // namespace

void reportShortPolygon()
{
    if (shortPolygonCount)
        ++*shortPolygonCount;
    else
        std::cout << "Polygon has less than 3 vertices!" << std::endl;
}

ShortPolygonCount::ShortPolygonCount(int& count) : previous(shortPolygonCount)
{
    shortPolygonCount = &count;
}

ShortPolygonCount::~ShortPolygonCount()
{
    shortPolygonCount = previous;
}

bool Poly::calculatePlane()
{
    const int n = vertexCount();
    if (n < 3) {
        reportShortPolygon();
        return false;
    }
    Vec3 sum, centroid;
    for (int i = 0; i < n; ++i) {
        const Vec3& a = vertices[i].position;
        const Vec3& b = vertices[i + 1 == n ? 0 : i + 1].position;
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
        centroid = centroid + a;
    }
    plane.normal = sum;
    double length = sum.length();
    if ((std::fabs(sum.x) < kEpsilon && std::fabs(sum.y) < kEpsilon &&
         std::fabs(sum.z) < kEpsilon) ||
        length < kEpsilon)
        return false;
    plane.normal = sum / length;
    centroid = centroid / static_cast<double>(n);
    plane.d = -dot(centroid, plane.normal);
    return true;
}

namespace {

double wholeTowardZero(double c)
{
    return c > 1.0 ? std::floor(c) : std::ceil(c);
}

bool insideOne(double value)
{
    return value > -1.0 && value < 1.0;
}

// Shifts one coordinate of every corner, none of which lies inside (-1, 1),
// by a whole number, keeping the numbers small. False when a shifted value
// is not finite as a single-precision number.
template <typename Get>
bool shiftCoordinate(VertexList& corners, Get get)
{
    if (corners.empty())
        return true;
    double k = wholeTowardZero(get(corners[0]));
    for (MapVertex& c : corners)
        if (std::fabs(k) > std::fabs(get(c)))
            k = wholeTowardZero(get(c));
    bool inRange = true;
    for (MapVertex& c : corners) {
        get(c) -= k;
        inRange = inRange & fitsFloat(get(c));
    }
    return inRange;
}

} // namespace

bool Poly::computeTexCoords(int width, int height, const Plane axes[2], const double scales[2])
{
    const double w = width, h = height;
    const Vec3 uAxis = axes[0].normal, vAxis = axes[1].normal;
    const double uScale = scales[0], vScale = scales[1];
    const double uOffset = axes[0].d / w, vOffset = axes[1].d / h;
    bool inRange = true, uInside = false, vInside = false;
    for (MapVertex& c : vertices) {
        c.u = dot(uAxis, c.position) / w / uScale + uOffset;
        c.v = dot(vAxis, c.position) / h / vScale + vOffset;
        inRange = inRange & fitsFloat(c.u) & fitsFloat(c.v);
        uInside = uInside | insideOne(c.u);
        vInside = vInside | insideOne(c.v);
    }
    // An axis with a value inside (-1, 1) is left as it is.
    if (!uInside)
        inRange = shiftCoordinate(vertices, [](MapVertex& c) -> double& { return c.u; }) & inRange;
    if (!vInside)
        inRange = shiftCoordinate(vertices, [](MapVertex& c) -> double& { return c.v; }) & inRange;
    return inRange;
}

bool Poly::cornersFitFloats() const
{
    for (const MapVertex& c : vertices)
        if (!fitsFloats(c.position))
            return false;
    return true;
}

bool Poly::planeFitsFloats() const
{
    // A polygon of fewer than three corners is not written, nor its plane.
    return !writable() || (fitsFloat(plane.normal.x) && fitsFloat(plane.normal.y) &&
                           fitsFloat(plane.normal.z) && fitsFloat(plane.d));
}

Poly* Poly::copy() const
{
    Poly* p = new Poly;
    p->vertices = vertices;
    p->plane = plane;
    p->textureId = textureId;
    return p;
}

Poly* Poly::copyList() const
{
    Poly* head = copy();
    Poly* tail = head;
    for (const Poly* p = next; p; p = p->next) {
        tail->next = p->copy();
        tail = tail->next;
    }
    return head;
}

bool Poly::operator==(const Poly& o) const
{
    if (vertexCount() != o.vertexCount() || plane.d != o.plane.d ||
        !(plane.normal == o.plane.normal))
        return false;
    for (int i = 0; i < vertexCount(); ++i) {
        const MapVertex& a = vertices[i];
        const MapVertex& b = o.vertices[i];
        if (!(a.position == b.position) || a.u != b.u || a.v != b.v)
            return false;
    }
    return textureId == o.textureId;
}

int Poly::writableCount() const
{
    int n = 0;
    for (const Poly* p = this; p; p = p->next)
        if (p->writable())
            ++n;
    return n;
}

namespace {

// Numbers in their %g form, each formatted once for the level file and the
// dump: the level file's line (the numbers between blanks, then the line
// end) is built in the line's own buffer as they are formatted, and the
// dump's line is made from the same texts.
template <std::size_t N>
class NumberLine {
public:
    static constexpr std::size_t kLongest = 16; // "-1.23457e+308" and more

    explicit NumberLine(const double (&values)[N])
    {
        char* p = text;
        for (std::size_t i = 0; i < N; ++i) {
            starts[i] = p;
            lengths[i] = formatG6(values[i], p);
            p += lengths[i];
            *p++ = ' ';
        }
        p[-1] = '\r';
        *p++ = '\n';
        size = static_cast<std::size_t>(p - text);
    }
    void writeTo(OutputFile& out) const { out.write(text, size); }
    // Copies number i to `to`; returns the end of the copy. A fixed number
    // of bytes is copied, room for any %g text, and the end moves by its
    // length.
    char* put(std::size_t i, char* to) const
    {
        std::memcpy(to, starts[i], kLongest);
        return to + lengths[i];
    }

private:
    // Room for the numbers with their separators, and for the bytes the
    // last one's formatting may write past its end.
    char text[N * (kLongest + 1) + kLongest];
    const char* starts[N];
    std::size_t lengths[N];
    std::size_t size;
};

// Room for a dump line of up to 8 numbers and its separators.
constexpr std::size_t kDumpRoom = 8 * NumberLine<5>::kLongest + 32;

// Copies a text of known length; returns the end of the copy.
template <std::size_t M>
char* put(const char (&literal)[M], char* to)
{
    std::memcpy(to, literal, M - 1);
    return to + M - 1;
}

// The numbers' bytes for the binary twin, in one piece.
template <std::size_t N>
void putF64s(OutputFile& out, const double (&values)[N])
{
    char bytes[N * 8];
    for (std::size_t i = 0; i < N; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[i], 8);
        for (int b = 0; b < 8; ++b)
            bytes[i * 8 + b] = char(bits >> (8 * b) & 255);
    }
    out.write(bytes, sizeof bytes);
}

} // namespace

void Poly::write(OutputFile* binary, OutputFile* level, OutputFile* dump) const
{
    for (const Poly* p = this; p; p = p->next) {
        fetchAhead(p->next);
        const bool toLevel = binary && level && p->writable();
        if (!toLevel && !dump)
            continue;
        const double planeValues[4] = {p->plane.normal.x, p->plane.normal.y, p->plane.normal.z,
                                       p->plane.d};
        if (toLevel) {
            putU32(*binary, p->textureId);
            putF64s(*binary, planeValues);
            *level << "//TextureID" << crlf << p->textureId << crlf << "//Polygon Plane" << crlf;
        }
        const NumberLine<4> planeText(planeValues);
        if (toLevel)
            planeText.writeTo(*level);
        if (dump) {
            *dump << crlf << "tID = " << p->textureId << crlf;
            char* const line = dump->room(kDumpRoom);
            char* q = put("plane = ", line);
            q = put("x + ", planeText.put(0, q));
            q = put("y + ", planeText.put(1, q));
            q = put("z + ", planeText.put(2, q));
            q = put(" = 0\r\n", planeText.put(3, q));
            dump->taken(static_cast<std::size_t>(q - line));
        }
        if (toLevel) {
            putU32(*binary, static_cast<std::uint32_t>(p->vertexCount()));
            *level << "//Number of Vertices" << crlf << p->vertexCount() << crlf << "//Vertices"
                   << crlf;
        }
        for (const MapVertex& c : p->vertices) {
            const double values[5] = {c.position.x, c.position.y, c.position.z, c.u, c.v};
            if (toLevel)
                putF64s(*binary, values);
            const NumberLine<5> text(values);
            if (toLevel)
                text.writeTo(*level);
            if (dump) {
                char* const line = dump->room(kDumpRoom);
                char* q = put(", ", text.put(0, line));
                q = put(", ", text.put(1, q));
                q = put(" [", text.put(2, q));
                q = put(", ", text.put(3, q));
                q = put("]\r\n", text.put(4, q));
                dump->taken(static_cast<std::size_t>(q - line));
            }
        }
    }
}

} // namespace trevisk
