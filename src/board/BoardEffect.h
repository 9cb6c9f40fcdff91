// One effect object of the board's effect list (bolts, orbs, swaps, item flights, camera
// travels, floating texts, shuffle sweeps).
#pragma once
#include "base/Geometry.h"
#include "platform/GfxMath.h"

// Only the type is kept so far; the flights and their arrival rules come with the effects.
class CBoardEffect {
public:
    int m_type = 0;
    int m_state = 0;
    plat::Vec2 m_pos;
    plat::Vec2 m_start;
    plat::Vec2 m_target;
    CPointXY m_cell;
};
