// The records a level file is read into: vertices, polygons (also used for
// the triangles made from them), entity properties, entities and level
// texture references. Plain data; World owns every array they point to.
#pragma once

#include "core/Vector3.h"

// Buffer sizes of the level file's text items (names and property texts),
// terminating zero included.
constexpr int kNameSize = 20;
constexpr int kPropertySize = 50;

struct Vertex {
    float x, y, z;        // position, engine axes (Y up)
    float u, v;           // texture coordinates in texture repeats
    float r, g, b;        // baked light colour
    unsigned char pulseA; // lit by a light of "Type" 1 (slow pulse)
    unsigned char pulseB; // lit by a light of "Type" 2 (fast pulse)
};

// A polygon as read from the file, and also each triangle of its fan.
struct Polygon {
    int textureIndex = 0;
    float plane[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // a x + b y + c z + d = 0
    Vector3 normal{0.0f, 0.0f, 0.0f};          // triangles: (a, b, c)
    int vertexCount = 0;
    Vertex* vertices = nullptr;
    int indexCount = 0;
    int* indices = nullptr;   // polygons as read: the fan indices
    Polygon* next = nullptr;  // follower in the world polygon list
    int triangleId = 0;       // position among its entity's triangles
    unsigned char inNode = 0; // scratch flag of the octree build
    // Pass mark: equal to World::visitStamp when the current drawing, move or
    // trace pass has handled the triangle (see World::beginVisitPass).
    unsigned int visited = 0;
    float planeD = 0.0f;
};

struct EntityProperty {
    char key[kPropertySize];
    char value[kPropertySize]; // the whole value line with its '\n', cut to 49 characters
};

struct Entity {
    char className[kNameSize] = {};
    int propertyCount = 0;
    EntityProperty* properties = nullptr;
    int polygonCount = 0;
    Polygon* polygons = nullptr;      // after loading: the entity's triangles
    Vector3 origin{0.0f, 0.0f, 0.0f}; // engine axes; (0, 0, 0) without "origin"
    // Storage of the triangles' vertex blocks: triangle i uses entries 3i .. 3i + 2.
    Vertex* triangleVertices = nullptr;
};

struct TextureRef {
    char name[kNameSize] = {};
    unsigned int glTexture = 0;
};
