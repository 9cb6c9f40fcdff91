// The framework run in-process on the headless video driver: callback order, the virtual clock,
// pauses on focus loss, the screen-mode switch, injected input, quit and the device check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Framework.h"
#include "platform/System.h"

namespace {

// One frame-move call as the callback saw it. The pause flag is sampled inside the call because a
// query after the loop would only give the final state.
struct Frame { double time; float elapsed; bool timePaused; };
struct MouseReport { bool left, right; int wheel, x, y; };
struct KeyReport { uint32_t vk; bool down, alt; };

// What the callbacks saw; plain function pointers leave no other place to keep it.
struct Record {
    std::vector<std::string> calls;
    std::vector<Frame> moves;
    std::vector<MouseReport> mouse;
    std::vector<KeyReport> keys;
    // Text arrives as one Char message per UTF-16 unit; OnMsg keeps these apart from msgs, so
    // HasMsg cannot find a Char message.
    std::vector<uintptr_t> chars;
    std::vector<std::pair<plat::WindowMsg, uintptr_t>> msgs;
    int toggles = 0;
    // OnCreate and OnReset hand these two results back to the framework, so a test picks the hook
    // that fails by setting them before CreateDevice.
    HRESULT createResult = S_OK;
    HRESULT resetResult = S_OK;
    bool pauseAllowed = false;
    std::function<void(uint64_t)> duringMove;   // runs inside onFrameMove
};
// The callbacks use this pointer without a null check, so it must be set before the framework can
// call back and cleared after the last callback. Tests that start over assign a new Record into
// m_rec, which keeps its address and so keeps this pointer valid.
Record* g_rec = nullptr;

HRESULT OnCreate(plat::Device*) { g_rec->calls.push_back("create"); return g_rec->createResult; }
HRESULT OnReset(plat::Device*) { g_rec->calls.push_back("reset"); return g_rec->resetResult; }
void OnLost() { g_rec->calls.push_back("lost"); }
void OnDestroy() { g_rec->calls.push_back("destroy"); }
void OnMove(plat::Device*, double time, float elapsed) {
    g_rec->calls.push_back("move");
    g_rec->moves.push_back({time, elapsed, plat::IsTimePaused()});
    // The move is logged before the hook runs, so whatever the hook triggers appears after "move"
    // in calls. The screen-mode test relies on that order.
    if (g_rec->duringMove) g_rec->duringMove(plat::TurnCount());
}
void OnRender(plat::Device*, double, float) { g_rec->calls.push_back("render"); }
void OnKeyboard(uint32_t vk, bool down, bool alt) { g_rec->keys.push_back({vk, down, alt}); }
void OnMouse(bool l, bool r, bool, bool, bool, int wheel, int x, int y) { g_rec->mouse.push_back({l, r, wheel, x, y}); }
void OnMsg(plat::WindowMsg msg, uintptr_t wParam, intptr_t, bool*) {
    if (msg == plat::WindowMsg::Char) g_rec->chars.push_back(wParam);
    else g_rec->msgs.push_back({msg, wParam});
}
void OnToggle() { ++g_rec->toggles; }
bool PauseAllowed() { return g_rec->pauseAllowed; }

// Both the message and wParam must match; without a second argument only a message whose wParam is
// 0 counts.
bool HasMsg(plat::WindowMsg msg, uintptr_t wParam = 0) {
    for (const auto& [m, w] : g_rec->msgs)
        if (m == msg && w == wParam) return true;
    return false;
}

// Seconds the virtual clock advances per unpaused turn. Expected times are multiples of it, for
// example 7 turns * 0.025 = 0.175.
constexpr double kStep = 0.025;

class FrameworkLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test body, but gtest still runs TearDown, which therefore has
        // to cope with no window and a null g_rec.
        if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        g_rec = &m_rec;
        plat::Callbacks cb;
        cb.onCreateDevice = OnCreate;
        cb.onResetDevice = OnReset;
        cb.onLostDevice = OnLost;
        cb.onDestroyDevice = OnDestroy;
        cb.onFrameMove = OnMove;
        cb.onFrameRender = OnRender;
        cb.onKeyboard = OnKeyboard;
        cb.onMouse = OnMouse;
        cb.onMsg = OnMsg;
        cb.onToggleFullScreen = OnToggle;
        plat::SetCallbacks(cb);
        plat::SetPauseAllowedQuery(PauseAllowed);
        plat::UseVirtualClock(true, kStep);
        // Only the window is made here. The device waits for Create, so that a test can first
        // choose hook results or go without a device.
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren \u00e9"), S_OK);
    }
    void TearDown() override {
        // Must come first: with a device alive, shutting down still calls the lost and destroy
        // hooks, and those write through g_rec.
        plat::Shutdown();
        // These settings belong to the framework and not to the fixture object, so they are put
        // back by hand or the next test would inherit them.
        plat::UseVirtualClock(false);
        plat::SetPauseAllowedQuery(nullptr);
        plat::SetMaxTextureSizeOverride(0);
        plat::SetMessageBoxAnswer(std::nullopt);
        plat::SetCallbacks({});
        g_rec = nullptr;
    }
    // A failed ASSERT in a helper returns from the helper alone, which is why callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Create() { ASSERT_EQ(plat::CreateDevice(true, 1024, 768), S_OK); }
    // Runs the loop with a hook for the given turn numbers; quits at the start of turn `quitAt`.
    HRESULT Run(uint64_t quitAt, std::function<void(uint64_t)> each = nullptr) {
        // Captures by value, because the framework keeps the hook after the parameters of Run are
        // gone.
        plat::SetLoopHook([=](uint64_t turn) {
            if (each) each(turn);
            // The quitting turn is counted but moves and draws no frame, so Run(3) ends with
            // TurnCount 3 and two frames.
            if (turn == quitAt) plat::PostQuit(0);
        });
        return plat::MainLoop();
    }
    Record m_rec;
};

} // namespace

// Quitting at turn 3 leaves two move and render pairs. The closing lost and destroy come from the
// first Shutdown; a second pair would show that the repeated call released again.
TEST_F(FrameworkLoop, CallbacksComeInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(Create());
    EXPECT_TRUE(HasMsg(plat::WindowMsg::Created));
    EXPECT_NE(plat::GetDevice(), nullptr);
    EXPECT_EQ(Run(3), S_OK);
    EXPECT_EQ(plat::TurnCount(), 3u);
    plat::Shutdown();
    plat::Shutdown();   // a second shut-down finds nothing left to do
    const std::vector<std::string> expected{"create", "reset", "move", "render", "move", "render", "lost", "destroy"};
    EXPECT_EQ(m_rec.calls, expected);
    EXPECT_EQ(plat::GetDevice(), nullptr);
    EXPECT_EQ(plat::GetExitCode(), 0);
}

// A failed create hook is followed by neither lost nor destroy, while a failed reset gets both,
// since the create hook had succeeded by then.
TEST_F(FrameworkLoop, FailingDeviceHooksStopCreationAndOweNoRelease) {
    struct Case { HRESULT create, reset; std::vector<std::string> calls; };
    const Case cases[] = {
        {E_FAIL, S_OK, {"create"}},
        // The lost hook after a failed reset releases what the reset made before it stopped.
        {S_OK, E_OUTOFMEMORY, {"create", "reset", "lost", "destroy"}},
    };
    for (const auto& c : cases) {
        // Both cases share one Record, so the calls of the case before must go first.
        m_rec.calls.clear();
        m_rec.createResult = c.create;
        m_rec.resetResult = c.reset;
        // The first pass asks for a window while the one from SetUp still exists, and this must
        // succeed too; the second pass needs a new one after Shutdown.
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren"), S_OK);
        // The caller gets the code of the hook that failed: E_FAIL from create in the first case,
        // E_OUTOFMEMORY from reset in the second.
        EXPECT_EQ(plat::CreateDevice(true, 1024, 768), FAILED(c.create) ? c.create : c.reset);
        plat::Shutdown();
        EXPECT_EQ(m_rec.calls, c.calls);
    }
}

TEST_F(FrameworkLoop, VirtualClockStepsTimeAndFocusLossPausesOnlyWhenAllowed) {
    struct Case { bool allowed; bool pausedWhileAway; };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.allowed ? "pausing allowed" : "pausing not allowed");
        m_rec = Record{};
        m_rec.pauseAllowed = c.allowed;
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren"), S_OK);
        ASSERT_NO_FATAL_FAILURE(Create());
        // Focus goes at the start of turn 3 and comes back at the start of turn 6.
        Run(8, [](uint64_t turn) {
            if (turn == 3) plat::InjectFocus(false);
            if (turn == 6) plat::InjectFocus(true);
        });
        ASSERT_EQ(m_rec.moves.size(), 7u);   // the frame move runs in every turn, paused or not
        // For Activate, wParam 0 reports the loss of focus and 1 its return.
        EXPECT_TRUE(HasMsg(plat::WindowMsg::Activate, 0));
        EXPECT_TRUE(HasMsg(plat::WindowMsg::Activate, 1));
        for (size_t i = 0; i < m_rec.moves.size(); ++i) {
            const Frame& f = m_rec.moves[i];
            // Index i is turn i + 1, so the absence from turn 3 up to the return at turn 6 covers
            // indices 2, 3 and 4.
            const bool away = i >= 2 && i <= 4;
            const bool paused = away && c.pausedWhileAway;
            EXPECT_EQ(f.timePaused, paused) << "turn " << i + 1;
            // The very first move already carries a full step; zero is expected only while time is
            // paused.
            EXPECT_FLOAT_EQ(f.elapsed, paused ? 0.0f : static_cast<float>(kStep)) << "turn " << i + 1;
        }
        // Paused time is left out: no jump when the focus returns.
        const double expectedEnd = kStep * (c.pausedWhileAway ? 4 : 7);
        // Seven frames, three of them paused, give 4 * 0.025 = 0.1; without pausing it is 0.175.
        // GetTime agrees with the last move, so the quitting turn adds no time.
        EXPECT_NEAR(m_rec.moves.back().time, expectedEnd, 1e-9);
        EXPECT_NEAR(plat::GetTime(), expectedEnd, 1e-9);
        EXPECT_FALSE(plat::IsTimePaused());
        EXPECT_TRUE(plat::IsActive());
        plat::Shutdown();
    }
}

TEST_F(FrameworkLoop, PauseCountersNestAndStopAtZero) {
    // The extra resume comes first on purpose. If the counter went to -1, the two pauses and one
    // resume below would end at 0 and time would already run where it must still be paused.
    plat::PauseTime(false);   // a resume too many leaves nothing to owe
    EXPECT_FALSE(plat::IsTimePaused());
    plat::PauseTime(true);
    plat::PauseTime(true);
    plat::PauseTime(false);
    EXPECT_TRUE(plat::IsTimePaused());
    plat::PauseTime(false);
    EXPECT_FALSE(plat::IsTimePaused());
    plat::PauseTime(true);
    EXPECT_TRUE(plat::IsTimePaused());
    plat::PauseTime(false);

    // Same check for rendering: from -1, the single pause after it would only reach 0 and not
    // count as paused.
    plat::PauseRendering(false);
    plat::PauseRendering(true);
    EXPECT_TRUE(plat::IsRenderingPaused());
    plat::PauseRendering(false);
    EXPECT_FALSE(plat::IsRenderingPaused());
}

TEST_F(FrameworkLoop, ScreenModeSwitchFromInsideAFrameRunsLostAndReset) {
    ASSERT_NO_FATAL_FAILURE(Create());
    std::vector<bool> windowedAfter;
    std::vector<HRESULT> results;
    // Switches to full screen in turn 2 and back in turn 3, from within the frame move. The
    // captured vectors are locals, which works because Run returns before they go out of scope.
    m_rec.duringMove = [&](uint64_t turn) {
        if (turn == 2 || turn == 3) {
            results.push_back(plat::ChangeFullScreen(turn == 2));
            windowedAfter.push_back(plat::IsWindowed());
        }
    };
    Run(5);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], S_OK);
    EXPECT_EQ(results[1], S_OK);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(windowedAfter, (std::vector<bool>{false, true}));
    const std::vector<std::string> expected{"create", "reset", "move", "render",
                                            "move", "lost", "reset", "render",
                                            "move", "lost", "reset", "render", "move", "render"};
    // Each switch puts lost and reset between the move and the render of the same turn, so no
    // frame is dropped. Create and destroy do not appear, as the device itself is kept.
    EXPECT_EQ(m_rec.calls, expected);
    // The switch pauses around itself and leaves nothing paused.
    EXPECT_FALSE(plat::IsTimePaused());
    EXPECT_FALSE(plat::IsRenderingPaused());
    int w = 0, h = 0;
    plat::GetWorkArea(w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

TEST_F(FrameworkLoop, InjectedInputReachesTheCallbacksInFrameCoordinates) {
    ASSERT_NO_FATAL_FAILURE(Create());
    // Everything is injected in one turn, so each event happens once, and turn 3 ends the loop.
    Run(3, [](uint64_t turn) {
        if (turn != 2) return;
        plat::InjectMouseMove(100, 200);
        plat::InjectMouseButton(0, true);
        // The last pixel of the 1024x768 frame, to show that coordinates reach the far corner
        // unchanged.
        plat::InjectMouseMove(1023, 767);
        plat::InjectMouseButton(0, false);
        plat::InjectMouseButton(1, true);
        plat::InjectKey(plat::VK_ESCAPE, true);
        plat::InjectKey(plat::VK_ESCAPE, false);
        plat::InjectKey(plat::VK_F4, true, true);
        plat::InjectKey(plat::VK_RETURN, true);
        plat::InjectKey(plat::VK_RETURN, true, true);
        plat::InjectText("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    });
    struct M { bool left, right; int x, y; };
    // One report per injected event, holding both button states after it. Button events carry the
    // last position moved to, so the first press reports 100, 200.
    const M expectedMouse[] = {{false, false, 100, 200}, {true, false, 100, 200}, {true, false, 1023, 767},
                               {false, false, 1023, 767}, {false, true, 1023, 767}};
    // A size mismatch must stop the test here, since the loop indexes the expected array by the
    // size of the recorded one.
    ASSERT_EQ(m_rec.mouse.size(), std::size(expectedMouse));
    for (size_t i = 0; i < m_rec.mouse.size(); ++i) {
        EXPECT_EQ(m_rec.mouse[i].left, expectedMouse[i].left) << i;
        EXPECT_EQ(m_rec.mouse[i].right, expectedMouse[i].right) << i;
        EXPECT_EQ(m_rec.mouse[i].x, expectedMouse[i].x) << i;
        EXPECT_EQ(m_rec.mouse[i].y, expectedMouse[i].y) << i;
    }
    EXPECT_TRUE(HasMsg(plat::WindowMsg::SetCursor));
    EXPECT_TRUE(HasMsg(plat::WindowMsg::MouseMove));
    EXPECT_TRUE(HasMsg(plat::WindowMsg::MouseButton));

    struct K { uint32_t vk; bool down, alt; };
    // Key codes are written as plain numbers, so a changed VK constant would show up. Alt+Enter is
    // still reported as a key even though it also triggers the switch.
    const K expectedKeys[] = {{27, true, false}, {27, false, false}, {115, true, true}, {13, true, false}, {13, true, true}};
    ASSERT_EQ(m_rec.keys.size(), std::size(expectedKeys));
    for (size_t i = 0; i < m_rec.keys.size(); ++i) {
        EXPECT_EQ(m_rec.keys[i].vk, expectedKeys[i].vk) << i;
        EXPECT_EQ(m_rec.keys[i].down, expectedKeys[i].down) << i;
        EXPECT_EQ(m_rec.keys[i].alt, expectedKeys[i].alt) << i;
    }
    // Only Alt+Enter is the framework's: the game's switch, once. Escape and Alt+F4 never quit here.
    EXPECT_EQ(m_rec.toggles, 1);
    EXPECT_FALSE(HasMsg(plat::WindowMsg::Close));
    // Four characters arrive as five units. The last, 0x1F600, does not fit in 16 bits: less
    // 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give
    // 0xDE00.
    EXPECT_EQ(m_rec.chars, (std::vector<uintptr_t>{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
}

TEST_F(FrameworkLoop, WindowCloseSendsCloseThenEndsTheLoop) {
    // A postedFirst of 1 means that no quit is posted before the close. With -2 posted first, the
    // close's own 0 must not replace it.
    struct Case { int postedFirst; int expectedValue; };
    for (const Case c : {Case{1, 0}, Case{-2, -2}}) {
        m_rec = Record{};
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren"), S_OK);
        ASSERT_NO_FATAL_FAILURE(Create());
        plat::SetLoopHook([&](uint64_t turn) {
            if (turn != 2) return;
            if (c.postedFirst != 1) plat::PostQuit(c.postedFirst);   // a critical report came first
            plat::InjectClose();
            plat::InjectClose();
        });
        if (c.postedFirst == 1) {
            EXPECT_EQ(plat::MainLoop(), S_OK);
            EXPECT_TRUE(HasMsg(plat::WindowMsg::Close));
            EXPECT_EQ(m_rec.moves.size(), 1u);   // the closing turn draws no frame
        } else {
            // The loop returns S_OK even for a quit with -2; that value is read through QuitValue
            // and leaves the exit code at 0.
            EXPECT_EQ(plat::MainLoop(), S_OK);
        }
        EXPECT_EQ(plat::TurnCount(), 2u);
        EXPECT_TRUE(plat::QuitPosted());
        EXPECT_EQ(plat::QuitValue(), c.expectedValue);
        EXPECT_EQ(plat::GetExitCode(), 0);
        int closes = 0;
        for (const auto& m : m_rec.msgs) closes += m.first == plat::WindowMsg::Close;
        // Two closes were injected, yet at most one message may come through. None is allowed as
        // well, because in the second case a quit is already pending.
        EXPECT_LE(closes, 1);
        plat::Shutdown();
        EXPECT_FALSE(plat::QuitPosted());   // the next run starts clean
    }
}

// A quit already pending is seen before the first turn starts, so the count stays 0 and no frame
// moves.
TEST_F(FrameworkLoop, QuitPostedBeforeTheLoopRunsNoTurn) {
    ASSERT_NO_FATAL_FAILURE(Create());
    plat::PostQuit(-2);
    EXPECT_EQ(plat::MainLoop(), S_OK);
    EXPECT_EQ(plat::TurnCount(), 0u);
    EXPECT_TRUE(m_rec.moves.empty());
}

TEST_F(FrameworkLoop, SmallTextureLimitAsksBeforeTheFirstFrame) {
    struct Case { plat::MsgAnswer answer; bool runs; };
    for (const Case c : {Case{plat::MsgAnswer::No, false}, Case{plat::MsgAnswer::Yes, true}}) {
        m_rec = Record{};
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren"), S_OK);
        ASSERT_NO_FATAL_FAILURE(Create());
        // Set after the device exists, because the question is asked when the loop starts and not
        // at device creation.
        plat::SetMaxTextureSizeOverride(512);
        plat::SetMessageBoxAnswer(c.answer);
        // The box count is not reset between runs, so the test compares against its value just
        // before the loop.
        const int boxes = plat::LastMessageBox().count;
        const HRESULT hr = Run(2);
        EXPECT_EQ(plat::LastMessageBox().count, boxes + 1);
        EXPECT_EQ(plat::LastMessageBox().title, u"Minimum Requirements");
        EXPECT_EQ(plat::LastMessageBox().text,
                  u"- Your graphics card doesn't support large textures (1024x1024) or it doesn't have enough video "
                  u"memory\n\n The application may not work properly if run.  Do you wish to continue?");
        EXPECT_EQ(plat::LastMessageBox().buttons, plat::MsgButtons::YesNo);
        EXPECT_EQ(plat::LastMessageBox().icon, plat::MsgIcon::Question);
        // Answering No makes the loop return a failure before turn 1. Answering Yes lets Run(2) go
        // its normal way, with two turns and one frame.
        EXPECT_EQ(FAILED(hr), !c.runs);
        EXPECT_EQ(plat::TurnCount(), c.runs ? 2u : 0u);
        EXPECT_EQ(m_rec.moves.size(), c.runs ? 1u : 0u);
        plat::Shutdown();
    }
    // With a large enough limit nobody is asked.
    ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren"), S_OK);
    ASSERT_NO_FATAL_FAILURE(Create());
    // Exactly 1024 is the boundary and already counts as enough.
    plat::SetMaxTextureSizeOverride(1024);
    const int boxes = plat::LastMessageBox().count;
    EXPECT_EQ(Run(2), S_OK);
    EXPECT_EQ(plat::LastMessageBox().count, boxes);
}

// The offscreen display's swap returns at once although it reports vertical sync: without
// pacing the loop would run hundreds of frames a second. On the real clock, frames come no
// faster than the display's retrace.
TEST_F(FrameworkLoop, FramesComeNoFasterThanTheRetrace) {
    ASSERT_NO_FATAL_FAILURE(Create());
    // Pacing can only be measured in real time. The virtual clock would report 0.025 per frame
    // however fast the loop ran.
    plat::UseVirtualClock(false);
    constexpr uint64_t kTurns = 13;
    Run(kTurns);
    plat::UseVirtualClock(true, kStep);
    ASSERT_EQ(m_rec.moves.size(), kTurns - 1);
    const double interval = plat::GetFrameInterval();
    EXPECT_GT(interval, 0.0);
    // An upper bound on the interval, so the display is expected to report at least 24 retraces a
    // second.
    EXPECT_LE(interval, 1.0 / 24);
    // The first frame counts from the loop's start; every later one waited for its retrace
    // (less a little for the sleep's rounding).
    double paced = 0;
    for (size_t i = 1; i < m_rec.moves.size(); ++i) paced += m_rec.moves[i].elapsed;
    // The average is over 11 frames: 13 turns less the quitting one and the first. At 60 retraces
    // a second the interval is about 16.7 ms, so the average must reach 15 ms.
    EXPECT_GE(paced / static_cast<double>(m_rec.moves.size() - 1), interval * 0.9);
}

// A window the window system destroyed ends the game as a close would: the close message,
// the quit with 0 and a clean exit code, with no frame drawn into the missing window.
TEST_F(FrameworkLoop, WindowDestroyedFromOutsideIsAClose) {
    ASSERT_NO_FATAL_FAILURE(Create());
    // The quit at turn 10 is only a backstop that ends the test if the lost window goes unnoticed;
    // the expected end is turn 3.
    Run(10, [](uint64_t turn) {
        if (turn == 3) plat::InjectWindowGone();
    });
    EXPECT_EQ(plat::TurnCount(), 3u);
    EXPECT_TRUE(HasMsg(plat::WindowMsg::Close));
    EXPECT_TRUE(plat::QuitPosted());
    EXPECT_EQ(plat::QuitValue(), 0);
    plat::Shutdown();
    EXPECT_EQ(plat::GetExitCode(), 0);
    // The next window starts with a window system that still has it.
    ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren"), S_OK);
    ASSERT_NO_FATAL_FAILURE(Create());
    // Drops the Close of the first window, which the last check would otherwise find.
    m_rec.msgs.clear();
    Run(3);
    // Reaching turn 3 means that Run's own quit ended the loop and not a leftover of the destroyed
    // window.
    EXPECT_EQ(plat::TurnCount(), 3u);
    EXPECT_FALSE(HasMsg(plat::WindowMsg::Close));
}

// Uses no fixture, so there is no window and the test also runs on machines without an OpenGL
// context.
TEST(FrameworkWithoutWindow, LoopAndShutdownFailSafely) {
    plat::Shutdown();   // nothing was made
    EXPECT_EQ(plat::GetDevice(), nullptr);
    EXPECT_TRUE(FAILED(plat::CreateDevice(true, 1024, 768)));
    EXPECT_TRUE(FAILED(plat::ChangeFullScreen(true)));
    // The refused switch must not change the reported mode.
    EXPECT_TRUE(plat::IsWindowed());
    EXPECT_TRUE(FAILED(plat::MainLoop()));
    // A failed framework gives a nonzero exit code, unlike a loop ended by a posted quit, where
    // even the value -2 leaves it at 0.
    EXPECT_NE(plat::GetExitCode(), 0);   // the framework itself failed
    plat::Shutdown();
}
