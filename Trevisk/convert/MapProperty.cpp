// MapProperty: list handling and the property records of the level writer.
#include "MapProperty.h"

#include "Streams.h"

namespace trevisk {

MapProperty::~MapProperty()
{
    // Each follower is unlinked before it is deleted, so its own destructor finds no followers and
    // the list is freed in this loop rather than by one nested destructor call per property.
    MapProperty* follower = next;
    while (follower) {
        MapProperty* after = follower->next;
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

bool isItemLine(const std::string& text)
{
    // For example, "origin" passes, while "", "/x" or "a\nb" fail.
    return !text.empty() && text[0] != '/' && text.find_first_of("\r\n") == std::string::npos;
}

bool MapProperty::writable() const
{
    return isItemLine(name) && isItemLine(value);
}

int MapProperty::writableCount() const
{
    int n = 0;
    for (const MapProperty* p = this; p; p = p->next)
        if (p->writable())
            ++n;
    return n;
}

int MapProperty::count() const
{
    int n = 0;
    for (const MapProperty* p = this; p; p = p->next)
        ++n;
    return n;
}

void MapProperty::write(OutputFile& binary, OutputFile& level) const
{
    for (const MapProperty* p = this; p; p = p->next) {
        // Both streams skip the same properties, so each gets writableCount() name and value
        // pairs.
        if (!p->writable())
            continue;
        putText(binary, p->name);
        putText(binary, p->value);
        level << "//Property name" << crlf << p->name << crlf;
        level << "//Property value" << crlf << p->value << crlf;
    }
}

} // namespace trevisk
