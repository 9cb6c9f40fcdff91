// Mouse and keyboard state of the game, and the framework's input and window-message callbacks:
// the mouse globals every screen polls, the per-frame button edges, keys for the input boxes,
// Escape for the in-game menu, Alt+F4, and the system cursor while the game draws its own.
#include "shell/Input.h"

#include "board/Playground.h"
#include "screens/Back.h"
#include "shell/GameStates.h"
#include "base/Settings.h"
#include "ui/ControlsManager.h"

int g_mouseX = 0, g_mouseY = 0;
float g_mouseXf = 0, g_mouseYf = 0;
uint8_t g_leftButtonDown = 0, g_rightButtonDown = 0;
int g_leftButton = BUTTON_UP, g_rightButton = BUTTON_UP;
uint8_t g_mouseOutside = 0;
uint8_t g_quitRequested = 0;
void (*g_setSystemCursor)(bool show) = &plat::ShowSystemCursor;

namespace {

// A press since the last frame update, kept until the update that reads it: a quick tap goes
// down and up between two updates, and the raw state alone would never show it.
bool s_leftPressSeen = false;
bool s_rightPressSeen = false;

} // namespace

int NextButtonState(int state, bool down) {
    if (down) {
        if (state == BUTTON_UP || state == BUTTON_RELEASED) return BUTTON_PRESSED;
        return BUTTON_HELD;
    }
    // A button that was down gives its release edge, also after a single frame: most controls
    // act on the release, and a short click must not be lost.
    return state == BUTTON_HELD || state == BUTTON_PRESSED ? BUTTON_RELEASED : BUTTON_UP;
}

bool CustomCursorDrawable() {
    // The splash and maker screens come before the setting is known.
    if (!g_customCursor || g_gameState == GAME_STATE_SPLASHES || g_gameState == GAME_STATE_MAKER) return false;
    const AnimationFrame* step = g_controlsManager.m_sprites.FindStep(UI_ANIM_CURSOR, 0);
    if (!step) return false;
    const auto& sprites = g_controlsManager.m_sprites;
    for (int32_t idx : step->modules) {
        if (idx < 0 || static_cast<size_t>(idx) >= sprites.m_frameModules.size()) continue;
        const int32_t image = sprites.m_frameModules[static_cast<size_t>(idx)]->imageIdx;
        if (image >= 0 && static_cast<size_t>(image) < sprites.m_images.size() &&
            sprites.m_images[static_cast<size_t>(image)]->texture)
            return true;
    }
    return false;
}

void MouseProc(bool left, bool right, bool middle, bool x1, bool x2, int wheel, int x, int y) {
    (void)middle; (void)x1; (void)x2; (void)wheel;   // the game uses two buttons and no wheel
    g_mouseX = x;
    g_mouseY = y;
    g_mouseXf = static_cast<float>(x);
    g_mouseYf = static_cast<float>(y);
    g_leftButtonDown = left ? 1 : 0;
    g_rightButtonDown = right ? 1 : 0;
    s_leftPressSeen = s_leftPressSeen || left;
    s_rightPressSeen = s_rightPressSeen || right;
}

void UpdateMouseButtons() {
    // A tap shows as down in this update and as released in the next.
    g_leftButton = NextButtonState(g_leftButton, g_leftButtonDown != 0 || s_leftPressSeen);
    g_rightButton = NextButtonState(g_rightButton, g_rightButtonDown != 0 || s_rightPressSeen);
    s_leftPressSeen = s_rightPressSeen = false;
}

void ForgetMousePresses() { s_leftPressSeen = s_rightPressSeen = false; }

void KeyboardProc(uint32_t vk, bool keyDown, bool altDown) {
    if (!keyDown) return;
    // The flag keeps a second Alt+F4 from posting the quit message again.
    if (vk == plat::VK_F4 && altDown && !g_quitRequested) {
        g_quitRequested = 1;
        plat::PostQuit(0);
        return;
    }
    g_controlsManager.OnKeyDown(vk);
    if (vk == plat::VK_ESCAPE) OnEscape();
}

void OnEscape() {
    const bool boardInPlay = g_gameState == GAME_STATE_BOARD && g_playground.m_phase == PHASE_PLAY;
    const bool miniGameRunning = g_gameState >= GAME_STATE_HIDDEN_OBJECTS && g_gameState <= GAME_STATE_ROTATE_TILES &&
                                 g_back.m_phase == 0;
    if (!boardInPlay && !miniGameRunning) return;
    if (!g_controlsManager.m_inputCaptured) {
        g_playground.ClearSelection(true);
        // ShowLayer opens nothing when the menu is open already.
        g_controlsManager.ShowLayer("LAYER_ID_INGAME", 0.0f, 512, 384);
    }
    g_controlsManager.HideTooltip(false);
}

void MsgProc(plat::WindowMsg msg, uintptr_t wParam, intptr_t lParam, bool* noFurtherProcessing) {
    (void)lParam; (void)noFurtherProcessing;   // the framework's handling always follows
    switch (msg) {
    case plat::WindowMsg::Created:
        // The platform reports the mouse leaving the window without being asked.
        break;
    case plat::WindowMsg::Close:
        g_quitRequested = 1;
        break;
    case plat::WindowMsg::SetCursor:
        // The game draws its own cursor over the window, so the system one must not show too;
        // while the game's cannot be drawn, the system one is all the player has.
        g_setSystemCursor(!(CustomCursorDrawable() && !g_mouseOutside));
        break;
    case plat::WindowMsg::Char:
        g_controlsManager.OnChar(static_cast<char16_t>(wParam));
        break;
    case plat::WindowMsg::MouseMove:
    case plat::WindowMsg::MouseButton:
    case plat::WindowMsg::MouseWheel:
        // Back over the window, or still there. Without the custom cursor the arrow stays: on
        // this platform no set-cursor message follows that would bring it back.
        g_mouseOutside = 0;
        if (CustomCursorDrawable()) g_setSystemCursor(false);
        break;
    case plat::WindowMsg::MouseLeave:
        g_mouseOutside = 1;
        g_setSystemCursor(true);
        g_controlsManager.HideTooltip(false);
        break;
    default:
        break;
    }
}
