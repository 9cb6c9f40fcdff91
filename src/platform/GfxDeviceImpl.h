// The drawing device's inside, shared by its two files: GfxDevice.cpp (states, programs, draws,
// captures and read-backs) and GfxPresent.cpp (frames recorded, shown, and left undrawn when
// nothing changed).
#pragma once
#include <array>
#include <string>
#include "platform/FrameRecord.h"
#include "platform/GfxDevice.h"
#include "platform/GlContext.h"
#include "platform/GlShaders.h"

namespace plat {

namespace gfx {

constexpr int kStages = 2;
constexpr size_t kRsCount = static_cast<size_t>(RS::Count);
constexpr size_t kTssCount = static_cast<size_t>(TSS::Count);
constexpr size_t kSsCount = static_cast<size_t>(SS::Count);

constexpr size_t Index(RS s) { return static_cast<size_t>(s); }
constexpr size_t Index(TSS s) { return static_cast<size_t>(s); }
constexpr size_t Index(SS s) { return static_cast<size_t>(s); }

// Where each part of a vertex sits for one FVF: position, then normal, diffuse and the texture
// coordinate sets, in that order.
struct VertexLayout {
    bool preTransformed = false;
    bool normal = false;
    bool diffuse = false;
    uint32_t texSets = 0;
    uint32_t size = 0;
    uint32_t normalOffset = 0, diffuseOffset = 0, tex0Offset = 0, tex1Offset = 0;
};

// The streaming buffer's ring (see GfxDevice.cpp).
constexpr size_t kStreamSegments = 4;

// What the driver has of the states the device sets, so a draw changes only what differs.
struct GlShadow {
    GLuint framebuffer = 0;   // bound for drawing; 0: something else
    bool window = false;      // the window's own framebuffer is bound for drawing
    GLuint program = 0;
    GLuint arrayBuffer = 0, elementBuffer = 0;
    GLenum activeUnit = GL_TEXTURE0;
    std::array<GLuint, kStages> textures{};
    bool blend = false, cull = false, depthTest = false, depthMask = true;
    GLenum srcBlend = GL_ONE, dstBlend = GL_ZERO, frontFace = GL_CCW;
    std::array<std::array<GLint, 4>, kStages> sampler{};   // min, mag, wrap s, wrap t; 0 = not known
    // The attribute pointers of the streaming buffer (the only buffer that lives as long as GL).
    bool streamLayout = false;
    uint32_t layoutFvf = 0, layoutStride = 0;
};

// Waits for the GPU to pass a fence and drops it.
void WaitAndDelete(GLsync& fence);

} // namespace gfx

using namespace gfx;

using detail::RecordedCommand;
using detail::RecordedFrame;
using detail::SetStates;
static_assert(kStages == detail::kRecordedStages);

struct Device::Impl : SetStates, detail::GlResourceWatcher {
    bool inScene = false;

    // What changed since the last draw: the program key, the GL states, the samplers, and the
    // versions of the uniform groups (each program remembers the versions it holds).
    bool keyDirty = true, glStatesDirty = true, samplersDirty = true;
    uint64_t transformVersion = 1, lightingVersion = 1, alphaRefVersion = 1;

    // GL side.
    bool gl = false;
    uint32_t context = 0;
    GLint maxTextureSize = 0;
    // The frame twice: with its depth buffer, and without for draws that test no depth, which
    // a software rasteriser can then run on its fast path for flat 2-D work.
    GLuint frameFbo = 0, frameColorFbo = 0, frameColor = 0, frameDepth = 0;
    GLuint scratchFbo = 0, scratchColor = 0;
    GLuint captureFbo = 0;   // draws into a texture that GL alone holds
    int scratchWidth = 0, scratchHeight = 0;
    GLuint vao = 0, streamVbo = 0, quadIbo = 0;
    size_t streamCapacity = 0, streamUsed = 0;
    size_t streamSegment = 0;                           // the segment written last
    std::array<GLsync, kStreamSegments> segmentFences{};
    // The previous frame's end: the next frame waits on it, so the rasteriser never holds the
    // work of more than one frame behind the one being submitted.
    GLsync frameFence = nullptr;
    std::array<GLuint, kStages> samplers{};
    detail::ProgramCache programs;
    detail::FixedFunctionProgram* program = nullptr;   // the one for programKey
    detail::PipelineKey programKey;
    uint32_t keyTextures = 0, keyLayout = 0;           // texture stages and layout the key was made with
    GlShadow shadow;
    Matrix wvp, normalMatrix;
    uint64_t wvpVersion = 0, normalVersion = 0;
    bool reportedProgramError = false;

    bool nearestStage0 = false;   // stage 0 is sampled at texel centres only
    bool opaqueDraw = false;      // every fragment of the draw has alpha 1: blending changes nothing
    // A clear leaves depth for the first draw that tests it, so that a frame drawn without
    // depth never binds the framebuffer with it and is drawn in one pass from its clear.
    bool depthClearPending = false;
    float pendingDepth = 1.0f;
    // While a clear is pending, the part of depth cleared since (window pixels, y up; empty when
    // left == right), and where the coming draw's fragments can land (null: anywhere). Depth
    // elsewhere is never read until a draw reaches it, so a draw clears only what it may test.
    RectI depthCleared{};
    const RectI* depthReach = nullptr;

    // The frame being recorded and the frame shown last (FrameRecord.h). A frame is drawn when
    // it is shown or its pixels are asked for; drawn straight into the window when that is the
    // frame's size and it needs no depth, else into the offscreen frame.
    enum class Target { Frame, Window };
    RecordedFrame cur, last;
    Target target = Target::Frame;   // where cur's commands go, once some are made
    bool statesChanged = true;       // since the last recorded command
    bool lastInFrame = true;         // the offscreen frame holds the last frame's picture
    bool lastShown = false;          // the window shows the last frame
    bool windowDamaged = false;
    int windowWidth = 0, windowHeight = 0;   // the drawable the last frame was shown in
    bool making = false;             // drawing recorded commands
    uint64_t drawCalls = 0, primitives = 0;

    Impl() { SetDefaults(); }

    // The classic device's power-on values: the game sets only what it needs, so anything it
    // leaves alone must start where it would there.
    void SetDefaults() {
        rs[Index(RS::Ambient)] = 0;
        rs[Index(RS::Lighting)] = 1;
        rs[Index(RS::CullMode)] = CULL_CCW;
        rs[Index(RS::ZEnable)] = 1;
        rs[Index(RS::ZWriteEnable)] = 1;
        rs[Index(RS::AlphaBlendEnable)] = 0;
        rs[Index(RS::SrcBlend)] = BLEND_ONE;
        rs[Index(RS::DestBlend)] = BLEND_ZERO;
        rs[Index(RS::AlphaTestEnable)] = 0;
        rs[Index(RS::AlphaRef)] = 0;
        rs[Index(RS::AlphaFunc)] = CMP_ALWAYS;
        rs[Index(RS::ShadeMode)] = SHADE_GOURAUD;
        rs[Index(RS::NormalizeNormals)] = 0;
        for (int s = 0; s < kStages; ++s) {
            auto& t = tss[static_cast<size_t>(s)];
            t[Index(TSS::ColorOp)] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
            t[Index(TSS::ColorArg1)] = TA_TEXTURE;
            t[Index(TSS::ColorArg2)] = TA_CURRENT;
            t[Index(TSS::AlphaOp)] = s == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
            t[Index(TSS::AlphaArg1)] = TA_TEXTURE;
            t[Index(TSS::AlphaArg2)] = TA_CURRENT;
            auto& p = ss[static_cast<size_t>(s)];
            p[Index(SS::MinFilter)] = FILTER_POINT;
            p[Index(SS::MagFilter)] = FILTER_POINT;
            p[Index(SS::AddressU)] = ADDRESS_WRAP;
            p[Index(SS::AddressV)] = ADDRESS_WRAP;
        }
        for (auto& m : transforms) MatrixIdentity(&m);
    }

    bool CreateGL(std::string& error);
    RecordedCommand& Record(RecordedCommand::Kind kind);
    // Counts one draw of primitives; with GL, records it (null without).
    RecordedCommand* CountAndRecord(RecordedCommand::Kind kind, PrimitiveType type, uint32_t primitiveCount);
    void RecordLimit();
    void UseStates(const SetStates& s);
    void MakeCommands(RecordedFrame& f, size_t from);
    void MakePending();
    void RedrawLast();
    void MoveToFrame();
    void PictureInFrame();
    void ForgetFramebuffer() {
        shadow.framebuffer = 0;
        shadow.window = false;
    }
    void BeforeResourceChange(const void* resource) override;
    void MakeClear(uint32_t argb, float z, bool fast);
    void MakePrimitives(const RecordedCommand& c, const uint8_t* vertices);
    void MakeQuadRuns(const RecordedCommand& c, const uint8_t* vertices, const Device::QuadRun* runs,
                      uint64_t& made);
    void MakeIndexed(const RecordedCommand& c);
    void DestroyGL();
    void BindFrame(bool depth);
    void ClearDepthFor(const RectI& reach);
    bool MeshReach(const uint8_t* vertices, uint32_t stride, const VertexLayout& layout, int64_t first, int64_t last,
                   RectI& reach);
    void EnsureDepth();
    void EnterSegment(size_t segment);
    void ApplyGlStates();
    void ApplySamplers();
    uint32_t BindTextures();
    detail::PipelineKey MakeKey(const VertexLayout& layout, uint32_t textured) const;
    bool AlphaTestChangesNothing() const;
    bool SelectProgram(const VertexLayout& layout, uint32_t textured);
    void UploadUniforms(detail::FixedFunctionProgram& p);
    bool Prepare(const VertexLayout& layout, bool nearest = false, bool opaque = false);
    bool MaySampleNearest(const VertexLayout& layout, const Texture* texture);
    bool MayDrawOpaque(const VertexLayout& layout, const Texture* texture) const;
    bool QuadOpaque(const uint8_t* quad, uint32_t stride, const VertexLayout& layout, Texture* texture);
    void UpdateWvp();
    bool WvpAffine();
    bool ScreenCorners(const uint8_t* quad, uint32_t stride, const VertexLayout& layout, float x[4], float y[4]);
    bool TexelCentred(const uint8_t* quad, uint32_t stride, const VertexLayout& layout, const Texture* texture);
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);
    GLint StreamVertices(const void* data, size_t bytes, uint32_t stride);
    void BindLayout(const VertexLayout& layout, uint32_t fvf, uintptr_t base, uint32_t stride, bool streaming);
    bool EnsureScratch(int width, int height);
    HRESULT CopyFrameToGlTexture(GLuint texture, const RectI& dstRect, const RectI& srcRect);
};

} // namespace plat
