// Fuzz target: arbitrary bytes as an editor map, parsed and written as a
// level file, with a small valid WAD3 archive "fuzz.wad" beside it.
//
// The map names its archives relative to the current folder, and the level
// file's writes land there too, so each input runs in a private folder of
// the target's own: made at start on a memory file system (TMPDIR when it is
// one, else /dev/shm, else TMPDIR or /tmp), entered for the input alone and
// removed when the process ends, however it ends. Between inputs the
// process is back in the caller's folder, where libFuzzer reads and writes
// the corpus paths it was given, and a crash, timeout or out-of-memory file
// goes to the caller's folder too: a relative (or no) -artifact_prefix or
// -exact_artifact_path is made absolute from there before libFuzzer reads
// its flags.
#include "Convert.h"
#include "MapEntity.h"
#include "MapParser.h"
#include "Poly.h"
#include "TextureEntry.h"
#include "Wad.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string workFolder; // the private folder, absolute
int workFd = -1;        // it, and the caller's folder, to enter by descriptor
int callerFd = -1;
int mapFd = -1; // "fuzz.map" in the private folder, rewritten for each input

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_trevisk_map: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

void writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    for (off_t at = 0; size > 0;) {
        ssize_t n = pwrite(fd, p, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write fuzz.map");
        p += n;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// WAD3 with texture lumps WALL (64 x 64) and floor (32 x 16); only the lump
// headers, which is all the converter reads.
void writeFuzzWad(int folder)
{
    std::vector<std::uint8_t> b = {'W', 'A', 'D', '3'};
    put32(b, 2);
    put32(b, 12 + 2 * 40);
    const char* names[2] = {"WALL", "floor"};
    const std::uint32_t sizes[2][2] = {{64, 64}, {32, 16}};
    for (int i = 0; i < 2; ++i) {
        std::uint8_t name[16] = {};
        std::memcpy(name, names[i], std::strlen(names[i]));
        b.insert(b.end(), name, name + 16);
        put32(b, sizes[i][0]);
        put32(b, sizes[i][1]);
        for (int m = 0; m < 4; ++m)
            put32(b, 40);
    }
    for (int i = 0; i < 2; ++i) {
        put32(b, 12 + 40 * i);
        put32(b, 40);
        put32(b, 40);
        b.push_back(0x43);
        b.push_back(0);
        b.push_back(0);
        b.push_back(0);
        std::uint8_t name[16] = {};
        std::memcpy(name, names[i], std::strlen(names[i]));
        b.insert(b.end(), name, name + 16);
    }
    int fd = openat(folder, "fuzz.wad", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("cannot write fuzz.wad");
    writeAll(fd, b.data(), b.size());
    close(fd);
}

bool onMemory(const char* path)
{
    struct statfs fs;
    return statfs(path, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

// The private folder, in the first of these where one can be made: on a
// memory file system the converter's writes and flushes of each input's two
// outputs (fsync included) cost next to nothing.
// Gain: 203-1,680 exec/s in /tmp on disk -> 3,017-3,875 in /dev/shm (grown corpus, 60 s, 2 cores).
std::string makeWorkFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && !*tmp)
        tmp = nullptr;
    std::vector<std::string> bases;
    if (tmp && onMemory(tmp))
        bases.push_back(tmp);
    bases.push_back("/dev/shm");
    if (tmp)
        bases.push_back(tmp);
    bases.push_back("/tmp");
    for (const std::string& base : bases) {
        std::string folder = base + "/trevisk_map_fuzz_XXXXXX";
        if (mkdtemp(folder.data()))
            return folder;
    }
    fail("cannot make a private folder");
}

// Removes the private folder and what the conversions left in it (files
// only: the converter makes no folders).
void removeWorkFolder()
{
    if (DIR* dir = opendir(workFolder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlinkat(dirfd(dir), entry->d_name, 0);
        closedir(dir);
    }
    rmdir(workFolder.c_str());
}

// A process of its own that removes the private folder once this one has
// ended: a crash, a timeout or an out-of-memory stop ends the fuzzer with
// _Exit, past every exit handler. It waits for the end of a pipe that only
// this process holds open, and ignores the terminal's signals, which reach
// the whole process group.
void removeAtEnd()
{
    std::atexit(removeWorkFolder); // at once, on an ordinary exit
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        fail("cannot make a pipe");
    pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        close(ends[1]);
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(sig, SIG_IGN);
        char byte;
        while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        removeWorkFolder();
        _exit(0);
    }
    close(ends[0]); // ends[1] stays open for the life of the process
}

// The arguments with every artifact path absolute from the caller's folder
// (libFuzzer reads its flags after this target's initialization).
void keepArtifactsInCallerFolder(int* argc, char*** argv, const std::string& caller)
{
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool prefixed = false;
    bool flags = true; // false after -ignore_remaining_args=1
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && flags) {
            if (arg == "-ignore_remaining_args=1")
                flags = false;
            for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
                if (arg.compare(0, flag.size(), flag) != 0)
                    continue;
                std::string value = arg.substr(flag.size());
                if (flag == "-artifact_prefix=")
                    prefixed = true;
                else if (value.empty())
                    break; // no exact path
                if (value.empty() || value[0] != '/')
                    arg = flag + caller + "/" + value;
            }
        }
        args.push_back(arg);
    }
    if (!prefixed)
        args.insert(args.begin() + (args.empty() ? 0 : 1), "-artifact_prefix=" + caller + "/");
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
}

// Enters the private folder for one input, and leaves it.
class InWorkFolder {
public:
    InWorkFolder()
    {
        if (fchdir(workFd) != 0)
            fail("cannot enter the private folder");
    }
    ~InWorkFolder()
    {
        if (fchdir(callerFd) != 0)
            fail("cannot go back to the caller's folder");
    }
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    char* caller = getcwd(nullptr, 0);
    callerFd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (!caller || callerFd < 0)
        fail("cannot name the current folder");
    keepArtifactsInCallerFolder(argc, argv, caller);
    std::free(caller);

    workFolder = makeWorkFolder();
    removeAtEnd();
    workFd = open(workFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int folder = open(workFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (workFd < 0 || folder < 0)
        fail("cannot open the private folder");
    writeFuzzWad(folder);
    mapFd = openat(folder, "fuzz.map", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (mapFd < 0)
        fail("cannot make fuzz.map");
    close(folder);
    // The parser's messages go to standard output; keep the fuzzer's quiet.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InWorkFolder in;
    if (ftruncate(mapFd, 0) != 0)
        fail("cannot truncate fuzz.map");
    writeAll(mapFd, data, size);
    trevisk::MapEntity* entities = nullptr;
    trevisk::TextureEntry* textures = nullptr;
    try {
        trevisk::MapParser parser;
        if (parser.parseMap("fuzz.map", &entities, &textures))
            trevisk::writeLevelFiles(entities, textures, "fuzz.cmf", "fuzz.dvk");
    } catch (const trevisk::CWADException&) {
    } catch (const trevisk::DegeneratePolygon&) {
    }
    delete entities;
    delete textures;
    return 0;
}
