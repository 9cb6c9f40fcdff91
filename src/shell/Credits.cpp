// The credits loop. Its texts are floating texts of the board's effect list, which is empty
// while no level is loaded; its glow is particles of the shared pool, two every 400 ms.
#include "shell/Credits.h"

#include <array>
#include <cmath>

#include "base/content/AnimIds.h"
#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SpriteCollection.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "base/GameRand.h"
#include "shell/GameStates.h"
#include "shell/Input.h"
#include "shell/LoadingTimeline.h"
#include "base/TickTable.h"

// Runs the credits on one clock, in seconds. Each update advances the clock, finds the start marks
// passed in that step and hands those groups of lines to the board's effect list, while the shared
// tick table decides separately when glow is added. The clock is global because entering the
// credits state sets it back to 0.
float g_creditsTimer = 0.0f;

namespace {

struct CreditsGroup {
    float at;
    float x;
    int firstString;
    int lines;
};
// Each group's string ids must be consecutive, since only the first is stored. A mark has to lie
// above 0 and below 22 s, or the clock never crosses it.
constexpr std::array<CreditsGroup, 5> kGroups = {{
    {0.5f, 200.0f, STR_CREDITS_1, 2},
    {4.5f, 820.0f, STR_CREDITS_3, 4},
    {8.5f, 200.0f, STR_CREDITS_7, 3},
    {12.5f, 820.0f, STR_CREDITS_10, 3},
    {16.5f, 200.0f, STR_CREDITS_13, 4},
}};

constexpr float LINE_TOP = 340.0f, LINE_STEP = 50.0f;
constexpr int TEXT_KIND_FLOATING = 5;
constexpr int FONT_FIRST_LINE = 1, FONT_OTHER_LINES = 2;
constexpr float TEXT_HOLD_SECONDS = 4.0f;

constexpr uint8_t GLOW_MASK = 64;
constexpr int GLOW_PERIOD_MS = 400;
constexpr int BLINK_PERIOD_MS = 1000;

void AddGroupTexts(const CreditsGroup& group) {
    for (int line = 0; line < group.lines; ++line)
        g_playground.AddFloatingText(TEXT_KIND_FLOATING, group.x, LINE_TOP + LINE_STEP * line, group.firstString + line,
                                     line == 0 ? FONT_FIRST_LINE : FONT_OTHER_LINES, 1.0f, TEXT_HOLD_SECONDS,
                                     0xFFFFFFFF);
}

} // namespace

float AdvanceCreditsClock(float dt) {
    const float previous = g_creditsTimer;
    g_creditsTimer += dt;
    // The overshoot is dropped, not carried over: 21.99 plus 0.04 gives 0, not 0.03.
    if (g_creditsTimer >= CREDITS_LOOP_SECONDS) g_creditsTimer = 0.0f;
    return previous;
}

unsigned CreditsMarksCrossed(float previous, float clock) {
    unsigned crossed = 0;
    for (size_t k = 0; k < kGroups.size(); ++k)
        if (previous < kGroups[k].at && kGroups[k].at <= clock) crossed |= 1u << k;
    return crossed;
}

void AddCreditsParticles() {
    for (int k = 0; k < 2; ++k) {
        // One draw per value, in this order; locals because argument order is unspecified.
        const float rPosition = static_cast<float>(GameRand());
        const float rRotationSpeed = static_cast<float>(GameRand());
        const float rRotation = static_cast<float>(GameRand());
        const float rScale = static_cast<float>(GameRand());
        const float rLifetime = static_cast<float>(GameRand());

        // A draw of 32767 adds 20 to y, while x stays at the middle.
        const plat::Vec2 position{512.0f, 374.0f + rPosition / 1638.35f};
        float rotation = rRotation / 32767.0f - 0.5f;
        // The second particle is turned a further half turn.
        if (k == 1) rotation += 3.1415927f;
        g_particleManager.AddParticle(PARTICLE_LIGHT, false, 1, &position, nullptr, nullptr, 1.6f + rLifetime / 40958.75f,
                                      2.6f + rScale / 40958.75f, 0.6f, rotation, rRotationSpeed / 81917.5f - 0.2f,
                                      0.4f, 0.6f, 0x88FFFFFF, GLOW_MASK);
    }
}

void UpdateCredits(float dt, double time) {
    const float previous = AdvanceCreditsClock(dt);
    if (TickFired(GLOW_PERIOD_MS)) AddCreditsParticles();
    const unsigned crossed = CreditsMarksCrossed(previous, g_creditsTimer);
    for (size_t k = 0; k < kGroups.size(); ++k)
        if (crossed & (1u << k)) AddGroupTexts(kGroups[k]);
    g_particleManager.Update(dt);
    g_playground.UpdateEffects(dt, static_cast<float>(time));
    // The substate holds the argument the credits were entered with, so it goes back to the menu,
    // where a value above 0 opens the high scores.
    if (g_leftButton == BUTTON_PRESSED) RequestGameState(GAME_STATE_MAINMENU, g_subState, 0, TRANSITION_FADE);
}

void RenderCredits(double time) {
    g_particleManager.RenderParticles(GLOW_MASK, true);
    // The emblem sways 10 units either way, about once in 6.3 s.
    SpriteCollection::DrawFrame(&g_back.m_sprites, 512.0f, 384.0f + 10.0f * static_cast<float>(std::sin(time)),
                                MENU_ANIM_EMBLEM, 0, 0xFFFFFFFF);
    g_playground.DrawEffects(static_cast<float>(time), 0xFF);
    // The prompt blinks once a second.
    if (g_pFontMed)
        g_pFontMed->DrawStringIdx(STR_CLICK_TO_CONTINUE, 512, 758, 18, TickPhase(BLINK_PERIOD_MS) >= 0.5f ? 0xFF85DAFF : 0xFFFFFFFF);
    if (g_pFontSmall) g_pFontSmall->DrawStringIdx(STR_VERSION, 0, 0, 9, 0xFFFFFFFF);
}
