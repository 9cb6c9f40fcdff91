// Players, saved progress, settings and high scores.
// Placeholder until profiles are built.
#pragma once
#include <cstdint>
#include <vector>

struct SUserRecord {
    char16_t name[12] = {};
    int32_t score = 0;
};

extern std::vector<SUserRecord*> g_users;
