// What a target needs to draw what it loaded: the sprite tests' headless batch (a device without
// GL: draws are queued and flushed away, nothing is rendered) and a walk over every step.
#pragma once
#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"

namespace fuzz {

// The sprite tests' headless batch; Discard drops what a frame queued.
class HeadlessDrawing : public spritetest::HeadlessBatch {
public:
    void Discard() { g_pSprite->Flush(); }
};

// Every step of every animation: its box, its hit points and its modules drawn.
inline void DrawEveryStep(const SpriteCollection& sprites) {
    for (int anim = 0; anim < static_cast<int>(sprites.m_animations.size()); ++anim) {
        for (int frame = 0; frame < sprites.GetFrameCount(anim); ++frame) {
            sprites.GetFrameRect(anim, frame);
            if (const AnimationFrame* step = sprites.FindStep(anim, frame)) {
                for (int p = 0; p < step->hitPointCount; ++p) sprites.GetHitPoint(anim, frame, p);
                sprites.DrawStep(*step, 10.0f, 20.0f, 0xFFFFFFFFu);
            }
        }
        if (g_pSprite) g_pSprite->Flush();
    }
}

} // namespace fuzz
