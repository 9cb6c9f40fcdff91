// The phases of a level: the fade-in with the chapter texts, play with its clock, start delay,
// mode introduction and no-move timer, the end with the time bonus, and the results count-up.
#include <algorithm>
#include <cmath>
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "base/WideFormat.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "board/BoardSounds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/StringsManager.h"
#include "screens/Back.h"
#include "ui/ControlsManager.h"

namespace {


void Flash(float x, float y) { g_particleManager.EmitFlash(x, y, 0xFFFFFFFFu, 30, 0x40); }

void Star(int stars) {
    // Stars 1, 2 and 3 land at x 412, 512 and 612.
    const float x = 312.0f + 100.0f * static_cast<float>(stars);
    Flash(x, 240);
    g_particleManager.EmitSizedBurst(x, 240, 2.0f, 0xFFFFFFFFu, 0x40);
}

// A results line counted to its end: its flash and sound, and the star it may earn.
void FinishTallyLine(float y, bool earnsStar, int& stars) {
    Flash(660, y);
    g_pSoundManager.Play(SND_FLY, 0);
    if (!earnsStar) return;
    // The count goes up first because Star places the burst by it: going from 1 to 2 puts the new
    // star at x 512.
    ++stars;
    g_pSoundManager.Play(SND_DING, 0);
    Star(stars);
}
} // namespace

void CPlayground::AutomaticShuffle() {
    UseTool(TOOL_SHUFFLE, 1, 1);
    // The tool and its inventory slot are dropped together, as a right click does in PlayStep, so
    // the shuffle leaves no tool in hand.
    m_selectedTool = -1;
    m_inventorySlot = -1;
    AddFloatingText(EFFECT_TEXT, 512, 384, STR_NO_MOVES, 2, 1.0f, 2.2f, 0xFFFFFFFFu);
    g_pSoundManager.Play(SND_POWERUP, 0);
}

void CPlayground::AppearStep(float dt) {
    g_back.SetZoom(1.0f, 0, 0);
    m_phaseTimer += dt;
    if (m_phaseTimer < 1) return;
    m_phase = PHASE_PLAY;
    // In the play phase this timer is the start delay: PlayStep counts it down and then offers the
    // mode's introduction.
    m_phaseTimer = 2.0f;
    // Each dialog has its own word in the save data, set as the dialog is shown, so it does not
    // open again when the level is replayed.
    if (g_saveData.Word(WORD_DIALOG2) == 0 && g_levelIndex == 1) {
        g_saveData.Word(WORD_DIALOG2) = 1;
        g_controlsManager.ShowLayer("LAYER_ID_DIALOG2", 0, 512, 384);
    } else if (g_saveData.Word(WORD_DIALOG3) == 0 && g_levelIndex == 16) {
        g_saveData.Word(WORD_DIALOG3) = 1;
        g_controlsManager.ShowLayer("LAYER_ID_DIALOG3", 0, 512, 384);
    }
    // Whole-number division gives a chapter counted from 0. The text shows it plus one, and the
    // title is found by adding it to STR_CHAPTER_TITLE_1, so the title ids must follow each other
    // in chapter order.
    const int chapter = g_levelIndex / LEVELS_PER_CHAPTER;
    const std::u16string word = BoardStringText(STR_CHAPTER);
    g_stringsManager.SetString(STR_SCRATCH, u"%s %d", word.c_str(), chapter + 1);
    AddFloatingText(EFFECT_TEXT, 512, 324, STR_SCRATCH, 1, 1.0f, 2.0f, 0xFFFFFFFFu);
    AddFloatingText(EFFECT_TEXT, 512, 354, STR_CHAPTER_TITLE_1 + chapter, 2, 1.0f, 2.2f, 0xFFFFF39Cu);
    AddFloatingText(EFFECT_TEXT, 512, 404, STR_LEVEL_LABEL, 2, 1.0f, 2.2f, 0xFFFFFFFFu);
}

void CPlayground::PlayStep(float dt) {
    // The clock stops exactly at the limit, and running out has no other effect in this method.
    if (m_elapsed < m_timeLimit) m_elapsed = std::min(m_elapsed + dt, m_timeLimit);
    if (m_phaseTimer > 0) {
        m_phaseTimer -= dt;
        // This is true on the one step where the delay runs out. The timer then rests at 0, so the
        // introduction is not tried again until the delay is set anew.
        if (m_phaseTimer <= 0) {
            m_phaseTimer = 0;
            const int word = m_mode == MODE_CHAIN ? WORD_HINT_CHAIN_INTRO : WORD_HINT_SWAP_INTRO;
            if (!g_controlsManager.m_inputCaptured && g_saveData.Word(word) == 0) {
                // The board is searched only when it has settled; otherwise an earlier hint result
                // stays in use.
                if (m_settled) {
                    const int r = FindPossibleMove();
                    if (r != 0) m_hintResult = r;
                }
                float arrow[4] = {};
                const float* arrowOrNone = nullptr;
                // FindPossibleMove returns a negative number when only a charged power-up is left,
                // such as -3 for power-up 2. Such a result has no path, so the introduction then
                // comes without an arrow.
                if (m_hintResult > 0 && m_hintLength >= 2) {
                    const CBoardPiece* a = m_hintPath[0];
                    const CBoardPiece* b = m_hintPath[1];
                    const plat::Vec2 diff{a->m_pos.x - b->m_pos.x, a->m_pos.y - b->m_pos.y};
                    plat::Vec2 u;
                    plat::Vec2Normalize(&u, &diff);
                    const plat::Vec2 centre{a->m_pos.x + 32, a->m_pos.y + 32};
                    plat::Vec2 s;
                    WorldToScreen(&s, &centre);
                    // The arrow lies on the side of the first piece that faces away from the
                    // second. With the first piece to the right of the second and its centre at
                    // screen (500, 300), u is (1, 0) and the arrow runs between (532, 300) and
                    // (564, 300).
                    arrow[0] = s.x + 32 * u.x, arrow[1] = s.y + 32 * u.y;
                    arrow[2] = s.x + 64 * u.x, arrow[3] = s.y + 64 * u.y;
                    arrowOrNone = arrow;
                }
                // Seen only once it was shown: a hint refused because another shows comes again.
                if (g_controlsManager.ShowHint(m_mode == MODE_CHAIN ? STR_HINT_CHAIN_INTRO : STR_HINT_SWAP_INTRO, nullptr, arrowOrNone, false, 0))
                    g_saveData.Word(word) = 1;
            }
        }
    }
    const bool idleHands = !m_dragging && m_selectionCount == 0;
    // The countdown pauses while the player drags or selects, while a hint result is held and
    // while a hint is on display.
    if (m_noMoveTimer > 0 && m_hintResult == 0 && idleHands && g_controlsManager.m_hintState == 0) {
        m_noMoveTimer -= dt;
        // At or below zero: a timer landing exactly on 0 must act too.
        if (m_noMoveTimer <= 0 && m_settled) {
            // Only 0 leads to a shuffle. A negative result means a charged power-up can still be
            // used, so the board is left alone.
            const int r = FindPossibleMove();
            if (r != 0) m_hintResult = r;
            else AutomaticShuffle();
            m_noMoveTimer = 5.0f;
        }
    }
    if (g_rightButton == BUTTON_RELEASED) {
        // A tool in hand takes the click, so clearing the selection needs another one.
        if (m_selectedTool != -1) {
            m_selectedTool = -1;
            m_inventorySlot = -1;
            g_pSoundManager.Play(SND_PUT_BACK, 0);
        } else {
            ClearSelection(true);
        }
    }
}

// Runs in four sub-states: 0 takes the remaining time, 1 drains the clock, 2 fades the pieces and
// 3 waits before the results. They share m_phaseTimer, so each must leave it at the value the next
// one starts from.
void CPlayground::WonStep(float dt) {
    switch (m_subState) {
    case 0: {
        // The remainder must be taken now, because the next sub-state moves m_elapsed forward. The
        // bonus is twice that: 45 left gives 90.
        const float remaining = m_timeLimit - m_elapsed;
        m_subState = 1;
        m_phaseTimer = remaining;
        m_zoomTarget = 1.0f;
        m_timeBonus = 2 * remaining;
        ClearSelection(true);
        StopShineWave();
        return;
    }
    case 1: {
        const float d = 200 * dt;
        // Both values move by the same amount, so the clock visibly runs out while the timer
        // falls. At 200 per unit of dt, a remainder of 50 is gone after 0.25.
        m_phaseTimer -= d;
        m_elapsed += d;
        PlayOnce(SND_REST);
        // The limit is tested because it is the divisor below. The text follows the clock down the
        // screen: at half the limit its y is 160 + 245 = 405.
        if (TickFired(100) && m_timeLimit > 0) {
            const plat::Vec2 pos{15, 160 + 490 * m_elapsed / m_timeLimit}, vel{0, -40};
            g_particleManager.AddTextParticle(g_pFontMed, u"+10", &pos, nullptr, &vel, 0.7f, 1.0f, -0.2f, 0, 0, 0.2f, 0,
                                              0xFF96F3FFu, 1);
        }
        if (m_phaseTimer > 0) return;
        // The fade that follows counts this timer up from 0 to 1.
        m_phaseTimer = 0;
        m_subState = 2;
        if (m_timeBonus > 10) {
            AddScore(m_timeBonus);
            g_particleManager.EmitColourBurst(270, 25, 0x40);
            char16_t text[32];
            FormatW(text, 32, u"+%d", static_cast<int>(m_timeBonus));
            const plat::Vec2 pos{280, 20};
            g_particleManager.AddTextParticle(g_pFontOrange, text, &pos, nullptr, nullptr, 1.0f, 1.0f, -0.2f, 0, 0, 0.2f,
                                              0, 0xFFFDB727u, 1);
            g_pSoundManager.Play(SND_DING, 0);
        }
        return;
    }
    case 2: {
        m_phaseTimer = std::min(m_phaseTimer + 0.5f * dt, 1.0f);
        const SCellWindow& w = m_viewWindow;
        for (int x = w.x0; x < w.x1; ++x)
            for (int y = w.y0; y < w.y1; ++y) {
                CBoardCell* cell = Cell(x, y);
                if (!cell || !cell->m_playable || !cell->m_piece) continue;
                // The fade sweeps diagonally from the window's top left, each column or row
                // delaying a piece by 0.15. The first piece is gone at timer 1/6; one ten steps
                // away starts at 0.25 and is gone at about 0.42. Up to 33 steps away, pieces
                // vanish completely before the timer reaches 1.
                const float a = 1 + 0.15f * static_cast<float>(x - w.x0) + 0.15f * static_cast<float>(y - w.y0) - 6 * m_phaseTimer;
                cell->m_piece->m_alpha = std::clamp(a, 0.0f, 1.0f);
            }
        if (m_phaseTimer >= 1) m_phaseTimer = 0, m_subState = 3;
        return;
    }
    case 3:
        m_phaseTimer = std::min(m_phaseTimer + dt, 1.0f);
        g_back.SetZoom(1.0f, 0, 0);
        if (m_phaseTimer < 1) return;
        m_phase = PHASE_RESULTS;
        m_subState = 0;
        // The texts are reset before the results phase begins, so it does not open with the
        // numbers they held before.
        g_stringsManager.SetString(STR_RESULT_PERCENT, u"0%%");
        for (int s : {STR_RESULT_TIMEBONUS, STR_RESULT_LEVELSCORE, STR_RESULT_TOTAL}) g_stringsManager.SetString(s, u"0");
        // The first star comes with winning and is shown by the first results sub-state; the
        // percent and time bonus lines can each add one more.
        m_stars = 1;
        ClearSelection(true);
        m_phaseTimer = 0;
        return;
    default: return;
    }
}

void CPlayground::ResultsStep(float dt) {
    const bool skip = g_leftButton == BUTTON_PRESSED && m_subState < 4;
    const float percent = ClearedPercent(m_tilesLeft, m_tilesTotal);
    switch (m_subState) {
    case 0:
        m_phaseTimer += 4 * dt;
        if (m_phaseTimer >= 1) {
            m_phaseTimer = 0;
            m_subState = 1;
            g_pSoundManager.Play(SND_DING, 0);
            Star(1);
        }
        break;
    case 1:
        m_phaseTimer += dt;
        g_stringsManager.SetString(STR_RESULT_PERCENT, u"%d%%", static_cast<int>(std::floor(m_phaseTimer * percent)));
        PlayOnce(SND_REST);
        if (m_phaseTimer >= 1) {
            // The timer can step past 1 and make the product above too large, so the exact value
            // is written last.
            g_stringsManager.SetString(STR_RESULT_PERCENT, u"%d%%", static_cast<int>(std::floor(percent)));
            // The percentage is rounded down before the comparison, so 99.9 earns no star.
            FinishTallyLine(315, static_cast<int>(std::floor(percent)) == 100, m_stars);
            m_subState = 2;
            m_phaseTimer = 0;
        }
        break;
    case 2:
        m_phaseTimer += dt;
        PlayOnce(SND_REST);
        g_stringsManager.SetString(STR_RESULT_TIMEBONUS, u"%d", static_cast<int>(std::floor(m_phaseTimer * m_timeBonus)));
        if (m_phaseTimer >= 1) {
            g_stringsManager.SetString(STR_RESULT_TIMEBONUS, u"%d", static_cast<int>(std::floor(m_timeBonus)));
            FinishTallyLine(355, static_cast<int>(std::floor(m_timeBonus)) > 0, m_stars);
            m_subState = 3;
            m_phaseTimer = 0;
        }
        break;
    case 3:
        m_phaseTimer += 0.6f * dt;
        PlayOnce(SND_REST);
        g_stringsManager.SetString(STR_RESULT_LEVELSCORE, u"%d", static_cast<int>(std::floor(m_phaseTimer * m_levelScore)));
        // The total is the earlier total plus the level score alone. A bonus over 10 already went
        // into m_levelScore in WonStep, so adding it here would count it twice.
        g_stringsManager.SetString(STR_RESULT_TOTAL, u"%d",
                                   static_cast<int>(std::floor((static_cast<float>(g_totalScore) + m_levelScore) * m_phaseTimer)));
        if (m_phaseTimer >= 1) {
            g_stringsManager.SetString(STR_RESULT_LEVELSCORE, u"%d", static_cast<int>(std::floor(m_levelScore)));
            g_stringsManager.SetString(STR_RESULT_TOTAL, u"%d", static_cast<int>(std::floor(static_cast<float>(g_totalScore) + m_levelScore)));
            // Leaving sub-state 3 ensures the closing flashes and the level-end layer come once.
            m_subState = 4;
            Flash(660, 395);
            Flash(660, 435);
            g_pSoundManager.Play(SND_FLY, 0);
            g_controlsManager.ShowLayer("LAYER_ID_LEVELEND", 0, 512, 540);
        }
        break;
    default: break;
    }
    // A click jumps close to the end instead of past it, so the line still finishes through its
    // own branch with the exact value, sound and star. Being after the switch, it also shortens a
    // line that has just begun. The state is tested again because the switch may have moved it to
    // 4.
    if (skip && m_subState < 4) m_phaseTimer = 0.95f;
}
