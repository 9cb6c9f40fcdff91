// Sprites per second through the shared sprite batch into the offscreen frame: 10,000 sprites
// of 64 x 64 from one texture (one draw call), and alternating between two textures (a draw
// call per sprite), plus the batch's own work without GL.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/GfxDevice.h"
#include "platform/HeadlessContext.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"

namespace {

constexpr int kSprites = 10000;

plat::HeadlessContext& Context() {
    static plat::HeadlessContext context;
    return context;
}

std::unique_ptr<plat::Texture> Checker(uint32_t a, uint32_t b) {
    auto t = std::make_unique<plat::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t->Pixels()[y * 64 + x] = ((x / 8 + y / 8) & 1) ? a : b;
    t->MarkDirty();
    return t;
}

void Set2D(plat::Device& d) {
    plat::Matrix identity, ortho;
    plat::MatrixIdentity(&identity);
    plat::MatrixOrthoOffCenterLH(&ortho, 0, 1024, 768, 0, 0, 1);
    d.SetTransform(plat::TransformType::World, identity);
    d.SetTransform(plat::TransformType::View, identity);
    d.SetTransform(plat::TransformType::Projection, ortho);
    d.SetRenderState(plat::RS::Lighting, 0);
    d.SetRenderState(plat::RS::ZEnable, 0);
    d.SetRenderState(plat::RS::CullMode, plat::CULL_NONE);
    d.SetSamplerState(0, plat::SS::MinFilter, plat::FILTER_LINEAR);
    d.SetSamplerState(0, plat::SS::MagFilter, plat::FILTER_LINEAR);
}

// One frame of kSprites sprites; textureCount 1 or 2 (alternating).
void DrawFrame(plat::Device& d, plat::SpriteBatch& batch, plat::Texture* const* textures, int textureCount) {
    d.Clear(0xFF000000, 1);
    d.BeginScene();
    batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    for (int i = 0; i < kSprites; ++i) {
        const plat::Vec3 p{static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 704), 0};
        batch.Draw(textures[i % textureCount], nullptr, nullptr, &p, 0xC0FFFFFF);
    }
    batch.End();
    d.EndScene();
}

void RunOnGl(benchmark::State& state, int textureCount) {
    plat::HeadlessContext& context = Context();
    if (!context.Ok()) {
        state.SkipWithError(("no OpenGL: " + context.Error()).c_str());
        return;
    }
    plat::Device& d = context.GetDevice();
    Set2D(d);
    auto a = Checker(0xFFFF8040, 0x80204080);
    auto b = Checker(0xFF40FF80, 0x80802040);
    plat::Texture* textures[2] = {a.get(), b.get()};
    plat::SpriteBatch batch(&d);
    // A one-texel capture waits for the GPU, so each iteration counts finished drawing.
    plat::Texture probe(1, 1);
    const plat::RectI one{0, 0, 1, 1};
    for (auto _ : state) {
        DrawFrame(d, batch, textures, textureCount);
        d.CopyFrameToTexture(&probe, one, one);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["draw_calls_per_frame"] = static_cast<double>(d.DrawCallCount()) / static_cast<double>(state.iterations());
    d.ResetCounters();
}

void BM_SpritesOneTexture(benchmark::State& state) { RunOnGl(state, 1); }
void BM_SpritesTwoTexturesAlternating(benchmark::State& state) { RunOnGl(state, 2); }

void BM_SpritesBatchOnly(benchmark::State& state) {
    plat::Device d;   // no GL: queueing, vertex building and the draw bookkeeping only
    auto a = Checker(0xFFFFFFFF, 0xFF000000);
    plat::Texture* textures[1] = {a.get()};
    plat::SpriteBatch batch(&d);
    for (auto _ : state) DrawFrame(d, batch, textures, 1);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_SpritesOneTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesTwoTexturesAlternating)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesBatchOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
