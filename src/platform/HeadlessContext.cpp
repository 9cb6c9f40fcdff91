// The hidden GL window of HeadlessContext.h. Without a display, SDL's "offscreen" driver (EGL on
// Mesa) provides the context.
#include "platform/HeadlessContext.h"

#include <cstdlib>
#include <SDL.h>

namespace plat {

HeadlessContext::HeadlessContext() {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("no video: ") + SDL_GetError();
        return;
    }
    // Hold the GL library for the rest of the process. SDL unloads it with the last GL window,
    // and the driver's compiler caches, cut off from their owner, then read as leaks at exit.
    static const bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!libraryHeld) {
        m_error = std::string("no OpenGL library: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFrameWidth,
                                          kFrameHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        m_error = std::string("no window: ") + SDL_GetError();
        return;
    }
    m_window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        m_error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    m_context = context;
    SDL_GL_MakeCurrent(window, context);
    auto device = std::make_unique<Device>();
    if (!device->InitGL()) {
        m_error = "the drawing device could not start on this context";
        return;
    }
    m_device = std::move(device);
}

HeadlessContext::~HeadlessContext() {
    if (m_device) m_device->ShutdownGL();
    m_device.reset();
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    // Video stays up for the rest of the process, for the same reason as the library above.
}

} // namespace plat
