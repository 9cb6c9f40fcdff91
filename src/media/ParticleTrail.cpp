// Ribbon trails of the particle manager: starting a trail, feeding its head, fading its points
// and drawing each trail as one list of pre-transformed, additive triangles.
#include "media/ParticleTrail.h"
#include <algorithm>
#include "media/ParticleManager.h"
#include "platform/SpriteBatch.h"
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"

namespace {

// A point that is not shown yet carries a small negative alpha; as a vertex colour it must be
// clear, not the byte its truncation would leave (0xFE).
uint32_t TrailColour(float alpha) { return (ParticleAlphaByte(std::max(alpha, 0.0f)) << 24) | 0x00FFFFFFu; }

plat::ScreenVertex Vertex(const plat::Vec2& p, uint32_t colour, float u, float v) {
    return plat::ScreenVertex{p.x, p.y, 0.0f, 1.0f, colour, u, v};
}

plat::Vec2 Direction(const plat::Vec2& from, const plat::Vec2& to) {
    const plat::Vec2 d{to.x - from.x, to.y - from.y};
    plat::Vec2 out;
    plat::Vec2Normalize(&out, &d);
    return out;
}

plat::Vec2 Offset(const plat::Vec2& p, const plat::Vec2& d, float w, float sign) {
    return plat::Vec2{p.x + sign * w * d.y, p.y - sign * w * d.x};
}

// Trail drawing changes states the sprite batch relies on; they are put back afterwards.
struct SavedTrailStates {
    uint32_t cull, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, fvf;
    plat::Texture* texture;
};

SavedTrailStates SetTrailStates(plat::Device& device, plat::Texture* texture) {
    const SavedTrailStates saved{device.GetRenderState(plat::RS::CullMode),
                                 device.GetTextureStageState(0, plat::TSS::ColorOp),
                                 device.GetTextureStageState(0, plat::TSS::ColorArg1),
                                 device.GetTextureStageState(0, plat::TSS::ColorArg2),
                                 device.GetTextureStageState(0, plat::TSS::AlphaOp),
                                 device.GetTextureStageState(0, plat::TSS::AlphaArg1),
                                 device.GetTextureStageState(0, plat::TSS::AlphaArg2),
                                 device.GetFVF(),
                                 device.GetTexture(0)};
    // The segments bend both ways, so their triangles have mixed winding: culling must be off.
    device.SetRenderState(plat::RS::CullMode, plat::CULL_NONE);
    // The band's texture times the vertex colour, whose alpha carries the fade.
    device.SetTextureStageState(0, plat::TSS::ColorOp, plat::TOP_MODULATE);
    device.SetTextureStageState(0, plat::TSS::ColorArg1, plat::TA_TEXTURE);
    device.SetTextureStageState(0, plat::TSS::ColorArg2, plat::TA_DIFFUSE);
    device.SetTextureStageState(0, plat::TSS::AlphaOp, plat::TOP_MODULATE);
    device.SetTextureStageState(0, plat::TSS::AlphaArg1, plat::TA_TEXTURE);
    device.SetTextureStageState(0, plat::TSS::AlphaArg2, plat::TA_DIFFUSE);
    device.SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
    device.SetTexture(0, texture);
    return saved;
}

void RestoreTrailStates(plat::Device& device, const SavedTrailStates& s) {
    device.SetRenderState(plat::RS::CullMode, s.cull);
    device.SetTextureStageState(0, plat::TSS::ColorOp, s.colorOp);
    device.SetTextureStageState(0, plat::TSS::ColorArg1, s.colorArg1);
    device.SetTextureStageState(0, plat::TSS::ColorArg2, s.colorArg2);
    device.SetTextureStageState(0, plat::TSS::AlphaOp, s.alphaOp);
    device.SetTextureStageState(0, plat::TSS::AlphaArg1, s.alphaArg1);
    device.SetTextureStageState(0, plat::TSS::AlphaArg2, s.alphaArg2);
    device.SetFVF(s.fvf);
    device.SetTexture(0, s.texture);
}

} // namespace

void ParticleTrail::Reset() {
    active = 0;
    alphas.fill(0.0f);
    width = 0.0f;
    segmentTimer = 0.0f;
    speed = 0.0f;
    fadeRate = 0.0f;
    column = 0.0f;
}

int BuildTrailTriangles(const ParticleTrail& trail, TrailVertices& out) {
    int n = 0;
    while (n < TRAIL_MAX_SEGMENTS && trail.alphas[n] > 0.0f) ++n;
    const float uMinus = trail.column / TRAIL_COLUMNS;
    const float uPlus = (trail.column + 1.0f) / TRAIL_COLUMNS;
    const float w = trail.width;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const plat::Vec2& p = trail.points[i];
        const plat::Vec2& q = trail.points[i + 1];
        const plat::Vec2 d1 = Direction(p, q);
        // The far end bends towards the next segment so neighbouring quads share an edge.
        const plat::Vec2 d2 = i < n - 2 ? Direction(q, trail.points[i + 2]) : d1;
        const uint32_t cp = TrailColour(trail.alphas[i]);
        const uint32_t cq = TrailColour(trail.alphas[i + 1]);
        const plat::ScreenVertex pMinus = Vertex(Offset(p, d1, w, -1.0f), cp, uMinus, TRAIL_V_HEAD);
        const plat::ScreenVertex pPlus = Vertex(Offset(p, d1, w, 1.0f), cp, uPlus, TRAIL_V_HEAD);
        const plat::ScreenVertex qMinus = Vertex(Offset(q, d2, w, -1.0f), cq, uMinus, TRAIL_V_TAIL);
        const plat::ScreenVertex qPlus = Vertex(Offset(q, d2, w, 1.0f), cq, uPlus, TRAIL_V_TAIL);
        out[v++] = pMinus;
        out[v++] = pPlus;
        out[v++] = qMinus;
        out[v++] = pPlus;
        out[v++] = qMinus;
        out[v++] = qPlus;
    }
    return 2 * n;
}

int CParticleManager::StartTrail(int column, float speed, float fadeRate) {
    for (int i = 0; i < TRAIL_COUNT; ++i) {
        ParticleTrail& t = m_trails[i];
        if (t.active) continue;
        t.segmentTimer = 0.0f;
        t.speed = speed;
        t.column = static_cast<float>(column);
        t.fadeRate = fadeRate;
        t.active = 1;
        t.alphas.fill(TRAIL_UNSHOWN_ALPHA);
        return i;
    }
    return -1;
}

void CParticleManager::UpdateTrail(int slot, float x, float y, float width) {
    if (slot < 0 || slot >= TRAIL_COUNT) return;
    ParticleTrail& t = m_trails[slot];
    t.width = width;
    t.alphas[0] = 1.0f;
    t.points[0] = plat::Vec2{x, y};
    if (t.alphas[1] < 0.0f) {
        t.alphas[1] = 0.0f;
        t.points[1] = plat::Vec2{x, y};
    }
    if (t.segmentTimer <= 0.0f) {
        std::copy_backward(t.points.begin(), t.points.end() - 1, t.points.end());
        std::copy_backward(t.alphas.begin(), t.alphas.end() - 1, t.alphas.end());
        t.segmentTimer = 1.0f;
        t.alphas[0] = 1.0f;
        t.points[0] = plat::Vec2{x, y};
    }
}

void CParticleManager::UpdateTrails(float dt) {
    for (ParticleTrail& t : m_trails) {
        if (!t.active) continue;
        t.segmentTimer -= dt * t.speed;
        bool shown = false;
        for (float& a : t.alphas) {
            if (a <= 0.0f) continue;
            shown = true;
            a = std::max(a - dt * t.fadeRate, 0.0f);
        }
        if (!shown) t.active = 0;
    }
}

void CParticleManager::RenderTrails() {
    EnableAdditiveBlend(m_device);
    if (m_device) {
        // Without an image (a missing or broken particles.bsx, or no device yet) there is no
        // band to draw the trails with; untextured they would be hard white strips.
        plat::Texture* texture = m_sprites.m_images.empty() ? nullptr : m_sprites.m_images[0]->texture.get();
        bool drawing = false;
        SavedTrailStates saved{};
        TrailVertices vertices;
        for (const ParticleTrail& t : m_trails) {
            if (!t.active) continue;
            const int triangles = BuildTrailTriangles(t, vertices);
            if (triangles == 0) continue;
            if (!texture) {
                if (!m_trailTextureReported) {
                    LogMessageW(u"CParticleManager::RenderTrails: the particle sprites have no image; trails are not drawn\n");
                    m_trailTextureReported = true;
                }
                break;
            }
            if (!drawing) {
                // Sprites queued so far belong under the trails.
                if (g_pSprite) g_pSprite->Flush();
                saved = SetTrailStates(*m_device, texture);
                drawing = true;
            }
            m_device->DrawPrimitiveUP(plat::PrimitiveType::TriangleList, static_cast<uint32_t>(triangles),
                                      vertices.data(), sizeof(plat::ScreenVertex));
        }
        if (drawing) RestoreTrailStates(*m_device, saved);
    }
    DisableAdditiveBlend(m_device);
}
