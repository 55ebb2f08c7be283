// MapEntity: list handling, the entity records of the level file and twin,
// and the readable dump "Debug.txt".
#include "MapEntity.h"

#include "MapProperty.h"
#include "Poly.h"
#include "Streams.h"

namespace trevisk {

// Frees the properties, the polygons and then every follower in a loop; each follower's next is
// cleared before it is deleted, so that its own destructor frees only itself and no entity is
// freed twice.
MapEntity::~MapEntity()
{
    delete properties;
    delete polys;
    MapEntity* follower = next;
    while (follower) {
        MapEntity* after = follower->next;
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

bool MapEntity::writable() const
{
    return properties && isItemLine(properties->value);
}

int MapEntity::writableCount() const
{
    int n = 0;
    for (const MapEntity* e = this; e; e = e->next)
        if (e->writable())
            ++n;
    return n;
}

int MapEntity::count() const
{
    int n = 0;
    for (const MapEntity* e = this; e; e = e->next)
        ++n;
    return n;
}

// Each entity in turn goes to the dump, when given, with every property; it goes to the level file
// and its twin only when both are given and it is writable, as its class name, its property count
// and records, and its polygon count.
void MapEntity::write(OutputFile* binary, OutputFile* level, OutputFile* dump) const
{
    for (const MapEntity* e = this; e; e = e->next) {
        const bool toLevel = binary && level && e->writable();
        if (dump) {
            *dump << "{" << crlf;
            for (const MapProperty* p = e->properties; p; p = p->next)
                *dump << p->name << " = " << p->value << crlf;
        }
        if (toLevel) {
            putText(*binary, e->properties->value);
            *level << "//Entities:----------------------" << crlf << "//Entity Class Name" << crlf
                   << e->properties->value << crlf;
            const MapProperty* rest = e->properties->next;
            // The class name is not counted: k is the writable properties after it, 0 when it
            // stands alone.
            std::uint32_t k = rest ? static_cast<std::uint32_t>(rest->writableCount()) : 0;
            putU32(*binary, k);
            *level << "//Number of Properties" << crlf << k << crlf;
            if (rest)
                rest->write(*binary, *level);
            // The count made by the parser at the entity's closing brace is used when set;
            // otherwise the polygons are counted here.
            int count = e->writablePolys >= 0 ? e->writablePolys
                        : e->polys            ? e->polys->writableCount()
                                              : 0;
            std::uint32_t p = static_cast<std::uint32_t>(count);
            putU32(*binary, p);
            *level << "//Number of Polygons" << crlf << p << crlf;
        }
        // The polygons of an entity that is not written still reach the dump, with null level
        // files.
        if (e->polys)
            e->polys->write(toLevel ? binary : nullptr, toLevel ? level : nullptr, dump);
        if (dump)
            *dump << "}" << crlf;
    }
}

void MapEntity::writeDump(OutputFile& dump) const
{
    write(nullptr, nullptr, &dump);
}

} // namespace trevisk
