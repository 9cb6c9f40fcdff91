// The one shader pair that stands in for the fixed-function pipeline, and where its uniforms are.
#pragma once
#include <string>
#include <epoxy/gl.h>

namespace plat::detail {

struct FixedFunctionProgram {
    GLuint program = 0;
    // Vertex stage.
    GLint preTransformed = -1, wvp = -1, normalMatrix = -1, frameSize = -1;
    GLint lighting = -1, lightOn = -1, lightDir = -1, lightDiffuse = -1, lightAmbient = -1;
    GLint ambient = -1, matDiffuse = -1, matAmbient = -1, matEmissive = -1;
    GLint normalize = -1, vertexColor = -1;
    // Fragment stage.
    GLint flat = -1, colorOp = -1, colorArg1 = -1, colorArg2 = -1;
    GLint alphaOp = -1, alphaArg1 = -1, alphaArg2 = -1, hasTexture = -1;
    GLint alphaTest = -1, alphaFunc = -1, alphaRef = -1;

    // Attribute locations the vertex layouts bind to.
    static constexpr GLuint kPosition = 0, kNormal = 1, kDiffuse = 2, kTex0 = 3, kTex1 = 4;

    bool Build(std::string& error);
    void Destroy();
};

} // namespace plat::detail
