// The first-time hints on board objects: once per profile, the first kind of piece the player
// has not been told about gets a hint box with an arrow, when it is well inside the screen.
#include <cmath>
#include "base/SaveData.h"
#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "ui/ControlsManager.h"

namespace {
// Ties a save word, nonzero once the hint has been shown, to its text and to the test that picks
// out the pieces it is about.
struct ObjectHint {
    int word;
    int text;
    bool (*applies)(const CBoardPiece&);
};

// In the order they are tried.
constexpr ObjectHint kObjectHints[] = {
    {WORD_HINT_FROZEN, STR_HINT_FROZEN, [](const CBoardPiece& p) { return p.m_frozen != 0; }},
    {WORD_HINT_ITEM_B, STR_HINT_ITEM_B, [](const CBoardPiece& p) { return p.m_kind == KIND_ITEM_B; }},
    {WORD_HINT_TREASURE, STR_HINT_TREASURE, [](const CBoardPiece& p) { return p.m_kind == KIND_TREASURE; }},
    {WORD_HINT_JOKER, STR_HINT_JOKER, [](const CBoardPiece& p) { return p.m_kind == KIND_JOKER; }},
    {WORD_HINT_ITEM_A, STR_HINT_ITEM_A, [](const CBoardPiece& p) { return p.m_kind == KIND_ITEM_A; }},
    {WORD_HINT_OBSTACLE_A, STR_HINT_OBSTACLE_A, [](const CBoardPiece& p) { return p.m_kind == KIND_OBSTACLE_A; }},
    {WORD_HINT_PORTAL, STR_HINT_PORTAL, [](const CBoardPiece& p) { return p.m_kind == KIND_PORTAL; }},
    {WORD_HINT_ITEM_C, STR_HINT_ITEM_C, [](const CBoardPiece& p) { return p.m_kind == KIND_ITEM_C; }},
    {WORD_HINT_ZOOM_OUT, STR_HINT_ZOOM_OUT, [](const CBoardPiece& p) { return p.m_kind == KIND_ZOOM_OUT; }},
    {WORD_HINT_EXIT, STR_HINT_EXIT, [](const CBoardPiece& p) { return p.m_kind == KIND_EXIT; }},
    {WORD_HINT_LOCKED, STR_HINT_LOCKED, [](const CBoardPiece& p) { return p.m_locks > 0 && p.m_kind <= KIND_JOKER; }},
    {WORD_HINT_CRATE, STR_HINT_CRATE, [](const CBoardPiece& p) { return p.m_kind == KIND_CRATE || p.m_kind == KIND_FIXED_CRATE; }},
    {WORD_HINT_STONE, STR_HINT_STONE, [](const CBoardPiece& p) { return p.m_kind == KIND_STONE; }},
};
} // namespace

// PieceSteps calls this for piece after piece while the hint timer is not running. The first
// unseen entry that applies wins: a frozen joker gets the frozen hint first, and the joker hint
// has to wait for a later call.
void CPlayground::CheckObjectHint(CBoardPiece* piece, int x, int y) {
    if (!piece || g_controlsManager.m_hintState != 0 || g_controlsManager.m_inputCaptured) return;
    // Holds hints back while the camera moves fast, as the arrow is placed from where the piece is
    // on the screen now.
    if (std::hypot(m_cameraVel.x, m_cameraVel.y) > 100.0f) return;
    for (const ObjectHint& hint : kObjectHints) {
        if (g_saveData.Word(hint.word) != 0 || !hint.applies(*piece)) continue;
        const SCellWindow& w = m_viewWindow;
        // Returns without touching the save word, so the hint can still come once such a piece is
        // further in. For a window of columns 0 to 12 and rows 0 to 10 this admits columns 3 to 9
        // and rows 3 to 6.
        if (!(w.x0 + 2 < x && x < w.x1 - 2 && w.y0 + 2 < y && y < w.y1 - 3)) return;
        ClearHint();
        ClearSelection(false);
        // The middle of the piece's top edge, so that the arrow does not cover the piece.
        const plat::Vec2 top{piece->m_pos.x + 32, piece->m_pos.y};
        plat::Vec2 s;
        WorldToScreen(&s, &top);
        const float arrow[4] = {s.x, s.y, s.x, s.y - 20};
        // The word is set only when ShowHint accepts; after a refusal the hint stays due.
        if (g_controlsManager.ShowHint(hint.text, nullptr, arrow, true, 0)) g_saveData.Word(hint.word) = 1;
        return;
    }
}
