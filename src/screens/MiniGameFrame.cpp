// What the three mini-games share: entering one (its picture, its interface sheet, its music),
// the start with its chapter texts, first-time hint boxes and dialog, the hint charge and
// button, the menu button, the heads-up display of the two tile games, and the win sequence
// that writes the campaign's progress and asks for the book (or the ending after the last level).
#include <cmath>

#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameStateRequests.h"
#include "base/HighScores.h"
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/Paths.h"
#include "base/SaveData.h"
#include "base/AdditiveBlend.h"
#include "base/WideFormat.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/SpriteInstance.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "screens/MiniGames.h"
#include "ui/ControlsManager.h"

namespace {

// Drives a mini-game through the values of `m_phase`: -1 for the first update after entering, 0
// for play, 1 for the win sequence and 2 once the next screen has been requested. `EnterMiniGame`
// loads the sheets and sets up the board, and `UpdateMiniGame` then moves the phases on and passes
// clicks to the game named by `m_state`. The hint charge fills during play, and the hint marks
// left in `m_hintCells`, `m_hintKind` and `m_hintMarkTimer` are what the drawing code shows.
// `FinishMiniGame` comes last, since it raises the level index that the win dialogs still compare
// with.
constexpr float WIN_SECONDS = 4.0f;
constexpr float WIN_DIALOG_SECONDS = 3.5f;
constexpr float MENU_GLOW_SPEED = 10.0f;
constexpr int LAST_LEVEL = LEVEL_COUNT - 1;

// A text particle that stands still for three seconds and fades in and out (chapter texts, win).
void AddStillText(TexturedFont* font, const char16_t* text, float x, float y) {
    // A missing font or text is skipped, so callers can pass the result of a lookup straight on.
    if (!font || !text) return;
    const plat::Vec2 at{x, y};
    g_particleManager.AddTextParticle(font, text, &at, nullptr, nullptr, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f,
                                      0xFFFFFFFFu, 1);
}

// Text of a string of the table, or an empty text for a position the table lacks.
const char16_t* StringAt(int i) {
    if (i < 0 || i >= static_cast<int>(g_stringsManager.m_entries.size())) return u"";
    const StringEntry* entry = g_stringsManager.m_entries[static_cast<size_t>(i)].get();
    return entry && entry->text ? entry->text.get() : u"";
}

} // namespace

uint32_t MiniGameAlphaByte(float alpha) {
    // The negated test also sends NaN to 0, and together with the next line it keeps the cast
    // within 0..255. Fractions are cut off, so 0.5 gives 127.
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= 1.0f) return 255;
    return static_cast<uint32_t>(alpha * 255.0f);
}

uint32_t MiniGameWhite(float alpha) { return (MiniGameAlphaByte(alpha) << 24) | 0xFFFFFFu; }

// Turns the screen state into the kind used by the shared code; a state that is no mini-game gives
// MINIGAME_NONE.
int MiniGameKind(int state) {
    switch (state) {
    case BACK_HIDDEN_OBJECTS: return MINIGAME_HIDDEN_OBJECTS;
    case BACK_SWAP_TILES: return MINIGAME_SWAP;
    case BACK_ROTATE_TILES: return MINIGAME_ROTATE;
    default: return MINIGAME_NONE;
    }
}

HRESULT CBack::EnterMiniGame(int state, int chapter, int flag) {
    m_timer = 0.0f;
    m_chapter = chapter;
    m_phase = -1;

    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%s\\backgrounds\\back%d_ho.bsx", g_dataFolder, chapter + 1);
    HRESULT hr = m_sprites.loadSpriteXML(path);
    if (SUCCEEDED(hr)) {
        FormatPath(path, MAX_PATH_CHARS, u"%s\\interfaces\\interface_mg.bsx", g_dataFolder);
        hr = m_mgSprites.loadSpriteXML(path);
    }
    if (FAILED(hr)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"CRITICAL - FAILED(hr) HR=%x", static_cast<unsigned>(hr));
        return hr;
    }

    if (state == BACK_HIDDEN_OBJECTS) {
        SetupHiddenObjects(flag);
    } else {
        SetupTileGrid(flag, state == BACK_ROTATE_TILES);
        if (state == BACK_SWAP_TILES) ShuffleSwapTiles();
    }

    const int music = chapter % 2 == 0 ? SND_MUSIC_LEVELS_A : SND_MUSIC_LEVELS_B;
    if (!g_pSoundManager.IsPlaying(music)) m_playSound(music, DSBPLAY_LOOPING);
    m_state = state;
    return S_OK;
}

void CBack::UpdateMiniGame(float dt) {
    const int kind = MiniGameKind(m_state);
    if (m_phase == -1) {
        char16_t line[MAX_PATH_CHARS];
        FormatW(line, MAX_PATH_CHARS, u"%s %d", StringAt(STR_CHAPTER), m_chapter + 1);
        AddStillText(g_pFontMed, line, 512.0f, 369.0f);
        AddStillText(g_pFontOrange, StringAt(STR_CHAPTER_TITLE_1 + m_chapter), 512.0f, 399.0f);
        m_timer = 0.0f;
        m_phase = 0;
        RunMiniGameStartActions();
        // A picture without objects to find was logged at the setup; it passes as won.
        if (kind == MINIGAME_HIDDEN_OBJECTS && m_toFind == 0) {
            StartMiniGameWin();
            g_particleManager.Update(dt);
            return;
        }
        // The rotate game starts playing in the next update.
        if (kind == MINIGAME_ROTATE) {
            g_particleManager.Update(dt);
            return;
        }
    }

    if (m_phase == 0) {
        if (kind == MINIGAME_HIDDEN_OBJECTS) {
            // The preview shrinks away while a found item flies and grows back after it lands.
            if (m_frame != 0) {
                m_alpha -= 3.0f * dt;
                if (m_alpha < 0.0f) m_alpha = 0.0f;
            } else {
                m_alpha += 3.0f * dt;
                if (m_alpha > 1.0f) m_alpha = 1.0f;
            }
        }
        if (m_hintCharge < m_hintCost) {
            m_hintCharge += dt;
            // Full on reaching the cost exactly too: the sound and the burst come once per filling.
            if (m_hintCharge >= m_hintCost) {
                m_hintCharge = m_hintCost;
                m_playSound(SND_CHARGED, 0);
                g_particleManager.EmitSizedBurst(kind == MINIGAME_HIDDEN_OBJECTS ? 180.0f : 48.0f, 735.0f, 1.0f,
                                                 0xFFFFFFFFu, 64);
            }
        }
        // Presses under the page that is still covering the screen are not the player's.
        const bool pressed = g_leftButton != BUTTON_UP || (kind == MINIGAME_ROTATE && g_rightButton != BUTTON_UP);
        if (pressed && !g_transitionActive) OnMiniGameClick(g_mouseX, g_mouseY);
        if (kind == MINIGAME_SWAP) UpdateSwapTiles(dt);
        if (kind == MINIGAME_ROTATE) UpdateRotateTiles(dt);
        // A win inside the tile step leaves the menu button alone until the next game.
        if (m_phase == 0) UpdateMiniGameMenuButton(dt, m_time);
    } else if (m_phase == 1) {
        m_timer += dt;
        if (kind != MINIGAME_HIDDEN_OBJECTS && m_timer >= WIN_DIALOG_SECONDS) RunWinDialogs();
        if (m_timer >= WIN_SECONDS) FinishMiniGame();
    }

    g_particleManager.Update(dt);
}

void CBack::RunMiniGameStartActions() {
    const int kind = MiniGameKind(m_state);
    const bool captured = g_controlsManager.m_inputCaptured;
    static const float kArrow[4] = {90.0f, 680.0f, 110.0f, 660.0f};

    // Each flag is set when its row is taken, even when the hint box refuses the request.
    if (kind == MINIGAME_HIDDEN_OBJECTS) {
        if (g_saveData.Word(WORD_HINT_HIDDEN) == 0 && !captured) {
            g_controlsManager.ShowHint(STR_HINT_HIDDEN, nullptr, kArrow, true, 0.5f);
            g_saveData.Word(WORD_HINT_HIDDEN) = 1;
        }
        if (m_rotated && g_saveData.Word(WORD_HINT_HIDDEN_ROTATED) == 0 && !captured) {
            g_controlsManager.ShowHint(STR_HINT_HIDDEN_ROTATED, nullptr, kArrow, true, 0.5f);
            g_saveData.Word(WORD_HINT_HIDDEN_ROTATED) = 1;
        }
        return;
    }
    if (kind == MINIGAME_SWAP) {
        if (g_saveData.Word(WORD_DIALOG1) == 0 && g_levelIndex == 0) {
            g_controlsManager.ShowLayer("LAYER_ID_DIALOG1", 0.0f, 512, 384);
            g_saveData.Word(WORD_DIALOG1) = 1;
        }
        if (g_saveData.Word(WORD_HINT_SWAP_TILES) == 0 && !captured) {
            g_controlsManager.ShowHint(STR_HINT_SWAP_TILES, nullptr, nullptr, true, 0.5f);
            g_saveData.Word(WORD_HINT_SWAP_TILES) = 1;
        }
    } else if (kind == MINIGAME_ROTATE) {
        if (g_saveData.Word(WORD_HINT_ROTATE) == 0 && !captured) {
            g_controlsManager.ShowHint(STR_HINT_ROTATE, nullptr, nullptr, true, 0.5f);
            g_saveData.Word(WORD_HINT_ROTATE) = 1;
        }
    }
    // The demonstration hint on a tile that is free (and turned) in every new game.
    if (m_columns == 7) ShowMiniGameHint(3, 5);
    else ShowMiniGameHint(2, 3);
    m_hintMarkTimer = 4.0f;
}

void CBack::RunWinDialogs() {
    struct WinDialog { int kind, level; const char* layer; int word; };
    static const WinDialog kDialogs[] = {
        {MINIGAME_SWAP, 30, "LAYER_ID_DIALOG4", WORD_DIALOG4},
        {MINIGAME_SWAP, 60, "LAYER_ID_DIALOG5", WORD_DIALOG5},
        {MINIGAME_SWAP, 90, "LAYER_ID_DIALOG7", WORD_DIALOG7},
        {MINIGAME_ROTATE, 75, "LAYER_ID_DIALOG6", WORD_DIALOG6},
    };
    const int kind = MiniGameKind(m_state);
    for (const WinDialog& d : kDialogs) {
        if (d.kind != kind || d.level != g_levelIndex) continue;
        int32_t& flag = g_saveData.Word(d.word);
        if (flag != 0) continue;
        g_controlsManager.ShowLayer(d.layer, 0.0f, 512, 384);
        flag = 1;
    }
}

void CBack::FinishMiniGame() {
    // Takes the win branch of `UpdateMiniGame` out of play, so the level is counted once.
    m_phase = 2;
    // A level index from a damaged progress file must not write outside the results.
    if (g_levelIndex >= 0 && g_levelIndex <= LAST_LEVEL) g_levelResults[static_cast<size_t>(g_levelIndex)] = 1;
    // Raised before saving, so the progress file already points to the next level.
    g_levelIndex += 1;
    SaveGame();
    // The ending needs both a hidden-object win and an index that has reached LEVEL_COUNT; other
    // wins go back to the book.
    if (m_state != BACK_HIDDEN_OBJECTS || g_levelIndex < LEVEL_COUNT) {
        m_requestGameState(GAME_STATE_BOOK, 1, 0, TRANSITION_CAPTURE_FADE);
        return;
    }
    // The campaign's last level is won.
    InsertHighScore(static_cast<unsigned>(g_totalScore));
    ResetProgress(false);
    SaveGame();
    m_requestGameState(GAME_STATE_ENDING, 0, 0, TRANSITION_FADE);
}

void CBack::StartMiniGameWin() {
    m_timer = 0.0f;
    m_phase = 1;
    g_particleManager.EmitBurst(512.0f, 384.0f, 0xFFFFFFFFu, 64);
    AddStillText(g_pFontOrange, StringAt(STR_WELL_DONE), 512.0f, 384.0f);
    g_pSoundManager.StopGroup("music", true, true);
    if (!g_pSoundManager.IsPlaying(SND_WIN)) m_playSound(SND_WIN, 0);
}

bool CBack::InHintButton(int anim, int frame, int x, int y) const {
    const CRectXYWH box = m_mgSprites.GetFrameRect(anim, frame);
    const int half = box.w / 2;
    const float dx = static_cast<float>(x - (box.x + half));
    const float dy = static_cast<float>(y - (box.y + box.h / 2));
    // The button is a circle as wide as its frame: with width 80, a point 39 pixels from the
    // centre is inside and one at 40 is not. The height affects only where the centre lies.
    return std::sqrt(dx * dx + dy * dy) < static_cast<float>(half);
}

bool CBack::OnMiniGameClick(int x, int y) {
    switch (m_state) {
    case BACK_HIDDEN_OBJECTS: return HiddenObjectsClick(x, y);
    case BACK_SWAP_TILES: return SwapTilesClick(x, y);
    case BACK_ROTATE_TILES: return RotateTilesClick(x, y);
    default: return false;
    }
}

bool CBack::ShowMiniGameHint(int col, int row) {
    switch (m_state) {
    case BACK_HIDDEN_OBJECTS: {
        const HitPoint t = CurrentTarget();
        m_hintCells[0] = {static_cast<float>(t.X), static_cast<float>(t.Y)};
        g_particleManager.EmitRing(m_hintCells[0].x, m_hintCells[0].y, 0xFFFFFFFFu, 64.0f, 30, 4);
        m_hintCharge = 0.0f;
        m_hintMarkTimer = 2.0f;
        m_hintKind = 1;
        m_playSound(SND_HINT, 0);
        return false;
    }
    case BACK_SWAP_TILES: return ShowSwapHint(col, row);
    case BACK_ROTATE_TILES: return ShowRotateHint(col, row);
    default: return false;
    }
}

void CBack::UpdateMiniGameMenuButton(float dt, float time) {
    (void)time;
    if (m_hintKind != 0) {
        m_hintMarkTimer -= dt;
        if (m_hintMarkTimer <= 0.0f) {
            m_hintMarkTimer = 0.0f;
            m_hintKind = 0;
        }
    }
    const CRectXYWH box = m_mgSprites.GetFrameRect(MG_ANIM_BUTTONS, 1);
    float& glow = m_menuGlow[0];
    if (m_phase == 0 && MouseInRectXYWH(box)) {
        if (glow < 1.0f) {
            glow += MENU_GLOW_SPEED * dt;
            if (glow > 1.0f) glow = 1.0f;
        }
        if (g_leftButton == BUTTON_PRESSED && !g_transitionActive) {
            glow = 0.0f;
            m_playSound(SND_CLICK, 0);
            OnEscape();
        }
        return;
    }
    if (glow > 0.0f) {
        glow -= MENU_GLOW_SPEED * dt;
        if (glow < 0.0f) glow = 0.0f;
    }
}

void CBack::DrawHintPointer(float px, float py, float time, uint32_t colour) const {
    SpriteCollection* ui = &g_controlsManager.m_sprites;
    const float s = 5.0f * std::sin(2.0f * time);
    SpriteCollection::DrawFrame(ui, px + 15.0f + s, py + 15.0f + s, UI_ANIM_HINT_MARKS, 2, colour);
    const int blink = static_cast<int>(std::floor(0.8f * std::sin(6.0f * time) + 1.0f));
    SpriteCollection::DrawFrame(ui, px + 40.0f + s, py + 40.0f + s, UI_ANIM_HINT_MARKS, blink, colour);
}

void CBack::DrawMenuButton(float alpha, int labelShift) const {
    SpriteCollection* mg = const_cast<SpriteCollection*>(&m_mgSprites);
    const uint32_t c = MiniGameWhite(alpha);
    const CRectXYWH box = m_mgSprites.GetFrameRect(MG_ANIM_BUTTONS, 1);
    if (!g_controlsManager.m_openLayers.empty()) SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_BUTTONS, 3, c);
    else SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_BUTTONS, 1, MiniGameWhite(m_menuGlow[0] * alpha));
    if (g_pFontMed)
        g_pFontMed->DrawStringIdx(STR_MENU_BUTTON, box.x + box.w / 2, box.y + box.h / 2 + labelShift, TEXT_CENTER | TEXT_VCENTER, c);
}

void CBack::DrawGaugeFill(int anim, int frame, uint32_t colour) {
    // The fill rises from the bottom of its box with the charge.
    const CRectXYWH fill = m_mgSprites.GetFrameRect(anim, frame);
    CRectXYWH clip = fill;
    // Moves the top of the clip down by the uncharged share: a box 100 high at half charge starts
    // 50 lower. The cost divides here, so it must not be zero.
    clip.y = fill.y + static_cast<int>((1.0f - m_hintCharge / m_hintCost) * static_cast<float>(fill.h));
    SpriteInstance gauge;
    gauge.SetInt(anim, 0, 0, frame, colour);
    gauge.DrawClippedXYWH(&m_mgSprites, &clip);
}

void CBack::RenderMiniGameHud(float time, float alpha) {
    SpriteCollection* mg = &m_mgSprites;
    const uint32_t c = MiniGameWhite(alpha);
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_TILE_PANEL, 0, c);
    DrawMenuButton(alpha, -static_cast<int>(std::ceil(m_menuGlow[0])));
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_TILE_PANEL, 1, c);

    DrawGaugeFill(MG_ANIM_TILE_PANEL, 2, c);
    if (m_hintCharge >= m_hintCost) {
        EnableAdditiveBlend(m_pDevice);
        SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_TILE_PANEL, 2, MiniGameWhite((0.6f + 0.4f * std::cos(2.0f * time)) * alpha));
        DisableAdditiveBlend(m_pDevice);
    }
    SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_TILE_PANEL, 3, c);

    if (m_hintKind == 0) return;
    const float markAlpha = std::fmin(2.0f * m_hintMarkTimer, 1.0f) * alpha;
    const uint32_t m = MiniGameWhite(markAlpha);
    const plat::Vec2 p = m_hintCells[0];
    if (m_state == BACK_ROTATE_TILES) {
        plat::Matrix turn;
        plat::MatrixAffineTransformation2D(&turn, 1.0f, nullptr, time, &p);
        if (g_pSprite) g_pSprite->SetTransform(turn);
        SpriteCollection::DrawFrame(mg, 0, 0, MG_ANIM_TILES, 4, m);
        if (g_pSprite) g_pSprite->SetTransform(g_matIdentity);
        g_stringsManager.SetString(STR_SCRATCH, u"x%d", std::abs(m_hintKind));
        if (g_pFontMed)
            g_pFontMed->DrawStringIdx(STR_SCRATCH, static_cast<int>(p.x), static_cast<int>(p.y - 20.0f),
                                      TEXT_CENTER | TEXT_VCENTER, m);
        DrawHintPointer(p.x, p.y, time, m);
    } else {
        DrawHintPointer(p.x, p.y, time, m);
        DrawHintPointer(m_hintCells[1].x, m_hintCells[1].y, time, m);
    }
}

void CBack::RenderMiniGame() {
    if (m_state == BACK_HIDDEN_OBJECTS) RenderHiddenObjects();
    else RenderTileGame();
    // Bursts of group 64, such as the win and full-charge ones, and then the texts are drawn over
    // the finished game picture.
    g_particleManager.RenderParticles(64, true);
    g_particleManager.RenderTextParticles(1, false);
}
