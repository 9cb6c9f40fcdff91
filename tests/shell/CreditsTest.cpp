// The credits: the text marks across the 22-second loop, the order of the random draws of the
// glow particles, and a click that goes back to the menu with the credits' argument.
#include <gtest/gtest.h>

#include "GameStatesTestWorld.h"
#include "base/GameRand.h"

namespace {

TEST(CreditsMarks, FireWhenCrossed) {
    struct Case { float previous, clock; unsigned groups; };
    const Case cases[] = {
        {0.48f, 0.52f, 1u << 0}, {4.4f, 4.5f, 1u << 1}, {8.5f, 8.6f, 0}, {12.0f, 13.0f, 1u << 3},
        {16.49f, 16.5f, 1u << 4}, {0.0f, 22.0f, 0x1F}, {21.9f, 0.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CreditsMarksCrossed(c.previous, c.clock), c.groups) << c.previous;
}

TEST(CreditsMarks, EveryGroupOncePerLoopAndAgainAfterTheWrap) {
    g_creditsTimer = 0.0f;
    int fired[5] = {};
    int wraps = 0;
    // Two loops and a bit at 25 frames a second.
    for (int frame = 0; frame < 25 * 47; ++frame) {
        const float previous = AdvanceCreditsClock(0.04f);
        if (g_creditsTimer < previous) ++wraps;
        const unsigned groups = CreditsMarksCrossed(previous, g_creditsTimer);
        for (int k = 0; k < 5; ++k) fired[k] += (groups >> k) & 1;
    }
    EXPECT_EQ(wraps, 2);
    EXPECT_EQ(fired[0], 3);   // 0.5 s comes round a third time after the second wrap
    for (int k = 1; k < 5; ++k) EXPECT_EQ(fired[k], 2) << k;
    g_creditsTimer = 0.0f;
}

class CreditsTest : public GameStatesWorld {};

TEST_F(CreditsTest, GlowParticlesDrawTheirRandomValuesInOrder) {
    GameSRand(1);   // 41, 18467, 6334, 26500, 19169 ...
    AddCreditsParticles();
    ASSERT_EQ(g_particleManager.m_spriteParticles.size(), 2u);
    const SpriteParticle& p = *g_particleManager.m_spriteParticles[0];
    EXPECT_FLOAT_EQ(p.position.x, 512.0f);
    EXPECT_FLOAT_EQ(p.position.y, 374.0f + 41 / 1638.35f);           // position
    EXPECT_FLOAT_EQ(p.rotationSpeed, 18467 / 81917.5f - 0.2f);        // rotation speed
    EXPECT_FLOAT_EQ(p.rotation, 6334 / 32767.0f - 0.5f);              // rotation
    EXPECT_FLOAT_EQ(p.scale, 2.6f + 26500 / 40958.75f);               // scale
    EXPECT_FLOAT_EQ(p.lifetime, 1.6f + 19169 / 40958.75f);            // lifetime
    EXPECT_EQ(p.colour, 0x88FFFFFFu);
    EXPECT_EQ(p.mask, 64);
    EXPECT_EQ(p.velocity.x, 0.0f);
    EXPECT_EQ(p.acceleration.y, 0.0f);
    // The second of the pair turns the other way up.
    const SpriteParticle& q = *g_particleManager.m_spriteParticles[1];
    EXPECT_GT(q.rotation, 2.6f);
    g_particleManager.RemoveAll();
}

TEST_F(CreditsTest, AClickAtOnceGoesBackToTheMenuWithTheArgument) {
    SetGameState(GAME_STATE_CREDITS, 3, 0);
    MouseProc(true, false, false, false, false, 0, 100, 100);
    Frame();   // the press is seen at the end of this frame
    Frame();   // and acted on in the next, 0.08 s into the credits
    EXPECT_TRUE(g_transitionActive);
    EXPECT_EQ(g_transitionTarget, GAME_STATE_MAINMENU);
    EXPECT_EQ(g_transitionArgA, 3);
    MouseProc(false, false, false, false, false, 0, 100, 100);
    for (int i = 0; i < 20 && g_gameState != GAME_STATE_MAINMENU; ++i) Frame();
    EXPECT_EQ(g_gameState, GAME_STATE_MAINMENU);
}

} // namespace
