// A device without GL and the shared sprite batch over it, so that a target can draw what it
// loaded: draws are queued and flushed away, nothing is rendered.
#pragma once
#include "media/SpriteCollection.h"
#include "platform/GfxDevice.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"

namespace fuzz {

class HeadlessDrawing {
public:
    HeadlessDrawing() : m_batch(&m_device) {
        g_pSprite = &m_batch;
        m_batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    }
    ~HeadlessDrawing() {
        m_batch.End();
        g_pSprite = nullptr;
    }
    HeadlessDrawing(const HeadlessDrawing&) = delete;
    HeadlessDrawing& operator=(const HeadlessDrawing&) = delete;
    plat::Device* Device() { return &m_device; }
    void Discard() { m_batch.Flush(); }

private:
    plat::Device m_device;
    plat::SpriteBatch m_batch;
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
