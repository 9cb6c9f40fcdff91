// The main loop: the device check before it, then turns of window events and render steps with
// the frame timer, the idle sleeps and the pause rules, until the quit message.
#include "platform/Framework.h"
#include "platform/FrameworkState.h"
#include "platform/FrameworkWindowSystem.h"
#include "platform/System.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace plat {

using detail::State;

namespace {

constexpr int kMinTextureSize = 1024;
constexpr uint32_t kLostOrPausedSleepMs = 500;
constexpr uint32_t kInactiveSleepMs = 100;

void Idle(uint32_t ms) {
    // Stepped test turns must not wait; the rules around the sleep still apply.
    if (!State().virtualClock) SDL_Delay(ms);
}

// Seconds of game time; paused time is left out, so resuming never makes time jump.
void StepTimer(double& time, float& elapsed) {
    auto& s = State();
    double delta = 0;
    if (s.virtualClock) {
        delta = s.frameStep;
    } else {
        const uint64_t now = SDL_GetPerformanceCounter();
        delta = static_cast<double>(now - s.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
        s.lastCounter = now;
    }
    if (IsTimePaused()) delta = 0;
    s.time += delta;
    time = s.time;
    elapsed = static_cast<float>(delta);
}

void Present() {
    auto& s = State();
    if (!s.window || !s.device || !s.device->HasGL() || detail::WindowGone()) return;
    int width = 0, height = 0;
    detail::DrawableSize(width, height);
    // An unchanged frame is neither drawn nor swapped: the window shows it already.
    if (s.device->Present(width, height)) SDL_GL_SwapWindow(s.window);
}

// Where the swap does not wait for the retrace (many virtual and headless displays, although
// they report vertical sync as on), nothing else would stop the loop from drawing hundreds of
// frames a second; so a frame that comes early sleeps until its retrace is due. A frame that
// came late (or after the longer sleeps of a paused or inactive game) does not sleep at all.
void PaceFrame() {
    auto& s = State();
    if (s.virtualClock) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto interval = static_cast<uint64_t>(static_cast<double>(frequency) * GetFrameInterval());
    uint64_t now = SDL_GetPerformanceCounter();
    if (s.lastPresent != 0 && now >= s.lastPresent && now - s.lastPresent < interval) {
        const double rest = static_cast<double>(interval - (now - s.lastPresent)) / static_cast<double>(frequency);
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        now = SDL_GetPerformanceCounter();
    }
    s.lastPresent = now;
}

void RenderStep() {
    auto& s = State();
    if (!s.device) return;
    // GL has no lost device of its own; "lost" is the stretch between the lost and reset hooks.
    if (!s.deviceReset || IsRenderingPaused()) Idle(kLostOrPausedSleepMs);
    if (!s.active) {
        if (detail::PauseAllowed() && !IsTimePaused()) PauseTime(true);
        Idle(kInactiveSleepMs);
    }
    double time = 0;
    float elapsed = 0;
    StepTimer(time, elapsed);
    // Without device objects (a reset that failed) there is nothing the game could draw with.
    if (!s.deviceReset) return;
    if (s.callbacks.onFrameMove) s.callbacks.onFrameMove(s.device.get(), time, elapsed);
    // The frame move may have switched the screen mode or failed it; look again.
    if (!s.deviceReset || IsRenderingPaused()) return;
    if (s.drawEvery > 1 && s.turns % static_cast<uint64_t>(s.drawEvery) != 0) return;
    if (s.callbacks.onFrameRender) s.callbacks.onFrameRender(s.device.get(), time, elapsed);
    Present();
    PaceFrame();
}

void DeliverEvents() {
    auto& s = State();
    while (!s.quitPosted && !s.injected.empty()) {
        const SDL_Event event = s.injected.front();
        s.injected.pop_front();
        detail::HandleEvent(event);
    }
    SDL_Event event;
    while (!s.quitPosted && SDL_PollEvent(&event)) detail::HandleEvent(event);
    if (!s.quitPosted && detail::WindowGone()) detail::HandleWindowGone();
}

// Largest texture and alpha compare; a texture limit below 1024 asks the player whether to go on.
HRESULT CheckDevice() {
    auto& s = State();
    const DeviceCaps caps = s.device->GetCaps();
    int width = caps.maxTextureWidth;
    int height = caps.maxTextureHeight;
    if (s.maxTextureSizeOverride > 0) width = height = s.maxTextureSizeOverride;
    if (width >= kMinTextureSize && height >= kMinTextureSize) return S_OK;
    std::u16string text =
        u"- Your graphics card doesn't support large textures (1024x1024) or it doesn't have enough video memory\n";
    text += u"\n The application may not work properly if run.  Do you wish to continue?";
    if (ShowMessageBox(u"Minimum Requirements", text.c_str(), MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes)
        return S_OK;
    return E_NOTAVAILABLE;
}

} // namespace

HRESULT MainLoop() {
    auto& s = State();
    if (!s.window || !s.device) {
        std::fprintf(stderr, "The main loop needs a window and a drawing device; ending\n");
        s.exitCode = 1;
        return E_NOTAVAILABLE;
    }
    const HRESULT check = CheckDevice();
    if (FAILED(check)) return check;

    // Shown only now that start-up has set its mode (full screen shows it on its own).
    if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_HIDDEN) {
        SDL_ShowWindow(s.window);
        detail::RefreshRealWindowSize();
    }
    s.lastCounter = SDL_GetPerformanceCounter();
    s.lastPresent = 0;
    while (!s.quitPosted) {
        ++s.turns;
        if (s.loopHook) {
            // A copy, so the hook may replace or clear itself.
            const auto hook = s.loopHook;
            hook(s.turns);
        }
        DeliverEvents();
        if (PollInstanceRaiseRequest()) RaiseWindow();
        if (s.quitPosted) break;
        RenderStep();
    }
    return S_OK;
}

void UseVirtualClock(bool on, double frameStep) {
    auto& s = State();
    s.virtualClock = on;
    s.frameStep = frameStep > 0 ? frameStep : 1.0 / 60.0;
    s.lastCounter = SDL_GetPerformanceCounter();
}

void SetLoopHook(std::function<void(uint64_t turn)> hook) { State().loopHook = std::move(hook); }

uint64_t TurnCount() { return State().turns; }

void SetDrawEvery(int n) { State().drawEvery = n > 1 ? n : 1; }

} // namespace plat
