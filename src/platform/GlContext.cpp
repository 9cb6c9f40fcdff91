// The number of the GL context in use (see GlContext.h). The drawing code runs on the main
// thread only, so plain statics do.
#include "platform/GlContext.h"

namespace plat::detail {

namespace {
uint32_t g_current = 0;
uint32_t g_last = 0;
} // namespace

uint32_t CurrentGlContext() { return g_current; }

uint32_t BeginGlContext() {
    if (++g_last == 0) g_last = 1;
    g_current = g_last;
    return g_current;
}

void EndGlContext() { g_current = 0; }

} // namespace plat::detail
