// A hidden SDL window with a current compatibility OpenGL context, for tests
// that exercise real GL calls (they run under Xvfb with Mesa's software
// renderer). ok() is false, with why() telling the reason, when none can be made.
#pragma once

#include <string>

struct SDL_Window;

class GlTestContext {
public:
    explicit GlTestContext(int width = 64, int height = 64);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context != nullptr; }
    const std::string& why() const { return error; }
    void swap();
    // Keeps the GL driver loaded until exit (done for every context made
    // here; tests that make GL contexts otherwise call it once they have one).
    static void pinDriver();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::string error;
};
