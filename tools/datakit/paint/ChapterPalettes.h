// One palette per chapter of the campaign, so a chapter's background, its story panels and
// its book picture share their sky and their land colours.
#pragma once
#include <array>
#include <cstdint>

namespace datakit::palette {

struct Chapter {
    uint32_t skyTop, skyLow;     // the sky from its top to the horizon
    uint32_t far, mid, near;     // land from the distance to the front
    uint32_t accent;             // flowers, lanterns, glints
    uint32_t light;              // the sun, the moon or a glow
};

constexpr std::array<Chapter, 7> kChapters = {{
    {0xFF1B2A5Eu, 0xFFE8A65Au, 0xFF3E5A6Eu, 0xFF24463Au, 0xFF14281Cu, 0xFFF2C230u, 0xFFFFE2A0u},   // the forest
    {0xFF2E1B4Eu, 0xFFD87A8Au, 0xFF5A4A7Au, 0xFF3A2E5Au, 0xFF1E1834u, 0xFFFFC860u, 0xFFFFF2D8u},   // the lake
    {0xFF0F3A4Au, 0xFF7AD0C0u, 0xFF3E7A80u, 0xFF2A5A5Au, 0xFF173636u, 0xFFB8FF9Au, 0xFFE8FFF4u},   // the falls
    {0xFF4A2A1Au, 0xFFF0C070u, 0xFFC07A4Au, 0xFF9A4E2Au, 0xFF5A2A14u, 0xFFFF8A3Au, 0xFFFFF0B8u},   // the canyon
    {0xFF1A3A2Au, 0xFFA0D080u, 0xFF6A9A6Au, 0xFF3E7A3Eu, 0xFF24502Au, 0xFFFFB0D0u, 0xFFFFFBE0u},   // the orchard
    {0xFF3A1A3Au, 0xFFE090D0u, 0xFF9A88B8u, 0xFF5E4A7Au, 0xFF2E2440u, 0xFFFFE0F0u, 0xFFFFF4FAu},   // the mountains
    {0xFF101830u, 0xFF8090E0u, 0xFF3A4A7Au, 0xFF232E58u, 0xFF121834u, 0xFF9AF0FFu, 0xFFE8F0FFu},   // the night hills
}};

} // namespace datakit::palette
