// The one-pass face line scan against reading the same bytes token by
// token: for every face line of a table and every place the bytes in memory
// may end, the scan either declines (and the token-by-token reading takes
// the line) or gives exactly the numbers, name and last token that the
// tokens read with mapNumber give, taking exactly their bytes.
#include "FaceLine.h"
#include "MapNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace trevisk;
using namespace std::string_literals;

namespace {

constexpr std::size_t kMaxToken = 512;

// What reading the line token by token gives: the tokens, each ended by a
// blank or line feed that lies among the bytes in memory.
struct Reference {
    bool plain = false; // the line reads plainly: the scan must take it
    std::size_t taken = 0;
    std::vector<std::string_view> tokens;
};

Reference readTokens(std::string_view bytes)
{
    Reference r;
    std::size_t start = 0;
    for (std::size_t at = 0; at < bytes.size() && r.tokens.size() < 32; ++at)
        if (bytes[at] == ' ' || bytes[at] == '\n') {
            r.tokens.push_back(bytes.substr(start, at - start));
            start = at + 1;
        }
    if (r.tokens.size() < 32)
        return r;
    r.taken = start;
    r.plain = true;
    for (std::size_t t = 0; t < 32; ++t) {
        const std::string_view token = r.tokens[t];
        const bool odd = token.find_first_of(std::string_view("\r\0", 2)) != std::string::npos;
        if (token.size() > kMaxToken || (odd && t != 31))
            r.plain = false;
    }
    const std::pair<std::size_t, char> brackets[] = {{0, '('},  {4, ')'},  {5, '('},  {9, ')'},
                                                     {10, '('}, {14, ')'}, {16, '['}, {21, ']'},
                                                     {22, '['}, {27, ']'}};
    for (auto [t, bracket] : brackets)
        if (r.tokens[t] != std::string_view(&bracket, 1))
            r.plain = false;
    return r;
}

// The values' bits, so that a minus zero or a NaN compares as itself.
void expectSameNumber(double scanned, std::string_view token)
{
    const double read = mapNumber(token);
    EXPECT_EQ(std::memcmp(&scanned, &read, sizeof read), 0)
        << "token \"" << token << "\": " << scanned << " against " << read;
}

void expectScanAgrees(const std::string& text, std::size_t available)
{
    SCOPED_TRACE(testing::Message() << "first " << available << " bytes of: " << text);
    std::string bytes = text.substr(0, available) + '\n';
    FaceLine line;
    const std::size_t taken = scanFaceLine(bytes.data(), available, kMaxToken, line);
    const Reference r = readTokens(std::string_view(bytes.data(), available));
    if (!r.plain) {
        EXPECT_EQ(taken, 0u);
        return;
    }
    ASSERT_EQ(taken, r.taken);
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            expectSameNumber(line.points[k][c], r.tokens[std::size_t(5 * k + 1 + c)]);
    EXPECT_EQ(line.name, r.tokens[15]);
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 4; ++c)
            expectSameNumber(line.axes[a][c], r.tokens[std::size_t(17 + 6 * a + c)]);
    expectSameNumber(line.scales[0], r.tokens[29]);
    expectSameNumber(line.scales[1], r.tokens[30]);
    EXPECT_EQ(line.last, r.tokens[31]);
}

} // namespace

TEST(FaceLineScan, AgreesWithReadingTokenByTokenWhereverTheBytesEnd)
{
    const std::string plain =
        "( 0 0 64 ) ( 64 0 64 ) ( 0 64 64 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 ";
    const std::string lines[] = {
        plain + "\n",
        plain + "\r\n", // CR LF line end: the last token is the carriage return
        plain + "\n( 1 2 3 ) next line",
        // Numbers the whole-number reading must leave to mapNumber, or
        // read to the same bits: signs, fractions, exponents, hexadecimal,
        // 15, 16 and 20 digits, a minus zero, text after the digits.
        "( -0 +5 007 ) ( 1.5 -2.25e3 0x1F ) ( 123456789012345 1234567890123456 "
        "-99999999999999999999 ) floor [ 0.707107 -0.707107 1e400 -1e-400 ] [ . - 5e -0x ] "
        "45.5 0.25 -4abc \n",
        "( 9 9 9 ) ( 9 9 9 ) ( 9 9 9 ) N [ inf nan -INF 1e308 ] [ 4.9e-324 2e-310 0 0 ] 0 1 1 x\n",
        // Whole numbers of every length from 1 to 17 digits.
        "( 1 -12 123 ) ( -1234 12345 -123456 ) ( 1234567 -12345678 123456789 ) T [ 1234567890 "
        "-12345678901 123456789012 -1234567890123 ] [ 12345678901234 -123456789012345 "
        "1234567890123456 -12345678901234567 ] 0 98765432 -9876543 \n",
        "( 0 -0 00 ) ( -00000000 0000000 09 ) ( 90 9000000 -90000009 ) T [ 9 99 999 9999 ] [ 99999 "
        "999999 9999999 99999999 ] 0 -7 -77777777 \n",
        // Odd bytes, which only the last token may hold.
        "( 1\r 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n",
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W\0X [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n"s,
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 a\0b\r\n"s,
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0\r 1 1 \n",
        // Tokens at and over the length limit.
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) " + std::string(512, 'n') + " [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 " +
            std::string(511, '0') + "1 \n",
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) " + std::string(513, 'n') +
            " [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n",
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 " + std::string(513, 'z') +
            "\n",
        // Brackets out of place, doubled blanks, a missing token.
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W ( 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n",
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ]] [ 0 1 0 0 ] 0 1 1 \n",
        "(( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n",
        "( 1  2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n",
        "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1\n",
        "( 1 2 3 )\n( 4 5 6 ) ( 7 8 9 ) W [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1 \n",
    };
    for (const std::string& text : lines)
        for (std::size_t available = 0; available <= text.size(); ++available)
            expectScanAgrees(text, available);
}
