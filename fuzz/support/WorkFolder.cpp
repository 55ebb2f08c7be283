// The private folder of a fuzz target (WorkFolder.h): where it is made, how
// the artifact flags are kept in the caller's folder, and the process that
// removes the folder once the target has ended.
#include "WorkFolder.h"

#include "Fail.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzsupport {

namespace {

std::string workFolder; // the private folder, absolute
int workFd = -1;        // it, and the caller's folder, to enter by descriptor
int callerFd = -1;

bool onMemory(const char* path)
{
    struct statfs fs;
    return statfs(path, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

// The private folder, in the first of these where one can be made: on a
// memory file system the writes and flushes of the code under test cost next
// to nothing.
// Gain: 203-1,680 exec/s in /tmp on disk -> 3,017-3,875 in /dev/shm (fuzz_trevisk_map, grown corpus, 60 s, 2 cores).
std::string makeWorkFolder(const char* stem)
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
        std::string folder = base + "/" + stem + "XXXXXX";
        if (mkdtemp(folder.data()))
            return folder;
    }
    fail("cannot make a private folder");
}

// Removes what the folder open as fd holds, folders and all, and closes fd.
// Links are removed, never followed.
void removeInside(int fd)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (unlinkat(dirfd(dir), name, 0) == 0 || errno != EISDIR)
            continue;
        int inner = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0)
            removeInside(inner);
        unlinkat(dirfd(dir), name, AT_REMOVEDIR);
    }
    closedir(dir);
}

void removeWorkFolder()
{
    int fd = open(workFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        removeInside(fd);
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
// (libFuzzer reads its flags after the target's initialization).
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

} // namespace

int openWorkFolder(int* argc, char*** argv, const char* stem)
{
    char* caller = getcwd(nullptr, 0);
    callerFd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (!caller || callerFd < 0)
        fail("cannot name the current folder");
    keepArtifactsInCallerFolder(argc, argv, caller);
    std::free(caller);

    workFolder = makeWorkFolder(stem);
    removeAtEnd();
    workFd = open(workFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int folder = open(workFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (workFd < 0 || folder < 0)
        fail("cannot open the private folder");
    return folder;
}

InWorkFolder::InWorkFolder()
{
    if (fchdir(workFd) != 0)
        fail("cannot enter the private folder");
}

InWorkFolder::~InWorkFolder()
{
    if (fchdir(callerFd) != 0)
        fail("cannot go back to the caller's folder");
}

} // namespace fuzzsupport
