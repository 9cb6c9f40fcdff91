// A level file loaded into a board as the game loads it, then played for a few seconds of game
// time through the board's own frame update, with clicks and drags over the grid, and drawn.
// The first byte and the reserved word of the header, which the loader skips, choose the mode
// and the level number, so the fuzzer reaches both modes and the settings of every level.
#include <algorithm>
#include <string>

#include <cstdlib>

#include "paint/BsxWriter.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/HeadlessDrawing.h"
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/LevelNumbering.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "screens/Back.h"
#include "ui/ControlsManager.h"

namespace {

constexpr float kDt = 1.0f / 16.0f;
constexpr int kLevels = 84;

// Each chapter's background, in the kit's shape (four animations, the last looping) but with
// tiny art: painting the real ones takes seconds, and the board only needs one to start under.
bool WriteBackgrounds() {
    for (int chapter = 1; chapter <= 7; ++chapter) {
        datakit::BsxWriter bsx;
        const int sheet = bsx.AddSheet("back" + std::to_string(chapter) + ".png");
        std::vector<int> frames;
        for (int i = 0; i < 4; ++i) frames.push_back(bsx.AddPicture(sheet, datakit::Canvas(4, 4), 2, 2));
        for (int anim = 0; anim < 4; ++anim)
            bsx.AddFrameAnimation("BACK_ANIM_" + std::to_string(anim), frames, 100, anim == 3 ? datakit::kBsxLoop : 0);
        std::string error;
        const std::string name = "Data/backgrounds/back" + std::to_string(chapter) + ".bsx";
        if (!bsx.Write(fuzz::Folder() / name, error)) return false;
    }
    return true;
}

void Frame(CPlayground& board, float x, float y, int button) {
    g_mouseXf = x, g_mouseYf = y;
    g_mouseX = static_cast<int>(x), g_mouseY = static_cast<int>(y);
    g_leftButton = button;
    g_tickTable.Update(kDt, 0);
    board.FrameMove(kDt, 0);
}

plat::Vec2 CellOnScreen(const CPlayground& board, int x, int y) {
    const plat::Vec2 centre{64.0f * static_cast<float>(x) + 32, 64.0f * static_cast<float>(y) + 32};
    plat::Vec2 s;
    board.WorldToScreen(&s, &centre);
    return s;
}

} // namespace

int fuzz::Fuzz_levels(const uint8_t* data, size_t size) {
    // Without its chapter's background a level start is a fatal error, as in the game.
    static const bool backgrounds = WriteBackgrounds() || (std::abort(), false);
    (void)backgrounds;
    const int mode = size > 0 && (data[0] & 1) ? MODE_CHAIN : MODE_SWAP;
    const int ordinal = size >= 3 ? (data[1] | (data[2] << 8)) % kLevels : 0;
    g_saveData = SSaveData{};
    g_levelIndex = ordinal;
    g_random.Seed(4357u);
    GameSRand(1u);
    for (int i = 0; i < g_tickTable.count; ++i) {
        g_tickTable.fired[static_cast<size_t>(i)] = 0;
        g_tickTable.phase[static_cast<size_t>(i)] = 0.0f;
    }
    HeadlessDrawing drawing;
    WriteInput("Data/levels/rect/rect" + std::to_string(ordinal) + ".grd", data, size);
    {
        CPlayground board;
        if (SUCCEEDED(board.LoadLevel(mode, ordinal))) {
            // Let the board grow in, then press on a cell and drag to its neighbours (a swap, or
            // a chain through them) over a walk across the whole grid, drawing every few frames.
            for (int i = 0; i < 40; ++i) Frame(board, -1, -1, BUTTON_UP);
            for (int step = 0; step < 24; ++step) {
                const int x = 1 + (step * 7) % std::max(1, board.m_width - 2);
                const int y = 1 + (step * 5) % std::max(1, board.m_height - 2);
                const plat::Vec2 a = CellOnScreen(board, x, y), b = CellOnScreen(board, x + 1, y),
                                 c = CellOnScreen(board, x + 1, y + 1);
                Frame(board, a.x, a.y, BUTTON_PRESSED);
                Frame(board, b.x, b.y, BUTTON_HELD);
                Frame(board, c.x, c.y, BUTTON_HELD);
                Frame(board, c.x, c.y, BUTTON_RELEASED);
                for (int i = 0; i < 4; ++i) Frame(board, c.x, c.y, BUTTON_UP);
                board.Render();
                drawing.Discard();
            }
            board.FindPossibleMove();
        }
        board.UnloadLevel();
    }
    g_back.Release();
    g_particleManager.Release();
    g_controlsManager.CancelHint(true);
    g_controlsManager.m_inputCaptured = false;
    g_leftButton = BUTTON_UP;
    g_mouseX = g_mouseY = 0;
    g_mouseXf = g_mouseYf = 0;
    return 0;
}
