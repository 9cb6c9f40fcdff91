// The number of the GL context in use (see GlContext.h). The drawing code runs on the main
// thread only, so plain statics do.
#include "platform/GlContext.h"

#include <algorithm>
#include <vector>

namespace plat::detail {

namespace {
uint32_t g_current = 0;
uint32_t g_last = 0;
std::vector<GlContextUser*> g_users;
GlResourceWatcher* g_watcher = nullptr;
uint64_t g_serial = 0;
} // namespace

void SetGlResourceWatcher(GlResourceWatcher* watcher) { g_watcher = watcher; }

void RemoveGlResourceWatcher(GlResourceWatcher* watcher) {
    if (g_watcher == watcher) g_watcher = nullptr;
}

void BeforeGlResourceChange(const void* resource) {
    if (g_watcher) g_watcher->BeforeResourceChange(resource);
}

uint64_t NextResourceSerial() { return ++g_serial; }

void AddGlContextUser(GlContextUser* user) {
    if (user && std::find(g_users.begin(), g_users.end(), user) == g_users.end()) g_users.push_back(user);
}

void RemoveGlContextUser(GlContextUser* user) { std::erase(g_users, user); }

uint32_t CurrentGlContext() { return g_current; }

uint32_t BeginGlContext() {
    if (++g_last == 0) g_last = 1;
    g_current = g_last;
    return g_current;
}

void EndGlContext(bool glUsable) {
    // Each user removes itself as it saves; the list is taken first so that is safe.
    std::vector<GlContextUser*> users;
    users.swap(g_users);
    if (glUsable && g_current != 0)
        for (GlContextUser* user : users) user->SaveBeforeContextEnds();
    g_current = 0;
}

} // namespace plat::detail
