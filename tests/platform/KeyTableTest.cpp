// The table from SDL keycodes to the virtual-key numbers the game compares with.
#include <gtest/gtest.h>

#include "platform/Framework.h"
#include "platform/KeyTable.h"

namespace {

// SDL names keys without a character by their scancode with bit 30 set.
constexpr int Scan(int scancode) { return scancode | (1 << 30); }

} // namespace

TEST(KeyTable, MapsSdlKeycodesToVirtualKeys) {
    struct Case { int sdl; uint32_t vk; };
    const Case cases[] = {
        {'a', 'A'}, {'m', 'M'}, {'z', 'Z'}, {'0', '0'}, {'9', '9'},
        {Scan(58), plat::VK_F1}, {Scan(61), plat::VK_F4}, {Scan(69), plat::VK_F12},
        {8, plat::VK_BACK}, {9, plat::VK_TAB}, {13, plat::VK_RETURN}, {Scan(88), plat::VK_RETURN},
        {27, plat::VK_ESCAPE}, {32, plat::VK_SPACE}, {127, plat::VK_DELETE}, {Scan(72), plat::VK_PAUSE},
        {Scan(80), plat::VK_LEFT}, {Scan(82), plat::VK_UP}, {Scan(79), plat::VK_RIGHT}, {Scan(81), plat::VK_DOWN},
        {Scan(225), plat::VK_SHIFT}, {Scan(229), plat::VK_SHIFT}, {Scan(224), plat::VK_CONTROL},
        {Scan(228), plat::VK_CONTROL}, {Scan(226), plat::VK_MENU}, {Scan(230), plat::VK_MENU},
        {Scan(74), 36}, {Scan(77), 35}, {Scan(89), 97}, {'-', 189}, {',', 188},
        // No code: nothing for the game to see.
        {0, 0}, {'A', 0}, {Scan(104), 0}, {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromSdl(c.sdl), c.vk) << "SDL keycode " << c.sdl;
}

TEST(KeyTable, EveryVirtualKeyWithAnSdlKeyMapsBack) {
    int mapped = 0;
    for (uint32_t vk = 1; vk < 256; ++vk) {
        const int sdl = plat::detail::SdlKeyFromVirtualKey(vk);
        if (sdl == 0) continue;
        ++mapped;
        EXPECT_EQ(plat::VirtualKeyFromSdl(sdl), vk) << "virtual key " << vk;
    }
    // Letters, digits, twelve function keys and the named keys at the least.
    EXPECT_GE(mapped, 26 + 10 + 12 + 20);
}
