// The records of a board: piece kinds, states, flags and phases, and the cell and piece records
// the grid is made of.
#pragma once
#include <cstdint>
#include <memory>
#include "base/Geometry.h"
#include "platform/GfxMath.h"

enum : int { MODE_SWAP = 0, MODE_CHAIN = 1 };

enum : int { PHASE_APPEAR = 0, PHASE_PLAY = 1, PHASE_WON = 2, PHASE_RESULTS = 3 };

// Piece kinds. 0..9 are the ten colours; 14, 16 and 25 are never made.
enum : int {
    KIND_COLOUR_COUNT = 10,
    KIND_JOKER = 10,
    KIND_COLOUR_LIKE = 11,          // made by nothing; the passes treat it as a colour
    KIND_CRATE = 12,
    KIND_STONE = 13,
    KIND_FIXED_CRATE = 15,
    KIND_PORTAL = 17,
    KIND_ZOOM_OUT = 18,
    KIND_EXIT_KEY = 19,
    KIND_ITEM_A = 20,
    KIND_ITEM_B = 21,
    KIND_ITEM_C = 22,
    KIND_TREASURE = 23,
    KIND_EXIT = 24,
    KIND_OBSTACLE_A = 26,
    KIND_OBSTACLE_B = 27,
    KIND_OBSTACLE_C = 28,
    KIND_PLACEHOLDER = 29,
};

enum : int {
    PIECE_IDLE = 0,
    PIECE_FALLING = 1,
    PIECE_MARKED = 2,
    PIECE_VANISHING = 3,
    PIECE_RECOLOURING = 4,
    PIECE_SWAPPING = 6,
};

enum : uint8_t {
    PIECE_FLAG_BOLT_TARGET = 1,
    PIECE_FLAG_CLEAR_ALL_LAYERS = 2,
    PIECE_FLAG_CHECK_ON_LANDING = 4,
    PIECE_FLAG_FLY_OFF = 8,
    PIECE_FLAG_OUT_OF_VIEW = 16,
    PIECE_FLAG_TO_BOMB = 32,
    PIECE_FLAG_TO_LIGHTNING = 64,
};

enum : int { SPECIAL_NONE = 0, SPECIAL_BOMB = 1, SPECIAL_LIGHTNING = 2 };

constexpr uint8_t DECORATION_NONE = 255;
constexpr uint8_t DECORATION_TORCH = 18;
constexpr uint8_t DECORATION_OBJECT = 4;   // the object's own cell in its 3 x 3 frame

struct CBoardPiece {
    int m_kind = 0;
    int m_state = PIECE_IDLE;
    uint8_t m_selected = 0;
    float m_pulse = 0;
    float m_selectTime = 0;
    uint8_t m_flags = 0;
    float m_speed = 0;
    plat::Vec2 m_pos;
    plat::Vec2 m_target;
    plat::Vec2 m_offset;
    CPointXY m_cell;
    float m_timer = 0;
    float m_alpha = 1;
    float m_scale = 1;
    uint8_t m_locks = 0;
    uint8_t m_frozen = 0;
    int m_variant = 0;
    float m_jokerCycle = 0;
    CPointXY m_portalTarget;
    int m_special = SPECIAL_NONE;
    float m_shineDelay = 0;

    bool IsColourLike() const { return m_kind <= KIND_COLOUR_LIKE; }
    // Obstacles and anything locked hold up the pieces below them.
    bool IsBlocker() const { return m_kind >= KIND_OBSTACLE_A || m_locks > 0; }
    bool IsFramedObject() const { return m_kind >= KIND_PORTAL && m_kind <= KIND_EXIT; }
    bool IsFrozenOrLocked() const { return m_frozen != 0 || m_locks != 0; }
};

struct CBoardCell {
    std::unique_ptr<CBoardPiece> m_piece;
    uint8_t m_layers = 0;          // 0 hole, 1 plain floor, n >= 2 a tile with n - 1 layers left
    uint8_t m_playable = 0;
    uint8_t m_decoration = DECORATION_NONE;
    float m_glow = 0;
    uint8_t m_torchState = 0;      // 0 unlit, 1 lighting, 2 lit
    uint8_t m_holeImage = 0;
    uint8_t m_holeEdges = 0;
};

// The four directions the searches try, in their order; the opposite of i is (i + 2) % 4.
struct SDirection { int dx, dy; };
inline constexpr SDirection kDirections[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
