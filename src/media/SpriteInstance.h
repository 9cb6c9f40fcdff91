// The small value type that plays one animation of a collection at a position: its clock,
// its step and its colour. It holds no pointer, so the collection is passed to every call.
#pragma once
#include <cstdint>
#include "platform/GfxDevice.h"
#include "base/Geometry.h"

class SpriteCollection;

enum AnimState : int32_t {
    ANIM_STATE_NEW = 0,
    ANIM_STATE_RUNNING = 1,
    ANIM_STATE_STEPPED = 2,
    ANIM_STATE_FINISHED = 3,
    ANIM_STATE_LOOPED = 4,
};

class SpriteInstance {
public:
    SpriteInstance() = default;
    SpriteInstance(int anim, float x, float y);

    void Set(int anim, float x, float y, int frame, uint32_t colour);
    void SetInt(int anim, int x, int y, int frame, uint32_t colour);

    int Update(SpriteCollection* coll, float dt, bool applyMove);

    void Draw(SpriteCollection* coll) const;
    void DrawClipped(SpriteCollection* coll, const plat::RectI* clip) const;
    void DrawClippedXYWH(SpriteCollection* coll, const CRectXYWH* clip) const;
    // Repeats the current step over width x height; 0 or less means one tile in that direction.
    void DrawTiled(SpriteCollection* coll, int width, int height) const;

    int32_t anim = 0;
    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;          // seconds spent in the current step
    int32_t frame = 0;          // position in the animation's step list
    int32_t state = ANIM_STATE_NEW;
    uint32_t colour = 0xFFFFFFFFu;
};

// Embedded by the thousand in particles and controls, so it stays this small and pointer-free.
static_assert(sizeof(SpriteInstance) == 28);
