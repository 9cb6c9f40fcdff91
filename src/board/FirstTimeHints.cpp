// The first-time hints on board objects: once per profile, the first kind of piece the player
// has not been told about gets a hint box with an arrow, when it is well inside the screen.
#include <cmath>
#include "base/SaveData.h"
#include "board/Playground.h"
#include "ui/ControlsManager.h"

namespace {
// Matches one board piece against a fixed table of hints and shows the first row whose save word
// is still zero and whose test accepts the piece. CheckObjectHint leaves early while another hint
// is up, input is captured or the camera moves fast. A shown hint sets its save word, which is
// what keeps it from coming back.
struct ObjectHint {
    int word;
    int text;
    bool (*applies)(const CBoardPiece&);
};

// In the order they are tried.
constexpr ObjectHint kObjectHints[] = {
    {56, 188, [](const CBoardPiece& p) { return p.m_frozen != 0; }},
    {57, 193, [](const CBoardPiece& p) { return p.m_kind == KIND_ITEM_B; }},
    {71, 196, [](const CBoardPiece& p) { return p.m_kind == KIND_TREASURE; }},
    {72, 197, [](const CBoardPiece& p) { return p.m_kind == KIND_JOKER; }},
    {58, 192, [](const CBoardPiece& p) { return p.m_kind == KIND_ITEM_A; }},
    {73, 204, [](const CBoardPiece& p) { return p.m_kind == KIND_OBSTACLE_A; }},
    {61, 191, [](const CBoardPiece& p) { return p.m_kind == KIND_PORTAL; }},
    {59, 194, [](const CBoardPiece& p) { return p.m_kind == KIND_ITEM_C; }},
    {62, 190, [](const CBoardPiece& p) { return p.m_kind == KIND_ZOOM_OUT; }},
    {63, 189, [](const CBoardPiece& p) { return p.m_kind == KIND_EXIT; }},
    {55, 187, [](const CBoardPiece& p) { return p.m_locks > 0 && p.m_kind <= KIND_JOKER; }},
    {53, 185, [](const CBoardPiece& p) { return p.m_kind == KIND_CRATE || p.m_kind == KIND_FIXED_CRATE; }},
    {54, 186, [](const CBoardPiece& p) { return p.m_kind == KIND_STONE; }},
};
} // namespace

void CPlayground::CheckObjectHint(CBoardPiece* piece, int x, int y) {
    if (!piece || g_controlsManager.m_hintState != 0 || g_controlsManager.m_inputCaptured) return;
    if (std::hypot(m_cameraVel.x, m_cameraVel.y) > 100.0f) return;
    for (const ObjectHint& hint : kObjectHints) {
        // A row already told does not end the search: a frozen treasure first gives text 188, and
        // on a later call text 196.
        if (g_saveData.Word(hint.word) != 0 || !hint.applies(*piece)) continue;
        const SCellWindow& w = m_viewWindow;
        // With x0 = 0 and x1 = 18, x must lie from 3 to 15. The limits do not depend on the row,
        // so failing them ends the search.
        if (!(w.x0 + 2 < x && x < w.x1 - 2 && w.y0 + 2 < y && y < w.y1 - 3)) return;
        ClearHint();
        ClearSelection(false);
        const plat::Vec2 top{piece->m_pos.x + 32, piece->m_pos.y};
        plat::Vec2 s;
        WorldToScreen(&s, &top);
        const float arrow[4] = {s.x, s.y, s.x, s.y - 20};
        // The word is written after ShowHint accepts, so a refused hint stays due.
        if (g_controlsManager.ShowHint(hint.text, nullptr, arrow, true, 0)) g_saveData.Word(hint.word) = 1;
        return;
    }
}
