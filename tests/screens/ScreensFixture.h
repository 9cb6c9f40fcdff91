// What the screen tests share: a program folder of their own (Splashes\ and Data\ inside it,
// the error log too), a headless sprite batch, and a recorder in place of the state machine.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "media/SpriteTestSupport.h"
#include "screens/Back.h"
#include "shell/GameStates.h"
#include "shell/Input.h"

namespace screenstest {

struct StateCall { int state, argA, argB; };
inline std::vector<StateCall> g_stateCalls;
inline void RecordState(int state, int argA, int argB) { g_stateCalls.push_back({state, argA, argB}); }

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::u16string exe = spritetest::TempFolder::GamePath(m_folder.Root()) + u"\\";
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, exe.c_str());
        const std::u16string data = exe + u"Data";
        WStrCopy(g_dataFolder, MAX_PATH_CHARS, data.c_str());
        g_stateCalls.clear();
        g_leftButton = BUTTON_UP;
        m_back.m_setGameState = &RecordState;
    }
    void TearDown() override {
        m_back.Release();
        g_exeFolder[0] = 0;
        g_dataFolder[0] = 0;
        g_leftButton = BUTTON_UP;
    }

    void WriteList(const std::string& xml) { m_folder.WriteText("Splashes/splashes.xml", xml); }
    // A one-colour picture; JPEG when the name ends in .jpg.
    void WritePicture(const std::string& relative, uint32_t w, uint32_t h, uint32_t argb) {
        const spritetest::fs::path file = m_folder.Root() / relative;
        spritetest::fs::create_directories(file.parent_path());
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
        const bool ok = file.extension() == ".jpg" ? plat::WriteJPEG(file.string().c_str(), px.data(), w, h)
                                                   : plat::WritePNG(file.string().c_str(), px.data(), w, h);
        ASSERT_TRUE(ok) << file;
    }
    std::u16string Game(const std::string& relative) const { return m_folder.Game(relative); }
    std::string Log() const { return m_folder.Log(); }
    int CallsTo(int state) const {
        int n = 0;
        for (const StateCall& c : g_stateCalls) n += c.state == state;
        return n;
    }
    // Frames of dt until the predicate holds or the frame limit is reached; returns frames run.
    template <class Pred>
    int RunUntil(float dt, int limit, Pred done) {
        int frames = 0;
        while (frames < limit && !done()) {
            m_back.OnFrameMove(dt, 0.0f);
            ++frames;
        }
        return frames;
    }

    spritetest::TempFolder m_folder;
    spritetest::HeadlessBatch m_batch;
    CBack m_back;
};

} // namespace screenstest
