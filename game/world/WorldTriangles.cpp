// Stages 12, 13 and 16 of a level load: every entity's polygons split into
// fan triangles (each with its own three vertices), the pulse flags cleared,
// and the world polygon list of the "worldspawn" entities.
#include "world/World.h"

#include <cstring>
#include <ostream>

#include "core/DebugLog.h"
#include "core/ProgressWindow.h"

// Replaces the entity's polygons with fan triangles in two passes: the first counts them so each
// array is allocated once, the second fills them. A polygon of n vertices gives n - 2 triangles
// and one of fewer than three gives none, so a quad and a pentagon give 5 triangles and 15
// vertices.
void World::makeTriangles(Entity& entity)
{
    const int p = entity.polygonCount;
    int t = 0;
    for (int j = 0; j < p; ++j) {
        // With no polygons neither loop runs, so p is never a zero divisor here or below.
        ProgressWindow::setProgress(j * 100 / p);
        const Polygon& polygon = entity.polygons[j];
        if (polygon.vertexCount > 2)
            t += polygon.vertexCount - 2;
    }

    Polygon* triangles = new Polygon[t];
    // Triangle i owns the three vertex slots starting at 3 * i, so no vertex is shared between
    // triangles.
    Vertex* blocks = new Vertex[static_cast<size_t>(t) * 3];
    ProgressWindow::setTask("Creating Triangles");
    int next = 0;
    for (int j = 0; j < p; ++j) {
        ProgressWindow::setProgress(j * 100 / p);
        const Polygon& polygon = entity.polygons[j];
        // Fan about vertex 0: a pentagon gives (0,1,2), (0,2,3) and (0,3,4).
        for (int k = 1; k + 1 < polygon.vertexCount; ++k) {
            Polygon& triangle = triangles[next];
            triangle.textureIndex = polygon.textureIndex;
            std::memcpy(triangle.plane, polygon.plane, sizeof triangle.plane);
            triangle.normal = Vector3(polygon.plane[0], polygon.plane[1], polygon.plane[2]);
            triangle.planeD = polygon.plane[3];
            triangle.vertexCount = 3;
            triangle.indexCount = 3;
            triangle.triangleId = next;
            triangle.vertices = blocks + static_cast<size_t>(next) * 3;
            const int fan[3] = {0, k, k + 1};
            for (int c = 0; c < 3; ++c) {
                Vertex v = polygon.vertices[fan[c]];
                // Colours start at zero; every other vertex field is copied from the polygon.
                v.r = v.g = v.b = 0.0f;
                triangle.vertices[c] = v;
            }
            ++next;
        }
    }
    g_debugLog << entity.className << "'s " << p << " Polygons split into " << t << " Triangles"
               << std::endl;

    // The triangles hold their own vertex copies, so the old arrays can go; the entity keeps both
    // new ones.
    for (int j = 0; j < p; ++j)
        delete[] entity.polygons[j].vertices;
    delete[] entity.polygons;
    entity.polygons = triangles;
    entity.polygonCount = t;
    entity.triangleVertices = blocks;
}

void World::clearPulseFlags()
{
    // Reads three vertices per triangle, so it needs the world's polygons split into triangles
    // first.
    Polygon* triangles = worldTriangles();
    for (int i = 0, n = worldTriangleCount(); i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            triangles[i].vertices[c].pulseA = 0;
            triangles[i].vertices[c].pulseB = 0;
        }
    }
}

void World::buildPolygonList()
{
    for (int i = 0; i < entityCount; ++i) {
        Entity& e = entities[i];
        // Only an exact class name of worldspawn counts; several such entities all append to the
        // one list.
        if (std::strcmp(e.className, "worldspawn") != 0)
            continue;
        ProgressWindow::setTask("Initialize Linked List");
        const int t = e.polygonCount;
        for (int j = 0; j < t; ++j) {
            ProgressWindow::setProgress(j * 100 / t);
            polygonListTail = appendPolygon(polygonListTail, &e.polygons[j]);
            // The first append to an empty list also sets the head.
            if (!polygonListHead)
                polygonListHead = polygonListTail;
        }
    }
    g_debugLog << "All Polygons initialized into Linked List" << std::endl;
}

Polygon* World::appendPolygon(Polygon* tail, const Polygon* source)
{
    Polygon* polygon = new Polygon;
    polygon->textureIndex = source->textureIndex;
    std::memcpy(polygon->plane, source->plane, sizeof polygon->plane);
    polygon->normal = source->normal;
    polygon->vertexCount = source->vertexCount;
    polygon->triangleId = source->triangleId;
    polygon->planeD = source->planeD;
    // Shares the source's vertex array rather than copying it, so the list must not outlive the
    // entity's triangles.
    polygon->vertices = source->vertices;
    polygon->next = nullptr;
    if (tail)
        tail->next = polygon;
    return polygon;
}
