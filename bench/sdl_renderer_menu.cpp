// A yardstick for the main menu's cost: the menu's own sprites from Data/interfaces/mainmenu.bsx
// drawn in the menu's layout (the doubled scene, the scrolling bands, the emblem, the swinging
// ornament, the five spots and the foreground) with SDL's 2-D renderer, at the display's rate,
// in a 1024 x 768 window. It draws the game's picture: scaled and turned sprites filtered
// linearly, as the game draws them (SDL's own default, nearest, is blockier and cheaper), and on
// a software renderer one rasteriser thread unless LP_NUM_THREADS says otherwise, as the game
// chooses. It measures as the game's screen_cost does: the whole process's processor time over
// some seconds of frames.
// Usage: sdl_renderer_menu [seconds]
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/SpriteCollection.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "screens/Back.h"

namespace {

// The menu's animations in mainmenu.bsx, as the menu screen numbers them.
enum : int { ANIM_SCENE = 0, ANIM_ORNAMENT = 1, ANIM_FOREGROUND = 2, ANIM_SPOTS = 3, ANIM_EMBLEM = 4 };

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Menu {
    SDL_Renderer* renderer = nullptr;
    SpriteCollection sprites;
    std::vector<SDL_Texture*> textures;

    // One frame of an animation with its anchor at (x, y), scaled and turned about the anchor.
    void Draw(int anim, int frame, float x, float y, float scale = 1.0f, float angle = 0.0f) {
        const AnimationFrame* step = sprites.FindStep(anim, frame);
        if (!step) return;
        for (int32_t idx : step->modules) {
            const FrameModule& fm = *sprites.m_frameModules[static_cast<size_t>(idx)];
            SDL_Texture* texture = textures[static_cast<size_t>(fm.imageIdx)];
            if (!texture) continue;
            const SDL_Rect source{fm.source.left, fm.source.top, fm.source.right - fm.source.left,
                                  fm.source.bottom - fm.source.top};
            const SDL_FRect target{x + static_cast<float>(fm.OX) * scale, y + static_cast<float>(fm.OY) * scale,
                                   static_cast<float>(source.w) * scale, static_cast<float>(source.h) * scale};
            const SDL_FPoint anchor{-static_cast<float>(fm.OX) * scale, -static_cast<float>(fm.OY) * scale};
            SDL_RenderCopyExF(renderer, texture, &source, &target, angle * 180.0 / M_PI, &anchor, SDL_FLIP_NONE);
        }
    }
    void Band(int frame, float y, float speed, float t) {
        const auto m = static_cast<float>(BandScrollOffset(t, speed));
        Draw(ANIM_SCENE, frame, -m, y);
        Draw(ANIM_SCENE, frame, 1024.0f - m, y);
    }
    void Frame(float t) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Draw(ANIM_SCENE, 0, 0, 0, 2.0f);
        Band(6, 284.0f, 15.0f, t);
        Band(5, 184.0f, 30.0f, t);
        Band(1, 718.0f, 60.0f, t);
        Band(2, 768.0f, 90.0f, t);
        Draw(ANIM_EMBLEM, 0, 512.0f, 185.0f);
        const plat::Vec2 p = MenuEmitterPoint(t);
        Draw(ANIM_ORNAMENT, OrnamentFrame(t), p.x, p.y, 1.0f, -0.2f * std::sin(1.5f * t) * std::sin(0.5f * t));
        Band(3, 768.0f, 120.0f, t);
        Band(4, 768.0f, 180.0f, t);
        for (int i = 0; i < MENU_SPOT_COUNT; ++i) Draw(ANIM_SPOTS, i, 0, 0);
        Draw(ANIM_FOREGROUND, 0, 0, 0);
        SDL_RenderPresent(renderer);
    }
};

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string bsx = (program / "Data" / "interfaces" / "mainmenu.bsx").string();
    setenv("LP_NUM_THREADS", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("menu", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768, 0);
    Menu menu;
    menu.renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!menu.renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    // In the game's form: folders end with backslashes.
    const std::u16string gamePath = plat::GamePath(bsx);
    if (FAILED(menu.sprites.loadSpriteXML(gamePath.c_str()))) {
        std::fprintf(stderr, "%s could not be read\n", bsx.c_str());
        return 1;
    }
    for (const auto& image : menu.sprites.m_images) {
        std::vector<uint32_t> argb;
        plat::ImageInfo info;
        SDL_Texture* texture = nullptr;
        if (SUCCEEDED(plat::DecodeImageFile(image->path, argb, info))) {
            texture = SDL_CreateTexture(menu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        static_cast<int>(info.width), static_cast<int>(info.height));
            SDL_UpdateTexture(texture, nullptr, argb.data(), static_cast<int>(info.width * 4));
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        if (!texture) {
            std::fprintf(stderr, "a picture of %s could not be read\n", bsx.c_str());
            return 1;
        }
        menu.textures.push_back(texture);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(menu.renderer, &info);

    // Paced to 60 frames a second as the game paces itself where the swap does not wait.
    constexpr double kInterval = 1.0 / 60.0;
    const double start = Seconds(CLOCK_MONOTONIC);
    double wall0 = 0, cpu0 = 0;
    uint64_t frames = 0;
    bool measuring = false;
    for (double next = start;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        const double now = Seconds(CLOCK_MONOTONIC);
        if (!measuring && now - start >= 2.0) {
            measuring = true;
            wall0 = now;
            cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            frames = 0;
        }
        if (measuring && now - wall0 >= seconds) break;
        menu.Frame(static_cast<float>(now - start));
        ++frames;
        next += kInterval;
        const double rest = next - Seconds(CLOCK_MONOTONIC);
        if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        else next = Seconds(CLOCK_MONOTONIC);
    }
    const double spent = Seconds(CLOCK_MONOTONIC) - wall0, cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    std::printf("sdl_renderer(%s) cores %.3f cpu_ms_per_frame %.2f fps %.1f\n", info.name, cpu / spent,
                1000.0 * cpu / static_cast<double>(frames), static_cast<double>(frames) / spent);
    for (SDL_Texture* t : menu.textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(menu.renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
