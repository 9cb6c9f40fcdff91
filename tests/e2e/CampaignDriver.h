// A player that goes through the whole campaign in the real game, one decision a turn: names
// a player on a first start, watches the story, leaves the book for each level in turn, plays
// the board levels with the headless board player and the mini-games with their automatic
// plays, retries a lost level the way a person would (out of the level to the book and in
// again), and after the last level watches the ending and the credits to the high-score table.
// Along the way it reads the progress file at each return to the book.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CampaignFiles.h"
#include "FrameFiles.h"
#include "MiniGamePlays.h"
#include "board/HeadlessPlayer.h"
#include "base/GameStateRequests.h"
#include "base/HighScores.h"
#include "base/LevelNumbering.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "platform/Framework.h"
#include "screens/Back.h"
#include "ui/ControlsManager.h"

namespace e2e {

struct CampaignPlan {
    int mode = MODE_SWAP;
    int endLevel = LEVEL_COUNT;    // stops in the book at this position; LEVEL_COUNT: to the ending
    int quitAtLevel = -1;          // the window is closed once, when this position is reached
    bool quitInBoard = true;       // in the level itself, else in the book before it
    int retries = 3;               // how often a lost board level is tried again: the boards are
                                   // dealt from a clock-seeded rand, and a level lost twice
                                   // running has failed a whole chain run
    int drawEvery = 200;           // where no pixels are looked at
};

// What happened to one campaign position.
struct LevelOutcome {
    int attempts = 0;      // board levels: plays of the headless player
    bool won = false;      // won by the player (not carried over)
    bool carried = false;  // lost every time and finished by the test
    bool checked = false;  // the progress file was read on the way back to the book
};

class CampaignDriver {
public:
    explicit CampaignDriver(const CampaignPlan& plan) : m_plan(plan) {}

    // Each run of the game starts with a fresh start-up; what the campaign reached stays.
    void NewRun() {
        m_lastState = -1;
        m_quitting = false;
        m_runTurns = 0;
        plat::SetDrawEvery(m_plan.drawEvery);
    }

    void Turn(uint64_t turn) {
        if (++m_runTurns > kTurnLimit) {
            Fail("the run took more than its turns; stuck in state " + std::to_string(g_gameState));
            plat::PostQuit(0);
            return;
        }
        if (m_quitting) return;
        if (std::getenv("TOLVAREN_CAMPAIGN_TRACE") && m_runTurns % 500 == 0)
            std::fprintf(stderr, "turn %llu state %d level %d step %d book %d/%d phase %d/%d layers %zu captured %d hint %d\n",
                         static_cast<unsigned long long>(m_runTurns), g_gameState, g_levelIndex, m_step,
                         g_interlevel.m_mode, g_interlevel.m_step, g_playground.m_phase, g_playground.m_subState,
                         g_controlsManager.m_openLayers.size(), g_controlsManager.m_inputCaptured ? 1 : 0,
                         g_controlsManager.m_hintState);
        if (m_release) {
            plat::InjectMouseButton(0, false);
            m_release = false;
            return;
        }
        if (m_keyUp) {
            plat::InjectKey(m_keyUp, false);
            m_keyUp = 0;
            return;
        }
        if (m_mini.LetGo()) return;
        if (g_gameState != m_lastState) {
            m_lastState = g_gameState;
            m_since = turn;
            Entered(g_gameState);
        }
        const uint64_t since = turn - m_since;
        if (g_transitionActive) return;
        if (ClearTheWay(turn)) return;
        switch (g_gameState) {
        case GAME_STATE_MAINMENU: Menu(turn); break;
        case GAME_STATE_INTRO:
        case GAME_STATE_ENDING: Story(); break;
        case GAME_STATE_BOOK: Book(turn); break;
        case GAME_STATE_BOARD: Board(turn); break;
        case GAME_STATE_HIDDEN_OBJECTS:
        case GAME_STATE_SWAP_TILES:
        case GAME_STATE_ROTATE_TILES: MiniGame(); break;
        case GAME_STATE_CREDITS:
            if (since == 90) Press(512, 400);
            break;
        default: break;
        }
    }

    const CampaignPlan& Plan() const { return m_plan; }
    bool Finished() const { return m_finished; }            // the high-score table was reached
    bool EndingSeen() const { return m_endingPictures > 0; }
    bool QuitAsPlanned() const { return m_quitDone; }
    int Reached() const { return m_reached; }               // the highest position the book offered
    const std::map<int, LevelOutcome>& Outcomes() const { return m_outcomes; }
    const std::vector<std::string>& Failures() const { return m_failures; }
    int64_t ExpectedTotal() const { return m_expectedTotal; }
    int FinalTotal() const { return m_finalTotal; }
    int HighScoreRow() const { return m_highScoreRow; }
    bool TableShowsPlayer() const { return m_tableShowsPlayer; }
    const std::vector<std::string>& Kept() const { return m_kept; }

private:
    static constexpr uint64_t kTurnLimit = 400000;
    static constexpr const char16_t* kName = u"Mira";

    CampaignPlan m_plan;
    int m_lastState = -1;
    uint64_t m_since = 0;
    uint64_t m_runTurns = 0;
    bool m_release = false;
    uint32_t m_keyUp = 0;
    bool m_quitting = false, m_quitDone = false;
    bool m_finished = false;
    MiniGameAutoPlay m_mini;

    // Per screen visit.
    int m_step = 0;
    uint64_t m_stepTurn = 0;
    int m_storyPage = -1, m_storyFrame = -1;
    int m_endingPictures = 0;
    uint64_t m_calmSince = 0;
    bool m_calm = false;
    int m_bookMode = -1;
    uint64_t m_bookModeSince = 0;
    bool m_arrivalChecked = false;

    // The campaign.
    int m_reached = -1;
    int m_lastFinished = -1;       // the position whose result the next book visit must show
    int m_lastResultWord = 0;
    int64_t m_expectedTotal = 0;
    int m_finalTotal = -1;
    int m_highScoreRow = -1;
    bool m_tableShowsPlayer = false;
    std::map<int, LevelOutcome> m_outcomes;
    std::vector<std::string> m_failures;
    std::vector<std::string> m_kept;

    void Fail(const std::string& what) {
        if (m_failures.size() < 40) m_failures.push_back("level " + std::to_string(g_levelIndex) + ": " + what);
    }
    static fs::path UserFolder() {
        const char* data = std::getenv("XDG_DATA_HOME");
        return fs::path(data ? data : "") / "Brenvik" / "Tolvaren";
    }
    void Press(int x, int y) {
        plat::InjectMouseMove(x, y);
        plat::InjectMouseButton(0, true);
        m_release = true;
    }
    void Key(uint32_t vk) {
        plat::InjectKey(vk, true);
        m_keyUp = vk;
    }
    void Step(int step, uint64_t turn) {
        m_step = step;
        m_stepTurn = turn;
    }
    void Keep(const std::string& name) {
        std::vector<uint32_t> frame;
        plat::Device* device = plat::GetDevice();
        // Both modes' runs keep their own, as ctest may run them side by side.
        const std::string file = std::string(m_plan.mode == MODE_CHAIN ? "chain-" : "swap-") + name;
        if (device && device->ReadFramePixels(frame) && KeepFrame("campaign", file, frame)) m_kept.push_back(file);
    }
    void Quit() {
        m_quitting = true;
        m_quitDone = true;
        plat::InjectClose();
    }

    // The top layer's control, fully faded in: where a person would click it.
    static bool ControlOnTop(const char* layerId, const char* control, int& x, int& y) {
        CLayer* layer = g_controlsManager.FindLayer(layerId);
        if (!layer || layer != g_controlsManager.m_topLayer || layer->m_alpha < 1.0f) return false;
        CCtrlBase* c = layer->FindControl(control);
        if (!c) return false;
        x = layer->m_originX + c->m_rect.x + c->m_rect.w / 2;
        y = layer->m_originY + c->m_rect.y + c->m_rect.h / 2;
        return true;
    }
    bool ClickControl(const char* layerId, const char* control) {
        int x = 0, y = 0;
        if (!ControlOnTop(layerId, control, x, y)) return false;
        Press(x, y);
        return true;
    }

    void Entered(int state) {
        m_step = 0;
        m_storyPage = m_storyFrame = -1;
        m_calm = false;
        m_bookMode = -1;
        m_arrivalChecked = false;
        // Only the ending is looked at picture by picture; the table after it is drawn too.
        plat::SetDrawEvery(state == GAME_STATE_ENDING || (state == GAME_STATE_MAINMENU && m_endingPictures > 0)
                               ? 1
                               : m_plan.drawEvery);
        if (state >= GAME_STATE_HIDDEN_OBJECTS && state <= GAME_STATE_ROTATE_TILES) m_mini.Start(30);
        if (state == GAME_STATE_ENDING) OnEnding();
    }

    // First-time dialogs page on with a click anywhere; a hint that waits for a click in its
    // box gets it there. True while something stood in the way.
    bool ClearTheWay(uint64_t turn) {
        CControlsManager& cm = g_controlsManager;
        if (!cm.m_inputCaptured) return false;
        if (turn % 10 != 0) return cm.m_hintState == HINT_SHOWN || TopIsDialog();
        if (cm.m_hintState == HINT_SHOWN && cm.m_hintClickInBox) {
            Press(cm.m_hintBox.x + cm.m_hintBox.w / 2, cm.m_hintBox.y + cm.m_hintBox.h / 2);
            return true;
        }
        if (!TopIsDialog()) return false;   // one of the game's menus: the state's own step answers it
        Press(512, 740);
        return true;
    }
    static bool TopIsDialog() {
        CLayer* top = g_controlsManager.m_topLayer;
        if (!top) return false;
        for (const auto& c : top->m_controls)
            if (c && c->m_type == CT_CINEMATICDIALOG) return true;
        return false;
    }

    void Menu(uint64_t turn) {
        // After the ending the menu shows the high-score table: that is the end of the campaign.
        if (m_endingPictures > 0) {
            int x = 0, y = 0;
            if (!m_finished && g_controlsManager.FindLayer("LAYER_ID_HIGHSCORES") &&
                ControlOnTop("LAYER_ID_HIGHSCORES", "CTRL_SCORESLIST_HIGHSCORES", x, y)) {
                if (m_step == 0) Step(1, turn);
                if (turn - m_stepTurn == 20) {
                    Keep("high-scores");
                    m_tableShowsPlayer = TableHoldsPlayer();
                    m_finished = true;
                    plat::PostQuit(0);
                }
            }
            return;
        }
        if (g_controlsManager.FindLayer("LAYER_ID_ADDUSER")) {
            // A first start asks for the player's name before the menu can be used.
            if (m_step == 0) Step(1, turn);
            const uint64_t t = turn - m_stepTurn;
            if (t == 30) plat::InjectText("Mira");
            if (t == 32) Key(13);
            return;
        }
        if (!g_controlsManager.m_openLayers.empty()) {
            m_calm = false;
            return;
        }
        if (!m_calm) {
            m_calm = true;
            m_calmSince = turn;
        }
        if ((turn - m_calmSince) % 150 == 40) Press(512, 610);   // Play (again, should a press go astray)
    }

    void Story() {
        if (g_back.m_phase != 0 || g_back.m_timer < 1.0f) return;
        if (g_back.m_page == m_storyPage && g_back.m_frame == m_storyFrame) return;
        m_storyPage = g_back.m_page;
        m_storyFrame = g_back.m_frame;
        if (g_gameState == GAME_STATE_ENDING) {
            Keep("ending-" + std::to_string(m_storyPage) + "-" + std::to_string(m_storyFrame));
            ++m_endingPictures;
        }
        Press(500, 300);
    }

    void Book(uint64_t turn) {
        const CInterlevel& il = g_interlevel;
        if (il.m_mode != m_bookMode) {
            m_bookMode = il.m_mode;
            m_bookModeSince = turn;
            m_step = 0;
        }
        const uint64_t t = turn - m_bookModeSince;
        if (il.m_mode == IL_CHAPTER_PAGE && il.m_step == 2 && m_step == 0 && t > 10) {
            Press(600, 400);
            m_step = 1;
            return;
        }
        if (il.m_mode != IL_MENU || t < 20) return;
        if (!m_arrivalChecked) {
            m_arrivalChecked = true;
            CheckArrival();
        }
        if (m_plan.quitAtLevel == g_levelIndex && !m_plan.quitInBoard && !m_quitDone) {
            Quit();
            return;
        }
        if (g_levelIndex >= m_plan.endLevel) {
            m_finished = true;
            plat::PostQuit(0);
            return;
        }
        if (m_step == 0 && g_gameMode != m_plan.mode) {
            Press(m_plan.mode == MODE_CHAIN ? 640 : 380, 70);
            m_step = 1;
            m_bookModeSince = turn;
            return;
        }
        if (m_step <= 1 && t >= 20) {
            Press(860, 620);   // the way into the next level
            m_step = 2;
            m_bookModeSince = turn;
        } else if (m_step == 2 && t > 100) {
            m_step = 1;   // the press was not taken: once more
        }
    }

    // Back in the book: the progress file says where the campaign stands.
    void CheckArrival() {
        const int level = g_levelIndex;
        m_reached = std::max(m_reached, level);
        const ProgressFile p = ReadProgress(UserFolder() / "Mira.sav");
        if (!p.whole) Fail("the progress file is not a whole record");
        if (p.data.m_levelIndex != level)
            Fail("the progress file has level " + std::to_string(p.data.m_levelIndex));
        if (p.data.m_totalScore != m_expectedTotal)
            Fail("the progress file has the total " + std::to_string(p.data.m_totalScore) + ", not " +
                 std::to_string(m_expectedTotal));
        if (m_lastFinished >= 0 && m_lastFinished == level - 1) {
            const int word = p.data.m_levelResults[static_cast<size_t>(m_lastFinished)];
            if (word != m_lastResultWord)
                Fail("the result of level " + std::to_string(m_lastFinished) + " is " + std::to_string(word) +
                     ", not " + std::to_string(m_lastResultWord));
            m_outcomes[m_lastFinished].checked = true;
        }
        // Every level before stays done, across restarts of the game too.
        for (int l = 0; l < level && l < LEVEL_COUNT; ++l)
            if (p.data.m_levelResults[static_cast<size_t>(l)] == 0) {
                Fail("level " + std::to_string(l) + " has no result any more");
                break;
            }
    }

    void Board(uint64_t turn) {
        CPlayground& b = g_playground;
        const int level = g_levelIndex;
        LevelOutcome& outcome = m_outcomes[level];
        const uint64_t t = turn - m_stepTurn;
        switch (m_step) {
        case 0: {   // the level appears and its first words are read
            const bool ready = b.m_phase == PHASE_PLAY && g_controlsManager.m_openLayers.empty() &&
                               !g_controlsManager.m_inputCaptured &&
                               g_controlsManager.m_hintState == HINT_HIDDEN;
            if (!ready) return;
            if (m_plan.quitAtLevel == level && m_plan.quitInBoard && !m_quitDone) {
                Quit();
                return;
            }
            ++outcome.attempts;
            // The player plays the board the game has loaded, through the board's and the
            // interface's own frame updates.
            boardtest::HeadlessPlayer player(b);
            const boardtest::PlayResult r = player.PlayLoaded();
            g_leftButton = BUTTON_UP;
            if (std::getenv("TOLVAREN_CAMPAIGN_TRACE"))
                std::fprintf(stderr, "played level %d: won %d moves %d time left %.1f phase %d cells %zu captured %d\n", level,
                             r.won ? 1 : 0, r.moves, r.timeLeft, b.m_phase, b.m_cells.size(),
                             g_controlsManager.m_inputCaptured ? 1 : 0);
            if (r.won) {
                outcome.won = true;
            } else if (outcome.attempts <= m_plan.retries) {
                Key(plat::VK_ESCAPE);
                Step(10, turn);
                return;
            } else {
                // Lost as often as allowed: carried to its end the way the exit key ends a
                // level, so that the rest of the campaign is still played.
                outcome.carried = true;
                b.ClearSelection(true);
                b.m_phaseTimer = 0;
                b.m_phase = PHASE_WON;
                b.m_subState = 0;
            }
            Step(1, turn);
            return;
        }
        case 1:   // the results count up; a click hurries each line
            if (b.m_phase == PHASE_RESULTS && b.m_subState < 4 && t % 8 == 0) Press(512, 120);
            if (t > 10 && t % 20 == 0 && ClickControlAfterResults()) {
                const int mode = b.m_mode == MODE_CHAIN ? 1 : 0;
                m_lastFinished = level;
                m_lastResultWord = ((mode * 4 + b.m_stars) * 2) + 1;
                m_expectedTotal += static_cast<int64_t>(std::floor(b.m_levelScore));
                Step(2, turn);
            }
            return;
        case 2:   // a press the button did not take (it lit up too late) is made again
            if (t > 60) Step(1, turn);
            return;
        case 10:   // lost: out of the level through the in-game menu, then in again from the book
            if (t > 10 && t % 20 == 0 && ClickControl("LAYER_ID_INGAME", "CTRL_BUT_IGM_EXIT")) {
                Step(11, turn);
            } else if (t > 200 && g_controlsManager.m_openLayers.empty()) {
                Key(plat::VK_ESCAPE);
                Step(10, turn);
            }
            return;
        case 11:
            if (t > 10 && t % 20 == 0 && ClickControl("LAYER_ID_IGM_EXITGAME", "CTRL_BUT_IGM_EXITOK")) Step(12, turn);
            else if (t > 200) Step(10, turn);
            return;
        default: return;
        }
    }
    bool ClickControlAfterResults() {
        if (g_playground.m_phase != PHASE_RESULTS || g_playground.m_subState < 4) return false;
        return ClickControl("LAYER_ID_LEVELEND", "CTRL_BUT_CONTINUELEVEL");
    }

    void MiniGame() {
        if (g_back.m_phase >= 1) {
            // Won: the game saves and leads back to the book (or, after the last, to the ending).
            if (m_step == 0) {
                m_step = 1;
                m_lastFinished = g_levelIndex;
                m_lastResultWord = 1;
                m_outcomes[g_levelIndex].won = true;
            }
            return;
        }
        if (m_mini.Waiting()) return;
        m_mini.Move(g_gameState);
    }

    // The rows the shown table draws from: the player's name and total in the row hs.dat has.
    bool TableHoldsPlayer() const {
        if (m_highScoreRow < 0) return false;
        const SHighScoreEntry& row = g_highScoreTable[static_cast<size_t>(m_highScoreRow)];
        return RowName(row) == kName && row.score == static_cast<uint32_t>(m_finalTotal);
    }

    void OnEnding() {
        // The last level's win entered the total into the table and began the campaign anew.
        m_finalTotal = static_cast<int>(m_expectedTotal);
        m_outcomes[LEVEL_COUNT - 1].checked = true;
        const ProgressFile p = ReadProgress(UserFolder() / "Mira.sav");
        if (!p.whole || p.data.m_levelIndex != 0 || p.data.m_totalScore != 0)
            Fail("after the campaign the progress file does not start anew");
        HighScoreTable table;
        if (ReadHighScores(UserFolder() / "hs.dat", table) != HIGH_SCORE_ROWS) Fail("hs.dat is not a whole table");
        for (int row = 0; row < HIGH_SCORE_ROWS; ++row)
            if (RowName(table[static_cast<size_t>(row)]) == kName &&
                table[static_cast<size_t>(row)].score == static_cast<uint32_t>(m_finalTotal))
                m_highScoreRow = row;
    }
};

} // namespace e2e
