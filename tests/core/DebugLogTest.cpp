// The debug log: emptied when opened, complete up to the last line, silent
// when never opened, and written only into a regular file.
#include "core/DebugLog.h"
#include "support/NotAFile.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string contents(const char* path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A regular file whose writes all fail, as on a full disk: a memory file
// that may not grow, named by its /proc path. Closed with the object.
class UnwritableFile {
public:
    UnwritableFile()
        : fd(::memfd_create("unwritable_log", MFD_ALLOW_SEALING)),
          name("/proc/self/fd/" + std::to_string(fd))
    {
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW), 0);
    }
    ~UnwritableFile() { ::close(fd); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;
    const std::string& path() const { return name; }

private:
    int fd;
    std::string name;
};

std::string toldLine(const std::string& path, const std::string& why)
{
    return "The Kelvaron: cannot write the debug log \"" + path + "\" (" + why +
           "); the game goes on without it\n";
}

// Opening a FIFO for writing waits for a reader. Should the log's open wait
// so, this becomes the reader after a while, so that the test ends (and
// fails on what the log then wrote) instead of hanging.
class FifoReaderIfWaitedFor {
public:
    explicit FifoReaderIfWaitedFor(std::string fifo)
        : path(std::move(fifo)), guard([this] {
              for (int i = 0; i < 300 && !done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!done)
                  reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
          })
    {}
    // The bytes a waited-for open let through; the reader closes.
    std::string finish()
    {
        done = true;
        guard.join();
        std::string got;
        char buffer[256];
        ssize_t n;
        while (reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<size_t>(n));
        if (reader >= 0)
            ::close(reader);
        return got;
    }

private:
    std::string path;
    std::atomic<bool> done{false};
    int reader = -1;
    std::thread guard;
};

TEST(DebugLog, EachLineIsInTheFileAtOnce)
{
    testsupport::OwnTestFolder folder;
    DebugLog log;
    log.open("log_lines.txt");
    log << "PLAYER INIT AT: " << 0 << " " << 0.5 << " " << -50 << std::endl;
    EXPECT_EQ(contents("log_lines.txt"), "PLAYER INIT AT: 0 0.5 -50\n");
    log << "second" << std::endl;
    EXPECT_EQ(contents("log_lines.txt"), "PLAYER INIT AT: 0 0.5 -50\nsecond\n");
}

TEST(DebugLog, SecondStartEmptiesTheFile)
{
    testsupport::OwnTestFolder folder;
    {
        DebugLog first;
        first.open("log_restart.txt");
        first << "first run" << std::endl;
    }
    DebugLog second;
    second.open("log_restart.txt");
    EXPECT_EQ(contents("log_restart.txt"), "");
    second << "second run" << std::endl;
    EXPECT_EQ(contents("log_restart.txt"), "second run\n");
}

TEST(DebugLog, NeverOpenedLogDropsWrites)
{
    testsupport::OwnTestFolder folder;
    DebugLog never;
    EXPECT_NO_THROW(never << "nowhere " << 42 << std::endl);
    // The text was refused by the closed stream, not kept for later.
    EXPECT_TRUE(never.stream().fail());
    never.close();
    never.open("log_after_never.txt");
    never << "later" << std::endl;
    EXPECT_EQ(contents("log_after_never.txt"), "later\n");
}

TEST(DebugLog, UnopenablePathLeavesWritesDropped)
{
    DebugLog log;
    log.open("no_such_folder/kry_debug.txt");
    log << "lost" << std::endl;
    EXPECT_FALSE(std::filesystem::exists("no_such_folder/kry_debug.txt"));
}

// A log that cannot be written (a full disk, a folder that is not there,
// a device) says so once on the error output and the game goes on without
// it; a log that writes, or one never opened or closed, says nothing there.
TEST(DebugLog, ALogThatCannotBeWrittenSaysSoOnceOnTheErrorOutput)
{
    testsupport::OwnTestFolder folder;
    UnwritableFile full;
    struct Case {
        std::string path;
        std::string errorOutput;
    };
    const Case cases[] = {
        {full.path(), toldLine(full.path(), "Operation not permitted")},
        {"/dev/full", toldLine("/dev/full", "a device, not a regular file")},
        {"no_such_folder/kry_debug.txt",
         toldLine("no_such_folder/kry_debug.txt", "No such file or directory")},
        {"log_fine.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        {
            DebugLog log;
            log.open(c.path.c_str());
            log << "first line" << std::endl;
            log << std::string(100000, 'x') << std::endl;
            log << "last line" << 42 << std::endl;
            log.close();
            log << "after closing" << std::endl;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.errorOutput);
    }
    EXPECT_EQ(contents("log_fine.txt"),
              "first line\n" + std::string(100000, 'x') + "\nlast line42\n");

    // Opened again on a file that writes, the log works, and a later fault
    // is told again.
    ::testing::internal::CaptureStderr();
    DebugLog log;
    log.open(full.path().c_str());
    log << std::string(100000, 'x') << std::endl;
    log.open("log_again.txt");
    log << "kept" << std::endl;
    DebugLog never;
    never << "nowhere" << std::endl;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(contents("log_again.txt"), "kept\n");
    EXPECT_EQ(told, toldLine(full.path(), "Operation not permitted"));
}

// Only a regular file, or a new one, is written. Anything else at the log's
// path (a FIFO that nobody reads, a link to a device) is left alone: the
// open neither waits nor writes, one line says what the path is, and the
// game goes on without the log. A regular file there is emptied as before.
TEST(DebugLog, ALogPathThatIsNotARegularFileIsToldAndLeftAlone)
{
    testsupport::OwnTestFolder folder;
    for (const testsupport::NotAFile& c : testsupport::kNotAFiles) {
        SCOPED_TRACE(c.kind);
        testsupport::makeNotAFile(kDebugLogFile, c.kind);
        FifoReaderIfWaitedFor reader(kDebugLogFile);
        ::testing::internal::CaptureStderr();
        {
            DebugLog log;
            log.open(kDebugLogFile);
            log << "first line" << std::endl;
            log << "last line" << 42 << std::endl;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), toldLine(kDebugLogFile, c.why));
        EXPECT_EQ(reader.finish(), "") << "nothing went into the FIFO";
        struct stat st;
        ASSERT_EQ(::lstat(kDebugLogFile, &st), 0) << "the path is still there";
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "nothing replaced it with a file";
    }
}

} // namespace
