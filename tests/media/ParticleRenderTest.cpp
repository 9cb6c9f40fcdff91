// Real frames: each preset fired with the kit's particle sprites and a trail drawn through the
// device, read back as pixels. Set TOLVAREN_PARTICLE_FRAMES to a folder to keep the frames.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include "SpriteTestSupport.h"
#include "media/ParticleManager.h"
#include "platform/GfxTestSupport.h"
#include "platform/HeadlessContext.h"
#include "platform/SpriteBatch.h"
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"

namespace fs = std::filesystem;

namespace {

constexpr float kCx = 512.0f, kCy = 384.0f;

// Sum of red, green and blue, 0 to 765; alpha is ignored.
int Brightness(uint32_t argb) { return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)); }

class ParticleRender : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<plat::HeadlessContext>();
        // A skip leaves SetUp here and the test body does not run, but TearDown still does, with
        // no batch and a pool that never got a device.
        if (!context->Ok()) GTEST_SKIP() << "no OpenGL here: " << context->Error();
        device = &context->GetDevice();
        batch = std::make_unique<plat::SpriteBatch>(device);
        // The global borrows the batch, so TearDown clears it before the fixture destroys the
        // batch.
        g_pSprite = batch.get();
        g_additiveBlend = 0;
        gfxtest::Set2DStates(*device);
        ASSERT_EQ(pool.OnCreateDevice(device), S_OK);
        const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / "particles.bsx";
        ASSERT_EQ(pool.LoadXML(spritetest::TempFolder::GamePath(file).c_str()), S_OK) << tmp.Log();
    }
    void TearDown() override {
        g_pSprite = nullptr;
        g_additiveBlend = 0;
        pool.OnDestroyDevice();
    }

    // One frame: clear, draw what `draw` asks for inside the batch, read it back.
    void Frame(const std::string& name, const std::function<void()>& draw) {
        // Opaque black makes untouched pixels exactly 0 bright, which the corner and masked-out
        // checks rely on.
        device->Clear(0xFF000000u, 1.0f);
        device->BeginScene();
        batch->Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
        draw();
        batch->End();
        device->EndScene();
        ASSERT_TRUE(device->ReadFramePixels(pixels));
        if (const char* keep = std::getenv("TOLVAREN_PARTICLE_FRAMES"))
            device->SaveFramePNG((fs::path(keep) / (name + ".png")).string().c_str());
    }
    // Row-major lookup without a bounds check, so callers must stay inside the frame.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * plat::kFrameWidth + x]; }
    // Pixels brighter than a faint glow inside a square round (cx, cy).
    int LitAround(int cx, int cy, int half) const {
        // The square is half-open: a half of 100 round 512 covers columns 412 to 611, and 40,000
        // pixels in all.
        int lit = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x) lit += Brightness(At(x, y)) > 60;
        return lit;
    }

    spritetest::TempFolder tmp;
    // Members are destroyed in reverse order, so the pool and the batch go before the context
    // whose device they use.
    std::unique_ptr<plat::HeadlessContext> context;
    plat::Device* device = nullptr;
    std::unique_ptr<plat::SpriteBatch> batch;
    CParticleManager pool;
    std::vector<uint32_t> pixels;
};

TEST_F(ParticleRender, EveryPresetLightsTheScreenRoundItsPoint) {
    struct Preset { const char* name; std::function<void(CParticleManager&)> emit; };
    const Preset presets[] = {
        {"burst", [](CParticleManager& m) { m.EmitBurst(kCx, kCy, 0xFFFF8040u, 1); }},
        {"sized_burst", [](CParticleManager& m) { m.EmitSizedBurst(kCx, kCy, 1.2f, 0xFF40C0FFu, 1); }},
        {"flash", [](CParticleManager& m) { m.EmitFlash(kCx, kCy, 0xFFFFE080u, 40, 1); }},
        {"ring", [](CParticleManager& m) { m.EmitRing(kCx, kCy, 0xFF80FF80u, 60, 12, 1); }},
        {"explosion", [](CParticleManager& m) { m.EmitExplosion(kCx, kCy, 1.0f, 1); }},
        {"puff", [](CParticleManager& m) { m.EmitPuff(kCx, kCy, 1); }},
        {"splinters", [](CParticleManager& m) { m.EmitSplinters(kCx, kCy, 1); }},
        {"colour_burst", [](CParticleManager& m) { m.EmitColourBurst(kCx, kCy, 1); }},
        {"swirl", [](CParticleManager& m) { m.EmitSwirl(kCx, kCy, 0xFFC080FFu, 1); }},
    };
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.name);
        pool.RemoveAll();
        p.emit(pool);
        // The first update shows a fading-in particle clear; the second shows it.
        pool.Update(0.1f);
        // The two steps add up to 0.15 s, past the longest fade-in of 0.1 s and short of the
        // shortest lifetime, 0.25 s in the explosion.
        pool.Update(0.05f);
        Frame(p.name, [&] { pool.RenderParticles(1, true); });
        EXPECT_GT(LitAround(512, 384, 100), 40) << "the effect shows round its point";
        EXPECT_EQ(Brightness(At(20, 20)), 0) << "and nowhere near the corner";
        EXPECT_EQ(Brightness(At(1000, 740)), 0);
    }
}

TEST_F(ParticleRender, ABurstIsTintedByItsColourAndOtherMasksStayDark) {
    pool.EmitBurst(kCx, kCy, 0xFFFF2020u, 8);
    pool.Update(0.1f);
    pool.Update(0.2f);
    // Neither 1 nor 0x40 shares a bit with the burst's mask 8. Both frames show the same particles
    // at the same age, so the dark one is due to the mask and not to fading.
    Frame("burst_masked_out", [&] { pool.RenderParticles(1 | 0x40, true); });
    EXPECT_EQ(LitAround(512, 384, 100), 0);
    Frame("burst_red", [&] { pool.RenderParticles(8, true); });
    // Averaged over the burst, red outweighs blue: the sparks and rays take the colour.
    long red = 0, blue = 0;
    for (int y = 284; y < 484; ++y)
        for (int x = 412; x < 612; ++x) {
            red += (At(x, y) >> 16) & 0xFF;
            blue += At(x, y) & 0xFF;
        }
    // The white sparks add as much blue as red, so the margin is only a quarter: blue 1000 needs
    // red above 1250.
    EXPECT_GT(red, blue + blue / 4);
}

TEST_F(ParticleRender, ATrailGlowsAlongItsPath) {
    // The trail uses up 30 segments and 1.5 of alpha per second. At 1/60 s a step, a segment lasts
    // about two steps, and the whole third of a second costs a point at most half its alpha.
    const int slot = pool.StartTrail(9, 30, 1.5f);
    ASSERT_GE(slot, 0);
    pool.UpdateTrail(slot, 300, 500, 10);
    for (int i = 1; i <= 20; ++i) {
        pool.UpdateTrails(1.0f / 60);
        // Ageing comes first, then the head moves: 20 steps of (20, -4) lead from (300, 500) to
        // (700, 420).
        pool.UpdateTrail(slot, 300.0f + 20.0f * i, 500.0f - 4.0f * i, 10);
    }
    Frame("trail", [&] { pool.RenderTrails(); });
    // Step 17 put the head exactly here: 300 + 340 and 500 - 68. The next check is 38 pixels
    // below, well past the half width of 10.
    EXPECT_GT(Brightness(At(640, 432)), 100) << "on the path";
    EXPECT_EQ(Brightness(At(640, 470)), 0) << "beside the ribbon";
    EXPECT_EQ(Brightness(At(200, 500)), 0) << "behind where it started";
}

} // namespace
