// A child program for the whole-game tests: started in a folder of its own,
// waited for with a limit, and ended (by its id) when the test is done with
// it: asked to end, then made to.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

// What a child gets besides its arguments and folder.
struct ProcessExtras {
    // NAME=VALUE entries that replace or add to the test's own environment.
    std::vector<std::string> environment;
    // When set (an absolute path), the child's standard error goes to this
    // file, emptied first.
    std::string errorFile;
};

class Process {
public:
    // Starts `argv[0]` with `argv` in `folder`; false when it cannot start.
    // A child that ended may be followed by a new one.
    bool start(const std::vector<std::string>& argv, const std::string& folder,
               const ProcessExtras& extras = {});
    // Waits up to `seconds`; true with the exit code when it ended by itself.
    bool wait(double seconds, int& exitCode);
    // Whether it is still running.
    bool running();
    ~Process();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// Runs a command line through the shell and returns its exit status.
int shell(const std::string& command);

} // namespace e2e
