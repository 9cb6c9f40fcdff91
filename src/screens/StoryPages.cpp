// The story of the intro and the ending: pages whose pictures are revealed one press at a
// time, each with its own text in a speech box, a fade between pages, and the request that
// leads on to the book or the credits when the last page is done.
#include <array>

#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameStateRequests.h"
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/Paths.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "base/WideFormat.h"
#include "base/content/AnimIds.h"
#include "base/content/StringIds.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "screens/ScreenMaths.h"
#include "ui/ControlsManager.h"

namespace {

constexpr unsigned kTextFlags = 0x149;      // wrapped and justified
constexpr unsigned kPromptFlags = 0x12;     // centred on its baseline
constexpr uint32_t kPromptColour = 0xFFECF7FBu;
constexpr uint32_t kPromptDimmed = 0x7FECF7FBu;

// Where the texts of the story stand: one row per text, in the order they appear.
constexpr std::array<SStoryBox, 11> kIntroBoxes = {{
    {50, 395, 300}, {640, 250, 330}, {620, 20, 300}, {620, 410, 300}, {230, 630, 350}, {420, 20, 350},
    {30, 520, 355}, {455, 25, 400}, {50, 35, 350}, {25, 400, 350}, {600, 240, 350},
}};
constexpr std::array<SStoryBox, 8> kEndingBoxes = {{
    {495, 10, 400}, {500, 495, 300}, {175, 615, 285}, {430, 20, 250}, {435, 345, 250}, {45, 560, 355},
    {440, 610, 300}, {475, 25, 300},
}};

bool PromptDimmed() {
    const int slot = 1000 / g_tickTable.periodMs;
    return g_tickTable.phase && slot < g_tickTable.count && g_tickTable.phase[slot] <= 0.2f;
}

} // namespace

bool StoryTextBox(bool intro, int k, SStoryBox& out) {
    const int rows = intro ? static_cast<int>(kIntroBoxes.size()) : static_cast<int>(kEndingBoxes.size());
    if (k < 0 || k >= rows) return false;
    out = intro ? kIntroBoxes[static_cast<size_t>(k)] : kEndingBoxes[static_cast<size_t>(k)];
    return true;
}

HRESULT CBack::LoadStoryPage(int page) {
    char16_t path[MAX_PATH_CHARS];
    FormatW(path, MAX_PATH_CHARS, m_state == BACK_INTRO ? u"%s\\story\\intro%d.bsx" : u"%s\\story\\ending%d.bsx",
            g_dataFolder, page);
    m_sprites.Release();
    const HRESULT hr = m_sprites.loadSpriteXML(path);
    // Whatever a broken file left half-read is not drawn.
    if (FAILED(hr)) m_sprites.Release();
    return hr;
}

HRESULT CBack::EnterStory(int state) {
    m_alpha = 0.0f;
    m_timer = 0.0f;
    m_phase = 0;
    m_frame = 0;
    m_textCounter = 0;
    m_page = 1;
    m_state = state;
    if (SUCCEEDED(LoadStoryPage(1))) return S_OK;

    if (state == BACK_INTRO) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"CBack::Could not load intro sprite!\n");
        EndStoryOnFailedPage();
    } else {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"CBack::Could not load ENDING sprite!\n");
        // The menu opens with the high scores, the first row marked.
        m_requestGameState(GAME_STATE_MAINMENU, 1, 0, TRANSITION_FADE);
    }
    return S_OK;
}

// The story cannot go on: the intro counts as seen, and the game opens the book. The book is
// asked for without its open-from-the-last-frame start, since a plain fade captures no frame.
void CBack::EndStoryOnFailedPage() {
    g_saveData.m_introSeen = 1;
    m_saveGame();
    m_requestGameState(GAME_STATE_BOOK, 0, 0, TRANSITION_FADE);
}

bool CBack::StoryPageShown() const { return m_frame >= 0 && m_frame < m_sprites.GetFrameCount(STORY_ANIM_PAGES); }

void CBack::UpdateStory(float dt) {
    const int pages = m_state == BACK_INTRO ? STORY_INTRO_PAGES : STORY_ENDING_PAGES;
    if (m_phase == 0) {
        if (m_timer < 1.0f) {
            m_timer = std::min(1.0f, m_timer + dt);
            return;
        }
        // A page that is not there takes no press; nor does the screen while a transition runs,
        // or fast clicks would restart the fade (and the save) again and again.
        if (g_leftButton != BUTTON_PRESSED || g_transitionActive || !StoryPageShown()) return;
        ++m_frame;
        ++m_textCounter;
        m_timer = 0.0f;
        if (m_frame < m_sprites.GetFrameCount(STORY_ANIM_PAGES)) return;
        --m_textCounter;
        --m_frame;
        m_phase = 1;
        if (m_page != pages) return;
        m_timer = 1.0f;
        m_phase = 0;
        if (m_state == BACK_INTRO) {
            g_saveData.m_introSeen = 1;
            m_saveGame();
            m_requestGameState(GAME_STATE_BOOK, 0, 0, TRANSITION_FADE);
        } else {
            m_requestGameState(GAME_STATE_CREDITS, 100, 0, TRANSITION_FADE);
        }
        return;
    }
    if (m_phase != 1) return;
    m_timer += dt;
    if (m_timer < 1.0f) return;
    ++m_page;
    m_timer = 0.0f;
    ++m_textCounter;
    m_phase = 0;
    m_frame = 0;
    if (SUCCEEDED(LoadStoryPage(m_page))) return;
    if (m_state == BACK_INTRO)
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"CBack::Could not load intro sprite no %d!\n", m_page);
    else
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"CBack::Could not load ENDING sprite no %d!\n", m_page);
    EndStoryOnFailedPage();
}

// Text k of the story in its speech box; a k without a row (more pictures than texts) shows none.
void CBack::DrawStoryText(int k, uint32_t alphaByte) {
    const bool intro = m_state == BACK_INTRO;
    SStoryBox box{};
    if (!StoryTextBox(intro, k, box) || !g_pFontComic) return;
    const int string = (intro ? STR_INTRO_1 : STR_ENDING_1) + k;
    const int h = g_pFontComic->MeasureStringBox(string, box.w).h;
    DrawFrame9(&g_controlsManager.m_sprites, UI_ANIM_SPEECH, box.x, box.y, box.w, h, WhiteAlpha(alphaByte));
    g_pFontComic->DrawStringBox(string, box.x, box.y, box.w, h, kTextFlags, alphaByte << 24);
}

void CBack::RenderStory() {
    const int k = m_textCounter;
    const bool shown = StoryPageShown();
    if (m_phase == 0) {
        if (shown) {
            for (int f = 0; f < m_frame; ++f) SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, STORY_ANIM_PAGES, f, 0xFFFFFFFFu);
            SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, STORY_ANIM_PAGES, m_frame, WhiteAlpha(OpacityByte(m_timer)));
        }
        if (m_timer < 1.0f && m_frame > 0 && k - 1 >= 0) DrawStoryText(k - 1, OpacityByte(1.0f - m_timer));
        DrawStoryText(k, OpacityByte(m_timer));
    } else if (m_phase == 1) {
        const uint32_t alpha = OpacityByte(1.0f - m_timer);
        if (shown)
            for (int f = 0; f <= m_frame; ++f) SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, STORY_ANIM_PAGES, f, WhiteAlpha(alpha));
        DrawStoryText(k, alpha);
    }
    if (m_timer >= 1.0f && g_pFontSmall)
        g_pFontSmall->DrawStringIdx(STR_CLICK_TO_CONTINUE, 512, 762, kPromptFlags, PromptDimmed() ? kPromptDimmed : kPromptColour);
}
