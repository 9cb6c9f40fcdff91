// Writes a sprite collection (.bsx) and its PNG sheets: art is added as modules (packed into
// sheets with a transparent gutter, or placed exactly), then frame modules, frames with their
// boxes and hit points, animation frames and named animations, all by index as in the file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>
#include "base/content/AnimIds.h"
#include "paint/Canvas.h"

namespace datakit {

// Animation flag bit 0: the animation starts again after its last step.
constexpr uint32_t kBsxLoop = 0x01;

class BsxWriter {
public:
    struct Box { int x = 0, y = 0, w = 0, h = 0; };
    struct Point { int x = 0, y = 0, flags = 0; };
    struct Module { int sheet = 0; int x = 0, y = 0, w = 0, h = 0; bool placed = false; Canvas art; };

    // A sheet packed to the smallest power-of-two size that holds its modules.
    int AddSheet(const std::string& fileName);
    // A sheet of exactly this size (for art whose texel positions other code relies on).
    int AddSheet(const std::string& fileName, int width, int height);

    int AddModule(int sheet, const Canvas& art);                    // packed
    int AddModuleAt(int sheet, int x, int y, const Canvas& art);    // exactly at (x, y)
    int AddFrameModule(int module, int ox, int oy, uint32_t flags = 0);
    int AddFrame(const std::vector<int>& frameModules, const Box& box, const std::vector<Point>& points = {});
    int AddAnimationFrame(int frame, int duration, int dx = 0, int dy = 0, uint32_t flags = 0);
    int AddAnimation(const std::string& id, const std::vector<int>& steps, uint32_t flags = 0);

    // The common case: one picture as one frame, drawn with its anchor at (anchorX, anchorY)
    // of the art; the box is the picture's rectangle. Returns the frame.
    int AddPicture(int sheet, const Canvas& art, int anchorX, int anchorY, const std::vector<Point>& points = {});
    // An animation of one step of `frame` each, all with the same duration. Returns the animation.
    int AddFrameAnimation(const std::string& id, const std::vector<int>& frames, int duration, uint32_t flags);

    // The animations the game reaches by index: Layout fails unless each stands at its index.
    void ExpectAnimations(std::span<const AnimName> names) { m_expected = names; }

    // Packs the sheets and checks every index, count and name; false with the reason otherwise.
    bool Layout(std::string& error);
    // Layout, then writes the .bsx and its sheets beside it (folders are made).
    bool Write(const std::filesystem::path& bsxFile, std::string& error);

    const std::vector<Module>& Modules() const { return m_modules; }
    int SheetWidth(int sheet) const { return m_sheets[sheet].width; }
    int SheetHeight(int sheet) const { return m_sheets[sheet].height; }
    int SheetCount() const { return static_cast<int>(m_sheets.size()); }

private:
    struct Sheet { std::string fileName; int width = 0, height = 0; bool fixed = false; };
    struct FrameModuleRec { int module; int ox, oy; uint32_t flags; };
    struct FrameRec { std::vector<int> modules; Box box; std::vector<Point> points; };
    struct AnimationFrameRec { int frame, duration, dx, dy; uint32_t flags; };
    struct AnimationRec { std::string id; std::vector<int> steps; uint32_t flags; };

    std::vector<Sheet> m_sheets;
    std::vector<Module> m_modules;
    std::vector<FrameModuleRec> m_frameModules;
    std::vector<FrameRec> m_frames;
    std::vector<AnimationFrameRec> m_animationFrames;
    std::vector<AnimationRec> m_animations;
    std::span<const AnimName> m_expected;
};

} // namespace datakit
