// MeshBuilder: box and diamond parts, atlas texture coordinates and key frames.
#include "MeshBuilder.h"

#include <cmath>
#include <cstdio>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979;

Transform rotation(double degrees, int axis)
{
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    Transform t;
    if (axis == 0)
        t.r = {1, 0, 0, 0, c, -s, 0, s, c};
    else if (axis == 1)
        t.r = {c, 0, s, 0, 1, 0, -s, 0, c};
    else
        t.r = {c, -s, 0, s, c, 0, 0, 0, 1};
    return t;
}

// Corner (ix, iy, iz) of a box is point ix + 2 iy + 4 iz. Each face lists
// its corners counter-clockwise seen from outside, from the bottom left of
// its picture.
constexpr int kFaces[6][4] = {
    {1, 3, 7, 5}, // front (+x)
    {2, 0, 4, 6}, // back (-x)
    {3, 2, 6, 7}, // left (+y)
    {0, 1, 5, 4}, // right (-y)
    {6, 4, 5, 7}, // top (+z)
    {0, 2, 3, 1}, // bottom (-z)
};

} // namespace

// Standard right-handed rotations about the x, y and z axes.
Transform Transform::rotateX(double degrees)
{
    return rotation(degrees, 0);
}
Transform Transform::rotateY(double degrees)
{
    return rotation(degrees, 1);
}
Transform Transform::rotateZ(double degrees)
{
    return rotation(degrees, 2);
}

Transform Transform::translate(Vec v)
{
    Transform t;
    t.t = v;
    return t;
}

Vec Transform::apply(const Vec& p) const
{
    return {r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + t[0],
            r[3] * p[0] + r[4] * p[1] + r[5] * p[2] + t[1],
            r[6] * p[0] + r[7] * p[1] + r[8] * p[2] + t[2]};
}

Transform Transform::then(const Transform& outer) const
{
    Transform out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.r[i * 3 + j] = outer.r[i * 3] * r[j] + outer.r[i * 3 + 1] * r[3 + j] +
                               outer.r[i * 3 + 2] * r[6 + j];
    out.t = outer.apply(t);
    return out;
}

MeshBuilder::MeshBuilder(int skinSize) : skinSize_(skinSize) {}

void MeshBuilder::faceRect(int cell, int face, int skinSize, int& x0, int& y0, int& x1, int& y1)
{
    const int cellsPerRow = skinSize / kCellPixels;
    const int cx = (cell % cellsPerRow) * kCellPixels, cy = (cell / cellsPerRow) * kCellPixels;
    x0 = cx + (face % 3) * 21 + 1;
    y0 = cy + (face / 3) * 32 + 1;
    x1 = x0 + 19;
    y1 = y0 + 30;
}

Md2TexCoord MeshBuilder::texCoord(double s, double t)
{
    texCoords_.push_back(
        {static_cast<std::int16_t>(std::lround(s)), static_cast<std::int16_t>(std::lround(t))});
    return texCoords_.back();
}

void MeshBuilder::addTriangle(int a, int b, int c, Md2TexCoord, Md2TexCoord, Md2TexCoord)
{
    // The texture coordinates were appended just before, in the order a, b, c.
    const auto n = static_cast<std::uint16_t>(texCoords_.size());
    Md2Triangle tri;
    // Stored (a, c, b): the game draws vertices 0, 2, 1, which is a, b, c.
    tri.vertex[0] = static_cast<std::uint16_t>(a);
    tri.vertex[1] = static_cast<std::uint16_t>(c);
    tri.vertex[2] = static_cast<std::uint16_t>(b);
    tri.texCoord[0] = static_cast<std::uint16_t>(n - 3);
    tri.texCoord[1] = static_cast<std::uint16_t>(n - 1);
    tri.texCoord[2] = static_cast<std::uint16_t>(n - 2);
    triangles_.push_back(tri);
}

void MeshBuilder::addQuad(int a, int b, int c, int d, int cell, int face)
{
    int x0, y0, x1, y1;
    faceRect(cell, face, skinSize_, x0, y0, x1, y1);
    // a bottom left, b bottom right, c top right, d top left; t grows downwards.
    const Md2TexCoord ta = texCoord(x0, y1), tb = texCoord(x1, y1), tc = texCoord(x1, y0);
    addTriangle(a, b, c, ta, tb, tc);
    const Md2TexCoord ta2 = texCoord(x0, y1), tc2 = texCoord(x1, y0), td = texCoord(x0, y0);
    addTriangle(a, c, d, ta2, tc2, td);
}

int MeshBuilder::addBox(Vec min, Vec max, int cell, double topScale)
{
    Part part;
    part.firstVertex = vertexCount_;
    const double cx = (min[0] + max[0]) / 2, cy = (min[1] + max[1]) / 2;
    for (int i = 0; i < 8; ++i) {
        Vec p = {(i & 1) ? max[0] : min[0], (i & 2) ? max[1] : min[1], (i & 4) ? max[2] : min[2]};
        if (i & 4) {
            p[0] = cx + (p[0] - cx) * topScale;
            p[1] = cy + (p[1] - cy) * topScale;
        }
        part.points.push_back(p);
    }
    for (int f = 0; f < 6; ++f) {
        const int* q = kFaces[f];
        addQuad(vertexCount_ + q[0], vertexCount_ + q[1], vertexCount_ + q[2], vertexCount_ + q[3],
                cell, f);
    }
    vertexCount_ += 8;
    parts_.push_back(std::move(part));
    return static_cast<int>(parts_.size()) - 1;
}

int MeshBuilder::addDiamond(double radius, double height, int sides, int cell)
{
    Part part;
    part.firstVertex = vertexCount_;
    part.points.push_back({0, 0, height});
    part.points.push_back({0, 0, -height});
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * kPi * i / sides;
        part.points.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    }
    int x0, y0, x1, y1;
    faceRect(cell, 0, skinSize_, x0, y0, x1, y1);
    for (int i = 0; i < sides; ++i) {
        const int a = vertexCount_ + 2 + i, b = vertexCount_ + 2 + (i + 1) % sides;
        // Upper facet: ring a, ring b, top; lower facet: ring b, ring a, bottom.
        const Md2TexCoord t1 = texCoord(x0, y1), t2 = texCoord(x1, y1),
                          t3 = texCoord((x0 + x1) / 2.0, y0);
        addTriangle(a, b, vertexCount_, t1, t2, t3);
        const Md2TexCoord u1 = texCoord(x1, y0), u2 = texCoord(x0, y0),
                          u3 = texCoord((x0 + x1) / 2.0, y1);
        addTriangle(b, a, vertexCount_ + 1, u1, u2, u3);
    }
    vertexCount_ += 2 + sides;
    parts_.push_back(std::move(part));
    return static_cast<int>(parts_.size()) - 1;
}

Md2Mesh MeshBuilder::build(int frames, const std::function<Transform(int frame, int part)>& pose,
                           const std::string& frameName) const
{
    Md2Mesh mesh;
    mesh.skinWidth = skinSize_;
    mesh.skinHeight = skinSize_;
    mesh.texCoords = texCoords_;
    mesh.triangles = triangles_;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::array<float, 3>> positions;
        for (int p = 0; p < static_cast<int>(parts_.size()); ++p) {
            const Transform t = pose(f, p);
            for (const Vec& v : parts_[p].points) {
                const Vec w = t.apply(v);
                positions.push_back(
                    {static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2])});
            }
        }
        char name[16];
        std::snprintf(name, sizeof name, "%s%03d", frameName.substr(0, 8).c_str(), f);
        mesh.frames.push_back(makeFrame(name, positions));
    }
    return mesh;
}

} // namespace content
