// Paths that are there but are not regular files: a folder, a FIFO, a link
// to a device and a link that leads back to itself, each with the reason the
// game gives for it. Readers and the debug log are tried on every one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

struct NotAFile {
    const char* kind;
    std::string why;
};

inline const NotAFile kNotAFiles[] = {
    {"folder", "a directory, not a regular file"},
    {"fifo", "a FIFO, not a regular file"},
    {"device link", "a device, not a regular file"},
    {"link loop", "a loop of symbolic links"},
};

// Makes `path` (in an existing folder) into the thing `kind` names.
inline void makeNotAFile(const std::string& path, const std::string& kind)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    if (kind == "folder") {
        ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
    } else if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    } else if (kind == "device link") {
        ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0) << path;
    } else if (kind == "link loop") {
        // The link names itself, so following it never ends.
        ASSERT_EQ(::symlink(std::filesystem::path(path).filename().c_str(), path.c_str()), 0)
            << path;
    } else {
        FAIL() << "no such kind " << kind;
    }
}

} // namespace testsupport
