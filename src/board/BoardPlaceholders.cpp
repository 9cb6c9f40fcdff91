// Board steps that later work fills in: the drawing of the board and of its effects, the
// player's input and the object hints. Each keeps its final name and signature and does
// nothing yet.
#include "board/BoardEffect.h"
#include "board/Playground.h"

void CPlayground::Render() {}

void CPlayground::DrawEffects(float time, int mask) { (void)time; (void)mask; }

void CPlayground::CheckObjectHint(CBoardPiece* piece, int x, int y) { (void)piece; (void)x; (void)y; }

void CPlayground::HandleInput(float dt) { (void)dt; }
