// Face: the face list, and a brush's polygons from the corners its face
// planes meet at.
#include "Face.h"

#include "Poly.h"

namespace trevisk {

Face::~Face()
{
    // Each follower is unlinked before it is deleted, so its own destructor finds no next and
    // deleting the list recurses only one level, however long it is.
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

Poly* createPolys(const Face* faces)
{
    PolyScratch scratch;
    return createPolys(faces, scratch);
}

Poly* createPolys(const Face* faces, PolyScratch& scratch)
{
    // The list's planes are gathered by pointer, so index i in `planes`, `corners` and `polys` is
    // the same face i.
    std::vector<const Plane*>& planes = scratch.planes;
    planes.clear();
    for (const Face* f = faces; f; f = f->next)
        planes.push_back(&f->plane);
    const std::size_t n = planes.size();
    std::vector<CornerTriple>& corners = scratch.corners;
    // An empty list clears `corners` so the scratch still holds this brush's corners (none) and
    // gives no polygons.
    if (n == 0) {
        corners.clear();
        return nullptr;
    }
    findCorners(planes, corners);

    std::vector<Poly*>& polys = scratch.polys;
    polys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        polys[i] = new Poly;
        if (i > 0)
            polys[i - 1]->next = polys[i];
    }
    // Each corner goes to its three faces: one where faces 0, 2 and 5 meet is added to polys[0],
    // polys[2] and polys[5].
    for (const CornerTriple& c : corners) {
        MapVertex corner;
        corner.position = c.position;
        polys[c.i]->addVertex(corner);
        polys[c.j]->addVertex(corner);
        polys[c.k]->addVertex(corner);
    }
    return polys[0];
}

} // namespace trevisk
