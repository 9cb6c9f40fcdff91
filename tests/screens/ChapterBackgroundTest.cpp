// The chapter backgrounds: the objects each chapter makes and how they move, and the particles
// each chapter's emitters add, with the game's rand seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/GameRand.h"
#include "base/GameStateRequests.h"
#include "base/TickTable.h"
#include "media/ParticleManager.h"
#include "screens/ScreenFiles.h"

namespace screenstest {
namespace {

// Particles, ticks and the random sequence are global, so the fixture puts them into a known
// condition before each test and clears particles and ticks again afterwards. Otherwise one
// chapter's particles would be counted in the next test.
class ChapterBackgroundTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        g_particleManager.RemoveAll();
        SetTicks(false);
        // The fixed seed makes the random positions and frames the same on each run, so a failure
        // can be repeated.
        GameSRand(1234);
        // Every file holds the animations the drawing lists and objects use.
        for (int n = 1; n <= 7; ++n)
            WriteCollection(m_folder.Root() / "Data" / "backgrounds" / ("back" + std::to_string(n) + ".bsx"),
                            {Frames(3), Frames(2), Frames(3), Frames(4), Frames(1)}, 3);
    }
    void TearDown() override {
        g_particleManager.RemoveAll();
        SetTicks(false);
        ScreensTest::TearDown();
    }
    // Sets all the periodic ticks at once in place of the clock. Emitters look at these flags, so
    // a test decides exactly in which frame they are due.
    static void SetTicks(bool fired) {
        for (int i = 0; i < g_tickTable.count; ++i) g_tickTable.fired[i] = fired;
    }
};

// The chapter argument counts from zero, so 2 is chapter three and reads back3.bsx. Animation 3
// was written with four frames, hence the frame range 0 to 3.
TEST_F(ChapterBackgroundTest, ChapterThreeMakesFiveJitteringFirefliesThatMoveOncePerFrame) {
    ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, 2, 0), S_OK);
    ASSERT_EQ(m_back.m_objects.size(), 5u);
    for (const auto& o : m_back.m_objects) {
        EXPECT_EQ(o->type, BO_JITTER);
        EXPECT_GE(o->position.x, 760.0f);
        EXPECT_LE(o->position.x, 1010.0f);
        EXPECT_GE(o->position.y, 40.0f);
        EXPECT_LE(o->position.y, 290.0f);
        EXPECT_EQ(o->sprite.anim, 3);
        EXPECT_GE(o->sprite.frame, 0);
        EXPECT_LE(o->sprite.frame, 3);
        EXPECT_EQ(o->range, 2);
    }
    // A long frame: ten periods pass, the offset changes once and the timer restarts.
    m_back.UpdateBackgroundObjects(0.5f, 0.0f);
    // The timer is set back to a whole period of 0.05 and does not carry the overrun of 0.45 s.
    // The range of 2 bounds the offset on both axes.
    for (const auto& o : m_back.m_objects) {
        EXPECT_FLOAT_EQ(o->timer, 0.05f);
        EXPECT_LE(std::fabs(o->offset.x), 2.0f);
        EXPECT_LE(std::fabs(o->offset.y), 2.0f);
    }
    const plat::Vec2 before = m_back.m_objects[0]->offset;
    // 0.05 - 0.01 leaves 0.04 on the timer, so the offset has to stay what it was.
    m_back.UpdateBackgroundObjects(0.01f, 0.0f);
    EXPECT_FLOAT_EQ(m_back.m_objects[0]->offset.x, before.x) << "not yet due";
    // The book keeps them still.
    g_gameState = GAME_STATE_BOOK;
    // Half a second would run out the 0.04 that is left, so an unchanged timer shows that the
    // update was held back altogether.
    m_back.UpdateBackgroundObjects(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(m_back.m_objects[0]->timer, 0.04f);
    // The game state is global and this fixture does not reset it, so the test puts it back
    // itself.
    g_gameState = GAME_STATE_NONE;
}

// An orbit keeps its centre in start and its two radii in offset, and the timer holds the angle.
// The position is the centre plus the radii times sin t across and cos 2t down, so y swings twice
// for each swing of x.
TEST_F(ChapterBackgroundTest, ChapterFourMakesTwoOrbitsAlongTheirArcs) {
    ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, 3, 0), S_OK);
    ASSERT_EQ(m_back.m_objects.size(), 2u);
    struct Expect { float cx, cy, ax, ay, speed; int anim; };
    const Expect expected[] = {{200, 380, 5, 20, 0.6f, 1}, {515, 510, 5, 15, 0.8f, 2}};
    for (size_t i = 0; i < 2; ++i) {
        const CBackObject& o = *m_back.m_objects[i];
        EXPECT_EQ(o.type, BO_ORBIT);
        EXPECT_EQ(o.sprite.anim, expected[i].anim);
        EXPECT_FLOAT_EQ(o.start.x, expected[i].cx);
        EXPECT_FLOAT_EQ(o.start.y, expected[i].cy);
        EXPECT_FLOAT_EQ(o.offset.x, expected[i].ax);
        EXPECT_FLOAT_EQ(o.offset.y, expected[i].ay);
        EXPECT_FLOAT_EQ(o.speed, expected[i].speed);
    }
    // Driven to the angle pi/2: x at its right end, y at the bottom of cos 2t.
    m_back.UpdateBackgroundObjects(1.5707964f / 0.6f, 0.0f);
    // At pi/2 the sine is 1 and cos 2t is -1, which gives 200 + 5 = 205 and 380 - 20 = 360.
    EXPECT_NEAR(m_back.m_objects[0]->position.x, 205.0f, 1e-3f);
    EXPECT_NEAR(m_back.m_objects[0]->position.y, 360.0f, 1e-3f);
    // The timer advances by speed times seconds, so the second orbit is already at about 2.09 when
    // the first reaches 1.57.
    EXPECT_NEAR(m_back.m_objects[1]->timer, 0.8f * 1.5707964f / 0.6f, 1e-4f);
    // These chapters make no objects. Coming straight from chapter four, the first of them also
    // shows that a state change drops the objects of the state before.
    for (const int chapter : {0, 1, 4, 5, 6}) {
        ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, chapter, 0), S_OK);
        EXPECT_TRUE(m_back.m_objects.empty()) << chapter;
    }
}

TEST_F(ChapterBackgroundTest, EachChapterEmitsItsRowsOnTheirTicks) {
    // The count is compared exactly, while the sets only say which values occur. Chapter index 4
    // adds three particles but uses just two animations.
    struct Want { int chapter; size_t count; std::set<int> anims; std::set<int> masks; };
    const Want wants[] = {
        {0, 2, {23, 14}, {2}}, {1, 2, {2}, {2}}, {2, 3, {23, 2, 14}, {2}}, {3, 1, {14}, {2}},
        {4, 3, {14, 31}, {2, 4}}, {5, 4, {14, 30, 2}, {2, 4}}, {6, 3, {14, 2, 1}, {4}},
    };
    size_t rows = 0;
    for (const Want& w : wants) {
        SCOPED_TRACE(w.chapter);
        ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, w.chapter, 0), S_OK);
        // Cleared after the state change, so that only what the following frames emit is counted.
        g_particleManager.RemoveAll();
        SetTicks(true);
        // One frame with all ticks fired lets each emitter add its particle once, and the second
        // frame without ticks must add nothing. Both last zero seconds, so no particle ages or
        // moves before it is looked at.
        m_back.OnFrameMove(0.0f, 0.0f);
        SetTicks(false);
        m_back.OnFrameMove(0.0f, 0.0f);
        ASSERT_EQ(g_particleManager.m_spriteParticles.size(), w.count);
        std::set<int> anims, masks;
        for (const auto& p : g_particleManager.m_spriteParticles) {
            anims.insert(p->sprite.anim);
            masks.insert(p->mask);
            EXPECT_EQ(p->animated, 0);
            EXPECT_FLOAT_EQ(p->acceleration.x, 0.0f);
            EXPECT_FLOAT_EQ(p->acceleration.y, 0.0f) << "no gravity";
            if (p->sprite.anim == 23) {
                EXPECT_TRUE(p->sprite.frame == 4 || p->sprite.frame == 5);
            } else if (p->sprite.anim == 30 || p->sprite.anim == 31) {
                EXPECT_LE(p->sprite.frame, 2);
            } else if (p->sprite.anim == 14) {
                EXPECT_EQ(p->colour, 0x88FFFFFFu);
            }
        }
        EXPECT_EQ(anims, w.anims);
        EXPECT_EQ(masks, w.masks);
        rows += w.count;
    }
    // The wanted counts add up to 18. Matching the size of the emitter table means that a row
    // added to it fails here until its chapter's entry is updated.
    EXPECT_EQ(rows, ChapterEmitters().size());
    // Chapter six's shafts from the top edge point down-left; chapter five's second points up.
    ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, 5, 0), S_OK);
    g_particleManager.RemoveAll();
    SetTicks(true);
    m_back.OnFrameMove(0.0f, 0.0f);
    SetTicks(false);
    // Index 1 relies on particles being stored in the order they are emitted, so reordering
    // chapter six's emitters changes which one is checked here.
    EXPECT_NEAR(g_particleManager.m_spriteParticles[1]->rotation, -1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(g_particleManager.m_spriteParticles[1]->position.y, 655.0f);
}

TEST_F(ChapterBackgroundTest, EveryChapterDrawsFromItsOwnFile) {
    // The device has to be known before the loop, because each chapter is also rendered.
    m_back.OnCreateDevice(m_batch.Device());
    for (int chapter = 0; chapter < 7; ++chapter) {
        ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, chapter, 0), S_OK);
        m_back.OnFrameMove(1.0f, 0.0f);
        m_back.RenderCurrentState();
        EXPECT_EQ(m_back.m_state, BACK_GAME_BACKGROUND);
    }
    // Nothing is drawn for chapters past the last.
    spritetest::fs::copy_file(m_folder.Root() / "Data" / "backgrounds" / "back1.bsx",
                              m_folder.Root() / "Data" / "backgrounds" / "back9.bsx");
    // Index 8 reads back9.bsx, which was copied so that the state change succeeds. The empty
    // particle list then comes from the missing emitter rows and not from a failed load.
    ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, 8, 0), S_OK);
    g_particleManager.RemoveAll();
    SetTicks(true);
    m_back.OnFrameMove(0.0f, 0.0f);
    SetTicks(false);
    EXPECT_TRUE(g_particleManager.m_spriteParticles.empty());
}

} // namespace
} // namespace screenstest
