// The sprite batch: quads queued in submission order as ready vertices, each with the sprite
// transform that was set when it was queued, and drawn at flush time with whatever the device
// holds then.
#include "platform/SpriteBatch.h"

#include <algorithm>
#include <array>
#include "platform/Texture.h"

namespace plat {

namespace {

// XYZ | DIFFUSE | TEX1: the device's transforms apply, which OBJECTSPACE relies on.
constexpr uint32_t kSpriteFvf = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;

struct RenderSetting { RS state; uint32_t value; };
struct StageSetting { int stage; TSS state; uint32_t value; };

// What every Begin sets so quads come out as their texture times their colour, whatever the
// book or anything else left on the device.
constexpr std::array kCommonStates = {
    RenderSetting{RS::Lighting, 0},
    RenderSetting{RS::CullMode, CULL_NONE},
};
constexpr std::array kAlphaBlendStates = {
    RenderSetting{RS::AlphaBlendEnable, 1},
    RenderSetting{RS::SrcBlend, BLEND_SRCALPHA},
    RenderSetting{RS::DestBlend, BLEND_INVSRCALPHA},
    RenderSetting{RS::AlphaTestEnable, 1},
    RenderSetting{RS::AlphaFunc, CMP_GREATER},
    RenderSetting{RS::AlphaRef, 0},
};
constexpr std::array kStageStates = {
    StageSetting{0, TSS::ColorOp, TOP_MODULATE},
    StageSetting{0, TSS::ColorArg1, TA_TEXTURE},
    StageSetting{0, TSS::ColorArg2, TA_DIFFUSE},
    StageSetting{0, TSS::AlphaOp, TOP_MODULATE},
    StageSetting{0, TSS::AlphaArg1, TA_TEXTURE},
    StageSetting{0, TSS::AlphaArg2, TA_DIFFUSE},
    StageSetting{1, TSS::ColorOp, TOP_DISABLE},
    StageSetting{1, TSS::AlphaOp, TOP_DISABLE},
};
constexpr std::array kClampStates = {SS::AddressU, SS::AddressV};

} // namespace

SpriteBatch::SpriteBatch(Device* device) : m_device(device) { MatrixIdentity(&m_transform); }

SpriteBatch::~SpriteBatch() = default;

HRESULT SpriteBatch::Begin(uint32_t flags) {
    if (!m_device || m_inBegin) return E_FAIL;
    m_inBegin = true;
    m_flags = flags;
    m_quads = 0;
    m_runs.clear();
    m_saved.clear();
    Device& d = *m_device;
    for (const auto& s : kCommonStates) {
        m_saved.push_back(d.GetRenderState(s.state));
        d.SetRenderState(s.state, s.value);
    }
    if (flags & SPRITE_ALPHABLEND) {
        for (const auto& s : kAlphaBlendStates) {
            m_saved.push_back(d.GetRenderState(s.state));
            d.SetRenderState(s.state, s.value);
        }
    }
    for (const auto& s : kStageStates) {
        m_saved.push_back(d.GetTextureStageState(s.stage, s.state));
        d.SetTextureStageState(s.stage, s.state, s.value);
    }
    for (SS s : kClampStates) {
        m_saved.push_back(d.GetSamplerState(0, s));
        d.SetSamplerState(0, s, ADDRESS_CLAMP);
    }
    if (!(flags & SPRITE_OBJECTSPACE)) {
        // Screen space: one unit per pixel, y down, over the whole frame.
        for (int i = 0; i < 3; ++i) m_savedTransforms[i] = d.GetTransform(static_cast<TransformType>(i));
        Matrix identity, ortho;
        MatrixIdentity(&identity);
        MatrixOrthoOffCenterLH(&ortho, 0, static_cast<float>(kFrameWidth), static_cast<float>(kFrameHeight), 0, 0, 1);
        d.SetTransform(TransformType::World, identity);
        d.SetTransform(TransformType::View, identity);
        d.SetTransform(TransformType::Projection, ortho);
    }
    return S_OK;
}

HRESULT SpriteBatch::Draw(Texture* texture, const RectI* srcRect, const Vec3* centre, const Vec3* position,
                          uint32_t argb) {
    if (!m_inBegin) return E_FAIL;
    if (!texture) return E_INVALIDARG;
    if (texture->Width() == 0 || texture->Height() == 0) return S_OK;
    RectI r{0, 0, static_cast<int32_t>(texture->Width()), static_cast<int32_t>(texture->Height())};
    if (srcRect) r = *srcRect;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return S_OK;

    if (m_vertices.size() < (m_quads + 1) * 4) m_vertices.resize(std::max<size_t>(256, m_vertices.size() * 2));
    if (m_runs.empty() || m_runs.back().texture != texture)
        m_runs.push_back({texture, static_cast<uint32_t>(m_quads), 0});
    ++m_runs.back().quadCount;

    // The top-left corner through the sprite transform, and the rectangle's two edges through
    // its linear part: the other corners are sums of those.
    const Vec3 c = centre ? *centre : Vec3{};
    const Vec3 p = position ? *position : Vec3{};
    const Matrix& m = m_transform;
    const float x = p.x - c.x, y = p.y - c.y, z = p.z - c.z;
    const float x0 = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const float y0 = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    const float z0 = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float wx = fw * m.m[0][0], wy = fw * m.m[0][1], wz = fw * m.m[0][2];
    const float hx = fh * m.m[1][0], hy = fh * m.m[1][1], hz = fh * m.m[1][2];
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    const float u0 = static_cast<float>(r.left) / tw, v0 = static_cast<float>(r.top) / th;
    const float u1 = static_cast<float>(r.right) / tw, v1 = static_cast<float>(r.bottom) / th;

    Vertex* v = m_vertices.data() + m_quads * 4;
    v[0] = {x0, y0, z0, argb, u0, v0};
    v[1] = {x0 + wx, y0 + wy, z0 + wz, argb, u1, v0};
    v[2] = {x0 + hx, y0 + hy, z0 + hz, argb, u0, v1};
    v[3] = {x0 + wx + hx, y0 + wy + hy, z0 + wz + hz, argb, u1, v1};
    ++m_quads;
    return S_OK;
}

HRESULT SpriteBatch::SetTransform(const Matrix& m) {
    m_transform = m;
    return S_OK;
}

const std::vector<SpriteBatch::QueuedSprite>& SpriteBatch::Queued() const {
    m_queuedView.clear();
    for (const Device::QuadRun& run : m_runs) {
        for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) {
            const Vertex* v = m_vertices.data() + size_t(q) * 4;
            QueuedSprite s{};
            s.texture = run.texture;
            for (int k = 0; k < 4; ++k) {
                s.x[k] = v[k].x;
                s.y[k] = v[k].y;
                s.z[k] = v[k].z;
            }
            s.u0 = v[0].u;
            s.v0 = v[0].v;
            s.u1 = v[3].u;
            s.v1 = v[3].v;
            s.color = v[0].color;
            m_queuedView.push_back(s);
        }
    }
    return m_queuedView;
}

HRESULT SpriteBatch::Flush() {
    if (!m_inBegin) return E_FAIL;
    if (m_quads == 0) return S_OK;
    Device& d = *m_device;
    d.SetFVF(kSpriteFvf);
    // A sprite has one colour at its four corners: flat shading draws the same pixels and
    // spares the rasteriser interpolating it.
    const uint32_t shading = d.GetRenderState(RS::ShadeMode);
    d.SetRenderState(RS::ShadeMode, SHADE_FLAT);
    const HRESULT result =
        d.DrawQuadRuns(m_vertices.data(), static_cast<uint32_t>(m_quads), sizeof(Vertex), m_runs.data(), m_runs.size());
    d.SetRenderState(RS::ShadeMode, shading);
    if (SUCCEEDED(result)) m_spritesDrawn += m_quads;
    m_quads = 0;
    m_runs.clear();
    ++m_flushes;
    return result;
}

HRESULT SpriteBatch::End() {
    if (!m_inBegin) return E_FAIL;
    const HRESULT hr = Flush();
    Device& d = *m_device;
    size_t i = 0;
    for (const auto& s : kCommonStates) d.SetRenderState(s.state, m_saved[i++]);
    if (m_flags & SPRITE_ALPHABLEND)
        for (const auto& s : kAlphaBlendStates) d.SetRenderState(s.state, m_saved[i++]);
    for (const auto& s : kStageStates) d.SetTextureStageState(s.stage, s.state, m_saved[i++]);
    for (SS s : kClampStates) d.SetSamplerState(0, s, m_saved[i++]);
    if (!(m_flags & SPRITE_OBJECTSPACE))
        for (int t = 0; t < 3; ++t) d.SetTransform(static_cast<TransformType>(t), m_savedTransforms[t]);
    m_inBegin = false;
    return hr;
}

} // namespace plat
