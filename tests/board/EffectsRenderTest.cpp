// The board's effect objects drawn into the frame and read back: each shows where the effect
// is (and follows it when it moves), nothing of it stays once its update ends it, and the turned
// and scaled draws hand the sprite batch back with the identity, so what is drawn after them
// (here the tool cursor) lands where it belongs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BoardDrawWorld.h"
#include "BoardFixture.h"
#include "base/DrawingServices.h"
#include "base/InputState.h"
#include "base/SaveData.h"
#include "board/BoardEffect.h"
#include "e2e/FrameFiles.h"
#include "media/ParticleManager.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/SpriteBatch.h"
#include "ui/ControlsManager.h"

namespace {

namespace fs = std::filesystem;
using boardtest::BoardDrawWorld;

int ChannelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    return d;
}

// Where two frames differ: how many pixels, their centre and their box.
struct Change {
    int count = 0;
    double cx = 0, cy = 0;
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};
Change Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Change c;
    for (int y = 0; y < plat::kFrameHeight; ++y)
        for (int x = 0; x < plat::kFrameWidth; ++x) {
            const size_t i = size_t(y) * plat::kFrameWidth + x;
            if (ChannelDiff(a[i], b[i]) <= 24) continue;
            ++c.count;
            c.cx += x, c.cy += y;
            c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
            c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
        }
    if (c.count > 0) c.cx /= c.count, c.cy /= c.count;
    return c;
}

const std::vector<std::string> kMap = {
    "0 1 2 3 4 0 1 2 3 4 0 1",
    "1 2 3 4 0 1 2 3 4 0 1 2",
    "2 3 4 0 1 2 3 4 0 1 2 3",
    "3 4 0 1 2 3 4 0 1 2 3 4",
    "4 0 1 2 3 4 0 1 2 3 4 0",
    "0 1 2 3 4 0 1 2 3 4 0 1",
    "1 2 3 4 0 1 2 3 4 0 1 2",
    "2 3 4 0 1 2 3 4 0 1 2 3",
    "3 4 0 1 2 3 4 0 1 2 3 4",
    "4 0 1 2 3 4 0 1 2 3 4 0",
};

class EffectsRender : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::BuildFromMap(m_board, MODE_SWAP, kMap);
        m_world = std::make_unique<BoardDrawWorld>(m_board, TOLVAREN_BIN_DIR);
        if (!m_world->Ok()) GTEST_SKIP() << "no OpenGL or no board art here";
        plat::Device* device = &m_world->Device();
        const fs::path data = fs::path(TOLVAREN_BIN_DIR) / "Data";
        ASSERT_EQ(g_particleManager.OnCreateDevice(device), S_OK);
        ASSERT_EQ(g_particleManager.LoadXML(boardtest::GamePath(data / "particles.bsx").c_str()), S_OK);
        m_savedStrings = g_pStringsManager;
        ASSERT_EQ(m_strings.LoadStringsXML(boardtest::GamePath(data / "strings.xml").c_str()), S_OK);
        g_fontsManager.SetManagersPtr(&m_strings);
        ASSERT_EQ(g_fontsManager.OnCreateDevice(device), S_OK);
        // In the game's order: small, medium, orange, comic.
        for (const char* name : {"fontsmall", "fontmed", "fontorange", "fontcomic"}) {
            int index = -1;
            ASSERT_EQ(g_fontsManager.AddFontXML(boardtest::GamePath(data / "fonts" / (std::string(name) + ".bsx")).c_str(),
                                                &index),
                      S_OK)
                << name;
        }
        m_text = 60;
        ASSERT_GE(m_strings.SetString(m_text, u"%s", u"Level 1"), 0);
        m_board.m_phase = PHASE_PLAY;
        m_board.m_phaseTimer = 0;
        m_board.m_fade = 1;
        m_board.m_clock = 2.5f;
        boardtest::PlainCamera(m_board, 40, 30);
        g_leftButton = BUTTON_UP;
        // An item that lands would open its first-time hint box over the next tests.
        m_savedItemHint = g_saveData.Word(kWordItemStored);
        g_saveData.Word(kWordItemStored) = 1;
    }
    void TearDown() override {
        m_board.FreeEffects();
        g_saveData.Word(kWordItemStored) = m_savedItemHint;
        g_controlsManager.CancelHint(true);
        if (m_world && m_world->Ok()) {
            g_particleManager.RemoveAll();
            g_particleManager.Release();
            g_particleManager.OnDestroyDevice();
            g_fontsManager.OnDestroyDevice();
            g_fontsManager.RemoveAll();
            g_pStringsManager = m_savedStrings;
        }
        m_world.reset();
    }

    std::vector<uint32_t> Frame(const std::string& keep = {}) {
        g_particleManager.RemoveAll();   // only the effects themselves are under test
        m_world->Draw();
        const plat::Matrix& t = g_pSprite->GetTransform();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), r == c ? 1.0f : 0.0f) << "the batch keeps a turn";
        std::vector<uint32_t> f = m_world->Pixels();
        if (!keep.empty()) e2e::KeepFrame("board", keep, f);
        return f;
    }

    // One effect of each drawn kind, at a screen point (the camera travel lives on the board,
    // so its point goes through the camera).
    struct Kind {
        const char* name;
        std::function<void(CPlayground&, plat::Vec2, int)> add;
    };
    std::vector<Kind> Kinds() const {
        return {
            {"text",
             [](CPlayground& b, plat::Vec2 at, int text) {
                 b.AddFloatingText(EFFECT_TEXT, at.x, at.y, text, 2, 1.0f, 2.0f, 0xFFFFFFFFu);
                 b.m_effects.back()->m_state = 1;   // faded in, holding
                 b.m_effects.back()->m_timer = 1.0f;
             }},
            {"item",
             [](CPlayground& b, plat::Vec2 at, int) {
                 b.AddEffect(EFFECT_ITEM, at.x, at.y, 0, 0, KIND_EXIT_KEY, 0, 0);
                 b.m_effects.back()->m_angle = 1.2f;
             }},
            {"camera-travel",
             [](CPlayground& b, plat::Vec2 at, int) {
                 plat::Vec2 world;
                 plat::Vec2TransformCoord(&world, &at, &b.m_screenToWorld);
                 b.AddEffect(EFFECT_CAMERA_TRAVEL, world.x, world.y, world.x, world.y, 0, 0, 0);
                 b.m_effects.back()->m_timer = 0.7f;
             }},
            {"shuffle",
             [](CPlayground& b, plat::Vec2 at, int) {
                 b.AddEffect(EFFECT_SHUFFLE, at.x, at.y, at.x, at.y, 0, 0, 0);
                 b.m_effects.back()->m_timer = 0.5f;
             }},
        };
    }

    CPlayground m_board;
    std::unique_ptr<BoardDrawWorld> m_world;
    CStringsManager m_strings;
    CStringsManager* m_savedStrings = nullptr;
    int m_text = 0;
    static constexpr int kWordItemStored = 64;
    int32_t m_savedItemHint = 0;
};

TEST_F(EffectsRender, EachEffectIsDrawnWhereItIsAndFollowsIt) {
    const std::vector<uint32_t> none = Frame();
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        double lastX = 0;
        for (const plat::Vec2 at : {plat::Vec2{300, 330}, plat::Vec2{560, 420}}) {
            m_board.FreeEffects();
            k.add(m_board, at, m_text);
            const Change c = Compare(none, Frame(at.x < 400 ? std::string("unit-effect-") + k.name : std::string()));
            ASSERT_GT(c.count, 200) << "nothing drawn";
            EXPECT_NEAR(c.cx, at.x, 24);
            EXPECT_NEAR(c.cy, at.y, 24);
            EXPECT_TRUE(c.minX < at.x && at.x < c.maxX && c.minY < at.y && at.y < c.maxY);
            if (lastX != 0) {
                EXPECT_NEAR(c.cx - lastX, 260, 24) << "the drawing moves with the effect";
            }
            lastX = c.cx;
        }
    }
}

TEST_F(EffectsRender, NothingIsLeftOnceTheEffectEnds) {
    const std::vector<uint32_t> none = Frame();
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        m_board.FreeEffects();
        k.add(m_board, {420, 380}, m_text);
        ASSERT_GT(Compare(none, Frame()).count, 200);
        int frames = 0;
        while (!m_board.m_effects.empty() && frames < 2000) m_board.UpdateEffects(1.0f / 32, 0), ++frames;
        ASSERT_TRUE(m_board.m_effects.empty()) << "the effect never ended";
        // An item that arrives lands in the inventory: that is the panel's drawing, not the effect's.
        m_board.m_inventory = {-1, -1, -1};
        m_board.m_busy = 0;
        EXPECT_EQ(Compare(none, Frame()).count, 0);
    }
}

TEST_F(EffectsRender, TurnedDrawsLeaveWhatFollowsInPlace) {
    // The tool cursor is drawn after the screen's effects, at the mouse.
    m_board.m_selectedTool = TOOL_CLEAR_CELL;
    g_mouseX = 700, g_mouseY = 600;
    g_mouseXf = 700, g_mouseYf = 600;
    const std::vector<uint32_t> cursorOnly = Frame();
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        m_board.FreeEffects();
        // Far from the cursor, turned and scaled.
        k.add(m_board, {200, 200}, m_text);
        m_board.m_clock = 7.3f;
        const std::vector<uint32_t> both = Frame();
        int moved = 0;
        for (int y = 560; y < 640; ++y)
            for (int x = 660; x < 740; ++x) moved += ChannelDiff(cursorOnly[size_t(y) * 1024 + x], both[size_t(y) * 1024 + x]) > 24;
        EXPECT_EQ(moved, 0);
        m_board.m_clock = 2.5f;
    }
    m_board.m_selectedTool = -1;
}

// A text's opacity becomes its alpha byte by truncation, as every board colour does: 0.5 is 0x7F.
TEST(EffectColour, OpacityTruncatesToTheAlphaByte) {
    struct Case { float alpha; uint32_t colour; };
    const Case cases[] = {{0.5f, 0x7F123456u}, {0.999f, 0xFE123456u}, {1.0f, 0xFF123456u}, {0.003f, 0x00123456u},
                          {-1.0f, 0x00123456u}, {2.0f, 0xFF123456u}};
    for (const Case& c : cases) EXPECT_EQ(EffectColour(0xAB123456u, c.alpha), c.colour) << c.alpha;
}

} // namespace
