// The reverse of the key table, for injected test keys that must travel the same path as SDL's.
#pragma once
#include <cstdint>

namespace plat::detail {

// The SDL keycode that maps to this virtual key (the first one in the table); 0 when none does.
int SdlKeyFromVirtualKey(uint32_t vk);

} // namespace plat::detail
