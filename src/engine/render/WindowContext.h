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
    bool syncsToDisplay() const { return vsync_; }

private:
    WindowContext() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
};

}  // namespace lapline
