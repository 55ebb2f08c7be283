// MapParser: reads an editor map (Worldcraft text format, "mapversion" "220")
// into the converter's entities, mapping the WAD3 archives the map names and
// building each brush's polygons as soon as the brush is read. Every error
// is one line on standard output and fails the whole parse.
#pragma once

#include "Face.h"
#include "FaceLine.h"
#include "FileId.h"
#include "MapFileReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trevisk {

class Brush;
class MapEntity;
class MapProperty;
class TextureEntry;

class MapParser {
public:
    // Parse statuses.
    static constexpr int kOk = 0, kError = 1, kEnd = 2;
    // Longest token or quoted string kept; a longer run is cut there and the
    // rest starts the next token.
    static constexpr int kMaxToken = 512;

    MapParser() = default;
    ~MapParser();
    MapParser(const MapParser&) = delete;
    MapParser& operator=(const MapParser&) = delete;

    // Parses the map at path. On success hands out the entity list and the
    // texture list (the caller owns both). May throw CWADException, or
    // DegeneratePolygon, after releasing everything it holds.
    bool parseMap(const char* path, MapEntity** entities, TextureEntry** textures);

    int parseEntity(MapEntity** entity);
    int parseProperty(MapProperty** property);
    int parseBrush(Brush** brush);
    int parseFace(Face** face);
    // parseFace into a face of the caller's, which on success has every
    // field but `next` set.
    int readFace(Face& face);
    int getToken();
    int getQuotedString();

    const char* currentToken() const { return token; }
    // Why the map file could not be opened or read ("" when it could).
    std::string mapFailure() const;
    // The line saying that the first quoted text longer than kMaxToken
    // characters was cut, with the map line it starts on ("" when none
    // was).
    std::string cutTextNote() const;
    // A WAD3 archive the map named, and which file it was.
    struct WadFile {
        std::string path; // as the map names it
        FileId file;
    };
    // Every archive mapped by the last parse, in the order they were named.
    const std::vector<WadFile>& wadFiles() const { return mappedWads; }
    int entities() const { return entityCount; }
    int polygons() const { return polygonCount; }
    int textureTotal() const { return textureCount; }

private:
    // Reads one byte and steps back; 1 on a read failure, NUL at the end.
    int peek(std::uint8_t& byte);
    // The face's texture lookup through the mapped archives.
    TextureEntry* findTexture(const char* name);
    // The texture a face of the same name (the same spelling) found, or
    // null: the list only grows at its end, so a name finds the entry it
    // found before.
    TextureEntry* knownTexture(std::string_view name);
    void forgetTextures();
    // Maps one archive named by the "wad" value; a failure names its path.
    void mapWad(const std::string& piece);
    // Where the brush being read starts, after a message about it.
    void sayBrushLocation() const;
    // After a message about the token or byte just read: the map line it
    // stands on, or where the map ended when it ended early (nothing after
    // a read error, which the caller reports with the map's path).
    void sayTokenLocation() const;
    // The line and the token's location, or the line and the brush's; the
    // error status.
    int failAtToken(const std::string& line) const;
    int failInBrush(const std::string& line) const;
    // After a brush's "Expected" error that follows a face: a line saying
    // so when that face's line did not end in a blank.
    void sayUnendedFaceLine() const;
    // "<what> beyond the range of the level file's numbers!" and the
    // brush's location; the error status.
    int sayBeyondFloats(const char* what) const;
    // The line of the map file on which the byte at offset stands.
    std::uint64_t lineOf(std::uint64_t offset) const;
    // At an entity's end: what of it the level file cannot carry. False
    // when that is the first entity (the level geometry) itself.
    bool checkWritable(const MapEntity& entity);
    // Unmaps every archive and frees the WAD tables.
    void releaseWads();
    void releaseAll();
    // Puts a token found in memory into `token`.
    void setToken(std::string_view text);
    // The parts of a face line, in their order.
    enum FacePart { kPoints, kName, kAxes, kRotation, kUScale, kVScale, kLast };
    // One part of the face line, token by token, into `line`.
    bool readFacePart(FaceLine& line, FacePart part);
    // "<open> number ... <close>", `count` numbers, token by token. A count
    // known when compiled unrolls the loop: 0.6 M of 98.1 M instructions
    // fewer on a map of 7,710 faces all read token by token.
    template <int count>
    int readBracketed(char open, double (&numbers)[count], char close);
    // The face from its line, read in one pass or, byTokens, part by part
    // as the checks come to it: each check and each part's read failure in
    // the order of the line's parts.
    int buildFace(FaceLine& line, bool byTokens, Face& face);

    // The faces of the brush being read, taken from a pool that keeps them
    // from brush to brush; unlinked again when the brush is done.
    class FaceList {
    public:
        explicit FaceList(std::vector<std::unique_ptr<Face>>& faces) : pool(faces) {}
        ~FaceList();
        FaceList(const FaceList&) = delete;
        FaceList& operator=(const FaceList&) = delete;
        // A face linked behind the others.
        Face& add();
        const Face* head() const { return used > 0 ? pool[0].get() : nullptr; }

    private:
        std::vector<std::unique_ptr<Face>>& pool;
        std::size_t used = 0;
    };

    char token[kMaxToken + 1] = {};
    std::vector<std::unique_ptr<Face>> facePool;
    PolyScratch polyScratch;
    MapFileReader mapFile;
    int wadCount = 0;
    std::vector<const std::uint8_t*> wadBases;
    std::vector<std::uint32_t> wadSizes;
    std::vector<std::string> wadPaths; // as the map names them
    std::string mapPath;
    int entityNumber = 0, brushNumber = 0; // 1-based, of the entity and brush being read
    std::uint64_t brushStart = 0;          // file offset of the brush's "{"
    std::uint64_t tokenStart = 0;          // file offset of the last token or byte peeked
    std::uint64_t faceTail = 0;            // file offset of the last face's final token
    bool textCut = false;                  // a quoted text was cut at kMaxToken
    std::uint64_t cutStart = 0;            // file offset of the first one's opening quote
    std::vector<WadFile> mappedWads;
    TextureEntry* textures = nullptr;
    // Names as the faces spell them, with their textures.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };
    using KnownTextures = std::unordered_map<std::string, TextureEntry*, NameHash, std::equal_to<>>;
    KnownTextures knownTextures;
    const KnownTextures::value_type* lastTexture = nullptr; // the last one known
    // Entities and polygons the level file holds, and the textures.
    int entityCount = 0, polygonCount = 0, textureCount = 0;
};

} // namespace trevisk
