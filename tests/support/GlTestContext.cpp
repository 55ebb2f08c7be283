// GlTestContext over SDL2.
#include "support/GlTestContext.h"
#include "support/WaitForDisplay.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the GL driver's libraries mapped until the process ends. The GL
// dispatch library unloads its vendor driver in its own destructor, before
// the leak checker runs; the driver's start-up allocations then show up with
// stacks into unmapped code, which no suppression can match.
void pinGlDriver()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libGLX_mesa") ||
                         std::strstr(name, "libgallium") || std::strstr(name, "libLLVM") ||
                         std::strstr(name, "libglapi")))
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            return 0;
        },
        &paths);
    for (const std::string& path : paths)
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

GlTestContext::GlTestContext(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    if (!testsupport::onUsableVideoDriver() && testsupport::displayNamed()) {
        // No display answered when video started: once more, after it does.
        std::fprintf(stderr, "no display for a GL context (%s)\n",
                     testsupport::windowFailureReason().c_str());
        if (!testsupport::restartVideoOnceTheDisplayAnswers()) {
            error = "no display: " + testsupport::windowFailureReason();
            return;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("GL context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    pinGlDriver();
}

void GlTestContext::pinDriver()
{
    pinGlDriver();
}

GlTestContext::~GlTestContext()
{
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTestContext::swap()
{
    if (window)
        SDL_GL_SwapWindow(window);
}
