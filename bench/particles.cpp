// Particles updated and drawn per frame: 1,000, 5,000 and 20,000 live sprite particles moved,
// faded and queued on the shared sprite batch, once with a real GL frame and once with the
// device alone (the game's own cost). With GL each iteration ends with a one-pixel read-back of
// the frame, so the time includes the rasteriser finishing the frame and not only the
// submission; without GL there is nothing to finish. "per_60Hz_frame" is how many particles
// that pace fits into one 1/60 s frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "media/ParticleManager.h"
#include "platform/GfxDevice.h"
#include "platform/HeadlessContext.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameRand.h"
#include "base/WideText.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The kit's sprites beside the program when they are there; otherwise one 32 x 32 frame in
// each of 29 animations, so the benchmark also runs from a bare build folder.
void LoadSprites(CParticleManager& pool) {
    char16_t path[520] = {};
    GetExeFolder(path, 260);
    WStrAppend(path, 520, u"Data\\particles.bsx");
    if (SUCCEEDED(pool.LoadXML(path))) return;
    SpriteCollection& s = pool.m_sprites;
    auto image = std::make_unique<SpriteImage>();
    plat::CreateTexture(pool.m_device, 64, 64, image->texture);
    s.m_images.push_back(std::move(image));
    auto fm = std::make_unique<FrameModule>();
    fm->OX = fm->OY = -16;
    fm->W = fm->H = 32;
    fm->source = plat::RectI{0, 0, 32, 32};
    s.m_frameModules.push_back(std::move(fm));
    auto step = std::make_unique<AnimationFrame>();
    step->Duration = 10;
    step->moduleCount = 1;
    step->modules = {0};
    s.m_animationFrames.push_back(std::move(step));
    for (int a = 0; a < 29; ++a) {
        auto anim = std::make_unique<Animation>();
        anim->frames.assign(10, 0);
        anim->frameCount = 10;
        s.m_animations.push_back(std::move(anim));
    }
    s.m_loaded = true;
}

// Bursts keep coming as the oldest particles end, so the pool holds about `live` at all times,
// with the mix of animations, sizes and fades of the game's effects.
void Fill(CParticleManager& pool, int live) {
    while (static_cast<int>(pool.m_spriteParticles.size()) < live) {
        const float x = static_cast<float>(GameRand() % 1024), y = static_cast<float>(GameRand() % 768);
        switch (GameRand() % 3) {
        case 0: pool.EmitBurst(x, y, 0xFFFF8040u, 1); break;
        case 1: pool.EmitColourBurst(x, y, 1); break;
        default: pool.EmitExplosion(x, y, 0.5f, 1); break;
        }
    }
}

void RunFrames(benchmark::State& state, plat::Device& device) {
    const int live = static_cast<int>(state.range(0));
    plat::SpriteBatch batch(&device);
    g_pSprite = &batch;
    CParticleManager pool;
    pool.OnCreateDevice(&device);
    LoadSprites(pool);
    GameSRand(42);
    Fill(pool, live);
    for (auto _ : state) {
        pool.Update(kFrame);
        Fill(pool, live);
        device.Clear(0xFF000000u, 1.0f);
        device.BeginScene();
        batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
        pool.RenderParticles(1, true);
        batch.End();
        device.EndScene();
        uint32_t pixel = 0;
        device.ReadFramePixel(0, 0, pixel);   // waits for the frame; does nothing without GL
        benchmark::DoNotOptimize(pixel);
    }
    g_pSprite = nullptr;
    pool.OnDestroyDevice();
    state.SetItemsProcessed(state.iterations() * live);
    state.counters["per_60Hz_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * live / 60.0, benchmark::Counter::kIsRate);
}

void BM_ParticlesGL(benchmark::State& state) {
    plat::HeadlessContext context;
    if (!context.Ok()) {
        state.SkipWithError(("no OpenGL: " + context.Error()).c_str());
        for (auto _ : state) {}
        return;
    }
    RunFrames(state, context.GetDevice());
}

void BM_ParticlesNoGL(benchmark::State& state) {
    plat::Device device;
    RunFrames(state, device);
}

// Rates by wall time, which is what a frame has; the processor time is the whole process's,
// the rasteriser's threads included.
BENCHMARK(BM_ParticlesGL)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ParticlesNoGL)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
