// A hidden window with an OpenGL 3.3 core context and a device drawing with it, for the tests
// and benchmarks that need real frames. When no context can be had, Ok() is false and Error()
// says why, so the caller can skip instead of failing.
#pragma once
#include <memory>
#include <string>
#include "platform/GfxDevice.h"

namespace plat {

class HeadlessContext {
public:
    HeadlessContext();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    bool Ok() const { return m_device != nullptr; }
    const std::string& Error() const { return m_error; }
    Device& GetDevice() { return *m_device; }

private:
    void* m_window = nullptr;
    void* m_context = nullptr;
    std::unique_ptr<Device> m_device;
    std::string m_error;
};

} // namespace plat
