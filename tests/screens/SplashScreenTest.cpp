// The splash list and its timeline: what the list gives, how each picture fades and is
// skipped, and that every way out of the splashes reaches the maker without ending the game.
#include <gtest/gtest.h>
#include "screens/ScreensFixture.h"

namespace screenstest {
namespace {

// Checks the splashes from the XML list to the request for the maker. ChangeState reads the list
// and loads the first picture, OnFrameMove runs m_splashTimer and loads the next picture when a
// duration is over, and RenderCurrentState draws with the fade that SplashAlphaByte gives. The
// list and its pictures must be on disk before ChangeState is called. State requests are recorded
// but not carried out, which lets the tests go on sending frames and see that the maker is asked
// for just once. This struct is one row of the table that feeds the list test.
struct ListCase {
    const char* name;
    const char* xml;                       // null: no list at all
    std::vector<const char*> pictures;     // written 1024 x 768 into Splashes/
    int count;                             // m_splashCount after the change
    std::vector<float> durations;
    bool shown;                            // the splashes are on screen (else the maker is asked for)
    const char* logged;                    // a log line expected, or null
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure;
// without it the parameter would be shown as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// ScreensTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SplashListTest : public ScreensTest, public ::testing::WithParamInterface<ListCase> {};

// Every entry names the same picture, so one file is enough, while the durations 1, 2, 3 and so on
// show which entries were kept and in what order.
std::string Children(int n) {
    std::string xml = "<Splashes>";
    for (int i = 0; i < n; ++i) xml += "<Splash fileName=\"a.png\" durationSeconds=\"" + std::to_string(i + 1) + "\"/>";
    return xml + "</Splashes>";
}

// Kept at namespace scope because ListCase stores a bare pointer to its text, which has to stay
// valid until the tests run.
const std::string kTwelve = Children(12);

TEST_P(SplashListTest, ReadsTheListAndSkipsToTheMakerWithoutFailing) {
    const ListCase& c = GetParam();
    if (c.xml) WriteList(c.xml);
    for (const char* picture : c.pictures) WritePicture(std::string("Splashes/") + picture, 1024, 768, 0xFF204080u);

    const HRESULT hr = m_back.ChangeState(BACK_SPLASHES, 0, 0);

    // S_OK is expected even when nothing can be shown: a bad list or picture leads on to the maker
    // and is not reported as a failure.
    EXPECT_EQ(hr, S_OK);
    // The count comes from the list, not from the pictures: a single entry whose file is missing
    // still gives 1, though the splashes never appear.
    EXPECT_EQ(m_back.m_splashCount, c.count);
    for (size_t i = 0; i < c.durations.size(); ++i) EXPECT_FLOAT_EQ(m_back.m_splashDurations[i], c.durations[i]) << i;
    EXPECT_EQ(m_back.m_state, c.shown ? BACK_SPLASHES : BACK_NONE);
    EXPECT_EQ(CallsTo(GAME_STATE_MAKER), c.shown ? 0 : 1);
    // The total is checked beside the maker's count, so a request for some other state fails as
    // well.
    EXPECT_EQ(g_stateCalls.size(), c.shown ? 0u : 1u);
    if (c.logged) {
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    }
    EXPECT_EQ(Log().find("CRITICAL"), std::string::npos);
}

// Covers lists that give no entries, then entries whose picture can't be used. Just the first
// picture is needed on entry, so b.jpg and its absent duration, read as 0, do no harm. Twelve
// entries are cut to ten. The not-an-image case names the list file itself, which is sure to
// exist. The last argument turns the case names into test names, so they must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lists, SplashListTest,
    ::testing::Values(
        ListCase{"NoList", nullptr, {}, 0, {}, false, nullptr},
        ListCase{"NotXml", "<Splashes><Splash", {}, 0, {}, false, nullptr},
        ListCase{"WrongRoot", "<Pictures><Splash fileName=\"a.png\" durationSeconds=\"3\"/></Pictures>", {"a.png"}, 0, {}, false, nullptr},
        ListCase{"Empty", "<Splashes/>", {}, 0, {}, false, nullptr},
        ListCase{"AnyElementNameAndStrayText",
                 "<Splashes>stray<Other fileName=\"a.png\" durationSeconds=\"2\"/><!-- note --><Splash fileName=\"b.jpg\"/></Splashes>",
                 {"a.png"}, 2, {2.0f, 0.0f}, true, nullptr},
        ListCase{"OnlyTenOfTwelve", kTwelve.c_str(), {"a.png"}, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, nullptr},
        ListCase{"FirstPictureMissing", "<Splashes><Splash fileName=\"gone.png\" durationSeconds=\"3\"/></Splashes>", {}, 1,
                 {3.0f}, false, "Failed loading first splash texture"},
        ListCase{"FirstPictureNotAnImage", "<Splashes><Splash fileName=\"splashes.xml\" durationSeconds=\"3\"/></Splashes>", {},
                 1, {3.0f}, false, "Failed loading first splash texture"},
        ListCase{"NameLeavingTheFolder", "<Splashes><Splash fileName=\"../a.png\" durationSeconds=\"3\"/></Splashes>", {"a.png"},
                 1, {3.0f}, false, "Splash picture name refused"},
        ListCase{"NoFileName", "<Splashes><Splash durationSeconds=\"3\"/></Splashes>", {}, 1, {3.0f}, false,
                 "Failed loading first splash texture"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, SplashPathsAreBuiltInTheSplashesFolder) {
    WriteList("<Splashes><Splash fileName=\"a.png\" durationSeconds=\"3\"/><Splash fileName=\"b.jpg\"/></Splashes>");
    WritePicture("Splashes/a.png", 1024, 768, 0xFF102030u);
    ASSERT_EQ(m_back.ChangeState(BACK_SPLASHES, 0, 0), S_OK);
    EXPECT_EQ(std::u16string(m_back.m_splashPaths[0].data()), Game("Splashes") + u"\\a.png");
    // b.jpg was never written: the paths are built when the list is read, before it is known
    // whether a later file exists.
    EXPECT_EQ(std::u16string(m_back.m_splashPaths[1].data()), Game("Splashes") + u"\\b.jpg");
    ASSERT_TRUE(m_back.m_texture);
    EXPECT_EQ(m_back.m_texture->Width(), 1024u);
    EXPECT_EQ(m_back.m_texture->Height(), 1024u);   // rounded up; the picture sits in its top 768 rows
}

struct FadeCase { float duration, t; uint32_t alpha; };

// Fades take half a second at either end: at 2.75 of 3.0 s, 0.25 / 0.5 * 255 = 127.5, cut to 127.
// With a duration of 0.6 s the two overlap. At 0.45 the fade-in gives 0.9 * 255 = 229, where the
// fade-out would give 76; at 0.55 the fade-in is over and 0.05 / 0.5 leaves 25.
TEST(SplashFade, FadesInThenHoldsThenFadesOut) {
    const FadeCase cases[] = {
        {3.0f, 0.0f, 0},    {3.0f, 0.25f, 127}, {3.0f, 0.5f, 255},  {3.0f, 1.5f, 255},
        {3.0f, 2.5f, 255},  {3.0f, 2.75f, 127}, {3.0f, 2.999f, 0},
        // Shorter than a second: the fade-in rule wins, then the alpha jumps to the fade-out.
        {0.6f, 0.45f, 229}, {0.6f, 0.55f, 25},
    };
    for (const FadeCase& c : cases)
        EXPECT_EQ(SplashAlphaByte(c.duration, c.t), c.alpha) << "duration " << c.duration << " t " << c.t;
}

class SplashTimelineTest : public ScreensTest {
protected:
    // The base SetUp comes first because it sets the folders and the recorder that the rest relies
    // on. One red and one blue picture let a single texel tell which of them is loaded.
    void SetUp() override {
        ScreensTest::SetUp();
        WriteList("<Splashes><Splash fileName=\"one.png\" durationSeconds=\"3.0\"/>"
                  "<Splash fileName=\"two.jpg\" durationSeconds=\"2.5\"/></Splashes>");
        WritePicture("Splashes/one.png", 1024, 768, 0xFFFF0000u);
        WritePicture("Splashes/two.jpg", 1024, 768, 0xFF0000FFu);
        ASSERT_EQ(m_back.ChangeState(BACK_SPLASHES, 0, 0), S_OK);
        ASSERT_EQ(m_back.m_state, BACK_SPLASHES);
    }
    // Returns 0 without a texture, which can't be confused with either picture, as both are
    // opaque.
    uint32_t FirstTexel() const { return m_back.m_texture ? m_back.m_texture->Pixels()[0] : 0; }
    // The press is seen by one update of 0.1 s and then released, so later frames don't count it
    // again.
    void Press() {
        g_leftButton = BUTTON_PRESSED;
        m_back.OnFrameMove(0.1f, 0.0f);
        g_leftButton = BUTTON_UP;
    }
};

TEST_F(SplashTimelineTest, ShowsEachPictureForItsDurationThenAsksForTheMakerOnce) {
    EXPECT_EQ(FirstTexel(), 0xFFFF0000u);
    RunUntil(0.1f, 200, [&] { return m_back.m_splashIndex == 1; });
    // The change can come up to one 0.1 s frame late, hence the margin of 0.11. By the end of the
    // second picture two such delays can add up, so 5.5 s is allowed 0.21.
    EXPECT_NEAR(m_back.m_time, 3.0f, 0.11f);
    const uint32_t second = FirstTexel();   // the JPEG: near blue
    // JPEG is lossy, so the blue is checked by limits on its red and blue bytes and not by an
    // exact value.
    EXPECT_LT((second >> 16) & 0xFF, 16u);
    EXPECT_GT(second & 0xFF, 230u);
    EXPECT_TRUE(g_stateCalls.empty());

    RunUntil(0.1f, 200, [&] { return !g_stateCalls.empty(); });
    EXPECT_NEAR(m_back.m_time, 5.5f, 0.21f);
    EXPECT_EQ(CallsTo(GAME_STATE_MAKER), 1);
    EXPECT_FALSE(m_back.m_texture);
    // The stand-in state machine leaves the screen as it is: nothing more may happen.
    for (int i = 0; i < 50; ++i) m_back.OnFrameMove(0.1f, 0.0f);
    EXPECT_EQ(g_stateCalls.size(), 1u);
}

TEST_F(SplashTimelineTest, APressSkipsToTheFadeOutOnlyBeforeIt) {
    struct PressCase { float pressAt; float timerAfter; };
    // The fade-out of a 3 s picture starts at 2.5. A press before that sets the timer to exactly
    // 2.5, without adding the frame's 0.1; a press at 2.6 changes nothing, and the frame simply
    // moves it to 2.7.
    const PressCase cases[] = {{0.0f, 2.5f}, {1.0f, 2.5f}, {2.6f, 2.7f}};
    for (const PressCase& c : cases) {
        // Puts the timeline back on the first picture at the chosen time, so the cases don't
        // depend on one another.
        m_back.m_splashIndex = 0;
        m_back.m_splashTimer = c.pressAt;
        Press();
        EXPECT_NEAR(m_back.m_splashTimer, c.timerAfter, 1e-4f) << "press at " << c.pressAt;
        EXPECT_EQ(m_back.m_splashIndex, 0);
    }
}

TEST_F(SplashTimelineTest, DrawsThePictureWithItsFadeAndNothingOnceItsTimeIsUp) {
    m_back.m_splashTimer = 0.25f;
    m_back.RenderCurrentState();
    auto drawn = m_batch.Sprites();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, m_back.m_texture.get());
    EXPECT_EQ(drawn[0].srcRight, 1024);
    // The texture is 1024 rows high, but the source stops at 768 to leave out the padding below
    // the picture.
    EXPECT_EQ(drawn[0].srcBottom, 768);
    EXPECT_FLOAT_EQ(drawn[0].x, 0.0f);
    EXPECT_FLOAT_EQ(drawn[0].y, 0.0f);
    EXPECT_EQ(drawn[0].colour, 0x7FFFFFFFu);
    // Empties the batch; otherwise the sprite just drawn would still be there when the second draw
    // is expected to add none.
    g_pSprite->Flush();

    // The timer stands exactly at the duration with no update run since, as if drawn before the
    // next picture is loaded: the end already counts as past.
    m_back.m_splashTimer = 3.0f;
    m_back.RenderCurrentState();
    EXPECT_TRUE(m_batch.Sprites().empty());
}

TEST_F(ScreensTest, ASplashOfNoDurationIsLeftInItsFirstFrame) {
    // The first entry has no duration and is read as 0, so its time is up from the start. It is
    // never drawn, and the first update, however short, moves on to the green picture.
    WriteList("<Splashes><Splash fileName=\"one.png\"/><Splash fileName=\"two.png\" durationSeconds=\"2\"/></Splashes>");
    WritePicture("Splashes/one.png", 1024, 768, 0xFFFF0000u);
    WritePicture("Splashes/two.png", 1024, 768, 0xFF00FF00u);
    ASSERT_EQ(m_back.ChangeState(BACK_SPLASHES, 0, 0), S_OK);
    m_back.RenderCurrentState();
    EXPECT_TRUE(m_batch.Sprites().empty());
    m_back.OnFrameMove(0.016f, 0.0f);
    EXPECT_EQ(m_back.m_splashIndex, 1);
    EXPECT_EQ(m_back.m_texture->Pixels()[0], 0xFF00FF00u);
}

TEST_F(ScreensTest, ANextPictureThatFailsEndsTheSplashesAtTheMaker) {
    // The third entry names a picture that exists, so reaching the maker shows that a failed load
    // ends the splashes and doesn't skip to the next entry.
    WriteList("<Splashes><Splash fileName=\"one.png\" durationSeconds=\"1\"/><Splash fileName=\"gone.png\" durationSeconds=\"2\"/>"
              "<Splash fileName=\"one.png\" durationSeconds=\"2\"/></Splashes>");
    WritePicture("Splashes/one.png", 1024, 768, 0xFFFF0000u);
    ASSERT_EQ(m_back.ChangeState(BACK_SPLASHES, 0, 0), S_OK);
    RunUntil(0.1f, 100, [&] { return !g_stateCalls.empty(); });
    EXPECT_EQ(CallsTo(GAME_STATE_MAKER), 1);
    EXPECT_NE(Log().find("Failed loading splash texture"), std::string::npos);
    // Five seconds of further frames, longer than the third picture's two, must bring neither that
    // picture's end nor a second request.
    for (int i = 0; i < 50; ++i) m_back.OnFrameMove(0.1f, 0.0f);
    EXPECT_EQ(g_stateCalls.size(), 1u);
}

} // namespace
} // namespace screenstest
