// Video start-up and the OpenGL context attributes the framework asks SDL for.
#include "platform/FrameworkGL.h"

#include <SDL.h>
#include <cstdio>

namespace plat::detail {

bool StartVideo() {
    static const bool started = [] {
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
