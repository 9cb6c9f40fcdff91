// The hidden-object search: the shuffled order, the find radius, the flight into the tray and
// the landing that counts, the hint, and pictures with too few or too many objects.
#include "MiniGameFixture.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace minigametest {
namespace {

class HiddenObjectsTest : public MiniGameTest {
protected:
    HitPoint Target() const { return m_back.CurrentTarget(); }
    // Flies the item that is in the air until it lands; returns the seconds it took.
    float Land() {
        float seconds = 0.0f;
        // m_frame stays nonzero while an item is in the air and returns to 0 on landing. The
        // ten-second limit ends the loop if an item never lands, so that the test fails and does
        // not hang.
        while (m_back.m_frame != 0 && seconds < 10.0f) {
            Frame(0.02f);
            seconds += 0.02f;
        }
        return seconds;
    }
    // A picture of its own with `points` hidden objects, beside the kit's interface sheet.
    void UsePicture(int points) {
        const fs::path data = m_folder.Root() / "Data";
        fs::create_directories(data / "backgrounds");
        // The game is about to read everything from this folder, so the interface sheet must be
        // there as well as the picture. Overwriting allows a test to call this more than once.
        fs::copy(fs::path(TOLVAREN_BIN_DIR) / "Data" / "interfaces", data / "interfaces",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_folder.WritePng("Data/backgrounds/scene.png", 64, 64);
        std::ostringstream xml;
        xml << "<SpriteCollection Version=\"2\">"
               "<Modules><Module ImageIdx=\"0\" X=\"0\" Y=\"0\" W=\"64\" H=\"64\"/></Modules>"
               "<FrameModules><FrameModule ModuleIdx=\"0\" OX=\"0\" OY=\"0\" Flags=\"0\"/></FrameModules>"
               "<Frames><Frame BBoxX=\"0\" BBoxY=\"0\" BBoxW=\"64\" BBoxH=\"64\"><FModules><FModule Idx=\"0\"/></FModules><Points>";
        // Point i lies at (100 + 10 * i, 100 + 7 * i), so no two hidden objects share a position.
        for (int i = 0; i < points; ++i) xml << "<Point X=\"" << 100 + 10 * i << "\" Y=\"" << 100 + 7 * i << "\" Flags=\"0\"/>";
        xml << "</Points></Frame></Frames><AnimationFrames><AnimationFrame FrameIdx=\"0\" Duration=\"0\"/></AnimationFrames>"
               "<Animations><Animation ID=\"PICTURE\"><Step Idx=\"0\"/></Animation></Animations>"
               "<Image>scene.png</Image></SpriteCollection>";
        m_folder.WriteText("Data/backgrounds/back1_ho.bsx", xml.str());
        // Done last, once the sheet, the picture and its description are all on disk.
        UseDataFolder(data);
    }
};

TEST_F(HiddenObjectsTest, TheOrderIsAShuffleOfEveryObject) {
    Start(BACK_HIDDEN_OBJECTS, 0, 10);
    const int n = m_back.m_sprites.FindStep(0, 0)->hitPointCount;
    ASSERT_EQ(n, 24);
    // Only the first n entries are in use, as the order has room for more objects than this
    // picture holds.
    std::set<int> seen(m_back.m_objectOrder.begin(), m_back.m_objectOrder.begin() + n);
    EXPECT_EQ(static_cast<int>(seen.size()), n);
    // With 24 different values of which the largest is 23, no object is missing or listed twice.
    EXPECT_EQ(*seen.rbegin(), n - 1);
    int inPlace = 0;
    for (int i = 0; i < n; ++i) inPlace += m_back.m_objectOrder[static_cast<size_t>(i)] == i;
    // A shuffle may leave a few objects where they were, so the test only asks that fewer than
    // half of them are.
    EXPECT_LT(inPlace, n / 2);
    EXPECT_FALSE(m_back.m_rotated);
    EXPECT_FLOAT_EQ(m_back.m_angle, 0.0f);
}

TEST_F(HiddenObjectsTest, OnlyThePressWithinSixtyFourPixelsOfTheAskedForObjectFindsIt) {
    Start(BACK_HIDDEN_OBJECTS, 0, 10);
    g_sounds.clear();
    const HitPoint t = Target();
    // The object that is asked for second. It is in the picture, but pressing it before its turn
    // must count as a miss.
    const HitPoint later = m_back.m_sprites.GetHitPoint(0, 0, m_back.m_objectOrder[1]);
    Press(later.X, later.Y);
    // The radius is exclusive: 64 pixels away misses and 63 finds. The press at (45, 46) is less
    // than 64 away on each axis, so it would pass a box test and shows that the true distance is
    // used.
    Press(t.X + 64, t.Y);
    Press(t.X + 45, t.Y + 46);   // 64.35 px away
    EXPECT_EQ(m_back.m_frame, 0);
    EXPECT_EQ(Count(4), 3);
    EXPECT_EQ(Count(19), 0);
    Press(t.X + 63, t.Y);
    // -1 marks an item in flight. The find sound, 19, comes at once, whereas the count and sound
    // 17 wait for the landing.
    EXPECT_EQ(m_back.m_frame, -1);
    EXPECT_EQ(Count(19), 1);
    EXPECT_EQ(m_back.m_found, 0) << "counted only when it lands";
    ASSERT_EQ(m_back.m_objects.size(), 1u);
    const CBackObject& item = *m_back.m_objects[0];
    EXPECT_FLOAT_EQ(item.end.x, 295.0f);
    EXPECT_FLOAT_EQ(item.end.y, 740.0f);
    const float d = std::hypot(item.end.x - static_cast<float>(t.X), item.end.y - static_cast<float>(t.Y));
    // For a flying item speed holds the duration in seconds: the distance at 450 pixels a second,
    // but never under one second. A path of 900 pixels takes 2 s and one of 300 still takes 1 s.
    EXPECT_FLOAT_EQ(item.speed, std::max(1.0f, d / 450.0f));
    const float duration = item.speed;   // the item is gone once it lands
    // Presses during the flight do nothing but click.
    Press(t.X, t.Y);
    EXPECT_EQ(Count(19), 1);
    const float flown = Land();
    // Land counts in steps of 0.02 s and can run past the landing by part of a step, which the
    // tolerance has room for.
    EXPECT_NEAR(flown, duration - 0.04f, 0.03f);
    EXPECT_EQ(m_back.m_found, 1);
    EXPECT_EQ(Count(17), 1);
}

TEST_F(HiddenObjectsTest, TraySlotsFollowTheCountAskedFor) {
    struct Case { int toFind, found; float endX; };
    // The tray is 325 pixels wide from x = 295 and is divided by one less than the number asked
    // for. With 11 objects the spacing is 32.5, so after two finds the next item goes to 295 + 65
    // = 360.
    const Case cases[] = {{10, 1, 295.0f + 325.0f / 9.0f}, {10, 9, 295.0f + 325.0f}, {11, 2, 295.0f + 65.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.toFind);
        m_back.Release();
        Start(BACK_HIDDEN_OBJECTS, 0, k.toFind);
        m_back.m_found = k.found;
        // Read after m_found is set, since the current target moves on with the number found.
        const HitPoint t = Target();
        Press(t.X, t.Y);
        ASSERT_EQ(m_back.m_objects.size(), 1u);
        EXPECT_NEAR(m_back.m_objects[0]->end.x, k.endX, 1e-3f);
    }
}

TEST_F(HiddenObjectsTest, TheLastLandingWinsAndTurnedPreviewsGetANewAngleEachTime) {
    Start(BACK_HIDDEN_OBJECTS, 4, 18);
    EXPECT_TRUE(m_back.m_rotated);
    g_sounds.clear();
    for (int found = 0; found < 18; ++found) {
        const float before = m_back.m_angle;
        const HitPoint t = Target();
        Press(t.X, t.Y);
        ASSERT_EQ(m_back.m_frame, -1) << "object " << found;
        // Holds for the last object too: finding it is not enough, and the phase changes only once
        // it has landed.
        EXPECT_EQ(m_back.m_phase, 0) << "the win waits for the landing";
        Land();
        EXPECT_EQ(m_back.m_found, found + 1);
        // After the last find there is no further preview to turn, so the angle is compared only
        // for the 17 before it.
        if (found < 17) {
            EXPECT_NE(m_back.m_angle, before);
        }
    }
    EXPECT_EQ(m_back.m_phase, 1);
    EXPECT_EQ(Count(19), 18);
    EXPECT_EQ(Count(17), 18);
    // The win sound plays once, on the last landing, whereas 19 and 17 play once for each object.
    EXPECT_EQ(Count(3), 1);
    // No target after the last find: nothing is read past the order.
    const HitPoint none = Target();
    EXPECT_EQ(none.X, 0);
    EXPECT_EQ(none.Y, 0);
}

TEST_F(HiddenObjectsTest, TheHintMarksTheTargetOnlyWithAFullChargeAndNothingInTheAir) {
    Start(BACK_HIDDEN_OBJECTS, 0, 10);
    const CRectXYWH button = m_back.m_mgSprites.GetFrameRect(1, 0);
    const int bx = button.x + button.w / 2, by = button.y + button.h / 2;
    g_sounds.clear();
    Press(bx, by);
    // The state begins with no charge, so the first press on the button is refused with sound 27.
    EXPECT_EQ(Count(27), 1);
    m_back.m_hintCharge = 20.0f;
    const HitPoint t = Target();
    Press(t.X, t.Y);
    Press(bx, by);
    EXPECT_EQ(Count(27), 2) << "an item is flying";
    // A refused press must not spend the charge, or the player would lose a hint without seeing
    // one.
    EXPECT_FLOAT_EQ(m_back.m_hintCharge, 20.0f);
    Land();
    Press(bx, by);
    EXPECT_EQ(Count(29), 1);
    EXPECT_EQ(m_back.m_hintKind, 1);
    EXPECT_FLOAT_EQ(m_back.m_hintCharge, 0.0f);
    // The hint was given after the landing, so it has to point at the new target and not at the
    // object just found.
    const HitPoint next = Target();
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].x, static_cast<float>(next.X));
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].y, static_cast<float>(next.Y));
}

TEST_F(HiddenObjectsTest, PicturesWithTooFewOrTooManyObjectsStillEndTheGame) {
    // Fewer objects than asked for: all of them are asked for.
    UsePicture(5);
    Start(BACK_HIDDEN_OBJECTS, 0, 10);
    // The number asked for is lowered to what the picture holds. Otherwise the game would wait for
    // finds that cannot happen.
    EXPECT_EQ(m_back.m_toFind, 5);
    EXPECT_NE(m_folder.Log().find("5 hidden objects, 10 were asked for"), std::string::npos) << m_folder.Log();
    // More than the order holds: the first 50.
    m_back.Release();
    // The earlier game is released first, so that the next start reads the new picture under the
    // same file name.
    UsePicture(60);
    Start(BACK_HIDDEN_OBJECTS, 0, 12);
    // All 50 entries must refer to the first 50 objects, although the picture has 60.
    for (int i = 0; i < 50; ++i) EXPECT_LT(m_back.m_objectOrder[static_cast<size_t>(i)], 50);
    // Nothing to find: passed as won, not stuck.
    m_back.Release();
    UsePicture(1);
    ASSERT_EQ(m_back.ChangeState(BACK_HIDDEN_OBJECTS, 0, 10), S_OK);
    // A single frame is enough to reach the won phase, with no press at all.
    Frame();
    EXPECT_EQ(m_back.m_phase, 1);
    // A count below two would divide by zero in the tray.
    m_back.Release();
    UsePicture(8);
    Start(BACK_HIDDEN_OBJECTS, 0, 0);
    // The tray divides its width by one less than this number, so two is the smallest value it can
    // work with, and 0 is raised to it.
    EXPECT_EQ(m_back.m_toFind, 2);
}

} // namespace
} // namespace minigametest
