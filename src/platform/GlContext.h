// Which GL context the platform is drawing with, as a number that changes with every context.
// GL object names belong to one context: an object made under an older one is simply forgotten
// (its context took it along), and nothing calls GL once no context is left.
#pragma once
#include <cstdint>

namespace plat::detail {

uint32_t CurrentGlContext();        // 0: no GL context in use
uint32_t BeginGlContext();          // a fresh number, now current
void EndGlContext();

} // namespace plat::detail
