// The fixed-function pipeline as one GLSL 3.30 shader pair: pre-transformed or transformed
// positions, one directional light, flat or smooth colour, two texture stages and the alpha test.
#include "platform/GlShaders.h"

namespace plat::detail {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec2 aTex0;
layout(location = 4) in vec2 aTex1;

uniform bool uPreTransformed;
uniform vec2 uFrameSize;
uniform mat4 uWvp;            // row-vector matrices uploaded as stored: M * v here is v * M there
uniform mat4 uNormalMatrix;
uniform bool uLighting;
uniform bool uLightOn;
uniform vec3 uLightDir;       // the way the light travels, normalised
uniform vec4 uLightDiffuse;
uniform vec4 uLightAmbient;
uniform vec4 uAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatEmissive;
uniform bool uNormalize;
uniform bool uVertexColor;

out vec4 vColor;
flat out vec4 vColorFlat;
out vec2 vTex0;
out vec2 vTex1;

void main() {
    vec4 color = aDiffuse;
    if (uPreTransformed) {
        // Screen pixels, y down; rhw keeps texturing perspective-correct.
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec3 ndc = vec3(aPosition.x * 2.0 / uFrameSize.x - 1.0, 1.0 - aPosition.y * 2.0 / uFrameSize.y,
                        aPosition.z * 2.0 - 1.0);
        gl_Position = vec4(ndc * w, w);
    } else {
        gl_Position = uWvp * vec4(aPosition.xyz, 1.0);
        if (uLighting) {
            vec4 matDiffuse = uVertexColor ? aDiffuse : uMatDiffuse;
            vec3 n = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
            if (uNormalize && dot(n, n) > 0.0) n = normalize(n);
            vec3 c = uAmbient.rgb * uMatAmbient.rgb + uMatEmissive.rgb;
            if (uLightOn)
                c += uLightAmbient.rgb * uMatAmbient.rgb +
                     uLightDiffuse.rgb * matDiffuse.rgb * max(dot(n, -uLightDir), 0.0);
            color = vec4(clamp(c, 0.0, 1.0), matDiffuse.a);
        }
    }
    vColor = color;
    vColorFlat = color;
    vTex0 = aTex0;
    vTex1 = aTex1;
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 vColor;
flat in vec4 vColorFlat;
in vec2 vTex0;
in vec2 vTex1;

uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform bool uFlat;
uniform int uColorOp[2];
uniform int uColorArg1[2];
uniform int uColorArg2[2];
uniform int uAlphaOp[2];
uniform int uAlphaArg1[2];
uniform int uAlphaArg2[2];
uniform bool uHasTexture[2];
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform int uAlphaRef;

out vec4 fragColor;

const int OP_DISABLE = 1, OP_SELECTARG1 = 2, OP_SELECTARG2 = 3, OP_MODULATE = 4;
const int ARG_DIFFUSE = 0, ARG_CURRENT = 1, ARG_TEXTURE = 2;

// An argument naming a texture the stage does not have is left out: selecting it keeps the
// current value and modulating by it changes nothing, so untextured quads show their colour.
bool Usable(int arg, bool hasTexture) { return arg != ARG_TEXTURE || hasTexture; }

vec4 Arg(int arg, vec4 tex, vec4 current, vec4 diffuse) {
    if (arg == ARG_TEXTURE) return tex;
    if (arg == ARG_DIFFUSE) return diffuse;
    return current;
}

vec4 Combine(int op, int a1, int a2, vec4 tex, bool hasTexture, vec4 current, vec4 diffuse) {
    bool u1 = Usable(a1, hasTexture), u2 = Usable(a2, hasTexture);
    vec4 v1 = Arg(a1, tex, current, diffuse), v2 = Arg(a2, tex, current, diffuse);
    if (op == OP_SELECTARG1) return u1 ? v1 : current;
    if (op == OP_SELECTARG2) return u2 ? v2 : current;
    if (op == OP_MODULATE) {
        if (!u1 && !u2) return current;
        return (u1 ? v1 : vec4(1.0)) * (u2 ? v2 : vec4(1.0));
    }
    return current;
}

bool Passes(int value, int ref, int func) {
    if (func == 1) return false;
    if (func == 2) return value < ref;
    if (func == 3) return value == ref;
    if (func == 4) return value <= ref;
    if (func == 5) return value > ref;
    if (func == 6) return value != ref;
    if (func == 7) return value >= ref;
    return true;
}

void main() {
    vec4 diffuse = uFlat ? vColorFlat : vColor;
    vec4 current = diffuse;
    for (int s = 0; s < 2; ++s) {
        if (uColorOp[s] == OP_DISABLE) break;
        vec4 tex = vec4(1.0);
        if (uHasTexture[s]) tex = s == 0 ? texture(uTex0, vTex0) : texture(uTex1, vTex1);
        vec3 rgb = Combine(uColorOp[s], uColorArg1[s], uColorArg2[s], tex, uHasTexture[s], current, diffuse).rgb;
        float a = current.a;
        if (uAlphaOp[s] != OP_DISABLE)
            a = Combine(uAlphaOp[s], uAlphaArg1[s], uAlphaArg2[s], tex, uHasTexture[s], current, diffuse).a;
        current = vec4(rgb, a);
    }
    if (uAlphaTest && !Passes(int(floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5)), uAlphaRef, uAlphaFunc))
        discard;
    fragColor = current;
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool FixedFunctionProgram::Build(std::string& error) {
    Destroy();
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error = std::string("shader link: ") + log;
        Destroy();
        return false;
    }
    auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    preTransformed = at("uPreTransformed");
    frameSize = at("uFrameSize");
    wvp = at("uWvp");
    normalMatrix = at("uNormalMatrix");
    lighting = at("uLighting");
    lightOn = at("uLightOn");
    lightDir = at("uLightDir");
    lightDiffuse = at("uLightDiffuse");
    lightAmbient = at("uLightAmbient");
    ambient = at("uAmbient");
    matDiffuse = at("uMatDiffuse");
    matAmbient = at("uMatAmbient");
    matEmissive = at("uMatEmissive");
    normalize = at("uNormalize");
    vertexColor = at("uVertexColor");
    flat = at("uFlat");
    colorOp = at("uColorOp");
    colorArg1 = at("uColorArg1");
    colorArg2 = at("uColorArg2");
    alphaOp = at("uAlphaOp");
    alphaArg1 = at("uAlphaArg1");
    alphaArg2 = at("uAlphaArg2");
    hasTexture = at("uHasTexture");
    alphaTest = at("uAlphaTest");
    alphaFunc = at("uAlphaFunc");
    alphaRef = at("uAlphaRef");
    glUseProgram(program);
    glUniform1i(at("uTex0"), 0);
    glUniform1i(at("uTex1"), 1);
    return true;
}

void FixedFunctionProgram::Destroy() {
    if (program) glDeleteProgram(program);
    program = 0;
}

} // namespace plat::detail
