// The hidden-object search: the chapter's picture with its hidden objects (the hit points of
// the picture's frame), asked for one at a time in a shuffled order; a press on the asked-for
// object sends a copy flying into the tray, and a full tray wins. The preview in the lower left
// shows the object to find, cut from the picture through a round mask.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/Ease.h"
#include "base/ErrorLog.h"
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/TickTable.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "media/ParticleManager.h"
#include "media/SpriteInstance.h"
#include "screens/Back.h"
#include "screens/MiniGames.h"
#include "ui/ControlsManager.h"

namespace {

// Must match the size of m_objectOrder in CBack, which is filled up to this count.
constexpr int MAX_HIDDEN_OBJECTS = 50;
constexpr float FIND_RADIUS = 64.0f;
constexpr float FLIGHT_SPEED = 450.0f;    // pixels per second beyond the one-second minimum
constexpr uint32_t EMPTY_SLOT_COLOUR = 0xA88CA8A8u;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// The result can reach 1 itself, since the divisor is the maximum and not one more.
float RandomUnit() { return static_cast<float>(GameRand()) / static_cast<float>(GAME_RAND_MAX); }
float RandomIn(float a, float b) { return a + (b - a) * RandomUnit(); }

int HiddenObjectCount(const SpriteCollection& picture) {
    const AnimationFrame* step = picture.FindStep(PICTURE_ANIM, 0);
    return step ? step->hitPointCount : 0;
}

// The vertex of the preview: screen position and two sets of texture coordinates.
struct PreviewVertex {
    float x, y, z, rhw;
    float u0, v0, u1, v1;
};
// Four floats of position and two pairs of texture coordinates, 8 x 4 bytes, laid out as
// FVF_XYZRHW with FVF_TEX2 expects. The size is also the stride of the draw call, so a new field
// would need a new vertex format.
static_assert(sizeof(PreviewVertex) == 32);

} // namespace

// Reads m_sprites and m_chapter, so the picture must be loaded and the chapter set first.
// Afterwards m_toFind is either 0 or between 2 and the number of usable objects.
void CBack::SetupHiddenObjects(int count) {
    int n = HiddenObjectCount(m_sprites);
    // The order has room for 50; a picture with more keeps its first 50 objects.
    if (n > MAX_HIDDEN_OBJECTS) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"The picture has %d hidden objects; only %d are used", n,
                    MAX_HIDDEN_OBJECTS);
        n = MAX_HIDDEN_OBJECTS;
    }
    m_angle = 0.0f;
    m_found = 0;
    m_rotated = m_chapter >= 3;
    // Serves as the scale of the preview, which therefore starts at size zero.
    m_alpha = 0.0f;
    // 0 means ready for a press; a find sets -1 until its item lands.
    m_frame = 0;
    // The tray spacing divides by count - 1, so at least two objects are asked for.
    m_toFind = std::max(count, 2);
    // Leaving here also protects the shuffle: with no objects the remainder would divide by zero,
    // and with one the search for a different j would never end.
    if (n < 2) {
        // Nothing to find: the game is passed as won (see UpdateMiniGame) rather than stuck.
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"The picture has %d hidden objects; the search is skipped",
                    n);
        m_toFind = 0;
        return;
    }
    if (n < m_toFind) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"The picture has %d hidden objects, %d were asked for", n,
                    m_toFind);
        m_toFind = n;
    }
    for (int i = 0; i < n; ++i) m_objectOrder[static_cast<size_t>(i)] = i;
    // Swapping keeps each index in the list exactly once, so no object is asked for twice. Only
    // the first m_toFind entries are used.
    for (int k = 0; k < 100; ++k) {
        const int i = GameRand() % n;
        int j = GameRand() % n;
        while (j == i) j = GameRand() % n;
        std::swap(m_objectOrder[static_cast<size_t>(i)], m_objectOrder[static_cast<size_t>(j)]);
    }
    if (m_rotated) m_angle = RandomUnit() * TWO_PI;
}

HitPoint CBack::CurrentTarget() const {
    // After the last find there is no target; reading past the order would name a stale object.
    const int n = std::min(HiddenObjectCount(m_sprites), MAX_HIDDEN_OBJECTS);
    if (m_found < 0 || m_found >= m_toFind || m_found >= n) return {};
    return m_sprites.GetHitPoint(PICTURE_ANIM, 0, m_objectOrder[static_cast<size_t>(m_found)]);
}

bool CBack::HiddenObjectsClick(int x, int y) {
    if (g_controlsManager.m_inputCaptured || g_leftButton != BUTTON_PRESSED) return false;
    m_playSound(SND_CLICK, 0);
    if (InHintButton(MG_ANIM_BUTTONS, 0, x, y)) {
        if (m_hintCharge >= m_hintCost && m_frame == 0) ShowMiniGameHint(-1, -1);
        else m_playSound(SND_REFUSE, 0);
        return false;
    }
    if (m_frame != 0 || m_found >= m_toFind) return false;
    const HitPoint t = CurrentTarget();
    const float dx = static_cast<float>(x - t.X), dy = static_cast<float>(y - t.Y);
    if (!(std::sqrt(dx * dx + dy * dy) < FIND_RADIUS)) return false;

    g_particleManager.EmitSizedBurst(static_cast<float>(t.X), static_cast<float>(t.Y), 2.0f, 0xFFFFFFFFu, 4);
    auto item = std::make_unique<CBackObject>();
    item->type = BO_FOUND_ITEM;
    item->position = item->start = {static_cast<float>(t.X), static_cast<float>(t.Y)};
    item->end = {295.0f + 325.0f / static_cast<float>(m_toFind - 1) * static_cast<float>(m_found), 740.0f};
    const float fx = item->end.x - item->start.x, fy = item->end.y - item->start.y;
    item->timer = 0.0f;
    item->speed = std::max(1.0f, std::sqrt(fx * fx + fy * fy) / FLIGHT_SPEED);
    item->sprite.SetInt(2, 0, 0, 0, 0xFFFFFFFFu);
    m_objects.push_back(std::move(item));
    m_frame = -1;
    m_playSound(SND_FLY, 0);
    return false;
}

void CBack::UpdateFoundItems(float dt) {
    for (size_t k = m_objects.size(); k-- > 0;) {
        CBackObject& item = *m_objects[k];
        if (item.type != BO_FOUND_ITEM) continue;
        item.timer += dt;
        const float e = Ease(item.timer / item.speed);
        item.position.x = item.start.x * (1.0f - e) + item.end.x * e;
        item.position.y = item.start.y * (1.0f - e) + item.end.y * e;
        item.position.y += std::sin(TWO_PI * e) * item.speed * 20.0f;

        if (g_tickTable.count > 2 && g_tickTable.fired[20 / 10]) {
            static const int kSparkles[2][2] = {{2, 1}, {1, 0}};   // (animation, step)
            for (const auto& sparkle : kSparkles) {
                const plat::Vec2 velocity{RandomIn(-20.0f, 20.0f), RandomIn(-20.0f, 20.0f)};
                const float lifetime = RandomIn(0.3f, 0.5f);
                const float scale = RandomIn(0.6f, 1.2f);
                const float rotation = RandomIn(0.0f, std::numbers::pi_v<float>);
                const float spin = RandomIn(-4.0f, 4.0f);
                g_particleManager.AddParticle(sparkle[0], false, sparkle[1], &item.position, nullptr, &velocity,
                                              lifetime, scale, -0.2f, rotation, spin, 0.4f, 0.1f, 0xFFFFFFFFu, 64);
            }
        }

        if (item.timer < item.speed) continue;
        g_particleManager.EmitBurst(item.position.x, item.position.y, 0xFFFFFFFFu, 64);
        m_found += 1;
        if (m_found >= m_toFind) StartMiniGameWin();
        m_frame = 0;
        if (m_rotated) m_angle = RandomUnit() * TWO_PI;
        m_playSound(SND_DING, 0);
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void CBack::RenderFoundItems() {
    for (const auto& object : m_objects) {
        if (object->type != BO_FOUND_ITEM) continue;
        plat::Matrix spin;
        // The sprite sits at 0, 0, so it turns about its own anchor at 5 radians per second and is
        // then moved to the item's position.
        plat::MatrixAffineTransformation2D(&spin, 1.0f, nullptr, 5.0f * object->timer, &object->position);
        if (g_pSprite) g_pSprite->SetTransform(spin);
        object->sprite.Draw(&m_mgSprites);
        // Back to identity, or the sprites drawn next would spin along.
        if (g_pSprite) g_pSprite->SetTransform(g_matIdentity);
    }
}

void CBack::DrawObjectPreview() {
    if (!m_pDevice || m_found >= m_toFind || m_sprites.m_images.empty() || m_mgSprites.m_images.size() < 2) return;
    plat::Texture* picture = m_sprites.m_images[0]->texture.get();
    plat::Texture* mask = m_mgSprites.m_images[1]->texture.get();
    if (!picture || !mask) return;
    const HitPoint t = CurrentTarget();

    plat::Matrix place;
    const plat::Vec2 centre{70.0f, 700.0f};
    // Scales by m_alpha, turns by m_angle and then moves the square to its centre at (70, 700).
    plat::MatrixAffineTransformation2D(&place, m_alpha, nullptr, m_angle, &centre);
    static const float kCorner[4][2] = {{-58, -58}, {58, -58}, {-58, 58}, {58, 58}};
    // The window is measured in texels of the picture's texture: for a picture whose size is
    // not a power of two the file's own size would put the window in the wrong place.
    const float w = static_cast<float>(picture->Width()), h = static_cast<float>(picture->Height());
    PreviewVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const plat::Vec2 corner{kCorner[i][0], kCorner[i][1]};
        plat::Vec2 screen;
        plat::Vec2TransformCoord(&screen, &corner, &place);
        // Takes 128 x 128 texels around the target and shows them 116 pixels wide at full scale.
        // For a target at x 300 in a texture 1024 wide, the left edge is 236 / 1024, about 0.23.
        const float px = static_cast<float>(t.X) + (kCorner[i][0] > 0 ? 64.0f : -64.0f);
        const float py = static_cast<float>(t.Y) + (kCorner[i][1] > 0 ? 64.0f : -64.0f);
        quad[i] = {screen.x, screen.y, 0.0f, 1.0f, px / w, py / h, kCorner[i][0] > 0 ? 1.0f : 0.0f,
                   kCorner[i][1] > 0 ? 1.0f : 0.0f};
    }

    // The quad bypasses the sprite batch, so sprites queued earlier must go out first or they
    // would land on top of it.
    if (g_pSprite) g_pSprite->Flush();
    plat::Device& d = *m_pDevice;
    d.SetFVF(plat::FVF_XYZRHW | plat::FVF_TEX2);
    d.SetTexture(0, picture);
    d.SetTexture(1, mask);
    // Stage 1 multiplies colour and alpha from stage 0 by the mask, so the picture disappears
    // where the mask is transparent.
    d.SetTextureStageState(1, plat::TSS::ColorOp, plat::TOP_MODULATE);
    d.SetTextureStageState(1, plat::TSS::ColorArg1, plat::TA_TEXTURE);
    d.SetTextureStageState(1, plat::TSS::ColorArg2, plat::TA_CURRENT);
    d.SetTextureStageState(1, plat::TSS::AlphaOp, plat::TOP_MODULATE);
    d.SetTextureStageState(1, plat::TSS::AlphaArg1, plat::TA_TEXTURE);
    d.SetTextureStageState(1, plat::TSS::AlphaArg2, plat::TA_CURRENT);
    d.SetTransform(plat::TransformType::World, g_matIdentity);
    d.DrawPrimitiveUP(plat::PrimitiveType::TriangleStrip, 2, quad, sizeof(PreviewVertex));
    // Stage 1 is switched off again; otherwise later draws would be multiplied by the mask too.
    d.SetTexture(1, nullptr);
    d.SetTextureStageState(1, plat::TSS::ColorOp, plat::TOP_DISABLE);
    d.SetTextureStageState(1, plat::TSS::AlphaOp, plat::TOP_DISABLE);
    d.SetSamplerState(0, plat::SS::MinFilter, plat::FILTER_LINEAR);
    d.SetSamplerState(0, plat::SS::MagFilter, plat::FILTER_LINEAR);
}

void CBack::RenderHiddenObjects() {
    const float a = m_phase >= 1 ? std::max(1.0f - m_timer, 0.0f) : 1.0f;
    const uint32_t hud = MiniGameWhite(a);
    SpriteCollection* mg = &m_mgSprites;

    SpriteCollection::DrawFrame(&m_sprites, 0, 0, PICTURE_ANIM, 0, 0xFFFFFFFFu);
    g_particleManager.RenderParticles(4, true);
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_HO_PANEL, 0, hud);
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_HO_PANEL, 2, hud);
    DrawObjectPreview();

    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_BUTTONS, 2, hud);
    DrawGaugeFill(MG_ANIM_BUTTONS, 0, hud);
    EnableAdditiveBlend(m_pDevice);
    if (m_hintCharge >= m_hintCost)
        SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_BUTTONS, 0, MiniGameWhite((0.6f + 0.4f * std::cos(2.0f * m_time)) * a));
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_HO_PANEL, 3, hud);
    DisableAdditiveBlend(m_pDevice);
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_HO_PANEL, 1, hud);

    if (m_toFind >= 2) {
        const int step = 325 / (m_toFind - 1);
        for (int i = m_toFind - 1; i >= 0; --i)
            SpriteCollection::DrawFrame(mg, static_cast<float>(295 + step * i), 743.0f, MG_ANIM_TRAY_ITEM, 0,
                                        i < m_found ? hud : EMPTY_SLOT_COLOUR);
    }
    DrawMenuButton(a, g_controlsManager.m_openLayers.empty() ? -1 : 1);
    RenderBackgroundObjects(m_time);
    if (m_hintKind != 0)
        DrawHintPointer(m_hintCells[0].x, m_hintCells[0].y, m_time, MiniGameWhite(std::fmin(2.0f * m_hintMarkTimer, 1.0f)));
}
