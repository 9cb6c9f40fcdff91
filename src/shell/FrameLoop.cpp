// The frame update and the frame render: the work every frame shares (frame time clamp, tick
// table, sound fades, layers, transition, mouse edges; scene, drawing states, custom cursor,
// pause overlay) around what the game state's screen, board or book does.
#include "shell/FrameLoop.h"

#include <cmath>

#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "media/SoundManager.h"
#include "media/SpriteCollection.h"
#include "media/TexturedFont.h"
#include "platform/Framework.h"
#include "screens/Back.h"
#include "shell/Credits.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "shell/GameStates.h"
#include "shell/Input.h"
#include "shell/LoadingTimeline.h"
#include "base/Settings.h"
#include "base/TickTable.h"
#include "shell/WindowPolicy.h"
#include "ui/ControlsManager.h"

namespace {

constexpr uint32_t PAUSE_SHADE = 0x99000000;
constexpr unsigned TEXT_CENTRED_BOTH = 18;   // centred across and down

void UpdateGameState(float dt, double time) {
    const float t = static_cast<float>(time);
    switch (g_gameState) {
    case GAME_STATE_SPLASHES:
    case GAME_STATE_MAKER:
    case GAME_STATE_INTRO:
    case GAME_STATE_ENDING:
    case GAME_STATE_MAINMENU: g_back.OnFrameMove(dt, t); break;
    case GAME_STATE_LOADING:
        g_back.OnFrameMove(dt, t);
        UpdateLoadingTimeline(dt);
        break;
    case GAME_STATE_CREDITS: UpdateCredits(dt, time); break;
    case GAME_STATE_BOARD: g_playground.FrameMove(dt, t); break;
    case GAME_STATE_BOOK: g_interlevel.FrameMove(dt, t, g_controlsManager.m_inputCaptured); break;
    case GAME_STATE_HIDDEN_OBJECTS:
    case GAME_STATE_SWAP_TILES:
    case GAME_STATE_ROTATE_TILES:
        // A blocking layer or a hint stops the mini-game's clock as well as its input.
        if (!g_controlsManager.m_inputCaptured) g_back.OnFrameMove(dt, t);
        break;
    default: break;
    }
}

void RenderGameState(double time) {
    switch (g_gameState) {
    case GAME_STATE_SPLASHES:
    case GAME_STATE_MAKER:
    case GAME_STATE_INTRO:
    case GAME_STATE_ENDING:
    case GAME_STATE_MAINMENU:
    case GAME_STATE_HIDDEN_OBJECTS:
    case GAME_STATE_SWAP_TILES:
    case GAME_STATE_ROTATE_TILES: g_back.OnFrameRender(); break;
    case GAME_STATE_LOADING:
        g_back.OnFrameRender();
        if (g_subState > LOADING_WAIT_PICTURE) RenderLoadingBar();
        break;
    case GAME_STATE_CREDITS: RenderCredits(time); break;   // the menu screen itself stays hidden
    case GAME_STATE_BOARD: g_playground.Render(); break;
    case GAME_STATE_BOOK: g_interlevel.Render(); break;
    default: break;
    }
}

void RenderCustomCursor() {
    if (g_mouseOutside || !CustomCursorDrawable()) return;
    SpriteCollection::DrawFrame(&g_controlsManager.m_sprites, static_cast<float>(g_mouseX),
                                static_cast<float>(g_mouseY), UI_ANIM_CURSOR, 0, 0xFFFFFFFF);
}

void RenderPauseOverlay(plat::Device* device) {
    if (!g_pauseAllowed || !plat::IsTimePaused() || !g_pFontOrange) return;
    if (g_pSprite) g_pSprite->Flush();
    DrawFullScreenQuad(device, PAUSE_SHADE);
    g_pFontOrange->DrawStringIdx(STR_PAUSED, 512, 384, TEXT_CENTRED_BOTH, 0xFFFFFFFF);
}

} // namespace

float ClampFrameTime(float dt) {
    if (std::isnan(dt) || dt > MAX_FRAME_TIME || dt < 0.0f) return MAX_FRAME_TIME;
    return dt;
}

void OnFrameMove(plat::Device* device, double time, float dt) {
    if (!device) return;
    dt = ClampFrameTime(dt);
    // A paused game stands completely still: no timer, fade or mouse edge moves on.
    if (plat::IsTimePaused()) return;
    g_tickTable.Update(dt, 0.0f);
    g_pSoundManager.Update(dt);
    UpdateGameState(dt, time);
    g_controlsManager.OnFrameMove(dt, static_cast<float>(time));
    UpdateTransition(dt);
    UpdateMouseButtons();
}

void OnFrameRender(plat::Device* device, double time, float dt) {
    (void)dt;
    if (!device) {
        LogMessageA("OnFrameRender->pd3dDevice==NULL. QUIT FN! \n");
        return;
    }
    const HRESULT cleared = device->Clear(0x00000000, 1.0f);
    if (FAILED(cleared)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(cleared));
        return;
    }
    if (FAILED(device->BeginScene())) return;   // nothing can be drawn this frame
    BeginFrameStates(device);

    RenderGameState(time);

    // The layers and the transition always draw unzoomed, whatever the screen left set.
    device->SetTransform(plat::TransformType::World, g_matIdentity);
    g_controlsManager.OnFrameRender();
    RenderTransition(device);
    if (g_pSprite) g_pSprite->SetTransform(g_matIdentity);
    device->SetTransform(plat::TransformType::World, g_matIdentity);

    RenderCustomCursor();
    RenderPauseOverlay(device);

    EndFrameStates(device);
    const HRESULT ended = device->EndScene();
    if (FAILED(ended))
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(ended));
}
