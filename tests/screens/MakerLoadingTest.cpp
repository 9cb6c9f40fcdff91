// The maker's four phases and the loading screen's hand-over, with what happens when their
// pictures or the device are missing.
#include <gtest/gtest.h>
#include "screens/ScreensFixture.h"

namespace screenstest {
namespace {

// Drives CBack by hand through the maker and loading states and checks what it draws, requests and
// logs. A picture is written to the temporary folder and the device handed over before
// ChangeState, which does the loading; OnFrameMove then advances the phase and RenderCurrentState
// queues the sprites that the headless batch gives back. Requests for a new state land in
// g_stateCalls without being carried out, so the screen keeps getting frames after it has asked to
// leave. Several tests set m_phase, m_timer or m_alpha directly to reach a moment without playing
// up to it.
class MakerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        WritePicture("Data/brenvik.jpg", 512, 512, 0xFFFFFFFFu);
        m_back.OnCreateDevice(m_batch.Device());
        ASSERT_EQ(m_back.ChangeState(BACK_MAKER, 0, 0), S_OK);
        ASSERT_EQ(m_back.m_state, BACK_MAKER);
    }
    // Reads the sprite list before Flush empties the batch, so the next call's first sprite is its
    // own. Returns 0 both for a fully transparent sprite and for no sprite at all.
    uint32_t DrawnAlpha() {
        m_back.RenderCurrentState();
        const auto drawn = m_batch.Sprites();
        g_pSprite->Flush();
        return drawn.empty() ? 0u : drawn[0].colour >> 24;
    }
};

TEST(MakerFade, FadesInHoldsTwoPhasesAndFadesOut) {
    struct Case { int phase; float timer; uint32_t alpha; };
    // The timer counts down from 1 to 0 within a phase. Phase 0 uses 1 - timer and phase 3 the
    // timer itself, scaled to 255 and cut to a whole number: 0.04 left in phase 0 gives 0.96 * 255
    // = 244.8, so 244.
    const Case cases[] = {{0, 1.0f, 0},   {0, 0.5f, 127}, {0, 0.04f, 244}, {1, 0.3f, 255},
                          {2, 0.9f, 255}, {3, 1.0f, 255}, {3, 0.5f, 127},  {4, 1.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(MakerAlphaByte(c.phase, c.timer), c.alpha) << c.phase << " " << c.timer;
}

TEST_F(MakerTest, RunsFourOneSecondPhasesThenAsksForTheLoadingOnce) {
    const auto drawn = [&] {
        m_back.RenderCurrentState();
        auto sprites = m_batch.Sprites();
        g_pSprite->Flush();
        return sprites;
    }();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].srcRight, 512);
    EXPECT_EQ(drawn[0].srcBottom, 512);
    // A 512 x 512 picture centred on the 1024 x 768 screen: (1024 - 512) / 2 = 256 and (768 - 512)
    // / 2 = 128.
    EXPECT_FLOAT_EQ(drawn[0].x, 256.0f);
    EXPECT_FLOAT_EQ(drawn[0].y, 128.0f);

    std::vector<int> framesInPhase(5, 0);
    int frame = 0;
    for (; frame < 200 && g_stateCalls.empty(); ++frame) {
        // Counts the frame under the phase it starts in. The clamp to 4 keeps the index inside the
        // five counters.
        ++framesInPhase[std::min(m_back.m_phase, 4)];
        m_back.OnFrameMove(0.04f, 0.0f);
    }
    // One second at 0.04 s is 25 frames; the margin of one absorbs the rounding of the summed
    // float steps.
    for (int phase = 0; phase < 4; ++phase) EXPECT_NEAR(framesInPhase[phase], 25, 1) << phase;
    EXPECT_EQ(CallsTo(GAME_STATE_LOADING), 1);
    EXPECT_EQ(m_back.m_phase, MAKER_PHASE_LEAVE);
    EXPECT_FALSE(m_back.m_texture);
    EXPECT_EQ(DrawnAlpha(), 0u);
    // Four more seconds in the left-over state: the recorder changed nothing, so the screen itself
    // has to hold back a second request.
    for (int i = 0; i < 100; ++i) m_back.OnFrameMove(0.04f, 0.0f);
    EXPECT_EQ(g_stateCalls.size(), 1u);
}

TEST_F(MakerTest, APressShortensOnlyTheSecondPhase) {
    struct Case { int phase; int phaseAfter; bool timerReset; };
    // Without a reset the timer just loses the frame time, 0.6 - 0.04 = 0.56. The press in phase 1
    // starts phase 2 with a full 1.0, from which that frame's 0.04 is not taken.
    const Case cases[] = {{0, 0, false}, {1, 2, true}, {2, 2, false}, {3, 3, false}};
    for (const Case& c : cases) {
        m_back.m_phase = c.phase;
        m_back.m_timer = 0.6f;
        g_leftButton = BUTTON_PRESSED;
        m_back.OnFrameMove(0.04f, 0.0f);
        g_leftButton = BUTTON_UP;
        EXPECT_EQ(m_back.m_phase, c.phaseAfter) << "press in phase " << c.phase;
        EXPECT_FLOAT_EQ(m_back.m_timer, c.timerReset ? 1.0f : 0.56f) << "press in phase " << c.phase;
    }
    EXPECT_TRUE(g_stateCalls.empty());
}

TEST_F(MakerTest, DrawsWithThePhaseAlpha) {
    m_back.m_phase = 0;
    m_back.m_timer = 0.5f;
    EXPECT_EQ(DrawnAlpha(), 127u);
    m_back.m_phase = 2;
    EXPECT_EQ(DrawnAlpha(), 255u);
}

TEST_F(ScreensTest, AMissingMakerPictureGoesStraightOnToTheLoading) {
    m_back.OnCreateDevice(m_batch.Device());
    // A missing picture still returns S_OK: the request for the loading is made inside ChangeState
    // and the state stays BACK_NONE.
    EXPECT_EQ(m_back.ChangeState(BACK_MAKER, 0, 0), S_OK);
    EXPECT_EQ(CallsTo(GAME_STATE_LOADING), 1);
    EXPECT_EQ(m_back.m_state, BACK_NONE);
    EXPECT_NE(Log().find("brenvik.jpg"), std::string::npos) << Log();
}

TEST_F(ScreensTest, WithoutADeviceMakerAndLoadingFailAsTheShellExpects) {
    // Both pictures exist, so the missing OnCreateDevice call is the one reason left for the
    // failure. Unlike a missing file, it returns E_FAIL and asks for no other state.
    WritePicture("Data/brenvik.jpg", 512, 512, 0xFFFFFFFFu);
    WritePicture("Data/loading.png", 1024, 800, 0xFFFFFFFFu);
    EXPECT_EQ(m_back.ChangeState(BACK_MAKER, 0, 0), E_FAIL);
    EXPECT_EQ(m_back.ChangeState(BACK_LOADING, 0, 0), E_FAIL);
    EXPECT_EQ(m_back.m_state, BACK_NONE);
    EXPECT_FALSE(m_back.m_texture);
    EXPECT_TRUE(g_stateCalls.empty());
    const std::string log = Log();
    EXPECT_NE(log.find("CBack::Could not load loading texture!(Device is NULL)  Could not change state to BRENVIK"),
              std::string::npos) << log;
    EXPECT_NE(log.find("CBack::Could not load loading texture!(Device is NULL)  Could not change state to LOADING"),
              std::string::npos) << log;
}

class LoadingTest : public ScreensTest {
protected:
    // A test that wants the picture must write it before calling this, since ChangeState loads it.
    // The odd phase set here proves that entering resets it.
    void Enter() {
        m_back.OnCreateDevice(m_batch.Device());
        m_back.m_phase = 7;   // whatever the state before left behind
        ASSERT_EQ(m_back.ChangeState(BACK_LOADING, 0, 0), S_OK);
        ASSERT_EQ(m_back.m_state, BACK_LOADING);
    }
};

TEST_F(LoadingTest, FadesInAndHandsOverOnceFullyShown) {
    WritePicture("Data/loading.png", 1024, 800, 0xFFFFFFFFu);
    Enter();
    EXPECT_EQ(m_back.m_phase, 0);
    EXPECT_FLOAT_EQ(m_back.m_alpha, 0.0f);
    // Alpha rises by 1 per second, so 0.04 s steps need about 25 frames. Phase 1 begins once it is
    // full, and the ten frames after that must not push it past 1.0.
    const int frames = RunUntil(0.04f, 100, [&] { return m_back.m_phase == 1; });
    EXPECT_NEAR(frames, 25, 1);
    EXPECT_FLOAT_EQ(m_back.m_alpha, 1.0f);
    for (int i = 0; i < 10; ++i) m_back.OnFrameMove(0.04f, 0.0f);
    EXPECT_EQ(m_back.m_phase, 1);
    EXPECT_FLOAT_EQ(m_back.m_alpha, 1.0f);
    EXPECT_TRUE(g_stateCalls.empty());   // the shell's timeline moves on, not the screen
}

TEST_F(LoadingTest, KeepsTheBarStripBelowTheScreenRowsOfItsTexture) {
    // The strip the shell cuts its bar from must survive the load 1:1.
    WritePicture("Data/loading.png", 1024, 800, 0xFF123456u);
    Enter();
    ASSERT_TRUE(m_back.m_texture);
    EXPECT_EQ(m_back.m_texture->Width(), 1024u);
    EXPECT_EQ(m_back.m_texture->Height(), 1024u);
    // Pixels are indexed as row * width + column. Row 791 lies in the file's 800 rows but below
    // the 768 that are drawn; row 800 is the first one added when the height is rounded up to
    // 1024.
    EXPECT_EQ(m_back.m_texture->Pixels()[791 * 1024 + 286], 0xFF123456u);
    EXPECT_EQ(m_back.m_texture->Pixels()[800 * 1024 + 286], 0u);   // padding below the file

    m_back.m_alpha = 0.5f;
    m_back.RenderCurrentState();
    const auto drawn = m_batch.Sprites();
    ASSERT_EQ(drawn.size(), 1u);
    // The draw stops at row 768, so the strip never shows as part of the background. Half alpha
    // gives 0.5 * 255 = 127.5, cut to 0x7F.
    EXPECT_EQ(drawn[0].srcBottom, 768);
    EXPECT_EQ(drawn[0].colour, 0x7FFFFFFFu);
}

TEST_F(LoadingTest, AMissingPictureStillLetsTheTimelineRun) {
    // No picture was written, yet Enter still expects S_OK and BACK_LOADING. The screen skips its
    // fade and starts in phase 1 at full alpha, drawing nothing.
    Enter();
    EXPECT_EQ(m_back.m_phase, 1);
    EXPECT_FLOAT_EQ(m_back.m_alpha, 1.0f);
    EXPECT_FALSE(m_back.m_texture);
    m_back.RenderCurrentState();
    EXPECT_TRUE(m_batch.Sprites().empty());
    const std::string log = Log();
    EXPECT_NE(log.find("CBack::Could not load LOADING texture! Could not change state to LOADING"), std::string::npos);
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos);
}

} // namespace
} // namespace screenstest
