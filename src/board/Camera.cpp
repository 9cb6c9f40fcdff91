// The camera: its spring toward the target cell, the cells on screen, the board-to-screen
// matrices, the cell under the mouse, and the darkness of a dark level.
#include <algorithm>
#include <cmath>
#include "base/InputState.h"
#include "board/Playground.h"

// Runs in a fixed order: spring, cell window, matrices, mouse cell. The later steps read the
// camera position the spring has just moved, and the mouse cell needs the fresh inverse matrix.
void CPlayground::UpdateCamera(float dt) {
    m_cameraTarget.x = std::min(std::max(m_cameraTarget.x, m_boardBounds.minX + 1), m_boardBounds.maxX - 1);
    m_cameraTarget.y = std::min(std::max(m_cameraTarget.y, m_boardBounds.minY + 1), m_boardBounds.maxY - 1);
    // A damped spring: one cell off target at rest pulls with 5 * 64 = 320 pixels per second
    // squared. Velocity is stepped before position, so the move uses the new speed.
    const float ax = 5.0f * (64.0f * static_cast<float>(m_cameraTarget.x) - m_cameraPos.x) - 4.0f * m_cameraVel.x;
    const float ay = 5.0f * (64.0f * static_cast<float>(m_cameraTarget.y) - m_cameraPos.y) - 4.0f * m_cameraVel.y;
    m_cameraVel.x += ax * dt;
    m_cameraVel.y += ay * dt;
    m_cameraPos.x += m_cameraVel.x * dt;
    m_cameraPos.y += m_cameraVel.y * dt;

    const float z = m_zoom;
    const int cx = static_cast<int>(std::floor(m_cameraPos.x / 64.0f));
    const int cy = static_cast<int>(std::floor(m_cameraPos.y / 64.0f));
    // The window widens as the zoom shrinks: 6 cells to the left at zoom 1, 12 at zoom 0.5.
    // Clamping keeps the indices inside the grid.
    m_viewWindow.x0 = std::max(cx - static_cast<int>(std::ceil(6.0f / z)), 0);
    m_viewWindow.x1 = std::min(cx + static_cast<int>(std::ceil(8.0f / z)), m_width - 1);
    m_viewWindow.y0 = std::max(cy - static_cast<int>(std::ceil(6.0f / z)), 0);
    m_viewWindow.y1 = std::min(cy + static_cast<int>(std::ceil(7.0f / z)), m_height - 1);

    // Translation comes before scaling, hence the division: without shake the camera position
    // lands near screen pixel 384 at any zoom. Truncating the translation keeps tiles on whole
    // pixels at zoom 1.
    const float k = 384.0f / z;
    const float tx = std::trunc(k - m_cameraPos.x + m_shakeOffset.x * z);
    const float ty = std::trunc(k - m_cameraPos.y + m_shakeOffset.y * z);
    plat::Matrix t, s;
    plat::MatrixTranslation(&t, tx, ty, 0);
    plat::MatrixScaling(&s, z, z, z);
    plat::MatrixMultiply(&m_worldToScreen, &t, &s);
    float det = 0;
    plat::MatrixInverse(&m_screenToWorld, &det, &m_worldToScreen);

    // Must run before m_mouseCell is overwritten below; off-board cells are never remembered.
    if (MouseOnBoard() && (m_mouseCell.x != m_prevMouseCell.x || m_mouseCell.y != m_prevMouseCell.y))
        m_prevMouseCell = m_mouseCell;
    const plat::Vec2 mouse{g_mouseXf, g_mouseYf};
    plat::Vec2 p;
    plat::Vec2TransformCoord(&p, &mouse, &m_screenToWorld);
    m_mouseCell.Set(static_cast<int>(p.x / 64.0f), static_cast<int>(p.y / 64.0f));
}

bool CPlayground::MouseOnBoard() const {
    return m_mouseCell.x >= 0 && m_mouseCell.y >= 0 && m_mouseCell.x < m_width && m_mouseCell.y < m_height;
}

// Takes screen pixels and sums the lights that reach the point. At half a light's squared radius f
// is 0.5, giving 2 * 0.25 = 0.5 light.
float CPlayground::DarknessAt(float x, float y) const {
    const float z2 = m_zoom * m_zoom;
    float light = 0;
    auto add = [&](float px, float py, float r2) {
        const float d2 = (x - px) * (x - px) + (y - py) * (y - py);
        if (d2 < r2) {
            const float f = 1.0f - d2 / r2;
            light += 2.0f * f * f;
        }
    };
    for (int i = 0; i < std::min(m_torchCount, TORCH_CAPACITY); ++i) {
        const CPointXY t = m_torches[static_cast<size_t>(i)];
        const CBoardCell* cell = Cell(t.x, t.y);
        const float glow = cell ? cell->m_glow : 0.0f;
        const plat::Vec2 centre{64.0f * static_cast<float>(t.x) + 32, 64.0f * static_cast<float>(t.y) + 32};
        plat::Vec2 p;
        WorldToScreen(&p, &centre);
        // At zoom 1 the radius grows from about 158 pixels at glow 0 to 500 at glow 1.
        add(p.x, p.y, z2 * (225000.0f * glow + 25000.0f));
    }
    add(432, 384, 180000.0f * z2);
    return 1.0f - std::clamp(light, 0.0f, 1.0f);
}

void CPlayground::UpdateDarkness() {
    if (!m_dark || m_darkness.size() < static_cast<size_t>(m_darkCols * m_darkRows)) return;
    for (int r = 0; r < m_darkRows; ++r)
        for (int c = 0; c < m_darkCols; ++c)
            m_darkness[static_cast<size_t>(r * m_darkCols + c)] = DarknessAt(32.0f * c, 32.0f * r);
    // Starts after the whole grid is sampled, because each square reads its right and lower
    // neighbours.
    for (int r = 0; r < m_darkRows - 1; ++r)
        for (int c = 0; c < m_darkCols - 1; ++c) {
            const int i = r * m_darkCols + c;
            const int corners[6] = {i, i + 1, i + m_darkCols + 1, i, i + m_darkCols + 1, i + m_darkCols};
            for (int v = 0; v < 6; ++v) {
                const float d = m_darkness[static_cast<size_t>(corners[v])];
                // Black with varying alpha: darkness 0.5 at full fade gives 127.
                const uint32_t a = static_cast<uint32_t>(d * m_fade * 255.0f) & 0xFF;
                m_darkOverlay[static_cast<size_t>(6 * i + v)].color = a << 24;
            }
        }
}
