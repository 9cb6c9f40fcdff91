// Board steps that later work fills in: the frame update, the drawing, the effect list, the tools
// and the object hints. Each keeps its final name and signature and does nothing yet.
#include "board/BoardEffect.h"
#include "board/Playground.h"

void CPlayground::FrameMove(float dt, float time) { (void)dt; (void)time; }

void CPlayground::Render() {}

int CPlayground::AddEffect(int type, float x0, float y0, float x1, float y1, int a, int b, int c) {
    (void)type; (void)x0; (void)y0; (void)x1; (void)y1; (void)a; (void)b; (void)c;
    return 0;
}

int CPlayground::AddFloatingText(int type, float x, float y, int stringIndex, int fontIndex, float scale, float hold,
                                 uint32_t colour) {
    (void)type; (void)x; (void)y; (void)stringIndex; (void)fontIndex; (void)scale; (void)hold; (void)colour;
    return 0;
}

void CPlayground::UpdateEffects(float dt, float time) { (void)dt; (void)time; }

void CPlayground::DrawEffects(float time, int mask) { (void)time; (void)mask; }

void CPlayground::FreeEffects() { m_effects.clear(); }

int CPlayground::FreeInventorySlot() { return 0; }

bool CPlayground::UseTool(int tool, int x, int y) {
    (void)tool; (void)x; (void)y;
    return false;
}

void CPlayground::CheckObjectHint(CBoardPiece* piece, int x, int y) { (void)piece; (void)x; (void)y; }
