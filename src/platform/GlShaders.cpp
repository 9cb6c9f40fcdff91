// The fixed-function pipeline written out as GLSL 3.30 for one combination of states at a time:
// pre-transformed or transformed positions, one directional light, flat or smooth colour, two
// texture stages and the alpha test, each present in the source only where the key uses it.
#include "platform/GlShaders.h"

#include "platform/GfxDevice.h"

namespace plat::detail {

namespace {

// Zero is the off mark. TOP_DISABLE is 1 and would count as on: Combine then keeps the current
// colour, but the stage's alpha operation still applies.
bool StageOn(const PipelineKey::Stage& s) { return s.colorOp != 0; }

// Texture coordinates reach the fragment stage only for a stage that samples.
bool Samples(const PipelineKey& key, int s) {
    // Stage 1 also needs stage 0 on, because FragmentSource stops at the first stage that is off.
    // Both shaders ask this one function, which keeps the vertex outputs and fragment inputs in
    // step.
    return StageOn(key.stages[s]) && key.stages[s].texture && (s == 0 || StageOn(key.stages[0]));
}

void Line(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}

// An argument naming a texture the stage does not have is left out: selecting it keeps the
// current value and modulating by it changes nothing, so untextured quads show their colour.
// Any argument other than the diffuse colour or the texture reads the current value.
std::string Combine(uint8_t op, uint8_t arg1, uint8_t arg2, bool texture, const std::string& tex) {
    const auto usable = [texture](uint8_t arg) { return arg != TA_TEXTURE || texture; };
    const auto value = [&tex](uint8_t arg) -> std::string {
        if (arg == TA_TEXTURE) return tex;
        if (arg == TA_DIFFUSE) return "diffuse";
        return "current";
    };
    // The result is a GLSL expression of type vec4, from which the caller takes rgb or alpha.
    // Modulating texture by diffuse gives "tex0 * diffuse" in stage 0, or just "diffuse" when no
    // texture is bound.
    switch (op) {
    case TOP_SELECTARG1: return usable(arg1) ? value(arg1) : "current";
    case TOP_SELECTARG2: return usable(arg2) ? value(arg2) : "current";
    case TOP_MODULATE:
        if (usable(arg1) && usable(arg2)) return value(arg1) + " * " + value(arg2);
        if (usable(arg1)) return value(arg1);
        if (usable(arg2)) return value(arg2);
        return "current";
    default: return "current";
    }
}

// The test "alpha <func> reference" on the alpha rounded to 0..255; a failing fragment is dropped.
std::string AlphaCompare(uint8_t func) {
    // FragmentSource calls this only for a non-zero func and declares the names a and uAlphaRef
    // that the text uses.
    switch (func) {
    case CMP_NEVER: return "false";
    case CMP_LESS: return "a < uAlphaRef";
    case CMP_EQUAL: return "a == uAlphaRef";
    case CMP_LESSEQUAL: return "a <= uAlphaRef";
    case CMP_GREATER: return "a > uAlphaRef";
    case CMP_NOTEQUAL: return "a != uAlphaRef";
    case CMP_GREATEREQUAL: return "a >= uAlphaRef";
    default: return "true";
    }
}

// Returns a shader the caller must delete, or 0 with the driver's log in error. A failed shader is
// deleted here, and error is left alone on success.
GLuint Compile(GLenum kind, const std::string& text, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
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

// Packs the key into the number ProgramCache looks programs up by. Anything that changes the
// generated source must be part of it, or two different pipelines would share one program. Six
// flags, 15 bits for each of two stages and 4 bits of alphaFunc take 40 of the 64 bits.
uint64_t PipelineKey::Packed() const {
    uint64_t bits = 0;
    // Shifts the earlier fields up and adds the new one below: bits 1 followed by the value 4 in 3
    // bits gives binary 1100. A value wider than its field is cut, so the widths must cover the
    // ranges: operations reach 4, arguments 2 and compare functions 8.
    const auto put = [&bits](uint64_t value, int width) { bits = (bits << width) | (value & ((1u << width) - 1)); };
    put(preTransformed, 1);
    put(lighting, 1);
    put(lightOn, 1);
    put(normalize, 1);
    put(vertexColor, 1);
    put(flat, 1);
    for (const Stage& s : stages) {
        put(s.colorOp, 3);
        put(s.colorArg1, 2);
        put(s.colorArg2, 2);
        put(s.alphaOp, 3);
        put(s.alphaArg1, 2);
        put(s.alphaArg2, 2);
        put(s.texture, 1);
    }
    put(alphaFunc, 4);
    return bits;
}

// Attribute locations are the same for every key: 0 position, 1 normal, 2 colour, 3 and 4 texture
// coordinates. The code that sets up vertex arrays has to use these numbers.
std::string VertexSource(const PipelineKey& key) {
    std::string s;
    Line(s, "#version 330 core");
    Line(s, "layout(location = 0) in vec4 aPosition;");
    Line(s, "layout(location = 2) in vec4 aDiffuse;");
    if (Samples(key, 0)) Line(s, "layout(location = 3) in vec2 aTex0;\nout vec2 vTex0;");
    if (Samples(key, 1)) Line(s, "layout(location = 4) in vec2 aTex1;\nout vec2 vTex1;");
    // FragmentSource makes the same choice from the same flag, since GLSL 3.30 wants the flat
    // qualifier to match on both sides.
    Line(s, key.flat ? "flat out vec4 vColor;" : "out vec4 vColor;");
    if (key.preTransformed) {
        Line(s, "uniform vec2 uFrameSize;");
    } else {
        Line(s, "uniform mat4 uWvp;   // row-vector matrices uploaded as stored: M * v here is v * M there");
    }
    if (key.lighting) {
        Line(s, "layout(location = 1) in vec3 aNormal;");
        Line(s, "uniform mat4 uNormalMatrix;");
        Line(s, "uniform vec3 uLightDir;   // the way the light travels, normalised");
        Line(s, "uniform vec4 uLightDiffuse, uLightAmbient, uAmbient, uMatDiffuse, uMatAmbient, uMatEmissive;");
    }
    Line(s, "void main() {");
    if (key.preTransformed) {
        // Screen pixels, y down; rhw keeps texturing perspective-correct.
        Line(s, "    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;");
        // On a 1024 x 768 frame, x = 512 becomes 0, y = 0 becomes 1 (the top) and y = 768 becomes
        // -1. Depth goes from 0..1 to the -1..1 that GL clips against.
        Line(s, "    vec3 ndc = vec3(aPosition.x * 2.0 / uFrameSize.x - 1.0, 1.0 - aPosition.y * 2.0 / uFrameSize.y,");
        Line(s, "                    aPosition.z * 2.0 - 1.0);");
        // The GPU divides by w again, so multiplying first keeps the screen position unchanged
        // while w still steers interpolation.
        Line(s, "    gl_Position = vec4(ndc * w, w);");
    } else {
        Line(s, "    gl_Position = uWvp * vec4(aPosition.xyz, 1.0);");
    }
    if (key.lighting) {
        Line(s, key.vertexColor ? "    vec4 matDiffuse = aDiffuse;" : "    vec4 matDiffuse = uMatDiffuse;");
        // The 0 in the fourth component keeps any translation in the matrix away from the normal.
        Line(s, "    vec3 n = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;");
        // The length is tested first because normalising a zero vector is undefined in GLSL.
        if (key.normalize) Line(s, "    if (dot(n, n) > 0.0) n = normalize(n);");
        Line(s, "    vec3 c = uAmbient.rgb * uMatAmbient.rgb + uMatEmissive.rgb;");
        // With the light off, ambient and emissive remain. The direction is negated because it
        // points away from the light: light travelling (0, -1, 0) on a normal (0, 1, 0) gives the
        // full 1, and faces turned away are held at 0.
        if (key.lightOn)
            Line(s, "    c += uLightAmbient.rgb * uMatAmbient.rgb + uLightDiffuse.rgb * matDiffuse.rgb * "
                    "max(dot(n, -uLightDir), 0.0);");
        Line(s, "    vColor = vec4(clamp(c, 0.0, 1.0), matDiffuse.a);");
    } else {
        // Unlit vertices read attribute 2 whether or not vertexColor is set, so a layout without
        // colours needs a constant value there.
        Line(s, "    vColor = aDiffuse;");
    }
    if (Samples(key, 0)) Line(s, "    vTex0 = aTex0;");
    if (Samples(key, 1)) Line(s, "    vTex1 = aTex1;");
    Line(s, "}");
    return s;
}

std::string FragmentSource(const PipelineKey& key) {
    std::string s;
    Line(s, "#version 330 core");
    Line(s, key.flat ? "flat in vec4 vColor;" : "in vec4 vColor;");
    for (int i = 0; i < 2; ++i) {
        if (!Samples(key, i)) continue;
        const std::string n = std::to_string(i);
        Line(s, "in vec2 vTex" + n + ";\nuniform sampler2D uTex" + n + ";");
    }
    if (key.alphaFunc) Line(s, "uniform int uAlphaRef;");
    Line(s, "out vec4 fragColor;");
    Line(s, "void main() {");
    Line(s, "    vec4 diffuse = vColor;");
    Line(s, "    vec4 current = diffuse;");
    for (int i = 0; i < 2; ++i) {
        const PipelineKey::Stage& st = key.stages[i];
        // Later stages are ignored once one is off, even if they are set up themselves.
        if (!StageOn(st)) break;
        const std::string tex = "tex" + std::to_string(i);
        if (Samples(key, i)) Line(s, "    vec4 " + tex + " = texture(uTex" + std::to_string(i) + ", vTex" + std::to_string(i) + ");");
        const std::string rgb = Combine(st.colorOp, st.colorArg1, st.colorArg2, st.texture, tex);
        const std::string alpha =
            st.alphaOp == TOP_DISABLE ? "current" : Combine(st.alphaOp, st.alphaArg1, st.alphaArg2, st.texture, tex);
        if (rgb == "current" && alpha == "current") continue;
        // The brackets matter: without them .rgb would bind only to the last factor of "tex0 *
        // diffuse". Taking colour from the texture and alpha from diffuse gives vec4((tex0).rgb,
        // (diffuse).a).
        if (rgb == alpha) Line(s, "    current = " + rgb + ";");
        else Line(s, "    current = vec4((" + rgb + ").rgb, (" + alpha + ").a);");
    }
    if (key.alphaFunc) {
        // Rounding to the nearest step lets the test compare whole numbers: an alpha of 0.5 gives
        // 127.5 + 0.5, hence 128.
        Line(s, "    int a = int(floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5));");
        Line(s, "    if (!(" + AlphaCompare(key.alphaFunc) + ")) discard;");
    }
    Line(s, "    fragColor = current;");
    Line(s, "}");
    return s;
}

// Needs a current GL context. On failure program is 0 and error says why; on success the new
// program is left in use, which replaces the caller's glUseProgram binding.
bool FixedFunctionProgram::Build(const PipelineKey& key, float frameWidth, float frameHeight, std::string& error) {
    Destroy();
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(key), error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource(key), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, so the
    // program owns them from now on.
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
    // Inactive uniforms come back as -1, which every glUniform call ignores.
    auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    frameSize = at("uFrameSize");
    wvp = at("uWvp");
    normalMatrix = at("uNormalMatrix");
    lightDir = at("uLightDir");
    lightDiffuse = at("uLightDiffuse");
    lightAmbient = at("uLightAmbient");
    ambient = at("uAmbient");
    matDiffuse = at("uMatDiffuse");
    matAmbient = at("uMatAmbient");
    matEmissive = at("uMatEmissive");
    alphaRef = at("uAlphaRef");
    // In GL 3.3 glUniform calls act on the program in use, so it is bound before the texture units
    // and frame size are set. These are set just this once.
    glUseProgram(program);
    glUniform1i(at("uTex0"), 0);
    glUniform1i(at("uTex1"), 1);
    glUniform2f(frameSize, frameWidth, frameHeight);
    transformSeen = lightingSeen = alphaRefSeen = 0;
    return true;
}

// Clearing program makes a second call harmless. The uniform locations keep their old values and
// mean nothing until the next Build.
void FixedFunctionProgram::Destroy() {
    if (program) glDeleteProgram(program);
    program = 0;
}

// The cache keeps ownership, and the pointer holds until Destroy. On a hit the frame size
// arguments are ignored, so they must stay the same for the cache's life. A failed build is not
// stored, so the next call with that key compiles again.
FixedFunctionProgram* ProgramCache::Get(const PipelineKey& key, float frameWidth, float frameHeight,
                                        std::string& error) {
    const uint64_t packed = key.Packed();
    const auto found = m_programs.find(packed);
    if (found != m_programs.end()) return found->second.get();
    auto program = std::make_unique<FixedFunctionProgram>();
    if (!program->Build(key, frameWidth, frameHeight, error)) return nullptr;
    return m_programs.emplace(packed, std::move(program)).first->second.get();
}

// Must run while the context that made the programs is current, since each one is deleted through
// GL before the entries go.
void ProgramCache::Destroy() {
    for (auto& [key, program] : m_programs) program->Destroy();
    m_programs.clear();
}

} // namespace plat::detail
