// The line reader of the level and AI path files: line ends (LF, CR LF, a CR
// that is not before an LF), lines that cross the pieces the file is read
// in, lines too long to keep, and reading the file a piece at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "world/LineReader.h"

namespace {

using File = platform::FileHandle;

// A temporary file holding the text, read from its start.
File fileWith(const std::string& text)
{
    File file(std::tmpfile());
    if (file) {
        std::fwrite(text.data(), 1, text.size(), file.get());
        std::rewind(file.get());
    }
    return file;
}

// Every line the reader hands out of the text.
std::vector<std::string> linesOf(const std::string& text)
{
    File file = fileWith(text);
    std::vector<std::string> lines;
    if (!file)
        return lines;
    LineReader reader;
    if (!reader.readFrom(file.get()))
        return lines;
    std::string_view line;
    while (reader.nextLine(line))
        lines.emplace_back(line);
    return lines;
}

constexpr size_t kPiece = LineReader::kPieceSize;
constexpr size_t kKept = LineReader::kKeptLength;

} // namespace

TEST(LineReader, LineEndsAndLinesAcrossPiecesAndTooLongToKeep)
{
    const std::string a(kPiece - 1, 'a'), b(kPiece - 2, 'b'), c(kPiece, 'c');
    const std::string kept(kKept, 'k'), longer(3 * kKept + 5, 'l');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF, CR LF, no end", "a\nb\r\nc", {"a", "b", "c"}},
        {"empty lines, a CR not before an LF", "\r\n\n x\r", {"", "", " x\r"}},
        {"a CR before a CR LF", "a\r\r\nb\n", {"a\r", "b"}},
        {"an LF that ends the first piece", a + "\n" + "next\n", {a, "next"}},
        {"a CR LF split between two pieces", b + "x\r\n" + "next\r\n", {b + "x", "next"}},
        {"a line that fills a piece and more", c + c + "\r\nnext", {c + c, "next"}},
        {"a line as long as is kept, with CR LF", kept + "\r\nnext\r\n", {kept, "next"}},
        {"a line longer than is kept", longer + "\r\nnext\n", {longer.substr(0, kKept), "next"}},
        {"a long line at the end", "first\n" + longer, {"first", longer.substr(0, kKept)}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = linesOf(c.text);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i] == c.lines[i])
                << c.what << ": line " << i + 1 << " has " << lines[i].size() << " characters";
    }
}

// The file is read as its lines are asked for: a file whose first line is
// its only one worth reading (a wrong header) is not read to its end, and a
// line of any length costs no more memory than the part of it that is kept.
TEST(LineReader, ReadsTheFileAPieceAtATime)
{
    const std::string first = "DRAVEK 2\r\n";
    std::string text = first;
    while (text.size() < 16 * kKept)
        text += "0 0 0 0 0\r\n";
    File file = fileWith(text);
    ASSERT_TRUE(file);
    LineReader reader;
    ASSERT_TRUE(reader.readFrom(file.get()));
    std::string_view line;
    ASSERT_TRUE(reader.nextLine(line));
    EXPECT_EQ(line, "DRAVEK 2");
    EXPECT_EQ(reader.lineNumber(), 1);
    EXPECT_EQ(reader.remaining(), text.size() - first.size());
    EXPECT_LE(static_cast<size_t>(std::ftell(file.get())), kKept)
        << "the first line's reading read on through the file";

    // A line of zeros to the end of the file: kept in part, and the end found.
    File zeros = fileWith("NAME Level" + std::string(8 * kKept, '\0'));
    ASSERT_TRUE(zeros);
    LineReader longReader;
    ASSERT_TRUE(longReader.readFrom(zeros.get()));
    ASSERT_TRUE(longReader.nextLine(line));
    EXPECT_EQ(line.size(), kKept);
    EXPECT_EQ(line.substr(0, 10), "NAME Level");
    EXPECT_EQ(longReader.remaining(), 0u);
    EXPECT_FALSE(longReader.nextLine(line));
    EXPECT_EQ(longReader.lineNumber(), 1);
}
