// Face: the face list and the corner finding that makes a brush's polygons.
#include "face.h"

#include "poly.h"

#include <vector>

namespace trevisk {

// Each follower's next is cleared before deleting it, so its own destructor does not walk the rest
// of the list; a long list is freed in a loop rather than by deep recursion.
Face::~Face()
{
    Face* follower = next;
    while (follower) {
        Face* after = follower->next;
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

int Face::count() const
{
    int n = 0;
    for (const Face* f = this; f; f = f->next)
        ++n;
    return n;
}

// There is one Poly per face, linked in face order. Each triple of planes that meets in a point
// lying on or behind every plane adds that point to all three faces' polygons. For a cube's six
// faces, each of the eight corners adds to three faces, so each face ends up with four vertices.
Poly* createPolys(const Face* faces)
{
    std::vector<const Face*> list;
    for (const Face* f = faces; f; f = f->next)
        list.push_back(f);
    const std::size_t n = list.size();
    if (n == 0)
        return nullptr;

    std::vector<Poly*> polys(n);
    for (std::size_t i = 0; i < n; ++i) {
        polys[i] = new Poly;
        if (i > 0)
            polys[i - 1]->next = polys[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                MapVertex corner;
                if (!list[i]->plane.intersect3(list[j]->plane, list[k]->plane, corner.position))
                    continue;
                bool inside = true;
                for (const Face* f : list)
                    if (f->plane.classifyPoint(corner.position) == FRONT) {
                        inside = false;
                        break;
                    }
                if (!inside)
                    continue;
                polys[i]->addVertex(corner);
                polys[j]->addVertex(corner);
                polys[k]->addVertex(corner);
            }
    return polys[0];
}

} // namespace trevisk
