// Which GL context the platform is drawing with, as a number that changes with every context.
// GL object names belong to one context: an object made under an older one is simply forgotten
// (its context took it along), and nothing calls GL once no context is left.
#pragma once
#include <cstdint>

namespace plat::detail {

// Something whose only copy of its data lives in the current context (a texture that let its
// pixels go after the upload). It is told before the context ends, while GL still works, so
// that it can take its data back.
class GlContextUser {
public:
    virtual void SaveBeforeContextEnds() = 0;
protected:
    ~GlContextUser() = default;
};
void AddGlContextUser(GlContextUser* user);
void RemoveGlContextUser(GlContextUser* user);

// Something that keeps GL resources for later use (the device's frame, drawn only when shown) is
// told before one of them is changed or destroyed, while it can still be used as it was.
class GlResourceWatcher {
public:
    virtual void BeforeResourceChange(const void* resource) = 0;
protected:
    ~GlResourceWatcher() = default;
};
void SetGlResourceWatcher(GlResourceWatcher* watcher);        // null: none
void RemoveGlResourceWatcher(GlResourceWatcher* watcher);     // if it is the one set
void BeforeGlResourceChange(const void* resource);
// A number no other resource of the process has had: an address can come back for a new one.
uint64_t NextResourceSerial();

uint32_t CurrentGlContext();        // 0: no GL context in use
uint32_t BeginGlContext();          // a fresh number, now current
// glUsable: the context is still current, so its users may save what they hold in it. Without
// it they lose it (an owner that let the context go first).
void EndGlContext(bool glUsable = false);

} // namespace plat::detail
