// The particle pool shared by every screen: sprite particles cut from the particle sprite
// collection, floating text particles, the ribbon trails and the fixed preset effects.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "media/ParticleTrail.h"
#include "media/SpriteCollection.h"
#include "media/SpriteInstance.h"
#include "media/StringsManager.h"
#include "platform/GfxDevice.h"
#include "platform/GfxMath.h"
#include "platform/Result.h"

class TexturedFont;

struct SpriteParticle {
    plat::Vec2 position;                      // screen pixels: the anchor of the drawn frame
    plat::Vec2 velocity;                      // pixels per second
    float rotation = 0.0f;                    // radians about the anchor
    float rotationSpeed = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;            // creation colour; its alpha is the base alpha
    float lifetime = 2.0f;
    float fadeOut = 0.0f;                     // seconds before the end; 0 = none
    float fadeIn = 0.0f;                      // seconds from the start; 0 = none
    plat::Vec2 acceleration{0.0f, 1000.0f};
    float scale = 1.0f;
    float scaleSpeed = 0.0f;
    uint8_t animated = 0;
    uint8_t mask = 1;
    SpriteInstance sprite;                    // at (0, 0); its colour is the drawing colour
    float age = 0.0f;
    float baseAlpha = 1.0f;
};

struct TextParticle {
    plat::Vec2 position;
    plat::Vec2 velocity;
    float rotation = 0.0f;
    float rotationSpeed = 0.0f;
    float lifetime = 2.0f;
    float fadeOut = 0.0f;
    float fadeIn = 0.0f;
    plat::Vec2 acceleration{0.0f, 1000.0f};
    float scale = 1.0f;
    float scaleSpeed = 0.0f;
    StringEntry text;                         // an owned copy with its glyphs
    TexturedFont* font = nullptr;             // not owned
    uint32_t colour = 0xFFFFFFFFu;            // the drawing colour
    int mask = 1;                             // only the low byte is tested
    float age = 0.0f;
    float baseAlpha = 1.0f;
};

// Alpha 0..1 as the byte of a colour: the low byte of trunc(alpha x 255).
uint32_t ParticleAlphaByte(float alpha);

class CParticleManager {
public:
    CParticleManager();
    ~CParticleManager();
    CParticleManager(const CParticleManager&) = delete;
    CParticleManager& operator=(const CParticleManager&) = delete;

    HRESULT LoadXML(const char16_t* path);

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();

    // Null vectors stand for (0, 0); a null acceleration is none, not gravity.
    HRESULT AddParticle(int anim, bool animated, int startFrame, const plat::Vec2* position,
                        const plat::Vec2* acceleration, const plat::Vec2* velocity, float lifetime, float scale,
                        float scaleSpeed, float rotation, float rotationSpeed, float fadeOut, float fadeIn,
                        uint32_t colour, uint8_t mask);
    // Returns the index of the new text particle, or a negative result code.
    int AddTextParticle(TexturedFont* font, const char16_t* text, const plat::Vec2* position,
                        const plat::Vec2* acceleration, const plat::Vec2* velocity, float lifetime, float scale,
                        float scaleSpeed, float rotation, float rotationSpeed, float fadeOut, float fadeIn,
                        uint32_t colour, int mask);

    void Update(float dt);
    // Between the sprite batch's Begin and End.
    void RenderParticles(uint8_t mask, bool additive);
    void RenderTextParticles(uint8_t mask, bool additive);
    // Every sprite and text particle; the trails stay.
    void RemoveAll();
    void Release();

    // Trails.
    int StartTrail(int column, float speed, float fadeRate);
    void UpdateTrail(int slot, float x, float y, float width);
    void UpdateTrails(float dt);
    void RenderTrails();

    // Presets.
    void EmitBurst(float x, float y, uint32_t colour, uint8_t mask);
    void EmitSizedBurst(float x, float y, float size, uint32_t colour, uint8_t mask);
    void EmitFlash(float x, float y, uint32_t colour, float size, uint8_t mask);
    void EmitRing(float x, float y, uint32_t colour, float radius, int count, uint8_t mask);
    void EmitExplosion(float x, float y, float size, uint8_t mask);
    void EmitPuff(float x, float y, uint8_t mask);
    void EmitSplinters(float x, float y, uint8_t mask);
    void EmitColourBurst(float x, float y, uint8_t mask);
    void EmitSwirl(float x, float y, uint32_t colour, uint8_t mask);

    plat::Device* m_device = nullptr;                        // not owned
    std::vector<std::unique_ptr<SpriteParticle>> m_spriteParticles;   // creation order
    std::vector<std::unique_ptr<TextParticle>> m_textParticles;
    SpriteCollection m_sprites;
    std::array<ParticleTrail, TRAIL_COUNT> m_trails;

private:
    bool m_trailTextureReported = false;     // the missing trail texture is logged once
};

extern CParticleManager g_particleManager;
