#pragma once

#include <string>

namespace lapline {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// Where frames are drawn: a window or an off-screen image. The renderer draws the same way
// into either; only the context knows which it is.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    // Makes this context the one GL calls of this thread go to.
    virtual void makeCurrent() = 0;
    // The size a frame is drawn at, in pixels.
    virtual PixelSize size() const = 0;
    // The GL framebuffer a frame is drawn into (0 for a window's own).
    virtual unsigned framebuffer() const = 0;
    // Shows the finished frame (a window swaps; off-screen does nothing).
    virtual void present() = 0;
    // "window" or "off-screen", and the GL implementation, for logs.
    virtual std::string describe() const = 0;
};

}  // namespace lapline
