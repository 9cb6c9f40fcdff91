// The sprite batch: quads queued in submission order as ready vertices, each with the sprite
// transform that was set when it was queued, and drawn at flush time with whatever the device
// holds then.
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

} // namespace

SpriteBatch::SpriteBatch(Device* device) : m_device(device) { MatrixIdentity(&m_transform); }

SpriteBatch::~SpriteBatch() = default;

HRESULT SpriteBatch::Begin(uint32_t flags) {
    if (!m_device || m_inBegin) return E_FAIL;
    m_inBegin = true;
    m_flags = flags;
    m_quads = 0;
    m_runs.clear();
    ClearHiddenRegion();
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

    if (!m_bands.empty() && wz == 0 && hz == 0) {
        if (wy == 0 && hx == 0 && wx > 0 && hy > 0) {
            if (QueueAroundHidden(texture, x0, y0, x0 + wx, y0 + hy, z0, u0, v0, u1, v1, argb)) return S_OK;
        } else {
            const float cx[4] = {x0, x0 + wx, x0 + hx, x0 + wx + hx}, cy[4] = {y0, y0 + wy, y0 + hy, y0 + wy + hy};
            if (QueueTurnedAroundHidden(texture, cx, cy, z0, u0, v0, u1, v1, argb)) return S_OK;
        }
    }
    // Where the quad can reach, for moving it into an earlier run of its texture; off the
    // screen plane its place on the screen is not known here.
    Box box = kEverywhere;
    if (z0 == 0 && wz == 0 && hz == 0)
        box = {std::min({x0, x0 + wx, x0 + hx, x0 + wx + hx}), std::min({y0, y0 + wy, y0 + hy, y0 + wy + hy}),
               std::max({x0, x0 + wx, x0 + hx, x0 + wx + hx}), std::max({y0, y0 + wy, y0 + hy, y0 + wy + hy})};
    Vertex* v = NewQuad(texture, box);
    v[0] = {x0, y0, z0, argb, u0, v0};
    v[1] = {x0 + wx, y0 + wy, z0 + wz, argb, u1, v0};
    v[2] = {x0 + hx, y0 + hy, z0 + hz, argb, u0, v1};
    v[3] = {x0 + wx + hx, y0 + wy + hy, z0 + wz + hz, argb, u1, v1};
    return S_OK;
}

SpriteBatch::Vertex* SpriteBatch::NewQuad(Texture* texture, const Box& box) {
    if (m_vertices.size() < (m_quads + 1) * 4) m_vertices.resize(std::max<size_t>(256, m_vertices.size() * 2));
    if (m_boxes.size() < m_quads + 1) m_boxes.resize(m_vertices.size() / 4);
    if (m_joinsRuns && !m_runs.empty() && m_runs.back().texture != texture) {
        // A quad that touches nothing queued since the last run of its texture draws the same
        // pixels in that run as after them: it joins the run, and the draw call is saved. Only
        // a few runs and quads back, so queueing stays cheap.
        constexpr size_t kRunsBack = 8, kQuadsBack = 64;
        size_t k = m_runs.size() - 1;
        while (k > 0 && m_runs.size() - k <= kRunsBack && m_runs[k - 1].texture != texture) --k;
        if (k > 0 && m_runs[k - 1].texture == texture && m_quads - m_runs[k].firstQuad <= kQuadsBack) {
            const size_t at = m_runs[k].firstQuad;
            bool apart = true;
            for (size_t q = at; q < m_quads && apart; ++q) {
                const Box& o = m_boxes[q];
                apart = box.x1 <= o.x0 || o.x1 <= box.x0 || box.y1 <= o.y0 || o.y1 <= box.y0;
            }
            if (apart) {
                std::copy_backward(m_vertices.begin() + static_cast<ptrdiff_t>(at * 4),
                                   m_vertices.begin() + static_cast<ptrdiff_t>(m_quads * 4),
                                   m_vertices.begin() + static_cast<ptrdiff_t>((m_quads + 1) * 4));
                std::copy_backward(m_boxes.begin() + static_cast<ptrdiff_t>(at), m_boxes.begin() + static_cast<ptrdiff_t>(m_quads),
                                   m_boxes.begin() + static_cast<ptrdiff_t>(m_quads + 1));
                ++m_runs[k - 1].quadCount;
                for (size_t r = k; r < m_runs.size(); ++r) ++m_runs[r].firstQuad;
                ++m_quads;
                m_boxes[at] = box;
                return m_vertices.data() + at * 4;
            }
        }
    }
    if (m_runs.empty() || m_runs.back().texture != texture)
        m_runs.push_back({texture, static_cast<uint32_t>(m_quads), 0});
    ++m_runs.back().quadCount;
    m_boxes[m_quads] = box;
    return m_vertices.data() + m_quads++ * 4;
}

void SpriteBatch::SetHiddenRegion(const RectI* rects, size_t count) {
    ClearHiddenRegion();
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

void SpriteBatch::ClearHiddenRegion() {
    m_bands.clear();
    m_spans.clear();
    m_mappingKnown = false;
}

bool SpriteBatch::ScreenMapping() {
    const Device& d = *m_device;
    const Matrix* now[3] = {&d.GetTransform(TransformType::World), &d.GetTransform(TransformType::View),
                            &d.GetTransform(TransformType::Projection)};
    bool same = m_mappingKnown;
    for (int i = 0; i < 3 && same; ++i) same = std::equal(&now[i]->m[0][0], &now[i]->m[0][0] + 16, &m_mappedFrom[i].m[0][0]);
    if (same) return m_mappingUpright;
    for (int i = 0; i < 3; ++i) m_mappedFrom[i] = *now[i];
    m_mappingKnown = true;
    Matrix wv, c;
    MatrixMultiply(&wv, now[0], now[1]);
    MatrixMultiply(&c, &wv, now[2]);
    // Clip space to pixels over the whole frame, y down; an affine map that keeps x and y apart.
    const float hw = 0.5f * static_cast<float>(kFrameWidth), hh = 0.5f * static_cast<float>(kFrameHeight);
    m_sx = c(0, 0) * hw;
    m_tx = (c(3, 0) + 1) * hw;
    m_zx = c(2, 0) * hw;
    m_sy = -c(1, 1) * hh;
    m_ty = (1 - c(3, 1)) * hh;
    m_zy = -c(2, 1) * hh;
    m_mappingUpright = c(0, 1) == 0 && c(1, 0) == 0 && c(0, 3) == 0 && c(1, 3) == 0 && c(2, 3) == 0 &&
                       c(3, 3) == 1 && m_sx > 0 && m_sy > 0;
    return m_mappingUpright;
}

bool SpriteBatch::QueueAroundHidden(Texture* texture, float x0, float y0, float x1, float y1, float z, float u0,
                                    float v0, float u1, float v1, uint32_t argb) {
    if (!ScreenMapping()) return false;
    const float X0 = x0 * m_sx + z * m_zx + m_tx, X1 = x1 * m_sx + z * m_zx + m_tx;
    const float Y0 = y0 * m_sy + z * m_zy + m_ty, Y1 = y1 * m_sy + z * m_zy + m_ty;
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
    // Back from pixels to the batch's coordinates; the quad's own edges keep their values, so
    // the pieces meet each other and the quad's outline exactly.
    const auto backX = [&](float X) { return X == X0 ? x0 : X == X1 ? x1 : (X - z * m_zx - m_tx) / m_sx; };
    const auto backY = [&](float Y) { return Y == Y0 ? y0 : Y == Y1 ? y1 : (Y - z * m_zy - m_ty) / m_sy; };
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    const auto u = [&](float x) { return x == x0 ? u0 : x == x1 ? u1 : u0 + (x - x0) * du; };
    const auto v = [&](float y) { return y == y0 ? v0 : y == y1 ? v1 : v0 + (y - y0) * dv; };
    for (const Piece& p : m_pieces) {
        const float ya = backY(p.y0), yb = backY(p.y1), va = v(ya), vb = v(yb);
        for (uint32_t i = p.first; i < p.first + p.count; i += 2) {
            const float xa = backX(m_shown[i]), xb = backX(m_shown[i + 1]), ua = u(xa), ub = u(xb);
            Vertex* q = NewQuad(texture, {xa, ya, xb, yb});
            q[0] = {xa, ya, z, argb, ua, va};
            q[1] = {xb, ya, z, argb, ub, va};
            q[2] = {xa, yb, z, argb, ua, vb};
            q[3] = {xb, yb, z, argb, ub, vb};
        }
    }
    return true;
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
    if (!ScreenMapping()) return false;
    const auto sx = [&](float bx) { return bx * m_sx + z * m_zx + m_tx; };
    const auto sy = [&](float by) { return by * m_sy + z * m_zy + m_ty; };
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
    if (int64_t(h.right - h.left) * (h.bottom - h.top) < kLeastPixels) return false;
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
        innerV[k] = {(HX[k] - z * m_zx - m_tx) / m_sx, (HY[k] - z * m_zy - m_ty) / m_sy, z, argb,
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
    const Box box{std::min({x[0], x[1], x[2], x[3]}), std::min({y[0], y[1], y[2], y[3]}),
                  std::max({x[0], x[1], x[2], x[3]}), std::max({y[0], y[1], y[2], y[3]})};
    for (const auto& e : kRound) {
        Vertex* q = NewQuad(texture, box);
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
    // What a frame hid is no one else's to leave out.
    ClearHiddenRegion();
    m_inBegin = false;
    return hr;
}

} // namespace plat
