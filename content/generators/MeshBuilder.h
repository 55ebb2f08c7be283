// MeshBuilder: low-polygon meshes made of boxes (optionally tapered) and
// double pyramids, each mapped onto one 64 x 64 cell of a skin atlas, and
// key-framed by giving every part a transform per frame. The result is an
// MD2 mesh for the Md2Writer.
//
// Mesh axes are the MD2 ones the game draws with: x forward, y to the
// left, z up. Triangles are stored so that the game's drawing order (0, 2, 1)
// runs counter-clockwise seen from outside.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Md2Writer.h"

namespace content {

using Vec = std::array<double, 3>;

// A rotation (3 x 3, row-major) and a translation.
struct Transform {
    std::array<double, 9> r = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec t = {0, 0, 0};

    static Transform translate(Vec v);
    static Transform rotateX(double degrees);     // roll: about the forward axis
    static Transform rotateY(double degrees);     // pitch: positive turns +x towards -z... see .cpp
    static Transform rotateZ(double degrees);     // yaw
    Transform then(const Transform& outer) const; // outer applied after this one
    Vec apply(const Vec& p) const;
};

inline constexpr int kCellPixels = 64;

class MeshBuilder {
public:
    // skinSize: the skin's width and height in pixels (a multiple of 64).
    explicit MeshBuilder(int skinSize);

    // A box from `min` to `max` in the part's own axes; `topScale` narrows
    // the top face (1 for a plain box). Returns the part's index.
    int addBox(Vec min, Vec max, int cell, double topScale = 1.0);
    // A double pyramid (a gem): `radius` around the z axis, tips at +-height.
    int addDiamond(double radius, double height, int sides, int cell);

    // Builds `frames` key frames; pose(frame, part) gives the part's
    // transform in that frame.
    Md2Mesh build(int frames, const std::function<Transform(int frame, int part)>& pose,
                  const std::string& frameName) const;

    int partCount() const { return static_cast<int>(parts_.size()); }

    // Where a box face lands in its cell (pixels inside the skin): faces
    // 0 front, 1 back, 2 left, 3 right, 4 top, 5 bottom.
    static void faceRect(int cell, int face, int skinSize, int& x0, int& y0, int& x1, int& y1);

private:
    struct Part {
        std::vector<Vec> points;
        int firstVertex = 0;
    };
    void addQuad(int a, int b, int c, int d, int cell, int face);
    void addTriangle(int a, int b, int c, Md2TexCoord ta, Md2TexCoord tb, Md2TexCoord tc);
    Md2TexCoord texCoord(double s, double t);

    int skinSize_;
    int vertexCount_ = 0;
    std::vector<Part> parts_;
    std::vector<Md2TexCoord> texCoords_;
    std::vector<Md2Triangle> triangles_;
};

} // namespace content
