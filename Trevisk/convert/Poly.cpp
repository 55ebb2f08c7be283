// Poly: corner ordering, planes, texture coordinates, and the polygon side
// of the brush union (classify, split, clip), plus its level-file records.
#include "Poly.h"

#include "Clip.h"
#include "Streams.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

namespace trevisk {

Poly::~Poly()
{
    Poly* follower = next;
    while (follower) {
        Poly* after = follower->next;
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

void Poly::sortVertices()
{
    const int n = vertexCount();
    const Vec3 normal = plane.normal;
    Vec3 centre;
    for (const MapVertex& v : vertices)
        centre = centre + v.position;
    centre = centre / static_cast<double>(n);

    for (int i = 0; i < n - 2; ++i) {
        Vec3 a = vertices[i].position - centre;
        a.normalize();
        Plane side;
        side.fromPoints(vertices[i].position, centre, centre + normal);
        double best = -1.0;
        int chosen = -1;
        for (int j = i + 1; j < n; ++j) {
            if (side.classifyPoint(vertices[j].position) == BACK)
                continue;
            Vec3 b = vertices[j].position - centre;
            b.normalize();
            double angle = dot(a, b);
            if (angle > best) {
                best = angle;
                chosen = j;
            }
        }
        if (chosen < 0) {
            std::cout << "Error: Degenerate polygon!" << std::endl;
            throw DegeneratePolygon{};
        }
        std::swap(vertices[chosen], vertices[i + 1]);
    }

    Plane before = plane;
    calculatePlane();
    if (dot(plane.normal, before.normal) < 0.0) {
        std::reverse(vertices.begin(), vertices.end());
        calculatePlane();
    }
}

namespace {

int* shortPolygonCount = nullptr;

} // namespace

void reportShortPolygon()
{
    if (shortPolygonCount)
        ++*shortPolygonCount;
    else
        std::cout << "Polygon has less than 3 vertices!" << std::endl;
}

ShortPolygonCount::ShortPolygonCount(int& count) : previous_(shortPolygonCount)
{
    shortPolygonCount = &count;
}

ShortPolygonCount::~ShortPolygonCount()
{
    shortPolygonCount = previous_;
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
        const Vec3& b = vertices[(i + 1) % n].position;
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

// Shifts one coordinate of every corner by a whole number when none of them
// lies inside (-1, 1), keeping the numbers small.
template <typename Get>
void shiftCoordinate(VertexList& corners, Get get)
{
    if (corners.empty())
        return;
    for (MapVertex& c : corners)
        if (get(c) > -1.0 && get(c) < 1.0)
            return;
    double k = wholeTowardZero(get(corners[0]));
    for (MapVertex& c : corners)
        if (std::fabs(k) > std::fabs(get(c)))
            k = wholeTowardZero(get(c));
    for (MapVertex& c : corners)
        get(c) -= k;
}

} // namespace

namespace {

bool inFloatRange(double value)
{
    return std::fabs(value) <= double(FLT_MAX);
} // false for NaN too

} // namespace

bool Poly::computeTexCoords(int width, int height, const Plane axes[2], const double scales[2])
{
    const double w = width, h = height;
    bool inRange = true;
    for (MapVertex& c : vertices) {
        c.u = dot(axes[0].normal, c.position) / w / scales[0] + axes[0].d / w;
        c.v = dot(axes[1].normal, c.position) / h / scales[1] + axes[1].d / h;
        inRange = inRange && inFloatRange(c.u) && inFloatRange(c.v);
    }
    shiftCoordinate(vertices, [](MapVertex& c) -> double& { return c.u; });
    shiftCoordinate(vertices, [](MapVertex& c) -> double& { return c.v; });
    for (const MapVertex& c : vertices)
        inRange = inRange && inFloatRange(c.u) && inFloatRange(c.v);
    return inRange;
}

bool Poly::cornersFitFloats() const
{
    for (const MapVertex& c : vertices)
        if (!inFloatRange(c.position.x) || !inFloatRange(c.position.y) ||
            !inFloatRange(c.position.z))
            return false;
    return true;
}

bool Poly::planeFitsFloats() const
{
    // A polygon of fewer than three corners is not written, nor its plane.
    return !writable() || (inFloatRange(plane.normal.x) && inFloatRange(plane.normal.y) &&
                           inFloatRange(plane.normal.z) && inFloatRange(plane.d));
}

PolyClass Poly::classifyPoly(const Poly& poly) const
{
    return classifyAgainst(plane, poly);
}

void Poly::splitPoly(const Poly& poly, Poly*& front, Poly*& back) const
{
    splitBy(plane, poly, front, back);
}

Poly* Poly::clipToList(const Poly& poly, bool clipOnPlane) const
{
    std::vector<Plane> planes;
    for (const Poly* p = this; p; p = p->next)
        planes.push_back(p->plane);
    return clipToPlanes(planes.data(), planes.size(), poly, clipOnPlane);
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

// Numbers in their %g form, formatted once for the level file and the dump.
template <std::size_t N>
struct Formatted {
    explicit Formatted(const double (&values)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            length[i] = formatG6(values[i], text[i]);
    }
    std::string_view operator[](std::size_t i) const { return {text[i], length[i]}; }
    char text[N][32];
    std::size_t length[N];
};

} // namespace

void Poly::write(OutputFile* binary, OutputFile* level, OutputFile* dump) const
{
    for (const Poly* p = this; p; p = p->next) {
        const bool toLevel = binary && level && p->writable();
        if (!toLevel && !dump)
            continue;
        const double planeValues[4] = {p->plane.normal.x, p->plane.normal.y, p->plane.normal.z,
                                       p->plane.d};
        const Formatted<4> planeText(planeValues);
        if (toLevel) {
            putU32(*binary, p->textureId);
            for (double value : planeValues)
                putF64(*binary, value);
            *level << "//TextureID" << crlf << p->textureId << crlf;
            *level << "//Polygon Plane" << crlf << planeText[0] << ' ' << planeText[1] << ' '
                   << planeText[2] << ' ' << planeText[3] << crlf;
            putU32(*binary, static_cast<std::uint32_t>(p->vertexCount()));
            *level << "//Number of Vertices" << crlf << p->vertexCount() << crlf << "//Vertices"
                   << crlf;
        }
        if (dump) {
            *dump << crlf << "tID = " << p->textureId << crlf;
            *dump << "plane = " << planeText[0] << "x + " << planeText[1] << "y + " << planeText[2]
                  << "z + " << planeText[3] << " = 0" << crlf;
        }
        for (const MapVertex& c : p->vertices) {
            const double values[5] = {c.position.x, c.position.y, c.position.z, c.u, c.v};
            const Formatted<5> text(values);
            if (toLevel) {
                for (double value : values)
                    putF64(*binary, value);
                *level << text[0] << ' ' << text[1] << ' ' << text[2] << ' ' << text[3] << ' '
                       << text[4] << crlf;
            }
            if (dump)
                *dump << text[0] << ", " << text[1] << ", " << text[2] << " [" << text[3] << ", "
                      << text[4] << "]" << crlf;
        }
    }
}

} // namespace trevisk
