// The rules of the board: new piece colours, scores, runs of three, blasts, crates and
// obstacles next to a removal, and the colour table of a shuffle.
#include <algorithm>
#include <cmath>
#include "base/GameRand.h"
#include "base/LoadedAssets.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "base/WideFormat.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/StringsManager.h"

namespace {
// Compared with g_levelIndex in RandomPieceKind; below this index no joker is drawn.
constexpr int JOKER_FIRST_LEVEL = 6;
// Redraws of one entry stop here: with fewer than three colours a run may be unbreakable.
constexpr int MAX_REDRAWS = 64;

// Marked pieces still extend a run, so a piece already taken by one match can complete another
// that crosses it. The kinds must be equal, so a joker does not stand in for a colour here.
bool CanExtendRun(const CBoardPiece* p, int kind) {
    return p && p->m_kind == kind &&
           (p->m_state == PIECE_IDLE || p->m_state == PIECE_FALLING || p->m_state == PIECE_MARKED);
}
} // namespace

// The result is a kind, while colourIndex, which may be null, receives the position in m_kinds.
// For a joker both are KIND_JOKER, so a caller must not use that value as an index into m_kinds.
int CPlayground::RandomPieceKind(int x, int y, int* colourIndex, bool noJoker) {
    if (m_mode == MODE_CHAIN && g_levelIndex >= JOKER_FIRST_LEVEL) {
        // The draw happens whether or not a joker may come out, so the sequence stays the same.
        const int r = GameRand();
        // The remainders 0 to 5 pass, which is six out of a thousand.
        if (r % 1000 <= 5 && !noJoker) {
            if (colourIndex) *colourIndex = KIND_JOKER;
            return KIND_JOKER;
        }
    }
    // At least one colour is assumed, so the draw never has an empty range; a count of 0 yields
    // the first entry of m_kinds.
    const uint32_t n = static_cast<uint32_t>(std::max(m_colourCount, 1));
    int i = static_cast<int>(g_random.Random(n));
    // In swap mode a new piece must differ from the one beneath it, so the draw repeats until it
    // does. The test for more than one colour is what lets that loop end: with a single colour
    // equal to the piece below it would spin forever.
    if (m_mode == MODE_SWAP && n > 1) {
        const CBoardPiece* below = PieceAt(x, y + 1);
        if (below && below->m_kind <= KIND_JOKER)
            while (m_kinds[static_cast<size_t>(i)] == below->m_kind) i = static_cast<int>(g_random.Random(n));
    }
    if (colourIndex) *colourIndex = i;
    return m_kinds[static_cast<size_t>(i)];
}

// The score keeps its fraction and only the shown text is rounded down: adding 10.6 twice from 0
// shows 10, then 21. The total is put together for display, and g_totalScore itself stays
// unchanged.
void CPlayground::AddScore(float points) {
    m_levelScore += points;
    const int s = static_cast<int>(std::floor(m_levelScore));
    g_stringsManager.SetString(STR_LEVEL_SCORE, u"%d", s);
    g_stringsManager.SetString(STR_TOTAL_SCORE, u"%d", s + g_totalScore);
}

int CPlayground::CountTilesAround(int x, int y) const {
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const CBoardCell* cell = Cell(x + dx, y + dy);
            if (cell && cell->m_playable) sum += cell->m_layers;
        }
    }
    // Eight neighbours with one layer each give 0, so the result is the surplus over plain floor.
    // Holes and positions without a cell add nothing, so it can be negative: a corner with three
    // single-layer neighbours gives 3 - 8 = -5.
    return sum - 8;
}

bool CPlayground::AreAdjacent(int x1, int y1, int x2, int y2) {
    return (x1 == x2 && std::abs(y1 - y2) == 1) || (y1 == y2 && std::abs(x1 - x2) == 1);
}

// Measures the row and the column through the cell, marks each run of at least three and returns
// how many pieces were newly marked. With cascade set it awards the score; without it, it reports
// layered floor through tileUnder, sends out charge orbs and resets the combo.
int CPlayground::CheckMatchAt(int x, int y, bool* tileUnder, bool cascade) {
    if (tileUnder) *tileUnder = false;
    const CBoardPiece* centre = PieceAt(x, y);
    if (!centre || centre->m_kind > KIND_COLOUR_LIKE) return 0;
    const int k = centre->m_kind;

    // Both runs are measured before anything is marked, and the centre belongs to each, so a lone
    // piece has length 1 both ways.
    int left = x, right = x, top = y, bottom = y;
    while (CanExtendRun(PieceAt(left - 1, y), k)) --left;
    while (CanExtendRun(PieceAt(right + 1, y), k)) ++right;
    while (CanExtendRun(PieceAt(x, top - 1), k)) --top;
    while (CanExtendRun(PieceAt(x, bottom + 1), k)) ++bottom;

    int n = 0;
    auto take = [&](int cx, int cy) {
        CBoardPiece* p = PieceAt(cx, cy);
        // A piece already marked is not counted again. For a row and a column of three crossing at
        // the centre, the second run skips the centre and n ends at 5.
        if (!p || p->m_state == PIECE_MARKED) return;
        p->m_state = PIECE_MARKED;
        ++n;
        if (cascade) return;
        const CBoardCell& cell = *Cell(cx, cy);
        if (cell.m_layers > 1 && tileUnder) *tileUnder = true;
        const int v = p->m_variant;
        // The variant is compared with POWER_UP_COUNT before it indexes the charge and threshold
        // tables, so this order matters. A power-up that has reached its threshold sends no
        // further orb.
        if (v < POWER_UP_COUNT && v < g_unlockedPowerUps && !p->IsFrozenOrLocked() &&
            m_charge[static_cast<size_t>(v)] < kChargeThresholds[m_mode == MODE_CHAIN ? 1 : 0][v]) {
            const plat::Vec2 centrePos{p->m_pos.x + m_halfCellF.x, p->m_pos.y + m_halfCellF.y};
            plat::Vec2 screen;
            WorldToScreen(&screen, &centrePos);
            AddEffect(EFFECT_CHARGE_ORB, screen.x, screen.y, kPowerUpIcons[v].x, kPowerUpIcons[v].y, v, 0, 0);
        }
    };
    if (right - left + 1 >= 3)
        for (int cx = left; cx <= right; ++cx) take(cx, y);
    if (bottom - top + 1 >= 3)
        for (int cy = top; cy <= bottom; ++cy) take(x, cy);

    if (cascade && n >= 3) {
        // The size counts squared: three pieces at combo 0 give 45 + 10 = 55, and four at combo 1
        // give 80 + 20 = 100.
        const float p = 5.0f * static_cast<float>(n * n) + 10.0f * static_cast<float>(m_combo + 1);
        AddScore(p);
        char16_t text[64];
        FormatW(text, 64, u"%d", static_cast<int>(std::floor(p)));
        plat::Vec2 pos{static_cast<float>(x * BOARD_CELL_PIXELS + 32), static_cast<float>(y * BOARD_CELL_PIXELS + 12)};
        const plat::Vec2 velocity{0, -40};
        g_particleManager.AddTextParticle(g_pFontMed, text, &pos, nullptr, &velocity, 0.7f, 1.0f, -0.2f, 0, 0, 0.2f, 0,
                                          0xFFFFFFFFu, 8);
        if (m_combo > 0) {
            const std::u16string word = BoardStringText(STR_COMBO);
            FormatW(text, 64, u"%dX %s", m_combo + 1, word.c_str());
            pos.y -= 16;
            g_particleManager.AddTextParticle(g_pFontMed, text, &pos, nullptr, &velocity, 0.7f, 1.0f, -0.2f, 0, 0, 0.2f,
                                              0, 0xFFF6FF00u, 8);
        }
    }
    if (!cascade && n >= 3) m_combo = 0;
    return n;
}

void CPlayground::MarkPiece(CBoardPiece& piece, float timer) {
    piece.m_state = PIECE_MARKED;
    piece.m_timer = timer;
}

int CPlayground::Blast(int x, int y, int size) {
    const CBoardCell* centre = Cell(x, y);
    if (!centre || !centre->m_playable || !centre->m_piece) return 0;
    const bool large = size >= BLAST_LARGE;
    const CBoardPiece& c = *centre->m_piece;
    g_particleManager.EmitExplosion(c.m_pos.x + m_halfCellF.x, c.m_pos.y + m_halfCellF.y, large ? 2.0f : 1.5f, 32);
    g_pSoundManager.Play(SND_BOMB, 0);
    m_shake = large ? 16.0f : 8.0f;
    int count = 0;
    // A small blast uses the first BLAST_SMALL entries of the table the large one walks, so the
    // order of kBlastOffsets decides its shape.
    for (int i = 0; i < (large ? BLAST_LARGE : BLAST_SMALL); ++i) {
        CBoardPiece* p = PieceAt(x + kBlastOffsets[i].dx, y + kBlastOffsets[i].dy);
        // Only idle pieces are hit, so one already marked is neither counted twice nor given a new
        // timer.
        if (!p || p->m_kind >= 16 || p->m_state != PIECE_IDLE) continue;
        p->m_state = PIECE_MARKED;
        if (p->m_kind < KIND_COLOUR_COUNT && !p->m_frozen) p->m_flags |= PIECE_FLAG_FLY_OFF;
        if (p->m_special != SPECIAL_NONE) p->m_timer = 0.2f;
        // This comes after the special piece's delay and overrides it for a fixed crate.
        if (p->m_kind == KIND_FIXED_CRATE) p->m_timer = 0.001f;
        ++count;
    }
    return count;
}

// Marking takes a crate out of the idle state, so a crate beside two removed cells is counted by
// the first call only.
int CPlayground::BreakAdjacentCrates(int x, int y) {
    int count = 0;
    for (const SDirection& d : kDirections) {
        CBoardPiece* p = PieceAt(x + d.dx, y + d.dy);
        if (!p || p->m_state != PIECE_IDLE || (p->m_kind != KIND_CRATE && p->m_kind != KIND_FIXED_CRATE)) continue;
        MarkPiece(*p, 0.001f);
        ++count;
    }
    return count;
}

int CPlayground::RemoveAdjacentOfKind(int x, int y, int kind) {
    int count = 0;
    for (const SDirection& d : kDirections) {
        CBoardPiece* p = PieceAt(x + d.dx, y + d.dy);
        if (!p || p->m_state != PIECE_IDLE || p->m_kind != kind) continue;
        MarkPiece(*p, 0.01f);
        ++count;
    }
    return count;
}

void CPlayground::BuildShuffleTable() {
    const int n = std::max(m_colourCount, 1);
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            int& entry = m_shuffleTable[static_cast<size_t>(x)][static_cast<size_t>(y)];
            entry = GameRand() % n;
            const CBoardPiece* p = PieceAt(x, y);
            if (p && p->IsFrozenOrLocked()) entry = p->m_variant;
        }
    }
    auto at = [this](int x, int y) { return m_shuffleTable[static_cast<size_t>(x)][static_cast<size_t>(y)]; };
    // A redraw can complete a run through an entry that was already checked, so the table is
    // walked a second time.
    for (int pass = 0; pass < 2; ++pass) {
        // The outermost rows and columns are left out because each entry is compared with both of
        // its neighbours, which would lie outside the table there. A side shorter than three
        // leaves nothing to check.
        for (int y = m_height - 2; y >= 1; --y) {
            for (int x = 1; x < m_width - 1; ++x) {
                int& entry = m_shuffleTable[static_cast<size_t>(x)][static_cast<size_t>(y)];
                for (int draws = 0; draws < MAX_REDRAWS; ++draws) {
                    const bool row = at(x - 1, y) == entry && at(x + 1, y) == entry;
                    const bool column = at(x, y - 1) == entry && at(x, y + 1) == entry;
                    if (!row && !column) break;
                    entry = GameRand() % n;
                }
            }
        }
    }
}

// The hint and the player's selection share the m_selected flag, so a hinted piece that is also
// selected keeps it. The stored pointers are dereferenced, so this must run while the hinted
// pieces still exist.
void CPlayground::ClearHint() {
    m_noMoveTimer = 5.0f;
    m_hintResult = 0;
    const int length = std::clamp(m_hintLength, 0, HINT_PATH_CAPACITY);
    const int selected = std::clamp(m_selectionCount, 0, SELECTION_CAPACITY);
    for (int i = 0; i < length; ++i) {
        CBoardPiece* p = m_hintPath[static_cast<size_t>(i)];
        if (!p) continue;
        bool inSelection = false;
        for (int s = 0; s < selected && !inSelection; ++s) inSelection = m_selection[static_cast<size_t>(s)] == p;
        if (!inSelection) p->m_selected = 0;
    }
    m_hintLength = 0;
    m_hintAnim = 0;
}
