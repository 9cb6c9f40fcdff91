// A world for the game-state, frame-loop and loading tests: the start-up test folder with the
// per-user folder built, the kit's Data folder as the program's data, a device without GL for
// the frame callbacks, and the shell's state globals and shared managers put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "StartupTestFolder.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/TextureManager.h"
#include "media/TexturedFont.h"
#include "platform/GfxDevice.h"
#include "platform/Sound.h"
#include "screens/Back.h"
#include "shell/Credits.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "shell/FrameLoop.h"
#include "shell/GameStates.h"
#include "base/HighScores.h"
#include "shell/Input.h"
#include "shell/LoadingTimeline.h"
#include "base/Settings.h"
#include "shell/Startup.h"
#include "shell/WindowPolicy.h"

// What the game asked of the system cursor, in order (true: the arrow shows).
inline std::vector<bool> g_cursorCalls;
inline void RecordCursor(bool show) { g_cursorCalls.push_back(show); }

class GameStatesWorld : public StartupTestFolder {
protected:
    void SetUp() override {
        StartupTestFolder::SetUp();
        BuildUserFolder();
        BuildDataPaths();
        // The program and the data the kit wrote beside it; the player's files stay in the world.
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, GameFolder(fs::path(TOLVAREN_BIN_DIR)).c_str());
        BuildDataPaths();
        ClearErrorLog();
        plat::SetSoundOutput(plat::SoundOutput::Manual);
        g_cursorCalls.clear();
        g_setSystemCursor = RecordCursor;
        ResetShellState();
    }
    void TearDown() override {
        ResetShellState();
        g_setSystemCursor = &plat::ShowSystemCursor;
        g_pSoundManager.Release();
        g_fontsManager.RemoveAll();
        g_textureManager.RemoveAll();
        g_particleManager.Release();
        g_back.Release();
        plat::SetSoundOutput(plat::SoundOutput::Sdl);
        StartupTestFolder::TearDown();
    }
    static void ResetShellState() {
        g_gameState = GAME_STATE_NONE;
        g_subState = 0;
        g_transitionActive = 0;
        g_transitionPhase = 0;
        g_transitionProgress = 0.0f;
        g_transitionType = TRANSITION_FADE;
        g_transitionCaptured = false;
        g_loadingTimer = 0.0f;
        g_creditsTimer = 0.0f;
        g_pauseAllowed = 0;
        g_customCursor = g_customCursorSetting = 0;
        g_leftButton = g_rightButton = BUTTON_UP;
        g_leftButtonDown = g_rightButtonDown = 0;
        g_mouseOutside = 0;
        g_quitRequested = 0;
        g_renderCaps = 0;
        g_pFontSmall = g_pFontMed = g_pFontOrange = g_pFontComic = nullptr;
        g_bookTextures.fill(-1);
        g_back.m_phase = 0;
        g_interlevel.m_mode = 0;
    }
    std::string Log() const { return ReadText(UserFolder() / "error.log"); }
    // One frame update of dt seconds on the GL-less device.
    void Frame(float dt = 0.04f) {
        m_time += dt;
        OnFrameMove(&m_device, m_time, dt);
    }

    plat::Device m_device;
    double m_time = 0.0;
};
