// Small sprite collections for the menu, story and background tests, written with the kit's
// own writer into the test's program folder: every frame a little opaque square unless the
// test gives it a box of its own.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "paint/BsxWriter.h"
#include "screens/ScreensFixture.h"

namespace screenstest {

struct FixtureFrame {
    datakit::BsxWriter::Box box{0, 0, 8, 8};
};

// One animation per entry, each with that many frames (or the frames given).
inline void WriteCollection(const spritetest::fs::path& file, const std::vector<std::vector<FixtureFrame>>& anims,
                            int loopAnim = -1) {
    datakit::BsxWriter bsx;
    const int sheet = bsx.AddSheet(file.stem().string() + ".png");
    int n = 0;
    for (const auto& frames : anims) {
        std::vector<int> ids;
        for (const FixtureFrame& f : frames) {
            datakit::Canvas art(std::max(1, f.box.w), std::max(1, f.box.h));
            art.Clear(0xFFFFFFFFu);
            const int module = bsx.AddModule(sheet, art);
            ids.push_back(bsx.AddFrame({bsx.AddFrameModule(module, f.box.x, f.box.y)}, f.box));
        }
        bsx.AddFrameAnimation("ANIM_" + std::to_string(n), ids, 10, n == loopAnim ? datakit::kBsxLoop : 0);
        ++n;
    }
    std::string error;
    ASSERT_TRUE(bsx.Write(file, error)) << error;
}

inline std::vector<FixtureFrame> Frames(int count) { return std::vector<FixtureFrame>(static_cast<size_t>(count)); }

} // namespace screenstest
