/*
 * Sets up OpenGL ES 3 with no window: contexts are made on one process-wide EGL display, and each
 * draws into its own framebuffer of colour and depth renderbuffers. create makes the context
 * current before building those targets, since GL calls go to whichever context is current; resize
 * and the destructor do the same before touching them. When the display, the API or the context
 * cannot be had, create returns null with the reason in *error.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <mutex>

#include "engine/render/Gl.h"

namespace lapline {

namespace {

// One display for the process: terminating it would end every context made on it.
EGLDisplay surfacelessDisplay(std::string* error) {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    // Runs once even with several threads asking; a failure is kept too, so later calls do not try
    // again.
    std::call_once(once, [] {
        // Asked without a display, EGL lists its client extensions, or returns null if it cannot.
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!extensions || !getPlatformDisplay ||
            std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
            failure = "EGL has no surfaceless platform (is Mesa's libegl-mesa0 installed?)";
            return;
        }
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
            failure =
                std::string("EGL surfaceless display did not initialise (error ") + code + ")";
            return;
        }
        display = d;
    });
    // Outside the once block, so that each caller after a failure gets the stored reason.
    if (display == EGL_NO_DISPLAY && error)
        *error = failure;
    return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(PixelSize size, std::string* error) {
    EGLDisplay display = surfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        if (error)
            *error = "EGL cannot bind OpenGL ES";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
    // No config is needed, as the context never gets an EGL surface and its pixel formats come
    // from the renderbuffers.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        if (error)
            *error = "EGL could not create an OpenGL ES 3.0 context";
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach.
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->context_ = context;
    result->size_ = size;
    result->makeCurrent();
    result->makeTargets();
    return result;
}

// The targets are freed while their context is current; then the thread lets go of it, because EGL
// puts off destroying a context that is still current. The thread is left with no context, even if
// another was current before.
OffscreenContext::~OffscreenContext() {
    EGLDisplay display = surfacelessDisplay(nullptr);
    makeCurrent();
    freeTargets();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
}

void OffscreenContext::makeCurrent() {
    eglMakeCurrent(surfacelessDisplay(nullptr), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
}

void OffscreenContext::present() {
    glFinish();
}

std::string OffscreenContext::describe() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null when no context is current.
    return std::string("off-screen, ") + (version ? version : "?") + ", " +
           (renderer ? renderer : "?");
}

void OffscreenContext::resize(PixelSize size) {
    // An unchanged size keeps the image and leaves the current context as it was.
    if (size == size_)
        return;
    makeCurrent();
    freeTargets();
    size_ = size;
    makeTargets();
}

void OffscreenContext::makeTargets() {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.width, size_.height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.width, size_.height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void OffscreenContext::freeTargets() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    // GL ignores the name 0, so freeing again before makeTargets deletes nothing.
    framebuffer_ = color_ = depth_ = 0;
}

}  // namespace lapline
