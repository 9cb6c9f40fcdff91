// A player for tests that skip the first start's name box: made current when none exists yet.
#pragma once
#include <algorithm>
#include <string_view>
#include "base/Profiles.h"

namespace e2e {

inline void EnsureCurrentPlayer(std::u16string_view name) {
    if (!g_users.empty()) return;
    auto* user = new SUserRecord{};
    std::copy_n(name.data(), std::min(name.size(), USER_NAME_MAX), user->name);
    g_users.push_back(user);
    g_currentUser = 0;
}

} // namespace e2e
