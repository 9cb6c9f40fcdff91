// The loading timeline on the kit's data: each mark's work once, in the frame that crosses it,
// the bar's width, the default high scores written when there are none, and the menu request.
#include <gtest/gtest.h>

#include <cstring>

#include "GameStatesTestWorld.h"
#include "base/HashId.h"
#include "media/StringsManager.h"
#include "base/WideFormat.h"

namespace {

TEST(LoadingMarks, FireInTheFrameThatCrossesThem) {
    struct Case { float previous, now; unsigned marks; };
    const Case cases[] = {
        {2.4f, 2.5f, LOADING_MARK_DATA},   // reaching a mark counts
        {2.5f, 2.7f, 0},                   // leaving it does not
        {3.4f, 3.6f, LOADING_MARK_SOUNDS},
        {4.4f, 4.6f, LOADING_MARK_CURSOR},
        {0.0f, 6.0f, LOADING_MARK_DATA | LOADING_MARK_SOUNDS | LOADING_MARK_CURSOR},
        {0.0f, 0.2f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadingMarksCrossed(c.previous, c.now), c.marks) << c.previous;
}

TEST(LoadingBar, GrowsFromNothingTo283Pixels) {
    struct Case { float timer; int width; };
    for (const Case c : {Case{0.0f, 0}, Case{3.0f, 141}, Case{6.0f, 283}, Case{-1.0f, 0}, Case{9.0f, 283}}) {
        const plat::RectI r = LoadingBarSource(c.timer);
        EXPECT_EQ(r.right - r.left, c.width) << c.timer;
        EXPECT_EQ(r.left, 4);
        EXPECT_EQ(r.top, 777);
        EXPECT_EQ(r.bottom, 792);
    }
}

class LoadingTimelineTest : public GameStatesWorld {
protected:
    void SetUp() override {
        GameStatesWorld::SetUp();
        char16_t path[MAX_PATH_CHARS];
        FormatW(path, MAX_PATH_CHARS, u"%s\\strings.xml", g_dataFolder);
        ASSERT_EQ(g_stringsManager.LoadStringsXML(path), S_OK);
        ASSERT_EQ(g_pSoundManager.Init(2, 44100, 16), S_OK);
        g_gameState = GAME_STATE_LOADING;
        g_subState = LOADING_WAIT_PICTURE;
    }
    // Runs the timeline alone, a frame of dt at a time, and notes the frame each piece of work
    // showed up in.
    void RunFrames(int frames, float dt) {
        for (int frame = 1; frame <= frames; ++frame) {
            UpdateLoadingTimeline(dt);
            if (!m_fontsAt && !g_fontsManager.m_fonts.empty()) m_fontsAt = frame;
            if (!m_soundsAt && g_pSoundManager.GetSoundCount() > 0) m_soundsAt = frame;
            if (!m_cursorAt && g_customCursor) m_cursorAt = frame;
            if (!m_doneAt && g_subState == LOADING_DONE) m_doneAt = frame;
        }
    }
    int m_fontsAt = 0, m_soundsAt = 0, m_cursorAt = 0, m_doneAt = 0;
};

TEST_F(LoadingTimelineTest, EachMarkRunsOnceAtFiveTimesRealTime) {
    g_customCursorSetting = 1;
    RunFrames(3, 0.025f);
    EXPECT_EQ(g_subState, LOADING_WAIT_PICTURE);   // the picture is not shown yet
    g_back.m_phase = 1;
    // Frame 1 starts the timer; each later frame moves it 0.125 (exact in binary, so the
    // frames where the marks are reached are exact too).
    RunFrames(60, 0.025f);
    EXPECT_EQ(m_fontsAt, 1 + 20);    // 2.5
    EXPECT_EQ(m_soundsAt, 1 + 28);   // 3.5
    EXPECT_EQ(m_cursorAt, 1 + 36);   // 4.5
    EXPECT_EQ(m_doneAt, 1 + 48);     // 6
    EXPECT_EQ(g_loadingTimer, LOADING_TIMER_END);
    EXPECT_EQ(g_subState, LOADING_IDLE);

    // Once each: a second run of a mark would have added the fonts and sounds again.
    EXPECT_EQ(g_fontsManager.m_fonts.size(), 4u);
    const int sounds = g_pSoundManager.GetSoundCount();
    EXPECT_GT(sounds, 2);
    ASSERT_NE(g_pFontSmall, nullptr);
    EXPECT_EQ(g_pFontSmall, g_fontsManager.GetFontByIdx(0));
    EXPECT_EQ(g_pFontMed, g_fontsManager.GetFontByIdx(1));
    EXPECT_EQ(g_pFontOrange, g_fontsManager.GetFontByIdx(2));
    EXPECT_EQ(g_pFontComic, g_fontsManager.GetFontByIdx(3));
    EXPECT_EQ(g_bookTextures, (std::array<int, 5>{0, 0, 1, 2, 3}));
    EXPECT_EQ(g_customCursor, 1);
    // The system cursor goes only where the custom one can be drawn in its place.
    EXPECT_EQ(g_cursorCalls, std::vector<bool>{!CustomCursorDrawable()});

    // The end asks for the menu with a fade and from then on allows the pause.
    EXPECT_EQ(g_pauseAllowed, 1);
    EXPECT_TRUE(g_transitionActive);
    EXPECT_EQ(g_transitionTarget, GAME_STATE_MAINMENU);
    EXPECT_EQ(g_transitionType, TRANSITION_FADE);
    EXPECT_FALSE(plat::QuitPosted()) << Log();
}

// The sounds come in at 3.5 with the player's two volumes at once (no fade): the effects at
// the sound volume, the music tracks at the music volume, on the records and on every buffer.
TEST_F(LoadingTimelineTest, TheSoundsComeInAtTheStoredVolumes) {
    g_soundsVolume = 0.3f;
    g_musicVolume = 0.6f;
    g_back.m_phase = 1;
    RunFrames(1 + 28, 0.025f);   // the frame that reaches 3.5
    ASSERT_EQ(m_soundsAt, 1 + 28);
    const int32_t music = HashId("music", 5);
    const int32_t sounds = HashId("sounds", 6);
    int musicTracks = 0, effects = 0;
    for (int i = 0; i < g_pSoundManager.GetSoundCount(); ++i) {
        SCOPED_TRACE(i);
        const SoundRecord& record = *g_pSoundManager.GetRecord(i);
        ASSERT_TRUE(record.m_groupHash == music || record.m_groupHash == sounds);
        const float want = record.m_groupHash == music ? 0.6f : 0.3f;
        (record.m_groupHash == music ? musicTracks : effects)++;
        EXPECT_EQ(i < 3, record.m_groupHash == music) << "sounds 0 to 2 are the music";
        EXPECT_FLOAT_EQ(record.m_currentVolume, want);
        EXPECT_FLOAT_EQ(record.m_targetVolume, want);
        EXPECT_FLOAT_EQ(record.m_userVolume, want);
        EXPECT_EQ(record.m_fading, 0) << "set at once, not faded to";
        for (const auto& buffer : record.m_buffers) {
            int32_t volume = 0;
            ASSERT_EQ(buffer->GetVolume(&volume), S_OK);
            EXPECT_EQ(volume, LinearToDirectSoundVolume(record.m_maxVolume * want));
        }
    }
    EXPECT_EQ(musicTracks, 3);
    EXPECT_GT(effects, 0);
}

TEST_F(LoadingTimelineTest, WithoutAHighScoreFileTheDefaultsAreWritten) {
    ASSERT_FALSE(fs::exists(UserFolder() / "hs.dat"));
    LoadGameData();
    const std::string bytes = ReadText(UserFolder() / "hs.dat");
    ASSERT_EQ(bytes.size(), HIGH_SCORE_FILE_SIZE);
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        const char* record = bytes.data() + 28 * i;
        // The name of string 135 + i, at most 10 units, then zeros.
        const std::u16string_view full = g_stringsManager.m_entries[static_cast<size_t>(135 + i)]->View();
        const std::u16string_view name = full.substr(0, 10);
        for (size_t u = 0; u < 12; ++u) {
            const char16_t want = u < name.size() ? name[u] : u'\0';
            EXPECT_EQ(static_cast<uint8_t>(record[2 * u]), want & 0xFF) << i;
            EXPECT_EQ(static_cast<uint8_t>(record[2 * u + 1]), want >> 8) << i;
        }
        uint32_t score = 0;
        std::memcpy(&score, record + 24, 4);   // little-endian on this machine as in the file
        EXPECT_EQ(score, 1000000u - 100000u * static_cast<uint32_t>(i));
    }
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 0x40);   // 1000000 = 40 42 0F 00
    EXPECT_EQ(static_cast<uint8_t>(bytes[25]), 0x42);
    EXPECT_EQ(static_cast<uint8_t>(bytes[26]), 0x0F);
    EXPECT_EQ(g_highScores[9].score, 100000u);
}

TEST_F(LoadingTimelineTest, FrameTimesAreClampedSoNoMarkIsSkipped) {
    // A stall of half a second, or a clock stepping back, moves the timer by 0.2 only.
    g_back.m_phase = 1;
    Frame();   // starts the timeline
    for (float dt : {0.5f, -1.0f}) {
        const float before = g_loadingTimer;
        Frame(dt);
        EXPECT_FLOAT_EQ(g_loadingTimer - before, 0.2f) << dt;
    }
}

} // namespace
