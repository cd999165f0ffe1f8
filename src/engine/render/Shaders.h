#pragma once

#include "engine/render/GlObjects.h"

namespace lapline::shaders {

// Vertex attribute slots shared by every mesh and instance buffer.
enum Attribute : GLuint {
    kPosition = 0,
    kColor = 1,
    kUv = 2,
    kModel = 3,  // four columns: 3, 4, 5, 6
    kTint = 7,
    kUvOffset = 8,
    kNormal = 9,
};

// Meshes lit by the sun and the sky, with haze. Light and haze are worked out at the
// corners (faces are flat; static geometry is cut into pieces small enough for the haze to
// follow); a pixel only takes the blend, or samples the texture in the textured variant,
// which keeps software rasterisers fast.
struct World {
    gl::Program program;
    GLint viewProjection = -1, cameraPosition = -1, sunDirection = -1, sunColor = -1;
    GLint skyLight = -1, groundLight = -1, fogColor = -1, fog = -1, lit = -1, texture = -1;
};

// The sky behind everything: a gradient from the horizon up, the sun and its glow.
struct Sky {
    gl::Program program;
    GLint viewProjection = -1, cameraPosition = -1, radius = -1, zenith = -1, horizon = -1;
    GLint sunDirection = -1, sunColor = -1, ground = -1, groundHeight = -1, fog = -1;
};

// Screen quads in pixels: images, text and buttons; `plain` for those of one colour, which
// need not sample a texture per pixel; `coverage` for text, whose atlas holds only coverage
// (in red) to be the quad colour's alpha.
struct Screen {
    gl::Program program;
    GLint projection = -1, texture = -1;
    gl::Program plain;
    GLint plainProjection = -1;
    gl::Program coverage;
    GLint coverageProjection = -1, coverageTexture = -1;
};

// Compiled and linked programs; throws std::runtime_error with the GL log if a shader fails.
World makeWorld(bool textured);
Sky makeSky();
Screen makeScreen();

}  // namespace lapline::shaders
