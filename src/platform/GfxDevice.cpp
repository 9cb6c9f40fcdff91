// The drawing device over OpenGL 3.3 core: the fixed-function states kept as the game sets them
// and turned, at each draw, into the program made for them, its uniforms and the GL states,
// changing only what differs from what GL holds; vertices from memory are appended to one
// streaming buffer. Captures and read-backs copy from the offscreen frame; how frames are
// recorded and reach the window is GfxPresent.cpp's.
#include "platform/GfxDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/GfxDeviceImpl.h"
#include "platform/GlContext.h"
#include "platform/Texture.h"

namespace plat {

namespace {

constexpr uint32_t kTexCountMask = 0xF00;
constexpr uint32_t kKnownFvfBits = FVF_XYZ | FVF_XYZRHW | FVF_NORMAL | FVF_DIFFUSE | kTexCountMask;

bool ParseFvf(uint32_t fvf, VertexLayout& out) {
    out = VertexLayout{};
    if ((fvf & ~kKnownFvfBits) != 0) return false;
    const uint32_t position = fvf & 0x00E;
    if (position == FVF_XYZ) out.size = 12;
    else if (position == FVF_XYZRHW) { out.size = 16; out.preTransformed = true; }
    else return false;
    if (fvf & FVF_NORMAL) { out.normal = true; out.normalOffset = out.size; out.size += 12; }
    if (fvf & FVF_DIFFUSE) { out.diffuse = true; out.diffuseOffset = out.size; out.size += 4; }
    out.texSets = (fvf & kTexCountMask) >> 8;
    if (out.texSets > 8) return false;
    out.tex0Offset = out.size;
    out.tex1Offset = out.size + 8;
    out.size += 8 * out.texSets;
    return true;
}

uint32_t VertexCount(PrimitiveType type, uint32_t primitives) {
    return type == PrimitiveType::TriangleStrip ? primitives + 2 : primitives * 3;
}

bool KnownPrimitive(PrimitiveType type) {
    return type == PrimitiveType::TriangleList || type == PrimitiveType::TriangleStrip;
}

GLenum GlBlend(uint32_t factor) {
    switch (factor) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLint GlFilter(uint32_t filter) { return filter >= FILTER_LINEAR ? GL_LINEAR : GL_NEAREST; }

GLint GlAddress(uint32_t mode) {
    switch (mode) {
    case ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

void SetColor(GLint location, const ColorF& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

void SetArgb(GLint location, uint32_t argb) {
    glUniform4f(location, static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

bool RectInside(const RectI& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

// Quads drawn from the streaming buffer share one index buffer: 0 1 2, 2 1 3 for each quad, as
// many quads as 16-bit indices reach; longer runs are drawn in pieces of that size.
constexpr uint32_t kQuadsPerDraw = 65536 / 4;
// The streaming buffer is a ring of segments filled front to back. Leaving a segment fences the
// draws that read it, and coming back round waits on that fence, so the buffer is never
// re-specified: re-specifying kept the old storage alive beside the new while the rasteriser
// still read it. A frame of the game's busiest screens streams well under one segment.
constexpr size_t kStreamBytes = size_t(1) << 20;
constexpr size_t kSegmentBytes = kStreamBytes / kStreamSegments;

// Ops and arguments the shader knows, everything else as the classic pipeline treats it: an
// unknown op leaves the value alone (7 stands for that), an unknown argument reads the current value.
uint8_t KeyOp(uint32_t op) { return op >= TOP_DISABLE && op <= TOP_MODULATE ? static_cast<uint8_t>(op) : 7; }
uint8_t KeyArg(uint32_t arg) { return arg <= TA_TEXTURE ? static_cast<uint8_t>(arg) : static_cast<uint8_t>(TA_CURRENT); }

// The alpha test as the shader makes it, on alpha and reference as bytes.
bool AlphaPasses(uint32_t func, uint32_t alpha, uint32_t ref) {
    switch (func) {
    case CMP_NEVER: return false;
    case CMP_LESS: return alpha < ref;
    case CMP_EQUAL: return alpha == ref;
    case CMP_LESSEQUAL: return alpha <= ref;
    case CMP_GREATER: return alpha > ref;
    case CMP_NOTEQUAL: return alpha != ref;
    case CMP_GREATEREQUAL: return alpha >= ref;
    default: return true;
    }
}


} // namespace


namespace gfx {

// Waits for the GPU to pass a fence and drops it.
void WaitAndDelete(GLsync& fence) {
    if (!fence) return;
    while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(fence);
    fence = nullptr;
}

} // namespace gfx

bool Device::Impl::CreateGL(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    shadow = GlShadow{};

    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &frameColor);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kFrameWidth, kFrameHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The depth buffer comes with the first draw or clear that uses depth (EnsureDepth): the 2-D
    // screens never need one.
    glGenFramebuffers(1, &frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &frameColorFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameColorFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        error = "the offscreen frame cannot be made";
        return false;
    }

    // The program for the power-on states: if even that does not build, there is no drawing.
    VertexLayout layout;
    ParseFvf(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, layout);
    if (!programs.Get(MakeKey(layout, 0), kFrameWidth, kFrameHeight, error)) return false;
    glUseProgram(0);

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &streamVbo);
    glGenBuffers(1, &quadIbo);
    std::vector<uint16_t> quadIndices(size_t(kQuadsPerDraw) * 6);
    for (uint32_t q = 0; q < kQuadsPerDraw; ++q) {
        static constexpr uint16_t kCorners[6] = {0, 1, 2, 2, 1, 3};
        for (int k = 0; k < 6; ++k) quadIndices[size_t(q) * 6 + k] = static_cast<uint16_t>(q * 4 + kCorners[k]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * 2), quadIndices.data(),
                 GL_STATIC_DRAW);
    shadow.elementBuffer = quadIbo;
    glGenSamplers(kStages, samplers.data());
    for (int s = 0; s < kStages; ++s) glBindSampler(static_cast<GLuint>(s), samplers[static_cast<size_t>(s)]);

    // Flat shading in the game's pipeline takes a triangle's first vertex.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    // The fixed states as the shadow has them.
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    shadow.framebuffer = frameFbo;
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program = nullptr;
    keyDirty = glStatesDirty = samplersDirty = true;
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while setting up";
        return false;
    }
    return true;
}

void Device::Impl::DestroyGL() {
    programs.Destroy();
    program = nullptr;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (streamVbo) glDeleteBuffers(1, &streamVbo);
    for (GLsync& fence : segmentFences) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
    if (frameFence) glDeleteSync(frameFence);
    frameFence = nullptr;
    streamSegment = 0;
    if (quadIbo) glDeleteBuffers(1, &quadIbo);
    if (samplers[0]) glDeleteSamplers(kStages, samplers.data());
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColorFbo) glDeleteFramebuffers(1, &frameColorFbo);
    if (frameColor) glDeleteTextures(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    if (scratchFbo) glDeleteFramebuffers(1, &scratchFbo);
    if (scratchColor) glDeleteRenderbuffers(1, &scratchColor);
    if (captureFbo) glDeleteFramebuffers(1, &captureFbo);
    vao = streamVbo = quadIbo = frameFbo = frameColorFbo = frameColor = frameDepth = scratchFbo = scratchColor = 0;
    captureFbo = 0;
    streamCapacity = streamUsed = 0;
    samplers = {};
    scratchWidth = scratchHeight = 0;
    shadow = GlShadow{};
}

// Both framebuffers are the frame's size: the viewport is set only when coming from elsewhere.
void Device::Impl::EnsureDepth() {
    if (frameDepth) return;
    glGenRenderbuffers(1, &frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kFrameWidth, kFrameHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    // Depth starts far, as if it had been cleared with the frame at power-on.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(shadow.depthMask ? GL_TRUE : GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer);
}

void Device::Impl::BindFrame(bool depth) {
    if (target == Target::Window) {
        if (!depth) {
            if (!shadow.window) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, kFrameWidth, kFrameHeight);
                shadow.framebuffer = 0;
                shadow.window = true;
            }
            return;
        }
        // The window has no depth buffer: the rest of the frame goes offscreen.
        MoveToFrame();
    }
    if (depth) EnsureDepth();
    const GLuint frame = depth ? frameFbo : frameColorFbo;
    if (shadow.framebuffer != frame) {
        const bool fromFrame = shadow.framebuffer == frameFbo || shadow.framebuffer == frameColorFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        if (!fromFrame) glViewport(0, 0, kFrameWidth, kFrameHeight);
        shadow.framebuffer = frame;
        shadow.window = false;
    }
    if (depth && depthClearPending) ClearDepthFor(depthReach ? *depthReach : RectI{0, 0, kFrameWidth, kFrameHeight});
}

// Clears the part of the pending depth clear that reach adds: the box round what was cleared
// and reach, less what was cleared (at most four bands), so no depth written since is lost.
void Device::Impl::ClearDepthFor(const RectI& reach) {
    if (reach.left >= reach.right || reach.top >= reach.bottom) return;
    const RectI& done = depthCleared;
    const bool none = done.left >= done.right;
    const RectI grown = none ? reach
                             : RectI{std::min(done.left, reach.left), std::min(done.top, reach.top),
                                     std::max(done.right, reach.right), std::max(done.bottom, reach.bottom)};
    if (!none && grown.left == done.left && grown.top == done.top && grown.right == done.right &&
        grown.bottom == done.bottom)
        return;
    // A clear reaches the whole depth buffer whatever the write state says.
    if (!shadow.depthMask) {
        glDepthMask(GL_TRUE);
        shadow.depthMask = true;
        glStatesDirty = true;
    }
    glClearDepth(pendingDepth);
    const bool whole = grown.left == 0 && grown.top == 0 && grown.right == kFrameWidth && grown.bottom == kFrameHeight;
    if (whole && none) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        const RectI bands[4] = {none ? grown : RectI{grown.left, grown.top, grown.right, done.top},
                                none ? RectI{} : RectI{grown.left, done.bottom, grown.right, grown.bottom},
                                none ? RectI{} : RectI{grown.left, done.top, done.left, done.bottom},
                                none ? RectI{} : RectI{done.right, done.top, grown.right, done.bottom}};
        glEnable(GL_SCISSOR_TEST);
        for (const RectI& b : bands) {
            if (b.left >= b.right || b.top >= b.bottom) continue;
            glScissor(b.left, b.top, b.right - b.left, b.bottom - b.top);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    depthCleared = grown;
    if (whole) depthClearPending = false;
}

// The box of the frame (window pixels, y up) that vertices first..last of a mesh can cover,
// one pixel wider all round; empty when they all land off the frame. False when some vertex
// is not in front of the eye (its triangles may then reach anywhere) or is not a number.
bool Device::Impl::MeshReach(const uint8_t* vertices, uint32_t stride, const VertexLayout& layout, int64_t first,
                             int64_t last, RectI& reach) {
    if (layout.preTransformed) return false;
    UpdateWvp();
    const Matrix& m = wvp;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int64_t i = first; i <= last; ++i) {
        float p[3];
        std::memcpy(p, vertices + size_t(i) * stride, sizeof p);
        const float w = p[0] * m.m[0][3] + p[1] * m.m[1][3] + p[2] * m.m[2][3] + m.m[3][3];
        // Triangles of vertices all in front project inside the box of their corners.
        if (!(w > 1e-6f)) return false;
        const float x = (p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0]) / w;
        const float y = (p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1]) / w;
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const auto pixel = [](float ndc, int size, float more) {
        const float at = std::floor((ndc + 1.0f) * (static_cast<float>(size) / 2.0f) + more);
        return static_cast<int32_t>(std::clamp(at, 0.0f, static_cast<float>(size)));
    };
    reach = RectI{pixel(x0, kFrameWidth, -1), pixel(y0, kFrameHeight, -1), pixel(x1, kFrameWidth, 2),
                  pixel(y1, kFrameHeight, 2)};
    if (reach.left >= reach.right || reach.top >= reach.bottom) reach = RectI{};
    return true;
}

void Device::Impl::ApplyGlStates() {
    if (!glStatesDirty) return;
    glStatesDirty = false;
    GlShadow& sh = shadow;
    const auto toggle = [](GLenum cap, bool on, bool& known) {
        if (on == known) return;
        if (on) glEnable(cap);
        else glDisable(cap);
        known = on;
    };

    toggle(GL_BLEND, rs[Index(RS::AlphaBlendEnable)] != 0 && !opaqueDraw, sh.blend);
    const GLenum src = GlBlend(rs[Index(RS::SrcBlend)]), dst = GlBlend(rs[Index(RS::DestBlend)]);
    if (src != sh.srcBlend || dst != sh.dstBlend) {
        glBlendFunc(src, dst);
        sh.srcBlend = src;
        sh.dstBlend = dst;
    }

    // Winding is judged on screen, y down, in both worlds; the frame keeps the picture upright,
    // so "counter-clockwise on screen" is GL's counter-clockwise too.
    const uint32_t cull = rs[Index(RS::CullMode)];
    const bool culling = cull == CULL_CW || cull == CULL_CCW;
    toggle(GL_CULL_FACE, culling, sh.cull);
    const GLenum front = cull == CULL_CCW ? GL_CW : GL_CCW;
    if (culling && front != sh.frontFace) {
        glFrontFace(front);
        sh.frontFace = front;
    }
    toggle(GL_DEPTH_TEST, rs[Index(RS::ZEnable)] != 0, sh.depthTest);
    const bool depthMask = rs[Index(RS::ZWriteEnable)] != 0;
    if (depthMask != sh.depthMask) {
        glDepthMask(depthMask ? GL_TRUE : GL_FALSE);
        sh.depthMask = depthMask;
    }
}

void Device::Impl::ApplySamplers() {
    if (!samplersDirty) return;
    samplersDirty = false;
    static constexpr GLenum kParams[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                          GL_TEXTURE_WRAP_T};
    for (size_t s = 0; s < kStages; ++s) {
        const bool nearest = s == 0 && nearestStage0;
        const GLint values[4] = {nearest ? GL_NEAREST : GlFilter(ss[s][Index(SS::MinFilter)]),
                                 nearest ? GL_NEAREST : GlFilter(ss[s][Index(SS::MagFilter)]),
                                 GlAddress(ss[s][Index(SS::AddressU)]), GlAddress(ss[s][Index(SS::AddressV)])};
        for (size_t i = 0; i < 4; ++i) {
            if (shadow.sampler[s][i] == values[i]) continue;
            glSamplerParameteri(samplers[s], kParams[i], values[i]);
            shadow.sampler[s][i] = values[i];
        }
    }
}

// Binds each stage's texture where it differs from what the unit holds; returns the stages that
// have one, as bits. A deleted texture's GL name can come back as a new texture's: the new one
// is uploaded (and so bound) on its own stage's unit, and any other unit that seems to hold the
// name, for another texture, holds nothing now and is bound afresh when next used. One texture
// on both stages is simply bound on both.
uint32_t Device::Impl::BindTextures() {
    uint32_t textured = 0;
    const bool shared = textures[0] != nullptr && textures[0] == textures[1];
    for (size_t s = 0; s < kStages; ++s) {
        const GLenum unit = GL_TEXTURE0 + static_cast<GLenum>(s);
        GLuint name = 0;
        if (textures[s]) {
            // A texture's upload binds it on the active unit: make that this stage's.
            if (shadow.activeUnit != unit) {
                glActiveTexture(unit);
                shadow.activeUnit = unit;
            }
            name = textures[s]->GLName();
        }
        if (name != 0) {
            textured |= 1u << s;
            for (size_t o = 0; o < kStages; ++o)
                if (o != s && shadow.textures[o] == name && textures[o] != textures[s]) shadow.textures[o] = ~0u;
        }
        if (shadow.textures[s] == name && !shared) continue;
        if (shadow.activeUnit != unit) {
            glActiveTexture(unit);
            shadow.activeUnit = unit;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        shadow.textures[s] = name;
    }
    return textured;
}

// Alpha "above 0" under blending that leaves the frame as it is for a fragment of alpha 0, with
// no depth written, drops only fragments that change nothing: the test can go.
bool Device::Impl::AlphaTestChangesNothing() const {
    const uint32_t src = rs[Index(RS::SrcBlend)], dst = rs[Index(RS::DestBlend)];
    return rs[Index(RS::AlphaFunc)] == CMP_GREATER && (rs[Index(RS::AlphaRef)] & 0xFF) == 0 &&
           rs[Index(RS::AlphaBlendEnable)] != 0 && (src == BLEND_SRCALPHA || src == BLEND_ZERO) &&
           (dst == BLEND_INVSRCALPHA || dst == BLEND_ONE) &&
           !(rs[Index(RS::ZEnable)] != 0 && rs[Index(RS::ZWriteEnable)] != 0);
}

detail::PipelineKey Device::Impl::MakeKey(const VertexLayout& layout, uint32_t textured) const {
    detail::PipelineKey key;
    key.preTransformed = layout.preTransformed;
    key.lighting = !layout.preTransformed && rs[Index(RS::Lighting)] != 0;
    if (key.lighting) {
        key.lightOn = lightEnabled && light.type == LIGHT_DIRECTIONAL;
        key.normalize = rs[Index(RS::NormalizeNormals)] != 0;
        key.vertexColor = layout.diffuse;
    }
    key.flat = rs[Index(RS::ShadeMode)] == SHADE_FLAT;
    for (size_t s = 0; s < kStages; ++s) {
        const auto& t = tss[s];
        if (t[Index(TSS::ColorOp)] == TOP_DISABLE) break;
        auto& k = key.stages[s];
        k.colorOp = KeyOp(t[Index(TSS::ColorOp)]);
        k.colorArg1 = KeyArg(t[Index(TSS::ColorArg1)]);
        k.colorArg2 = KeyArg(t[Index(TSS::ColorArg2)]);
        k.alphaOp = KeyOp(t[Index(TSS::AlphaOp)]);
        k.alphaArg1 = KeyArg(t[Index(TSS::AlphaArg1)]);
        k.alphaArg2 = KeyArg(t[Index(TSS::AlphaArg2)]);
        k.texture = (textured >> s) & 1;
    }
    if (rs[Index(RS::AlphaTestEnable)]) {
        const uint32_t func = rs[Index(RS::AlphaFunc)];
        const bool always = func < CMP_NEVER || func >= CMP_ALWAYS ||
                            (func == CMP_GREATEREQUAL && (rs[Index(RS::AlphaRef)] & 0xFF) == 0);
        // Opaque fragments pass whatever test alpha 255 passes.
        const bool opaquePasses = opaqueDraw && AlphaPasses(func, 255, rs[Index(RS::AlphaRef)] & 0xFF);
        if (!always && !opaquePasses && !AlphaTestChangesNothing()) key.alphaFunc = static_cast<uint8_t>(func);
    }
    return key;
}

bool Device::Impl::SelectProgram(const VertexLayout& layout, uint32_t textured) {
    const uint32_t layoutBits = (layout.preTransformed ? 1u : 0u) | (layout.diffuse ? 2u : 0u);
    if (program && !keyDirty && textured == keyTextures && layoutBits == keyLayout) return true;
    const detail::PipelineKey key = MakeKey(layout, textured);
    keyDirty = false;
    keyTextures = textured;
    keyLayout = layoutBits;
    if (program && key.Packed() == programKey.Packed()) return true;
    std::string error;
    program = programs.Get(key, kFrameWidth, kFrameHeight, error);
    programKey = key;
    if (!program) {
        // Said once: a draw that cannot be shaded is skipped, every time it comes.
        if (!reportedProgramError) std::fprintf(stderr, "Drawing device: %s\n", error.c_str());
        reportedProgramError = true;
        return false;
    }
    return true;
}

void Device::Impl::UpdateWvp() {
    if (wvpVersion == transformVersion) return;
    // Row-vector matrices: clip = p * World * View * Projection, then the 0..1 depth range to GL's -1..1.
    Matrix depth;
    MatrixMultiply(&wvp, &transforms[0], &transforms[1]);
    MatrixMultiply(&wvp, &wvp, &transforms[2]);
    MatrixIdentity(&depth);
    depth.m[2][2] = 2.0f;
    depth.m[3][2] = -1.0f;
    MatrixMultiply(&wvp, &wvp, &depth);
    wvpVersion = transformVersion;
}

// w = p * column 3: 1 for every vertex when that column is (0, 0, 0, 1).
bool Device::Impl::WvpAffine() {
    UpdateWvp();
    return wvp.m[0][3] == 0 && wvp.m[1][3] == 0 && wvp.m[2][3] == 0 && wvp.m[3][3] == 1;
}

// The corners of a quad in the frame's window coordinates (pixels), where its texture
// coordinates vary linearly over the screen: through an affine transform (the caller checks
// WvpAffine), or pre-transformed corners that share one rhw.
bool Device::Impl::ScreenCorners(const uint8_t* quad, uint32_t stride, const VertexLayout& layout, float x[4],
                                 float y[4]) {
    for (int k = 0; k < 4; ++k) {
        float p[4];
        std::memcpy(p, quad + size_t(k) * stride, (layout.preTransformed ? 4 : 3) * sizeof(float));
        if (layout.preTransformed) {
            float rhw0;
            std::memcpy(&rhw0, quad + 3 * sizeof(float), sizeof rhw0);
            if (p[3] != rhw0) return false;
            x[k] = p[0];
            y[k] = kFrameHeight - p[1];
            continue;
        }
        const Matrix& m = wvp;
        const float cx = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
        const float cy = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
        x[k] = (cx + 1.0f) * (kFrameWidth / 2.0f);
        y[k] = (cy + 1.0f) * (kFrameHeight / 2.0f);
    }
    return true;
}

// A quad (top-left, top-right, bottom-left, bottom-right) that lands on whole pixels, upright,
// one texel to a pixel, with its texture edges on texel edges: every pixel centre samples a
// texel centre, where linear filtering returns that texel alone, as nearest filtering does.
bool Device::Impl::TexelCentred(const uint8_t* quad, uint32_t stride, const VertexLayout& layout,
                                const Texture* texture) {
    float x[4], y[4], u[4], v[4];
    if (!ScreenCorners(quad, stride, layout, x, y)) return false;
    for (int k = 0; k < 4; ++k) {
        float t[2];
        std::memcpy(t, quad + size_t(k) * stride + layout.tex0Offset, sizeof t);
        u[k] = t[0] * static_cast<float>(texture->Width());
        v[k] = t[1] * static_cast<float>(texture->Height());
    }
    // Far below the rasteriser's sub-pixel step and the filter's weight step.
    constexpr float kSlack = 1.0f / 1024;
    const auto same = [](float a, float b) { return std::fabs(a - b) <= kSlack; };
    const auto whole = [&same](float a) { return same(a, std::round(a)); };
    const bool upright = same(x[0], x[2]) && same(x[1], x[3]) && same(y[0], y[1]) && same(y[2], y[3]) &&
                         same(u[0], u[2]) && same(u[1], u[3]) && same(v[0], v[1]) && same(v[2], v[3]);
    return upright && whole(x[0]) && whole(y[0]) && whole(x[1]) && whole(y[2]) && whole(u[0]) && whole(v[0]) &&
           same(std::fabs(x[1] - x[0]), std::fabs(u[1] - u[0])) && same(std::fabs(y[2] - y[0]), std::fabs(v[2] - v[0]));
}

// Quads of this draw can be judged by TexelCentred: stage 0 filters linearly a texture it
// samples, through an affine transform.
bool Device::Impl::MaySampleNearest(const VertexLayout& layout, const Texture* texture) {
    return shortcuts && !layout.preTransformed && layout.texSets >= 1 && texture && texture->Width() > 0 &&
           texture->Height() > 0 && tss[0][Index(TSS::ColorOp)] != TOP_DISABLE &&
           (ss[0][Index(SS::MinFilter)] >= FILTER_LINEAR || ss[0][Index(SS::MagFilter)] >= FILTER_LINEAR) &&
           WvpAffine();
}

constexpr float kOpaqueMinPixels = 128 * 128;

// Quads of this draw can be judged by QuadOpaque: blending by source alpha, which at alpha 1
// gives the source itself, and fragments whose alpha is 1 wherever the texture and the diffuse
// colours are opaque (stage 0 combines only those two; lit colours are left alone).
bool Device::Impl::MayDrawOpaque(const VertexLayout& layout, const Texture* texture) const {
    return shortcuts && texture && layout.texSets >= 1 && rs[Index(RS::AlphaBlendEnable)] != 0 &&
           rs[Index(RS::SrcBlend)] == BLEND_SRCALPHA && rs[Index(RS::DestBlend)] == BLEND_INVSRCALPHA &&
           (layout.preTransformed || rs[Index(RS::Lighting)] == 0) && tss[0][Index(TSS::ColorOp)] != TOP_DISABLE &&
           tss[1][Index(TSS::ColorOp)] == TOP_DISABLE;
}

// A quad whose four colours are opaque and whose texels, with the filter's neighbours, are all
// opaque where it samples: every fragment comes out with alpha 1.
bool Device::Impl::QuadOpaque(const uint8_t* quad, uint32_t stride, const VertexLayout& layout, Texture* texture) {
    float u[4], v[4];
    for (int k = 0; k < 4; ++k) {
        const uint8_t* vertex = quad + size_t(k) * stride;
        if (layout.diffuse) {
            uint32_t argb;
            std::memcpy(&argb, vertex + layout.diffuseOffset, sizeof argb);
            if ((argb >> 24) != 0xFF) return false;
        }
        float t[2];
        std::memcpy(t, vertex + layout.tex0Offset, sizeof t);
        u[k] = t[0];
        v[k] = t[1];
    }
    float u0 = std::min({u[0], u[1], u[2], u[3]}), u1 = std::max({u[0], u[1], u[2], u[3]});
    float v0 = std::min({v[0], v[1], v[2], v[3]}), v1 = std::max({v[0], v[1], v[2], v[3]});
    float x[4], y[4];
    if (!(layout.preTransformed || WvpAffine()) || !ScreenCorners(quad, stride, layout, x, y)) return false;
    // A small quad is not worth a draw of its own: the state change costs the binning more than
    // blending its pixels does (the floor tiles of a board, 64 x 64 each, showed it).
    const float area = std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]));
    if (!(area >= kOpaqueMinPixels)) return false;
    // An upright quad reaching past the frame samples only the part on it: a zoomed picture's
    // edge (and the padding beyond it) may lie off the frame.
    if (x[0] == x[2] &&
        x[1] == x[3] && y[0] == y[1] && y[2] == y[3] && u[0] == u[2] && u[1] == u[3] && v[0] == v[1] && v[2] == v[3] &&
        x[0] != x[1] && y[0] != y[2]) {
        const auto visible = [](float a, float b, float size, float ta, float tb, float& t0, float& t1) {
            const float lo = std::max(std::min(a, b), 0.0f), hi = std::min(std::max(a, b), size);
            if (lo >= hi) return false;
            const float at = ta + (tb - ta) * (lo - a) / (b - a), bt = ta + (tb - ta) * (hi - a) / (b - a);
            t0 = std::min(at, bt);
            t1 = std::max(at, bt);
            return true;
        };
        if (!visible(x[0], x[1], kFrameWidth, u[0], u[1], u0, u1) || !visible(y[0], y[2], kFrameHeight, v[0], v[2], v0, v1))
            return false;
    }
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // One texel more on every side covers what either filter reads.
    const float left = std::floor(u0 * w) - 1, right = std::ceil(u1 * w) + 1;
    const float top = std::floor(v0 * h) - 1, bottom = std::ceil(v1 * h) + 1;
    if (!(left > -1e6f && right < 1e6f && top > -1e6f && bottom < 1e6f)) return false;
    const bool clampU = ss[0][Index(SS::AddressU)] == ADDRESS_CLAMP, clampV = ss[0][Index(SS::AddressV)] == ADDRESS_CLAMP;
    const bool insideU = left >= 0 && right <= w, insideV = top >= 0 && bottom <= h;
    // Clamped addressing reads the edge texels for what lies beyond; wrapping may read any.
    const int l = insideU || clampU ? static_cast<int>(std::max(left, 0.0f)) : 0;
    const int r = insideU || clampU ? static_cast<int>(std::min(right, w)) : static_cast<int>(w);
    const int t = insideV || clampV ? static_cast<int>(std::max(top, 0.0f)) : 0;
    const int b = insideV || clampV ? static_cast<int>(std::min(bottom, h)) : static_cast<int>(h);
    return texture->RegionOpaque(l, t, std::max(r, l + 1), std::max(b, t + 1));
}

void Device::Impl::UploadUniforms(detail::FixedFunctionProgram& p) {
    if (p.transformSeen != transformVersion) {
        p.transformSeen = transformVersion;
        if (p.wvp >= 0) {
            UpdateWvp();
            glUniformMatrix4fv(p.wvp, 1, GL_FALSE, &wvp.m[0][0]);
        }
        if (p.normalMatrix >= 0) {
            if (normalVersion != transformVersion) {
                // Normals follow the inverse transpose of the world matrix; the light is given in world space.
                Matrix inverse;
                if (!MatrixInverse(&inverse, nullptr, &transforms[0])) MatrixIdentity(&inverse);
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) normalMatrix.m[r][c] = inverse.m[c][r];
                normalVersion = transformVersion;
            }
            glUniformMatrix4fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix.m[0][0]);
        }
    }
    if (p.lightingSeen != lightingVersion) {
        p.lightingSeen = lightingVersion;
        if (p.ambient >= 0) {
            Vec3 dir = light.direction;
            Vec3Normalize(&dir, &dir);
            glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
            SetColor(p.lightDiffuse, light.diffuse);
            SetColor(p.lightAmbient, light.ambient);
            SetArgb(p.ambient, rs[Index(RS::Ambient)]);
            SetColor(p.matDiffuse, material.diffuse);
            SetColor(p.matAmbient, material.ambient);
            SetColor(p.matEmissive, material.emissive);
        }
    }
    if (p.alphaRefSeen != alphaRefVersion) {
        p.alphaRefSeen = alphaRefVersion;
        if (p.alphaRef >= 0) glUniform1i(p.alphaRef, static_cast<GLint>(rs[Index(RS::AlphaRef)] & 0xFF));
    }
}

// Everything a draw needs but its vertices; false when no program can shade it.
bool Device::Impl::Prepare(const VertexLayout& layout, bool nearest, bool opaque) {
    // With the depth test off GL neither reads nor writes depth, so the frame without it serves.
    BindFrame(rs[Index(RS::ZEnable)] != 0);
    if (nearest != nearestStage0) {
        nearestStage0 = nearest;
        samplersDirty = true;
    }
    if (opaque != opaqueDraw) {
        opaqueDraw = opaque;
        glStatesDirty = keyDirty = true;
    }
    ApplyGlStates();
    ApplySamplers();
    const uint32_t textured = BindTextures();
    if (!SelectProgram(layout, textured)) return false;
    if (shadow.program != program->program) {
        glUseProgram(program->program);
        shadow.program = program->program;
    }
    UploadUniforms(*program);
    return true;
}

void Device::Impl::BindArrayBuffer(GLuint buffer) {
    if (shadow.arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    shadow.arrayBuffer = buffer;
}

void Device::Impl::BindElementBuffer(GLuint buffer) {
    if (shadow.elementBuffer == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    shadow.elementBuffer = buffer;
}

// Appends vertices to the streaming buffer at a whole number of strides, so the attribute
// pointers stay where they are and a draw names its vertices by index; returns the first one.
GLint Device::Impl::StreamVertices(const void* data, size_t bytes, uint32_t stride) {
    BindArrayBuffer(streamVbo);
    size_t offset = (streamUsed + stride - 1) / stride * stride;
    const bool oversized = streamCapacity != kStreamBytes;
    if (streamCapacity == 0 || bytes > streamCapacity || (oversized && offset + bytes > streamCapacity)) {
        // Storage that holds the run (a run longer than the ring is rare, and such storage is
        // not fenced, so it is replaced when full): draws still reading the old storage keep
        // it, and its fences go with it.
        for (GLsync& fence : segmentFences) {
            if (fence) glDeleteSync(fence);
            fence = nullptr;
        }
        streamCapacity = std::max(kStreamBytes, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
        streamSegment = 0;
        offset = 0;
    } else if (offset + bytes > streamCapacity) {
        offset = 0;
    }
    const size_t segmentBytes = streamCapacity == kStreamBytes ? kSegmentBytes : streamCapacity;
    const size_t first = offset / segmentBytes, last = (offset + bytes - 1) / segmentBytes;
    for (size_t segment = first; segment <= last; ++segment) EnterSegment(segment);
    // Unsynchronised: the segments written were fenced and waited on (EnterSegment).
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    }
    streamUsed = offset + bytes;
    return static_cast<GLint>(offset / stride);
}

// Moves the writing into a segment: the one left gets a fence behind its draws, and the one
// entered is written only once the draws of its last round have read it.
void Device::Impl::EnterSegment(size_t segment) {
    if (segment == streamSegment || segment >= kStreamSegments) return;
    GLsync& left = segmentFences[streamSegment];
    if (left) glDeleteSync(left);
    left = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    streamSegment = segment;
    WaitAndDelete(segmentFences[segment]);
}

// Points the attributes at a vertex layout in the bound array buffer. The streaming buffer's
// pointers are kept while its layout stays the same; a mesh's are set at every draw, since a
// deleted buffer's name can come back as another buffer's.
void Device::Impl::BindLayout(const VertexLayout& layout, uint32_t layoutFvf, uintptr_t base, uint32_t stride,
                              bool streaming) {
    if (streaming && shadow.streamLayout && shadow.layoutFvf == layoutFvf && shadow.layoutStride == stride) return;
    shadow.streamLayout = streaming;
    shadow.layoutFvf = layoutFvf;
    shadow.layoutStride = stride;
    using P = detail::FixedFunctionProgram;
    const auto at = [base](uint32_t offset) { return reinterpret_cast<const void*>(base + offset); };
    const auto s = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(P::kPosition);
    glVertexAttribPointer(P::kPosition, layout.preTransformed ? 4 : 3, GL_FLOAT, GL_FALSE, s, at(0));
    if (layout.normal) {
        glEnableVertexAttribArray(P::kNormal);
        glVertexAttribPointer(P::kNormal, 3, GL_FLOAT, GL_FALSE, s, at(layout.normalOffset));
    } else {
        glDisableVertexAttribArray(P::kNormal);
        glVertexAttrib3f(P::kNormal, 0, 0, 0);
    }
    if (layout.diffuse) {
        // ARGB words are B, G, R, A bytes in memory: GL's BGRA order reads them as RGBA.
        glEnableVertexAttribArray(P::kDiffuse);
        glVertexAttribPointer(P::kDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, at(layout.diffuseOffset));
    } else {
        glDisableVertexAttribArray(P::kDiffuse);
        glVertexAttrib4f(P::kDiffuse, 1, 1, 1, 1);
    }
    if (layout.texSets >= 1) {
        glEnableVertexAttribArray(P::kTex0);
        glVertexAttribPointer(P::kTex0, 2, GL_FLOAT, GL_FALSE, s, at(layout.tex0Offset));
        // A second stage without its own coordinates reads the first set.
        glEnableVertexAttribArray(P::kTex1);
        glVertexAttribPointer(P::kTex1, 2, GL_FLOAT, GL_FALSE, s,
                              at(layout.texSets >= 2 ? layout.tex1Offset : layout.tex0Offset));
    } else {
        glDisableVertexAttribArray(P::kTex0);
        glDisableVertexAttribArray(P::kTex1);
        glVertexAttrib2f(P::kTex0, 0, 0);
        glVertexAttrib2f(P::kTex1, 0, 0);
    }
}

bool Device::Impl::EnsureScratch(int width, int height) {
    if (scratchFbo && scratchWidth == width && scratchHeight == height) return true;
    if (!scratchFbo) glGenFramebuffers(1, &scratchFbo);
    if (!scratchColor) glGenRenderbuffers(1, &scratchColor);
    glBindRenderbuffer(GL_RENDERBUFFER, scratchColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo);
    ForgetFramebuffer();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scratchColor);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    scratchWidth = ok ? width : 0;
    scratchHeight = ok ? height : 0;
    return ok;
}

// ---- Buffers -------------------------------------------------------------------------------

VertexBuffer::~VertexBuffer() {
    detail::BeforeGlResourceChange(this);
    if (m_glBuffer != 0 && m_glContext == detail::CurrentGlContext()) glDeleteBuffers(1, &m_glBuffer);
}

IndexBuffer::~IndexBuffer() {
    detail::BeforeGlResourceChange(this);
    if (m_glBuffer != 0 && m_glContext == detail::CurrentGlContext()) glDeleteBuffers(1, &m_glBuffer);
}

namespace {

// Makes (or refreshes) the GL copy of a vertex or index buffer, bound to target; returns its name.
template <typename Buffer>
GLuint UploadBuffer(Buffer& buffer, GLenum target, const void* data, size_t bytes) {
    const uint32_t context = detail::CurrentGlContext();
    if (buffer.m_glContext != context) {
        buffer.m_glBuffer = 0;
        buffer.m_glContext = context;
    }
    if (buffer.m_glBuffer == 0) {
        glGenBuffers(1, &buffer.m_glBuffer);
        buffer.m_dirty = true;
    }
    glBindBuffer(target, buffer.m_glBuffer);
    if (buffer.m_dirty) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        buffer.m_dirty = false;
    }
    return buffer.m_glBuffer;
}

} // namespace

// ---- Device --------------------------------------------------------------------------------

Device::Device() : m_impl(std::make_unique<Impl>()) {}

Device::~Device() {
    detail::RemoveGlResourceWatcher(m_impl.get());
    // The owner shuts GL down while its context is still current; if it did not, the context
    // may already be gone and no GL call is safe here.
    if (m_impl->gl && m_impl->context == detail::CurrentGlContext()) detail::EndGlContext();
}

bool Device::InitGL() {
    if (m_impl->gl) return true;
    std::string error;
    detail::BeginGlContext();
    if (!m_impl->CreateGL(error)) {
        std::fprintf(stderr, "Drawing device: %s\n", error.c_str());
        m_impl->DestroyGL();
        detail::EndGlContext();
        return false;
    }
    m_impl->gl = true;
    m_impl->context = detail::CurrentGlContext();
    detail::SetGlResourceWatcher(m_impl.get());
    return true;
}

void Device::ShutdownGL() {
    if (!m_impl->gl) return;
    detail::RemoveGlResourceWatcher(m_impl.get());
    m_impl->cur.Reset();
    m_impl->last.Reset();
    m_impl->lastInFrame = true;
    m_impl->lastShown = false;
    m_impl->target = Impl::Target::Frame;
    m_impl->DestroyGL();
    m_impl->gl = false;
    m_impl->context = 0;
    // Still current: textures that keep their pixels only in GL take them back now.
    detail::EndGlContext(true);
}

bool Device::HasGL() const { return m_impl->gl; }

size_t Device::ProgramCount() const {
    m_impl->MakePending();
    return m_impl->programs.Size();
}

// Counting draws waits for the recorded ones: how the quad runs go to GL is known once drawn.
uint64_t Device::DrawCallCount() const {
    m_impl->MakePending();
    return m_impl->drawCalls;
}
uint64_t Device::PrimitiveCount() const { return m_impl->primitives; }
void Device::ResetCounters() {
    m_impl->MakePending();
    m_impl->drawCalls = m_impl->primitives = 0;
}

bool Device::Shortcuts() const { return m_impl->shortcuts; }

void Device::SetShortcuts(bool on) {
    Impl& d = *m_impl;
    if (d.shortcuts == on) return;
    d.shortcuts = on;
    // The next draw chooses its program and filters again.
    d.keyDirty = d.samplersDirty = d.statesChanged = true;
}

void Device::SetRenderState(RS state, uint32_t value) {
    if (state >= RS::Count) return;
    Impl& d = *m_impl;
    uint32_t& held = d.rs[Index(state)];
    if (held == value) return;
    held = value;
    d.statesChanged = true;
    if (state == RS::Ambient) ++d.lightingVersion;
    if (state == RS::AlphaRef) ++d.alphaRefVersion;
    d.keyDirty = true;
    d.glStatesDirty = true;
}

uint32_t Device::GetRenderState(RS state) const {
    return state < RS::Count ? m_impl->rs[Index(state)] : 0;
}

void Device::SetTextureStageState(int stage, TSS state, uint32_t value) {
    if (stage < 0 || stage >= kStages || state >= TSS::Count) return;
    m_impl->tss[static_cast<size_t>(stage)][Index(state)] = value;
    m_impl->keyDirty = m_impl->statesChanged = true;
}

uint32_t Device::GetTextureStageState(int stage, TSS state) const {
    if (stage < 0 || stage >= kStages || state >= TSS::Count) return 0;
    return m_impl->tss[static_cast<size_t>(stage)][Index(state)];
}

void Device::SetSamplerState(int sampler, SS state, uint32_t value) {
    if (sampler < 0 || sampler >= kStages || state >= SS::Count) return;
    m_impl->ss[static_cast<size_t>(sampler)][Index(state)] = value;
    m_impl->samplersDirty = m_impl->statesChanged = true;
}

uint32_t Device::GetSamplerState(int sampler, SS state) const {
    if (sampler < 0 || sampler >= kStages || state >= SS::Count) return 0;
    return m_impl->ss[static_cast<size_t>(sampler)][Index(state)];
}

void Device::SetTexture(int stage, Texture* texture) {
    if (stage < 0 || stage >= kStages) return;
    m_impl->textures[static_cast<size_t>(stage)] = texture;
    m_impl->statesChanged = true;
}

Texture* Device::GetTexture(int stage) const {
    return stage >= 0 && stage < kStages ? m_impl->textures[static_cast<size_t>(stage)] : nullptr;
}

void Device::SetTransform(TransformType type, const Matrix& m) {
    const auto i = static_cast<size_t>(type);
    if (i >= m_impl->transforms.size()) return;
    m_impl->transforms[i] = m;
    ++m_impl->transformVersion;
    m_impl->statesChanged = true;
}

const Matrix& Device::GetTransform(TransformType type) const {
    const auto i = static_cast<size_t>(type);
    return m_impl->transforms[i < m_impl->transforms.size() ? i : 0];
}

void Device::SetMaterial(const Material& material) {
    m_impl->material = material;
    ++m_impl->lightingVersion;
    m_impl->statesChanged = true;
}

void Device::SetLight(int index, const Light& light) {
    if (index != 0) return;
    m_impl->light = light;
    ++m_impl->lightingVersion;
    m_impl->keyDirty = true;   // only a directional light lights
    m_impl->statesChanged = true;
}

void Device::LightEnable(int index, bool enable) {
    if (index != 0) return;
    m_impl->lightEnabled = enable;
    m_impl->keyDirty = m_impl->statesChanged = true;
}

void Device::SetFVF(uint32_t fvf) {
    m_impl->fvf = fvf;
    m_impl->statesChanged = true;
}
uint32_t Device::GetFVF() const { return m_impl->fvf; }

HRESULT Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    VertexLayout layout;
    if (!KnownPrimitive(type) || !ParseFvf(m_impl->fvf, layout) || stride < layout.size) return E_INVALIDARG;
    if (primitiveCount == 0) return S_OK;
    if (!vertices) return E_INVALIDARG;
    const uint32_t count = VertexCount(type, primitiveCount);
    // The last vertex needs only its own bytes, not a whole stride after it.
    const size_t bytes = size_t(count - 1) * stride + layout.size;
    // Held back in its place among the held-back drawing, or drawn after it.
    if (m_deferred && m_deferred->DeferDraw(type, primitiveCount, vertices, bytes, stride)) return S_OK;
    DrawDeferred();
    Impl& d = *m_impl;
    RecordedCommand* recorded = d.CountAndRecord(RecordedCommand::Kind::Primitives, type, primitiveCount);
    if (!recorded) return S_OK;
    RecordedCommand& c = *recorded;
    c.stride = stride;
    const uint32_t args[3] = {static_cast<uint32_t>(type), primitiveCount, stride};
    d.cur.Key(args);
    c.data = d.cur.Keep(vertices, bytes);
    d.RecordLimit();
    return S_OK;
}

void Device::Impl::MakePrimitives(const RecordedCommand& c, const uint8_t* vertices) {
    VertexLayout layout;
    ParseFvf(fvf, layout);
    if (!Prepare(layout)) return;
    const uint32_t count = VertexCount(c.type, c.count);
    const size_t bytes = size_t(count - 1) * c.stride + layout.size;
    const GLint first = StreamVertices(vertices, bytes, c.stride);
    BindLayout(layout, fvf, 0, c.stride, true);
    glDrawArrays(c.type == PrimitiveType::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, first,
                 static_cast<GLsizei>(count));
}

HRESULT Device::DrawQuadRuns(const void* vertices, uint32_t quadCount, uint32_t stride, const QuadRun* runs,
                             size_t runCount) {
    VertexLayout layout;
    if (!ParseFvf(m_impl->fvf, layout) || stride < layout.size) return E_INVALIDARG;
    if (quadCount == 0 || runCount == 0) return S_OK;
    if (!vertices || !runs) return E_INVALIDARG;
    for (size_t r = 0; r < runCount; ++r)
        if (uint64_t(runs[r].firstQuad) + runs[r].quadCount > quadCount) return E_INVALIDARG;
    Impl& d = *m_impl;
    for (size_t r = 0; r < runCount; ++r) d.primitives += uint64_t(runs[r].quadCount) * 2;
    if (!d.gl) {
        for (size_t r = 0; r < runCount; ++r) d.drawCalls += (runs[r].quadCount + kQuadsPerDraw - 1) / kQuadsPerDraw;
        d.textures[0] = runs[runCount - 1].texture;
        return S_OK;
    }
    RecordedCommand& c = d.Record(RecordedCommand::Kind::QuadRuns);
    c.count = quadCount;
    c.stride = stride;
    c.runs = d.cur.runs.size();
    c.runCount = runCount;
    const uint32_t args[3] = {quadCount, stride, static_cast<uint32_t>(runCount)};
    d.cur.Key(args);
    for (size_t r = 0; r < runCount; ++r) {
        d.cur.runs.push_back(runs[r]);
        d.cur.KeyResource(runs[r].texture);
        const uint32_t span[2] = {runs[r].firstQuad, runs[r].quadCount};
        d.cur.Key(span);
    }
    c.data = d.cur.Keep(vertices, (size_t(quadCount) * 4 - 1) * stride + layout.size);
    // Stage 0 keeps the last run's texture.
    d.textures[0] = runs[runCount - 1].texture;
    d.statesChanged = true;
    d.RecordLimit();
    return S_OK;
}

void Device::Impl::MakeQuadRuns(const RecordedCommand& c, const uint8_t* vertices, const Device::QuadRun* runs,
                                uint64_t& made) {
    VertexLayout layout;
    ParseFvf(fvf, layout);
    const uint32_t stride = c.stride;
    const size_t bytes = (size_t(c.count) * 4 - 1) * stride + layout.size;
    const GLint first = StreamVertices(vertices, bytes, stride);
    BindLayout(layout, fvf, 0, stride, true);
    BindElementBuffer(quadIbo);
    for (size_t r = 0; r < c.runCount; ++r) {
        const QuadRun& run = runs[r];
        textures[0] = run.texture;
        // The run in pieces of quads alike in whether they sample texel centres only; those
        // are filtered nearest, which is cheaper and gives the same pixels.
        // Opaque ones are drawn without blending, which gives the same pixels for less work.
        const bool judgeNearest = MaySampleNearest(layout, run.texture);
        const bool judgeOpaque = MayDrawOpaque(layout, run.texture);
        const auto kind = [&](uint32_t q) {
            const uint8_t* quad = vertices + size_t(run.firstQuad + q) * 4 * stride;
            return (judgeNearest && TexelCentred(quad, stride, layout, run.texture) ? 1 : 0) |
                   (judgeOpaque && QuadOpaque(quad, stride, layout, run.texture) ? 2 : 0);
        };
        const bool judge = judgeNearest || judgeOpaque;
        for (uint32_t begin = 0, end = 0; begin < run.quadCount; begin = end) {
            const int alike = judge ? kind(begin) : 0;
            end = judge ? begin + 1 : run.quadCount;
            while (end < run.quadCount && kind(end) == alike) ++end;
            const bool nearest = (alike & 1) != 0;
            if (!Prepare(layout, nearest, (alike & 2) != 0)) return;
            for (uint32_t done = begin; done < end; done += kQuadsPerDraw) {
                const uint32_t quads = std::min(kQuadsPerDraw, end - done);
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr,
                                         first + static_cast<GLint>((run.firstQuad + done) * 4));
                ++made;
            }
        }
    }
}

void Device::SetStreamSource(int stream, VertexBuffer* vb, uint32_t offset, uint32_t stride) {
    if (stream != 0) return;
    m_impl->stream = vb;
    m_impl->streamOffset = offset;
    m_impl->streamStride = stride;
    m_impl->statesChanged = true;
}

void Device::SetIndices(IndexBuffer* ib) {
    m_impl->indices = ib;
    m_impl->statesChanged = true;
}

HRESULT Device::DrawIndexedPrimitive(PrimitiveType type, int baseVertex, uint32_t, uint32_t,
                                     uint32_t startIndex, uint32_t primitiveCount) {
    DrawDeferred();
    Impl& d = *m_impl;
    VertexLayout layout;
    if (!KnownPrimitive(type) || !ParseFvf(d.fvf, layout) || !d.stream || !d.indices) return E_INVALIDARG;
    const uint32_t stride = d.streamStride;
    if (stride < layout.size || d.streamOffset > d.stream->Size()) return E_INVALIDARG;
    if (primitiveCount == 0) return S_OK;
    const uint64_t count = VertexCount(type, primitiveCount);
    if (uint64_t(startIndex) + count > d.indices->Count()) return E_INVALIDARG;
    // Every index the draw uses must name a whole vertex of the buffer: GL would read past it.
    const uint32_t available = d.stream->Size() - d.streamOffset;
    const int64_t vertexCount = available < layout.size ? 0 : int64_t(available - layout.size) / stride + 1;
    const uint16_t* first = d.indices->Data() + startIndex;
    const auto [lo, hi] = std::minmax_element(first, first + count);
    if (int64_t(*lo) + baseVertex < 0 || int64_t(*hi) + baseVertex >= vertexCount) return E_INVALIDARG;

    RecordedCommand* recorded = d.CountAndRecord(RecordedCommand::Kind::Indexed, type, primitiveCount);
    if (!recorded) return S_OK;
    RecordedCommand& c = *recorded;
    c.baseVertex = baseVertex;
    c.startIndex = startIndex;
    c.firstVertex = int64_t(*lo) + baseVertex;
    c.lastVertex = int64_t(*hi) + baseVertex;
    const int64_t args[4] = {static_cast<int64_t>(type), primitiveCount, baseVertex, startIndex};
    d.cur.Key(args);
    d.RecordLimit();
    return S_OK;
}

void Device::Impl::MakeIndexed(const RecordedCommand& c) {
    VertexLayout layout;
    ParseFvf(fvf, layout);
    const uint32_t stride = streamStride;
    // A depth-tested mesh clears the pending depth only where it can land, and one that lands
    // wholly off the frame draws nothing at all.
    RectI reach;
    const bool reachKnown = shortcuts && MeshReach(stream->Data() + streamOffset, stride, layout, c.firstVertex,
                                                   c.lastVertex, reach);
    if (reachKnown && reach.left >= reach.right) return;
    depthReach = reachKnown && rs[Index(RS::ZEnable)] != 0 ? &reach : nullptr;
    const bool prepared = Prepare(layout);
    depthReach = nullptr;
    if (!prepared) return;
    shadow.arrayBuffer = UploadBuffer(*stream, GL_ARRAY_BUFFER, stream->Data(), stream->Size());
    shadow.elementBuffer = UploadBuffer(*indices, GL_ELEMENT_ARRAY_BUFFER, indices->Data(), size_t(indices->Count()) * 2);
    BindLayout(layout, fvf, streamOffset, stride, false);
    glDrawElementsBaseVertex(c.type == PrimitiveType::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES,
                             static_cast<GLsizei>(VertexCount(c.type, c.count)), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t(c.startIndex) * 2), c.baseVertex);
}

DeviceCaps Device::GetCaps() const {
    DeviceCaps caps;
    const int size = m_impl->gl && m_impl->maxTextureSize > 0 ? m_impl->maxTextureSize : 4096;
    caps.maxTextureWidth = caps.maxTextureHeight = size;
    caps.alphaCmpGreaterEqual = true;
    return caps;
}

HRESULT Device::CopyFrameToTexture(Texture* dst, const RectI& dstRect, const RectI& srcRect) {
    DrawDeferred();
    if (!dst || !RectInside(dstRect, static_cast<int>(dst->Width()), static_cast<int>(dst->Height())) ||
        !RectInside(srcRect, kFrameWidth, kFrameHeight))
        return E_INVALIDARG;
    if (!m_impl->gl) return S_OK;
    Impl& d = *m_impl;
    d.PictureInFrame();
    while (glGetError() != GL_NO_ERROR) {}
    const int w = dstRect.right - dstRect.left, h = dstRect.bottom - dstRect.top;
    // A texture whose pixels only GL holds (the capture waits like that, a megabyte not kept
    // twice) gets the picture in GL alone: its context hands the pixels back before it ends.
    if (!dst->PixelsInMemory() && !dst->m_dirty) {
        const GLuint name = dst->GLName();
        if (name != 0) {
            dst->NoteChanging();
            dst->MarkChangedInGl();
            return d.CopyFrameToGlTexture(name, dstRect, srcRect);
        }
    }
    if (!d.EnsureScratch(w, h)) {
        d.BindFrame(false);
        return E_FAIL;
    }
    // GL's rows run bottom-up: reading the source upside down puts the screen's top row first.
    d.ForgetFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.scratchFbo);
    glBlitFramebuffer(srcRect.left, kFrameHeight - srcRect.top, srcRect.right, kFrameHeight - srcRect.bottom, 0, 0, w, h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.scratchFbo);
    std::vector<uint32_t> rows(size_t(w) * h);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    d.BindFrame(false);
    // The picture lands in the texture's memory too, so it survives whatever happens to GL. The
    // frame's alpha is what blending left there; a captured screen is opaque.
    uint32_t* pixels = dst->Pixels();
    for (int y = 0; y < h; ++y) {
        uint32_t* out = pixels + size_t(dstRect.top + y) * dst->Width() + dstRect.left;
        const uint32_t* in = rows.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) out[x] = in[x] | 0xFF000000u;
    }
    dst->MarkDirty();
    return glGetError() == GL_NO_ERROR ? S_OK : E_FAIL;
}

HRESULT Device::Impl::CopyFrameToGlTexture(GLuint texture, const RectI& dstRect, const RectI& srcRect) {
    if (!captureFbo) glGenFramebuffers(1, &captureFbo);
    ForgetFramebuffer();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, captureFbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    HRESULT result = E_FAIL;
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Texel row 0 is the picture's top: the frame's rows, bottom-up in GL, are read upside down.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
        glBlitFramebuffer(srcRect.left, kFrameHeight - srcRect.top, srcRect.right, kFrameHeight - srcRect.bottom,
                          dstRect.left, dstRect.top, dstRect.right, dstRect.bottom, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // The frame's alpha is what blending left there; a captured screen is opaque.
        glEnable(GL_SCISSOR_TEST);
        glScissor(dstRect.left, dstRect.top, dstRect.right - dstRect.left, dstRect.bottom - dstRect.top);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        result = S_OK;
    }
    // Unattached, so the texture may go without this framebuffer holding on to it.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    BindFrame(false);
    return result == S_OK && glGetError() == GL_NO_ERROR ? S_OK : E_FAIL;
}

bool Device::ReadFramePixels(std::vector<uint32_t>& argb) const {
    DrawDeferred();
    argb.assign(size_t(kFrameWidth) * kFrameHeight, 0);
    if (!m_impl->gl) return false;
    std::vector<uint32_t> rows(argb.size());
    m_impl->PictureInFrame();
    while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_impl->frameFbo);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (int y = 0; y < kFrameHeight; ++y)
        std::copy_n(rows.data() + size_t(kFrameHeight - 1 - y) * kFrameWidth, kFrameWidth,
                    argb.data() + size_t(y) * kFrameWidth);
    return glGetError() == GL_NO_ERROR;
}

bool Device::ReadFramePixel(int x, int y, uint32_t& argb) const {
    DrawDeferred();
    argb = 0;
    if (!m_impl->gl || x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight) return false;
    m_impl->PictureInFrame();
    while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_impl->frameFbo);
    glReadPixels(x, kFrameHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &argb);
    return glGetError() == GL_NO_ERROR;
}

bool Device::SaveFramePNG(const char* path) const {
    std::vector<uint32_t> argb;
    return ReadFramePixels(argb) && WritePNG(path, argb.data(), kFrameWidth, kFrameHeight);
}

} // namespace plat
