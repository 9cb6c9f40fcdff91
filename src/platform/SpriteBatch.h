// The shared sprite batch: textured quads queued in submission order and drawn in as few draw
// calls as possible (one per run of one texture), all vertices of a flush sent at once. Queued sprites are drawn with the device's
// world/view/projection transforms and blend states in force when the batch flushes.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/GfxDevice.h"

namespace plat {

enum : uint32_t { SPRITE_OBJECTSPACE = 0x04, SPRITE_ALPHABLEND = 0x10 };

class SpriteBatch {
public:
    explicit SpriteBatch(Device* device);
    ~SpriteBatch();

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

    // Screen pixels (whole pixels, y down) that opaque drawing later in the frame will cover.
    // While set, upright quads queued under an upright transform leave those pixels out: they
    // are queued as the pieces around them, with texture coordinates cut in proportion, so the
    // pixels that stay are drawn as the whole quad would draw them. Turned or mirrored quads
    // are queued whole. The caller clears the region before it draws what covers it.
    void SetHiddenRegion(const RectI* rects, size_t count);
    // On (the default), a quad apart from everything queued since the last run of its texture
    // joins that run (the same pixels, a draw call fewer); off keeps every change of texture a
    // run, the reference of the pixel tests.
    void SetJoinsRuns(bool on) { m_joinsRuns = on; }
    void ClearHiddenRegion();
    bool Hiding() const { return !m_bands.empty(); }

    bool InBegin() const { return m_inBegin; }
    size_t QueuedCount() const { return m_quads; }
    uint64_t FlushCount() const { return m_flushes; }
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

    // The hidden region as bands of rows, each with its runs of hidden columns.
    struct Span { int32_t x0, x1; };
    struct Band { int32_t y0, y1; uint32_t first, count; };
    // A stretch of rows of a quad being cut, with its shown runs of columns in screen pixels.
    struct Piece { float y0, y1; uint32_t first, count; };

    // The rectangle a queued quad's corners span in the batch's coordinates.
    struct Box { float x0, y0, x1, y1; };
    static constexpr Box kEverywhere{-1e30f, -1e30f, 1e30f, 1e30f};
    Vertex* NewQuad(Texture* texture, const Box& box);
    // Where the device's transforms put the batch's coordinates on the screen, as a scale and
    // an offset per axis; false when they do not keep quads upright.
    bool ScreenMapping();
    // Queues the shown pieces of an upright quad (x0 < x1, y0 < y1); false when nothing of it
    // is hidden, so the caller queues it whole.
    bool QueueAroundHidden(Texture* texture, float x0, float y0, float x1, float y1, float z, float u0, float v0,
                           float u1, float v1, uint32_t argb);
    // A quad turned a little (less than an eighth of a turn, not mirrored) on the screen plane:
    // nothing queued when the region hides all of it, else, around the largest hidden
    // rectangle inside it, the four pieces between its outline and that rectangle. False when
    // it is to be queued whole.
    bool QueueTurnedAroundHidden(Texture* texture, const float x[4], const float y[4], float z, float u0, float v0,
                                 float u1, float v1, uint32_t argb);
    // Whether every pixel of the rectangle (whole pixels) is hidden.
    bool HiddenCovers(const RectI& r) const;
    // The largest hidden rectangle inside r (whole pixels); empty when none.
    RectI LargestHiddenInside(const RectI& r) const;

    Device* m_device;
    Matrix m_transform;
    std::vector<Band> m_bands;
    std::vector<Span> m_spans;
    RectI m_hiddenBounds;
    std::vector<Piece> m_pieces;
    std::vector<float> m_shown;             // the pieces' runs, two ends each
    Matrix m_mappedFrom[3];                 // the device transforms the mapping below was made from
    bool m_mappingKnown = false, m_mappingUpright = false;
    float m_sx = 1, m_tx = 0, m_sy = 1, m_ty = 0, m_zx = 0, m_zy = 0;
    // The queue is the vertices themselves, four a sprite, ready for the device, and the runs of
    // one texture over them: queueing a sprite is a few stores.
    std::vector<Vertex> m_vertices;
    std::vector<Box> m_boxes;               // one a quad, beside its vertices
    size_t m_quads = 0;
    std::vector<Device::QuadRun> m_runs;
    mutable std::vector<QueuedSprite> m_queuedView;
    bool m_inBegin = false;
    bool m_joinsRuns = true;
    uint32_t m_flags = 0;
    uint64_t m_flushes = 0;
    uint64_t m_spritesDrawn = 0;
    std::vector<uint32_t> m_saved;          // device states as they were at Begin
    Matrix m_savedTransforms[3];
};

} // namespace plat
