#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace lapline {

// An OpenGL ES 3 context without a display: EGL on Mesa's surfaceless platform, drawing into
// a framebuffer of its own. For tests, CI, benchmarks and `lapline shot`.
class OffscreenContext final : public GraphicsContext {
public:
    // Empty, with the reason in *error, when no such context can be made here.
    static std::unique_ptr<OffscreenContext> create(PixelSize size, std::string* error = nullptr);
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void makeCurrent() override;
    PixelSize size() const override { return size_; }
    unsigned framebuffer() const override { return framebuffer_; }
    // Waits for GL to finish the frame, as a window's swap does; nothing piles up unread.
    void present() override;
    std::string describe() const override;

    // A new size for the frames to come; what was drawn is lost.
    void resize(PixelSize size);

private:
    OffscreenContext() = default;
    void makeTargets();
    void freeTargets();

    void* context_ = nullptr;  // EGLContext
    PixelSize size_;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace lapline
