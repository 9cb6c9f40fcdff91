// The count of tile layers left, the percent label, the exit key at 80 percent and the
// celebration at 100 percent.
#include <cmath>
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/StringsManager.h"

namespace {
constexpr uint32_t REWARD_TEXT_COLOUR = 0xFFFFF39Cu;
} // namespace

float ClearedPercent(int left, int total) {
    return total > 0 ? (1.0f - static_cast<float>(left) / static_cast<float>(total)) * 100.0f : 100.0f;
}

void CPlayground::UpdateTilesCleared(int cleared) {
    // A level without tiles counts as cleared; "before" is then the percent shown so far, so the
    // key still comes once, on the first count.
    const int before = m_tilesTotal > 0 ? static_cast<int>(std::floor(ClearedPercent(m_tilesLeft, m_tilesTotal)))
                                        : static_cast<int>(std::floor(m_percent));
    m_tilesLeft -= cleared;
    const float percent = ClearedPercent(m_tilesLeft, m_tilesTotal);
    const int after = static_cast<int>(std::floor(percent));
    const std::u16string prefix = BoardStringText(STR_TILES_PREFIX);
    g_stringsManager.SetString(STR_TILES_LABEL, u"%s %d%%", prefix.c_str(), after);
    if (before < 80 && after >= 80) {
        g_particleManager.EmitBurst(static_cast<float>(BOARD_CELL_PIXELS * m_exitCell.x + 32),
                                    static_cast<float>(BOARD_CELL_PIXELS * m_exitCell.y + 32), 0xFFFFFFFFu, 0x20);
        AddFloatingText(EFFECT_TEXT, 512, 354, STR_EXIT_OPEN, 2, 1.0f, 2.2f, REWARD_TEXT_COLOUR);
        g_particleManager.EmitBurst(977, 30, 0xFFFFFFFFu, 0x40);
        const int slot = FreeInventorySlot();
        // The item flight plays its own start sound.
        AddEffect(EFFECT_ITEM, 977, 30, static_cast<float>(890 + 40 * slot), 600, KIND_EXIT_KEY, 0, 0);
        g_pSoundManager.Play(SND_BONUS, 0);
    }
    m_percent = percent;
    if (before < 100 && after >= 100) {
        AddFloatingText(EFFECT_TEXT, 512, 364, STR_PRAISE_GREAT, 2, 1.0f, 2.2f, REWARD_TEXT_COLOUR);
        AddFloatingText(EFFECT_TEXT, 512, 394, STR_ALL_TILES, 1, 1.0f, 2.2f, REWARD_TEXT_COLOUR);
        g_particleManager.EmitBurst(900, 40, 0xFFFFFFFFu, 0x40);
        g_pSoundManager.Play(SND_BONUS, 0);
    }
}
