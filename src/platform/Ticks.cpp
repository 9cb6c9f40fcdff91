// The millisecond tick count of a monotonic clock.
#include "platform/System.h"

#include <ctime>

namespace plat {

uint32_t GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Wraps after 49.7 days like any 32-bit tick count; callers only seed with it or take differences.
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

} // namespace plat
