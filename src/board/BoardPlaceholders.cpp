// Board steps that later work fills in: the drawing of the board. It keeps its final name and
// signature and does nothing yet.
#include "board/Playground.h"

void CPlayground::Render() {}
