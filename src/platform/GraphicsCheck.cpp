// Whether the graphics stack can start at all: video, and an OpenGL 3.3 core context.
#include "platform/System.h"
#include "platform/FrameworkGL.h"

#include <SDL.h>
#include <cstdio>

namespace plat {

bool CanStartGraphics() {
    // Making a context is slow and its answer does not change while the program runs.
    static const bool answer = [] {
        if (!detail::StartVideo()) return false;
        detail::SetContextAttributes();
        bool ok = false;
        SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) {
            SDL_GLContext context = SDL_GL_CreateContext(window);
            if (context) {
                ok = true;
                SDL_GL_DeleteContext(context);
            } else {
                std::fprintf(stderr, "No OpenGL 3.3 context: %s\n", SDL_GetError());
            }
            SDL_DestroyWindow(window);
        } else {
            std::fprintf(stderr, "No window for OpenGL: %s\n", SDL_GetError());
        }
        return ok;
    }();
    return answer;
}

} // namespace plat
