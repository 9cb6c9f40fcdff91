// Building a level's board from a parsed level file: what the ordinal decides, the grid with
// its pieces, holes and torches, the exit, the blocker shadows and object frames, the swap-mode
// re-roll, and the fresh play state. Nothing here needs a device or a background.
#include <algorithm>
#include "base/GameRand.h"
#include "base/SaveData.h"
#include "base/content/AnimIds.h"
#include "base/content/StringIds.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "media/StringsManager.h"

// Turns a mode, an ordinal and a parsed level into a board ready to play. ApplyLevelSettings has
// to run before BuildLevel, which draws with the colour count and branches on the mode. BuildLevel
// sizes the grid, then fills it with pieces, sets the exit over them and adjusts kinds and
// decorations according to their neighbours. ResetPlayState comes last, since it takes the tile
// total, the darkness flag and the start cell from the finished board.
void CPlayground::ApplyLevelSettings(int mode, int ordinal) {
    m_mode = mode;
    if (mode == MODE_CHAIN) {
        m_blastThresholds = {7, 9};
        m_praiseThresholds = {9, 12};
    } else {
        m_praiseThresholds = {4, 6};
    }
    m_elapsed = 0;
    m_colourCount = mode == MODE_CHAIN ? 4 : 5;
    // A first value only: ResetPlayState computes the real limit once the tiles are counted.
    m_timeLimit = 100;
    // One more power-up every two levels, with at least one: ordinals 0 to 3 give 1, and 4 gives
    // 2.
    g_unlockedPowerUps = std::clamp(ordinal / 2, 1, POWER_UP_COUNT);
    // The first kind moves up by one every ten levels. The cap keeps the first m_colourCount
    // entries of m_kinds in one run without wrapping; the modulo then fills the rest of the table.
    const int base = std::min(std::max(ordinal, 0) / 10, KIND_COLOUR_COUNT - m_colourCount);
    for (int i = 0; i < KIND_COLOUR_COUNT; ++i) m_kinds[static_cast<size_t>(i)] = (base + i) % KIND_COLOUR_COUNT;
    m_objectHintTimer = 8.0f;
}

// Expects coordinates counted from 0 in the level file and adds a border of one cell on every
// side. The order of the passes matters, because each one reads what those before it placed.
void CPlayground::BuildLevel(const SLevelFile& file, int ordinal) {
    // The hint path, the selection and the effects point into the grid about to go.
    FreeEffects();
    m_hintLength = 0;
    m_selectionCount = 0;
    m_tilesLeft = 0;
    m_halfCell.Set(32, 32);
    m_halfCellF = {32.0f, 32.0f};
    m_cellSize.Set(BOARD_CELL_PIXELS, BOARD_CELL_PIXELS);
    // Positions shift by one for the border: cell (0, 0) of the file is (1, 1) on the board.
    m_startCell.Set(file.startX + 1, file.startY + 1);
    m_exitCell.Set(file.exitX + 1, file.exitY + 1);
    m_width = file.width + 2;
    m_height = file.height + 2;
    // Starts inside out, with the minimum at the far edge and the maximum at 0, so the first cell
    // that is not a hole sets real bounds.
    m_boardBounds = {m_width, m_height, 0, 0};

    // At least 1, because it is the divisor of the modulo below.
    const int n = std::max(m_colourCount, 1);
    m_cells.clear();
    m_cells.resize(static_cast<size_t>(m_width));
    m_shuffleTable.assign(static_cast<size_t>(m_width), std::vector<int>(static_cast<size_t>(m_height)));
    m_columnFlags.assign(static_cast<size_t>(m_width), 0);
    for (int x = 0; x < m_width; ++x) {
        m_cells[static_cast<size_t>(x)].resize(static_cast<size_t>(m_height));
        for (int y = 0; y < m_height; ++y) {
            CBoardCell& cell = m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
            cell.m_layers = 0;
            cell.m_playable = 0;
            m_shuffleTable[static_cast<size_t>(x)][static_cast<size_t>(y)] = GameRand() % n;
        }
    }
    ReadCells(file);
    PlaceExit();
    // Needs the exit in place, and must come before the re-roll, so that pieces turned into
    // placeholders no longer count as colours there.
    ShadowAndFramePass();
    if (m_mode == MODE_SWAP) {
        RerollRuns();
        RerollRuns();
    }
    ResetPlayState(ordinal);
}

void CPlayground::ReadCells(const SLevelFile& file) {
    // A previous dark level must not leave its torches behind.
    m_dark = false;
    m_torchCount = 0;
    for (int y = 1; y <= file.height; ++y) {
        for (int x = 1; x <= file.width; ++x) {
            const SLevelCell& record = file.At(x - 1, y - 1);
            CBoardCell& cell = *Cell(x, y);
            // Zero layers mean a hole: it keeps its picture and decoration, gets no piece, stays
            // unplayable and does not widen the bounds.
            if (record.layers == 0) {
                cell.m_holeImage = record.holeImage;
                cell.m_holeEdges = record.holeEdges;
                cell.m_decoration = record.decoration;
                if (IsTorch(record)) {
                    m_dark = true;
                    cell.m_glow = 0;
                    cell.m_torchState = 0;
                    // Torches beyond the capacity still darken the level and keep their cell
                    // state, but are not listed.
                    if (m_torchCount < TORCH_CAPACITY) m_torches[static_cast<size_t>(m_torchCount++)].Set(x, y);
                }
                continue;
            }
            m_boardBounds.minX = std::min(m_boardBounds.minX, x);
            m_boardBounds.minY = std::min(m_boardBounds.minY, y);
            m_boardBounds.maxX = std::max(m_boardBounds.maxX, x);
            m_boardBounds.maxY = std::max(m_boardBounds.maxY, y);
            cell.m_decoration = DECORATION_NONE;
            cell.m_glow = 0;

            auto piece = std::make_unique<CBoardPiece>();
            // The starting scale falls along the diagonal: cell (1, 1) gets -0.3 and cell (4, 6)
            // gets -1.5.
            piece->m_scale = -0.15f * static_cast<float>(x + y);
            // Drawn for every piece before the switch. Frozen and locked cells keep this kind,
            // while crates, items and the like replace it.
            piece->m_kind = RandomPieceKind(x, y, &piece->m_variant, record.code != CELL_COLOUR);
            switch (record.code) {
            case CELL_CRATE: piece->m_kind = KIND_CRATE; break;
            case CELL_FIXED_CRATE: piece->m_kind = KIND_FIXED_CRATE, piece->m_locks = 1; break;
            case CELL_OBSTACLE_A: piece->m_kind = KIND_OBSTACLE_A; break;
            case CELL_FROZEN: piece->m_frozen = 1; break;
            case CELL_LOCKED: piece->m_locks = 1; break;
            case CELL_STONE: piece->m_kind = KIND_STONE, piece->m_variant = GameRand() & 1; break;
            case CELL_PORTAL:
                piece->m_kind = KIND_PORTAL;
                // The target comes from the file, so it needs the same shift by one as the cells.
                piece->m_portalTarget.Set(record.portalX + 1, record.portalY + 1);
                break;
            case CELL_TREASURE: piece->m_kind = KIND_TREASURE; break;
            case CELL_ITEM_A: piece->m_kind = KIND_ITEM_A; break;
            case CELL_ITEM_B: piece->m_kind = KIND_ITEM_B; break;
            case CELL_ITEM_C: piece->m_kind = KIND_ITEM_C; break;
            case CELL_OBSTACLE_B: piece->m_kind = KIND_OBSTACLE_B, piece->m_variant = GameRand() % 3; break;
            case CELL_OBSTACLE_C: piece->m_kind = KIND_OBSTACLE_C, piece->m_variant = GameRand() % 3; break;
            case CELL_ZOOM_OUT: piece->m_kind = KIND_ZOOM_OUT; break;
            default: break;
            }
            const float px = static_cast<float>(BOARD_CELL_PIXELS * x), py = static_cast<float>(BOARD_CELL_PIXELS * y);
            piece->m_pos = piece->m_target = {px, py};
            piece->m_cell.Set(x, y);
            piece->m_state = PIECE_IDLE;
            piece->m_alpha = 1;
            piece->m_speed = 0;
            cell.m_piece = std::move(piece);
            cell.m_playable = 1;
            cell.m_layers = static_cast<uint8_t>(ForcedLayers(record));
            // The first layer is the cell itself, and only those above it count as tiles to clear:
            // 3 layers add 2, a single layer adds none.
            m_tilesLeft += cell.m_layers - 1;
        }
    }
}

// The exit takes over its cell: a piece that ReadCells put there is destroyed by the move, and a
// hole becomes playable. The layers are not touched, so the tile count stays right.
void CPlayground::PlaceExit() {
    CBoardCell& cell = *Cell(m_exitCell.x, m_exitCell.y);
    auto exit = std::make_unique<CBoardPiece>();
    exit->m_kind = KIND_EXIT;
    exit->m_alpha = 1;
    exit->m_scale = 1;
    exit->m_state = PIECE_IDLE;
    const float px = static_cast<float>(BOARD_CELL_PIXELS * m_exitCell.x), py = static_cast<float>(BOARD_CELL_PIXELS * m_exitCell.y);
    exit->m_pos = exit->m_target = {px, py};
    exit->m_cell = m_exitCell;
    cell.m_piece = std::move(exit);
    cell.m_playable = 1;
}

// Walks each column from the top down. A blocker starts a shadow that a hole ends, and plain
// colours in between become placeholders. For blocker, colour, colour, hole, colour, the two in
// the middle change and the last keeps its kind.
void CPlayground::ShadowAndFramePass() {
    for (int x = 1; x < m_width - 1; ++x) {
        bool shadow = false;
        for (int y = 1; y < m_height - 1; ++y) {
            CBoardCell& cell = *Cell(x, y);
            CBoardPiece* piece = cell.m_piece.get();
            if (piece && piece->IsBlocker()) {
                shadow = true;
                continue;
            }
            if (!cell.m_playable || !piece) {
                shadow = false;
                continue;
            }
            // Frozen, locked and special pieces keep their kind, yet the shadow goes on below
            // them.
            if (shadow && piece->m_kind < KIND_COLOUR_LIKE && !piece->IsFrozenOrLocked()) {
                piece->m_kind = KIND_PLACEHOLDER;
                piece->m_locks = 0;
                piece->m_frozen = 0;
            }
            if (!piece->IsFramedObject()) continue;
            cell.m_decoration = DECORATION_OBJECT;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    CBoardCell* around = Cell(x + dx, y + dy);
                    // The number tells where the cell lies around the object: 0 is up and left, 5
                    // is right, 8 is down and right. 4 would be the object itself, which is
                    // skipped. Where two frames overlap, the later one wins.
                    if (around && around->m_playable) around->m_decoration = static_cast<uint8_t>((dy + 1) * 3 + (dx + 1));
                }
            }
        }
    }
}

// Redraws a colour piece that sits in the middle of three equal ones in a row or column; testing
// the middle is enough to find any run. A new kind can form a run with cells already passed, which
// is why BuildLevel calls this twice.
void CPlayground::RerollRuns() {
    auto kindAt = [this](int x, int y) {
        const CBoardPiece* p = PieceAt(x, y);
        return p ? p->m_kind : -1;
    };
    for (int y = m_height - 2; y >= 1; --y) {
        for (int x = 1; x < m_width - 1; ++x) {
            CBoardPiece* piece = PieceAt(x, y);
            if (!piece || !piece->IsColourLike()) continue;
            auto inRun = [&] {
                // Read afresh on each call, so the test applies to the kind just drawn.
                const int k = piece->m_kind;
                return (kindAt(x - 1, y) == k && kindAt(x + 1, y) == k) || (kindAt(x, y - 1) == k && kindAt(x, y + 1) == k);
            };
            // Bounded: with very few colours a crossing run may have no way out.
            for (int draws = 0; draws < 64 && inRun(); ++draws)
                piece->m_kind = RandomPieceKind(x, y, &piece->m_variant, true);
        }
    }
}

void CPlayground::ResetPlayState(int ordinal) {
    g_menuButtonHover = 0;
    m_inventorySlot = -1;
    m_fade = 1.0f;
    m_inventory = {-1, -1, -1};
    // Starting below the target makes UpdateZoomAndGauges zoom in as the level opens.
    m_zoom = 0.8f;
    m_zoomTarget = 1.0f;
    m_zoomOutTimer = 0;
    m_cameraTarget = m_startCell;
    m_mouseCell.Set(-1, -1);
    m_prevMouseCell.Set(-1, -1);
    m_cameraPos = {static_cast<float>(BOARD_CELL_PIXELS * m_startCell.x), static_cast<float>(BOARD_CELL_PIXELS * m_startCell.y)};
    m_settled = true;
    m_cameraVel = {0, 0};
    // The window reaches further right and down than left and up, and is cut at the grid's edges:
    // a start column of 3 gives x0 = 0 and, on a wide board, x1 = 13.
    m_viewWindow.x0 = std::max(m_startCell.x - 8, 0);
    m_viewWindow.x1 = std::min(m_startCell.x + 10, m_width - 1);
    m_viewWindow.y0 = std::max(m_startCell.y - 8, 0);
    m_viewWindow.y1 = std::min(m_startCell.y + 9, m_height - 1);

    ClearSelection(false);

    m_shownProgress = 0;
    m_percent = 0;
    // Copied while m_tilesLeft still holds the full count. Progress is measured against it, and so
    // is the time limit below.
    m_tilesTotal = m_tilesLeft;
    UpdateTilesCleared(0);

    m_phaseTimer = 0;
    m_phase = PHASE_APPEAR;
    m_subState = 0;
    m_selectedTool = -1;
    m_activeTool = -1;
    m_toolSlot = -1;
    for (int i = 0; i < POWER_UP_COUNT; ++i) {
        m_charge[static_cast<size_t>(i)] = 0;
        m_chargeShown[static_cast<size_t>(i)] = 0;
        m_chargeFlash[static_cast<size_t>(i)] = 0;
    }
    // The busy count only counts tools and flights; the phases block input by themselves.
    m_busy = 0;
    m_shakeOffset = {0, 0};
    m_shake = 0;
    m_shineTimer = 1.0f;
    m_levelScore = 0;
    g_stringsManager.SetString(STR_LEVEL_SCORE, u"%d", 0);
    g_stringsManager.SetString(STR_TOTAL_SCORE, u"%d", static_cast<int>(g_totalScore));
    m_noMoveTimer = 5.0f;
    m_combo = 0;
    m_hintAnim = 0;
    m_hintResult = 0;
    m_hintLength = 0;
    const std::u16string levelWord = BoardStringText(STR_LEVEL_WORD);
    g_stringsManager.SetString(STR_LEVEL_LABEL, u"%s %d", levelWord.c_str(), ordinal + 1);
    m_elapsed = 0;
    // 1.5 for each tile on top of 100, and 60 more in swap mode: 40 tiles give 160 in chain mode
    // and 220 in swap mode.
    m_timeLimit = static_cast<float>(m_tilesTotal) * 1.5f + 100.0f + (m_mode == MODE_SWAP ? 60.0f : 0.0f);
    BuildDarkness();
    PlaceTimeBarBubbles();
    m_stars = 1;
}

// Clears the buffers first, so a level without torches leaves them empty with zero columns and
// rows.
void CPlayground::BuildDarkness() {
    m_darkness.clear();
    m_darkOverlay.clear();
    m_darkCols = m_darkRows = 0;
    if (!m_dark) return;
    m_darkCols = DARK_COLS;
    m_darkRows = DARK_ROWS;
    m_darkness.assign(static_cast<size_t>(DARK_COLS * DARK_ROWS), 0.0f);
    // Six vertices for each grid point and ten spare. The loops stop one short in both directions,
    // so the last row and column keep their default vertices.
    m_darkOverlay.assign(static_cast<size_t>(DARK_COLS * DARK_ROWS * 6 + 10), plat::ScreenVertex{});
    // Two triangles that share the diagonal from the top left to the bottom right corner of a
    // square.
    static constexpr float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < DARK_ROWS - 1; ++i) {
        for (int j = 0; j < DARK_COLS - 1; ++j) {
            // Uses the full DARK_COLS as row length although one column less is filled, so a
            // square's index is six times that of its grid point.
            const size_t first = static_cast<size_t>(6 * (DARK_COLS * i + j));
            for (int k = 0; k < 6; ++k) {
                plat::ScreenVertex& v = m_darkOverlay[first + static_cast<size_t>(k)];
                // Squares are 32 pixels wide: the far corner of column 2, row 1 lies at (96, 64).
                v.x = 32.0f * (static_cast<float>(j) + corners[k][0]);
                v.y = 32.0f * (static_cast<float>(i) + corners[k][1]);
                v.z = 0;
                v.rhw = 1;
                v.color = 0xFF000000u;
                v.u = corners[k][0];
                v.v = corners[k][1];
            }
        }
    }
}

void CPlayground::PlaceTimeBarBubbles() {
    // A time-bar frame without a box would make the modulo below divide by zero.
    const CRectXYWH box = m_igmSprites.GetFrameRect(IGM_TIME_BAR, 0);
    const int w = std::max(box.w, 1), h = std::max(box.h, 1);
    // Spread over the whole height, so the bar looks filled from the first frame. Speeds run from
    // -60 to -140 for draws of 0 to 32767, the same range as when a bubble re-enters.
    for (STimeBarBubble& bubble : g_timeBarBubbles) {
        bubble.x = static_cast<float>(box.x + GameRand() % w);
        bubble.y = static_cast<float>(box.y + GameRand() % h);
        bubble.speed = -60.0f - static_cast<float>(GameRand()) / 409.5875f;
    }
}
