// The real game, in-process on the virtual clock, from the story into the book: the book opens,
// turns to the first chapter's page, the player picks chain mode and then swap mode, and starts
// the first position (a tile game); back in the book after it, out of the captured frame, the
// player picks chain mode and starts the first board level. Frames of every stage are kept
// under frames/book/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "InProcessGame.h"
#include "FrameFiles.h"
#include "base/GameStateRequests.h"
#include "base/SaveData.h"
#include "book/Interlevel.h"
#include "book/MeshManager.h"
#include "platform/Framework.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kTurnLimit = 9000;

struct Request { int state, argA, argB, type; };

struct BookRun {
    int phase = 0;
    uint64_t phaseTurn = 0;
    std::vector<std::string> kept;
    std::vector<Request> requests;
    std::vector<int> states;
    int gameModeAfterChoice = -1;
    bool chapterPageSeen = false;
    bool fromCaptureSeen = false;
    int meshesLoaded = 0;
};
BookRun s_run;

void Keep(const std::string& name) {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (device && device->ReadFramePixels(frame) && e2e::KeepFrame("book", name, frame)) s_run.kept.push_back(name);
}

void Next(uint64_t turn) {
    ++s_run.phase;
    s_run.phaseTurn = turn;
}

// Each transition that starts is a request; the book's own use the page transition.
void NoteRequest() {
    static bool wasActive = false;
    if (g_transitionActive && !wasActive)
        s_run.requests.push_back({g_transitionTarget, g_transitionArgA, g_transitionArgB, g_transitionType});
    wasActive = g_transitionActive != 0;
}

bool InBook(int mode, int step, float atLeast) {
    return g_gameState == GAME_STATE_BOOK && !g_transitionActive && g_interlevel.m_mode == mode &&
           g_interlevel.m_step == step && g_interlevel.m_stepTimer >= atLeast;
}

void Click(int x, int y) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(0, true);
}

void Observe(uint64_t turn) {
    BookRun& r = s_run;
    if (r.states.empty() || r.states.back() != g_gameState) r.states.push_back(g_gameState);
    NoteRequest();
    if (turn > kTurnLimit) plat::PostQuit(0);
    const uint64_t since = turn - r.phaseTurn;
    // Every press is let go two turns later.
    if (since == 2) plat::InjectMouseButton(0, false);

    switch (r.phase) {
    case 0:   // the menu: a fresh campaign, then the story
        if (g_gameState == GAME_STATE_MAINMENU && !g_transitionActive) {
            g_levelIndex = 0;
            g_gameMode = 0;
            g_chapterPageFlags.fill(0);
            g_saveData.Word(65) = 0;
            g_saveData.Word(66) = 0;
            for (const auto& mesh : g_meshManager.m_meshes) r.meshesLoaded += mesh->m_loaded ? 1 : 0;
            RequestGameState(GAME_STATE_INTRO, 0, 0, TRANSITION_FADE);
            Next(turn);
        }
        break;
    case 1:   // the story's last page leads into the book
        if (g_gameState == GAME_STATE_INTRO && !g_transitionActive && since > 30) {
            RequestGameState(GAME_STATE_BOOK, 0, 0, TRANSITION_FADE);
            Next(turn);
        }
        break;
    case 2:
        if (g_gameState == GAME_STATE_BOOK && g_interlevel.m_mode == IL_OPENING && g_interlevel.m_stepTimer <= 0.6f &&
            g_interlevel.m_stepTimer > 0.0f && !g_transitionActive) {
            Keep("01-opening");
            Next(turn);
        }
        break;
    case 3:
        if (InBook(IL_CHAPTER_PAGE, 0, 0.5f)) { Keep("02-chapter-turn-in"); Next(turn); }
        break;
    case 4:
        if (InBook(IL_CHAPTER_PAGE, 1, 0.5f)) { Keep("03-chapter-page-opening"); Next(turn); }
        break;
    case 5:
        if (InBook(IL_CHAPTER_PAGE, 2, 0.0f) && since > 20) {
            r.chapterPageSeen = true;
            Keep("04-chapter-page");
            Click(600, 400);
            Next(turn);
        }
        break;
    case 6:
        if (InBook(IL_CHAPTER_PAGE, 3, 0.5f)) { Keep("05-chapter-page-closing"); Next(turn); }
        break;
    case 7:
        if (InBook(IL_CHAPTER_PAGE, 4, 0.5f)) { Keep("06-chapter-turn-out"); Next(turn); }
        break;
    case 8:
        if (InBook(IL_MENU, 0, 0.0f) && since > 30) {
            Keep("07-book-closed");
            Click(640, 70);   // chain
            Next(turn);
        }
        break;
    case 9:
        if (since == 20) {
            r.gameModeAfterChoice = g_gameMode;
            Keep("08-mode-chain");
            Click(380, 70);   // swap
            Next(turn);
        }
        break;
    case 10:
        if (since == 20) {
            Keep("09-mode-swap");
            plat::InjectMouseMove(860, 620);
            Next(turn);
        }
        break;
    case 11:
        if (since == 15) {
            Keep("10-start-hovered");
            Click(860, 620);
            Next(turn);
        }
        break;
    case 12:
        if (InBook(IL_START_LEVEL, 0, 0.5f)) { Keep("11-closing"); Next(turn); }
        break;
    case 13:
        if (InBook(IL_START_LEVEL, 1, 0.5f)) { Keep("12-into-the-picture"); Next(turn); }
        break;
    case 14:
        if (g_gameState == GAME_STATE_SWAP_TILES && !g_transitionActive) {
            // The tile game is won: on to the first board position, back through the book.
            g_levelIndex = 1;
            RequestGameState(GAME_STATE_BOOK, 1, 0, TRANSITION_CAPTURE_FADE);
            Next(turn);
        }
        break;
    case 15:
        if (InBook(IL_FROM_CAPTURE, 0, 0.3f)) {
            r.fromCaptureSeen = true;
            Keep("13-from-capture");
            Next(turn);
        }
        break;
    case 16:
        if (InBook(IL_MENU, 0, 0.0f) && since > 30) {
            Click(640, 70);   // chain
            Next(turn);
        }
        break;
    case 17:
        if (since == 20) {
            Keep("14-chain-chosen");
            Click(860, 620);
            Next(turn);
        }
        break;
    case 18:
        if (g_gameState == GAME_STATE_BOARD && !g_transitionActive) plat::PostQuit(0);
        break;
    default: break;
    }
}

TEST(BookE2E, FromTheStoryThroughTheChapterPageAndTheModesToTheFirstLevels) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_run = BookRun{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-book", Observe, 0.04);
    EXPECT_EQ(run.result, 0);
    const BookRun& r = s_run;
    EXPECT_EQ(r.meshesLoaded, 5);
    EXPECT_EQ(r.phase, 18) << "the walk stopped early";
    EXPECT_TRUE(r.chapterPageSeen);
    EXPECT_TRUE(r.fromCaptureSeen);
    EXPECT_EQ(r.gameModeAfterChoice, 1);
    EXPECT_EQ(r.kept.size(), 14u);

    // The book asked for the tile game of chapter 0, then the first board level in chain mode.
    std::vector<Request> fromBook;
    for (const Request& q : r.requests)
        if (q.type == TRANSITION_PAGE) fromBook.push_back(q);
    ASSERT_EQ(fromBook.size(), 2u);
    EXPECT_EQ(fromBook[0].state, GAME_STATE_SWAP_TILES);
    EXPECT_EQ(fromBook[0].argA, 0);
    EXPECT_EQ(fromBook[0].argB, 0);
    EXPECT_EQ(fromBook[1].state, GAME_STATE_BOARD);
    EXPECT_EQ(fromBook[1].argA, 1);
    EXPECT_EQ(fromBook[1].argB, 0);

    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    std::error_code ec;
    fs::remove_all(run.world, ec);
}

} // namespace
