// Where the content tests find the demo run folder: $KELVARON_BINARY_DIR/run
// (the build folder compiled into the tests when the variable is not set).
#pragma once

#include <string>

namespace content_test {

// The run folder's path.
std::string runFolder();
// runFolder() + "/" + relative.
std::string runPath(const std::string& relative);

// Makes the run folder the working folder for the lifetime of the object
// (the game loads everything by relative paths), and goes back afterwards.
class InRunFolder {
public:
    InRunFolder();
    ~InRunFolder();
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

} // namespace content_test
