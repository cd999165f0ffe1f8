#include "engine/render/Shaders.h"

#include <stdexcept>
#include <string>

namespace lapline::shaders {

namespace {

constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec2 aUvOffset;
layout(location = 9) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uLit;
out vec4 vColor;
#ifdef TEXTURED
out vec3 vHaze;
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 albedo = aColor * aTint;
    vec3 color = albedo.rgb;
    vec3 toEye = uCameraPosition - world.xyz;
    if (uLit > 0.5) {
        // The inverse transpose of a rotation times a scale: the model's columns divided by
        // their squared lengths.
        mat3 m = mat3(model);
        vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
        if (dot(n, toEye) < 0.0)
            n = -n;  // the back of a two-sided face is lit as its front
        vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
        color *= ambient + uSunColor * max(dot(n, uSunDirection), 0.0);
    }
    gl_Position = uViewProjection * world;
    // Haze by the distance along the view.
    float haze = clamp((gl_Position.w - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef TEXTURED
    vUv = aUv + aUvOffset;
    vColor = vec4(color * (1.0 - haze), albedo.a);
    vHaze = uFogColor * haze;
#else
    vColor = vec4(mix(color, uFogColor, haze), albedo.a);
#endif
}
)";

constexpr const char* kWorldFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec3 vHaze;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 outColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTexture, vUv);
    outColor = vec4(c.rgb + vHaze, c.a);
#else
    outColor = vColor;
#endif
}
)";

// One triangle over the whole screen, at the far plane so that it fills only what is empty.
// A dome of directions round the eye, at the far plane so that it fills only what is empty;
// its colours are worked out at the corners: the gradient up from the horizon, the sun's
// glow, the sun's disc where aSun is 1, and below the horizon the ground seen that way, as
// hazed as it is far.
constexpr const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aDirection;
layout(location = 1) in float aSun;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uRadius;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uGround;  // lit colour, alpha 0 for none
uniform float uGroundHeight;
uniform vec2 uFog;
out vec3 vColor;
void main() {
    vec3 dir = normalize(aDirection);
    vec3 color = mix(uHorizon, uZenith, sqrt(max(dir.y, 0.0)));
    float above = uCameraPosition.y - uGroundHeight;
    if (dir.y < 0.0 && uGround.a > 0.0 && above > 0.0) {
        float far = above / -dir.y;
        color = mix(uGround.rgb, uHorizon, clamp((far - uFog.x) * uFog.y, 0.0, 1.0));
    }
    float s = max(dot(dir, uSunDirection), 0.0);
    float s4 = s * s * s * s;
    color += uSunColor * (0.25 * s4 * s4 * s4) + vec3(1.0, 0.97, 0.85) * aSun;
    vColor = min(color, vec3(1.0));
    vec4 p = uViewProjection * vec4(uCameraPosition + dir * uRadius, 1.0);
    gl_Position = p.xyww;
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() {
    outColor = vec4(vColor, 1.0);
}
)";

constexpr const char* kScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// What the screen's sampling fragment shaders share; each adds its main().
constexpr const char* kScreenSampling = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
)";

constexpr const char* kScreenImageMain = R"(
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Text: the atlas's red is the glyph's coverage. (WebGL has no texture swizzle to do this.)
constexpr const char* kScreenCoverageMain = R"(
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// Plain rectangles: what the textured one gives with the white texture, without sampling it.
constexpr const char* kScreenPlainFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + info);
    }
    return shader;
}

gl::Program link(const std::string& vertex, const std::string& fragment) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex.c_str());
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment.c_str());
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    gl::Program program(glCreateProgram());
    glAttachShader(program.get(), vs);
    glAttachShader(program.get(), fs);
    glLinkProgram(program.get());
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program.get(), sizeof info, nullptr, info);
        throw std::runtime_error(std::string("shaders do not link: ") + info);
    }
    return program;
}

}  // namespace

World makeWorld(bool textured) {
    const std::string header =
        std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "");
    World s;
    s.program = link(header + kWorldVertex, header + kWorldFragment);
    const GLuint p = s.program.get();
    s.viewProjection = glGetUniformLocation(p, "uViewProjection");
    s.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    s.sunDirection = glGetUniformLocation(p, "uSunDirection");
    s.sunColor = glGetUniformLocation(p, "uSunColor");
    s.skyLight = glGetUniformLocation(p, "uSkyLight");
    s.groundLight = glGetUniformLocation(p, "uGroundLight");
    s.fogColor = glGetUniformLocation(p, "uFogColor");
    s.fog = glGetUniformLocation(p, "uFog");
    s.lit = glGetUniformLocation(p, "uLit");
    s.texture = glGetUniformLocation(p, "uTexture");
    return s;
}

Sky makeSky() {
    Sky s;
    s.program = link(kSkyVertex, kSkyFragment);
    const GLuint p = s.program.get();
    s.viewProjection = glGetUniformLocation(p, "uViewProjection");
    s.radius = glGetUniformLocation(p, "uRadius");
    s.ground = glGetUniformLocation(p, "uGround");
    s.groundHeight = glGetUniformLocation(p, "uGroundHeight");
    s.fog = glGetUniformLocation(p, "uFog");
    s.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    s.zenith = glGetUniformLocation(p, "uZenith");
    s.horizon = glGetUniformLocation(p, "uHorizon");
    s.sunDirection = glGetUniformLocation(p, "uSunDirection");
    s.sunColor = glGetUniformLocation(p, "uSunColor");
    return s;
}

Screen makeScreen() {
    Screen s;
    s.program = link(kScreenVertex, (std::string(kScreenSampling) + kScreenImageMain).c_str());
    s.projection = glGetUniformLocation(s.program.get(), "uProjection");
    s.texture = glGetUniformLocation(s.program.get(), "uTexture");
    s.plain = link(kScreenVertex, kScreenPlainFragment);
    s.plainProjection = glGetUniformLocation(s.plain.get(), "uProjection");
    s.coverage = link(kScreenVertex, (std::string(kScreenSampling) + kScreenCoverageMain).c_str());
    s.coverageProjection = glGetUniformLocation(s.coverage.get(), "uProjection");
    s.coverageTexture = glGetUniformLocation(s.coverage.get(), "uTexture");
    return s;
}

}  // namespace lapline::shaders
