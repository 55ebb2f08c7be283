// Trevisk program entry: "Trevisk MAP LEVEL" converts from the command line;
// without arguments the dialog front end opens. The dialog lives in a module
// beside the program, loaded only then, so a command-line conversion starts
// without the GUI libraries.
#include "Convert.h"
#include "Usage.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << trevisk::kUsageLine << std::endl;
    return 2;
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether the dialog may find a display: an X or Wayland display, or a Qt
// platform chosen by name (which may need none).
bool mayHaveDisplay()
{
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

int runDialog(int argc, char** argv)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    std::string module =
        (error ? std::filesystem::path(".") : self.parent_path()) / "libtrevisk_dialog.so";
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "Trevisk: the dialog is not available (" << ::dlerror() << ")" << std::endl;
        return usage();
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "trevisk_run_dialog"));
    if (!entry) {
        std::cerr << "Trevisk: the dialog module has no entry point" << std::endl;
        return usage();
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return trevisk::convertMap(argv[1], argv[2], trevisk::MapMemory::LeftToExit) == 0 ? 0 : 1;
    if (argc == 1) {
        if (mayHaveDisplay())
            return runDialog(argc, argv);
        usage();
        std::cerr << trevisk::kNoDisplayNote << std::endl;
        return 2;
    }
    return usage();
}
