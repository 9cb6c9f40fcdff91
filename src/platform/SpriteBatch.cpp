// The sprite batch: quads queued in submission order as ready vertices, each with the sprite
// transform that was set when it was queued, and drawn with whatever the device held when they
// were flushed; held-back flushes are cut round what opaque quads of later flushes cover.
#include "platform/SpriteBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// Flushes held back at most; a frame that flushes more sends the older ones on.
constexpr size_t kMostPending = 256;
// Opaque quads smaller than this on the screen, and covered rectangles narrower or lower, are
// not worth the pieces they would cut out of what lies under them.
constexpr float kLeastCoverPixels = 32 * 32;
constexpr int32_t kLeastCoverSide = 8;
// A quad smaller than this is left out only where it is covered whole: cut into pieces, it
// would cost the rasteriser's setup more than its covered pixels cost to fill.
constexpr int64_t kLeastCutPixels = 32 * 32;
// The most pieces an upright quad is cut into (the book's screens showed it), and one more
// for each further area of this many pixels (a screen-sized backdrop under a board is worth
// the pieces round the board and the panel).
constexpr size_t kMostPieces = 32;
constexpr float kPixelsPerPiece = 128 * 128;
// A quad is cut only when it leaves out at least this many pixels for each piece.
constexpr float kLeastHiddenPerPiece = 512;
// What is held back at the early start of the rasteriser: the largest rectangles the rest of
// the frame covered last time, as many as this, each worth the pieces it cuts.
constexpr size_t kMostKeepRects = 8;
constexpr int64_t kLeastKeepPixels = 64 * 64;

// Whole pixels of a rectangle, and whether two rectangles share any.
int64_t Area(const RectI& r) { return int64_t(r.right - r.left) * (r.bottom - r.top); }
bool Overlap(const RectI& a, const RectI& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<SpriteBatch*>& LiveBatches() {
    static std::vector<SpriteBatch*> batches;
    return batches;
}

} // namespace

SpriteBatch::SpriteBatch(Device* device) : m_device(device) {
    MatrixIdentity(&m_transform);
    LiveBatches().push_back(this);
    Texture::SetBeforeChange(&SpriteBatch::DrawAllDeferred);
}

SpriteBatch::~SpriteBatch() {
    auto& live = LiveBatches();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (live.empty()) Texture::SetBeforeChange(nullptr);
    if (m_inBegin && m_device && m_device->GetDeferredDrawing() == this) m_device->SetDeferredDrawing(m_outerDeferred);
}

void SpriteBatch::DrawAllDeferred() {
    for (SpriteBatch* b : LiveBatches())
        if (!b->m_pending.empty()) b->DrawDeferred();
}

HRESULT SpriteBatch::Begin(uint32_t flags) {
    if (!m_device || m_inBegin) return E_FAIL;
    Device& d = *m_device;
    // Another batch's held-back drawing comes before anything this one draws.
    m_outerDeferred = d.GetDeferredDrawing();
    if (m_outerDeferred) m_outerDeferred->DrawDeferred();
    d.SetDeferredDrawing(this);
    m_inBegin = true;
    m_flags = flags;
    m_quads = m_openQuad = m_openRun = 0;
    m_runs.clear();
    m_pending.clear();
    m_states.clear();
    m_collect = false;
    m_laterCovered.clear();
    m_saved.clear();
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

    // Where the quad can reach, for moving it into an earlier run of its texture; off the
    // screen plane its place on the screen is not known here.
    QuadInfo info{kEverywhere, r, Shape::OffPlane};
    if (wz == 0 && hz == 0) info.shape = wy == 0 && hx == 0 && wx > 0 && hy > 0 ? Shape::Upright : Shape::Turned;
    if (z0 == 0 && wz == 0 && hz == 0)
        info.box = {std::min({x0, x0 + wx, x0 + hx, x0 + wx + hx}), std::min({y0, y0 + wy, y0 + hy, y0 + wy + hy}),
                    std::max({x0, x0 + wx, x0 + hx, x0 + wx + hx}), std::max({y0, y0 + wy, y0 + hy, y0 + wy + hy})};
    Vertex* v = NewQuad(texture, info);
    v[0] = {x0, y0, z0, argb, u0, v0};
    v[1] = {x0 + wx, y0 + wy, z0 + wz, argb, u1, v0};
    v[2] = {x0 + hx, y0 + hy, z0 + hz, argb, u0, v1};
    v[3] = {x0 + wx + hx, y0 + wy + hy, z0 + wz + hz, argb, u1, v1};
    return S_OK;
}

SpriteBatch::Vertex* SpriteBatch::NewQuad(Texture* texture, const QuadInfo& info) {
    if (m_vertices.size() < (m_quads + 1) * 4) m_vertices.resize(std::max<size_t>(256, m_vertices.size() * 2));
    if (m_info.size() < m_quads + 1) m_info.resize(m_vertices.size() / 4);
    const Box& box = info.box;
    if (m_joinsRuns && m_runs.size() > m_openRun && m_runs.back().texture != texture) {
        // A quad that touches nothing queued since the last run of its texture draws the same
        // pixels in that run as after them: it joins the run, and the draw call is saved. Only
        // a few runs and quads back, and never into a flush already made, so queueing stays cheap.
        constexpr size_t kRunsBack = 8, kQuadsBack = 64;
        size_t k = m_runs.size() - 1;
        while (k > m_openRun && m_runs.size() - k <= kRunsBack && m_runs[k - 1].texture != texture) --k;
        if (k > m_openRun && m_runs[k - 1].texture == texture && m_quads - m_runs[k].firstQuad <= kQuadsBack) {
            const size_t at = m_runs[k].firstQuad;
            bool apart = true;
            for (size_t q = at; q < m_quads && apart; ++q) {
                const Box& o = m_info[q].box;
                apart = box.x1 <= o.x0 || o.x1 <= box.x0 || box.y1 <= o.y0 || o.y1 <= box.y0;
            }
            if (apart) {
                std::copy_backward(m_vertices.begin() + static_cast<ptrdiff_t>(at * 4),
                                   m_vertices.begin() + static_cast<ptrdiff_t>(m_quads * 4),
                                   m_vertices.begin() + static_cast<ptrdiff_t>((m_quads + 1) * 4));
                std::copy_backward(m_info.begin() + static_cast<ptrdiff_t>(at), m_info.begin() + static_cast<ptrdiff_t>(m_quads),
                                   m_info.begin() + static_cast<ptrdiff_t>(m_quads + 1));
                ++m_runs[k - 1].quadCount;
                for (size_t r = k; r < m_runs.size(); ++r) ++m_runs[r].firstQuad;
                ++m_quads;
                m_info[at] = info;
                return m_vertices.data() + at * 4;
            }
        }
    }
    if (m_runs.size() == m_openRun || m_runs.back().texture != texture)
        m_runs.push_back({texture, static_cast<uint32_t>(m_quads), 0});
    ++m_runs.back().quadCount;
    m_info[m_quads] = info;
    return m_vertices.data() + m_quads++ * 4;
}

void SpriteBatch::SetCovered(const RectI* rects, size_t count) {
    m_bands.clear();
    m_spans.clear();
    // Cut the rows at every rectangle's top and bottom; between two cuts the same rectangles
    // cross every row, and their merged column runs make the band.
    std::vector<int32_t> cuts;
    for (size_t i = 0; i < count; ++i)
        if (rects[i].left < rects[i].right && rects[i].top < rects[i].bottom) {
            cuts.push_back(rects[i].top);
            cuts.push_back(rects[i].bottom);
        }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Span> row;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const int32_t y0 = cuts[k], y1 = cuts[k + 1];
        row.clear();
        for (size_t i = 0; i < count; ++i) {
            const RectI& r = rects[i];
            if (r.left < r.right && r.top <= y0 && r.bottom >= y1) row.push_back({r.left, r.right});
        }
        if (row.empty()) continue;
        std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        size_t n = 0;
        for (const Span& s : row) {
            if (n > 0 && s.x0 <= row[n - 1].x1) row[n - 1].x1 = std::max(row[n - 1].x1, s.x1);
            else row[n++] = s;
        }
        row.resize(n);
        if (!m_bands.empty()) {
            Band& last = m_bands.back();
            if (last.y1 == y0 && last.count == n &&
                std::equal(row.begin(), row.end(), m_spans.begin() + last.first,
                           [](const Span& a, const Span& b) { return a.x0 == b.x0 && a.x1 == b.x1; })) {
                last.y1 = y1;
                continue;
            }
        }
        m_bands.push_back({y0, y1, static_cast<uint32_t>(m_spans.size()), static_cast<uint32_t>(n)});
        m_spans.insert(m_spans.end(), row.begin(), row.end());
    }
    if (m_bands.empty()) return;
    m_hiddenBounds = {m_spans.front().x0, m_bands.front().y0, m_spans.front().x1, m_bands.back().y1};
    for (const Span& s : m_spans) {
        m_hiddenBounds.left = std::min(m_hiddenBounds.left, s.x0);
        m_hiddenBounds.right = std::max(m_hiddenBounds.right, s.x1);
    }
}

SpriteBatch::Mapping SpriteBatch::MappingOf(const States& s) {
    Matrix wv, c;
    MatrixMultiply(&wv, &s.transforms[0], &s.transforms[1]);
    MatrixMultiply(&c, &wv, &s.transforms[2]);
    // Clip space to pixels over the whole frame, y down; an affine map that keeps x and y apart.
    const float hw = 0.5f * static_cast<float>(kFrameWidth), hh = 0.5f * static_cast<float>(kFrameHeight);
    Mapping m;
    m.sx = c(0, 0) * hw;
    m.tx = (c(3, 0) + 1) * hw;
    m.zx = c(2, 0) * hw;
    m.sy = -c(1, 1) * hh;
    m.ty = (1 - c(3, 1)) * hh;
    m.zy = -c(2, 1) * hh;
    m.zz = c(2, 2);
    m.tz = c(3, 2);
    m.upright = c(0, 1) == 0 && c(1, 0) == 0 && c(0, 2) == 0 && c(1, 2) == 0 && c(0, 3) == 0 && c(1, 3) == 0 &&
                c(2, 3) == 0 && c(3, 3) == 1 && m.sx > 0 && m.sy > 0;
    return m;
}

bool SpriteBatch::QueueAroundHidden(Texture* texture, float x0, float y0, float x1, float y1, float z, float u0,
                                    float v0, float u1, float v1, uint32_t argb) {
    const UprightQuad quad = UprightOf(x0, y0, x1, y1, z, u0, v0, u1, v1, argb);
    const float X0 = quad.X0, X1 = quad.X1, Y0 = quad.Y0, Y1 = quad.Y1;
    const RectI& b = m_hiddenBounds;
    if (X1 <= static_cast<float>(b.left) || X0 >= static_cast<float>(b.right) || Y1 <= static_cast<float>(b.top) ||
        Y0 >= static_cast<float>(b.bottom))
        return false;
    // The quad's rows in stretches, each with the runs of columns it shows; stretches that
    // show the same runs one after the other become one.
    m_pieces.clear();
    m_shown.clear();
    bool cut = false;
    const auto addPiece = [&](float ya, float yb, uint32_t first) {
        const uint32_t n = static_cast<uint32_t>(m_shown.size()) - first;
        if (!m_pieces.empty()) {
            Piece& last = m_pieces.back();
            if (last.y1 == ya && last.count == n &&
                std::equal(m_shown.begin() + first, m_shown.end(), m_shown.begin() + last.first)) {
                last.y1 = yb;
                m_shown.resize(first);
                return;
            }
        }
        m_pieces.push_back({ya, yb, first, n});
    };
    const auto whole = [&](float ya, float yb) {
        const uint32_t first = static_cast<uint32_t>(m_shown.size());
        m_shown.push_back(X0);
        m_shown.push_back(X1);
        addPiece(ya, yb, first);
    };
    float at = Y0;
    for (const Band& band : m_bands) {
        const float by0 = static_cast<float>(band.y0), by1 = static_cast<float>(band.y1);
        if (by1 <= at) continue;
        if (by0 >= Y1) break;
        if (by0 > at) whole(at, by0);
        const float ya = std::max(at, by0), yb = std::min(by1, Y1);
        const uint32_t first = static_cast<uint32_t>(m_shown.size());
        float from = X0;
        for (uint32_t i = band.first; i < band.first + band.count; ++i) {
            const float sx0 = static_cast<float>(m_spans[i].x0), sx1 = static_cast<float>(m_spans[i].x1);
            if (sx1 <= from) continue;
            if (sx0 >= X1) break;
            cut = true;
            if (sx0 > from) {
                m_shown.push_back(from);
                m_shown.push_back(sx0);
            }
            from = sx1;
        }
        if (from < X1) {
            m_shown.push_back(from);
            m_shown.push_back(X1);
        }
        addPiece(ya, yb, first);
        at = yb;
        if (at >= Y1) break;
    }
    if (!cut) return false;
    if (at < Y1) whole(at, Y1);
    // Many pieces cost the rasteriser's setup, and the device's draws of large opaque quads
    // without blending, more than the covered pixels cost to fill: then the quad is cut round
    // the largest covered rectangle inside it only, into at most four pieces.
    const float area = (X1 - X0) * (Y1 - Y0);
    if (m_shown.size() / 2 > std::max(kMostPieces, static_cast<size_t>(area / kPixelsPerPiece))) {
        const RectI inside{static_cast<int32_t>(std::ceil(X0)), static_cast<int32_t>(std::ceil(Y0)),
                           static_cast<int32_t>(std::floor(X1)), static_cast<int32_t>(std::floor(Y1))};
        const RectI h = LargestHiddenInside(inside);
        if (Area(h) < kLeastCutPixels) return false;
        const float hx0 = static_cast<float>(h.left), hx1 = static_cast<float>(h.right);
        const float hy0 = static_cast<float>(h.top), hy1 = static_cast<float>(h.bottom);
        m_pieces.clear();
        m_shown.clear();
        if (hy0 > Y0) whole(Y0, hy0);
        const uint32_t first = static_cast<uint32_t>(m_shown.size());
        for (const auto& [a, b] : {std::pair{X0, hx0}, std::pair{hx1, X1}})
            if (a < b) {
                m_shown.push_back(a);
                m_shown.push_back(b);
            }
        addPiece(hy0, hy1, first);
        if (hy1 < Y1) whole(hy1, Y1);
    }
    // Pieces that leave out only a sliver are dearer than the sliver: each has a setup of its
    // own, and the pieces of a large opaque quad are small enough to be drawn blended.
    float shown = 0;
    for (const Piece& p : m_pieces)
        for (uint32_t i = p.first; i < p.first + p.count; i += 2) shown += (m_shown[i + 1] - m_shown[i]) * (p.y1 - p.y0);
    if (!(area - shown >= kLeastHiddenPerPiece * static_cast<float>(m_shown.size() / 2))) return false;
    for (const Piece& p : m_pieces)
        for (uint32_t i = p.first; i < p.first + p.count; i += 2)
            CutPiece(quad, m_shown[i], m_shown[i + 1], p.y0, p.y1, Emit(texture));
    return true;
}

SpriteBatch::UprightQuad SpriteBatch::UprightOf(float x0, float y0, float x1, float y1, float z, float u0, float v0,
                                                float u1, float v1, uint32_t argb) const {
    const Mapping& m = m_map;
    return {x0, y0, x1, y1, z, u0, v0, u1, v1, argb, x0 * m.sx + z * m.zx + m.tx, y0 * m.sy + z * m.zy + m.ty,
            x1 * m.sx + z * m.zx + m.tx, y1 * m.sy + z * m.zy + m.ty};
}

void SpriteBatch::CutPiece(const UprightQuad& q, float Xa, float Xb, float Ya, float Yb, Vertex* out) const {
    const Mapping& m = m_map;
    // Back from pixels to the batch's coordinates, and on to where the quad samples there.
    const auto backX = [&](float X) { return X == q.X0 ? q.x0 : X == q.X1 ? q.x1 : (X - q.z * m.zx - m.tx) / m.sx; };
    const auto backY = [&](float Y) { return Y == q.Y0 ? q.y0 : Y == q.Y1 ? q.y1 : (Y - q.z * m.zy - m.ty) / m.sy; };
    const float du = (q.u1 - q.u0) / (q.x1 - q.x0), dv = (q.v1 - q.v0) / (q.y1 - q.y0);
    const auto u = [&](float x) { return x == q.x0 ? q.u0 : x == q.x1 ? q.u1 : q.u0 + (x - q.x0) * du; };
    const auto v = [&](float y) { return y == q.y0 ? q.v0 : y == q.y1 ? q.v1 : q.v0 + (y - q.y0) * dv; };
    const float xa = backX(Xa), xb = backX(Xb), ya = backY(Ya), yb = backY(Yb);
    const float ua = u(xa), ub = u(xb), va = v(ya), vb = v(yb);
    out[0] = {xa, ya, q.z, q.argb, ua, va};
    out[1] = {xb, ya, q.z, q.argb, ub, va};
    out[2] = {xa, yb, q.z, q.argb, ua, vb};
    out[3] = {xb, yb, q.z, q.argb, ub, vb};
}

bool SpriteBatch::HiddenCovers(const RectI& r) const {
    if (r.left >= r.right || r.top >= r.bottom) return true;
    int32_t at = r.top;
    for (const Band& band : m_bands) {
        if (band.y1 <= at) continue;
        if (band.y0 > at) return false;
        bool inside = false;
        for (uint32_t i = band.first; i < band.first + band.count && !inside; ++i)
            inside = m_spans[i].x0 <= r.left && r.right <= m_spans[i].x1;
        if (!inside) return false;
        at = band.y1;
        if (at >= r.bottom) return true;
    }
    return false;
}

RectI SpriteBatch::LargestHiddenInside(const RectI& r) const {
    RectI best{0, 0, 0, 0};
    int64_t bestArea = 0;
    // From each band's spans down through the bands right below it, as long as a span keeps
    // overlapping what is left of the columns.
    for (size_t b = 0; b < m_bands.size(); ++b) {
        const Band& top = m_bands[b];
        if (top.y1 <= r.top || top.y0 >= r.bottom) continue;
        for (uint32_t i = top.first; i < top.first + top.count; ++i) {
            int32_t x0 = std::max(m_spans[i].x0, r.left), x1 = std::min(m_spans[i].x1, r.right);
            const int32_t y0 = std::max(top.y0, r.top);
            for (size_t c = b; c < m_bands.size() && x0 < x1; ++c) {
                const Band& band = m_bands[c];
                if (c > b) {
                    if (band.y0 != m_bands[c - 1].y1 || band.y0 >= r.bottom) break;
                    int32_t nx0 = x0, nx1 = x0;
                    for (uint32_t k = band.first; k < band.first + band.count; ++k)
                        if (m_spans[k].x0 < x1 && x0 < m_spans[k].x1) {
                            nx0 = std::max(x0, m_spans[k].x0);
                            nx1 = std::min(x1, m_spans[k].x1);
                            break;
                        }
                    x0 = nx0;
                    x1 = nx1;
                    if (x0 >= x1) break;
                }
                const int32_t y1 = std::min(band.y1, r.bottom);
                const int64_t area = int64_t(x1 - x0) * (y1 - y0);
                if (area > bestArea) {
                    bestArea = area;
                    best = {x0, y0, x1, y1};
                }
            }
        }
    }
    return best;
}

bool SpriteBatch::QueueTurnedAroundHidden(Texture* texture, const float x[4], const float y[4], float z, float u0,
                                          float v0, float u1, float v1, uint32_t argb) {
    const Mapping& m = m_map;
    const auto sx = [&](float bx) { return bx * m.sx + z * m.zx + m.tx; };
    const auto sy = [&](float by) { return by * m.sy + z * m.zy + m.ty; };
    // Corners on the screen: top-left, top-right, bottom-left, bottom-right of the texture.
    float X[4], Y[4];
    for (int k = 0; k < 4; ++k) {
        X[k] = sx(x[k]);
        Y[k] = sy(y[k]);
    }
    const float ax = X[1] - X[0], ay = Y[1] - Y[0], bx = X[2] - X[0], by = Y[2] - Y[0];
    if (!(ax > 0 && by > 0 && std::fabs(ay) < ax && std::fabs(bx) < by && ax * by - ay * bx > 0)) return false;
    const RectI& hb = m_hiddenBounds;
    const RectI outer{static_cast<int32_t>(std::floor(std::min(X[0], X[2]))), static_cast<int32_t>(std::floor(std::min(Y[0], Y[1]))),
                      static_cast<int32_t>(std::ceil(std::max(X[1], X[3]))), static_cast<int32_t>(std::ceil(std::max(Y[2], Y[3])))};
    if (outer.right <= hb.left || outer.left >= hb.right || outer.bottom <= hb.top || outer.top >= hb.bottom) return false;
    if (HiddenCovers(outer)) return true;
    // The largest box upright inside the outline, and in it the largest hidden rectangle.
    const RectI inner{static_cast<int32_t>(std::ceil(std::max(X[0], X[2]))), static_cast<int32_t>(std::ceil(std::max(Y[0], Y[1]))),
                      static_cast<int32_t>(std::floor(std::min(X[1], X[3]))), static_cast<int32_t>(std::floor(std::min(Y[2], Y[3])))};
    const RectI h = LargestHiddenInside(inner);
    // Four pieces instead of one are worth it only for a good part of a quad.
    constexpr int64_t kLeastPixels = 32 * 32;
    if (Area(h) < kLeastPixels) return false;
    // The hole's corners in the batch's coordinates and where they sample, through the quad's
    // own mapping; the outline keeps its own corners, so it is drawn exactly as before.
    const float HX[4] = {float(h.left), float(h.right), float(h.left), float(h.right)};
    const float HY[4] = {float(h.top), float(h.top), float(h.bottom), float(h.bottom)};
    const float det = ax * by - ay * bx;
    Vertex outerV[4], innerV[4];
    for (int k = 0; k < 4; ++k) {
        outerV[k] = {x[k], y[k], z, argb, k & 1 ? u1 : u0, k & 2 ? v1 : v0};
        const float dx = HX[k] - X[0], dy = HY[k] - Y[0];
        const float a = (dx * by - dy * bx) / det, b = (ax * dy - ay * dx) / det;
        innerV[k] = {(HX[k] - z * m.zx - m.tx) / m.sx, (HY[k] - z * m.zy - m.ty) / m.sy, z, argb,
                     u0 + a * (u1 - u0), v0 + b * (v1 - v0)};
    }
    // Each piece from one outline edge to the hole's edge beside it, going round: top, right,
    // bottom, left. Its two triangles tile it only if it is convex.
    static constexpr int kRound[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& e : kRound) {
        const Vertex* ring[4] = {&outerV[e[0]], &outerV[e[1]], &innerV[e[1]], &innerV[e[0]]};
        for (int k = 0; k < 4; ++k) {
            const Vertex &p = *ring[k], &q = *ring[(k + 1) % 4], &r = *ring[(k + 2) % 4];
            const float turn = (sx(q.x) - sx(p.x)) * (sy(r.y) - sy(q.y)) - (sy(q.y) - sy(p.y)) * (sx(r.x) - sx(q.x));
            if (!(turn > 0)) return false;
        }
    }
    for (const auto& e : kRound) {
        Vertex* q = Emit(texture);
        q[0] = outerV[e[0]];
        q[1] = outerV[e[1]];
        q[2] = innerV[e[0]];
        q[3] = innerV[e[1]];
    }
    return true;
}

HRESULT SpriteBatch::SetTransform(const Matrix& m) {
    m_transform = m;
    return S_OK;
}

const std::vector<SpriteBatch::QueuedSprite>& SpriteBatch::Queued() const {
    m_queuedView.clear();
    for (size_t r = m_openRun; r < m_runs.size(); ++r) {
        const Device::QuadRun& run = m_runs[r];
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

SpriteBatch::Vertex* SpriteBatch::Emit(Texture* texture) { return EmitTo(m_outVertices, m_outRuns, 0, texture); }

SpriteBatch::Vertex* SpriteBatch::EmitTo(std::vector<Vertex>& vertices, std::vector<Device::QuadRun>& runs,
                                         size_t runFrom, Texture* texture) {
    const size_t n = vertices.size() / 4;
    if (runs.size() <= runFrom || runs.back().texture != texture) runs.push_back({texture, static_cast<uint32_t>(n), 0});
    ++runs.back().quadCount;
    vertices.resize(vertices.size() + 4);
    return vertices.data() + n * 4;
}

void SpriteBatch::Capture(States& s) const {
    const Device& d = *m_device;
    for (size_t i = 0; i < s.rs.size(); ++i) s.rs[i] = d.GetRenderState(static_cast<RS>(i));
    for (int stage = 0; stage < 2; ++stage) {
        for (size_t i = 0; i < s.tss[0].size(); ++i)
            s.tss[size_t(stage)][i] = d.GetTextureStageState(stage, static_cast<TSS>(i));
        for (size_t i = 0; i < s.ss[0].size(); ++i) s.ss[size_t(stage)][i] = d.GetSamplerState(stage, static_cast<SS>(i));
        s.textures[size_t(stage)] = d.GetTexture(stage);
    }
    for (int i = 0; i < 3; ++i) s.transforms[size_t(i)] = d.GetTransform(static_cast<TransformType>(i));
    s.fvf = d.GetFVF();
}

void SpriteBatch::Apply(const States& s) {
    Device& d = *m_device;
    for (size_t i = 0; i < s.rs.size(); ++i) d.SetRenderState(static_cast<RS>(i), s.rs[i]);
    for (int stage = 0; stage < 2; ++stage) {
        // Only what differs, so the device chooses its program and samplers again only then.
        for (size_t i = 0; i < s.tss[0].size(); ++i)
            if (d.GetTextureStageState(stage, static_cast<TSS>(i)) != s.tss[size_t(stage)][i])
                d.SetTextureStageState(stage, static_cast<TSS>(i), s.tss[size_t(stage)][i]);
        for (size_t i = 0; i < s.ss[0].size(); ++i)
            if (d.GetSamplerState(stage, static_cast<SS>(i)) != s.ss[size_t(stage)][i])
                d.SetSamplerState(stage, static_cast<SS>(i), s.ss[size_t(stage)][i]);
        d.SetTexture(stage, s.textures[size_t(stage)]);
    }
    for (int i = 0; i < 3; ++i) {
        const Matrix& now = d.GetTransform(static_cast<TransformType>(i));
        const Matrix& want = s.transforms[size_t(i)];
        if (!std::equal(&now.m[0][0], &now.m[0][0] + 16, &want.m[0][0])) d.SetTransform(static_cast<TransformType>(i), want);
    }
    d.SetFVF(s.fvf);
}

bool SpriteBatch::Occludes(const States& s) {
    const auto rs = [&](RS state) { return s.rs[size_t(state)]; };
    const auto tss = [&](int stage, TSS state) { return s.tss[size_t(stage)][size_t(state)]; };
    // Blending that yields the source where it is opaque.
    const bool blendKeepsSource = rs(RS::AlphaBlendEnable) == 0 ||
                                  (rs(RS::SrcBlend) == BLEND_SRCALPHA && rs(RS::DestBlend) == BLEND_INVSRCALPHA) ||
                                  (rs(RS::SrcBlend) == BLEND_ONE && rs(RS::DestBlend) == BLEND_ZERO);
    const uint32_t ref = rs(RS::AlphaRef) & 0xFF;
    bool passes = true;
    if (rs(RS::AlphaTestEnable) != 0) {
        switch (rs(RS::AlphaFunc)) {
        case CMP_ALWAYS: case CMP_GREATEREQUAL: break;
        case CMP_GREATER: case CMP_NOTEQUAL: passes = ref < 255; break;
        case CMP_EQUAL: case CMP_LESSEQUAL: passes = ref == 255; break;
        default: passes = false;
        }
    }
    // Stage 0 gives alpha 1 from an opaque texel and an opaque colour; stage 1 and lighting
    // could change that, a depth test or culling could leave pixels undrawn.
    const uint32_t alphaOp = tss(0, TSS::AlphaOp);
    return blendKeepsSource && passes && rs(RS::ZEnable) == 0 && rs(RS::Lighting) == 0 && rs(RS::CullMode) == CULL_NONE &&
           tss(0, TSS::ColorOp) != TOP_DISABLE &&
           (alphaOp == TOP_MODULATE || alphaOp == TOP_SELECTARG1 || alphaOp == TOP_SELECTARG2) &&
           tss(1, TSS::ColorOp) == TOP_DISABLE && tss(1, TSS::AlphaOp) == TOP_DISABLE;
}

void SpriteBatch::AddCovered(const Pending& p) {
    const Mapping& m = p.mapping;
    for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
        const Device::QuadRun& run = m_runs[r];
        for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) {
            const QuadInfo& info = m_info[q];
            const Vertex* v = m_vertices.data() + size_t(q) * 4;
            if (info.shape != Shape::Upright || (v[0].color >> 24) != 0xFF) continue;
            const float z = v[0].z, clipZ = z * m.zz + m.tz;
            if (!(clipZ >= 0 && clipZ <= 1)) continue;
            const float X0 = v[0].x * m.sx + z * m.zx + m.tx, X1 = v[3].x * m.sx + z * m.zx + m.tx;
            const float Y0 = v[0].y * m.sy + z * m.zy + m.ty, Y1 = v[3].y * m.sy + z * m.zy + m.ty;
            if (!((X1 - X0) * (Y1 - Y0) >= kLeastCoverPixels)) continue;
            const RectI& src = info.source;
            const float kx = (X1 - X0) / static_cast<float>(src.right - src.left);
            const float ky = (Y1 - Y0) / static_cast<float>(src.bottom - src.top);
            // One texel to a pixel on whole pixels: each pixel is its texel. Otherwise a pixel
            // counts only where its sample lies half a texel inside the opaque texels, so the
            // filter reads none beside them.
            const bool whole = kx == 1 && ky == 1 && X0 == std::floor(X0) && Y0 == std::floor(Y0);
            const auto atX = [&](float t) { return X0 + (t - static_cast<float>(src.left)) * kx; };
            const auto atY = [&](float t) { return Y0 + (t - static_cast<float>(src.top)) * ky; };
            for (const RectI& o : run.texture->OpaqueRects(src)) {
                RectI c;
                if (whole) {
                    c = {static_cast<int32_t>(atX(float(o.left))), static_cast<int32_t>(atY(float(o.top))),
                         static_cast<int32_t>(atX(float(o.right))), static_cast<int32_t>(atY(float(o.bottom)))};
                } else {
                    const float xa = atX(float(o.left) + 0.5f), xb = atX(float(o.right) - 0.5f);
                    const float ya = atY(float(o.top) + 0.5f), yb = atY(float(o.bottom) - 0.5f);
                    if (!(xa < xb && ya < yb && xa > -1e6f && xb < 1e6f && ya > -1e6f && yb < 1e6f)) continue;
                    c = {static_cast<int32_t>(std::floor(xa - 0.5f)) + 1, static_cast<int32_t>(std::floor(ya - 0.5f)) + 1,
                         static_cast<int32_t>(std::ceil(xb - 0.5f)), static_cast<int32_t>(std::ceil(yb - 0.5f))};
                }
                c = {std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, kFrameWidth), std::min(c.bottom, kFrameHeight)};
                if (c.right - c.left >= kLeastCoverSide && c.bottom - c.top >= kLeastCoverSide) m_covered.push_back(c);
            }
        }
    }
}

bool SpriteBatch::Defers() const {
    const Device& d = *m_device;
    // Lit sprites would need the material and light kept as well: they are drawn at once.
    return d.HasGL() && d.Shortcuts() && d.GetDeferredDrawing() == this && d.GetRenderState(RS::Lighting) == 0;
}

HRESULT SpriteBatch::DrawRuns(const Vertex* vertices, uint32_t quads, const Device::QuadRun* runs, size_t runCount) {
    Device& d = *m_device;
    d.SetFVF(kSpriteFvf);
    // A sprite has one colour at its four corners: flat shading draws the same pixels and
    // spares the rasteriser interpolating it.
    const uint32_t shading = d.GetRenderState(RS::ShadeMode);
    d.SetRenderState(RS::ShadeMode, SHADE_FLAT);
    const HRESULT result = d.DrawQuadRuns(vertices, quads, sizeof(Vertex), runs, runCount);
    d.SetRenderState(RS::ShadeMode, shading);
    if (SUCCEEDED(result)) m_spritesDrawn += quads;
    return result;
}

void SpriteBatch::DrawDeferred() { DrawHeldBack(nullptr); }

// The early start hands the rasteriser what is held back but the part where, going by the last
// frame, the rest of this one will cover it: that part waits and may still be left out.
void SpriteBatch::DrawDeferredEarly() {
    m_keepNow = m_keepBack;
    if (!m_drawing && !m_pending.empty()) FitKeepBack(m_keepNow);
    DrawHeldBack(m_keepNow.empty() ? nullptr : &m_keepNow);
    m_collect = m_inBegin;
}

RectI SpriteBatch::Touched(const Vertex* v, const Mapping& m) {
    float X[4], Y[4];
    for (int k = 0; k < 4; ++k) {
        X[k] = v[k].x * m.sx + v[k].z * m.zx + m.tx;
        Y[k] = v[k].y * m.sy + v[k].z * m.zy + m.ty;
    }
    const float lx = std::min({X[0], X[1], X[2], X[3]}), hx = std::max({X[0], X[1], X[2], X[3]});
    const float ly = std::min({Y[0], Y[1], Y[2], Y[3]}), hy = std::max({Y[0], Y[1], Y[2], Y[3]});
    if (!(lx > -1e6f && hx < 1e6f && ly > -1e6f && hy < 1e6f)) return {};
    return {static_cast<int32_t>(std::floor(lx)), static_cast<int32_t>(std::floor(ly)), static_cast<int32_t>(std::ceil(hx)),
            static_cast<int32_t>(std::ceil(hy))};
}

// Keeping back only what lies inside keeps the order of everything only where each quad that
// reaches inside can be cut at its edges exactly: upright ones on an upright mapping. A turned
// quad is drawn whole, so a rectangle it reaches into shrinks to its largest part beside it;
// with a draw of the device's own or a mapping that is not upright nothing is kept back.
void SpriteBatch::FitKeepBack(std::vector<RectI>& keep) const {
    for (const Pending& p : m_pending) {
        if (p.deviceDraw || !p.mapping.upright) {
            keep.clear();
            return;
        }
        for (uint32_t q = p.firstQuad; q < p.firstQuad + p.quadCount && !keep.empty(); ++q) {
            if (m_info[q].shape == Shape::Upright) continue;
            const RectI t = Touched(m_vertices.data() + size_t(q) * 4, p.mapping);
            if (t.left >= t.right || t.top >= t.bottom) {
                keep.clear();
                return;
            }
            for (RectI& k : keep) {
                if (!Overlap(t, k)) continue;
                const RectI parts[4] = {{k.left, k.top, k.right, t.top}, {k.left, t.bottom, k.right, k.bottom},
                                        {k.left, k.top, t.left, k.bottom}, {t.right, k.top, k.right, k.bottom}};
                RectI best{};
                for (const RectI& part : parts)
                    if (part.left < part.right && part.top < part.bottom && Area(part) > Area(best)) best = part;
                k = best;
            }
            keep.erase(std::remove_if(keep.begin(), keep.end(), [](const RectI& k) { return Area(k) < kLeastKeepPixels; }),
                       keep.end());
        }
    }
}

void SpriteBatch::DrawAndKeep(const std::vector<RectI>& keep, const Pending& p, size_t index) {
    m_nowVertices.clear();
    m_nowRuns.clear();
    const size_t keptRunFrom = m_keptRuns.size(), keptQuadFrom = m_keptVertices.size() / 4;
    for (const Device::QuadRun& run : m_outRuns)
        for (uint32_t k = run.firstQuad; k < run.firstQuad + run.quadCount; ++k) {
            const Vertex* v = m_outVertices.data() + size_t(k) * 4;
            // Quads that are not upright lie outside (FitKeepBack made sure): drawn now.
            const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x &&
                                 v[0].x < v[3].x && v[0].y < v[3].y && v[1].z == v[0].z && v[2].z == v[0].z &&
                                 v[3].z == v[0].z;
            if (!upright) {
                std::copy_n(v, 4, EmitTo(m_nowVertices, m_nowRuns, 0, run.texture));
                continue;
            }
            const UprightQuad q = UprightOf(v[0].x, v[0].y, v[3].x, v[3].y, v[0].z, v[0].u, v[0].v, v[3].u, v[3].v,
                                            v[0].color);
            // The quad's pieces outside the rectangles so far (x0, x1, y0, y1 on the screen); what
            // lies inside one is kept back.
            m_cutPieces.assign(1, {q.X0, q.X1, q.Y0, q.Y1});
            bool cut = false;
            for (const RectI& k : keep) {
                const float kx0 = static_cast<float>(k.left), kx1 = static_cast<float>(k.right);
                const float ky0 = static_cast<float>(k.top), ky1 = static_cast<float>(k.bottom);
                for (size_t n = m_cutPieces.size(), i = 0; i < n; ++i) {
                    const auto [x0, x1, y0, y1] = m_cutPieces[i];
                    const float ix0 = std::max(x0, kx0), ix1 = std::min(x1, kx1);
                    const float iy0 = std::max(y0, ky0), iy1 = std::min(y1, ky1);
                    if (!(ix0 < ix1 && iy0 < iy1)) continue;
                    cut = true;
                    CutPiece(q, ix0, ix1, iy0, iy1, EmitTo(m_keptVertices, m_keptRuns, keptRunFrom, run.texture));
                    m_cutPieces[i][1] = x0;    // emptied; its outside parts follow
                    if (iy0 > y0) m_cutPieces.push_back({x0, x1, y0, iy0});
                    if (ix0 > x0) m_cutPieces.push_back({x0, ix0, iy0, iy1});
                    if (ix1 < x1) m_cutPieces.push_back({ix1, x1, iy0, iy1});
                    if (iy1 < y1) m_cutPieces.push_back({x0, x1, iy1, y1});
                }
            }
            if (!cut) {
                std::copy_n(v, 4, EmitTo(m_nowVertices, m_nowRuns, 0, run.texture));
                continue;
            }
            for (const auto& [x0, x1, y0, y1] : m_cutPieces)
                if (x0 < x1) CutPiece(q, x0, x1, y0, y1, EmitTo(m_nowVertices, m_nowRuns, 0, run.texture));
        }
    if (!m_nowRuns.empty())
        DrawRuns(m_nowVertices.data(), static_cast<uint32_t>(m_nowVertices.size() / 4), m_nowRuns.data(), m_nowRuns.size());
    if (m_keptRuns.size() == keptRunFrom) return;
    Pending k = p;
    k.firstRun = static_cast<uint32_t>(keptRunFrom);
    k.runCount = static_cast<uint32_t>(m_keptRuns.size() - keptRunFrom);
    k.firstQuad = static_cast<uint32_t>(keptQuadFrom);
    k.quadCount = static_cast<uint32_t>(m_keptVertices.size() / 4 - keptQuadFrom);
    k.occludes = false;    // what it covers left out what lay under it already
    m_keptFlushes.push_back(k);
    m_keptStates.push_back(m_states[index]);
}

void SpriteBatch::DrawHeldBack(const std::vector<RectI>* keep) {
    if (m_pending.empty() || m_drawing) return;
    m_drawing = true;
    States now;
    Capture(now);
    // What each flush's opaque quads cover; a flush is cut by what the flushes after it cover.
    const size_t n = m_pending.size();
    m_covered.clear();
    m_coveredFrom.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        m_coveredFrom[i] = m_covered.size();
        // The first flush covers nothing held back, but tells where this frame covers the most.
        if (m_pending[i].occludes && (i > 0 || m_collect)) AddCovered(m_pending[i]);
    }
    m_coveredFrom[n] = m_covered.size();
    if (m_collect)
        for (const RectI& r : m_covered)
            if (Area(r) >= kLeastKeepPixels) m_laterCovered.push_back(r);
    size_t built = SIZE_MAX;
    for (size_t i = 0; i < n; ++i) {
        const Pending& p = m_pending[i];
        Apply(m_states[i]);
        if (p.deviceDraw) {
            m_device->DrawPrimitiveUP(p.type, p.primitives, m_deviceBytes.data() + p.bytesFrom, p.stride);
            continue;
        }
        const size_t from = m_coveredFrom[i + 1];
        const bool cut = p.mayBeCut && from < m_covered.size();
        if (cut && built != from) {
            SetCovered(m_covered.data() + from, m_covered.size() - from);
            built = from;
        }
        const bool cutting = cut && !m_bands.empty();
        if (cutting || keep) {
            m_map = p.mapping;
            m_outVertices.clear();
            m_outRuns.clear();
            for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
                Texture* texture = m_runs[r].texture;
                for (uint32_t q = m_runs[r].firstQuad; q < m_runs[r].firstQuad + m_runs[r].quadCount; ++q) {
                    const Vertex* v = m_vertices.data() + size_t(q) * 4;
                    const Shape shape = m_info[q].shape;
                    bool done = false;
                    const RectI touched = cutting && shape != Shape::OffPlane ? Touched(v, m_map) : RectI{};
                    const RectI& hb = m_hiddenBounds;
                    const bool near = touched.left < touched.right && touched.top < touched.bottom && touched.right > hb.left &&
                                      touched.left < hb.right && touched.bottom > hb.top && touched.top < hb.bottom;
                    if (!near) {
                    } else if (HiddenCovers(touched)) {
                        done = true;
                    } else if (Area(touched) < kLeastCutPixels) {
                    } else if (shape == Shape::Upright) {
                        done = QueueAroundHidden(texture, v[0].x, v[0].y, v[3].x, v[3].y, v[0].z, v[0].u, v[0].v, v[3].u,
                                                 v[3].v, v[0].color);
                    } else if (shape == Shape::Turned) {
                        const float x[4] = {v[0].x, v[1].x, v[2].x, v[3].x}, y[4] = {v[0].y, v[1].y, v[2].y, v[3].y};
                        done = QueueTurnedAroundHidden(texture, x, y, v[0].z, v[0].u, v[0].v, v[3].u, v[3].v, v[0].color);
                    }
                    if (!done) std::copy_n(v, 4, Emit(texture));
                }
            }
            if (keep) DrawAndKeep(*keep, p, i);
            else if (!m_outRuns.empty())
                DrawRuns(m_outVertices.data(), static_cast<uint32_t>(m_outVertices.size() / 4), m_outRuns.data(),
                         m_outRuns.size());
        } else {
            m_drawRuns.assign(m_runs.begin() + p.firstRun, m_runs.begin() + p.firstRun + p.runCount);
            for (Device::QuadRun& run : m_drawRuns) run.firstQuad -= p.firstQuad;
            DrawRuns(m_vertices.data() + size_t(p.firstQuad) * 4, p.quadCount, m_drawRuns.data(), m_drawRuns.size());
        }
    }
    Apply(now);
    // What was queued since the last flush moves to the front, after what is kept back.
    const size_t kept = m_keptVertices.size() / 4, q0 = m_openQuad, r0 = m_openRun, open = m_quads - q0;
    if (m_vertices.size() < (kept + open) * 4) {
        m_vertices.resize((kept + open) * 4);
        m_info.resize(kept + open);
    }
    const auto vFrom = m_vertices.begin() + static_cast<ptrdiff_t>(q0 * 4);
    const auto iFrom = m_info.begin() + static_cast<ptrdiff_t>(q0);
    if (kept <= q0) {
        std::copy(vFrom, vFrom + static_cast<ptrdiff_t>(open * 4), m_vertices.begin() + static_cast<ptrdiff_t>(kept * 4));
        std::copy(iFrom, iFrom + static_cast<ptrdiff_t>(open), m_info.begin() + static_cast<ptrdiff_t>(kept));
    } else {
        std::copy_backward(vFrom, vFrom + static_cast<ptrdiff_t>(open * 4),
                           m_vertices.begin() + static_cast<ptrdiff_t>((kept + open) * 4));
        std::copy_backward(iFrom, iFrom + static_cast<ptrdiff_t>(open), m_info.begin() + static_cast<ptrdiff_t>(kept + open));
    }
    std::copy(m_keptVertices.begin(), m_keptVertices.end(), m_vertices.begin());
    for (size_t k = 0; k < kept; ++k) {
        const Vertex* v = m_keptVertices.data() + k * 4;
        m_info[k] = {Box{v[0].x, v[0].y, v[3].x, v[3].y}, RectI{}, Shape::Upright};
    }
    m_runs.erase(m_runs.begin(), m_runs.begin() + static_cast<ptrdiff_t>(r0));
    for (Device::QuadRun& run : m_runs) run.firstQuad = run.firstQuad - static_cast<uint32_t>(q0) + static_cast<uint32_t>(kept);
    m_runs.insert(m_runs.begin(), m_keptRuns.begin(), m_keptRuns.end());
    m_quads = kept + open;
    m_openQuad = kept;
    m_openRun = m_keptRuns.size();
    m_pending.swap(m_keptFlushes);
    m_states.swap(m_keptStates);
    m_keptFlushes.clear();
    m_keptStates.clear();
    m_keptVertices.clear();
    m_keptRuns.clear();
    m_deviceBytes.clear();
    m_drawing = false;
}

bool SpriteBatch::DeferDraw(PrimitiveType type, uint32_t primitiveCount, const void* vertices, size_t bytes,
                            uint32_t stride) {
    // A draw of the device's own between held-back flushes waits in its place, so opaque quads
    // after it may still leave out what the flushes before it cover.
    if (m_drawing || !m_inBegin || m_pending.empty() || !Defers() || m_pending.size() >= kMostPending) return false;
    States& s = m_states.emplace_back();
    Capture(s);
    Pending p{static_cast<uint32_t>(m_openRun), 0, static_cast<uint32_t>(m_openQuad), 0, {}, false, false};
    p.deviceDraw = true;
    p.type = type;
    p.primitives = primitiveCount;
    p.stride = stride;
    p.bytesFrom = m_deviceBytes.size();
    const auto* from = static_cast<const uint8_t*>(vertices);
    m_deviceBytes.insert(m_deviceBytes.end(), from, from + bytes);
    m_pending.push_back(p);
    return true;
}

HRESULT SpriteBatch::Flush() {
    if (!m_inBegin) return E_FAIL;
    if (m_quads == m_openQuad) return S_OK;
    Device& d = *m_device;
    if (!Defers() || m_pending.size() >= kMostPending) {
        // Whatever is held back, here or by another batch, goes before.
        if (DeferredDrawing* other = d.GetDeferredDrawing(); other && other != this) other->DrawDeferred();
        DrawDeferred();
        if (!Defers()) {
            const HRESULT result = DrawRuns(m_vertices.data(), static_cast<uint32_t>(m_quads), m_runs.data(), m_runs.size());
            m_quads = 0;
            m_runs.clear();
            return result;
        }
    }
    States& s = m_states.emplace_back();
    Capture(s);
    const Mapping mapping = MappingOf(s);
    m_pending.push_back({static_cast<uint32_t>(m_openRun), static_cast<uint32_t>(m_runs.size() - m_openRun),
                         static_cast<uint32_t>(m_openQuad), static_cast<uint32_t>(m_quads - m_openQuad), mapping,
                         mapping.upright && Occludes(s),
                         mapping.upright && !(s.rs[size_t(RS::ZEnable)] != 0 && s.rs[size_t(RS::ZWriteEnable)] != 0)});
    // The device is left as a flush drawn now would leave it.
    d.SetFVF(kSpriteFvf);
    d.SetTexture(0, m_runs.back().texture);
    m_openRun = m_runs.size();
    m_openQuad = m_quads;
    return S_OK;
}

HRESULT SpriteBatch::End() {
    if (!m_inBegin) return E_FAIL;
    const HRESULT hr = Flush();
    DrawDeferred();
    if (m_collect) {
        // Where the flushes after this frame's early start covered the most: the next frame
        // keeps back what lies there at its early start.
        std::sort(m_laterCovered.begin(), m_laterCovered.end(),
                  [](const RectI& a, const RectI& b) { return Area(a) > Area(b); });
        m_keepBack.clear();
        for (const RectI& r : m_laterCovered) {
            if (m_keepBack.size() == kMostKeepRects) break;
            if (std::none_of(m_keepBack.begin(), m_keepBack.end(), [&](const RectI& k) { return Overlap(r, k); }))
                m_keepBack.push_back(r);
        }
        m_laterCovered.clear();
        m_collect = false;
    }
    Device& d = *m_device;
    size_t i = 0;
    for (const auto& s : kCommonStates) d.SetRenderState(s.state, m_saved[i++]);
    if (m_flags & SPRITE_ALPHABLEND)
        for (const auto& s : kAlphaBlendStates) d.SetRenderState(s.state, m_saved[i++]);
    for (const auto& s : kStageStates) d.SetTextureStageState(s.stage, s.state, m_saved[i++]);
    for (SS s : kClampStates) d.SetSamplerState(0, s, m_saved[i++]);
    if (!(m_flags & SPRITE_OBJECTSPACE))
        for (int t = 0; t < 3; ++t) d.SetTransform(static_cast<TransformType>(t), m_savedTransforms[t]);
    if (d.GetDeferredDrawing() == this) d.SetDeferredDrawing(m_outerDeferred);
    m_outerDeferred = nullptr;
    m_inBegin = false;
    return hr;
}

} // namespace plat
