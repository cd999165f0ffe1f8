#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

struct SDL_Window;

namespace lapline {

struct WindowOptions {
    std::string title = "Lapline";
    PixelSize size{1280, 720};
    bool fullscreen = false;
};

// A desktop window with an OpenGL ES 3 context, through SDL2.
class WindowContext final : public GraphicsContext {
public:
    // Empty, with the reason in *error, when no window can be opened (no display, no GL ES).
    static std::unique_ptr<WindowContext> open(const WindowOptions& options,
                                               std::string* error = nullptr);
    ~WindowContext() override;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    void makeCurrent() override;
    // The drawable size, which follows the window as the player resizes it.
    PixelSize size() const override;
    unsigned framebuffer() const override { return 0; }
    void present() override;
    std::string describe() const override;

    SDL_Window* window() const { return window_; }
    // False when the display does not wait for its refresh on present; the caller paces.
    // Some that say true do not wait either (Xvfb, some drivers).
    bool syncsToDisplay() const { return vsync_; }
    // The display's refreshes a second; 0 when it does not say.
    int refreshRate() const { return refreshRate_; }

private:
    WindowContext() = default;
    // The window and its context; empty, or why not.
    std::string create(const WindowOptions& options);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    bool egl_ = false;
    bool vsync_ = false;
    int refreshRate_ = 0;
};

}  // namespace lapline
