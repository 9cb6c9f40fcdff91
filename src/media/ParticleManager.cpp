// The particle pool: adding sprite and text particles, moving and fading them every frame,
// drawing them by layer mask, and the loading, release and device hooks of the pool.
#include "media/ParticleManager.h"
#include <algorithm>
#include <new>
#include "media/TexturedFont.h"
#include "platform/SpriteBatch.h"
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/WideText.h"

namespace {

constexpr unsigned kTextParticleFlags = TEXT_CENTER | TEXT_VCENTER;

plat::Vec2 OrZero(const plat::Vec2* v) { return v ? *v : plat::Vec2{}; }

// Our own identity rather than the shell's, which is only filled once the shell starts drawing.
const plat::Matrix& Identity() {
    static const plat::Matrix identity = [] {
        plat::Matrix m;
        plat::MatrixIdentity(&m);
        return m;
    }();
    return identity;
}

// The kinematics and the fade shared by both kinds of particle. The fade uses the age before
// this frame's step, so a particle is fully shown for its first frame unless it fades in.
template <typename P>
float Advance(P& p, float dt) {
    p.velocity.x += dt * p.acceleration.x;
    p.velocity.y += dt * p.acceleration.y;
    p.position.x += dt * p.velocity.x;
    p.position.y += dt * p.velocity.y;
    p.rotation += dt * p.rotationSpeed;
    p.scale += dt * p.scaleSpeed;
    float alpha = p.baseAlpha;
    if (p.fadeIn > p.age) alpha = alpha * p.age / p.fadeIn;
    const float left = p.lifetime - p.age;
    if (p.fadeOut > 0.0f && p.fadeOut > left) alpha = alpha * left / p.fadeOut;
    p.age += dt;
    return alpha;
}

template <typename P>
void SetParticleTransform(const P& p) {
    const plat::Vec2 centre{0.0f, 0.0f};
    plat::Matrix m;
    plat::MatrixAffineTransformation2D(&m, p.scale, &centre, p.rotation, &p.position);
    g_pSprite->SetTransform(m);
}

// Deleting the dead after the walk, in one stable pass, keeps the survivors in creation order
// just as removing them one by one would, without moving the tail once per removal.
template <typename P>
void DropDead(std::vector<std::unique_ptr<P>>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

} // namespace

uint32_t ParticleAlphaByte(float alpha) {
    const float product = alpha * 255.0f;
    // The byte is what the 32-bit truncation leaves; values outside that range (a broken dt)
    // would be undefined to convert, and 0 is as good a byte as any for them.
    if (!(product > -2147483648.0f && product < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(product)) & 0xFFu;
}

CParticleManager::CParticleManager() {
    for (ParticleTrail& trail : m_trails) trail.Reset();
}

CParticleManager::~CParticleManager() {
    RemoveAll();
    m_sprites.Release();
}

HRESULT CParticleManager::LoadXML(const char16_t* path) {
    m_trailTextureReported = false;
    return m_sprites.loadSpriteXML(path);
}

HRESULT CParticleManager::OnCreateDevice(plat::Device* device) {
    m_device = device;
    return m_sprites.OnCreateDevice(device);
}

HRESULT CParticleManager::OnResetDevice(plat::Device* device) {
    m_device = device;
    return m_sprites.OnResetDevice(device);
}

HRESULT CParticleManager::OnLostDevice() {
    m_device = nullptr;
    return m_sprites.OnLostDevice();
}

HRESULT CParticleManager::OnDestroyDevice() {
    m_device = nullptr;
    return m_sprites.OnDestroyDevice();
}

HRESULT CParticleManager::AddParticle(int anim, bool animated, int startFrame, const plat::Vec2* position,
                                      const plat::Vec2* acceleration, const plat::Vec2* velocity, float lifetime,
                                      float scale, float scaleSpeed, float rotation, float rotationSpeed,
                                      float fadeOut, float fadeIn, uint32_t colour, uint8_t mask) {
    try {
        auto p = std::make_unique<SpriteParticle>();
        p->position = OrZero(position);
        p->velocity = OrZero(velocity);
        p->acceleration = OrZero(acceleration);
        p->rotation = rotation;
        p->rotationSpeed = rotationSpeed;
        p->colour = colour;
        p->lifetime = lifetime;
        p->fadeOut = fadeOut;
        p->fadeIn = fadeIn;
        p->scale = scale;
        p->scaleSpeed = scaleSpeed;
        p->animated = animated ? 1 : 0;
        p->mask = mask;
        // White until the first update works out the faded colour.
        p->sprite.Set(anim, 0.0f, 0.0f, startFrame, 0xFFFFFFFFu);
        p->baseAlpha = static_cast<float>(colour >> 24) / 255.0f;
        m_spriteParticles.push_back(std::move(p));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

int CParticleManager::AddTextParticle(TexturedFont* font, const char16_t* text, const plat::Vec2* position,
                                      const plat::Vec2* acceleration, const plat::Vec2* velocity, float lifetime,
                                      float scale, float scaleSpeed, float rotation, float rotationSpeed,
                                      float fadeOut, float fadeIn, uint32_t colour, int mask) {
    try {
        auto p = std::make_unique<TextParticle>();
        p->position = OrZero(position);
        p->velocity = OrZero(velocity);
        p->acceleration = OrZero(acceleration);
        p->rotation = rotation;
        p->rotationSpeed = rotationSpeed;
        p->lifetime = lifetime;
        p->fadeOut = fadeOut;
        p->fadeIn = fadeIn;
        p->scale = scale;
        p->scaleSpeed = scaleSpeed;
        p->font = font;
        p->colour = colour;
        p->mask = mask;
        p->baseAlpha = static_cast<float>(colour >> 24) / 255.0f;
        const size_t length = WStrLen(text);
        if (length > 0) {
            p->text.text = std::make_unique<char16_t[]>(length + 1);
            std::copy(text, text + length, p->text.text.get());
            p->text.text[length] = 0;
            p->text.length = static_cast<int32_t>(length);
            g_stringsManager.ConvertToGlyphs(&p->text, nullptr);
        }
        m_textParticles.push_back(std::move(p));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return static_cast<int>(m_textParticles.size()) - 1;
}

void CParticleManager::Update(float dt) {
    bool removed = false;
    for (size_t i = m_spriteParticles.size(); i-- > 0;) {
        SpriteParticle& p = *m_spriteParticles[i];
        if (p.animated) p.sprite.Update(&m_sprites, dt, false);
        const float alpha = Advance(p, dt);
        p.sprite.colour = (ParticleAlphaByte(alpha) << 24) | (p.colour & 0x00FFFFFFu);
        if (p.lifetime <= p.age || p.sprite.state == ANIM_STATE_FINISHED) {
            m_spriteParticles[i].reset();
            removed = true;
        }
    }
    if (removed) DropDead(m_spriteParticles);

    removed = false;
    for (size_t i = m_textParticles.size(); i-- > 0;) {
        TextParticle& p = *m_textParticles[i];
        const float alpha = Advance(p, dt);
        p.colour = (ParticleAlphaByte(alpha) << 24) | (p.colour & 0x00FFFFFFu);
        if (p.lifetime <= p.age) {
            m_textParticles[i].reset();
            removed = true;
        }
    }
    if (removed) DropDead(m_textParticles);
}

void CParticleManager::RenderParticles(uint8_t mask, bool additive) {
    if (m_spriteParticles.empty()) return;
    if (additive) EnableAdditiveBlend(m_device);
    if (g_pSprite) {
        for (const auto& p : m_spriteParticles) {
            if ((p->mask & mask) == 0) continue;
            SetParticleTransform(*p);
            p->sprite.Draw(&m_sprites);
        }
        g_pSprite->SetTransform(Identity());
    }
    if (additive) DisableAdditiveBlend(m_device);
}

void CParticleManager::RenderTextParticles(uint8_t mask, bool additive) {
    bool switched = false;
    if (g_pSprite) {
        for (const auto& p : m_textParticles) {
            if ((static_cast<uint8_t>(p->mask & 0xFF) & mask) == 0) continue;
            if (additive && !switched) {
                EnableAdditiveBlend(m_device);
                switched = true;
            }
            SetParticleTransform(*p);
            if (p->font) p->font->DrawString(&p->text, 0, 0, kTextParticleFlags, p->colour);
        }
        g_pSprite->SetTransform(Identity());
    }
    if (switched) DisableAdditiveBlend(m_device);
}

void CParticleManager::RemoveAll() {
    m_spriteParticles.clear();
    m_spriteParticles.shrink_to_fit();
    m_textParticles.clear();
    m_textParticles.shrink_to_fit();
}

void CParticleManager::Release() {
    RemoveAll();
    m_sprites.Release();
}
