// The three start-up screens of the screen object: the splash pictures of the splash list,
// the maker's picture in four one-second phases, and the loading picture that hands over to
// the shell's loading timeline once it is fully shown.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/XmlFile.h"
#include "platform/Files.h"
#include "screens/Back.h"
#include "screens/ScreenMaths.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameStateRequests.h"
#include "base/InputState.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {
uint32_t AlphaByte(float opacity) { return OpacityByte(opacity); }
} // namespace

uint32_t SplashAlphaByte(float duration, float t) {
    if (t < SPLASH_FADE_SECONDS) return AlphaByte(2.0f * t);
    if (t > duration - SPLASH_FADE_SECONDS) return AlphaByte(2.0f * (duration - t));
    return 255;
}

uint32_t MakerAlphaByte(int phase, float timer) {
    switch (phase) {
    case 0: return AlphaByte(1.0f - timer);
    case 1:
    case 2: return 255;
    case 3: return AlphaByte(timer);
    default: return 0;
    }
}

HRESULT CBack::LoadPicture(const char16_t* path) {
    m_texture.reset();
    if (!path || !path[0]) return E_INVALIDARG;
    return plat::CreateTextureFromFile(m_pDevice, path, plat::TextureFilter::None, nullptr, m_texture);
}

bool CBack::ReadSplashList() {
    char16_t listPath[MAX_PATH_CHARS];
    FormatPath(listPath, MAX_PATH_CHARS, u"%sSplashes\\splashes.xml", g_exeFolder);
    pugi::xml_document doc;
    if (!LoadXmlFile(listPath, doc, XML_MAX_SPLASHES_BYTES)) return false;
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Splashes") return false;

    m_splashCount = 0;
    // Only element children are pictures: stray text inside the list is no picture.
    for (pugi::xml_node item = root.first_child(); item && m_splashCount < MAX_SPLASHES; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        const std::u16string name = FromUtf8(item.attribute("fileName").value());
        char16_t* path = m_splashPaths[m_splashCount].data();
        if (!name.empty() && !plat::IsSafeFileName(name.c_str())) {
            // The list may only name pictures of its own folder; the load of an empty path fails.
            LogMessageW(u"Splash picture name refused, it must be a file of the Splashes folder: %s\n", name.c_str());
            path[0] = 0;
        } else {
            FormatPath(path, MAX_PATH_CHARS, u"%sSplashes\\%s", g_exeFolder, name.c_str());
        }
        m_splashDurations[m_splashCount] = item.attribute("durationSeconds").as_float();
        ++m_splashCount;
    }
    return true;
}

// A missing or broken list, or a first picture that does not load, skips the splashes: the
// nested state change has shown the maker by then, so the change to the splashes is no failure
// the shell should report (it would end the game over an optional folder).
HRESULT CBack::EnterSplashes() {
    if (!ReadSplashList()) {
        m_splashCount = 0;
        m_setGameState(GAME_STATE_MAKER, 0, 0);
        return S_OK;
    }
    m_splashTimer = 0.0f;
    m_splashIndex = 0;
    if (m_splashCount == 0) {
        m_setGameState(GAME_STATE_MAKER, 0, 0);
        return S_OK;
    }
    if (FAILED(LoadPicture(m_splashPaths[0].data()))) {
        LogMessageA("Failed loading first splash texture\n");
        m_splashIndex = m_splashCount;
        m_setGameState(GAME_STATE_MAKER, 0, 0);
        return S_OK;
    }
    m_state = BACK_SPLASHES;
    return S_OK;
}

HRESULT CBack::EnterLoading() {
    if (!m_pDevice) {
        LogMessageA("CBack::Could not load loading texture!(Device is NULL)  Could not change state to LOADING\n");
        return E_FAIL;
    }
    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%s\\loading.png", g_dataFolder);
    if (FAILED(LoadPicture(path))) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"CBack::Could not load LOADING texture! Could not change state to LOADING");
        // The picture only decorates the loading; without it the timeline still has to run, or
        // start-up would stop on a black screen. Shown at once, there is nothing to fade in.
        LogMessageW(u"The loading screen goes on without its picture: %s\n", path);
        m_phase = 1;
        m_alpha = 1.0f;
        m_state = BACK_LOADING;
        return S_OK;
    }
    m_phase = 0;
    m_alpha = 0.0f;
    m_state = BACK_LOADING;
    return S_OK;
}

HRESULT CBack::EnterMaker() {
    if (!m_pDevice) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"CBack::Could not load loading texture!(Device is NULL)  Could not change state to BRENVIK\n");
        return E_FAIL;
    }
    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%s\\brenvik.jpg", g_dataFolder);
    if (FAILED(LoadPicture(path))) {
        // The maker's screen is decorative: without its picture start-up goes on to the loading.
        LogMessageW(u"Could not load the maker's picture, its screen is skipped: %s\n", path);
        m_setGameState(GAME_STATE_LOADING, 0, 0);
        return S_OK;
    }
    m_phase = 0;
    m_alpha = 0.0f;
    m_timer = MAKER_PHASE_SECONDS;
    m_state = BACK_MAKER;
    return S_OK;
}

void CBack::UpdateSplashes(float dt) {
    // Past the last picture the game has moved on; nothing is left to time.
    if (m_splashIndex < 0 || m_splashIndex >= m_splashCount) return;
    m_splashTimer += dt;
    const float duration = m_splashDurations[m_splashIndex];
    if (g_leftButton == BUTTON_PRESSED && m_splashTimer < duration - SPLASH_FADE_SECONDS)
        m_splashTimer = duration - SPLASH_FADE_SECONDS;
    if (m_splashTimer < duration) return;

    m_splashTimer = 0.0f;
    ++m_splashIndex;
    m_texture.reset();
    if (m_splashIndex >= m_splashCount) {
        m_setGameState(GAME_STATE_MAKER, 0, 0);
        return;
    }
    if (FAILED(LoadPicture(m_splashPaths[m_splashIndex].data()))) {
        LogMessageA("Failed loading splash texture\n");
        m_splashIndex = m_splashCount;
        m_setGameState(GAME_STATE_MAKER, 0, 0);
    }
}

void CBack::UpdateMaker(float dt) {
    if (m_phase >= MAKER_PHASE_LEAVE || m_timer <= 0.0f) return;
    m_timer -= dt;
    if (m_phase == 1 && g_leftButton == BUTTON_PRESSED) {
        m_timer = MAKER_PHASE_SECONDS;
        m_phase = 2;
    }
    if (m_timer <= 0.0f) {
        ++m_phase;
        m_timer = MAKER_PHASE_SECONDS;
        if (m_phase == MAKER_PHASE_LEAVE) {
            m_texture.reset();
            m_setGameState(GAME_STATE_LOADING, 0, 0);
        }
    }
}

void CBack::UpdateLoading(float dt) {
    if (m_phase == 0) {
        m_alpha += dt;
        if (m_alpha >= 1.0f) {
            m_alpha = 1.0f;
            m_phase = 1;
        }
    } else if (m_phase == 1) {
        m_alpha = 1.0f;
    }
}

void CBack::DrawPicture(int width, int height, float x, float y, uint32_t alphaByte) {
    if (!g_pSprite || !m_texture) return;
    const plat::RectI source{0, 0, width, height};
    const plat::Vec3 position{x, y, 0.0f};
    g_pSprite->Draw(m_texture.get(), &source, nullptr, &position, WhiteAlpha(alphaByte));
}

void CBack::RenderSplashes() {
    if (m_splashIndex < 0 || m_splashIndex >= m_splashCount) return;
    const float duration = m_splashDurations[m_splashIndex];
    if (m_splashTimer >= duration) return;
    DrawPicture(1024, 768, 0.0f, 0.0f, SplashAlphaByte(duration, m_splashTimer));
}

void CBack::RenderMaker() {
    if (m_phase >= MAKER_PHASE_LEAVE) return;
    DrawPicture(512, 512, 256.0f, 128.0f, MakerAlphaByte(m_phase, m_timer));
}

void CBack::RenderLoading() { DrawPicture(1024, 768, 0.0f, 0.0f, AlphaByte(m_alpha)); }
