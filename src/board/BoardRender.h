// What the board's drawing shares between its files: the shine batch, the frame draws with a
// scale and a turn, and the checks of the board's art against what the drawing indexes.
#pragma once
#include <array>
#include <cstdint>
#include "base/Geometry.h"
#include "media/SpriteCollection.h"

struct SBoardBounds;
struct SCellWindow;

// One vertex of the shine batch: a screen position and two texture coordinate pairs (32 bytes).
struct SShineVertex {
    float x, y, z, rhw;
    float u0, v0, u1, v1;
};
static_assert(sizeof(SShineVertex) == 32);

constexpr int SHINE_BATCH_SLOTS = 1506;
constexpr int SHINE_BATCH_LIMIT = 1500;
constexpr float SHINE_TEXTURE_SIZE = 512.0f;

struct SShineBatch {
    std::array<SShineVertex, SHINE_BATCH_SLOTS> vertices{};
    int count = 0;
};
extern SShineBatch g_shineBatch;

// Appends one quad: screen rectangle in pixels, the two texture rectangles in texels of a
// 512 x 512 texture, each as left, top, right, bottom. False when the batch is full.
bool AddBatchQuad(const int* screen, const int* texture1, const int* texture2);

// White at opacity a (clamped to 0..1, truncated to a byte).
uint32_t BoardWhite(float a);
// A frame drawn through the sprite batch's transform (scale, turn in radians, position); the
// transform is the identity again afterwards.
void DrawFrameTransformed(SpriteCollection* coll, int anim, int frame, float x, float y, float scale,
                          float rotation, uint32_t colour);
// Logs once per loaded collection when it has fewer animations or frames than `need` lists
// (the number of frames each animation must have); the missing ones then draw nothing.
void CheckArtOnce(const SpriteCollection& coll, const char* name, const int* need, int animations);

// Where the minimap puts the board: its scale and translation, and the view rectangle in
// screen pixels (scale 0 for a board without playable cells).
struct SMinimapPlacement {
    float scale = 0, tx = 0, ty = 0;
    CRectXYWH view{};
};
SMinimapPlacement MinimapPlacement(const SBoardBounds& bounds, const SCellWindow& view);
