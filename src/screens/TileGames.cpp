// The two picture puzzles of the first level of each chapter: the chapter's picture cut into a
// square grid of tiles, shuffled (swap game: exchange two tiles at a time until each is home)
// or turned (rotate game: a left press turns a tile clockwise, a right press back; a row locks
// once all its tiles are upright).
#include <cmath>
#include <numbers>

#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "media/ParticleManager.h"
#include "screens/Back.h"
#include "screens/MiniGames.h"

namespace {

// Runs both tile puzzles on one square grid, m_tileCells, which is indexed column first while a
// piece number counts row by row (row x columns + column). The grid has to be set up first, and
// the swap game then shuffles the pieces. After that a click only marks free tiles as moving, and
// the per-frame updates run each tile's timer, finish the move, find what is home and start the
// win once the whole grid is locked. Hints and drawing read the same state, timer and piece, so
// the meaning of a timer in each state must stay the same in updating and drawing.
constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;
// Exchanges made for each cell in one pass: a 5 x 5 grid gets 25 x 20 = 500 of them.
constexpr int SHUFFLE_EXCHANGES = 20;
// Bounds the search for a partner. When it runs out, the last one drawn is taken even if it breaks
// the rules, which is why each pass ends with a check of the whole grid.
constexpr int SHUFFLE_REDRAWS = 100;
// The shuffle is repeated until no tile is home; this bound only guards against a generator
// that could never get there.
constexpr int SHUFFLE_PASSES = 1000;

} // namespace

// Either grid covers the same 700 pixels, as 5 x 140 or 7 x 100, so screen x 162 to 862 and y 34
// to 734 whatever the flag. Each piece starts in its home cell; the shuffle relies on that, since
// it only exchanges pieces.
void CBack::SetupTileGrid(int flag, bool rotate) {
    m_selected = 0;
    if (flag == 0) {
        m_cellPx = 140;
        // Index of the plain frame for this cell size; the frame after it marks the selected tile.
        m_tileFrameOffset = 2;
        m_columns = 5;
    } else {
        m_cellPx = 100;
        m_tileFrameOffset = 0;
        m_columns = 7;
    }
    m_rows = m_columns;
    const int n = m_columns;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
            t.piece = r * n + c;
            // Quarter turns clockwise from upright, 1 to 3, so no tile of the rotate game starts
            // upright.
            if (rotate) t.turn = GameRand() % 3 + 1;
            t.timer = 0.0f;
            t.state = BACK_TILE_FREE;
        }
}

// Pieces are only ever exchanged, so each stays in the grid exactly once and the puzzle can be
// solved. No tile may start at home because UpdateSwapTiles recognises a placed piece only at the
// end of an exchange; one already home would stay free and unlocked.
void CBack::ShuffleSwapTiles() {
    const int n = m_columns;
    auto tile = [this](int c, int r) -> SBackTile& {
        return m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
    };
    auto anyHome = [&] {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                if (tile(c, r).piece == r * n + c) return true;
        return false;
    };
    int passes = 0;
    do {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < SHUFFLE_EXCHANGES; ++k) {
                    int c2 = GameRand() % n;
                    int r2 = GameRand() % n;
                    for (int redraw = 0; redraw < SHUFFLE_REDRAWS; ++redraw) {
                        const bool same = c2 == c && r2 == r;
                        // An exchange is refused if it would bring either of the two pieces home.
                        // With 5 columns, column 1 of row 0 is the home of piece 1, so a partner
                        // holding piece 1 is drawn again.
                        const bool givesHome = tile(c2, r2).piece == r * n + c || tile(c, r).piece == r2 * n + c2;
                        if (!same && !givesHome) break;
                        c2 = GameRand() % n;
                        r2 = GameRand() % n;
                    }
                    std::swap(tile(c, r).piece, tile(c2, r2).piece);
                }
    } while (anyHome() && ++passes < SHUFFLE_PASSES);
    if (passes >= SHUFFLE_PASSES) ReportError(REPORT_WARNING, __FILE__, __LINE__, u"The tile shuffle left a tile in place");
}

// Leaves col and row unwritten when it returns false. The left and top edge pixels do not count as
// grid, and the far edges are excluded so that the division cannot give a column or row past the
// last. With 140 pixel cells, x = 302 gives (302 - 162) / 140 = column 1.
bool CBack::TileAt(int x, int y, int& col, int& row) const {
    const int span = m_columns * m_cellPx;
    if (m_cellPx <= 0 || !(x > TILE_GRID_LEFT && y > TILE_GRID_TOP && x < TILE_GRID_LEFT + span && y < TILE_GRID_TOP + span))
        return false;
    col = (x - TILE_GRID_LEFT) / m_cellPx;
    row = (y - TILE_GRID_TOP) / m_cellPx;
    return true;
}

// Returns true only when the press brought up a hint; selecting, deselecting and exchanging all
// return false. A press on the hint button that shows no hint goes on to the grid test.
bool CBack::SwapTilesClick(int x, int y) {
    if (g_leftButton != BUTTON_PRESSED) return false;
    if (InHintButton(MG_ANIM_TILE_PANEL, 2, x, y)) {
        if (m_hintCharge >= m_hintCost) {
            // Column and row -1 leave the choice of the tile to the hint.
            if (ShowMiniGameHint(-1, -1)) return true;
        } else {
            m_playSound(SND_REFUSE, 0);
        }
    }
    int c, r;
    if (!TileAt(x, y, c, r)) return false;
    SBackTile& b = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
    const CPointXY at{c, r};
    if (!m_selected) {
        if (b.state != BACK_TILE_FREE) return false;
        m_selectedCell = at;
        m_selected = 1;
        m_playSound(SND_CHAIN_JOIN, 0);
        return false;
    }
    // Tested before the state of the tile, so a second press on the selected tile drops the
    // selection.
    if (at == m_selectedCell) {
        m_selected = 0;
        m_playSound(SND_CLICK, 0);
        return false;
    }
    if (b.state != BACK_TILE_FREE) return false;   // the selection stays
    SBackTile& a = m_tileCells[static_cast<size_t>(m_selectedCell.x)][static_cast<size_t>(m_selectedCell.y)];
    // The pieces themselves change later, when both tiles have shrunk away. If a holds 7 and b
    // holds 3, a waits for 3 and b for 7. Both timers start at 0 and advance by the same dt, so
    // both tiles change in the same update.
    b.pending = a.piece;
    a.pending = b.piece;
    // Leaving the free state also keeps both tiles from being selected, exchanged or hinted until
    // the move is over.
    a.state = b.state = BACK_TILE_SWAP_OUT;
    a.timer = b.timer = 0.0f;
    m_selected = 0;
    m_playSound(SND_HINT, 0);
    return false;
}

bool CBack::RotateTilesClick(int x, int y) {
    int c, r;
    if (g_leftButton == BUTTON_PRESSED) {
        m_playSound(SND_CLICK, 0);
        if (InHintButton(MG_ANIM_TILE_PANEL, 2, x, y) && m_hintCharge >= m_hintCost && ShowMiniGameHint(-1, -1)) return true;
        if (TileAt(x, y, c, r)) {
            SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
            // Only the state changes here; the turn is counted when the animation ends, so presses
            // during a turn are ignored rather than queued.
            if (t.state == BACK_TILE_FREE) t.state = BACK_TILE_TURN_RIGHT;
        }
    }
    if (g_rightButton == BUTTON_PRESSED) {
        m_playSound(SND_CLICK, 0);
        if (TileAt(x, y, c, r)) {
            SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (t.state == BACK_TILE_FREE) t.state = BACK_TILE_TURN_LEFT;
        }
    }
    return false;
}

namespace {

// Screen position of a cell's middle. Column 2, row 1 with 100 pixel cells gives x = 162 + 200 +
// 50 = 412 and y = 34 + 100 + 50 = 184.
plat::Vec2 TileCentre(int c, int r, int cell) {
    const float h = static_cast<float>(cell / 2);
    return {static_cast<float>(TILE_GRID_LEFT + c * cell) + h, static_cast<float>(TILE_GRID_TOP + r * cell) + h};
}

} // namespace

// A tile goes from swap-out to swap-in and then either back to free or, at home, through placed to
// locked. At four times dt each half of the exchange lasts a quarter of a second.
void CBack::UpdateSwapTiles(float dt) {
    const int n = m_columns;
    bool placed = false;
    bool allLocked = true;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
            switch (t.state) {
            case BACK_TILE_SWAP_OUT:
                t.timer += 4.0f * dt;
                if (t.timer >= 1.0f) {
                    t.timer = 1.0f;
                    // The timer stands at 1 here, where the tile is drawn at scale 0, so the
                    // change of picture is not seen. Swap-in then runs the same timer back down to
                    // 0.
                    t.piece = t.pending;
                    t.state = BACK_TILE_SWAP_IN;
                }
                break;
            case BACK_TILE_SWAP_IN:
                t.timer -= 4.0f * dt;
                if (t.timer <= 0.0f) {
                    t.timer = 0.0f;
                    if (t.piece == r * n + c) {
                        t.state = BACK_TILE_PLACED;
                        const plat::Vec2 p = TileCentre(c, r, m_cellPx);
                        g_particleManager.EmitBurst(p.x, p.y, 0xFFFFFFFFu, 64);
                        // Remembered rather than played here, so that two tiles coming home in one
                        // update sound once.
                        placed = true;
                    } else {
                        t.state = BACK_TILE_FREE;
                    }
                }
                break;
            case BACK_TILE_PLACED:
                // The timer starts at 0 from the swap-in and climbs for one second while the tile
                // dims. It stays at 1 once locked, which keeps the tile dim.
                t.timer += dt;
                if (t.timer >= 1.0f) {
                    t.timer = 1.0f;
                    t.state = BACK_TILE_LOCKED;
                }
                break;
            default: break;
            }
            allLocked = allLocked && t.state == BACK_TILE_LOCKED;
        }
    if (placed) m_playSound(SND_DING, 0);
    if (allLocked) StartMiniGameWin();
}

void CBack::UpdateRotateTiles(float dt) {
    const int n = m_columns;
    auto tile = [this](int c, int r) -> SBackTile& {
        return m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
    };
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            SBackTile& t = tile(c, r);
            if (t.state == BACK_TILE_TURN_RIGHT || t.state == BACK_TILE_TURN_LEFT) {
                t.timer += 4.0f * dt;
                if (t.timer < 1.0f) continue;
                // The state doubles as the direction, 1 or -1, and the 4 keeps the sum from going
                // negative: a left turn from 0 gives (0 - 1 + 4) % 4 = 3, a right turn from 3
                // gives 8 % 4 = 0.
                t.turn = (t.turn + t.state + 4) % 4;
                t.timer = 0.0f;
                t.state = BACK_TILE_FREE;
                bool upright = true;
                // A tile still in motion counts with the turn it had before the move, as turn
                // changes only when the move ends.
                for (int k = 0; k < n; ++k) upright = upright && tile(k, r).turn == 0;
                if (!upright) continue;
                // A tile still turning away from upright locks upright, fading from where its turn was.
                for (int k = 0; k < n; ++k) {
                    tile(k, r).state = BACK_TILE_ROW_DONE;
                    const plat::Vec2 p = TileCentre(k, r, m_cellPx);
                    g_particleManager.EmitBurst(p.x, p.y, 0xFFFFFFFFu, 64);
                }
                m_playSound(SND_DING, 0);
            } else if (t.state == BACK_TILE_ROW_DONE) {
                // A tile that was at rest starts from 0 and fades for half a second; one caught in
                // a turn keeps its timer and finishes sooner.
                if (t.timer < 1.0f) t.timer += 2.0f * dt;
                if (t.timer >= 1.0f) {
                    t.timer = 1.0f;
                    t.state = BACK_TILE_ROW_LOCKED;
                }
            }
        }
    // Checked after all tiles have moved on, so the win starts in the same update in which the
    // last row locks.
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            if (tile(c, r).state != BACK_TILE_ROW_LOCKED) return;
    StartMiniGameWin();
}

// With -1, -1 it takes the first free tile, column by column; otherwise the given tile must be
// free. On failure it returns before the charge is spent.
bool CBack::ShowSwapHint(int col, int row) {
    const int n = m_columns;
    auto freeTile = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < n && r < n &&
               m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)].state == BACK_TILE_FREE;
    };
    if (col == -1 && row == -1) {
        bool found = false;
        for (int c = 0; c < n && !found; ++c)
            for (int r = 0; r < n && !found; ++r)
                if (freeTile(c, r)) {
                    col = c;
                    row = r;
                    found = true;
                }
        if (!found) return false;
    } else if (!freeTile(col, row)) {
        return false;
    }
    const int p = m_tileCells[static_cast<size_t>(col)][static_cast<size_t>(row)].piece;
    const float h = static_cast<float>(m_cellPx / 2);
    m_hintCells[0] = TileCentre(col, row, m_cellPx);
    g_particleManager.EmitRing(m_hintCells[0].x, m_hintCells[0].y, 0xFFFFFFFFu, h, 30, 64);
    // The second mark is the home of the piece, found by reversing the numbering: with 5 columns,
    // piece 7 belongs in column 7 % 5 = 2, row 7 / 5 = 1.
    m_hintCells[1] = TileCentre(p % n, p / n, m_cellPx);
    g_particleManager.EmitRing(m_hintCells[1].x, m_hintCells[1].y, 0xFFFFFFFFu, h, 30, 64);
    m_hintCharge = 0.0f;
    m_hintKind = 1;
    m_hintMarkTimer = 3.0f;
    m_playSound(SND_HINT, 0);
    return true;
}

// Searches row by row for a free tile that is not upright. A tile in motion is passed over because
// its turn is about to change.
bool CBack::ShowRotateHint(int col, int row) {
    const int n = m_columns;
    auto turnedFreeTile = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= n || r >= n) return false;
        const SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
        return t.state == BACK_TILE_FREE && t.turn != 0;
    };
    if (col == -1 && row == -1) {
        bool found = false;
        for (int r = 0; r < n && !found; ++r)
            for (int c = 0; c < n && !found; ++c)
                if (turnedFreeTile(c, r)) {
                    col = c;
                    row = r;
                    found = true;
                }
        if (!found) return false;
    } else if (!turnedFreeTile(col, row)) {
        return false;
    }
    const SBackTile& t = m_tileCells[static_cast<size_t>(col)][static_cast<size_t>(row)];
    m_hintMarkTimer = 3.5f;
    // The number of clockwise turns still needed: a tile at turn 1 needs 3, one at turn 3 needs 1.
    m_hintKind = 4 - t.turn;
    m_hintCells[0] = TileCentre(col, row, m_cellPx);
    g_particleManager.EmitRing(m_hintCells[0].x, m_hintCells[0].y, 0xFFFFFFFFu, static_cast<float>(m_cellPx / 2), 30,
                               64);
    m_hintCharge = 0.0f;
    m_playSound(SND_HINT, 0);
    return true;
}

void CBack::DrawTilePiece(int piece, float x, float y, uint32_t colour) const {
    if (!g_pSprite || m_sprites.m_images.empty() || m_columns <= 0) return;
    const int n = m_columns, cell = m_cellPx;
    // A piece is cut from the picture at the very place where its home cell lies on the screen, so
    // at home it continues the background. With 5 columns of 140 pixels, piece 7 starts at x = 162
    // + 280 = 442, y = 34 + 140 = 174.
    const int sx = TILE_GRID_LEFT + (piece % n) * cell, sy = TILE_GRID_TOP + (piece / n) * cell;
    const plat::RectI source{sx, sy, sx + cell, sy + cell};
    const plat::Vec3 at{x, y, 0.0f};
    g_pSprite->Draw(m_sprites.m_images[0]->texture.get(), &source, nullptr, &at, colour);
}

void CBack::RenderTileGame() {
    SpriteCollection* mg = &m_mgSprites;
    const bool won = m_phase >= 1;
    // The background stays at 60 percent brightness (153 of 255) during play and rises to full
    // over the first second after the win.
    const uint32_t grey = won ? static_cast<uint32_t>((0.6f + 0.4f * std::fmin(m_timer, 1.0f)) * 255.0f) : 153u;
    SpriteCollection::DrawFrame(&m_sprites, 0, 0, PICTURE_ANIM, 0, MiniGameGrey(grey));

    const int n = m_columns, cell = m_cellPx;
    const float h = static_cast<float>(cell / 2);
    const bool rotate = m_state == BACK_ROTATE_TILES;
    // The translation is the tile's centre, so whatever is drawn under it has to start at -h, -h
    // to turn and scale about its middle. The identity must be set again afterwards, or later
    // draws in screen coordinates would land elsewhere.
    auto transform = [](float scale, float angle, const plat::Vec2& centre) {
        plat::Matrix m;
        plat::MatrixAffineTransformation2D(&m, scale, nullptr, angle, &centre);
        if (g_pSprite) g_pSprite->SetTransform(m);
    };
    auto identity = [] {
        if (g_pSprite) g_pSprite->SetTransform(g_matIdentity);
    };
    auto frameAt = [&](float x, float y, uint32_t colour) {
        SpriteCollection::DrawFrame(mg, x, y, MG_ANIM_TILES, m_tileFrameOffset, colour);
    };
    // As the timer runs from 0 to 1 the piece dims from full to about 153, the brightness of the
    // background, and its frame fades out. At 1 the tile blends into the picture behind it.
    auto fadeInto = [&](const SBackTile& t, float x, float y) {
        DrawTilePiece(t.piece, x, y, MiniGameGrey(static_cast<uint32_t>((1.0f - 0.4f * t.timer) * 255.0f)));
        if (1.0f - t.timer > 0.0f) frameAt(x, y, MiniGameWhite(1.0f - t.timer));
    };

    if (m_phase == 0) {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
                const float dx = static_cast<float>(TILE_GRID_LEFT + c * cell);
                const float dy = static_cast<float>(TILE_GRID_TOP + r * cell);
                const plat::Vec2 centre = TileCentre(c, r, cell);
                if (!rotate) {
                    switch (t.state) {
                    case BACK_TILE_FREE:
                        DrawTilePiece(t.piece, dx, dy, 0xFFFFFFFFu);
                        frameAt(dx, dy, 0xFFFFFFFFu);
                        break;
                    case BACK_TILE_SWAP_OUT:
                    case BACK_TILE_SWAP_IN:
                        // Shrinks while the timer rises in swap-out and grows again while it falls
                        // in swap-in.
                        transform(1.0f - t.timer, 0.0f, centre);
                        DrawTilePiece(t.piece, -h, -h, 0xFFFFFFFFu);
                        frameAt(-h, -h, 0xFFFFFFFFu);
                        identity();
                        break;
                    default: fadeInto(t, dx, dy); break;
                    }
                } else if (t.state == BACK_TILE_FREE) {
                    transform(1.0f, static_cast<float>(t.turn) * HALF_PI, centre);
                    DrawTilePiece(t.piece, -h, -h, 0xFFFFFFFFu);
                    identity();
                    // Drawn after the identity is back, so the frame of a resting tile stays
                    // upright while its piece is turned.
                    frameAt(dx, dy, 0xFFFFFFFFu);
                } else if (t.state == BACK_TILE_ROW_DONE) {
                    fadeInto(t, dx, dy);
                }
            }
    }

    // Turning tiles get a pass of their own after the others, because they grow past their cell
    // and must lie over their neighbours.
    if (rotate) {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const SBackTile& t = m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
                if (t.state != BACK_TILE_TURN_RIGHT && t.state != BACK_TILE_TURN_LEFT) continue;
                // Moves from the old turn towards the new one: turn 1 going left at timer 0.5
                // stands at half a quarter turn, 45 degrees. The scale peaks at 1.2 at that same
                // midpoint.
                const float angle = (static_cast<float>(t.turn) + static_cast<float>(t.state) * t.timer) * HALF_PI;
                const float scale = 1.0f + 0.2f * std::sin(std::numbers::pi_v<float> * t.timer);
                transform(scale, angle, TileCentre(c, r, cell));
                DrawTilePiece(t.piece, -h, -h, 0xFFFFFFFFu);
                frameAt(-h, -h, 0xFFFFFFFFu);
                identity();
            }
    } else if (m_selected == 1) {
        const float dx = static_cast<float>(TILE_GRID_LEFT + m_selectedCell.x * cell);
        const float dy = static_cast<float>(TILE_GRID_TOP + m_selectedCell.y * cell);
        const SBackTile& t = m_tileCells[static_cast<size_t>(m_selectedCell.x)][static_cast<size_t>(m_selectedCell.y)];
        SpriteCollection::DrawFrame(mg, dx, dy, MG_ANIM_TILES, m_tileFrameOffset + 1, 0xFFFFFFFFu);
        EnableAdditiveBlend(m_pDevice);
        // The glow swings between alpha 0 and 0.4 for the piece and between 0.2 and 1 for its
        // frame, in step. Additive blending has to be off again before the panel is drawn.
        DrawTilePiece(t.piece, dx, dy, MiniGameWhite(0.2f + 0.2f * std::sin(4.0f * m_time)));
        SpriteCollection::DrawFrame(mg, dx, dy, MG_ANIM_TILES, m_tileFrameOffset + 1, MiniGameWhite(0.6f + 0.4f * std::sin(4.0f * m_time)));
        DisableAdditiveBlend(m_pDevice);
    }

    // The panel is opaque during play and fades out in the first second after the win, while the
    // picture brightens.
    RenderMiniGameHud(m_time, won ? std::fmax(1.0f - m_timer, 0.0f) : 1.0f);
}
