// The shared sprite batch: textured quads queued in submission order and drawn in as few draw
// calls as possible (one per run of one texture), all vertices of a flush sent at once. Queued
// sprites are drawn with the device's world/view/projection transforms and blend states in force
// when the batch flushes. With the device's shortcuts on, a flush is held back (with those
// states) until the device draws anything itself or the batch ends, and what opaque quads of
// later flushes cover is left out of the earlier ones.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "platform/GfxDevice.h"

namespace plat {

enum : uint32_t { SPRITE_OBJECTSPACE = 0x04, SPRITE_ALPHABLEND = 0x10 };

class SpriteBatch : private DeferredDrawing {
public:
    explicit SpriteBatch(Device* device);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // ALPHABLEND: blending src-alpha / inv-src-alpha, alpha test "alpha > 0", clamped addressing;
    // the states it changes are restored by End. OBJECTSPACE: the batch sets no transforms.
    HRESULT Begin(uint32_t flags);
    // srcRect in texels (null: whole texture); centre and position may be null (0,0,0).
    // A null texture or an empty source rectangle draws nothing.
    HRESULT Draw(Texture* texture, const RectI* srcRect, const Vec3* centre, const Vec3* position, uint32_t argb);
    HRESULT SetTransform(const Matrix& m);          // applies to later Draw calls
    const Matrix& GetTransform() const { return m_transform; }
    HRESULT Flush();
    HRESULT End();

    // On (the default), a quad apart from everything queued since the last run of its texture
    // joins that run (the same pixels, a draw call fewer); off keeps every change of texture a
    // run, the reference of the pixel tests.
    void SetJoinsRuns(bool on) { m_joinsRuns = on; }

    bool InBegin() const { return m_inBegin; }
    size_t QueuedCount() const { return m_quads - m_openQuad; }
    uint64_t SpritesDrawn() const { return m_spritesDrawn; }

    struct QueuedSprite {
        Texture* texture;
        float x[4], y[4], z[4];   // corners after the sprite transform (top-left, top-right, bottom-left, bottom-right)
        float u0, v0, u1, v1;
        uint32_t color;
    };
    // Test seam: the sprites queued since the last flush, in submission order (valid until the
    // next call).
    const std::vector<QueuedSprite>& Queued() const;
private:
    // The vertex the batch draws with: position, ARGB colour, texture coordinate (XYZ|DIFFUSE|TEX1).
    struct Vertex { float x, y, z; uint32_t color; float u, v; };

    // The device states a held-back flush is drawn with.
    struct States {
        std::array<uint32_t, size_t(RS::Count)> rs;
        std::array<std::array<uint32_t, size_t(TSS::Count)>, 2> tss;
        std::array<std::array<uint32_t, size_t(SS::Count)>, 2> ss;
        std::array<Texture*, 2> textures;
        std::array<Matrix, 3> transforms;
        uint32_t fvf;
    };
    // Where the transforms put the batch's coordinates on the screen: a scale and an offset per
    // axis (and what z adds); upright when they keep quads upright and on the screen plane.
    struct Mapping {
        float sx = 1, tx = 0, sy = 1, ty = 0, zx = 0, zy = 0, zz = 0, tz = 0;
        bool upright = false;
    };
    // A held-back flush, or a draw of the device's own held back in its place between them.
    struct Pending {
        uint32_t firstRun, runCount, firstQuad, quadCount;
        Mapping mapping;
        bool occludes;      // its opaque quads certainly cover what was drawn before them
        bool mayBeCut;      // what it draws may be left out where later flushes cover it
        bool deviceDraw = false;
        PrimitiveType type = PrimitiveType::TriangleList;
        uint32_t primitives = 0, stride = 0;
        size_t bytesFrom = 0;
    };

    // The region covered by opaque quads of later flushes, as bands of rows, each with its runs
    // of covered columns.
    struct Span { int32_t x0, x1; };
    struct Band { int32_t y0, y1; uint32_t first, count; };
    // A stretch of rows of a quad being cut, with its shown runs of columns in screen pixels.
    struct Piece { float y0, y1; uint32_t first, count; };

    // The rectangle a queued quad's corners span in the batch's coordinates.
    struct Box { float x0, y0, x1, y1; };
    static constexpr Box kEverywhere{-1e30f, -1e30f, 1e30f, 1e30f};
    enum class Shape : uint8_t { Upright, Turned, OffPlane };
    struct QuadInfo { Box box; RectI source; Shape shape; };
    Vertex* NewQuad(Texture* texture, const QuadInfo& info);

    void DrawDeferred() override;
    void DrawDeferredEarly() override;
    // Draws what is held back, cut round what later flushes cover. With `keep`, what falls inside
    // its rectangles (on the screen, apart from each other) is held back further, after all that
    // is drawn now, so what this frame draws later can still leave it out (see FitKeepBack).
    void DrawHeldBack(const std::vector<RectI>* keep);
    // Narrows the rectangles to what the held-back flushes let be kept back.
    void FitKeepBack(std::vector<RectI>& keep) const;
    // The screen rectangle a quad's corners touch under a mapping (empty off any sensible screen).
    static RectI Touched(const Vertex* v, const Mapping& m);
    bool DeferDraw(PrimitiveType type, uint32_t primitiveCount, const void* vertices, size_t bytes,
                   uint32_t stride) override;
    // Texture's hook: whatever any batch holds back goes out before a texture changes or goes.
    static void DrawAllDeferred();
    bool Defers() const;
    HRESULT DrawRuns(const Vertex* vertices, uint32_t quads, const Device::QuadRun* runs, size_t runCount);
    void Capture(States& s) const;
    void Apply(const States& s);
    static Mapping MappingOf(const States& s);
    static bool Occludes(const States& s);
    // The screen rectangles that the opaque texels of a held-back flush's quads certainly cover.
    void AddCovered(const Pending& p);
    void SetCovered(const RectI* rects, size_t count);
    // Queues into the cut output the shown pieces of an upright quad (x0 < x1, y0 < y1); false
    // when nothing of it is covered, so the caller queues it whole.
    bool QueueAroundHidden(Texture* texture, float x0, float y0, float x1, float y1, float z, float u0, float v0,
                           float u1, float v1, uint32_t argb);
    // A quad turned a little (less than an eighth of a turn, not mirrored) on the screen plane:
    // nothing queued when the region covers all of it, else, around the largest covered
    // rectangle inside it, the four pieces between its outline and that rectangle. False when
    // it is to be queued whole.
    bool QueueTurnedAroundHidden(Texture* texture, const float x[4], const float y[4], float z, float u0, float v0,
                                 float u1, float v1, uint32_t argb);
    Vertex* Emit(Texture* texture);
    // Appends a quad of the texture to a list, in a run of its own from `runFrom` on.
    static Vertex* EmitTo(std::vector<Vertex>& vertices, std::vector<Device::QuadRun>& runs, size_t runFrom,
                          Texture* texture);
    // An upright quad (batch corners x0 < x1, y0 < y1) under m_map, and a piece of it between
    // screen columns Xa..Xb and rows Ya..Yb: its own edges keep their values, so pieces meet
    // each other and the outline exactly, and each samples where the whole quad would.
    struct UprightQuad {
        float x0, y0, x1, y1, z, u0, v0, u1, v1;
        uint32_t argb;
        float X0, Y0, X1, Y1;
    };
    UprightQuad UprightOf(float x0, float y0, float x1, float y1, float z, float u0, float v0, float u1, float v1,
                          uint32_t argb) const;
    void CutPiece(const UprightQuad& q, float Xa, float Xb, float Ya, float Yb, Vertex* out) const;
    // Draws a flush's output (m_outVertices) but what lies inside `keep`, which it adds to the
    // kept-back flushes with the states of held-back flush `index`.
    void DrawAndKeep(const std::vector<RectI>& keep, const Pending& p, size_t index);
    // Whether every pixel of the rectangle (whole pixels) is covered.
    bool HiddenCovers(const RectI& r) const;
    // The largest covered rectangle inside r (whole pixels); empty when none.
    RectI LargestHiddenInside(const RectI& r) const;

    Device* m_device;
    DeferredDrawing* m_outerDeferred = nullptr;   // the device's hook before Begin
    Matrix m_transform;
    std::vector<Band> m_bands;
    std::vector<Span> m_spans;
    RectI m_hiddenBounds;
    std::vector<Piece> m_pieces;
    std::vector<float> m_shown;             // the pieces' runs, two ends each
    Mapping m_map;                          // of the flush being cut
    // The queue is the vertices themselves, four a sprite, ready for the device, and the runs of
    // one texture over them: queueing a sprite is a few stores. Held-back flushes come first,
    // then what was queued since the last flush (from m_openQuad and m_openRun).
    std::vector<Vertex> m_vertices;
    std::vector<QuadInfo> m_info;           // one a quad, beside its vertices
    size_t m_quads = 0, m_openQuad = 0, m_openRun = 0;
    std::vector<Device::QuadRun> m_runs;
    std::vector<Pending> m_pending;
    std::vector<States> m_states;           // one a held-back flush
    std::vector<uint8_t> m_deviceBytes;     // the vertices of the device's held-back draws
    bool m_drawing = false;
    std::vector<RectI> m_covered;           // the held-back flushes' covered rectangles, in order
    std::vector<size_t> m_coveredFrom;      // where each flush's start in m_covered
    std::vector<Vertex> m_outVertices;      // a flush cut round what covers it
    std::vector<Device::QuadRun> m_outRuns;
    std::vector<Device::QuadRun> m_drawRuns;
    // Held back at the early start of the rasteriser: where this frame's later flushes covered
    // the most last time (the side panel over the board's backdrop), predicted from the flushes
    // that came after the start then; the pieces inside it, and the flushes they belong to.
    std::vector<RectI> m_keepBack;
    std::vector<RectI> m_keepNow;           // the rectangles in use at this early start
    std::vector<std::array<float, 4>> m_cutPieces;   // of a quad being cut round them
    bool m_collect = false;                 // since the early start: what flushes cover is noted
    std::vector<RectI> m_laterCovered;
    std::vector<Vertex> m_nowVertices, m_keptVertices;
    std::vector<Device::QuadRun> m_nowRuns, m_keptRuns;
    std::vector<Pending> m_keptFlushes;
    std::vector<States> m_keptStates;
    mutable std::vector<QueuedSprite> m_queuedView;
    bool m_inBegin = false;
    bool m_joinsRuns = true;
    uint32_t m_flags = 0;
    uint64_t m_spritesDrawn = 0;
    std::vector<uint32_t> m_saved;          // device states as they were at Begin
    Matrix m_savedTransforms[3];
};

} // namespace plat
