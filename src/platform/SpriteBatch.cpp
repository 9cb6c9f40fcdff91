// The sprite batch: quads queued in submission order, each with the sprite transform that was
// set when it was queued, and drawn at flush time with whatever the device holds then.
#include "platform/SpriteBatch.h"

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
    m_queue.clear();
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

    const Vec3 c = centre ? *centre : Vec3{};
    const Vec3 p = position ? *position : Vec3{};
    QueuedSprite q{};
    q.texture = texture;
    const float xs[4] = {0, static_cast<float>(w), 0, static_cast<float>(w)};
    const float ys[4] = {0, 0, static_cast<float>(h), static_cast<float>(h)};
    const Matrix& m = m_transform;
    for (int i = 0; i < 4; ++i) {
        const float x = xs[i] - c.x + p.x, y = ys[i] - c.y + p.y, z = p.z - c.z;
        q.x[i] = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
        q.y[i] = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
        q.z[i] = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    }
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    q.u0 = static_cast<float>(r.left) / tw;
    q.v0 = static_cast<float>(r.top) / th;
    q.u1 = static_cast<float>(r.right) / tw;
    q.v1 = static_cast<float>(r.bottom) / th;
    q.color = argb;
    m_queue.push_back(q);
    return S_OK;
}

HRESULT SpriteBatch::SetTransform(const Matrix& m) {
    m_transform = m;
    return S_OK;
}

HRESULT SpriteBatch::Flush() {
    if (!m_inBegin) return E_FAIL;
    if (m_queue.empty()) return S_OK;
    Device& d = *m_device;
    d.SetFVF(kSpriteFvf);
    HRESULT result = S_OK;
    size_t runStart = 0;
    while (runStart < m_queue.size()) {
        Texture* texture = m_queue[runStart].texture;
        size_t runEnd = runStart;
        m_vertices.clear();
        // Two triangles a quad, corners in the order top-left, top-right, bottom-left, bottom-right.
        static constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
        while (runEnd < m_queue.size() && m_queue[runEnd].texture == texture) {
            const QueuedSprite& q = m_queue[runEnd];
            const float us[4] = {q.u0, q.u1, q.u0, q.u1};
            const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
            for (int k : kCorners) m_vertices.push_back({q.x[k], q.y[k], q.z[k], q.color, us[k], vs[k]});
            ++runEnd;
        }
        d.SetTexture(0, texture);
        const auto quads = static_cast<uint32_t>(runEnd - runStart);
        const HRESULT hr = d.DrawPrimitiveUP(PrimitiveType::TriangleList, quads * 2, m_vertices.data(), sizeof(Vertex));
        if (FAILED(hr)) result = hr;
        else m_spritesDrawn += quads;
        runStart = runEnd;
    }
    m_queue.clear();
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
