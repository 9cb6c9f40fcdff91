// The colours the kit's art shares, so every screen has one look: the five piece colours
// (told apart by shape as well) and the warm interface colours of panels, frames and text.
#pragma once
#include <array>
#include <cstdint>

namespace datakit::palette {

constexpr std::array<uint32_t, 5> kPieces = {
    0xFFE23B3Bu,   // red: round
    0xFF3DBE4Au,   // green: hexagon
    0xFF3A7BE0u,   // blue: diamond
    0xFFF2C230u,   // yellow: star
    0xFFA64AD8u,   // purple: triangle
};

constexpr uint32_t kGold = 0xFFE8B64Au;
constexpr uint32_t kGoldLight = 0xFFFFE9A8u;
constexpr uint32_t kGoldDark = 0xFF8A5A14u;
constexpr uint32_t kWood = 0xFF7A4A24u;
constexpr uint32_t kWoodDark = 0xFF4A2A12u;
constexpr uint32_t kParchment = 0xFFF1E2BCu;
constexpr uint32_t kParchmentDark = 0xFFD9C08Au;
constexpr uint32_t kInk = 0xFF3A2412u;
constexpr uint32_t kShadow = 0x73000000u;     // soft shadows: black at 45 %
constexpr uint32_t kWhite = 0xFFFFFFFFu;

} // namespace datakit::palette
