// The fuzz targets' set-up failure (Fail.h).
#include "Fail.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzsupport {

void fail(const char* what)
{
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, what, std::strerror(errno));
    std::abort();
}

} // namespace fuzzsupport
