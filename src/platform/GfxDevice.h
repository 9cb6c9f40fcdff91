// The drawing device: a small fixed-function device over OpenGL 3.3 core. A frame's clears and
// draws are kept until it is shown (or its pixels are read), then drawn straight into a window
// of the frame's size or into an offscreen 1024 x 768 target that is scaled into the window. Without a
// GL context (unit tests) the device still keeps its states and counts its draws, so code that
// only sets states and submits geometry runs headless.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/GfxMath.h"
#include "platform/GlContext.h"
#include "platform/Result.h"

namespace plat {

class Texture;

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// Render states, with the values the game passes (the classic fixed-function numbering).
enum class RS {
    Ambient,            // ARGB
    Lighting,           // 0/1
    CullMode,           // CULL_*
    ZEnable,            // 0/1
    ZWriteEnable,       // 0/1
    AlphaBlendEnable,   // 0/1
    SrcBlend,           // BLEND_*
    DestBlend,          // BLEND_*
    AlphaTestEnable,    // 0/1
    AlphaRef,           // 0..255
    AlphaFunc,          // CMP_*
    ShadeMode,          // SHADE_*
    NormalizeNormals,   // 0/1
    Count
};
enum : uint32_t {
    BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCCOLOR = 3, BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6, BLEND_DESTALPHA = 7, BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9, BLEND_INVDESTCOLOR = 10,
};
enum : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum : uint32_t {
    CMP_NEVER = 1, CMP_LESS = 2, CMP_EQUAL = 3, CMP_LESSEQUAL = 4, CMP_GREATER = 5,
    CMP_NOTEQUAL = 6, CMP_GREATEREQUAL = 7, CMP_ALWAYS = 8,
};
enum : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };

// Texture stage states (stages 0 and 1).
enum class TSS { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };
enum : uint32_t { TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_SELECTARG2 = 3, TOP_MODULATE = 4 };
enum : uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2 };

// Sampler states (samplers 0 and 1).
enum class SS { MinFilter, MagFilter, AddressU, AddressV, Count };
enum : uint32_t { FILTER_POINT = 1, FILTER_LINEAR = 2 };
enum : uint32_t { ADDRESS_WRAP = 1, ADDRESS_MIRROR = 2, ADDRESS_CLAMP = 3 };

enum class TransformType { World, View, Projection };

// Vertex layouts, as bit sets with the classic values (0x144 = XYZRHW|DIFFUSE|TEX1, 0x112 = XYZ|NORMAL|TEX1).
enum : uint32_t {
    FVF_XYZ = 0x002, FVF_XYZRHW = 0x004, FVF_NORMAL = 0x010, FVF_DIFFUSE = 0x040,
    FVF_TEX1 = 0x100, FVF_TEX2 = 0x200,
};

enum class PrimitiveType { TriangleList = 4, TriangleStrip = 5 };

// Drawing held back by someone else (the sprite batch), which must reach the frame before
// anything the device draws, copies or shows itself, so the order of submission holds.
class DeferredDrawing {
public:
    virtual void DrawDeferred() = 0;
    // The rasteriser is about to start on what the frame holds: draw what need not wait any
    // longer (by default everything), so the order of submission holds.
    virtual void DrawDeferredEarly() { DrawDeferred(); }
    // Takes a draw from memory (bytes of vertices) to draw in its place later; false: not now.
    virtual bool DeferDraw(PrimitiveType type, uint32_t primitiveCount, const void* vertices, size_t bytes,
                           uint32_t stride) = 0;
protected:
    ~DeferredDrawing() = default;
};

struct ColorF { float r = 0, g = 0, b = 0, a = 0; };

struct Material {
    ColorF diffuse, ambient, specular, emissive;
    float power = 0;
};

enum : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };
struct Light {
    uint32_t type = LIGHT_DIRECTIONAL;
    ColorF diffuse, specular, ambient;
    Vec3 position, direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

// The pre-transformed coloured vertex of full-screen quads, fades and trails (28 bytes).
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;   // ARGB
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

struct DeviceCaps {
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
    bool alphaCmpGreaterEqual = true;
};

struct RectI { int32_t left = 0, top = 0, right = 0, bottom = 0; };  // right and bottom exclusive

// Vertex and index data owned by the device's user (meshes). Memory is kept, so nothing is
// lost if the device goes away.
class VertexBuffer {
public:
    explicit VertexBuffer(uint32_t bytes) : m_data(bytes) {}
    VertexBuffer(const VertexBuffer&) = delete;             // one owner per GL buffer
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    void* Lock() {
        detail::BeforeGlResourceChange(this);
        m_dirty = true;
        ++m_version;
        return m_data.data();
    }
    void Unlock() {}
    uint32_t Size() const { return static_cast<uint32_t>(m_data.size()); }
    const uint8_t* Data() const { return m_data.data(); }
    ~VertexBuffer();
    uint64_t Serial() const { return m_serial; }
    uint64_t Version() const { return m_version; }
    uint32_t m_glBuffer = 0;    // device-side copy, made on first draw
    uint32_t m_glContext = 0;   // the GL context m_glBuffer belongs to
    bool m_dirty = true;
private:
    const uint64_t m_serial = detail::NextResourceSerial();
    uint64_t m_version = 0;
    std::vector<uint8_t> m_data;
};
class IndexBuffer {
public:
    explicit IndexBuffer(uint32_t count) : m_data(count) {}
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;
    uint16_t* Lock() {
        detail::BeforeGlResourceChange(this);
        m_dirty = true;
        ++m_version;
        return m_data.data();
    }
    void Unlock() {}
    uint32_t Count() const { return static_cast<uint32_t>(m_data.size()); }
    const uint16_t* Data() const { return m_data.data(); }
    ~IndexBuffer();
    uint64_t Serial() const { return m_serial; }
    uint64_t Version() const { return m_version; }
    uint32_t m_glBuffer = 0;
    uint32_t m_glContext = 0;
    bool m_dirty = true;
private:
    const uint64_t m_serial = detail::NextResourceSerial();
    uint64_t m_version = 0;
    std::vector<uint16_t> m_data;
};

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Called by the framework once a GL 3.3 context is current (false: no usable GL).
    bool InitGL();
    void ShutdownGL();
    bool HasGL() const;

    // Frame: Clear / BeginScene / ... / EndScene; the framework presents afterwards.
    HRESULT Clear(uint32_t argb, float z);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Hands the draws queued so far to the rasteriser, so that it works on them while the rest
    // of the frame is still being built (a software rasteriser starts only when told to; with
    // the shortcuts off the whole frame waits for its end).
    void SubmitQueued();
    // Shows the frame in a window drawable of the given size: drawn straight into it when it is
    // the frame's size, else offscreen and then scaled and letterboxed. False when the window
    // shows this picture already (the frame's draws, textures and states are the last shown
    // frame's, and the window did not change), so there is nothing to draw or swap.
    bool Present(int drawableWidth, int drawableHeight);
    // The window lost what it showed (uncovered, shown again, resized): the next frame is shown
    // even when it is unchanged.
    void WindowDamaged();

    void SetRenderState(RS state, uint32_t value);
    uint32_t GetRenderState(RS state) const;
    void SetTextureStageState(int stage, TSS state, uint32_t value);
    uint32_t GetTextureStageState(int stage, TSS state) const;
    void SetSamplerState(int sampler, SS state, uint32_t value);
    uint32_t GetSamplerState(int sampler, SS state) const;
    void SetTexture(int stage, Texture* texture);
    Texture* GetTexture(int stage) const;
    void SetTransform(TransformType type, const Matrix& m);
    const Matrix& GetTransform(TransformType type) const;
    void SetMaterial(const Material& material);
    void SetLight(int index, const Light& light);      // index 0 only
    void LightEnable(int index, bool enable);
    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const;

    // Draws vertices from memory in the layout of the current FVF.
    HRESULT DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // Quads from memory, four vertices each (top-left, top-right, bottom-left, bottom-right) in
    // the layout of the current FVF, drawn run by run, each run with its own texture on stage 0
    // (which keeps the last run's texture). The vertices reach the device in one piece.
    struct QuadRun {
        Texture* texture;
        uint32_t firstQuad, quadCount;
    };
    HRESULT DrawQuadRuns(const void* vertices, uint32_t quadCount, uint32_t stride, const QuadRun* runs,
                         size_t runCount);
    // Mesh drawing: stream 0 and indices, then one indexed draw.
    void SetStreamSource(int stream, VertexBuffer* vb, uint32_t offset, uint32_t stride);
    void SetIndices(IndexBuffer* ib);
    HRESULT DrawIndexedPrimitive(PrimitiveType type, int baseVertex, uint32_t minIndex, uint32_t numVertices,
                                 uint32_t startIndex, uint32_t primitiveCount);

    DeviceCaps GetCaps() const;

    // Copies srcRect of the current frame into dstRect of a texture with linear filtering.
    // Alpha comes out opaque and the picture upright (texel row 0 = top of the screen).
    HRESULT CopyFrameToTexture(Texture* dst, const RectI& dstRect, const RectI& srcRect);

    // Test seams: the frame as it stands, top row first, ARGB; and as a PNG file.
    bool ReadFramePixels(std::vector<uint32_t>& argb) const;
    // One pixel of the frame (x from the left, y from the top), ARGB. Reading it waits until
    // everything drawn so far has reached the frame, which benchmarks rely on.
    bool ReadFramePixel(int x, int y, uint32_t& argb) const;
    bool SaveFramePNG(const char* path) const;

    // Counters for tests and benchmarks.
    uint64_t DrawCallCount() const;
    uint64_t PrimitiveCount() const;
    void ResetCounters();
    // How many shader programs the state combinations drawn with so far have needed.
    size_t ProgramCount() const;
    // Shortcuts that give the same pixels for less rasteriser work (on unless turned off):
    // nearest filtering of quads whose pixels all sample texel centres, and depth cleared only
    // once a draw tests it and, for a mesh, only round where it lands (a mesh wholly off the
    // frame is not drawn). Off draws the reference picture the tests compare with.
    // The sprite batch's shortcuts follow the same switch.
    void SetShortcuts(bool on);
    bool Shortcuts() const;
    // Whose held-back drawing goes out before the device's own draws, clears, copies, reads and
    // presents (null: nobody's); draws from memory it may take into its own. Quad runs are the
    // deferred drawing itself and do not wait.
    void SetDeferredDrawing(DeferredDrawing* deferred) { m_deferred = deferred; }
    DeferredDrawing* GetDeferredDrawing() const { return m_deferred; }

    struct Impl;
private:
    void DrawDeferred() const {
        if (m_deferred) m_deferred->DrawDeferred();
    }
    std::unique_ptr<Impl> m_impl;
    DeferredDrawing* m_deferred = nullptr;
};

} // namespace plat
