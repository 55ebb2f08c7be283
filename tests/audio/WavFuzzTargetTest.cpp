// The WAV reader's fuzz target, built here into the test program: it reads
// its seeds and odd inputs without a fault and leaves no file of its own in
// the temporary folder, however many inputs a run gives it.
#include "../../fuzz/support/Fail.cpp"
#include "../../fuzz/support/MemoryInput.cpp"
#include "../../fuzz/wav.cpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/RunFolder.h"

namespace {

// Entries of the temporary folders whose names hold this process's id.
std::set<std::string> filesOfThisProcess()
{
    std::set<std::string> found;
    const std::string pid = std::to_string(getpid());
    std::set<std::filesystem::path> folders = {"/tmp"};
    std::error_code error;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(error);
    if (!error)
        folders.insert(tmp);
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().filename().string().find(pid) != std::string::npos)
                found.insert(entry.path().string());
    return found;
}

TEST(WavFuzzTarget, ReadsItsSeedsAndLeavesNoFileBehind)
{
    const std::string source = testsupport::sourceFolder();
    ASSERT_TRUE(std::filesystem::is_directory(source + "/fuzz/seeds/wav"))
        << "no WAV seeds in the source folder " << source;
    const std::set<std::string> before = filesOfThisProcess();

    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(source + "/fuzz/seeds/wav")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    // A long input after a short one, an empty one and one cut short.
    const std::vector<uint8_t> junk(5000, 0x52);
    EXPECT_EQ(LLVMFuzzerTestOneInput(junk.data(), junk.size()), 0);
    EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
    EXPECT_EQ(LLVMFuzzerTestOneInput(junk.data(), 12), 0);

    EXPECT_EQ(filesOfThisProcess(), before);
}

} // namespace
