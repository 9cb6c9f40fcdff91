// Sprites per second into the 1024 x 768 offscreen frame: 10,000 alpha-blended 64 x 64 sprites
// a frame, drawn from one texture and alternating between two (a texture change, and so a draw
// call, per sprite). Each iteration draws the frame through the game's sprite batch and then the
// same frame through SDL's own renderer (its GLES2 back end, or its OpenGL one where GLES2
// cannot start) into a target texture of the same size, timing each; the counters and the
// closing lines give both rates and their ratio. Every frame ends with a one-pixel read-back, so
// the time includes the rasteriser's work and not only the submission. Each case runs at least
// 3 s, so shader compiles and texture uploads of the first frame do not count. The batch's CPU
// side alone (no GL: queueing, vertex building, draw bookkeeping) is measured last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <SDL.h>
#include <sys/resource.h>

#include "platform/GfxDevice.h"
#include "platform/HeadlessContext.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kSpriteSize = 64;
constexpr double kMinSeconds = 3.0;
constexpr uint32_t kSpriteColour = 0xC0FFFFFF;   // white at three quarters: every texel blends

// The same spread of positions for both renderers.
int SpriteX(int i) { return (i * 37) % (plat::kFrameWidth - kSpriteSize); }
int SpriteY(int i) { return (i * 53) % (plat::kFrameHeight - kSpriteSize); }

// A checker of an opaque and a half-transparent colour, as ARGB words.
std::vector<uint32_t> CheckerPixels(uint32_t a, uint32_t b) {
    std::vector<uint32_t> pixels(size_t(kSpriteSize) * kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) pixels[size_t(y) * kSpriteSize + x] = ((x / 8 + y / 8) & 1) ? a : b;
    return pixels;
}
const std::vector<uint32_t>& CheckerA() {
    static const std::vector<uint32_t> p = CheckerPixels(0xFFFF8040, 0x80204080);
    return p;
}
const std::vector<uint32_t>& CheckerB() {
    static const std::vector<uint32_t> p = CheckerPixels(0xFF40FF80, 0x80802040);
    return p;
}

// ---- The game's sprite batch ----------------------------------------------------------------

// The device's context and the window it draws with, so it can be made current again after
// SDL's renderer has drawn with a context of its own.
struct GameContext {
    plat::HeadlessContext context;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext glContext = SDL_GL_GetCurrentContext();
    void MakeCurrent() const { SDL_GL_MakeCurrent(window, glContext); }
};

GameContext& Game() {
    static GameContext game;
    return game;
}

std::unique_ptr<plat::Texture> GameTexture(const std::vector<uint32_t>& pixels) {
    auto t = std::make_unique<plat::Texture>(kSpriteSize, kSpriteSize);
    std::copy(pixels.begin(), pixels.end(), t->Pixels());
    t->MarkDirty();
    return t;
}

// The 2-D states the game draws its screens with, filtered like the game's sprites.
void Set2D(plat::Device& d) {
    plat::Matrix identity, ortho;
    plat::MatrixIdentity(&identity);
    plat::MatrixOrthoOffCenterLH(&ortho, 0, plat::kFrameWidth, plat::kFrameHeight, 0, 0, 1);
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
        const plat::Vec3 p{static_cast<float>(SpriteX(i)), static_cast<float>(SpriteY(i)), 0};
        batch.Draw(textures[i % textureCount], nullptr, nullptr, &p, kSpriteColour);
    }
    batch.End();
    d.EndScene();
}

// Processor time of the whole process (the rasteriser's threads included), in seconds.
double ProcessCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// One frame through the batch, finished.
void BatchFrame(plat::Device& d, plat::SpriteBatch& batch, plat::Texture* const* textures, int textureCount) {
    DrawFrame(d, batch, textures, textureCount);
    uint32_t pixel = 0;
    d.ReadFramePixel(0, 0, pixel);
    benchmark::DoNotOptimize(pixel);
}

// ---- SDL's renderer, the baseline -------------------------------------------------------------

struct SdlRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Texture* textures[2] = {};
    std::string backEnd, error;

    SdlRenderer() {
        // A second context must not disturb the game's: create ours first.
        (void)Game();
        window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, plat::kFrameWidth,
                                  plat::kFrameHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            error = std::string("no window: ") + SDL_GetError();
            return;
        }
        // Naming a back end turns SDL's command batching off unless asked for: ask, so the
        // baseline is SDL at its best.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        for (const char* name : {"opengles2", "opengl"}) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (renderer) {
                backEnd = name;
                break;
            }
        }
        if (!renderer) {
            error = std::string("no SDL renderer: ") + SDL_GetError();
            return;
        }
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, plat::kFrameWidth,
                                   plat::kFrameHeight);
        const std::vector<uint32_t>* pixels[2] = {&CheckerA(), &CheckerB()};
        for (int i = 0; i < 2; ++i) {
            textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSpriteSize,
                                            kSpriteSize);
            if (!textures[i]) break;
            SDL_UpdateTexture(textures[i], nullptr, pixels[i]->data(), kSpriteSize * 4);
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(textures[i], SDL_ScaleModeLinear);
            SDL_SetTextureColorMod(textures[i], 0xFF, 0xFF, 0xFF);
            SDL_SetTextureAlphaMod(textures[i], kSpriteColour >> 24);
        }
        if (!target || !textures[0] || !textures[1] || SDL_SetRenderTarget(renderer, target) != 0) {
            error = std::string("no SDL target texture: ") + SDL_GetError();
            return;
        }
        Game().MakeCurrent();
    }
    ~SdlRenderer() {
        for (SDL_Texture* t : textures)
            if (t) SDL_DestroyTexture(t);
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        Game().MakeCurrent();   // the device shuts down after this, with its own context
    }
    bool Ok() const { return error.empty(); }
};

SdlRenderer& Sdl() {
    static SdlRenderer sdl;
    return sdl;
}

// The same frame through SDL's renderer, finished.
void SdlFrame(SdlRenderer& sdl, int textureCount) {
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 0xFF);
    SDL_RenderClear(sdl.renderer);
    for (int i = 0; i < kSprites; ++i) {
        const SDL_Rect dst{SpriteX(i), SpriteY(i), kSpriteSize, kSpriteSize};
        SDL_RenderCopy(sdl.renderer, sdl.textures[i % textureCount], nullptr, &dst);
    }
    const SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(sdl.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// ---- Side by side -------------------------------------------------------------------------------

// Each iteration draws the frame through the batch and then through SDL, timing each on its
// own: whatever else the machine is doing weighs on both alike. The iteration's time is both
// frames; the counters give each renderer's sprites per second and their ratio.
void BM_SpritesSideBySide(benchmark::State& state) {
    GameContext& game = Game();
    SdlRenderer& sdl = Sdl();
    if (!game.context.Ok() || !sdl.Ok()) {
        state.SkipWithError(!game.context.Ok() ? ("no OpenGL: " + game.context.Error()).c_str() : sdl.error.c_str());
        for (auto _ : state) {}
        return;
    }
    const int textureCount = static_cast<int>(state.range(0));
    game.MakeCurrent();
    plat::Device& d = game.context.GetDevice();
    Set2D(d);
    auto a = GameTexture(CheckerA());
    auto b = GameTexture(CheckerB());
    plat::Texture* textures[2] = {a.get(), b.get()};
    plat::SpriteBatch batch(&d);
    d.ResetCounters();
    using Clock = std::chrono::steady_clock;
    double batchSeconds = 0, sdlSeconds = 0, batchCpu = 0, sdlCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        BatchFrame(d, batch, textures, textureCount);
        const auto between = Clock::now();
        const double cpuBetween = ProcessCpuSeconds();
        SdlFrame(sdl, textureCount);   // SDL makes its own context current
        const auto end = Clock::now();
        const double cpuEnd = ProcessCpuSeconds();
        game.MakeCurrent();
        batchSeconds += std::chrono::duration<double>(between - start).count();
        sdlSeconds += std::chrono::duration<double>(end - between).count();
        batchCpu += cpuBetween - cpuStart;
        sdlCpu += cpuEnd - cpuBetween;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const double sprites = static_cast<double>(state.iterations()) * kSprites;
    // Processor seconds a frame, all threads: the work itself, which a busy machine stretches
    // in wall time but does not add to.
    state.counters["batch_cpu_s_per_frame"] = batchCpu / frames;
    state.counters["sdl_cpu_s_per_frame"] = sdlCpu / frames;
    state.counters["batch_sprites_per_s"] = batchSeconds > 0 ? sprites / batchSeconds : 0;
    state.counters["sdl_sprites_per_s"] = sdlSeconds > 0 ? sprites / sdlSeconds : 0;
    state.counters["ratio"] = batchSeconds > 0 ? sdlSeconds / batchSeconds : 0;
    state.counters["draw_calls_per_frame"] = static_cast<double>(d.DrawCallCount()) / frames;
    state.SetLabel("SDL_Renderer: " + sdl.backEnd);
    d.ResetCounters();
}

// ---- The batch's own work ---------------------------------------------------------------------

void BM_SpriteBatchNoGL(benchmark::State& state) {
    plat::Device d;   // no GL: queueing, vertex building and the draw bookkeeping only
    auto a = GameTexture(CheckerA());
    auto b = GameTexture(CheckerB());
    plat::Texture* textures[2] = {a.get(), b.get()};
    plat::SpriteBatch batch(&d);
    for (auto _ : state) DrawFrame(d, batch, textures, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_SpritesSideBySide)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(kMinSeconds);
BENCHMARK(BM_SpriteBatchNoGL)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each case's figures for the closing lines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_name.function_name != "BM_SpritesSideBySide") continue;
            // With repetitions, the median stands for the case; a single run stands for itself.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Figures& f = m_cases[run.run_name.args];
            if (f.fromMedian && !median) continue;
            f.fromMedian = median;
            f.batch = Counter(run, "batch_sprites_per_s");
            f.sdl = Counter(run, "sdl_sprites_per_s");
            f.ratio = Counter(run, "ratio");
            f.batchCpu = Counter(run, "batch_cpu_s_per_frame");
            f.sdlCpu = Counter(run, "sdl_cpu_s_per_frame");
        }
    }
    void PrintRatios() const {
        std::printf("\nSprite batch against SDL_Renderer, drawn side by side (sprites per second):\n");
        for (const auto& [arg, label] : {std::pair{"1", "one texture"}, std::pair{"2", "two textures alternating"}}) {
            const auto f = m_cases.find(arg);
            if (f == m_cases.end()) {
                std::printf("  %-26s not measured\n", label);
                continue;
            }
            std::printf("  %-26s batch %9.0f   SDL_Renderer %9.0f   ratio %.2f   (processor s a frame: %.3f / %.3f)\n",
                        label, f->second.batch, f->second.sdl, f->second.ratio, f->second.batchCpu, f->second.sdlCpu);
        }
    }
private:
    struct Figures {
        double batch = 0, sdl = 0, ratio = 0, batchCpu = 0, sdlCpu = 0;
        bool fromMedian = false;
    };
    static double Counter(const Run& run, const char* name) {
        const auto c = run.counters.find(name);
        return c == run.counters.end() ? 0 : c->second.value;
    }
    std::map<std::string, Figures> m_cases;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
