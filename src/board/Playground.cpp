// The board object: construction, the device hooks, the sprite collections and grid access.
#include "board/Playground.h"
#include "base/ErrorLog.h"
#include "board/BoardEffect.h"
#include "media/StringsManager.h"

int g_unlockedPowerUps = 0;
float g_menuButtonHover = 0;
std::array<STimeBarBubble, TIME_BAR_BUBBLES> g_timeBarBubbles{};

// The matrices start as identity so that conversions have defined values before the camera sets
// them. The mouse cells start at (-1, -1), which lies outside every grid and for which Cell
// returns null.
CPlayground::CPlayground() {
    plat::MatrixIdentity(&m_worldToScreen);
    plat::MatrixIdentity(&m_screenToWorld);
    m_mouseCell.Set(-1, -1);
    m_prevMouseCell.Set(-1, -1);
}

// Defined here, where the effect class is complete: the header only declares it, and destroying
// the owned effects needs its full type.
CPlayground::~CPlayground() {
    UnloadLevel();
    m_effects.clear();
    m_effects.shrink_to_fit();
}

namespace {
HRESULT ForwardDeviceHook(HRESULT hr) {
    if (FAILED(hr)) ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
    return hr;
}
} // namespace

// The interface sprites are tried only after the tiles succeed, so the code reported and returned
// is that of the first failure.
HRESULT CPlayground::OnCreateDevice(plat::Device* device) {
    m_pDevice = device;
    HRESULT hr = m_tiles.OnCreateDevice(device);
    if (SUCCEEDED(hr)) hr = m_igmSprites.OnCreateDevice(device);
    return FAILED(hr) ? ForwardDeviceHook(hr) : S_OK;
}

HRESULT CPlayground::OnResetDevice(plat::Device* device) {
    m_pDevice = device;
    HRESULT hr = m_tiles.OnResetDevice(device);
    if (SUCCEEDED(hr)) hr = m_igmSprites.OnResetDevice(device);
    return FAILED(hr) ? ForwardDeviceHook(hr) : S_OK;
}

HRESULT CPlayground::OnLostDevice() {
    m_pDevice = nullptr;
    m_tiles.OnLostDevice();
    m_igmSprites.OnLostDevice();
    return S_OK;
}

HRESULT CPlayground::OnDestroyDevice() {
    m_pDevice = nullptr;
    m_tiles.OnDestroyDevice();
    m_igmSprites.OnDestroyDevice();
    return S_OK;
}

// If the tiles fail to load, the interface file is not read.
HRESULT CPlayground::LoadSprites(const char16_t* tilesPath, const char16_t* interfacePath) {
    const HRESULT hr = m_tiles.loadSpriteXML(tilesPath);
    if (FAILED(hr)) return hr;
    return m_igmSprites.loadSpriteXML(interfacePath);
}

// Width and height include the border of one cell on each side: a level 10 cells wide has valid x
// from 0 to 11.
CBoardCell* CPlayground::Cell(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return &m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

const CBoardCell* CPlayground::Cell(int x, int y) const {
    return const_cast<CPlayground*>(this)->Cell(x, y);
}

// Null means either an empty cell or a place outside the grid; callers that must tell them apart
// use Cell.
CBoardPiece* CPlayground::PieceAt(int x, int y) {
    CBoardCell* cell = Cell(x, y);
    return cell ? cell->m_piece.get() : nullptr;
}

const CBoardPiece* CPlayground::PieceAt(int x, int y) const {
    return const_cast<CPlayground*>(this)->PieceAt(x, y);
}

// The search keeps a margin of one column and two rows inside the view: a window from (0, 0) to
// (10, 8) admits x 1 to 9 and y 2 to 6.
bool CPlayground::InSearchWindow(int x, int y) const {
    const SCellWindow& w = m_viewWindow;
    return x >= w.x0 + 1 && x <= w.x1 - 1 && y >= w.y0 + 2 && y <= w.y1 - 2 && Cell(x, y) != nullptr;
}

plat::Vec2* CPlayground::WorldToScreen(plat::Vec2* out, const plat::Vec2* in) const {
    return plat::Vec2TransformCoord(out, in, &m_worldToScreen);
}

// Returns a copy, so the text stays valid when the entry is set again later. Negative, too large
// and unfilled indices all give an empty text.
std::u16string BoardStringText(int index) {
    if (index < 0 || static_cast<size_t>(index) >= g_stringsManager.m_entries.size() || !g_stringsManager.m_entries[index])
        return {};
    return std::u16string(g_stringsManager.m_entries[static_cast<size_t>(index)]->View());
}
