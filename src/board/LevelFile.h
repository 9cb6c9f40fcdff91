// The level file ".grd": a 15-byte header and one variable-length record per cell, read into a
// plain record with every range the board and its art rely on checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t LEVEL_HEADER_BYTES = 15;
constexpr int LEVEL_MAX_SIDE = 64;        // cells per side; the generated levels stay under 32
constexpr int LEVEL_MAX_LAYERS = 5;       // tile art has frames for layers 1..5 (four to clear)
constexpr int LEVEL_MAX_HOLE_IMAGE = 15;  // frames 16..19 of the hole art are its edges
constexpr int LEVEL_MAX_HOLE_EDGES = 15;
constexpr int LEVEL_MAX_TORCHES = 30;
constexpr size_t LEVEL_MAX_BYTES = LEVEL_HEADER_BYTES + size_t(LEVEL_MAX_SIDE) * LEVEL_MAX_SIDE * 6;

enum : uint8_t {
    CELL_COLOUR = 0,
    CELL_CRATE = 1,
    CELL_FIXED_CRATE = 2,
    CELL_OBSTACLE_A = 3,
    CELL_FROZEN = 4,
    CELL_LOCKED = 5,
    CELL_STONE = 6,
    CELL_PORTAL = 7,
    CELL_TREASURE = 8,
    CELL_ITEM_A = 9,
    CELL_ITEM_B = 10,
    CELL_ITEM_C = 11,
    CELL_OBSTACLE_B = 12,
    CELL_OBSTACLE_C = 13,
    CELL_ZOOM_OUT = 14,
};

struct SLevelCell {
    uint8_t layers = 1;          // 0 a hole
    uint8_t code = CELL_COLOUR;  // cells only
    uint16_t portalX = 0;        // portal target, file coordinates (code 7 only)
    uint16_t portalY = 0;
    uint8_t holeImage = 0;       // holes only
    uint8_t holeEdges = 0;
    uint8_t decoration = 255;    // 255 none, 18 torch, 0 the torch-state image, d animation d
};

struct SLevelFile {
    int width = 0;               // W = A * C
    int height = 0;              // H = B * D
    int startX = 0, startY = 0;  // file coordinates (grid = +1)
    int exitX = 0, exitY = 0;
    std::vector<SLevelCell> cells; // row by row from the top, W * H

    SLevelCell& At(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const SLevelCell& At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

// Layers a code forces, whatever the file says: the objects that go to the inventory or
// travel stand on plain floor.
int ForcedLayers(const SLevelCell& cell);
bool IsTorch(const SLevelCell& cell);

// Reads the bytes of a level file. False with a message naming the field when the file is
// short, longer than its records, or holds a value outside what the board and its art accept.
bool ParseLevelFile(const uint8_t* data, size_t size, SLevelFile& out, std::string& error);
// The bytes of a level file (width factor W, height factor H, both other factors 1).
std::vector<uint8_t> EncodeLevelFile(const SLevelFile& level);
