// The animated background behind a level: the chapter's picture with parts that sway, pulse
// or drift, a few jittering or orbiting objects, and the chapter's stream of ambient
// particles (leaves, motes, light shafts, snow, blossoms).
#include <cmath>

#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameRand.h"
#include "base/GameStateRequests.h"
#include "base/Paths.h"
#include "base/TickTable.h"
#include "base/WideFormat.h"
#include "media/ParticleManager.h"
#include "screens/Back.h"
#include "screens/ScreenMaths.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kSoft = 0x88FFFFFFu;      // white at alpha 0x88
constexpr float kPi = 3.14159265f;
// Three quarters of pi, or 135 degrees; kDown below is a quarter turn, 90 degrees, and its
// negative is used for the one shaft that starts low in the picture.
constexpr float kDownLeft = 2.3561945f;     // light shafts from the top edge
constexpr float kDown = 1.5707964f;

// In pixels: each axis of a jitter offset stays between -2 and 2 around the object's fixed
// position.
constexpr int kJitterRange = 2;
constexpr float kJitterPeriod = 0.05f;

// A fixed value, or a fresh uniform draw for a range.
float Pick(float lo, float hi) { return lo == hi ? lo : RandRange(lo, hi); }

} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Position, velocity, lifetime, scale, rotation and rotation speed take two numbers each,
// low then high. The first row thus gives chapter 0 a particle every 200 ms at x 132 to 222, y -20
// to 180, moving straight down at 100 and living 3 to 5 seconds. The mask in the last column must
// be one that the chapter's case in RenderChapterBackground draws.
const std::vector<SChapterEmitter>& ChapterEmitters() {
    // chapter, tick, anim, frame, frame random, x, y, velocity x, y, lifetime, scale, scale speed,
    // rotation, rotation speed, fade-out, fade-in, colour, mask.
    static const std::vector<SChapterEmitter> rows = {
        {0, 200, 23, 4, 1, 132, 222, -20, 180, 0, 0, 100, 100, 3, 5, 1.5f, 2.5f, 0.2f, 0, 0, 0, 0, 0.5f, 1, kSoft, 2},
        {0, 1000, 14, 1, 0, 800, 1000, -5, 15, 0, 0, 0, 0, 3, 4, 3, 5, 1, kDownLeft, kDownLeft, 0, 0, 0.6f, 0.4f, kSoft, 2},
        {1, 100, 2, 3, 0, 815, 1015, 330, 660, -10, 10, -10, 10, 1, 2.2f, 0.5f, 1.5f, 0, 0, 0, 0, 0, 0.25f, 0.25f, kWhite, 2},
        {1, 100, 2, 3, 0, 140, 370, 200, 450, -10, 10, -10, 10, 1, 2.2f, 0.5f, 1.5f, 0, 0, 0, 0, 0, 0.25f, 0.25f, kWhite, 2},
        {2, 50, 23, 4, 1, 45, 95, 90, 290, 0, 0, 100, 100, 1, 2.2f, 1.5f, 2.5f, 0.2f, 0, 0, 0, 0, 0.5f, 1, kSoft, 2},
        {2, 100, 2, 3, 0, 815, 1015, 330, 660, -10, 10, -10, 10, 1, 2.2f, 0.5f, 1.5f, 0, 0, 0, 0, 0, 0.25f, 0.25f, kWhite, 2},
        {2, 1000, 14, 1, 0, 500, 700, -5, 15, 0, 0, 0, 0, 3, 4, 3, 5, 1, kDownLeft, kDownLeft, 0, 0, 0.6f, 0.4f, kSoft, 2},
        {3, 1000, 14, 1, 0, 550, 750, -5, 15, 0, 0, 0, 0, 3, 4, 3, 5, 1, kDown, kDown, 0, 0, 0.6f, 0.4f, kSoft, 2},
        {4, 1000, 14, 1, 0, 660, 860, -5, 15, 0, 0, 0, 0, 2, 3, 2, 4, 1, kDownLeft, kDownLeft, 0, 0, 0.6f, 0.4f, kSoft, 4},
        {4, 400, 31, 0, 3, 15, 315, 110, 210, -20, 20, 30, 50, 10, 12, 0.8f, 1.2f, 0, 0, kPi, -1, 1, 0.1f, 0.25f, kWhite, 2},
        {4, 400, 31, 0, 3, 790, 1010, 110, 200, -20, 20, 30, 50, 10, 12, 0.8f, 1.2f, 0, 0, kPi, -1, 1, 0.1f, 0.25f, kWhite, 2},
        {5, 1000, 14, 1, 0, 460, 660, -5, 15, 0, 0, 0, 0, 3, 5, 3, 5, 0, kDown, kDown, 0, 0, 1, 1, kSoft, 4},
        {5, 1000, 14, 1, 0, 585, 685, 655, 655, 0, 0, 0, 0, 3, 4, 1.5f, 2, 0, -kDown, -kDown, 0, 0, 0.6f, 0.4f, kSoft, 4},
        {5, 300, 30, 0, 3, 700, 1000, 250, 400, -10, 10, 30, 50, 10, 12, 0.5f, 0.7f, 0, 0, kPi, -1, 1, 0.1f, 0.25f, kWhite, 2},
        {5, 100, 2, 3, 0, 320, 540, 10, 260, -10, 10, -10, 10, 1, 2.2f, 0.5f, 1.5f, 0, 0, 0, 0, 0, 0.25f, 0.25f, kWhite, 4},
        {6, 1000, 14, 1, 0, 900, 1000, -5, 15, 0, 0, 0, 0, 3, 4, 3, 5, 1, kDownLeft, kDownLeft, 0, 0, 0.6f, 0.4f, kSoft, 4},
        {6, 100, 2, 3, 0, 10, 270, 10, 310, -10, 10, -10, 10, 1, 2.2f, 0.5f, 1.5f, 0, 0, 0, 0, 0, 0.25f, 0.25f, kWhite, 4},
        {6, 50, 1, 0, 0, 440, 580, 100, 300, 30, 50, -5, 5, 2, 3, 1.5f, 2.5f, 0.2f, 0, kPi, -2, 2, 1, 0.25f, kWhite, 4},
    };
    return rows;
}

// Objects are appended to m_objects without clearing it, so the list has to be empty on entry, as
// Release leaves it. m_state changes only at the end, so after a failed load it keeps its old
// value and the error code goes back to the caller.
HRESULT CBack::EnterChapterBackground(int chapter) {
    m_chapter = chapter;
    char16_t path[MAX_PATH_CHARS];
    // Chapters count from 0 but the files from 1: chapter 2 loads back3.bsx.
    FormatW(path, MAX_PATH_CHARS, u"%s\\backgrounds\\back%d.bsx", g_dataFolder, chapter + 1);
    const HRESULT hr = m_sprites.loadSpriteXML(path);
    if (FAILED(hr)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"CRITICAL - FAILED(hr) HR=%x", static_cast<unsigned>(hr));
        return hr;
    }
    if (chapter == 2) {
        for (int i = 0; i < 5; ++i) {
            auto o = std::make_unique<CBackObject>();
            o->type = BO_JITTER;
            // Spreads the five objects over x 760 to 1010 and y 40 to 290. Their timers start at
            // 0, so the first update already gives each one an offset.
            const float x = 760.0f + 250.0f * RandRange(0.0f, 1.0f);
            const float y = 40.0f + 250.0f * RandRange(0.0f, 1.0f);
            o->position = {x, y};
            o->range = kJitterRange;
            o->speed = kJitterPeriod;
            // The zero position does no harm, because RenderBackgroundObjects sets the sprite's x
            // and y before each draw.
            o->sprite.Set(3, 0.0f, 0.0f, GameRand() & 3, kWhite);
            m_objects.push_back(std::move(o));
        }
    } else if (chapter == 3) {
        // Centre, swing in x and y, radians per second, animation. At 0.6 radians per second the
        // first object needs about 10.5 seconds for one full sway.
        struct Orbit { float cx, cy, ax, ay, speed; int anim; };
        for (const Orbit& orbit : {Orbit{200, 380, 5, 20, 0.6f, 1}, Orbit{515, 510, 5, 15, 0.8f, 2}}) {
            auto o = std::make_unique<CBackObject>();
            o->type = BO_ORBIT;
            o->start = {orbit.cx, orbit.cy};
            o->position = o->start;
            o->offset = {orbit.ax, orbit.ay};
            o->speed = orbit.speed;
            o->sprite.Set(orbit.anim, 0.0f, 0.0f, 0, kWhite);
            m_objects.push_back(std::move(o));
        }
    }
    m_state = BACK_GAME_BACKGROUND;
    return S_OK;
}

// Adds at most one particle per matching row and call. It does not look at m_state, so the caller
// decides when the stream runs.
void CBack::EmitChapterParticles() {
    for (const SChapterEmitter& e : ChapterEmitters()) {
        if (e.chapter != m_chapter || !TickFired(e.tickMs)) continue;
        int frame = e.frame;
        // A frameRandom of 1 picks one of two neighbouring frames and 3 one of three: frame 4
        // becomes 4 or 5, frame 0 becomes 0, 1 or 2. With 0 the frame stays as listed.
        if (e.frameRandom == 1) frame += GameRand() & 1;
        else if (e.frameRandom == 3) frame += GameRand() % 3;
        // Separate declarations fix the order of the random draws; inside the AddParticle call the
        // order of evaluation would be unspecified. A pair with equal ends makes no draw.
        const float x = Pick(e.x0, e.x1), y = Pick(e.y0, e.y1);
        const float vx = Pick(e.vx0, e.vx1), vy = Pick(e.vy0, e.vy1);
        const float life = Pick(e.life0, e.life1);
        const float scale = Pick(e.scale0, e.scale1);
        const float rotation = Pick(e.rot0, e.rot1);
        const float rotationSpeed = Pick(e.rotSpeed0, e.rotSpeed1);
        const plat::Vec2 position{x, y}, velocity{vx, vy};
        g_particleManager.AddParticle(e.anim, false, frame, &position, nullptr, &velocity, life, scale, e.scaleSpeed,
                                      rotation, rotationSpeed, e.fadeOut, e.fadeIn, e.colour, e.mask);
    }
}

// OnFrameMove calls this in every state, so the tests here decide whether anything moves.
void CBack::UpdateBackgroundObjects(float dt, float time) {
    (void)time;
    // The hidden-object search flies its found items to the tray.
    if (m_state == BACK_HIDDEN_OBJECTS) {
        UpdateFoundItems(dt);
        return;
    }
    // The book draws over a background that stands still.
    if (g_gameState == GAME_STATE_BOOK || m_state != BACK_GAME_BACKGROUND) return;
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        CBackObject& o = **it;
        if (o.type == BO_JITTER) {
            o.sprite.Update(&m_sprites, dt, false);
            // However long the frame, the offset changes once at most.
            o.timer -= dt;
            // The timer restarts from the full period and drops the overrun. With frames of 0.03
            // seconds it goes 0.05, 0.02, -0.01, so a new offset comes every second frame.
            if (o.timer <= 0.0f) {
                o.timer = o.speed;
                const float range = static_cast<float>(o.range);
                // Stretches 0..1 to -range..range: with range 2 a draw of 0.25 gives -1. The
                // offset is replaced, not added up, so the object cannot wander away from its
                // position.
                o.offset.x = 2.0f * range * RandRange(0.0f, 1.0f) - range;
                o.offset.y = 2.0f * range * RandRange(0.0f, 1.0f) - range;
            }
        } else if (o.type == BO_ORBIT) {
            o.sprite.Update(&m_sprites, dt, false);
            o.timer += o.speed * dt;
            // Back and forth along an arc: x = sin, y = cos of twice the angle.
            o.position.x = o.start.x + o.offset.x * std::sin(o.timer);
            // With centre (200, 380) and swing (5, 20), angle 0 gives (200, 400) and a quarter
            // turn gives (205, 360): low in the middle of the sway, high at both ends.
            o.position.y = o.start.y + o.offset.y * std::cos(2.0f * o.timer);
        }
    }
}

void CBack::RenderBackgroundObjects(float time) {
    (void)time;
    if (m_state == BACK_HIDDEN_OBJECTS) {
        RenderFoundItems();
        return;
    }
    if (m_state != BACK_GAME_BACKGROUND) return;
    // Draws in the order of creation, so a later object covers an earlier one.
    for (auto& object : m_objects) {
        CBackObject& o = *object;
        if (o.type == BO_JITTER) {
            // The jitter is added only for drawing; position itself stays the anchor.
            o.sprite.x = o.position.x + o.offset.x;
            o.sprite.y = o.position.y + o.offset.y;
        } else if (o.type == BO_ORBIT) {
            o.sprite.x = o.position.x;
            o.sprite.y = o.position.y;
        } else {
            continue;
        }
        o.sprite.Draw(&m_sprites);
    }
}

// All sways and pulses are computed from m_time, so they need no update step of their own. Within
// a case the order of calls is the depth order, and the place of RenderParticles decides which
// parts cover the particles.
void CBack::RenderChapterBackground() {
    const float t = m_time;
    auto frame = [&](int anim, int f, float x, float y, uint32_t colour = kWhite) {
        SpriteCollection::DrawFrame(&m_sprites, x, y, anim, f, colour);
    };
    // Maps a wave of -1..1 to an opacity of 0..1, so a wave at 0 shows the part at half strength.
    auto pulse = [](float wave) { return WhiteAlpha(OpacityByte(0.5f * wave + 0.5f)); };
    switch (m_chapter) {
    case 0:
        frame(0, 0, 0, 0);
        g_particleManager.RenderParticles(2, true);
        frame(4, 0, 0, 0);
        DrawSwung(1, 0, 0.02f * std::sin(t), 935, 610);
        frame(1, 1, 0, 0);
        DrawSwung(3, 0, 0.02f * std::cos(t), 0, 700);
        // Three parts share one point but swing at rates 1, 1.4 and 0.8, which keeps them from
        // moving as one piece.
        DrawSwung(2, 0, 0.02f * std::cos(t), 915, 625);
        DrawSwung(2, 1, 0.02f * std::cos(1.4f * t), 915, 625);
        DrawSwung(2, 2, 0.02f * std::cos(0.8f * t), 915, 625);
        break;
    case 1:
        frame(0, 0, 0, 0);
        // The three waves keep the layers out of step: at t = pi the first is at half strength,
        // the second gone and the third full.
        frame(2, 1, 0, 0, pulse(std::sin(t)));
        frame(2, 2, 0, 0, pulse(std::cos(t)));
        frame(2, 0, 0, 0, pulse(std::cos(2.0f * t)));
        frame(1, 0, 5 * std::sin(t), 5 * std::cos(0.5f * t));
        frame(1, 1, 5 * std::cos(t), 5 * std::sin(0.5f * t));
        g_particleManager.RenderParticles(2, true);
        break;
    case 2:
        frame(0, 0, 0, 0);
        g_particleManager.RenderParticles(2, true);
        frame(0, 1, 0, 0);
        // The same wave in x and y moves the part along a diagonal, up to 10 pixels each way.
        frame(1, 0, 10 * std::sin(1.5f * t), 10 * std::sin(1.5f * t));
        frame(1, 1, 5 * std::cos(t), 5 * std::cos(t));
        frame(0, 2, 5 * std::sin(t), 5 * std::cos(0.5f * t));
        RenderBackgroundObjects(t);
        break;
    case 3:
        frame(0, 0, 0, 0);
        g_particleManager.RenderParticles(2, true);
        RenderBackgroundObjects(t);
        break;
    case 4:
        frame(0, 0, 0, 0);
        g_particleManager.RenderParticles(4, true);
        // Where a chapter draws two masks, the first call passes true and the second false.
        g_particleManager.RenderParticles(2, false);
        frame(1, 0, 5 * std::sin(t), 5 * std::cos(0.5f * t));
        frame(1, 1, 5 * std::cos(t), 5 * std::sin(0.5f * t));
        break;
    case 5: {
        frame(0, 0, 0, 0);
        g_particleManager.RenderParticles(4, true);
        // One height for all three parts, between 615 and 635, so the wheel and its hub bob
        // together.
        const float hubY = 625 + 10 * std::sin(t);
        // The same frame is drawn twice, turning in opposite directions at different rates; the
        // hub goes on top of both.
        DrawSwung(1, 1, 0.5f * t, 625, hubY);
        DrawSwung(1, 1, -0.4f * t, 625, hubY);
        frame(1, 0, 625, hubY);
        g_particleManager.RenderParticles(2, false);
        break;
    }
    case 6:
        frame(0, 0, 0, 0);
        g_particleManager.RenderParticles(4, true);
        break;
    default: break;
    }
}
