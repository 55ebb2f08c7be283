// Linked into every test program: before any test runs, a program started
// outside the build folder (by hand, from the source tree or elsewhere)
// moves into its own work folder under the build folder,
// <build>/tests/work/<program>, the kind of folder ctest starts it in; so
// whatever a test writes into its current folder lands in the build tree,
// never in the checkout.
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef KELVARON_BUILD_FOLDER
#error "KELVARON_BUILD_FOLDER must name the build folder"
#endif

namespace {

bool inside(const std::filesystem::path& folder, const std::filesystem::path& base)
{
    auto b = base.begin();
    for (auto f = folder.begin(); b != base.end(); ++f, ++b)
        if (f == folder.end() || *f != *b)
            return false;
    return true;
}

struct StartInBuildFolder {
    StartInBuildFolder()
    {
        std::error_code error;
        const char* binary = std::getenv("KELVARON_BINARY_DIR");
        const std::filesystem::path build = std::filesystem::weakly_canonical(
            binary && *binary ? binary : KELVARON_BUILD_FOLDER, error);
        const std::filesystem::path here = std::filesystem::current_path(error);
        if (error || inside(std::filesystem::weakly_canonical(here, error), build))
            return;
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/self/exe", error).filename();
        const std::filesystem::path work =
            build / "tests" / "work" / (program.empty() ? std::string("tests") : program.string());
        std::filesystem::create_directories(work, error);
        std::filesystem::current_path(work, error);
    }
} startInBuildFolder;

} // namespace
