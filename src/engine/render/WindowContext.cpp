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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display (SDL found only its " + driver + " video driver)");
    }

    std::unique_ptr<WindowContext> result(new WindowContext());
    result->videoStarted_ = true;
    // On X11, GLX: Mesa then hands each frame to the X server through shared memory, where
    // EGL sent it down the X socket (under Xvfb the X server took a seventh of the CPU). EGL
    // is the second choice, and Wayland's only one.
    result->egl_ = driver != "x11" || SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
    std::string why = result->create(options);
    if (!why.empty() && !result->egl_) {
        // The video driver settles on GLX or EGL when it starts: it starts again, the same
        // driver (never one that shows nothing).
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_OVERRIDE);
        result->egl_ = true;
        result->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // An X server whose last client left starts over and takes no client for a moment
        // (Xvfb with nobody else on it).
        for (int k = 0; k < 10 && !result->videoStarted_; ++k) {
            SDL_Delay(50);
            result->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
        why = result->videoStarted_ ? result->create(options)
                                    : std::string("no display: ") + SDL_GetError();
    }
    if (!why.empty())
        return fail(why);
    result->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(result->window_, &mode) == 0 && mode.refresh_rate > 0)
        result->refreshRate_ = mode.refresh_rate;
    return result;
}

std::string WindowContext::create(const WindowOptions& options) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, flags);
    if (!window_)
        return std::string("could not open a window: ") + SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return "no OpenGL ES 3.0 context for the window: " + why;
    }
    return {};
}

WindowContext::~WindowContext() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

PixelSize WindowContext::size() const {
    PixelSize s;
    // Counts pixels, which can outnumber the window's own units on a high-density display.
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void WindowContext::present() {
    SDL_GL_SwapWindow(window_);
}

std::string WindowContext::describe() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string("window (") + SDL_GetCurrentVideoDriver() +
           (egl_ ? ", EGL), " : ", GLX), ") + (version ? version : "?") + ", " +
           (renderer ? renderer : "?");
}

}  // namespace lapline
