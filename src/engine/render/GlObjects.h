/*
 * Ties the lifetime of GL object names to C++ objects. The make functions generate a name and wrap
 * it in the handle type whose deleter matches, so a buffer cannot be released as a texture by
 * mistake. Name 0, which GL reserves for no object, stands for an empty handle throughout.
 */
#pragma once

#include <utility>

#include "engine/render/Gl.h"

namespace lapline::gl {

// A GL object name owned like a unique_ptr: deleted with the deleter when it goes, moved but
// not copied. The context that made it must be current when it goes.
template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint name) : name_(name) {}
    ~Handle() { reset(); }
    // The source is left at 0, so its destructor deletes nothing and the name keeps a single
    // owner.
    Handle(Handle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Without this test a self-move would delete the name it is about to keep.
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    // May be called repeatedly, as the name is zeroed after deletion.
    void reset() {
        if (name_)
            Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace detail {
// Most GL delete calls take a count and an array; these wrappers give them the one-name signature
// that Handle's parameter requires.
inline void deleteBuffer(GLuint n) {
    glDeleteBuffers(1, &n);
}
inline void deleteVertexArray(GLuint n) {
    glDeleteVertexArrays(1, &n);
}
inline void deleteTexture(GLuint n) {
    glDeleteTextures(1, &n);
}
inline void deleteFramebuffer(GLuint n) {
    glDeleteFramebuffers(1, &n);
}
inline void deleteRenderbuffer(GLuint n) {
    glDeleteRenderbuffers(1, &n);
}
inline void deleteProgram(GLuint n) {
    glDeleteProgram(n);
}
}  // namespace detail

using Buffer = Handle<detail::deleteBuffer>;
using VertexArray = Handle<detail::deleteVertexArray>;
using TextureName = Handle<detail::deleteTexture>;
using Framebuffer = Handle<detail::deleteFramebuffer>;
using Renderbuffer = Handle<detail::deleteRenderbuffer>;
using Program = Handle<detail::deleteProgram>;

inline Buffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
inline VertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
inline TextureName makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return TextureName(n);
}
inline Framebuffer makeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}
inline Renderbuffer makeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

}  // namespace lapline::gl
