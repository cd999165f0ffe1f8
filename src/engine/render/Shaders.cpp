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
out float vDepth;
#ifdef TEXTURED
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
#ifdef TEXTURED
    vUv = aUv + aUvOffset;
#endif
    vColor = vec4(color, albedo.a);
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";

// Haze by the distance along the view, which interpolates exactly across any triangle.
constexpr const char* kWorldFragment = R"(
precision highp float;
in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFog;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 outColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTexture, vUv);
#else
    vec4 c = vColor;
#endif
    float haze = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    outColor = vec4(mix(c.rgb, uFogColor, haze), c.a);
}
)";

// One triangle over the whole screen, at the far plane so that it fills only what is empty.
// The view direction, unnormalised, is linear across the screen in homogeneous form, so the
// corners can work it out and the pixels only normalise it.
constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec3 dir = vDirection * inversesqrt(dot(vDirection, vDirection));
    vec3 color = mix(uHorizon, uZenith, sqrt(max(dir.y, 0.0)));
    float s = max(dot(dir, uSunDirection), 0.0);
    float s4 = s * s * s * s;
    color += uSunColor * (0.25 * s4 * s4 * s4 + smoothstep(0.9993, 0.9997, s));
    outColor = vec4(min(color, vec3(1.0)), 1.0);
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

constexpr const char* kScreenFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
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
    const std::string header = std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "");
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
    s.inverseViewProjection = glGetUniformLocation(p, "uInverseViewProjection");
    s.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    s.zenith = glGetUniformLocation(p, "uZenith");
    s.horizon = glGetUniformLocation(p, "uHorizon");
    s.sunDirection = glGetUniformLocation(p, "uSunDirection");
    s.sunColor = glGetUniformLocation(p, "uSunColor");
    return s;
}

Screen makeScreen() {
    Screen s;
    s.program = link(kScreenVertex, kScreenFragment);
    s.projection = glGetUniformLocation(s.program.get(), "uProjection");
    s.texture = glGetUniformLocation(s.program.get(), "uTexture");
    return s;
}

}  // namespace lapline::shaders
