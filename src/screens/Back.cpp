// The screen object itself: its reset on every state change, the per-frame entry points with
// the zoom of the whole screen drawing, and the device hooks of its two sprite collections.
#include "screens/Back.h"

#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameStateRequests.h"
#include "media/SoundManager.h"

namespace {
void PlayGameSound(int index, uint32_t flags) { g_pSoundManager.Play(index, flags); }
} // namespace

CBack::CBack() : m_setGameState(&SetGameState), m_requestGameState(&RequestGameState), m_playSound(&PlayGameSound) {}

CBack::~CBack() { Release(); }

void CBack::Release() {
    m_state = BACK_NONE;
    m_texture.reset();
    m_sprites.Release();
    m_mgSprites.Release();
    m_objects.clear();
    m_objects.shrink_to_fit();
}

HRESULT CBack::ChangeState(int state, int arg, int flag) {
    Release();

    m_zoom = 1.0f;
    m_zoomTarget = 1.0f;
    m_zoomCentre = {};
    m_zoomOffset = {};
    m_menuClicked.fill(0);
    m_menuGlow.fill(0.0f);
    m_hintMarkTimer = 0.0f;
    m_hintCharge = 0.0f;
    m_hintKind = 0;
    m_hintCost = DEFAULT_HINT_COST;

    switch (state) {
    // The start-up screens set the state themselves once their picture is in; their ways out
    // (a skipped splash list, a missing maker picture) hand over to the next game state.
    case BACK_SPLASHES: return EnterSplashes();
    case BACK_LOADING: return EnterLoading();
    case BACK_MAKER: return EnterMaker();
    case BACK_HIDDEN_OBJECTS:
    case BACK_SWAP_TILES:
    case BACK_ROTATE_TILES: return EnterMiniGame(state, arg, flag);
    default:
        // The menu, story, background and mini-game states keep only their state for now; any
        // other value is stored and shows nothing.
        m_state = state;
        return S_OK;
    }
}

void CBack::SetZoom(float target, float cx, float cy) {
    m_zoomTarget = target;
    m_zoomCentre = {cx, cy};
}

void CBack::OnFrameMove(float dt, float time) {
    m_time += dt;

    if (m_zoom < m_zoomTarget) {
        m_zoom += BACK_ZOOM_SPEED * dt;
        if (m_zoom > m_zoomTarget) m_zoom = m_zoomTarget;
    } else if (m_zoom > m_zoomTarget) {
        m_zoom -= BACK_ZOOM_SPEED * dt;
        if (m_zoom < m_zoomTarget) m_zoom = m_zoomTarget;
    }
    m_zoomOffset.x = m_zoomCentre.x - (m_zoom - 1.0f) * (plat::kFrameWidth * 0.5f);
    m_zoomOffset.y = m_zoomCentre.y - (m_zoom - 1.0f) * (plat::kFrameHeight * 0.5f);

    UpdateBackgroundObjects(dt, time);

    switch (m_state) {
    case BACK_SPLASHES: UpdateSplashes(dt); break;
    case BACK_MAKER: UpdateMaker(dt); break;
    case BACK_LOADING: UpdateLoading(dt); break;
    case BACK_HIDDEN_OBJECTS:
    case BACK_SWAP_TILES:
    case BACK_ROTATE_TILES: UpdateMiniGame(dt); break;
    default: break;
    }
}

void CBack::BuildWorldMatrix(plat::Matrix& out) const {
    // z scale 0 flattens the sprites onto the screen plane; the matrix is never inverted.
    plat::Matrix scaling, translation;
    plat::MatrixScaling(&scaling, m_zoom, m_zoom, 0.0f);
    plat::MatrixTranslation(&translation, m_zoomOffset.x, m_zoomOffset.y, 0.0f);
    plat::MatrixMultiply(&out, &scaling, &translation);
}

void CBack::OnFrameRender() {
    plat::Matrix world;
    BuildWorldMatrix(world);
    // The batch draws with the world matrix in force when it flushes, so whatever was queued
    // under the previous matrix goes out first.
    if (g_pSprite) g_pSprite->Flush();
    if (m_pDevice) m_pDevice->SetTransform(plat::TransformType::World, world);

    RenderCurrentState();

    // The board draws its cells under the screen zoom left set here.
    if (g_pSprite) g_pSprite->Flush();
    if (m_pDevice) m_pDevice->SetTransform(plat::TransformType::World, world);
}

void CBack::RenderCurrentState() {
    switch (m_state) {
    case BACK_SPLASHES: RenderSplashes(); break;
    case BACK_MAKER: RenderMaker(); break;
    case BACK_LOADING: RenderLoading(); break;
    case BACK_HIDDEN_OBJECTS:
    case BACK_SWAP_TILES:
    case BACK_ROTATE_TILES: RenderMiniGame(); break;
    default: break;
    }
}

void CBack::UpdateBackgroundObjects(float dt, float time) {
    (void)time;
    if (m_state == BACK_HIDDEN_OBJECTS) UpdateFoundItems(dt);
}

void CBack::RenderBackgroundObjects(float time) {
    (void)time;
    if (m_state == BACK_HIDDEN_OBJECTS) RenderFoundItems();
}

namespace {
HRESULT ReportHookFailure(HRESULT hr) {
    ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
    return hr;
}
} // namespace

HRESULT CBack::OnCreateDevice(plat::Device* device) {
    m_pDevice = device;
    HRESULT hr = m_sprites.OnCreateDevice(device);
    if (FAILED(hr)) return ReportHookFailure(hr);
    hr = m_mgSprites.OnCreateDevice(device);
    if (FAILED(hr)) return ReportHookFailure(hr);
    return S_OK;
}

HRESULT CBack::OnResetDevice(plat::Device* device) {
    m_pDevice = device;
    HRESULT hr = m_sprites.OnResetDevice(device);
    if (FAILED(hr)) return ReportHookFailure(hr);
    hr = m_mgSprites.OnResetDevice(device);
    if (FAILED(hr)) return ReportHookFailure(hr);
    return S_OK;
}

// m_texture is kept in memory like a managed texture, so neither hook touches it.
HRESULT CBack::OnLostDevice() {
    m_pDevice = nullptr;
    m_sprites.OnLostDevice();
    m_mgSprites.OnLostDevice();
    return S_OK;
}

HRESULT CBack::OnDestroyDevice() {
    m_pDevice = nullptr;
    m_sprites.OnDestroyDevice();
    m_mgSprites.OnDestroyDevice();
    return S_OK;
}
