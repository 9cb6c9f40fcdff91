// What the mini-game tests share: the kit's own scenes and interface sheet (or fixtures in a
// folder of their own), a player whose progress file lands in a temporary folder, a recorder
// of every sound, and presses made the way the frame loop reports them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/GameRand.h"
#include "base/GameStateRequests.h"
#include "base/InputState.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/WideText.h"
#include "media/ParticleManager.h"
#include "media/SpriteTestSupport.h"
#include "screens/Back.h"
#include "screens/MiniGames.h"

namespace minigametest {

namespace fs = std::filesystem;

struct PlayedSound { int index; uint32_t flags; };
inline std::vector<PlayedSound> g_sounds;
inline void RecordSound(int index, uint32_t flags) { g_sounds.push_back({index, flags}); }
struct Request { int state = GAME_STATE_NONE, argA = 0, argB = 0, type = -1; };
inline Request g_request;
inline void RecordRequest(int state, int argA, int argB, int type) { g_request = {state, argA, argB, type}; }

class MiniGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDataFolder(fs::path(TOLVAREN_BIN_DIR) / "Data");
        g_sounds.clear();
        m_back.m_playSound = &RecordSound;
        m_back.m_requestGameState = &RecordRequest;
        g_request = Request{};
        g_saveData = SSaveData{};
        // Every first-time box and dialog seen: the games start straight away.
        for (int i = 17; i <= 20; ++i) g_saveData.m_hintFlags[static_cast<size_t>(i)] = 1;
        for (int i : {0, 3, 4, 5, 6}) g_saveData.m_dialogFlags[static_cast<size_t>(i)] = 1;
        g_leftButton = g_rightButton = BUTTON_UP;
        g_mouseX = g_mouseY = 0;
        g_transitionActive = 0;
        GameSRand(1234);
        auto* user = new SUserRecord{};
        std::copy_n(u"Tester", 7, user->name);
        g_users.push_back(user);
        g_currentUser = 0;
    }
    void TearDown() override {
        m_back.Release();
        g_particleManager.RemoveAll();
        ClearUsers();
        g_currentUser = -1;
        g_dataFolder[0] = 0;
        g_leftButton = g_rightButton = BUTTON_UP;
        g_transitionActive = 0;
    }

    void UseDataFolder(const fs::path& folder) {
        WStrCopy(g_dataFolder, MAX_PATH_CHARS, spritetest::TempFolder::GamePath(folder).c_str());
    }

    // One update, as the frame loop makes it while nothing captures the input.
    void Frame(float dt = 0.04f) { m_back.OnFrameMove(dt, 0.0f); }
    void Frames(int n, float dt = 0.04f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // A press seen by one update, then the button up again.
    void Press(int x, int y, bool right = false) {
        g_mouseX = x;
        g_mouseY = y;
        (right ? g_rightButton : g_leftButton) = BUTTON_PRESSED;
        Frame();
        (right ? g_rightButton : g_leftButton) = BUTTON_UP;
    }
    int Count(int sound) const {
        return static_cast<int>(std::count_if(g_sounds.begin(), g_sounds.end(),
                                              [&](const PlayedSound& s) { return s.index == sound; }));
    }
    SBackTile& Tile(int c, int r) { return m_back.m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)]; }
    // The centre of a tile on the screen.
    int CentreX(int c) const { return TILE_GRID_LEFT + c * m_back.m_cellPx + m_back.m_cellPx / 2; }
    int CentreY(int r) const { return TILE_GRID_TOP + r * m_back.m_cellPx + m_back.m_cellPx / 2; }
    // Enters a game and runs its first update (the start), as the book would open it.
    void Start(int state, int chapter, int arg) {
        ASSERT_EQ(m_back.ChangeState(state, chapter, arg), S_OK) << m_folder.Log();
        Frame();
        if (state == BACK_ROTATE_TILES) Frame();
        ASSERT_EQ(m_back.m_phase, 0);
    }
    fs::path SaveFile() const { return m_folder.Root() / "Tester.sav"; }

    spritetest::TempFolder m_folder;
    spritetest::HeadlessBatch m_batch;
    CBack m_back;
};

} // namespace minigametest
