// The child program over posix_spawn, with the folder change done by the
// spawn itself.
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// The test's environment with `extras` in place of the entries they name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extras)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name keeps its '=', so "PATHX=..." does not replace "PATH=...".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extras)
            replaced = replaced || extra.rfind(name, 0) == 0;
        if (!replaced)
            out.push_back(entry);
    }
    out.insert(out.end(), extras.begin(), extras.end());
    return out;
}

// The pointers point into `strings`, so that vector must outlive their use and must not grow. The
// closing null ends the list, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> raw;
    for (std::string& s : strings)
        raw.push_back(s.data());
    raw.push_back(nullptr);
    return raw;
}

} // namespace

bool Process::start(const std::vector<std::string>& argv, const std::string& folder,
                    const ProcessExtras& extras)
{
    // The argument list is copied because data() on the copies gives the non-const char* that
    // posix_spawn takes.
    std::vector<std::string> args = argv;
    std::vector<char*> raw = pointers(args);
    std::vector<std::string> environment = childEnvironment(extras.environment);
    std::vector<char*> envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change is done in the child, so the test's own working folder is never changed.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Descriptor 2, standard error, is replaced in the child by the opened file.
    if (!extras.errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, extras.errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A process object may start a child again once the last one has ended.
    reaped_ = false;
    status_ = 0;
    const int error = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With pid_ at −1, running() returns false and the destructor sends no signal.
    if (error != 0)
        pid_ = -1;
    return pid_ > 0;
}

bool Process::running()
{
    if (pid_ <= 0 || reaped_)
        return false;
    // WNOHANG makes this a poll. Once the child is collected, reaped_ stops any later waitpid on
    // an id that may have been reused.
    if (waitpid(pid_, &status_, WNOHANG) == pid_)
        reaped_ = true;
    return !reaped_;
}

bool Process::wait(double seconds, int& exitCode)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // This polls every 20 ms. A child still running at the deadline gives false and leaves
    // exitCode untouched.
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A child ended by a signal is reaped but has not exited, so it also gives false.
    if (!reaped_ || !WIFEXITED(status_))
        return false;
    exitCode = WEXITSTATUS(status_);
    return true;
}

Process::~Process()
{
    // Asked to end first (an X server then removes its lock), then made to.
    if (running()) {
        kill(pid_, SIGTERM);
        int code = 0;
        // wait() also returns false when SIGTERM itself ended the child. The running() check then
        // skips SIGKILL for a child that is already collected.
        if (!wait(3.0, code) && running()) {
            kill(pid_, SIGKILL);
            // This blocking waitpid collects the killed child so that no zombie is left.
            waitpid(pid_, &status_, 0);
        }
    }
}

int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    // The result is −1 when the shell did not exit normally, for instance when it was killed by a
    // signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace e2e
