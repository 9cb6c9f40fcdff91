// The player's input on the board: tooltips, presses on the power-ups, the inventory and the
// board with a tool, torches, and the swap and chain inputs.
#include <algorithm>
#include <cmath>
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/WideFormat.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "ui/ControlsManager.h"

namespace {

// Compares squared distances, so no root is needed. Tooltips and presses share this circle, and a
// point exactly 32 pixels away is outside it.
bool NearIcon(int j) {
    const float dx = g_mouseXf - kPowerUpIcons[j].x, dy = g_mouseYf - kPowerUpIcons[j].y;
    return dx * dx + dy * dy < 32.0f * 32.0f;
}

// Accepts a null cell and answers false for it, so callers can pass the result of Cell unchecked.
// A swap's first piece has to pass this test.
bool Qualifies(const CBoardCell* cell) {
    const CBoardPiece* p = cell && cell->m_playable ? cell->m_piece.get() : nullptr;
    return p && p->m_state == PIECE_IDLE && p->m_kind <= KIND_COLOUR_LIKE && !p->IsFrozenOrLocked();
}
} // namespace

// Runs only in frames where InputAllowed holds. The interface sees a press first, and the pieces
// get what it did not take.
void CPlayground::HandleInput(float dt) {
    (void)dt;
    UpdateTooltips();
    bool interfaceHit = false;
    if (g_leftButton == BUTTON_PRESSED) interfaceHit = PressOnInterface();
    // interfaceHit matters after a tool is used: the tool is already back to -1 by then, and
    // without the flag the same press would also select a piece.
    if (m_selectedTool == -1 && m_activeTool == -1 && !interfaceHit && MouseOnBoard()) {
        if (m_mode == MODE_SWAP) SwapInput();
        else ChainInput();
    }
    if (m_dragging && m_hintResult != 0) ClearHint();
}

void CPlayground::UpdateTooltips() {
    if (m_selectedTool != -1) {
        g_controlsManager.HideTooltip(false);
        return;
    }
    if (g_mouseX > 840 && g_mouseY > 325)
        for (int i = 0; i < POWER_UP_COUNT; ++i)
            if (NearIcon(i) && i < g_unlockedPowerUps) {
                // The string ids are taken in a row from the first, so they must stay consecutive
                // and in power-up order.
                g_controlsManager.ShowTooltip(STR_TIP_POWER_CLEAR + i, false);
                return;
            }
    struct Zone { int x, y, w, h, text; };
    static constexpr Zone zones[] = {{695, 0, 325, 70, STR_TIP_PROGRESS},
                                     {880, 75, 135, 135, STR_TIP_MAP},
                                     {0, 160, 25, 515, STR_TIP_CHARGE},
                                     {850, 560, 150, 75, STR_TIP_INVENTORY}};
    for (const Zone& z : zones)
        if (MouseInRect(z.x, z.y, z.w, z.h)) {
            g_controlsManager.ShowTooltip(z.text, false);
            return;
        }
    if (m_mouseCell.x == m_exitCell.x && m_mouseCell.y == m_exitCell.y) {
        if (const CBoardPiece* exit = PieceAt(m_exitCell.x, m_exitCell.y)) {
            // A variant of 0 shows the closed text whatever the percentage. Otherwise 79 percent
            // still shows the open text and 80 shows the ready one.
            g_controlsManager.ShowTooltip(exit->m_variant == 0 ? STR_TIP_EXIT_CLOSED : (m_percent < 80 ? STR_TIP_EXIT_OPEN : STR_TIP_EXIT_READY), true);
            return;
        }
    }
    g_controlsManager.HideTooltip(false);
}

// A press on the power-ups, the inventory, or the board with a tool chosen. True when the
// press belongs to the interface and must not reach the pieces.
bool CPlayground::PressOnInterface() {
    for (int j = 0; j < POWER_UP_COUNT; ++j) {
        if (!NearIcon(j)) continue;
        const float threshold = kChargeThresholds[m_mode == MODE_CHAIN ? 1 : 0][j];
        // A press on an undercharged icon is refused but still counts as taken, so it does not
        // fall through to the board.
        if (m_charge[static_cast<size_t>(j)] < threshold) {
            g_pSoundManager.Play(SND_REFUSE, 0);
            return true;
        }
        // Choosing a power-up lets go of the inventory slot. The item stays in it, and the use of
        // the power-up will not empty it.
        m_inventorySlot = -1;
        // A second press on the chosen icon puts the power-up back with its charge untouched.
        if (m_selectedTool == j) {
            m_selectedTool = -1;
            g_pSoundManager.Play(SND_PUT_BACK, 0);
            return true;
        }
        m_selectedTool = j;
        g_pSoundManager.Play(SND_CLICK, 0);
        ClearHint();
        ClearSelection(true);
        // The shuffle needs no target, so it is used on the press itself. The tool is reset here
        // because the code below that spends a tool on a cell is not reached.
        if (j == TOOL_SHUFFLE) {
            UseTool(TOOL_SHUFFLE, 0, 0);
            m_charge[3] = m_chargeShown[3] = 0;
            m_selectedTool = -1;
            g_pSoundManager.Play(SND_POWERUP, 0);
            g_pSoundManager.Play(SND_MAGIC, 0);
            g_controlsManager.HideTooltip(false);
        }
        return true;
    }
    if (MouseInRect(870, 588, 115, 36)) {
        // Putting an item back needs no refill, since a slot is emptied only when its item is
        // used. With a power-up chosen, a press here changes nothing but is still taken.
        if (m_selectedTool >= TOOL_EXIT_KEY) {
            m_selectedTool = -1;
            m_inventorySlot = -1;
            g_pSoundManager.Play(SND_PUT_BACK, 0);
        } else if (m_selectedTool == -1) {
            // Slots are 39 pixels wide: x = 908 gives slot 0, 909 gives slot 1 and 984 gives slot
            // 2. The range test below covers the rest.
            const int s = (g_mouseX - 870) / 39;
            if (s >= 0 && s < INVENTORY_SLOTS && s != m_inventorySlot) {
                // An empty slot is not chosen: it would hide the next item that lands in it.
                if (m_inventory[static_cast<size_t>(s)] == -1) {
                    g_pSoundManager.Play(SND_REFUSE, 0);
                } else {
                    m_selectedTool = m_inventory[static_cast<size_t>(s)];
                    m_inventorySlot = s;
                    g_pSoundManager.Play(SND_CLICK, 0);
                    ClearSelection(false);
                }
            }
        }
        return true;
    }
    // The top strip and the right side belong to the interface even where no control was hit. This
    // must come after the icon and inventory tests, which lie partly in that area.
    if (g_mouseY < 50 || g_mouseX > 855) return true;
    if (m_selectedTool == -1) return false;
    const CBoardCell* cell = MouseOnBoard() ? Cell(m_mouseCell.x, m_mouseCell.y) : nullptr;
    // The tool stays chosen after a refusal. Returning false does not let the press through,
    // because HandleInput also requires that no tool is selected.
    if (!cell || !cell->m_playable || !cell->m_piece || cell->m_piece->m_state != PIECE_IDLE) {
        g_pSoundManager.Play(SND_REFUSE, 0);
        return false;
    }
    const int tool = m_selectedTool;
    // A failed use leaves the tool, its charge and its slot as they were, so the player can aim
    // again.
    if (!UseTool(tool, m_mouseCell.x, m_mouseCell.y)) return false;
    // Tool numbers below POWER_UP_COUNT double as charge indices; inventory tools lie above them
    // and have no charge. The shown value is cleared too, so the gauge drops at once instead of
    // draining.
    if (tool < POWER_UP_COUNT) m_charge[static_cast<size_t>(tool)] = m_chargeShown[static_cast<size_t>(tool)] = 0;
    m_selectedTool = -1;
    m_toolSlot = -1;
    if (m_inventorySlot >= 0 && m_inventorySlot < INVENTORY_SLOTS) {
        // The slot is noted in m_toolSlot before m_inventorySlot is cleared, so the running tool
        // still has the place its item came from.
        m_toolSlot = m_inventorySlot;
        m_inventory[static_cast<size_t>(m_inventorySlot)] = -1;
        m_inventorySlot = -1;
    }
    return true;
}

// Torches stand in cells that are not playable, so lighting one does not compete with selecting a
// piece. Only state 0 can be lit, which keeps a second press from playing the sound again.
bool CPlayground::TorchRule() {
    CBoardCell* cell = Cell(m_mouseCell.x, m_mouseCell.y);
    if (!m_dark || !cell || cell->m_playable || cell->m_decoration != DECORATION_TORCH || cell->m_torchState != 0)
        return false;
    cell->m_torchState = 1;
    g_pSoundManager.Play(SND_BONUS, 0);
    return true;
}

// Appends without testing the capacity, so the caller must keep m_selectionCount below
// SELECTION_CAPACITY. The selection holds plain pointers; the cells own the pieces.
void CPlayground::SelectPiece(CBoardPiece* piece) {
    m_selection[static_cast<size_t>(m_selectionCount++)] = piece;
    piece->m_selected = 1;
    piece->m_selectTime = 0;
}

// A swap can be made with two presses or by holding the button and moving to a neighbour. Both
// ways fill m_selection, and the second entry triggers the swap in the same call.
void CPlayground::SwapInput() {
    CBoardCell* cell = Cell(m_mouseCell.x, m_mouseCell.y);
    CBoardPiece* here = cell && cell->m_playable ? cell->m_piece.get() : nullptr;
    if (g_leftButton == BUTTON_PRESSED) {
        TorchRule();
        if (m_selectionCount == 0) {
            if (Qualifies(cell)) {
                m_dragging = true;
                SelectPiece(here);
                g_pSoundManager.Play(SND_CLICK, 0);
            }
        } else if (m_selectionCount == 1 && Qualifies(cell)) {
            CBoardPiece* first = m_selection[0];
            // The second press completes a pair only for an adjacent piece of another kind. Any
            // other qualifying piece, the first one included, becomes the new first choice.
            if (here != first && AreAdjacent(first->m_cell.x, first->m_cell.y, m_mouseCell.x, m_mouseCell.y) &&
                here->m_kind != first->m_kind) {
                SelectPiece(here);
            } else {
                first->m_selected = 0;
                first->m_selectTime = 0;
                m_selectionCount = 0;
                SelectPiece(here);
            }
            g_pSoundManager.Play(SND_CLICK, 0);
        }
    } else if (g_leftButton == BUTTON_HELD && m_selectionCount == 1 && here && here->m_state == PIECE_IDLE &&
               here->m_kind <= KIND_JOKER && !here->IsFrozenOrLocked()) {
        CBoardPiece* first = m_selection[0];
        if (AreAdjacent(first->m_cell.x, first->m_cell.y, m_mouseCell.x, m_mouseCell.y) && here->m_kind != first->m_kind)
            SelectPiece(here);
    }
    if (m_selectionCount < 2) return;
    CBoardPiece* a = m_selection[0];
    CBoardPiece* b = m_selection[1];
    // The count is reset before the swap begins, so the next press starts a new pair. a and b were
    // read beforehand and stay usable.
    m_selectionCount = 0;
    m_dragging = false;
    AddEffect(EFFECT_SWAP, static_cast<float>(a->m_cell.x), static_cast<float>(a->m_cell.y), static_cast<float>(b->m_cell.x),
              static_cast<float>(b->m_cell.y), a->m_kind, b->m_kind, 0);
    for (CBoardPiece* p : {a, b}) {
        p->m_selected = 0;
        p->m_pulse = 0;
        // Leaving PIECE_IDLE keeps both pieces from being selected again while they swap.
        p->m_state = PIECE_SWAPPING;
    }
}

// m_chainState lasts between frames: -1 is at rest, 0 starts a chain, 1 extends it and 2 ends it.
// The button first picks the state, then one branch acts on it. A chain can be dragged, or opened
// with a click and closed with another.
void CPlayground::ChainInput() {
    if (g_leftButton == BUTTON_PRESSED) {
        TorchRule();
        m_moved = 0;
        // A press while a chain is open is the closing click; otherwise it begins a new chain.
        m_chainState = m_dragging ? 2 : 0;
    } else if (g_leftButton == BUTTON_HELD && m_dragging) {
        m_chainState = 1;
    } else if (g_leftButton == BUTTON_RELEASED && m_dragging) {
        const CBoardPiece* first = m_selectionCount > 0 ? m_selection[0] : nullptr;
        const bool onStart = first && first->m_cell.x == m_mouseCell.x && first->m_cell.y == m_mouseCell.y;
        // Released on the starting cell without having moved, the chain stays open in state 1. It
        // then follows the mouse with the button up until the next press.
        m_chainState = onStart && m_moved == 0 ? 1 : 2;
    }
    if (m_chainState == 0) {
        const CBoardCell* cell = Cell(m_mouseCell.x, m_mouseCell.y);
        CBoardPiece* p = cell && cell->m_playable ? cell->m_piece.get() : nullptr;
        // Unlike a swap, a chain also takes frozen and locked pieces. EndChain sends no charge orb
        // for those.
        if (p && p->m_state == PIECE_IDLE && p->m_kind <= KIND_JOKER) {
            m_selectionCount = 0;
            m_dragging = true;
            SelectPiece(p);
            g_pSoundManager.Play(SND_CLICK, 0);
            m_chainState = 1;   // the held frames extend it
        } else {
            m_chainState = -1;
        }
    } else if (m_chainState == 1 && m_selectionCount > 0) {
        CBoardPiece* last = m_selection[static_cast<size_t>(m_selectionCount - 1)];
        CPointXY at;
        // The kind of the last piece is passed, not that of the first, so a joker lets the chain
        // go on in another colour. With no match near the mouse, the chain stays as it is.
        if (!PickChainPiece(m_mouseCell.x, m_mouseCell.y, last->m_kind, &at)) return;
        CBoardPiece* c = PieceAt(at.x, at.y);
        if (!c->m_selected) {
            // Only a neighbour of the last piece may join. The capacity is tested here because
            // SelectPiece does not test it.
            if (AreAdjacent(last->m_cell.x, last->m_cell.y, at.x, at.y) && m_selectionCount < SELECTION_CAPACITY) {
                // The pitch rises with the length: the second piece joins at 1.05 and the third at
                // 1.10.
                g_pSoundManager.SetFrequency(SND_CHAIN_JOIN, 1.0f + static_cast<float>(m_selectionCount) / 20.0f);
                g_pSoundManager.Play(SND_CHAIN_JOIN, 0);
                SelectPiece(c);
                m_moved = 1;
            }
        } else {
            // Moving back over the chain shortens it: in A, B, C, D, returning to B drops C and D
            // and leaves a count of 2. The last piece is left out of the search, so resting on it
            // changes nothing.
            for (int i = 0; i < m_selectionCount - 1; ++i) {
                if (m_selection[static_cast<size_t>(i)] != c) continue;
                for (int k = i + 1; k < m_selectionCount; ++k) {
                    m_selection[static_cast<size_t>(k)]->m_selected = 0;
                    m_selection[static_cast<size_t>(k)]->m_selectTime = 0;
                }
                m_selectionCount = i + 1;
                m_moved = 1;
                break;
            }
        }
    } else if (m_chainState == 2) {
        EndChain();
    }
}

void CPlayground::EndChain() {
    m_dragging = false;
    m_chainState = -1;
    const int n = m_selectionCount;
    // One or two pieces make no chain: they are deselected without score, charge or effects.
    if (n < 3) {
        ClearSelection(false);
        return;
    }
    g_pSoundManager.Play(SND_STRIKE, 0);
    const int mode = m_mode == MODE_CHAIN ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        CBoardPiece* p = m_selection[static_cast<size_t>(i)];
        p->m_selected = 0;
        p->m_state = PIECE_MARKED;
        const int v = p->m_variant;
        // The variant is checked against POWER_UP_COUNT before it indexes the charge tables.
        // Locked power-ups and those already at their threshold get no orb.
        if (v < POWER_UP_COUNT && v < g_unlockedPowerUps && m_charge[static_cast<size_t>(v)] < kChargeThresholds[mode][v] &&
            !p->IsFrozenOrLocked()) {
            const plat::Vec2 centre{p->m_pos.x + 32, p->m_pos.y + 32};
            plat::Vec2 s;
            WorldToScreen(&s, &centre);
            AddEffect(EFFECT_CHARGE_ORB, s.x, s.y, kPowerUpIcons[v].x, kPowerUpIcons[v].y, v, 0, 0);
        }
    }
    const CBoardPiece& last = *m_selection[static_cast<size_t>(n - 1)];
    const int lx = last.m_cell.x, ly = last.m_cell.y;
    const float cx = last.m_pos.x + 32, cy = last.m_pos.y + 32;
    // The larger threshold is tested first, since a chain that reaches it also reaches the smaller
    // one. With 7 and 9, a chain of 8 gives the small blast and 9 the large one.
    if (n >= m_blastThresholds[1]) {
        Blast(lx, ly, BLAST_LARGE);
        m_shake = 16;
    } else if (n >= m_blastThresholds[0]) {
        Blast(lx, ly, BLAST_SMALL);
        g_particleManager.EmitExplosion(cx, cy, 0.7f, 0x20);
        m_shake = 8;
    }
    const int praise = n >= m_praiseThresholds[1] ? STR_PRAISE_SUPERB : (n >= m_praiseThresholds[0] ? STR_PRAISE_GREAT : -1);
    if (praise >= 0) {
        const std::u16string text = BoardStringText(praise);
        const plat::Vec2 pos{cx, cy + 10};
        g_particleManager.AddTextParticle(g_pFontOrange, text.c_str(), &pos, nullptr, nullptr, 1.2f, 1.0f, 0.1f, 0, 0, 0.2f,
                                          0, 0xFFFFFFFFu, 8);
    }
    // The camera target moves at most two cells per axis for each chain: from column 5, a chain
    // ending in column 11 moves it to 7.
    m_cameraTarget.x += std::clamp(lx - m_cameraTarget.x, -2, 2);
    m_cameraTarget.y += std::clamp(ly - m_cameraTarget.y, -2, 2);
    // The score grows with the square of the length: 3 pieces give 36 points, 6 give 144.
    const float points = 4.0f * static_cast<float>(n * n);
    AddScore(points);
    char16_t score[32];
    FormatW(score, 32, u"%d", static_cast<int>(points));
    const plat::Vec2 pos{cx, cy - 20}, vel{0, -40};
    g_particleManager.AddTextParticle(g_pFontMed, score, &pos, nullptr, &vel, 0.7f, 1.0f, -0.2f, 0, 0, 0.2f, 0, 0xFFFFFFFFu, 8);
    // Cleared last, because the loop and the reference to the last piece read the selection up to
    // here.
    m_selectionCount = 0;
}

// Looks at the mouse cell and its eight neighbours and picks the matching piece whose centre is
// nearest on screen, so a slightly missed cell still counts. On failure, out holds the given cell,
// so the caller must go by the result.
bool CPlayground::PickChainPiece(int x, int y, int kind, CPointXY* out) const {
    out->Set(x, y);
    // Distances are squared, so this limits the search to centres less than 100 pixels from the
    // mouse.
    float best = 10000.0f;
    bool found = false;
    const SCellWindow& w = m_viewWindow;
    for (int cx = x - 1; cx <= x + 1; ++cx)
        for (int cy = y - 1; cy <= y + 1; ++cy) {
            if (cx < w.x0 || cx > w.x1 || cy < w.y0 + 1 || cy > w.y1 - 1) continue;
            const CBoardCell* cell = Cell(cx, cy);
            const CBoardPiece* p = cell && cell->m_playable ? cell->m_piece.get() : nullptr;
            if (!p || p->m_state != PIECE_IDLE || p->m_kind > KIND_COLOUR_LIKE) continue;
            // A joker matches in both directions: it may follow any colour, and any colour may
            // follow it.
            if (p->m_kind != kind && p->m_kind != KIND_JOKER && kind != KIND_JOKER) continue;
            const plat::Vec2 centre{p->m_pos.x + m_halfCellF.x, p->m_pos.y + m_halfCellF.y};
            plat::Vec2 s;
            WorldToScreen(&s, &centre);
            const float d = (s.x - g_mouseXf) * (s.x - g_mouseXf) + (s.y - g_mouseYf) * (s.y - g_mouseYf);
            // The commas tie all three assignments to the one condition. On equal distances, the
            // piece found first stays.
            if (d < best) best = d, out->Set(cx, cy), found = true;
        }
    return found;
}
