// MapParser: tokens, the grammar of entities, properties, brushes and faces,
// the WAD3 texture lookup of each face, and the summary lines.
#include "MapParser.h"

#include "Brush.h"
#include "Face.h"
#include "FaceCorners.h"
#include "MapEntity.h"
#include "MapNumber.h"
#include "MapProperty.h"
#include "Poly.h"
#include "TextureEntry.h"
#include "Wad.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>

namespace trevisk {
namespace {

// Rejects a plane built from a face's points or texture axis when any of its four numbers is
// infinite or NaN.
bool finitePlane(const Plane& p)
{
    return std::isfinite(p.normal.x) && std::isfinite(p.normal.y) && std::isfinite(p.normal.z) &&
           std::isfinite(p.d);
}

// std::endl flushes each line as it is said.
void say(const std::string& line)
{
    std::cout << line << std::endl;
}

} // namespace

MapParser::~MapParser()
{
    releaseAll();
}

// wadBases, wadSizes and wadPaths are parallel by index; each mapping is undone with the base and
// size it was mapped with, and wadCount drops to 0 with them.
void MapParser::releaseWads()
{
    for (std::size_t i = 0; i < wadBases.size(); ++i)
        unmapWad(wadBases[i], wadSizes[i]);
    wadBases.clear();
    wadSizes.clear();
    wadPaths.clear();
    wadCount = 0;
}

// Undoes everything a parse holds: the WAD mappings, the texture name cache, the texture list
// still owned here (null once handed to the caller) and the open map file.
void MapParser::releaseAll()
{
    releaseWads();
    forgetTextures();
    delete textures;
    textures = nullptr;
    mapFile.close();
}

void MapParser::forgetTextures()
{
    knownTextures.clear();
    lastTexture = nullptr;
}

// Looks at the next byte without taking it: it is stepped back so that the next getToken or
// getQuotedString reads it. The end of the file gives byte 0 with kOk, which each caller's choice
// of byte then reports as unexpected; tokenStart is set so that the message names its line.
int MapParser::peek(std::uint8_t& byte)
{
    tokenStart = mapFile.offset();
    switch (mapFile.read(byte)) {
    case MapFileReader::kError:
        return kError;
    case MapFileReader::kEnd:
        byte = 0;
        return kOk;
    case MapFileReader::kByte:
        mapFile.unread();
        return kOk;
    }
    return kError;
}

// Reads a token into `token`, NUL-terminated. It ends at a blank or line feed, which is taken, or
// after kMaxToken bytes, when the next byte begins the next token, so `token` needs kMaxToken + 1
// bytes. A carriage return stores NUL: for "ab\r\n" the bytes 'a', 'b' and NUL are stored and the
// text reads "ab". At the end of the file or on a read error, the bytes taken so far are kept and
// kEnd or kError is returned.
int MapParser::getToken()
{
    // The text is what lies before the first NUL, so only the position
    // after the last byte taken needs clearing.
    tokenStart = mapFile.offset();
    int taken = 0;
    for (;;) {
        // The bytes already in memory are scanned in place, with the same
        // result as reading them one by one.
        std::size_t available = 0;
        const std::uint8_t* bytes = mapFile.buffered(available);
        for (std::size_t i = 0; i < available; ++i) {
            const std::uint8_t b = bytes[i];
            if (b == ' ' || b == '\n') {
                token[taken] = '\0';
                mapFile.skip(i + 1); // the blank or line feed is consumed
                return kOk;
            }
            if (taken == kMaxToken) {
                token[taken] = '\0';
                mapFile.skip(i); // the token is full: this byte begins the next
                return kOk;
            }
            // A carriage return takes a position and stores nothing, so the
            // token's text ends there.
            token[taken++] = b == '\r' ? '\0' : static_cast<char>(b);
        }
        // Everything in memory belongs to the token: reading one more byte fills the buffer again,
        // and stepping back over it lets the next round scan it in place.
        mapFile.skip(available);
        // The next byte, read into memory with those after it.
        std::uint8_t next;
        switch (mapFile.read(next)) {
        case MapFileReader::kError:
            token[taken] = '\0';
            return kError;
        case MapFileReader::kEnd:
            token[taken] = '\0';
            return kEnd;
        case MapFileReader::kByte:
            mapFile.unread();
            break;
        }
    }
}

// Reads a quoted text into `token`. The first byte is taken as the opening quote whatever it is;
// callers look for '"' only before the name.
int MapParser::getQuotedString()
{
    tokenStart = mapFile.offset();
    token[0] = '\0';
    std::uint8_t b;
    switch (mapFile.read(b)) { // the opening quote, not checked
    case MapFileReader::kError:
        return kError;
    case MapFileReader::kEnd:
        return kEnd;
    case MapFileReader::kByte:
        break;
    }
    int taken = 0;
    for (;;) {
        switch (mapFile.read(b)) {
        case MapFileReader::kError:
            return kError;
        case MapFileReader::kEnd:
            return kEnd;
        case MapFileReader::kByte:
            break;
        }
        if (b == '"')
            break;
        // The text is full: the byte that does not fit is stepped back and the text so far
        // returned. Only the first cut's start is kept, for cutTextNote.
        if (taken == kMaxToken) {
            if (!textCut) {
                textCut = true;
                cutStart = tokenStart;
            }
            mapFile.unread();
            return kOk;
        }
        token[taken++] = static_cast<char>(b);
        token[taken] = '\0';
    }
    // Drop what follows the closing quote up to a blank or a line feed.
    for (;;) {
        switch (mapFile.read(b)) {
        case MapFileReader::kError:
            return kError;
        case MapFileReader::kEnd:
            return kEnd;
        case MapFileReader::kByte:
            break;
        }
        // For "key"x followed by a blank, the text is key; the x and the blank are taken too.
        if (b == ' ' || b == '\n')
            return kOk;
    }
}

// Parses the whole map into an entity list that replaces *entitiesOut. On failure the list read so
// far is freed through its head, which owns its followers, and false is returned.
bool MapParser::parseMap(const char* path, MapEntity** entitiesOut, TextureEntry** texturesOut)
{
    if (!path || !entitiesOut)
        return false;
    delete *entitiesOut;
    *entitiesOut = nullptr;
    releaseAll();
    entityCount = polygonCount = textureCount = 0;
    entityNumber = brushNumber = 0;
    textCut = false;
    mapPath = path;
    mappedWads.clear();

    if (!mapFile.open(path))
        return false;

    MapEntity* head = nullptr;
    MapEntity* tail = nullptr;
    // An exception, such as the WAD error passed on by mapWad, frees what was read and is thrown
    // on.
    try {
        for (;;) {
            MapEntity* entity = nullptr;
            int status = parseEntity(&entity);
            if (status == kEnd)
                break;
            if (status != kOk) {
                delete head;
                releaseAll();
                return false;
            }
            if (tail)
                tail->next = entity;
            else
                head = entity;
            tail = entity;
        }
    } catch (...) {
        delete head;
        releaseAll();
        throw;
    }

    std::cout << "Entities:\t" << entityCount << std::endl;
    std::cout << "Polygons:\t" << polygonCount << std::endl;
    std::cout << "Textures:\t" << textureCount << std::endl;
    // On success the WADs are unmapped and the name cache cleared, as they serve only the parse.
    // The texture list goes to the caller or is freed, and textures is nulled so that releaseAll
    // does not free it again.
    releaseWads();
    forgetTextures();
    mapFile.close();
    *entitiesOut = head;
    if (texturesOut)
        *texturesOut = textures;
    else
        delete textures;
    textures = nullptr;
    return true;
}

// Reads one entity from its "{" to its "}". peek chooses among a property, a brush and the end
// without taking the byte, and each reader then takes its own tokens. A clean end of the file
// before "{" gives kEnd.
int MapParser::parseEntity(MapEntity** out)
{
    delete *out;
    *out = nullptr;
    int status = getToken();
    if (status == kEnd)
        return kEnd;
    if (status != kOk)
        return kError;
    if (std::strcmp(token, "{") != 0)
        return failAtToken(std::string("Expected:\t{\nFound:\t") + token);

    ++entityNumber;
    brushNumber = 0;
    auto entity = std::make_unique<MapEntity>();
    BrushUnion brushes; // the entity's brushes, joined as they are read
    MapProperty* lastProperty = nullptr;
    for (bool body = true; body;) {
        std::uint8_t next;
        if (peek(next) != kOk) {
            say("File read error!");
            return kError;
        }
        switch (next) {
        case '"': {
            MapProperty* property = nullptr;
            if (parseProperty(&property) != kOk) {
                say("Error parsing property!");
                return kError;
            }
            if (!property)
                break; // the version pair is not stored
            if (lastProperty)
                lastProperty->next = property;
            else
                entity->properties = property;
            lastProperty = property;
            break;
        }
        case '{': {
            Brush* brush = nullptr;
            if (parseBrush(&brush) != kOk) {
                say("Error parsing brush!");
                return kError;
            }
            // The brush's polygons go to the union, and its pointer is cleared before the brush is
            // freed at the end of this case.
            std::unique_ptr<Brush> read(brush);
            brushes.add(read->min, read->max, read->polys);
            read->polys = nullptr;
            break;
        }
        // The union yields the entity's polygons and how many of them are writable; only entities
        // the level file carries count in the summary.
        case '}': {
            int writablePolys = 0;
            if (!brushes.empty())
                entity->polys = brushes.finish(&writablePolys);
            // checkWritable fails only for an unwritable first entity; any other unwritable entity
            // is kept, for the dump, with a warning.
            if (!checkWritable(*entity))
                return kError;
            if (entity->writable()) {
                ++entityCount;
                entity->writablePolys = writablePolys;
                polygonCount += entity->writablePolys;
            }
            body = false;
            break;
        }
        default:
            return failAtToken(std::string("Expected:\t\", {, or }\nFound:\t") +
                               static_cast<char>(next));
        }
    }
    // peek only looked at the "}"; this takes it with the blank or line feed after it. A "}" with
    // nothing after it at the file's end reads as kEnd and fails here.
    if (getToken() != kOk)
        return failAtToken("Error reading entity!");
    *out = entity.release();
    return kOk;
}

// Reads a "name" "value" pair. The mapversion pair is checked ("220" only) and not stored: it
// gives a null property with kOk.
int MapParser::parseProperty(MapProperty** out)
{
    delete *out;
    *out = nullptr;
    if (getQuotedString() != kOk)
        return failAtToken("Error reading property name!");
    std::string key = token;
    if (getQuotedString() != kOk)
        return failAtToken("Error reading value of " + key + "!");
    if (key == "mapversion") {
        if (std::strcmp(token, "220") != 0) {
            say("Wrong map version!");
            return kError;
        }
        return kOk;
    }
    auto property = std::make_unique<MapProperty>();
    property->setName(key);
    property->setValue(token);
    if (key == "wad") {
        // Every ";" ends a piece, and so does the end of the value.
        const std::string& value = property->value;
        // For "a.wad;b.wad" the pieces are "a.wad" and "b.wad"; a trailing ";" makes an empty last
        // piece, which is mapped too.
        std::size_t start = 0;
        for (;;) {
            std::size_t cut = value.find(';', start);
            mapWad(value.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            if (cut == std::string::npos)
                break;
            start = cut + 1;
        }
    }
    *out = property.release();
    return kOk;
}

// All four vectors are reserved before the mapping, so that the push_backs after it need no
// allocation and cannot throw with the mapping left unrecorded. A WAD error gets the piece's path
// and is thrown on.
void MapParser::mapWad(const std::string& piece)
{
    const std::uint8_t* base = nullptr;
    std::uint32_t size = 0;
    wadBases.reserve(wadBases.size() + 1);
    wadSizes.reserve(wadSizes.size() + 1);
    wadPaths.reserve(wadPaths.size() + 1);
    FileId file;
    mappedWads.reserve(mappedWads.size() + 1);
    try {
        mapWadFile(piece, &base, &size, &file);
    } catch (CWADException& e) {
        e.path = piece;
        throw;
    }
    mappedWads.push_back({piece, file});
    wadBases.push_back(base);
    wadSizes.push_back(size);
    wadPaths.push_back(piece);
    ++wadCount;
}

void MapParser::sayBrushLocation() const
{
    std::cout << "In entity " << entityNumber << ", brush " << brushNumber
              << ", which starts on line " << lineOf(brushStart) << " of the map." << std::endl;
}

// After the end of the file the offset lies past the last byte, so that byte's line is named.
// After a read error no line is named.
void MapParser::sayTokenLocation() const
{
    if (mapFile.endReached()) {
        // The line on which the file's last byte stands.
        std::uint64_t end = mapFile.offset();
        std::cout << "The map ends early, after line " << lineOf(end > 0 ? end - 1 : 0) << "."
                  << std::endl;
    } else if (mapFile.error() == 0) {
        std::cout << "On line " << lineOf(tokenStart) << " of the map." << std::endl;
    }
}

int MapParser::failAtToken(const std::string& line) const
{
    say(line);
    sayTokenLocation();
    return kError;
}

int MapParser::failInBrush(const std::string& line) const
{
    say(line);
    sayBrushLocation();
    return kError;
}

void MapParser::sayUnendedFaceLine() const
{
    // The last token of a face line that ends in a blank is the empty one
    // before the line break, on the same line; without the blank it is the
    // next line's first.
    const std::uint64_t line = lineOf(faceTail - 1);
    // faceTail is the start of the last face line's last token, as readFace or readFacePart set
    // it. When it and the byte before it stand on different lines, that token came from the next
    // line.
    if (lineOf(faceTail) != line)
        std::cout << "Face lines must end with a blank before the line break; line " << line
                  << " does not (see README)." << std::endl;
}

int MapParser::sayBeyondFloats(const char* what) const
{
    return failInBrush(std::string(what) + " beyond the range of the level file's numbers!");
}

// Each call opens the map again and counts line feeds up to offset, so it serves messages only.
std::uint64_t MapParser::lineOf(std::uint64_t offset) const
{
    return lineAtOffset(mapPath, offset);
}

std::string MapParser::mapFailure() const
{
    return mapFile.error() != 0 ? std::strerror(mapFile.error()) : "";
}

// Empty unless getQuotedString cut a text; it names the first cut only.
std::string MapParser::cutTextNote() const
{
    if (!textCut)
        return "";
    return "The quoted text that starts on line " + std::to_string(lineOf(cutStart)) +
           " of the map is longer than " + std::to_string(kMaxToken) +
           " characters and was cut there.";
}

namespace {

// How a text that the level file cannot carry reads in a message.
std::string quoted(const std::string& text)
{
    std::string q = "\"";
    for (char c : text) {
        if (c == '\n')
            q += "\\n";
        else if (c == '\r')
            q += "\\r";
        else
            q += c;
    }
    return q + "\"";
}

} // namespace

// False only when the first entity cannot be written, which ends the parse. An unwritable later
// entity is left out with a warning, and each property after the class name that the level file
// cannot carry is warned about.
bool MapParser::checkWritable(const MapEntity& entity)
{
    if (!entity.writable()) {
        std::string name =
            entity.properties ? quoted(entity.properties->value) : std::string("(none)");
        if (entityNumber == 1) {
            std::cout << "Error: the first entity, which holds the level geometry, has a class "
                         "name the level "
                         "file cannot carry: "
                      << name << std::endl;
            return false;
        }
        std::cout << "Warning: entity " << entityNumber
                  << " left out: the level file cannot carry its class name " << name << std::endl;
        return true;
    }
    for (const MapProperty* p = entity.properties->next; p; p = p->next)
        if (!p->writable())
            std::cout << "Warning: property " << quoted(p->name) << " = " << quoted(p->value)
                      << " of entity " << entityNumber << " (" << entity.properties->value
                      << ") left out: the level file cannot carry it" << std::endl;
    return true;
}

// Reads one brush; brushStart is its "{", for later messages. Faces are read while peek shows "(",
// and "}" ends them. Any other byte is an error, with a note when a face came before it, since an
// unended face line leaves the next line's first token there.
int MapParser::parseBrush(Brush** out)
{
    delete *out;
    *out = nullptr;
    ++brushNumber;
    brushStart = mapFile.offset();
    if (getToken() != kOk)
        return failAtToken("Error reading brush!");
    if (std::strcmp(token, "{") != 0)
        return failAtToken(std::string("Expected:\t{\nFound:\t") + token);
    auto brush = std::make_unique<Brush>();
    // The brush's faces, linked in reading order while it is read.
    FaceList faceList(facePool);
    for (bool body = true; body;) {
        std::uint8_t next;
        if (peek(next) != kOk)
            return failAtToken("Error reading brush!");
        if (next == '(') {
            if (readFace(faceList.add()) != kOk) {
                say("Error parsing face!");
                return kError;
            }
        } else if (next == '}') {
            body = false;
        } else {
            failAtToken(std::string("Expected:\t( or }\nFound:\t") + static_cast<char>(next));
            if (faceList.head())
                sayUnendedFaceLine();
            return kError;
        }
    }
    // Takes the "}" that peek only looked at.
    if (getToken() != kOk)
        return failAtToken("Error reading brush!");

    const Face* faces = faceList.head();
    std::unique_ptr<Poly> polys;
    try {
        // createPolys builds the polygons from the linked faces, reusing polyScratch, whose
        // corners then hold the brush's corner points.
        polys.reset(createPolys(faces, polyScratch));
    } catch (const BrushTooComplex&) {
        return failInBrush("Brush too complex to convert!");
    }
    // Every polygon's corners are among the brush's corner points: when
    // those all fit, no polygon needs checking.
    const std::vector<CornerTriple>& points = polyScratch.corners;
    const bool cornersFit = std::all_of(
        points.begin(), points.end(), [](const CornerTriple& c) { return fitsFloats(c.position); });
    Poly* poly = polys.get();
    // A polygon of fewer than three corners is reported as its plane is
    // computed; the brush's location follows once, after the last of them.
    bool tooFewCorners = false;
    // Faces and polygons are walked in step: the i-th polygon lies on the i-th face's plane and
    // takes its texture.
    for (const Face* face = faces; face && poly; face = face->next, poly = poly->next) {
        poly->plane = face->plane;
        poly->textureId = face->texture->id;
        // The game reads the level file's numbers as floats and refuses a
        // corner that is not a finite one.
        if (!cornersFit && !poly->cornersFitFloats())
            return sayBeyondFloats("Corners");
        tooFewCorners = tooFewCorners || poly->vertexCount() < 3;
        try {
            // A degenerate polygon still ends the parse through the exception, after the brush's
            // location is said.
            poly->sortVertices();
        } catch (const DegeneratePolygon&) {
            sayBrushLocation();
            throw;
        }
        if (!poly->planeFitsFloats())
            return sayBeyondFloats("Plane");
        // The texture's size in pixels turns the face's axes and scales into corner coordinates in
        // texture widths and heights.
        if (!poly->computeTexCoords(static_cast<int>(face->texture->width),
                                    static_cast<int>(face->texture->height), face->texAxis,
                                    face->scale)) {
            return sayBeyondFloats("Texture coordinates");
        }
    }
    if (tooFewCorners)
        sayBrushLocation();
    brush->polys = polys.release();
    brush->computeBounds();
    *out = brush.release();
    return kOk;
}

// The last hit is checked before the map, so a run of faces with one texture costs one comparison
// each. The cache holds only textures found with a usable size, and forgetTextures clears both.
TextureEntry* MapParser::knownTexture(std::string_view name)
{
    if (lastTexture && name == lastTexture->first)
        return lastTexture->second;
    auto known = knownTextures.find(name);
    if (known == knownTextures.end())
        return nullptr;
    lastTexture = &*known;
    return known->second;
}

// Searches the WADs in the order the wad properties listed them, and the first that has the
// texture wins. status is set to 2 before each lookup: 1 means the entry was loaded now and gets
// the next id, 0 that it was in the list already, and anything else that this WAD lacks it.
TextureEntry* MapParser::findTexture(const char* name)
{
    if (name[0] == '\0')
        return nullptr; // an empty name is never found
    auto lookIn = [&](TextureEntry* list, std::size_t wad, int& status) {
        try {
            return list->findOrLoad(name, wadBases[wad], wadSizes[wad], status);
        } catch (CWADException& e) {
            wadBases[wad] = nullptr; // already unmapped by the lookup
            e.path = wadPaths[wad];
            throw;
        }
    };
    // With no list yet, a blank entry stands as the list to search. The entry found becomes the
    // list's head, and its link from the blank is cut before the blank is freed.
    if (!textures) {
        auto blank = std::make_unique<TextureEntry>();
        TextureEntry* found = nullptr;
        for (std::size_t i = 0; i < wadBases.size() && !found; ++i) {
            int status = 2;
            TextureEntry* entry = lookIn(blank.get(), i, status);
            if (status == 1) {
                entry->id = static_cast<std::uint32_t>(textureCount++);
                found = entry;
            }
        }
        blank->next = nullptr;
        textures = found;
        return found;
    }
    for (std::size_t i = 0; i < wadBases.size(); ++i) {
        int status = 2;
        TextureEntry* entry = lookIn(textures, i, status);
        if (status == 1) {
            entry->id = static_cast<std::uint32_t>(textureCount++);
            return entry;
        }
        if (status == 0)
            return entry;
    }
    return nullptr;
}

// Sets token to text as getToken would have stored it. memmove is used because text can point into
// token itself, as a name or last token read token by token does.
void MapParser::setToken(std::string_view text)
{
    std::memmove(token, text.data(), text.size()); // the text may be `token` itself
    token[text.size()] = '\0';
    // A carriage return ends the text, as getToken stores it.
    if (void* cr = std::memchr(token, '\r', text.size()))
        *static_cast<char*>(cr) = '\0';
}

MapParser::FaceList::~FaceList()
{
    // The pool owns each face alone.
    for (std::size_t i = 0; i < used; ++i)
        pool[i]->next = nullptr;
}

// Faces are reused from the pool across brushes: a Face is allocated only when a brush has more
// faces than any before it. Each reused face has its next cleared and is linked after the previous
// one.
Face& MapParser::FaceList::add()
{
    if (used == pool.size())
        pool.push_back(std::make_unique<Face>());
    Face& face = *pool[used];
    face.next = nullptr;
    if (used > 0)
        pool[used - 1]->next = &face;
    ++used;
    return face;
}

// Reads one face into a new Face, which goes to *out only on success.
int MapParser::parseFace(Face** out)
{
    delete *out;
    *out = nullptr;
    auto face = std::make_unique<Face>();
    const int status = readFace(*face);
    if (status == kOk)
        *out = face.release();
    return status;
}

// When the whole line is in memory and reads plainly, the scan fills line, and faceTail becomes
// the offset of the last token's first byte. Otherwise nothing is skipped, so the token-by-token
// reading starts at the same byte.
int MapParser::readFace(Face& face)
{
    // A face line that lies in memory is read in one pass, to the same
    // numbers; any other token by token, each part as it is needed.
    FaceLine line;
    std::size_t available = 0;
    const char* bytes = reinterpret_cast<const char*>(mapFile.buffered(available));
    const std::size_t taken = scanFaceLine(bytes, available, kMaxToken, line);
    if (taken > 0) {
        faceTail = mapFile.offset() + static_cast<std::uint64_t>(line.last.data() - bytes);
        mapFile.skip(taken);
    }
    return buildFace(line, taken == 0, face);
}

// The opening and closing tokens must each be exactly one byte. For "( 1 2 3 )" with count 3, the
// three numbers between them are read.
template <int count>
int MapParser::readBracketed(char open, double (&numbers)[count], char close)
{
    if (getToken() != kOk || token[0] != open || token[1] != '\0')
        return kError;
    for (int i = 0; i < count; ++i) {
        if (getToken() != kOk)
            return kError;
        numbers[i] = mapNumber(token);
    }
    if (getToken() != kOk || token[0] != close || token[1] != '\0')
        return kError;
    return kOk;
}

// Reads one part of a face line token by token into line, in the order buildFace asks for the
// parts.
bool MapParser::readFacePart(FaceLine& line, FacePart part)
{
    switch (part) {
    case kPoints:
        for (double(&point)[3] : line.points)
            if (readBracketed('(', point, ')') != kOk)
                return false;
        return true;
    case kAxes:
        for (double(&axis)[4] : line.axes)
            if (readBracketed('[', axis, ']') != kOk)
                return false;
        return true;
    case kRotation: // read and dropped
        return getToken() == kOk;
    case kUScale:
    case kVScale:
        if (getToken() != kOk)
            return false;
        // part == kVScale picks index 1 for V and 0 for U.
        line.scales[part == kVScale] = mapNumber(token);
        return true;
    case kName:
    case kLast:
        // The text stays in `token` until the next part is read.
        if (getToken() != kOk)
            return false;
        (part == kName ? line.name : line.last) = token;
        // faceTail marks where the last token began, as readFace sets it after the one-pass scan.
        if (part == kLast)
            faceTail = tokenStart;
        return true;
    }
    return false;
}

// Checks each part of the face line as soon as it is there. When byTokens is set, each part is
// read just before its check, so a name held in `token` is used before the axes overwrite it.
int MapParser::buildFace(FaceLine& line, bool byTokens, Face& face)
{
    // The map's x, y, z are stored as (x, z, y).
    auto swapped = [](const double* xyz) { return Vec3{xyz[0], xyz[2], xyz[1]}; };
    if (byTokens && !readFacePart(line, kPoints))
        return failAtToken("Error reading plane definition!");
    // For map points (1, 2, 3) the plane gets (1, 3, 2).
    face.plane.fromPoints(swapped(line.points[0]), swapped(line.points[1]),
                          swapped(line.points[2]));
    if (!finitePlane(face.plane))
        return failInBrush("Degenerate face plane!");
    if (byTokens && !readFacePart(line, kName))
        return failAtToken("Error reading texture name!");
    TextureEntry* texture = knownTexture(line.name);
    // A name that is not cached is copied into token, NUL-terminated, and looked up in the WADs;
    // when its size is usable, it is cached under that text.
    if (!texture) {
        setToken(line.name);
        texture = findTexture(token);
        if (!texture)
            return failInBrush(std::string("Unable to find texture ") + token + "!");
        if (texture->width == 0 || texture->height == 0)
            return failInBrush(std::string("Invalid texture size for ") + token + "!");
        knownTextures.emplace(token, texture);
    }
    face.texture = texture;
    if (byTokens && !readFacePart(line, kAxes))
        return failAtToken("Error reading texture axis! (Wrong WorldCraft version?)");
    for (int a = 0; a < 2; ++a) {
        face.texAxis[a].normal = swapped(line.axes[a]);
        face.texAxis[a].d = line.axes[a][3];
    }
    if (!finitePlane(face.texAxis[0]) || !finitePlane(face.texAxis[1]))
        return failInBrush("Invalid texture axis!");
    if (byTokens && !readFacePart(line, kRotation))
        return failAtToken("Error reading rotation!");
    if (byTokens && !readFacePart(line, kUScale))
        return failAtToken("Error reading U scale!");
    if (byTokens && !readFacePart(line, kVScale))
        return failAtToken("Error reading V scale!");
    face.scale[0] = line.scales[0];
    face.scale[1] = line.scales[1];
    // A zero or non-finite scale is refused; any other value, negative ones included, is kept.
    if (face.scale[0] == 0.0 || face.scale[1] == 0.0 || !std::isfinite(face.scale[0]) ||
        !std::isfinite(face.scale[1])) {
        return failInBrush("Invalid texture scale!");
    }
    if (byTokens && !readFacePart(line, kLast))
        return failAtToken("Error reading face!");
    setToken(line.last); // the line's last token, as getToken leaves it
    return kOk;
}

} // namespace trevisk
