// Board steps that later work fills in: the drawing of the board's effects. Each
// keeps its final name and signature and does nothing yet.
#include "board/BoardEffect.h"
#include "board/Playground.h"

void CPlayground::DrawEffects(float time, int mask) { (void)time; (void)mask; }
