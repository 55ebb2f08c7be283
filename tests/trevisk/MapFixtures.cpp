// Test fixtures for the converter: map text, WAD3 archives, scratch folders
// and the grammar-checking level file reader.
#include "MapFixtures.h"

#include "Convert.h"
#include "Wad3Writer.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace trevisk_test {
namespace {

// Uses the stream's default formatting of six significant digits, so 64 gives "64" and 0.5 gives
// "0.5", while 1234567 would come out as "1.23457e+06".
std::string number(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string point(EditorPoint p)
{
    return "( " + number(p.x) + " " + number(p.y) + " " + number(p.z) + " )";
}

EditorPoint add(EditorPoint p, double dx, double dy, double dz)
{
    return {p.x + dx, p.y + dy, p.z + dz};
}

} // namespace

std::string faceLine(EditorPoint a, EditorPoint b, EditorPoint c, const std::string& texture,
                     const std::string& uAxis, const std::string& vAxis, const std::string& scales)
{
    return point(a) + " " + point(b) + " " + point(c) + " " + texture + " " + uAxis + " " + vAxis +
           " 0 " + scales + " \n";
}

std::string boxFaces(EditorPoint lo, EditorPoint hi, const std::vector<std::string>& textures)
{
    // Exactly six names give one per face. Any other count uses the first name for every face, and
    // an empty vector makes at(0) throw std::out_of_range.
    auto tex = [&](int i) { return textures.size() == 6 ? textures[i] : textures.at(0); };
    // The converter's plane normal is (c - b) x (a - b) after swapping the
    // editor's Y and Z; these point orders make every normal point outwards.
    const double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
    std::string s;
    EditorPoint b = lo;
    // Each face is built from a corner b and the two box edges leaving it. For the -x face, b is
    // the low corner, a lies dz above it and c lies dy along Y.
    s += faceLine(add(b, 0, 0, dz), b, add(b, 0, dy, 0), tex(0), "[ 0 1 0 0 ]", "[ 0 0 -1 0 ]");
    b = {hi.x, lo.y, lo.z};
    s += faceLine(add(b, 0, dy, 0), b, add(b, 0, 0, dz), tex(1), "[ 0 1 0 0 ]", "[ 0 0 -1 0 ]");
    b = lo;
    s += faceLine(add(b, dx, 0, 0), b, add(b, 0, 0, dz), tex(2), "[ 1 0 0 0 ]", "[ 0 0 -1 0 ]");
    b = {lo.x, hi.y, lo.z};
    s += faceLine(add(b, 0, 0, dz), b, add(b, dx, 0, 0), tex(3), "[ 1 0 0 0 ]", "[ 0 0 -1 0 ]");
    b = lo;
    s += faceLine(add(b, 0, dy, 0), b, add(b, dx, 0, 0), tex(4), "[ 1 0 0 0 ]", "[ 0 -1 0 0 ]");
    b = {lo.x, lo.y, hi.z};
    s += faceLine(add(b, dx, 0, 0), b, add(b, 0, dy, 0), tex(5), "[ 1 0 0 0 ]", "[ 0 -1 0 0 ]");
    return s;
}

std::string boxBrush(EditorPoint lo, EditorPoint hi, const std::vector<std::string>& textures)
{
    return "{\n" + boxFaces(lo, hi, textures) + "}\n";
}

std::string coneBrush(int sides, bool base)
{
    std::ostringstream brush;
    // Twelve significant digits keep the circle points close to exact. A coordinate like
    // 256*cos(pi/2) still prints as a tiny value in exponent form, not as 0.
    brush.precision(12);
    brush << "{\n";
    for (int s = 0; s < sides; ++s) {
        // a and b are the start and end angles of side s. With sides = 4 and s = 0, a is 0 and b
        // is pi/2, so the face runs through the apex and the circle points at (256, 0) and about
        // (0, 256).
        double a = 2 * M_PI * s / sides, b = 2 * M_PI * (s + 1) / sides;
        // Listed so that the plane faces out.
        brush << "( 0 0 256 ) ( " << 256 * std::cos(b) << ' ' << 256 * std::sin(b) << " 0 ) ( "
              << 256 * std::cos(a) << ' ' << 256 * std::sin(a)
              << " 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n";
    }
    // The base lies in the z = 0 plane, with the default texture axes and scales.
    if (base)
        brush << faceLine({0, 64, 0}, {0, 0, 0}, {64, 0, 0}, "WALL");
    brush << "}\n";
    return brush.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode writes the bytes as given, with no line-end translation, so CR LF test data
    // stays intact. trunc drops any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // Copies the whole file at once. A file that cannot be opened gives an empty string.
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

void writeWad(const std::string& path, const std::vector<TextureSpec>& textures)
{
    content::Wad3Writer wad;
    for (const TextureSpec& t : textures) {
        // A zero size, or a side over 4096, is written as a hand-made 40-byte lump instead of a
        // solid texture.
        if (t.width == 0 || t.height == 0 || t.width > 4096 || t.height > 4096) {
            // A texture lump that claims a size no pixels are made for.
            std::vector<std::uint8_t> lump(40, 0);
            // The first 16 bytes hold the name, cut at 16 characters, with zero fill after it.
            for (std::size_t i = 0; i < t.name.size() && i < 16; ++i)
                lump[i] = std::uint8_t(t.name[i]);
            // Width and height go in little-endian order at offsets 16 and 20. For example, width
            // 5000 (0x1388) gives bytes 0x88, 0x13, 0, 0.
            for (int i = 0; i < 4; ++i) {
                lump[16 + i] = std::uint8_t(t.width >> (8 * i));
                lump[20 + i] = std::uint8_t(t.height >> (8 * i));
            }
            wad.addRawLump(t.name, content::Wad3Writer::kMiptexType, lump);
        } else {
            // ASSERT_TRUE in a void helper returns from writeWad only. The calling test keeps
            // running after the failure is recorded.
            ASSERT_TRUE(wad.addSolidTexture(t.name, t.width, t.height, 128, 96, 64));
        }
    }
    ASSERT_TRUE(wad.write(path));
}

void ScratchFolderTest::SetUp()
{
    // Each test gets a new folder, and folder holds its path as a string for the tests to list.
    own_ = std::make_unique<testsupport::OwnTestFolder>();
    folder = own_->path().string();
}

int ConvertingTest::convert(const std::string& map, const std::string& level)
{
    // The map always goes to "test.map" in the current folder, overwriting the one from any
    // earlier call in the same test.
    writeFile("test.map", map);
    // The capture is paired with GetCapturedStdout below, so out holds only what convertMap
    // printed in this call.
    testing::internal::CaptureStdout();
    int result = trevisk::convertMap("test.map", level.c_str());
    out = testing::internal::GetCapturedStdout();
    return result;
}

std::string worldHead(const std::string& wad)
{
    // The worldspawn is left open: callers append brushes and the closing "}".
    return "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" \"" + wad + "\"\n";
}

void ScratchFolderTest::TearDown()
{
    // Destroying the owner removes the per-test folder before the next test sets up its own.
    own_.reset();
}

namespace {

// Splits the text into lines up front, dropping the CR LF ends, then hands them out in order.
// After the first failure, every call returns an empty value, so one mismatch gives one report
// instead of a cascade.
class LineWalker {
public:
    explicit LineWalker(const std::string& text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t lf = text.find('\n', start);
            if (lf == std::string::npos) {
                ADD_FAILURE() << "last line has no line end: " << text.substr(start);
                // A final line without a line end is still kept, so the grammar check can go on to
                // its content.
                lines_.push_back(text.substr(start));
                break;
            }
            // A line that is a bare LF, or whose LF has no CR before it, is reported but still
            // stored.
            if (lf == start || text[lf - 1] != '\r')
                ADD_FAILURE() << "line " << lines_.size() + 1 << " does not end with CR LF";
            // For "ab\r\n" at start 0, lf is 3 and end is 2, so the stored line is "ab".
            std::size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
            lines_.push_back(text.substr(start, end - start));
            start = lf + 1;
        }
    }
    bool done() const { return next_ >= lines_.size(); }
    std::string take()
    {
        if (failed_)
            return {};
        if (done()) {
            ADD_FAILURE() << "level file ends early";
            failed_ = true;
            return {};
        }
        return lines_[next_++];
    }
    void expect(const std::string& line)
    {
        std::string got = take();
        // take has already advanced next_, so next_ is the 1-based number of the line just read.
        if (!failed_ && got != line) {
            ADD_FAILURE() << "line " << next_ << ": expected \"" << line << "\", got \"" << got
                          << "\"";
            failed_ = true;
        }
    }
    std::string keyword(const std::string& key)
    {
        std::string got = take();
        if (failed_)
            return {};
        // Checks that the line starts with the key and one blank. With key NUMWADS, "NUMWADS 2"
        // yields "2", but a bare "NUMWADS" fails.
        if (got.rfind(key + " ", 0) != 0) {
            ADD_FAILURE() << "line " << next_ << ": expected \"" << key << " ...\", got \"" << got
                          << "\"";
            failed_ = true;
            return {};
        }
        return got.substr(key.size() + 1);
    }
    // An item line: neither empty nor a comment.
    std::string item()
    {
        std::string got = take();
        if (failed_)
            return {};
        // An empty line or one starting with '/' is refused, so a comment line where an item
        // belongs is reported.
        if (got.empty() || got[0] == '/') {
            ADD_FAILURE() << "line " << next_ << ": item line expected, got \"" << got << "\"";
            failed_ = true;
        }
        return got;
    }
    std::uint32_t count()
    {
        std::string got = item();
        if (failed_)
            return 0;
        char* end = nullptr;
        // Base-10 parse that must use up the whole line: "12" passes, while "12 " or "x" fail.
        unsigned long v = std::strtoul(got.c_str(), &end, 10);
        if (got.empty() || *end != '\0') {
            ADD_FAILURE() << "line " << next_ << ": count expected, got \"" << got << "\"";
            failed_ = true;
            return 0;
        }
        return static_cast<std::uint32_t>(v);
    }
    std::vector<double> reals(std::size_t n)
    {
        std::string got = item();
        // Even on failure the caller gets n values, so the copy into a fixed four-element plane
        // stays in bounds.
        if (failed_)
            return std::vector<double>(n);
        std::vector<double> values;
        std::istringstream in(got);
        double v;
        // Reading stops at the first token that is not a number. "1 0 x 64" yields two values and
        // fails the count check below.
        while (in >> v)
            values.push_back(v);
        // Requires exactly n values separated by single blanks, with no blank at the end. For n =
        // 4, "1 0 0 64" passes and "1  0 0 64" fails.
        if (values.size() != n || got.find("  ") != std::string::npos || got.back() == ' ') {
            ADD_FAILURE() << "line " << next_ << ": " << n
                          << " reals with single blanks expected, got \"" << got << "\"";
            failed_ = true;
        }
        // Pads a short line with zeros, or cuts a long one, to exactly n values.
        values.resize(n);
        return values;
    }
    bool failed() const { return failed_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

} // namespace

LevelFile readLevelFile(const std::string& path)
{
    LevelFile level;
    LineWalker in(readFile(path));
    in.expect("//Dravek System Level File");
    in.expect("//Version Info");
    in.expect("DRAVEK 1");
    in.expect("NAME Level1");
    in.expect("//Number of Wad files");
    // Counts come through keyword with no end check. After a failure keyword returns "", which
    // parses as 0, so the loops below do not run.
    std::uint32_t wads = std::strtoul(in.keyword("NUMWADS").c_str(), nullptr, 10);
    in.expect("//Wad Filenames");
    // The failed() test stops a large count from spinning through empty reads once the file has
    // gone wrong.
    for (std::uint32_t i = 0; i < wads && !in.failed(); ++i)
        level.wads.push_back(in.keyword("WAD"));
    in.expect("//Number of Textures");
    std::uint32_t textures = std::strtoul(in.keyword("NUMTEXTURES").c_str(), nullptr, 10);
    in.expect("//Texture IDs");
    for (std::uint32_t i = 0; i < textures && !in.failed(); ++i)
        level.textures.push_back(in.keyword("TEXTURE"));
    in.expect("//Number of Entities");
    std::uint32_t entities = std::strtoul(in.keyword("NUMENTITIES").c_str(), nullptr, 10);
    for (std::uint32_t e = 0; e < entities && !in.failed(); ++e) {
        LevelEntity entity;
        in.expect("//Entities:----------------------");
        in.expect("//Entity Class Name");
        entity.className = in.item();
        in.expect("//Number of Properties");
        // k and p are read as plain count lines, unlike the keyword counts of the header.
        std::uint32_t k = in.count();
        for (std::uint32_t i = 0; i < k && !in.failed(); ++i) {
            in.expect("//Property name");
            std::string key = in.item();
            in.expect("//Property value");
            entity.properties.emplace_back(key, in.item());
        }
        in.expect("//Number of Polygons");
        std::uint32_t p = in.count();
        for (std::uint32_t i = 0; i < p && !in.failed(); ++i) {
            LevelPolygon polygon;
            in.expect("//TextureID");
            polygon.textureId = in.count();
            in.expect("//Polygon Plane");
            std::vector<double> plane = in.reals(4);
            std::copy(plane.begin(), plane.end(), polygon.plane);
            in.expect("//Number of Vertices");
            std::uint32_t v = in.count();
            in.expect("//Vertices");
            for (std::uint32_t j = 0; j < v && !in.failed(); ++j)
                polygon.vertices.push_back(in.reals(5));
            entity.polygons.push_back(polygon);
        }
        level.entities.push_back(entity);
    }
    // Extra lines are reported only when nothing failed earlier, since an earlier failure stops
    // the reading partway through.
    if (!in.done() && !in.failed())
        ADD_FAILURE() << "level file has lines after the last item";
    return level;
}

double polygonArea(const LevelPolygon& polygon)
{
    double sx = 0, sy = 0, sz = 0;
    const auto& v = polygon.vertices;
    // Sums the cross products of consecutive corners, wrapping from the last to the first, using
    // only x, y and z. Half the length of the sum is the area of a planar polygon. For the unit
    // square (0,0,0), (1,0,0), (1,1,0), (0,1,0), sz is 2 and the area is 1. With no vertices the
    // loop is skipped and the area is 0.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        sx += a[1] * b[2] - a[2] * b[1];
        sy += a[2] * b[0] - a[0] * b[2];
        sz += a[0] * b[1] - a[1] * b[0];
    }
    return 0.5 * std::sqrt(sx * sx + sy * sy + sz * sz);
}

} // namespace trevisk_test
