#include "engine/render/WindowContext.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/Display.h"
#include "engine/render/Gl.h"

namespace lapline {

std::unique_ptr<WindowContext> WindowContext::open(const WindowOptions& options,
                                                   std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<WindowContext> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    // SDL would fall back on drivers that show nothing (offscreen, dummy); those only when
    // asked for by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    if (const auto why = display::missing())
        return fail(*why);
    // GL ES on X11 through EGL, the same path as the off-screen context.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display (SDL found only its " + driver + " video driver)");
    }

    std::unique_ptr<WindowContext> result(new WindowContext());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    result->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, flags);
    if (!result->window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("could not open a window: " + why);
    }
    result->context_ = SDL_GL_CreateContext(result->window_);
    if (!result->context_)
        return fail(std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError());
    result->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    return result;
}

WindowContext::~WindowContext() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void WindowContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

PixelSize WindowContext::size() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void WindowContext::present() {
    SDL_GL_SwapWindow(window_);
}

std::string WindowContext::describe() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string("window (") + SDL_GetCurrentVideoDriver() + "), " +
           (version ? version : "?") + ", " + (renderer ? renderer : "?");
}

}  // namespace lapline
