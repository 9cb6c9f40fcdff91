// State changes and the transitions between them, frame by frame through the frame update:
// when the state changes, a request that replaces a running one, the fall-back of a failed
// capture, re-entering the same state, the particles every change removes, a missing splash
// list, and the music of the states.
#include <gtest/gtest.h>

#include "GameStatesTestWorld.h"
#include "base/DrawingServices.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/WideFormat.h"
#include "base/content/SoundIds.h"
#include "media/StringsManager.h"

namespace {

class GameStatesTest : public GameStatesWorld {
protected:
    // Frames of 0.04 s until the state changes and until the transition ends (0: never).
    struct Timing { int change = 0, end = 0; };
    Timing RunTransition(int target, int limit = 100) {
        Timing t;
        for (int frame = 1; frame <= limit && g_transitionActive; ++frame) {
            const int before = g_gameState;
            Frame();
            if (!t.change && g_gameState == target && before != target) t.change = frame;
            if (!g_transitionActive) t.end = frame;
        }
        return t;
    }
};

TEST_F(GameStatesTest, EachTypeChangesTheStateAtItsMidpointFrame) {
    struct Case { int type; int change, end; };
    // First half at 0.04 s x speed per frame; the state changes in the frame the progress
    // reaches 1, the second half starts from 0 in the next.
    const Case cases[] = {
        {TRANSITION_FADE, 9, 18},   // 3 / 3: 0.12 a frame
        {TRANSITION_PAGE, 1, 14},   // 50 / 2: a frame to cover, 0.08 a frame to uncover
    };
    for (const Case& c : cases) {
        SetGameState(GAME_STATE_CREDITS, 0, 0);
        RequestGameState(GAME_STATE_MAINMENU, 0, 0, c.type);
        const Timing t = RunTransition(GAME_STATE_MAINMENU);
        EXPECT_EQ(t.change, c.change) << c.type;
        EXPECT_EQ(t.end, c.end) << c.type;
    }
    EXPECT_FLOAT_EQ(TransitionSpeed(TRANSITION_ZOOM, 0), 10.0f);
    EXPECT_FLOAT_EQ(TransitionSpeed(TRANSITION_ZOOM, 1), 2.0f);
    EXPECT_FLOAT_EQ(TransitionSpeed(TRANSITION_CAPTURE_FADE, 1), 50.0f);
}

TEST_F(GameStatesTest, AlphaRisesThenFalls) {
    EXPECT_EQ(TransitionAlphaByte(0, 0.0f), 0u);
    EXPECT_EQ(TransitionAlphaByte(0, 0.5f), 127u);
    EXPECT_EQ(TransitionAlphaByte(1, 0.0f), 255u);
    EXPECT_EQ(TransitionAlphaByte(1, 0.75f), 63u);
}

TEST_F(GameStatesTest, ARequestDuringATransitionStartsItAgain) {
    SetGameState(GAME_STATE_CREDITS, 0, 0);
    RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_FADE);
    for (int i = 0; i < 5; ++i) Frame();
    RequestGameState(GAME_STATE_MAINMENU, 2, 0, TRANSITION_FADE);
    EXPECT_EQ(g_transitionPhase, 0);
    EXPECT_EQ(g_transitionProgress, 0.0f);
    EXPECT_EQ(RunTransition(GAME_STATE_MAINMENU).change, 9);
    EXPECT_EQ(g_transitionArgA, 2);
}

TEST_F(GameStatesTest, AFailedCaptureFadesAndDisablesCaptures) {
    // No capture texture, and a texture but no device to copy from: both fall back to a fade.
    plat::Texture texture(CAPTURE_TEXTURE_SIZE, CAPTURE_TEXTURE_SIZE);
    for (plat::Texture* capture : {static_cast<plat::Texture*>(nullptr), &texture}) {
        for (int type : {TRANSITION_ZOOM, TRANSITION_CAPTURE_FADE}) {
            g_pCaptureTexture = capture;
            g_renderCaps = RENDERCAPS_CAPTURE;
            RequestGameState(GAME_STATE_MAINMENU, 0, 0, type);
            EXPECT_EQ(g_transitionType, TRANSITION_FADE);
            EXPECT_EQ(g_renderCaps & RENDERCAPS_CAPTURE, 0);
            EXPECT_FALSE(g_transitionCaptured);
            // Once disabled, later requests do not try again.
            RequestGameState(GAME_STATE_MAINMENU, 0, 0, type);
            EXPECT_EQ(g_transitionType, TRANSITION_FADE);
        }
    }
    g_pCaptureTexture = nullptr;
    EXPECT_NE(Log().find("Failed getting d3dDevice in saveBackBuffer()"), std::string::npos);
}

TEST_F(GameStatesTest, TheBookOpensFromACaptureOnlyWhenOneWasTaken) {
    // Captures are available, but a plain fade takes none: the capture texture holds nothing
    // of the frame just left.
    plat::Texture texture(CAPTURE_TEXTURE_SIZE, CAPTURE_TEXTURE_SIZE);
    g_pCaptureTexture = &texture;
    g_renderCaps = RENDERCAPS_CAPTURE;
    SetGameState(GAME_STATE_MAINMENU, 0, 0);
    RequestGameState(GAME_STATE_BOOK, 1, 0, TRANSITION_FADE);
    RunTransition(GAME_STATE_BOOK);
    EXPECT_EQ(g_gameState, GAME_STATE_BOOK);
    EXPECT_NE(g_interlevel.m_mode, IL_FROM_CAPTURE);
    g_pCaptureTexture = nullptr;
    // The chapter picture is not in the texture list here: only a warning.
    EXPECT_NE(Log().find("Could not load book page texture!"), std::string::npos);
    EXPECT_FALSE(plat::QuitPosted());
}

TEST_F(GameStatesTest, RequestingTheCurrentStateEntersItAgain) {
    SetGameState(GAME_STATE_CREDITS, 0, 0);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(g_creditsTimer, 0.0f);
    SetGameState(GAME_STATE_CREDITS, 4, 0);
    EXPECT_EQ(g_creditsTimer, 0.0f);
    EXPECT_EQ(g_subState, 4);
    EXPECT_EQ(g_back.m_state, BACK_MAINMENU);
}

// After the campaign's last level the player's total goes into hs.dat on the way to the menu,
// which shows the table: the table it shows must hold that total, not the one built at start.
TEST_F(GameStatesTest, TheMenuShowingTheTableShowsItAsItStandsNow) {
    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%s\\strings.xml", g_dataFolder);
    ASSERT_TRUE(SUCCEEDED(g_stringsManager.LoadStringsXML(path)));
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        g_highScores[static_cast<size_t>(i)] = SHighScoreEntry{};
        g_highScores[static_cast<size_t>(i)].name[0] = static_cast<char16_t>(u'A' + i);
        g_highScores[static_cast<size_t>(i)].score = static_cast<uint32_t>(1000 - 100 * i);
    }
    BuildHighScoreTable();
    auto* mira = new SUserRecord{};
    std::copy_n(u"Mira", 5, mira->name);
    g_users.push_back(mira);
    g_currentUser = 0;
    g_totalScore = 0;
    ASSERT_EQ(InsertHighScore(950), 1);
    SetGameState(GAME_STATE_MAINMENU, 100, 0);
    auto text = [](int i) { return std::u16string(g_stringsManager.m_entries[static_cast<size_t>(i)]->View()); };
    EXPECT_EQ(text(146), u"Mira");
    EXPECT_EQ(text(156), u"950");
    EXPECT_FALSE(plat::QuitPosted());
    ClearUsers();
    g_currentUser = -1;
    g_stringsManager.Release();
}

// Particles belong to the screen that made them: every state change empties the pool, leaving
// a state and entering the same one again alike; the trails of the board's flying effects
// end on their own and stay.
TEST_F(GameStatesTest, EveryStateChangeRemovesTheParticlesButNotTheTrails) {
    struct Case { int from, to; };
    const Case cases[] = {
        {GAME_STATE_NONE, GAME_STATE_SPLASHES},
        {GAME_STATE_CREDITS, GAME_STATE_CREDITS},
        {GAME_STATE_CREDITS, GAME_STATE_MAINMENU},
        {GAME_STATE_MAINMENU, GAME_STATE_LOADING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        if (c.from != GAME_STATE_NONE) SetGameState(c.from, 0, 0);
        g_particleManager.EmitBurst(500, 400, 0xFFFFFFFF, 0x40);
        const plat::Vec2 at{500, 400};
        ASSERT_GE(g_particleManager.AddTextParticle(nullptr, u"+50", &at, nullptr, nullptr, 1, 1, 0, 0, 0, 0, 0,
                                                    0xFFFFFFFF, 1),
                  0);
        const int trail = g_particleManager.StartTrail(3, 10, 1);
        ASSERT_GE(trail, 0);
        g_particleManager.UpdateTrail(trail, 120, 80, 4);
        ASSERT_FALSE(g_particleManager.m_spriteParticles.empty());

        SetGameState(c.to, 0, 0);

        EXPECT_TRUE(g_particleManager.m_spriteParticles.empty());
        EXPECT_TRUE(g_particleManager.m_textParticles.empty());
        const ParticleTrail& t = g_particleManager.m_trails[static_cast<size_t>(trail)];
        EXPECT_EQ(t.active, 1);
        EXPECT_EQ(t.alphas[0], 1.0f);
        EXPECT_FLOAT_EQ(t.points[0].x, 120.0f);
        g_particleManager.m_trails[static_cast<size_t>(trail)].Reset();
    }
}

int s_handedOver = GAME_STATE_NONE;
void RecordHandOver(int state, int, int) { s_handedOver = state; }

TEST_F(GameStatesTest, AMissingSplashListSkipsToTheMakerWithoutEndingTheGame) {
    // A program folder without Splashes; the screen's hand-over to the maker is only recorded.
    SetExeFolder(m_root / "program");
    s_handedOver = GAME_STATE_NONE;
    g_back.m_setGameState = RecordHandOver;
    SetGameState(GAME_STATE_SPLASHES, 0, 0);
    g_back.m_setGameState = &SetGameState;
    EXPECT_EQ(s_handedOver, GAME_STATE_MAKER);
    EXPECT_EQ(g_gameState, GAME_STATE_SPLASHES);
    EXPECT_EQ(g_subState, 0);
    EXPECT_FALSE(plat::QuitPosted());
    EXPECT_EQ(Log().find("CRITICAL"), std::string::npos) << Log();
}

class GameStatesMusicTest : public GameStatesTest {
protected:
    void SetUp() override {
        GameStatesTest::SetUp();
        ASSERT_EQ(g_pSoundManager.Init(2, 44100, 16), S_OK);
        LoadGameSounds();
        ASSERT_GT(g_pSoundManager.GetSoundCount(), SND_MUSIC_MENU) << Log();
    }
    static bool Audible(int i) {
        const SoundRecord* r = g_pSoundManager.GetRecord(i);
        return g_pSoundManager.IsPlaying(i) && r && !r->m_stopFading && r->m_targetVolume > 0.0f;
    }
};

TEST_F(GameStatesMusicTest, ATrackStillFadingOutIsTakenBack) {
    SetGameState(GAME_STATE_MAINMENU, 0, 0);
    EXPECT_TRUE(Audible(SND_MUSIC_MENU));
    // The intro stops the menu music with a fade; back in the menu before the fade is over,
    // the menu track must play on rather than fade to silence.
    SetGameState(GAME_STATE_INTRO, 0, 0);
    EXPECT_TRUE(Audible(SND_MUSIC_LEVELS_B));
    EXPECT_FALSE(Audible(SND_MUSIC_MENU));
    SetGameState(GAME_STATE_MAINMENU, 0, 0);
    EXPECT_TRUE(Audible(SND_MUSIC_MENU));

    // Entering the intro again while its track plays: the stop and the play leave it playing.
    SetGameState(GAME_STATE_INTRO, 0, 0);
    SetGameState(GAME_STATE_INTRO, 0, 0);
    EXPECT_TRUE(Audible(SND_MUSIC_LEVELS_B));
}

} // namespace
