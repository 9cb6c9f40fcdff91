// Video start-up and the OpenGL context attributes the framework asks SDL for.
#include "platform/FrameworkGL.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace plat::detail {

namespace {

// Mesa's software rasteriser starts one thread per processor unless told otherwise. For the
// game's 1024 x 768 frames waking that many costs more than they save: one thread holds every
// screen at the display's rate for the least processor time (see the README). Hardware drivers
// never read the variable, and a player's own setting stays.
constexpr const char* kRasteriserThreads = "1";

void ChooseRasteriserThreads() {
    setenv("LP_NUM_THREADS", kRasteriserThreads, 0);
}

} // namespace

bool StartVideo() {
    static const bool started = [] {
        // Before the GL library is loaded: the driver reads it once, as it starts.
        ChooseRasteriserThreads();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "Video could not start: %s\n", SDL_GetError());
            return false;
        }
        // A missing GL library shows up again, with its reason, when a context is asked for.
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            std::fprintf(stderr, "The OpenGL library could not be loaded: %s\n", SDL_GetError());
        return true;
    }();
    return started;
}

void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every frame is drawn into the device's own framebuffer, which has its own depth buffer;
    // the window's only receives the finished picture, so depth there would be memory for
    // nothing (a full-screen's worth of it).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

} // namespace plat::detail
