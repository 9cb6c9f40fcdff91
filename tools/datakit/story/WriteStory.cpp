// Data/story/intro1..5.bsx and ending1..3.bsx: the pages of the story. Animation 0 of a page
// is its pictures in the order a press reveals them: first the whole page, then framed panels
// placed clear of the speech boxes the game puts each page's texts in.
#include <cstdio>
#include <string>
#include <vector>

#include "Generators.h"
#include "backgrounds/Landscape.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "paint/Scenery.h"

namespace datakit {
namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kPanelW = 300, kPanelH = 220;

Rgba C(uint32_t argb) { return FromArgb(argb); }

struct PanelSpot { int x, y, chapter; };
struct Page {
    const char* name;
    int chapter;                     // the land the page shows
    std::vector<PanelSpot> panels;   // the later steps
};

// The intro has 11 pictures in all and the ending 8: one text each.
const Page kPages[] = {
    {"intro1", 6, {{380, 420, 1}}},
    {"intro2", 1, {{80, 120, 5}}},
    {"intro3", 5, {{60, 300, 3}}},
    {"intro4", 3, {{560, 300, 2}, {100, 200, 0}}},
    {"intro5", 0, {{380, 40, 4}}},
    {"ending1", 4, {{100, 80, 0}, {520, 170, 2}}},
    {"ending2", 2, {{80, 100, 5}, {690, 300, 1}}},
    {"ending3", 6, {{100, 200, 4}}},
};

// The open storybook in the foreground of every page, glowing with its pages' light.
void Storybook(Canvas& art, const Rgba& light) {
    const Shape cover = Polygon({{300, 748}, {330, 640}, {512, 652}, {694, 640}, {724, 748}, {512, 760}});
    SoftLight(art, 512, 660, 260, 90, WithAlpha(light, 0.35f), 30);
    art.Shadow(cover, 0, 6, 10, C(0x90000000u));
    art.Fill(cover, Brush::Linear(0, 640, C(0xFF8A2A1Eu), 0, 760, C(0xFF4A120Cu)));
    art.Stroke(cover, 2, Brush::Solid(C(palette::kGold)));
    art.Fill(Polygon({{318, 738}, {344, 630}, {508, 646}, {508, 748}}), Brush::Linear(0, 630, C(0xFFFBF2D6u), 0, 748, C(palette::kParchmentDark)));
    art.Fill(Polygon({{516, 646}, {680, 630}, {706, 738}, {516, 748}}), Brush::Linear(0, 630, C(0xFFFBF2D6u), 0, 748, C(palette::kParchmentDark)));
}

Canvas FullPage(const Page& page, uint32_t seed) {
    Canvas art(kW, kH);
    PaintLandscape(art, page.chapter, 0.6f, seed);
    Storybook(art, C(palette::kChapters[static_cast<size_t>(page.chapter)].light));
    KitRandom rng(seed + 1);
    for (int i = 0; i < 24; ++i) Sparkle(art, rng.Uniform(320, 700), rng.Uniform(420, 630), rng.Uniform(3, 8), Rgba{1, 0.95f, 0.8f, 0.85f});
    Vignette(art, kW, kH, 0.5f);
    return art;
}

// A picture of another land in a gold frame, like a plate in the book.
Canvas Panel(int chapter, uint32_t seed) {
    // Room for the frame and its shadow.
    Canvas art(kPanelW + 28, kPanelH + 28);
    Canvas land(kPanelW, kPanelH);
    PaintLandscape(land, chapter, 0.58f, seed);
    const Shape frame = RoundRect(2, 2, kPanelW + 12.0f, kPanelH + 12.0f, 10);
    art.Shadow(frame, 3, 5, 6, C(palette::kShadow));
    art.Fill(frame, GoldRim(2, kPanelH + 14.0f));
    art.Draw(land, 8, 8);
    art.Stroke(RoundRect(8, 8, kPanelW, kPanelH, 3), 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

} // namespace

bool WriteStory(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "story";
    uint32_t seed = 0x5709u;
    for (const Page& page : kPages) {
        BsxWriter bsx;
        bsx.ExpectAnimations(kStoryAnimNames);
        const int pictureSheet = bsx.AddSheet(std::string(page.name) + ".png", kW, kH);
        const int panels = bsx.AddSheet(std::string(page.name) + "_panels.png");
        std::vector<int> frames;
        const int m = bsx.AddModuleAt(pictureSheet, 0, 0, FullPage(page, seed));
        frames.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, 0)}, BsxWriter::Box{0, 0, kW, kH}));
        for (const PanelSpot& spot : page.panels) frames.push_back(bsx.AddPicture(panels, Panel(spot.chapter, ++seed), -spot.x, -spot.y));
        bsx.AddFrameAnimation("STORY_PAGE", frames, 10, 0);
        std::string error;
        const fs::path file = folder / (std::string(page.name) + ".bsx");
        if (!bsx.Write(file, error)) {
            std::fprintf(stderr, "datakit: %s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
        seed += 17;
    }
    return true;
}

} // namespace datakit
