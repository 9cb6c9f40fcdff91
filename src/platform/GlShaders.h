// The fixed-function pipeline as GLSL programs: one program per combination of the states that
// shape the shader (vertex kind, lighting, shading, the two texture stages, the alpha test), made
// on first use and kept by a key of those states, so each draw runs only the code it needs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <epoxy/gl.h>

namespace plat::detail {

// The states a program is built for, already reduced to what changes the result (a stage after
// a disabled one, lighting on pre-transformed vertices and the like are left out).
struct PipelineKey {
    struct Stage {
        uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;   // 0 everywhere: the stage is off
        uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
        bool texture = false;                                 // a texture is bound on the stage
    };
    bool preTransformed = false;
    bool lighting = false, lightOn = false, normalize = false, vertexColor = false;
    bool flat = false;
    Stage stages[2];
    uint8_t alphaFunc = 0;   // 0: no alpha test; otherwise the CMP_* the test passes with

    uint64_t Packed() const;
};

struct FixedFunctionProgram {
    GLuint program = 0;
    GLint frameSize = -1, wvp = -1, normalMatrix = -1;
    GLint lightDir = -1, lightDiffuse = -1, lightAmbient = -1;
    GLint ambient = -1, matDiffuse = -1, matAmbient = -1, matEmissive = -1;
    GLint alphaRef = -1;
    // Which versions of the device's uniform groups this program holds (0: none yet).
    uint64_t transformSeen = 0, lightingSeen = 0, alphaRefSeen = 0;

    // Attribute locations the vertex layouts bind to.
    static constexpr GLuint kPosition = 0, kNormal = 1, kDiffuse = 2, kTex0 = 3, kTex1 = 4;

    // Leaves the new program in use.
    bool Build(const PipelineKey& key, float frameWidth, float frameHeight, std::string& error);
    void Destroy();
};

// The shader sources for a key (exposed so a failing compile can be reported with its text).
std::string VertexSource(const PipelineKey& key);
std::string FragmentSource(const PipelineKey& key);

class ProgramCache {
public:
    // The program for key, built on first use; null (with error set) if it does not compile.
    FixedFunctionProgram* Get(const PipelineKey& key, float frameWidth, float frameHeight, std::string& error);
    size_t Size() const { return m_programs.size(); }
    void Destroy();   // with the context still current
private:
    std::unordered_map<uint64_t, std::unique_ptr<FixedFunctionProgram>> m_programs;
};

} // namespace plat::detail
