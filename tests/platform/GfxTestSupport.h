// Shared pieces of the drawing tests: a GL device (skipping when the machine has none), the 2-D
// states the game draws with, pixel access and a scratch folder.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "platform/GfxDevice.h"
#include "platform/HeadlessContext.h"
#include "platform/Texture.h"

namespace gfxtest {

inline int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Colours agree when every channel is within tol (GPU rounding differs by a unit or so).
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tol = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tol) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Two frames agree when every channel of every pixel is within tol; the message names how many
// pixels differ and the first and largest difference.
inline ::testing::AssertionResult FramesAlike(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected,
                                              int tol = 1) {
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "frames of different sizes";
    size_t differing = 0, first = 0;
    int largest = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8)
            d = std::max(d, std::abs(Channel(actual[i], shift) - Channel(expected[i], shift)));
        if (d <= tol) continue;
        if (differing++ == 0) first = i;
        largest = std::max(largest, d);
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const size_t w = plat::kFrameWidth;
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ by more than %d (up to %d); the first at (%zu, %zu): 0x%08X, not 0x%08X",
                  differing, tol, largest, first % w, first / w, actual[first], expected[first]);
    return ::testing::AssertionFailure() << text;
}

// One unit per pixel, y down, and nothing of the 3-D states in the way.
inline void Set2DStates(plat::Device& d) {
    plat::Matrix identity, ortho;
    plat::MatrixIdentity(&identity);
    plat::MatrixOrthoOffCenterLH(&ortho, 0, 1024, 768, 0, 0, 1);
    d.SetTransform(plat::TransformType::World, identity);
    d.SetTransform(plat::TransformType::View, identity);
    d.SetTransform(plat::TransformType::Projection, ortho);
    d.SetRenderState(plat::RS::Lighting, 0);
    d.SetRenderState(plat::RS::CullMode, plat::CULL_NONE);
    d.SetRenderState(plat::RS::ZEnable, 0);
    d.SetRenderState(plat::RS::ZWriteEnable, 0);
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_context = std::make_unique<plat::HeadlessContext>();
        if (!m_context->Ok()) GTEST_SKIP() << "no OpenGL here: " << m_context->Error();
        m_device = &m_context->GetDevice();
        m_device->Clear(0xFF000000, 1.0f);
        m_device->BeginScene();
    }
    void TearDown() override {
        if (m_device) m_device->EndScene();
        m_context.reset();
    }
    uint32_t Pixel(int x, int y) {
        if (m_frame.empty()) m_device->ReadFramePixels(m_frame);
        return m_frame[size_t(y) * plat::kFrameWidth + x];
    }
    void Reread() { m_frame.clear(); }
    // A pre-transformed coloured quad (x0, y0)-(x1, y1) as a strip.
    void ScreenQuad(float x0, float y0, float x1, float y1, uint32_t argb) {
        const plat::ScreenVertex v[4] = {{x0, y0, 0, 1, argb, 0, 0}, {x1, y0, 0, 1, argb, 1, 0},
                                         {x0, y1, 0, 1, argb, 0, 1}, {x1, y1, 0, 1, argb, 1, 1}};
        m_device->SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
        ASSERT_EQ(m_device->DrawPrimitiveUP(plat::PrimitiveType::TriangleStrip, 2, v, sizeof v[0]), S_OK);
        Reread();
    }

    std::unique_ptr<plat::HeadlessContext> m_context;
    plat::Device* m_device = nullptr;
    std::vector<uint32_t> m_frame;
};

inline std::unique_ptr<plat::Texture> SolidTexture(uint32_t w, uint32_t h, uint32_t argb) {
    auto t = std::make_unique<plat::Texture>(w, h);
    std::fill_n(t->Pixels(), size_t(w) * h, argb);
    t->MarkDirty();
    return t;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvaren-gfx-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // The same path in the game's form (UTF-16), which the loaders take.
    std::u16string Game(const std::string& name) const {
        const std::string s = (m_path / name).string();
        return std::u16string(s.begin(), s.end());
    }
private:
    std::filesystem::path m_path;
};

} // namespace gfxtest
