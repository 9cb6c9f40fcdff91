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

    Device* m_device;
    Matrix m_transform;
    // The queue is the vertices themselves, four a sprite, ready for the device, and the runs of
    // one texture over them: queueing a sprite is a few stores.
    std::vector<Vertex> m_vertices;
    size_t m_quads = 0;
    std::vector<Device::QuadRun> m_runs;
    mutable std::vector<QueuedSprite> m_queuedView;
    bool m_inBegin = false;
    uint32_t m_flags = 0;
    uint64_t m_flushes = 0;
    uint64_t m_spritesDrawn = 0;
    std::vector<uint32_t> m_saved;          // device states as they were at Begin
    Matrix m_savedTransforms[3];
};

} // namespace plat
