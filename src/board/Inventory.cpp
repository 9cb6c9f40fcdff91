// The three inventory slots that carry the items and the exit key.
#include "board/Playground.h"

int CPlayground::FreeInventorySlot() {
    for (int s = 0; s < INVENTORY_SLOTS; ++s)
        if (m_inventory[static_cast<size_t>(s)] == -1) return s;
    // All full: an item replaces the first slot, but never the exit key, which is given only
    // once, nor the slot the player is using.
    for (int s = 0; s < INVENTORY_SLOTS; ++s)
        if (m_inventory[static_cast<size_t>(s)] != TOOL_EXIT_KEY && s != m_inventorySlot) return s;
    return 0;
}
