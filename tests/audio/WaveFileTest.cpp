// The WAV reader: accepted and refused layouts, the format it hands out, the
// sample data it reads, and its open/close rules.
#include "audio/WaveFile.h"

#include "WavWriter.h"
#include "support/LogCapture.h"
#include "support/NotAFile.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// n bytes of i*7+3, wrapping at 256, so each sample byte differs from its neighbours.
std::vector<uint8_t> rampBytes(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// A LIST INFO chunk holding one comment subchunk of 3 bytes, used as a chunk the reader must skip
// over.
content::WavChunk listChunk()
{
    return {"LIST", {'I', 'N', 'F', 'O', 'I', 'C', 'M', 'T', 3, 0, 0, 0, 'h', 'i', 0}};
}

// Writes the bytes under name in the current folder and returns the name to pass to open.
std::string writeFixture(const std::string& name, const std::vector<uint8_t>& bytes)
{
    EXPECT_TRUE(content::writeFile(name, bytes));
    return name;
}

// Counts the entries in /proc/self/fd, which include "." and ".." and the directory's own
// descriptor; only the difference between two counts is used, so these extras cancel out. Where
// /proc is missing it returns 0 and the comparisons hold trivially.
int openDescriptorCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// A named layout, so each accepted case shows its name in a failure trace.
struct LayoutCase {
    const char* name;
    content::WavLayout layout;
};

} // namespace

TEST(WaveFile, OpensEveryAcceptedLayoutAndReadsExactlyTheSamples)
{
    testsupport::enterOwnTestFolder();
    const std::vector<uint8_t> samples = rampBytes(101); // odd: the data chunk gets a pad byte
    content::WavLayout listBetween;
    // A LIST chunk between the fmt and data chunks.
    listBetween.chunksBetween = {listChunk()};
    content::WavLayout dataFirst;
    // The data chunk comes before the fmt chunk, with the LIST between them.
    dataFirst.dataFirst = true;
    dataFirst.chunksBetween = {listChunk()};
    content::WavLayout junkBefore;
    // A 3-byte JUNK chunk before fmt, and a LIST after data.
    junkBefore.chunksBefore = {{"JUNK", rampBytes(3)}};
    junkBefore.chunksAfter = {listChunk()};
    content::WavLayout fmt18;
    // fmt chunks of 18 and 40 bytes: the reader accepts fmt chunks longer than 16 bytes and still
    // reads an extra size of 0.
    fmt18.fmtSize = 18;
    content::WavLayout fmt40;
    fmt40.fmtSize = 40;
    const LayoutCase cases[] = {
        {"plain", {}},
        {"list_between", listBetween},
        {"data_first", dataFirst},
        {"junk_before_list_after", junkBefore},
        {"fmt18", fmt18},
        {"fmt40", fmt40},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFixture(std::string("layout_") + c.name + ".wav",
                                              content::makeWav({1, 22050, 8}, samples, c.layout));
        WaveFile file;
        ASSERT_TRUE(file.open(path.c_str()));
        // dataSize is the data chunk's stated 101 bytes, not counting the pad byte.
        EXPECT_EQ(file.dataSize(), samples.size());
        WaveFormat format;
        ASSERT_TRUE(file.getFormat(format));
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.samplesPerSecond, 22050u);
        // Worked: 1 channel of 8 bits gives a block align of 1, and 22050 * 1 = 22050 bytes a
        // second.
        EXPECT_EQ(format.averageBytesPerSecond, 22050u);
        EXPECT_EQ(format.blockAlign, 1);
        EXPECT_EQ(format.bitsPerSample, 8);
        EXPECT_EQ(format.extraSize, 0);

        std::vector<uint8_t> read(samples.size());
        // read copies exactly the requested count of sample bytes.
        ASSERT_TRUE(file.read(read.data(), file.dataSize()));
        EXPECT_EQ(read, samples);
        // The samples are used up: nothing past the data chunk is read as samples.
        EXPECT_FALSE(file.read(read.data(), file.dataSize()));
    }
}

TEST(WaveFile, StereoSixteenBitFormatFields)
{
    testsupport::enterOwnTestFolder();
    const std::string path = writeFixture(
        "stereo16.wav", content::makeWav({2, 44100, 16}, content::pcm16Bytes({1, -1, 300, -300})));
    WaveFile file;
    ASSERT_TRUE(file.open(path.c_str()));
    EXPECT_EQ(file.getFormatTag(), 1);
    EXPECT_EQ(file.getChannels(), 2);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    // Worked: 2 channels of 16 bits give a block align of 4, and 44100 * 4 = 176400 bytes a
    // second; four samples of 2 bytes make 8 bytes of data.
    EXPECT_EQ(file.getByteRate(), 176400u);
    EXPECT_EQ(file.getBlockAlign(), 4);
    EXPECT_EQ(file.getBitsPerSample(), 16);
    EXPECT_EQ(file.dataSize(), 8u);
    EXPECT_NE(file.handle(), nullptr);
    EXPECT_EQ(file.format().channels, 2);
}

TEST(WaveFile, SixteenByteFormatChunkTakesNoBytesFromTheNextChunk)
{
    testsupport::enterOwnTestFolder();
    // The chunk after "fmt " is a LIST whose id would otherwise be read as the
    // extra size ("LI" = 0x494C).
    content::WavLayout layout;
    // 16 bytes is the shortest fmt chunk accepted, with no extra size field.
    layout.fmtSize = 16;
    layout.chunksBetween = {listChunk()};
    const std::string path = writeFixture(
        "fmt16_list.wav", content::makeWav({1, 11025, 16}, content::pcm16Bytes({5, 6}), layout));
    WaveFile file;
    ASSERT_TRUE(file.open(path.c_str()));
    WaveFormat format;
    ASSERT_TRUE(file.getFormat(format));
    EXPECT_EQ(format.samplesPerSecond, 11025u);
    EXPECT_EQ(format.bitsPerSample, 16);
    // extraSize is 0 because a 16-byte fmt chunk has no such field, rather than being taken from
    // the chunk that follows.
    EXPECT_EQ(format.extraSize, 0);
    EXPECT_EQ(file.dataSize(), 4u);
}

// Each refused file leaves one line in the debug log naming it and why.
TEST(WaveFile, RefusesFilesItCannotPlayAsStated)
{
    testsupport::enterOwnTestFolder();
    const std::vector<uint8_t> samples = rampBytes(64);
    // Builds a default layout with one change applied to it, for the cases below.
    auto with = [](auto change) {
        content::WavLayout layout;
        change(layout);
        return layout;
    };
    // A WAV of 64 sample bytes whose data chunk states the given size instead.
    auto dataSize = [&](uint32_t size) {
        return content::makeWav({1, 22050, 8}, samples, with([&](auto& l) {
                                    l.hasDataSizeOverride = true;
                                    l.dataSizeOverride = size;
                                }));
    };
    struct Refused {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string why;
    };
    std::vector<uint8_t> truncated = content::makeWav({1, 22050, 8}, samples);
    // Cutting 10 bytes off the end leaves 54 of the 64 stated sample bytes.
    truncated.resize(truncated.size() - 10);
    // 8 bytes: a RIFF id and a size, with no form type.
    std::vector<uint8_t> tiny = {'R', 'I', 'F', 'F', 4, 0, 0, 0};
    // A "fmt " chunk whose size runs past the file (0xFFFFFFFF at byte 16)
    // hides the "data" chunk after it.
    std::vector<uint8_t> fmtHuge = content::makeWav({1, 22050, 8}, samples);
    // Bytes 16 to 19 follow the 12-byte RIFF header and the "fmt " id, so they hold the fmt
    // chunk's size.
    fmtHuge[16] = fmtHuge[17] = fmtHuge[18] = fmtHuge[19] = 0xFF;
    // A "fmt " chunk of 16 bytes cut after 10 of them.
    std::vector<uint8_t> fmtCut = content::makeWav({1, 22050, 8}, samples);
    fmtCut.resize(30);
    const Refused cases[] = {
        {"form_type_AVI",
         content::makeWav({1, 22050, 8}, samples, with([](auto& l) { l.formType = "AVI "; })),
         "a RIFF file that is not a WAVE"},
        {"not_riff",
         content::makeWav({1, 22050, 8}, samples, with([](auto& l) { l.riffId = "RIFX"; })),
         "not a RIFF file"},
        {"fmt_14_bytes",
         content::makeWav({1, 22050, 8}, samples, with([](auto& l) { l.fmtSize = 14; })),
         "a \"fmt \" chunk of 14 bytes (16 at least)"},
        {"fmt_size_ffffffff", fmtHuge, "no \"data\" chunk"},
        {"fmt_cut", fmtCut, "the \"fmt \" chunk runs past the end of the file"},
        {"no_data", content::makeWav({1, 22050, 8}, {}, with([](auto& l) {
                                         // The no_data bytes are cut further in the loop below.
                                         l.formType = "WAVE";
                                         l.hasDataSizeOverride = false;
                                     })),
         "no \"data\" chunk"},
        {"not_pcm",
         content::makeWav({1, 22050, 8}, samples, with([](auto& l) { l.formatTag = 3; })),
         "not a PCM wave (format tag 3)"},
        // An extensible-format wave is refused even when it holds plain PCM.
        {"extensible_8_bits", content::makeWav({1, 22050, 8}, samples, with([](auto& l) {
                                                   // 0xFFFE is the extensible format tag, given here
                                                   // with the 40-byte fmt chunk it uses.
                                                   l.formatTag = 0xFFFE;
                                                   l.fmtSize = 40;
                                               })),
         "an extensible-format wave; only plain PCM, tag 1, is read"},
        {"extensible_16_bits", content::makeWav({2, 44100, 16}, samples, with([](auto& l) {
                                                    l.formatTag = 0xFFFE;
                                                    l.fmtSize = 40;
                                                })),
         "an extensible-format wave; only plain PCM, tag 1, is read"},
        {"zero_channels", content::makeWav({0, 22050, 8}, samples), "no channels"},
        {"zero_rate", content::makeWav({1, 0, 8}, samples), "a sample rate of 0"},
        {"block_align_mismatch",
         content::makeWav({2, 22050, 16}, samples, with([](auto& l) { l.blockAlignOverride = 2; })),
         "block align 2 does not match 2 channels of 16 bits"},
        {"huge_channels_and_bits",
         content::makeWav({65535, 22050, 65535}, samples,
                          with([](auto& l) { l.blockAlignOverride = 1; })),
         "block align 1 does not match 65535 channels of 65535 bits"},
        {"data_larger_than_file", dataSize(65),
         "sample data of 65 bytes runs past the end of the file"},
        {"data_size_negative_as_int32", dataSize(0xFFFFFFF0u),
         "sample data of 4294967280 bytes runs past the end of the file"},
        {"data_size_ffffffff", dataSize(0xFFFFFFFFu),
         "sample data of 4294967295 bytes runs past the end of the file"},
        {"truncated", truncated, "sample data of 64 bytes runs past the end of the file"},
        {"header_only", tiny, "shorter than a RIFF header"},
        {"empty", {}, "shorter than a RIFF header"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        if (std::string(c.name) == "no_data") {
            // Drop the empty "data" chunk header (the last 8 bytes) and fix the RIFF size.
            bytes.resize(bytes.size() - 8);
            // Worked: with the data header gone, the RIFF size is the file length less the 8 bytes
            // of the RIFF id and the size field itself.
            const uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
            std::memcpy(bytes.data() + 4, &riffSize, 4);
        }
        const std::string path = writeFixture(std::string("refused_") + c.name + ".wav", bytes);
        testsupport::LogCapture log(std::string("log_") + c.name + ".txt");
        // Counted after the fixture is written and the log capture started, so only the open under
        // test can change the count.
        const int before = openDescriptorCount();
        WaveFile file;
        EXPECT_FALSE(file.open(path.c_str()));
        EXPECT_EQ(openDescriptorCount(), before) << "a failed open leaves no file open";
        // A refused open leaves the object as empty as a new one: size 0, no format and nothing to
        // read.
        EXPECT_EQ(file.dataSize(), 0u);
        WaveFormat format;
        EXPECT_FALSE(file.getFormat(format));
        uint8_t byte = 0;
        EXPECT_FALSE(file.read(&byte, 1));
        EXPECT_EQ(log.text(), "WARNING>> Sound file " + path + " is refused: " + c.why + "\n");
    }
}

// A path that is there but is not a regular file is refused with one line
// saying what it is, also when it is found ignoring letter case; nothing
// waits on a FIFO.
TEST(WaveFile, RefusesPathsThatAreNotRegularFiles)
{
    testsupport::enterOwnTestFolder();
    // Each kind of path that is not a regular file comes from the shared test support, along with
    // its expected reason.
    for (const testsupport::NotAFile& c : testsupport::kNotAFiles) {
        // The second spelling differs in letter case, so the case-ignoring lookup must refuse it
        // too.
        for (const char* asked : {"sound.wav", "SOUND.Wav"}) {
            SCOPED_TRACE(std::string(c.kind) + " as " + asked);
            // Made anew for each spelling, so each lookup starts from the same entry.
            testsupport::makeNotAFile("sound.wav", c.kind);
            testsupport::LogCapture log("log_not_a_file.txt");
            WaveFile file;
            EXPECT_FALSE(file.open(asked));
            EXPECT_EQ(file.dataSize(), 0u);
            EXPECT_EQ(log.text(), std::string("WARNING>> Sound file ") + asked +
                                      " is refused: " + c.why + "\n");
        }
    }
}

TEST(WaveFile, MissingFileAndEmptyObject)
{
    testsupport::enterOwnTestFolder();
    testsupport::LogCapture log;
    WaveFile file;
    EXPECT_TRUE(file.close()) << "closing with nothing open";
    EXPECT_FALSE(file.open("no/such/sound.wav"));
    // A null path also fails without logging.
    EXPECT_FALSE(file.open(nullptr));
    EXPECT_EQ(log.text(), "") << "a missing sound is no fault of a file";
    EXPECT_EQ(file.dataSize(), 0u);
    // The getters of an object with nothing open give zero.
    EXPECT_EQ(file.getChannels(), 0);
    EXPECT_EQ(file.getSampleRate(), 0u);
    EXPECT_EQ(file.handle(), nullptr);
    uint8_t byte = 0;
    EXPECT_FALSE(file.read(&byte, 1));
}

TEST(WaveFile, OpenClosesTheFileItHolds)
{
    testsupport::enterOwnTestFolder();
    const std::string first =
        writeFixture("first.wav", content::makeWav({1, 22050, 8}, rampBytes(10)));
    const std::string second =
        writeFixture("second.wav", content::makeWav({2, 22050, 16}, rampBytes(40)));
    WaveFile file;
    const int before = openDescriptorCount();
    ASSERT_TRUE(file.open(first.c_str()));
    // One open file holds one descriptor.
    EXPECT_EQ(openDescriptorCount(), before + 1);
    ASSERT_TRUE(file.open(second.c_str()));
    EXPECT_EQ(openDescriptorCount(), before + 1) << "the first file was closed";
    EXPECT_EQ(file.dataSize(), 40u);
    EXPECT_EQ(file.getChannels(), 2);
    // A failed open after a good one leaves nothing open either.
    EXPECT_FALSE(file.open("no/such/sound.wav"));
    // The failed open closed the second file before failing.
    EXPECT_EQ(openDescriptorCount(), before);
    EXPECT_TRUE(file.close());
}

TEST(WaveFile, ReadsInPiecesAndFindsPathsIgnoringCase)
{
    testsupport::enterOwnTestFolder();
    const std::vector<uint8_t> samples = rampBytes(30);
    // The file on disk is MixedCase.WAV, and it is opened by an all-lowercase name.
    ASSERT_TRUE(content::writeFile("MixedCase.WAV", content::makeWav({1, 8000, 8}, samples)));
    WaveFile file;
    ASSERT_TRUE(file.open("mixedcase.wav"));
    std::vector<uint8_t> a(10), b(20);
    // Each read goes on where the previous one stopped: 10 bytes, then the next 20.
    ASSERT_TRUE(file.read(a.data(), 10));
    ASSERT_TRUE(file.read(b.data(), 20));
    EXPECT_TRUE(std::equal(a.begin(), a.end(), samples.begin()));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), samples.begin() + 10));
    // All 30 sample bytes are used up, so even one more byte fails.
    EXPECT_FALSE(file.read(a.data(), 1));
}

TEST(WaveFile, ReadsNothingPastTheSampleData)
{
    testsupport::enterOwnTestFolder();
    // A long chunk after "data": its bytes are not samples.
    content::WavLayout layout;
    // A 200-byte chunk after data, larger than the read below.
    layout.chunksAfter = {{"LIST", rampBytes(200)}};
    const std::vector<uint8_t> samples = rampBytes(20);
    ASSERT_TRUE(
        content::writeFile("data_then_list.wav", content::makeWav({1, 22050, 8}, samples, layout)));
    WaveFile file;
    ASSERT_TRUE(file.open("data_then_list.wav"));
    std::vector<uint8_t> read(30, 0xEE);
    EXPECT_FALSE(file.read(read.data(), 30)) << "only 20 bytes of samples";
    // The failed read still copied the 20 sample bytes it had.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), read.begin()));
    EXPECT_EQ(read[20], 0xEE) << "nothing of the next chunk was copied";
    // The samples are used up, so a read of 20 now fails.
    EXPECT_FALSE(file.read(read.data(), 20));
}
