// The loading timeline. Its marks fall on a timer that runs five times faster than real time,
// and a frame time is at most 0.04 s, so the timer moves at most 0.2 a frame and never jumps a
// mark; each mark's work runs exactly once, in the frame whose step crosses it.
#include "shell/LoadingTimeline.h"

#include <cmath>
#include <iterator>

#include "base/content/StringIds.h"
#include "book/MeshManager.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/StringsManager.h"
#include "media/TextureManager.h"
#include "media/TexturedFont.h"
#include "platform/Texture.h"
#include "screens/Back.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "shell/GameStates.h"
#include "base/HighScores.h"
#include "shell/Input.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "base/WideFormat.h"
#include "base/WideText.h"
#include "shell/WindowPolicy.h"
#include "ui/ControlsManager.h"

// Steps a small state machine once a frame: it waits for the loading picture, runs a timer past
// three marks, then asks for the main menu and goes idle. The marks crossed in a step come back as
// bits, and each bit starts one block of loading on the calling thread, so that frame lasts as
// long as its loading does. A failed load is reported and the sequence carries on. The bar is
// drawn from the same timer, which makes g_loadingTimer the link between update and drawing.
float g_loadingTimer = 0.0f;
TexturedFont* g_pFontSmall = nullptr;
TexturedFont* g_pFontMed = nullptr;
TexturedFont* g_pFontOrange = nullptr;
TexturedFont* g_pFontComic = nullptr;
// Texture manager indices filled by LoadBookTextures; -1 means no texture has been loaded into the
// slot.
std::array<int, 5> g_bookTextures = {-1, -1, -1, -1, -1};

namespace {

struct LoadingMark {
    float at;
    unsigned bit;
};
// In real time the marks fall at 0.5 s, 0.7 s and 0.9 s, and the timer ends at 1.2 s (6.0 / 5).
constexpr LoadingMark kMarks[] = {
    {2.5f, LOADING_MARK_DATA},
    {3.5f, LOADING_MARK_SOUNDS},
    {4.5f, LOADING_MARK_CURSOR},
};

constexpr int BAR_SOURCE_LEFT = 4, BAR_SOURCE_TOP = 777, BAR_SOURCE_BOTTOM = 792;
constexpr float BAR_X = 370.0f, BAR_Y = 742.0f;

constexpr size_t DEFAULT_SCORE_NAME_CHARS = 10;

void ReportLoadFailure(HRESULT hr) {
    ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"CRITICAL - FAILED(hr) HR=%x", static_cast<unsigned>(hr));
}
void ReportResourceFailure(HRESULT hr) {
    ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
}

// Adds the backslash itself, so relative starts without one; out must have room for MAX_PATH_CHARS
// units.
void DataPath(char16_t* out, const char16_t* relative) {
    FormatPath(out, MAX_PATH_CHARS, u"%s\\%s", g_dataFolder, relative);
}

void LoadFonts() {
    g_fontsManager.SetManagersPtr(&g_stringsManager);
    // In this order, so that font indices 0 to 3 are small, medium, orange and comic.
    static constexpr const char16_t* kFonts[] = {u"fonts\\fontsmall.bsx", u"fonts\\fontmed.bsx",
                                                 u"fonts\\fontorange.bsx", u"fonts\\fontcomic.bsx"};
    for (const char16_t* font : kFonts) {
        char16_t path[MAX_PATH_CHARS];
        DataPath(path, font);
        int index = -1;
        const HRESULT hr = g_fontsManager.AddFontXML(path, &index);
        if (FAILED(hr)) ReportLoadFailure(hr);
    }
    // Looked up by id once the whole list has been tried, so these pointers don't depend on the
    // indices AddFontXML returned.
    g_pFontSmall = g_fontsManager.GetFont("FONTID_SMALL");
    g_pFontMed = g_fontsManager.GetFont("FONTID_MED");
    g_pFontOrange = g_fontsManager.GetFont("FONTID_ORANGE");
    g_pFontComic = g_fontsManager.GetFont("FONTID_COMIC");
}

void LoadBookTextures() {
    // Index 1 names the covers again: the texture list hands back the same entry.
    static constexpr const char16_t* kTextures[] = {u"3d\\T_book_D.png", u"3d\\T_book_D.png", u"3d\\LeftPage.png",
                                                    u"3d\\RightPage.png", u"3d\\back1_il.jpg"};
    // The bound comes from g_bookTextures, so kTextures needs at least as many entries; a longer
    // g_bookTextures would read past its end.
    for (size_t i = 0; i < g_bookTextures.size(); ++i) {
        char16_t path[MAX_PATH_CHARS];
        DataPath(path, kTextures[i]);
        const HRESULT hr = g_textureManager.AddTexture(path, plat::FORMAT_A8R8G8B8, &g_bookTextures[i]);
        if (FAILED(hr)) ReportResourceFailure(hr);
    }
}

void LoadBookMeshes() {
    static constexpr const char16_t* kMeshes[] = {u"3d\\coverL.mesh", u"3d\\coverR.mesh", u"3d\\pageLeft.mesh",
                                                  u"3d\\pageRight.mesh", u"3d\\pageScreen.mesh"};
    // Mesh i goes to instance i, so a mesh added to one list without the other must stop the
    // build.
    static_assert(std::size(kMeshes) == std::tuple_size_v<decltype(g_meshInstances)>);
    for (size_t i = 0; i < std::size(kMeshes); ++i) {
        char16_t path[MAX_PATH_CHARS];
        DataPath(path, kMeshes[i]);
        int index = -1;
        const HRESULT hr = g_meshManager.AddMesh(path, &index);
        if (FAILED(hr)) {
            ReportResourceFailure(hr);
            continue;
        }
        // The instance is handed a raw pointer while the manager keeps ownership. An index still
        // at -1 fails this test and leaves the instance untouched.
        if (index >= 0 && static_cast<size_t>(index) < g_meshManager.m_meshes.size())
            g_meshInstances[i].SetMesh(g_meshManager.m_meshes[static_cast<size_t>(index)].get());
    }
}

} // namespace

// The interval is open below and closed above, so a timer landing exactly on a mark counts it
// once. A step from 2.4 to 2.6 gives LOADING_MARK_DATA; the next, from 2.6, no longer does. A step
// over several marks returns all their bits.
unsigned LoadingMarksCrossed(float previous, float now) {
    unsigned crossed = 0;
    for (const LoadingMark& mark : kMarks)
        if (previous < mark.at && mark.at <= now) crossed |= mark.bit;
    return crossed;
}

plat::RectI LoadingBarSource(float timer) {
    const float t = std::isnan(timer) ? 0.0f : std::fmin(std::fmax(timer, 0.0f), LOADING_TIMER_END);
    // Truncates to whole pixels: timer 3.0 gives 283 * 3 / 6 = 141.5, so width 141 and a right
    // edge of 145. The clamp above keeps the width within 0 to 283.
    const int width = static_cast<int>(LOADING_BAR_WIDTH * t / LOADING_TIMER_END);
    return {BAR_SOURCE_LEFT, BAR_SOURCE_TOP, BAR_SOURCE_LEFT + width, BAR_SOURCE_BOTTOM};
}

void FillDefaultHighScores() {
    const auto& entries = g_stringsManager.m_entries;
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        SHighScoreEntry& row = g_highScores[static_cast<size_t>(i)];
        // Cleared first, so a row whose string is missing has an empty name but still gets its
        // score.
        row = SHighScoreEntry{};
        const size_t s = static_cast<size_t>(STR_HS_DEFAULT_1 + i);
        if (s < entries.size() && entries[s] && entries[s]->text)
            WStrCopy(row.name, DEFAULT_SCORE_NAME_CHARS + 1, entries[s]->text.get());
        else
            LogMessageA("No default high-score name: string %d is missing.\n", static_cast<int>(s));
        // Falls by 100000 a row: 1000000 for i = 0, 900000 for i = 1, 100000 for i = 9.
        row.score = static_cast<uint32_t>(1000000 - 100000 * i);
    }
}

void LoadGameData() {
    LoadFonts();

    char16_t path[MAX_PATH_CHARS];
    DataPath(path, u"particles.bsx");
    HRESULT hr = g_particleManager.LoadXML(path);
    if (FAILED(hr)) ReportLoadFailure(hr);

    g_controlsManager.Init(&g_stringsManager, &g_fontsManager);
    DataPath(path, u"interfaces\\interfaces.xml");
    hr = g_controlsManager.LoadInterfacesXML(path);
    if (FAILED(hr)) ReportLoadFailure(hr);

    LoadBookTextures();
    LoadBookMeshes();

    // When no scores can be loaded, the defaults are filled in and saved at once. The table is
    // built after either path, so it sees the final rows.
    if (!LoadHighScores()) {
        FillDefaultHighScores();
        SaveHighScores();
    }
    BuildHighScoreTable();
}

void LoadGameSounds() {
    char16_t path[MAX_PATH_CHARS];
    DataPath(path, u"Sounds\\sounds.xml");
    if (FAILED(g_pSoundManager.LoadSoundsXML(path)))
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed INITSOUND->LoadSoundsXML()\n");
    // Volumes are set after the list is loaded, and also when loading it failed, which is only a
    // warning.
    g_pSoundManager.SetGroupVolume("sounds", g_soundsVolume, false);
    g_pSoundManager.SetGroupVolume("music", g_musicVolume, false);
}

void ApplyCursorSetting() {
    g_customCursor = g_customCursorSetting;
    // Follows whether the custom cursor can be drawn, not the setting alone.
    g_setSystemCursor(!CustomCursorDrawable());
}

void UpdateLoadingTimeline(float dt) {
    switch (g_subState) {
    case LOADING_WAIT_PICTURE:
        if (g_back.m_phase == 1) {
            g_subState = LOADING_RUNNING;
            // The timer starts from zero here and first advances in the next frame.
            g_loadingTimer = 0.0f;
        }
        break;
    case LOADING_RUNNING: {
        const float previous = g_loadingTimer;
        g_loadingTimer += LOADING_TIMER_SPEED * dt;
        const unsigned crossed = LoadingMarksCrossed(previous, g_loadingTimer);
        // Tested in the order of the marks, so a step that crossed several would still load data,
        // then sounds, then apply the cursor.
        if (crossed & LOADING_MARK_DATA) LoadGameData();
        if (crossed & LOADING_MARK_SOUNDS) LoadGameSounds();
        if (crossed & LOADING_MARK_CURSOR) ApplyCursorSetting();
        if (g_loadingTimer >= LOADING_TIMER_END) {
            // Pinned to the end so the bar stops at full width; the menu is requested in the next
            // update, not in this one.
            g_loadingTimer = LOADING_TIMER_END;
            g_subState = LOADING_DONE;
        }
        break;
    }
    case LOADING_DONE:
        // From here on a lost focus pauses the game.
        g_pauseAllowed = 1;
        RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_FADE);
        // Going idle makes the menu request happen once, as later updates fall through to the
        // default case.
        g_subState = LOADING_IDLE;
        break;
    default: break;
    }
}

// The bar is a strip of the loading picture's own texture. Its position is fixed and only the
// source width changes, so it grows to the right.
void RenderLoadingBar() {
    if (!g_pSprite || !g_back.m_texture) return;
    const plat::RectI source = LoadingBarSource(g_loadingTimer);
    const plat::Vec3 position{BAR_X, BAR_Y, 0.0f};
    g_pSprite->Draw(g_back.m_texture.get(), &source, nullptr, &position, 0xFFFFFFFF);
}
