// One effect object of the board's effect list: a bolt, a charge orb, a swap, an item flying
// to the inventory, a camera travel, a floating text or a shuffle sweep.
#pragma once
#include <cstdint>
#include "base/Geometry.h"
#include "media/SpriteInstance.h"
#include "platform/GfxMath.h"

// The colour rgb at opacity alpha, clamped to 0..1 and truncated to a byte like every board colour.
uint32_t EffectColour(uint32_t rgb, float alpha);

enum : uint8_t { EFFECT_LAYER_BOARD = 1, EFFECT_LAYER_SCREEN = 2, EFFECT_LAYER_NONE = 4 };

class CBoardEffect {
public:
    int m_type = 0;
    int m_state = 0;
    plat::Vec2 m_pos;
    plat::Vec2 m_swing;
    plat::Vec2 m_start;
    plat::Vec2 m_target;
    CPointXY m_cell;
    float m_timer = 0;
    float m_duration = 0;
    float m_hold = 0;
    float m_angle = 0;
    int m_index = 0;
    int m_font = 0;
    SpriteInstance m_sprite;   // only its colour is used: the colour of a text
    uint8_t m_layers = EFFECT_LAYER_SCREEN;
};
