// Selection of the progress window's backend.
#include "platform/ProgressBackend.h"

#include "platform/ProgressSdl.h"

namespace platform {
namespace {

ProgressBackend* g_installed = nullptr;

} // namespace

ProgressBackend& progressBackend()
{
    if (g_installed)
        return *g_installed;
    // Never destroyed: the progress window may still close it during static
    // destruction at exit.
    static ProgressSdl* sdl = new ProgressSdl;
    return *sdl;
}

void setProgressBackend(ProgressBackend* backend)
{
    g_installed = backend;
}

} // namespace platform
