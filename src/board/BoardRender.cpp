// One frame of the board screen: background, cells, previews, pieces, hints, particles, the
// shine batch, the dark overlay, the side panel, the results window, the tool cursor and the
// marker of the tool being applied.
#include "board/BoardRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/content/AnimIds.h"
#include "base/content/StringIds.h"
#include "board/BoardEffect.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SpriteInstance.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "ui/ControlsManager.h"

// Filled by AddBatchQuad while the pieces are drawn, then sent as one triangle list and emptied by
// DrawShineBatch. The count is in vertices, six for each quad.
SShineBatch g_shineBatch;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Frames each board animation must have for every index the drawing makes.
constexpr int kTilesFrames[TILES_COUNT] = {20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1,
                                           1, 3, 3, 3, 2, 4, 18, 1, 3, 1, 2, 2, 2, 2};

// A cell is 64 board units wide and high, so cell (2, 1) has its centre at (160, 96).
plat::Vec2 CellCentre(int x, int y) {
    return {64.0f * static_cast<float>(x) + 32.0f, 64.0f * static_cast<float>(y) + 32.0f};
}

// m_pos is the top left corner of the piece, not its centre; half a cell is added because turned
// and scaled frames are placed by their middle.
plat::Vec2 PieceCentre(const CBoardPiece& p) { return {p.m_pos.x + 32.0f, p.m_pos.y + 32.0f}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Null when the step does not exist, has no modules or names a module outside the list; the stored
// entry itself may be null too, so callers must test the result. The collection keeps ownership.
const FrameModule* FirstModule(const SpriteCollection& coll, int anim, int frame) {
    const AnimationFrame* step = coll.FindStep(anim, frame);
    if (!step || step->modules.empty()) return nullptr;
    const int32_t idx = step->modules.front();
    if (idx < 0 || static_cast<size_t>(idx) >= coll.m_frameModules.size()) return nullptr;
    return coll.m_frameModules[static_cast<size_t>(idx)].get();
}

// An arrow of the chain or of the hint from the centre of a to that of b, nudged along its way.
void DrawArrow(SpriteCollection* coll, int anim, int frame, plat::Vec2 a, plat::Vec2 b, float clock) {
    plat::Vec2 d{b.x - a.x, b.y - a.y};
    const float angle = std::atan2(d.y, d.x);
    plat::Vec2Normalize(&d, &d);
    // The sine is made positive, so the arrow bounces between 0 and 4 units forward and never
    // slips back behind its start.
    const float push = 4.0f * std::fabs(std::sin(4.0f * clock));
    DrawFrameTransformed(coll, anim, frame, a.x + push * d.x, a.y + push * d.y, 1.0f, angle, kWhite);
}

} // namespace

// Opacity is clamped before the conversion because callers pass products and sums that may leave
// 0..1, and a negative float has no defined unsigned value. The byte is truncated: 0.5 gives 127,
// so the colour is 0x7FFFFFFF.
uint32_t BoardWhite(float a) { return (static_cast<uint32_t>(Clamp01(a) * 255.0f) << 24) | 0xFFFFFFu; }

// The frame is drawn at (0, 0) and the matrix does the placing, so scale and rotation, in radians,
// act around the frame's own origin. The sprite transform is left at identity afterwards: a caller
// that had set another one must set it again.
void DrawFrameTransformed(SpriteCollection* coll, int anim, int frame, float x, float y, float scale,
                          float rotation, uint32_t colour) {
    if (!g_pSprite) return;
    plat::Matrix m;
    const plat::Vec2 at{x, y};
    plat::MatrixAffineTransformation2D(&m, scale, nullptr, rotation, &at);
    g_pSprite->SetTransform(m);
    SpriteCollection::DrawFrame(coll, 0, 0, anim, frame, colour);
    g_pSprite->SetTransform(g_matIdentity);
}

// The array need must hold at least as many entries as animations says. A collection is recognised
// by its address and its number of frames, so a reload that changes that number is checked and
// reported anew.
void CheckArtOnce(const SpriteCollection& coll, const char* name, const int* need, int animations) {
    // One line per collection and load: the drawing skips what is missing on every frame.
    struct Checked { const SpriteCollection* coll; size_t frames; };
    static Checked seen[4] = {};
    for (Checked& c : seen)
        if (c.coll == &coll && c.frames == coll.m_animationFrames.size()) return;
    // Takes the collection's own entry if it has one, else the first free one. The table has room
    // for four collections.
    for (Checked& c : seen)
        if (c.coll == &coll || c.coll == nullptr) {
            c = {&coll, coll.m_animationFrames.size()};
            break;
        }
    // The entry was stored above, before this test, so a collection that failed to load is
    // reported once and not on every frame.
    if (!coll.m_loaded) {
        LogMessageA("Board art %s is not loaded: its elements are not drawn\n", name);
        return;
    }
    const int have = static_cast<int>(coll.m_animations.size());
    if (have < animations)
        LogMessageA("Board art %s has %d animations, %d are drawn: the missing ones are not drawn\n", name, have,
                    animations);
    // Bounded by both counts: need has no entries beyond animations, and frames are counted only
    // for animations the collection really has.
    for (int a = 0; a < std::min(have, animations); ++a) {
        const int frames = coll.GetFrameCount(a);
        if (frames < need[a])
            LogMessageA("Board art %s: animation %d has %d frames, %d are drawn: the missing ones are not drawn\n",
                        name, a, frames, need[a]);
    }
}

// The rectangles are left, top, right, bottom: one in screen pixels and two in texels. If six more
// vertices do not fit, it returns false and writes nothing; Shine ignores the result, so that
// piece merely goes without its shine for the frame.
bool AddBatchQuad(const int* screen, const int* texture1, const int* texture2) {
    if (g_shineBatch.count + 6 > SHINE_BATCH_LIMIT) return false;
    // Both texture rectangles are divided by the same size, so the image used for the batch must
    // be a square of SHINE_TEXTURE_SIZE texels.
    auto u = [](int t) { return (static_cast<float>(t) - 0.5f) / SHINE_TEXTURE_SIZE; };
    const float l = static_cast<float>(screen[0]), t = static_cast<float>(screen[1]);
    const float r = static_cast<float>(screen[2]), b = static_cast<float>(screen[3]);
    // Corners as (use right, use bottom): (left, top), (right, top), (left, bottom) twice-wound.
    static constexpr int corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    // The two triangles share the diagonal from right top to left bottom and run in the same
    // winding direction, so culling treats them alike.
    for (const auto& c : corners) {
        SShineVertex& v = g_shineBatch.vertices[static_cast<size_t>(g_shineBatch.count++)];
        v.x = c[0] ? r : l;
        v.y = c[1] ? b : t;
        v.z = 0;
        // With rhw at 1 the vertices count as already transformed: the world matrix does not touch
        // them, and the caller has to apply zoom and scroll itself.
        v.rhw = 1;
        v.u0 = u(c[0] ? texture1[2] : texture1[0]);
        v.v0 = u(c[1] ? texture1[3] : texture1[1]);
        v.u1 = u(c[0] ? texture2[2] : texture2[0]);
        v.v1 = u(c[1] ? texture2[3] : texture2[1]);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The helpers of a single Render call, with the board's fade colour worked out once for all of
// them. The methods are const but b is a reference, so they can still change the board:
// ColourPiece writes the alpha of vanishing pieces.
struct BoardDraw {
    CPlayground& b;
    SpriteCollection* tiles;
    uint32_t fade;

    void Frame(int anim, int frame, float x, float y, uint32_t colour) const {
        SpriteCollection::DrawFrame(tiles, x, y, anim, frame, colour);
    }
    void Xf(int anim, int frame, plat::Vec2 at, float scale, float rotation, uint32_t colour) const {
        DrawFrameTransformed(tiles, anim, frame, at.x, at.y, scale, rotation, colour);
    }
    // Switches additive blending off when it returns, so it must not be called inside a stretch
    // that still needs additive blending, such as the one in Previews.
    void Glow(plat::Vec2 at, float scale, float rotation, uint32_t colour) const {
        EnableAdditiveBlend(b.m_pDevice);
        DrawFrameTransformed(&g_particleManager.m_sprites, PARTICLE_GLOW, 0, at.x, at.y, scale, rotation, colour);
        DisableAdditiveBlend(b.m_pDevice);
    }

    // Under the board, magnified five times.
    void Shade(SpriteCollection* igm) const { DrawFrameTransformed(igm, IGM_SHADE, 0, 0, 0, 5, 0, fade); }

    // Both ends of the view window are included. Cells with layers and holes take separate
    // branches, since the decoration value is read differently in each.
    void Cells() const {
        const SCellWindow& w = b.m_viewWindow;
        for (int y = w.y0; y <= w.y1; ++y)
            for (int x = w.x0; x <= w.x1; ++x) {
                const CBoardCell* cell = b.Cell(x, y);
                if (!cell) continue;
                const float px = 64.0f * static_cast<float>(x), py = 64.0f * static_cast<float>(y);
                const int d = cell->m_decoration;
                if (cell->m_layers > 0) {
                    if (d != DECORATION_NONE) {
                        // The lit picture, nine frames further on, fades in over the unlit one. At
                        // a glow of 0.25 it lies over it at a quarter of the board's opacity; from
                        // 1 on only the lit one is drawn.
                        if (cell->m_glow < 1.0f) Frame(TILES_FRAME_PARTS, d, px, py, fade);
                        Frame(TILES_FRAME_PARTS, d + 9, px, py, BoardWhite(cell->m_glow * b.m_fade));
                    }
                    // A decoration replaces the plain floor, so the floor frame is left out under
                    // it. Tiles with layers left are still drawn over the decoration: m_layers 3
                    // draws frame 2.
                    if (cell->m_layers > 1 || d == DECORATION_NONE)
                        Frame(TILES_LAYERS, cell->m_layers - 1, px, py, fade);
                    continue;
                }
                if (cell->m_holeImage != 0) Frame(TILES_HOLES, cell->m_holeImage, px, py, fade);
                // Each of the four low bits adds one edge frame from 16 to 19 over the hole: a
                // value of 5 draws frames 16 and 18.
                for (int bit = 0; bit < 4; ++bit)
                    if (cell->m_holeEdges & (1 << bit)) Frame(TILES_HOLES, 16 + bit, px, py, fade);
                // In a hole the decoration value is itself the animation number. Value 0 is the
                // exception and takes its frame from the torch state; it does not mean "no
                // decoration", which is 255.
                if (d == 0) Frame(TILES_HOLES, cell->m_torchState, px, py, fade);
                else if (d != DECORATION_NONE) Frame(d, 0, px, py, fade);
            }
    }

    // Draws the cell's layer frame a second time; under the additive blending set by Previews this
    // brightens the tile. Empty cells and framed objects are passed over, and placeholders count
    // only when the caller asks for them.
    void LayerAt(int x, int y, float alpha, bool placeholders) const {
        const CBoardCell* cell = b.Cell(x, y);
        if (!cell || !cell->m_piece) return;
        const int kind = cell->m_piece->m_kind;
        if (!(kind < 16 || (placeholders && kind == KIND_PLACEHOLDER))) return;
        Frame(TILES_LAYERS, cell->m_layers - 1, 64.0f * static_cast<float>(x), 64.0f * static_cast<float>(y),
              BoardWhite(alpha));
    }

    void Previews() const {
        EnableAdditiveBlend(b.m_pDevice);
        // Swings between 0.6 and 1.0, so a preview pulses without ever going out.
        const float q = 0.8f + 0.2f * std::sin(4.0f * b.m_clock);
        const CPointXY m = b.m_mouseCell;
        if (b.m_selectedTool == TOOL_CLEAR_CELL || b.m_selectedTool == TOOL_COLOUR_BOLTS) LayerAt(m.x, m.y, q, false);
        if (b.m_selectedTool == TOOL_BLAST)
            for (const SDirection& o : kBlastOffsets) LayerAt(m.x + o.dx, m.y + o.dy, q, true);
        // The chain must reach the first threshold before a blast is shown. The test for more than
        // zero is still needed: with a threshold of 0 and nothing selected, the index below would
        // be -1.
        if (b.m_mode == MODE_CHAIN && b.m_selectionCount >= b.m_blastThresholds[0] && b.m_selectionCount > 0) {
            const CBoardPiece* last = b.m_selection[static_cast<size_t>(b.m_selectionCount - 1)];
            if (last) {
                // The small blast uses the first BLAST_SMALL entries of kBlastOffsets and the
                // large one the first BLAST_LARGE, so the order of that table matters. With
                // thresholds 5 and 8, six selected pieces show the small blast and eight the large
                // one.
                const int n = b.m_selectionCount >= b.m_blastThresholds[1] ? BLAST_LARGE : BLAST_SMALL;
                for (int i = 0; i < n; ++i)
                    LayerAt(last->m_cell.x + kBlastOffsets[i].dx, last->m_cell.y + kBlastOffsets[i].dy,
                            q * last->m_pulse, true);
                const plat::Vec2 c = PieceCentre(*last);
                for (float s : {0.7f, 0.75f})
                    DrawFrameTransformed(&g_particleManager.m_sprites, PARTICLE_SHOCKWAVE, 0, c.x, c.y, s,
                                         0.25f * b.m_clock, 0x44FFFFFFu);
            }
        }
        const SCellWindow& w = b.m_viewWindow;
        const float t = b.m_clock;
        for (int y = w.y0; y <= w.y1; ++y)
            for (int x = w.x0; x <= w.x1; ++x) {
                const CBoardCell* cell = b.Cell(x, y);
                if (!cell || !cell->m_piece || cell->m_layers == 0) continue;
                const CBoardPiece& p = *cell->m_piece;
                const plat::Vec2 c = PieceCentre(p);
                // Two copies turn against each other and pulse by different amounts, 0.86 to 0.94
                // and 0.88 to 0.92, which makes the glow shimmer.
                if (p.m_special == SPECIAL_BOMB) {
                    Xf(TILES_GLOWS, 0, c, 0.9f + 0.04f * std::sin(6 * t), t / 3, 0xE5FFFFFFu);
                    Xf(TILES_GLOWS, 0, c, 0.9f + 0.02f * std::cos(6 * t), -t / 3, 0xE5FFFFFFu);
                } else if (p.m_special == SPECIAL_LIGHTNING) {
                    // Truncating the angle to whole radians makes the sparks jump from one
                    // position to the next instead of turning smoothly.
                    Xf(TILES_GLOWS, 1, c, 1, std::trunc(-15 * t), 0x7FFFFFFFu);
                    Xf(TILES_GLOWS, 1, c, 1, std::trunc(10 * t), 0x7FFFFFFFu);
                }
                if (p.m_kind <= KIND_COLOUR_LIKE && p.m_state == PIECE_IDLE && p.m_pulse > 0)
                    Xf(TILES_GLOWS, 2, c, 1.1f, t / 5, BoardWhite(p.m_pulse));
            }
        if (g_pSprite) g_pSprite->SetTransform(g_matIdentity);
        DisableAdditiveBlend(b.m_pDevice);
    }

    // Queues a quad over the piece and draws nothing yet. It samples two areas, the piece's
    // picture and the shine band, which DrawShineBatch multiplies, so the band shows only where
    // the piece has pixels.
    void Shine(const CBoardPiece& p) const {
        const FrameModule* piece = FirstModule(*tiles, TILES_PIECES + p.m_kind, 0);
        const FrameModule* band = FirstModule(*tiles, TILES_SHINE, 0);
        if (!piece || !band) return;
        const int r1[4] = {piece->source.left, piece->source.top, piece->source.right, piece->source.bottom};
        // The quad stays on the piece while the band's source area slides past it, from -64 to +64
        // texels: a delay of 0.25 gives -32 and 0.5 gives 0.
        const int shift = static_cast<int>((2.0f * p.m_shineDelay - 1.0f) * 64.0f);
        const int r2[4] = {band->source.left + shift, band->source.top, band->source.right + shift,
                           band->source.bottom};
        plat::Vec2 o;
        // Batch vertices skip the world transform, so the corner is converted here and the offsets
        // and sizes are multiplied by the zoom by hand.
        b.WorldToScreen(&o, &p.m_pos);
        const int left = static_cast<int>((static_cast<float>(piece->OX) + 32) * b.m_zoom + o.x);
        const int top = static_cast<int>((static_cast<float>(piece->OY) + 32) * b.m_zoom + o.y);
        const int screen[4] = {left, top, left + static_cast<int>(static_cast<float>(r1[2] - r1[0]) * b.m_zoom),
                               top + static_cast<int>(static_cast<float>(r1[3] - r1[1]) * b.m_zoom)};
        AddBatchQuad(screen, r1, r2);
    }

    void ColourPiece(CBoardPiece& p) const {
        const int anim = TILES_PIECES + p.m_kind;
        const uint32_t colour = BoardWhite(p.m_alpha * b.m_fade);    // taken before the write below
        const plat::Vec2 c = PieceCentre(p);
        bool pulsed = false;
        if (p.m_state == PIECE_VANISHING) {
            // Leaves the whole method, so the frozen cover further down is not drawn either.
            if (p.m_flags & PIECE_FLAG_FLY_OFF) return;
            const float t = p.m_timer;
            // The two halves meet at scale 1.4 and angle 0 when the timer is 0.5, so there is no
            // jump. At 1 the piece has its normal size; at 0 it is down to 0.4, turned by -4
            // radians. The alpha written here takes effect at the next drawing.
            if (t > 0.5f) {
                Xf(anim, 0, c, 1.8f - 0.8f * t, 0, colour);
                p.m_alpha = 1;
            } else {
                Xf(anim, 0, c, 0.4f + 2 * t, 8 * t - 4, colour);
                p.m_alpha = 2 * t;
            }
        } else if (p.m_selected && !p.IsFrozenOrLocked()) {
            // A selected piece is moved by its own offset times the shared selection pulse, rocks
            // by up to 0.2 radians and ignores the board's fade. Selected pieces that are frozen
            // or locked do not come here and are drawn like resting ones.
            const float s = std::max(p.m_scale, 0.0f);
            const plat::Vec2 at{c.x + b.m_selectionPulse * p.m_offset.x, c.y + b.m_selectionPulse * p.m_offset.y};
            const float turn = 0.2f * std::sin(8 * p.m_selectTime);
            Xf(anim, 0, at, s, turn, kWhite);
            Xf(anim, 0, at, s, turn, BoardWhite(p.m_pulse));
        } else {
            const float s = std::max(p.m_scale, 0.0f);
            // Only shrunken pieces need the matrix. From scale 1 upwards the frame is drawn
            // directly at its natural size, so a larger m_scale does not enlarge a resting piece.
            auto piece = [&](int a, int f, uint32_t col) {
                if (s < 1) Xf(a, f, c, s, 0, col);
                else Frame(a, f, c.x, c.y, col);
            };
            const int n = p.m_locks;
            // Lock pictures come in pairs, one behind the piece and one in front, so the order of
            // these draws matters. Three locks use frame 4 behind and frame 5 in front.
            if (n > 0) piece(TILES_LOCKS, 2 * n - 2, colour);
            piece(anim, 0, colour);
            if (p.m_pulse > 0) {
                piece(anim, 0, BoardWhite(p.m_pulse));
                pulsed = true;
            }
            if (n > 0) piece(TILES_LOCKS, 2 * n - 1, pulsed ? kWhite : colour);
            // The shine quad knows nothing of m_scale and would not fit a shrunken piece, so it is
            // queued only at full size and while the delay is above 0 and at most 1.
            if (s >= 1 && p.m_shineDelay > 0 && p.m_shineDelay <= 1) Shine(p);
        }
        if (p.m_frozen) Frame(TILES_FROZEN, 0, p.m_pos.x, p.m_pos.y, pulsed ? kWhite : colour);
    }

    void Joker(const CBoardPiece& p) const {
        if (p.m_state == PIECE_VANISHING) return;
        const float s = std::max(p.m_scale, 0.0f);
        const float a = Clamp01(p.m_alpha * b.m_fade);
        const plat::Vec2 c = PieceCentre(p);
        Xf(TILES_JOKER, 0, c, s, b.m_clock, p.m_selected ? fade : BoardWhite(a / 2));
        // Without colours the remainder below would divide by zero, so only the joker's own frames
        // are drawn.
        if (b.m_colourCount > 0) {
            const float f = p.m_jokerCycle;
            // The fraction blends one colour into the next and wraps at the end. With three
            // colours and a cycle of 2.25, entry 2 is drawn at 0.75 and entry 0 at 0.25. Rounding
            // down and the double remainder keep this right for negative values too.
            const int i = static_cast<int>(std::floor(f));
            const int n = b.m_colourCount;
            const int k0 = b.m_kinds[static_cast<size_t>(((i % n) + n) % n)];
            const int k1 = b.m_kinds[static_cast<size_t>((((i + 1) % n) + n) % n)];
            Xf(TILES_PIECES + k0, 0, c, 0.8f * s, 0, BoardWhite((1 - (f - static_cast<float>(i))) * a));
            Xf(TILES_PIECES + k1, 0, c, 0.8f * s, 0, BoardWhite((f - static_cast<float>(i)) * a));
        }
        Xf(TILES_JOKER, 1, c, s, 0, BoardWhite(a));
    }

    void Piece(CBoardPiece& p) const {
        const float a = Clamp01(p.m_alpha * b.m_fade);
        const plat::Vec2 c = PieceCentre(p);
        const bool vanishing = p.m_state == PIECE_VANISHING;
        // Obstacles follow their own alpha only while they vanish; otherwise the board's fade
        // alone decides.
        const uint32_t obstacle = vanishing ? BoardWhite(a) : fade;
        const float t = b.m_clock;
        switch (p.m_kind) {
        case KIND_JOKER: Joker(p); break;
        // Crates and stones have no vanishing picture: they are gone from the first frame in that
        // state.
        case KIND_CRATE: if (!vanishing) Frame(TILES_CRATES, 0, p.m_pos.x, p.m_pos.y, fade); break;
        case KIND_STONE: if (!vanishing) Frame(TILES_STONE, p.m_variant, p.m_pos.x, p.m_pos.y, fade); break;
        case KIND_FIXED_CRATE: if (!vanishing) Frame(TILES_CRATES, 1, p.m_pos.x, p.m_pos.y, fade); break;
        case KIND_PORTAL: {
            const uint32_t col = BoardWhite(0.6f * p.m_alpha * b.m_fade);
            EnableAdditiveBlend(b.m_pDevice);
            Xf(TILES_PORTAL, 0, c, 1, 2 * t, col);
            Xf(TILES_PORTAL, 0, c, 0.8f, 3 * t, col);
            DisableAdditiveBlend(b.m_pDevice);
            break;
        }
        case KIND_ZOOM_OUT:
            Glow(c, 1, 0, BoardWhite(a));
            Xf(TILES_ZOOM_OUT, 0, c, 1, 0.2f * std::sin(2 * t), BoardWhite(a));
            break;
        case KIND_EXIT_KEY: case KIND_ITEM_A: case KIND_ITEM_B: case KIND_ITEM_C:
            Glow(c, 1, 0, BoardWhite(a));
            // The four kinds from KIND_EXIT_KEY on must stay consecutive and in the order of the
            // item frames: KIND_ITEM_B, 21, gives frame 2.
            Xf(TILES_ITEMS, p.m_kind - KIND_EXIT_KEY, c, 1, 0.2f * std::sin(2 * t), BoardWhite(a));
            break;
        case KIND_TREASURE:
            Glow(c, 1, 0, BoardWhite(a));
            Xf(TILES_TREASURE, 1, c, 1, 0.1f * std::sin(2 * t), BoardWhite(a));
            break;
        case KIND_EXIT:
            if (p.m_variant == 1) {
                Glow(c, 1.2f, 0.25f * t, BoardWhite(a));
                Frame(TILES_EXIT, 0, p.m_pos.x, p.m_pos.y, BoardWhite(a));
            } else {
                Frame(TILES_EXIT, 1, p.m_pos.x, p.m_pos.y, BoardWhite(a));
            }
            break;
        case KIND_OBSTACLE_A: Frame(TILES_OBSTACLE_A, 0, p.m_pos.x, p.m_pos.y, obstacle); break;
        case KIND_OBSTACLE_B: Frame(TILES_OBSTACLE_B, p.m_variant, p.m_pos.x, p.m_pos.y, obstacle); break;
        case KIND_OBSTACLE_C: Frame(TILES_OBSTACLE_C, p.m_variant, p.m_pos.x, p.m_pos.y, obstacle); break;
        default:
            // Keeps the animation number within the ten colour animations. KIND_COLOUR_LIKE and
            // KIND_PLACEHOLDER end up here and draw nothing.
            if (p.m_kind >= 0 && p.m_kind < KIND_COLOUR_COUNT) ColourPiece(p);
            break;
        }
    }

    void Pieces() const {
        const SCellWindow& w = b.m_viewWindow;
        const float top = 64.0f * static_cast<float>(w.y0), bottom = 64.0f * static_cast<float>(w.y1);
        // Runs over all rows and not just the visible ones, because a piece's position can differ
        // from the row of its cell. Whether it shows is decided below from m_pos.y: with a window
        // starting at row 3, a piece held by row 2 is drawn once its y reaches 192.
        for (int y = 0; y < b.m_height; ++y)
            for (int x = w.x0; x <= w.x1; ++x) {
                CBoardCell* cell = b.Cell(x, y);
                if (!cell) continue;
                const float px = 64.0f * static_cast<float>(x), py = 64.0f * static_cast<float>(y);
                // Torches are drawn before the test for a piece, so they also appear in holes and
                // empty cells. While one is being lit, the glow fades the unlit picture out and
                // the lit one in.
                if (cell->m_decoration == DECORATION_TORCH) {
                    if (cell->m_torchState == 0) {
                        Frame(TILES_TORCH, 0, px, py, fade);
                        Frame(TILES_TORCH, 2, px + 32, py + 32 + 5 * std::sin(4 * b.m_clock), kWhite);
                    } else if (cell->m_torchState == 1) {
                        Frame(TILES_TORCH, 0, px, py, BoardWhite((1 - cell->m_glow) * b.m_fade));
                        Frame(TILES_TORCH, 1, px, py, BoardWhite(cell->m_glow * b.m_fade));
                    } else {
                        Frame(TILES_TORCH, 1, px, py, fade);
                    }
                }
                if (!cell->m_piece || cell->m_layers == 0) continue;
                CBoardPiece& p = *cell->m_piece;
                if (p.m_pos.y < top || p.m_pos.y > bottom) continue;
                Piece(p);
            }
    }

    void ArrowsAndHints() const {
        SpriteCollection* ui = &g_controlsManager.m_sprites;
        if (b.m_mode == MODE_CHAIN && b.m_selectionCount > 1)
            for (int i = 0; i + 1 < b.m_selectionCount; ++i) {
                const CBoardPiece* p = b.m_selection[static_cast<size_t>(i)];
                const CBoardPiece* n = b.m_selection[static_cast<size_t>(i + 1)];
                if (p && n) DrawArrow(&b.m_igmSprites, IGM_CHAIN_ARROW, 0, PieceCentre(*p), PieceCentre(*n), b.m_clock);
            }
        // The length is limited to the capacity of the path before anything is read from it, and
        // one null piece drops the whole hint.
        const int len = std::min(b.m_hintLength, HINT_PATH_CAPACITY);
        auto at = [&](int i) -> const CBoardPiece* { return b.m_hintPath[static_cast<size_t>(i)]; };
        for (int i = 0; i < len; ++i)
            if (!at(i)) return;
        // The whole part of m_hintAnim is the step of the path and the fraction the way along it:
        // 1.6 is 60 percent of the way from piece 1 to piece 2.
        const int k = static_cast<int>(std::floor(b.m_hintAnim));
        if (b.m_mode == MODE_SWAP && len >= 2) {
            const CBoardPiece& from = *at(0);
            const CBoardPiece& to = *at(1);
            const float pi = std::numbers::pi_v<float>;
            // The mark points right when unturned. The y axis runs downwards, so a quarter turn
            // with positive sign points down.
            float turn = 0;
            if (to.m_cell.x < from.m_cell.x) turn = pi;
            else if (to.m_cell.y > from.m_cell.y) turn = pi / 2;
            else if (to.m_cell.y < from.m_cell.y) turn = -pi / 2;
            const plat::Vec2 c = PieceCentre(from);
            // Opacity follows half a sine wave over the path: for two pieces it is 0 at the start,
            // full at 1 and 0 again at 2.
            DrawFrameTransformed(ui, UI_ANIM_HINT_MARKS, 3, c.x, c.y, 1, turn,
                                 BoardWhite(std::sin(pi * b.m_hintAnim / static_cast<float>(len))));
        } else if (b.m_mode == MODE_CHAIN && len >= 3) {
            // Arrows appear only on the steps the marker has completed. At k = 2 they join pieces
            // 0 to 1 and 1 to 2, and there are at most len - 1 of them.
            for (int i = 0; i < std::min(len, k) && i < len - 1; ++i)
                DrawArrow(ui, UI_ANIM_HINT_MARKS, 4, PieceCentre(*at(i)), PieceCentre(*at(i + 1)), b.m_clock);
        } else {
            return;
        }
        // Between two pieces the marker is interpolated. Outside that range it rests on the last
        // piece, with frame 0 in place of frame 1.
        if (k >= 0 && k + 1 < len) {
            const plat::Vec2 p0 = PieceCentre(*at(k)), p1 = PieceCentre(*at(k + 1));
            const float f = b.m_hintAnim - static_cast<float>(k);
            const plat::Vec2 m{p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f};
            SpriteCollection::DrawFrame(ui, m.x, m.y, UI_ANIM_HINT_MARKS, 2, kWhite);
            SpriteCollection::DrawFrame(ui, m.x + 25, m.y + 25, UI_ANIM_HINT_MARKS, 1, kWhite);
        } else {
            const plat::Vec2 c = PieceCentre(*at(len - 1));
            SpriteCollection::DrawFrame(ui, c.x, c.y, UI_ANIM_HINT_MARKS, 2, kWhite);
            SpriteCollection::DrawFrame(ui, c.x + 25, c.y + 25, UI_ANIM_HINT_MARKS, 0, kWhite);
        }
    }

    void DrawShineBatch() const {
        plat::Device* d = b.m_pDevice;
        const FrameModule* band = FirstModule(*tiles, TILES_SHINE, 0);
        plat::Texture* texture = nullptr;
        if (band && band->imageIdx >= 0 && static_cast<size_t>(band->imageIdx) < tiles->m_images.size())
            texture = tiles->m_images[static_cast<size_t>(band->imageIdx)]->texture.get();
        if (d && texture) {
            EnableAdditiveBlend(d);
            d->SetTransform(plat::TransformType::World, g_matIdentity);
            d->SetFVF(plat::FVF_XYZRHW | plat::FVF_TEX2);
            // Both stages sample the band's image, although the first set of coordinates comes
            // from the piece's picture, so colour pieces and band must lie on the same image.
            d->SetTexture(0, texture);
            d->SetTexture(1, texture);
            d->SetTextureStageState(1, plat::TSS::ColorOp, plat::TOP_MODULATE);
            d->SetTextureStageState(1, plat::TSS::ColorArg1, plat::TA_TEXTURE);
            d->SetTextureStageState(1, plat::TSS::ColorArg2, plat::TA_CURRENT);
            d->SetTextureStageState(1, plat::TSS::AlphaOp, plat::TOP_MODULATE);
            d->SetTextureStageState(1, plat::TSS::AlphaArg1, plat::TA_TEXTURE);
            d->SetTextureStageState(1, plat::TSS::AlphaArg2, plat::TA_CURRENT);
            d->DrawPrimitiveUP(plat::PrimitiveType::TriangleList, static_cast<uint32_t>(g_shineBatch.count / 3),
                               g_shineBatch.vertices.data(), sizeof(SShineVertex));
            // Stage 1 has to be switched off again, or later draws would go on being multiplied by
            // the band.
            d->SetTexture(1, nullptr);
            d->SetTextureStageState(1, plat::TSS::ColorOp, plat::TOP_DISABLE);
            d->SetTextureStageState(1, plat::TSS::AlphaOp, plat::TOP_DISABLE);
            DisableAdditiveBlend(d);
        }
        // Emptied even when nothing could be drawn; otherwise old quads would stay and use up the
        // room of the next frames.
        g_shineBatch.count = 0;
    }

    void DarkOverlay() const {
        plat::Device* d = b.m_pDevice;
        // Sprites still waiting must reach the device first, or they would be drawn over the
        // darkness instead of under it.
        if (g_pSprite) g_pSprite->Flush();
        constexpr size_t row = static_cast<size_t>(6 * DARK_COLS);
        // The vertices are stored with room for DARK_COLS quads a row, but one fewer is drawn.
        // With 5 columns the rows would start 30 vertices apart and 24 of them would be used.
        constexpr int quads = DARK_COLS - 1, rows = DARK_ROWS - 1;
        if (!d || b.m_darkOverlay.size() < row * rows) return;
        d->SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
        d->SetTexture(0, nullptr);
        // The frame draws flat; the overlay's light lives in its corners and must run smoothly
        // between them, or the dark shows as a chequer of 32-pixel squares.
        const uint32_t shading = d->GetRenderState(plat::RS::ShadeMode);
        d->SetRenderState(plat::RS::ShadeMode, plat::SHADE_GOURAUD);
        for (int i = 0; i < rows; ++i)
            d->DrawPrimitiveUP(plat::PrimitiveType::TriangleList, 2 * quads, &b.m_darkOverlay[row * static_cast<size_t>(i)],
                               sizeof(plat::ScreenVertex));
        d->SetRenderState(plat::RS::ShadeMode, shading);
    }

    void ResultsWindow() const {
        // Fades in with the phase timer, and stays fully visible once the sub-state is above 0
        // whatever the timer says.
        const float t = Clamp01(b.m_subState > 0 ? 1.0f : b.m_phaseTimer);
        if (plat::Device* d = b.m_pDevice) {
            if (g_pSprite) g_pSprite->Flush();
            // The background darkens to half opacity at most. At t = 1 the formula gives 127, or
            // 0x7F, the same as the fixed value, so there is no jump when the sub-state changes.
            const uint32_t dim = b.m_subState <= 0 ? static_cast<uint32_t>(t / 2 * 255.0f) << 24 : 0x7F000000u;
            // The quad is shared and keeps this colour afterwards, so whoever draws it next must
            // set its own.
            for (plat::ScreenVertex& v : g_fullScreenQuad) v.color = dim;
            d->SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
            d->SetTexture(0, nullptr);
            d->DrawPrimitiveUP(plat::PrimitiveType::TriangleStrip, 2, g_fullScreenQuad.data(), sizeof(plat::ScreenVertex));
        }
        const uint32_t w = BoardWhite(t);
        SpriteCollection* ui = &g_controlsManager.m_sprites;
        DrawFrame3V(ui, UI_ANIM_WINDOW, 300, 120, 430, 540, w);
        if (g_pFontOrange) g_pFontOrange->DrawStringIdx(STR_LEVELEND_TITLE, 512, 120, 0x22, w);
        DrawFrame9(ui, UI_ANIM_FRAME, 340, 300, 350, 150, w);
        for (int i = 0; i < 3; ++i) {
            const float x = 412.0f + 100.0f * static_cast<float>(i);
            SpriteCollection::DrawFrame(ui, x, 230, UI_ANIM_STARS, 0, w);
            // The empty star is always drawn first and an earned one covers it, so two stars leave
            // the third place empty.
            if (i < b.m_stars) SpriteCollection::DrawFrame(ui, x, 230, UI_ANIM_STARS, 1, w);
        }
        static constexpr int rows[4][2] = {{STR_LEVELEND_TILES, STR_RESULT_PERCENT},
                                             {STR_LEVELEND_TIMEBONUS, STR_RESULT_TIMEBONUS},
                                             {STR_LEVELEND_LEVELSCORE, STR_RESULT_LEVELSCORE},
                                             {STR_LEVELEND_TOTAL, STR_RESULT_TOTAL}};
        if (g_pFontOrange)
            for (int i = 0; i < 4; ++i) {
                const int y = 300 + 40 * i;
                g_pFontOrange->DrawStringIdx(rows[i][0], 340, y, 0x09, w);
                g_pFontOrange->DrawStringIdx(rows[i][1], 690, y, 0x0C, w);
            }
    }

    // The tool number is itself the frame for the board tools, while the item tools count from
    // TOOL_EXIT_KEY. With any other value no cursor is drawn here.
    void Cursor() const {
        const int tool = b.m_selectedTool;
        if (tool >= TOOL_CLEAR_CELL && tool <= TOOL_SHUFFLE) {
            SpriteInstance s;
            s.SetInt(IGM_TOOLS, g_mouseX, g_mouseY, tool, kWhite);
            s.Draw(&b.m_igmSprites);
        } else if (tool >= TOOL_EXIT_KEY && tool <= TOOL_ITEM_C) {
            SpriteInstance s;
            s.SetInt(TILES_ITEMS, g_mouseX, g_mouseY, tool - TOOL_EXIT_KEY, kWhite);
            s.Draw(tiles);
        }
    }
};

} // namespace

// Draws from back to front in two spaces: the board under the world-to-screen matrix, then the
// overlay, panel, results and cursor in screen coordinates. Sprites are queued, so each change of
// matrix or direct device draw needs a flush first.
void CPlayground::Render() {
    static constexpr int kIgmFrames[9] = {13, 1, 8, 5, 5, 1, 4, 4, 2};
    CheckArtOnce(m_tiles, "tiles1.bsx", kTilesFrames, TILES_COUNT);
    CheckArtOnce(m_igmSprites, "igminterface.bsx", kIgmFrames, 9);
    const BoardDraw draw{*this, &m_tiles, BoardWhite(m_fade)};
    plat::Device* d = m_pDevice;

    g_back.OnFrameRender();
    if (m_phase != PHASE_RESULTS) draw.Shade(&m_igmSprites);
    // The background and shade belong to the old matrix; left in the queue, they would be moved
    // and zoomed with the board.
    if (g_pSprite) g_pSprite->Flush();
    if (d) d->SetTransform(plat::TransformType::World, m_worldToScreen);
    if (m_phase != PHASE_RESULTS) {
        draw.Cells();
        if (m_phase == PHASE_APPEAR || m_phase == PHASE_PLAY) draw.Previews();
        // A software rasteriser starts only when handed the draws: the background, the shade
        // and the cells are filled while the rest of the board is still being built (once
        // the floor tiles are there, so what they cover is left out of what lies under them).
        if (g_pSprite) g_pSprite->Flush();
        if (d) d->SubmitQueued();
        draw.Pieces();
        draw.ArrowsAndHints();
        g_particleManager.RenderParticles(8, false);
        g_particleManager.RenderParticles(0x20, true);
        g_particleManager.RenderTextParticles(8, false);
        DrawEffects(m_clock, 1);
        if (g_shineBatch.count > 0) {
            // The shine goes straight to the device, so the pieces it lies on must be drawn first.
            if (g_pSprite) g_pSprite->Flush();
            draw.DrawShineBatch();
        }
    }
    // Flushes while the board's matrix is still set, since the queued pieces and effects are in
    // board units.
    if (g_pSprite) g_pSprite->Flush();
    if (d) d->SetTransform(plat::TransformType::World, g_matIdentity);
    // Placed after the board and before the panel, so the darkness covers the pieces but not the
    // panel, the results or the cursor.
    if (m_dark) draw.DarkOverlay();
    // The panel fades in twice as fast as the board: it is fully visible at a fade of 0.5.
    DrawPanel(std::min(2 * m_fade, 1.0f));
    if (m_phase == PHASE_RESULTS) draw.ResultsWindow();
    g_particleManager.RenderParticles(1, false);
    g_particleManager.RenderTextParticles(1, false);
    g_particleManager.RenderParticles(0x40, true);
    g_particleManager.RenderTrails();
    DrawEffects(m_clock, 2);
    draw.Cursor();
    DrawToolMarker();
}

// Shows the tool dropping onto its target cell. It runs after the matrix is back at identity, so
// the cell's centre is converted to screen coordinates here.
void CPlayground::DrawToolMarker() {
    const int tool = m_activeTool;
    if (tool < 0 || tool == TOOL_SHUFFLE || tool > TOOL_ITEM_C) return;
    // The colour bolts tool has several steps, and the marker belongs to the first alone.
    if (tool == TOOL_COLOUR_BOLTS && m_toolStep != 0) return;
    const float t = m_toolTimer;
    const plat::Vec2 target = CellCentre(m_toolTarget.x, m_toolTarget.y);
    plat::Vec2 s;
    WorldToScreen(&s, &target);
    // Fully opaque from a third of the timer on. Meanwhile the picture shrinks from three times
    // its size to normal and turns from 0.6 to -0.4 radians; at 0.5 it is at scale 2 and 0.1
    // radians.
    const uint32_t colour = BoardWhite(std::min(3 * t, 1.0f));
    if (tool <= TOOL_COLOUR_BOLTS)
        DrawFrameTransformed(&m_igmSprites, IGM_TOOLS, tool, s.x, s.y, 3 - 2 * t, 0.6f - t, colour);
    else
        DrawFrameTransformed(&m_tiles, TILES_ITEMS, tool - TOOL_EXIT_KEY, s.x, s.y, 3 - 2 * t, 0.6f - t, colour);
}
