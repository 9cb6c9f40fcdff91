// Board steps that later work fills in: the frame update, the drawing of the board and of its
// effects, and the object hints. Each keeps its final name and signature and does
// nothing yet.
#include "board/BoardEffect.h"
#include "board/Playground.h"

void CPlayground::FrameMove(float dt, float time) { (void)dt; (void)time; }

void CPlayground::Render() {}

void CPlayground::DrawEffects(float time, int mask) { (void)time; (void)mask; }

void CPlayground::CheckObjectHint(CBoardPiece* piece, int x, int y) { (void)piece; (void)x; (void)y; }
