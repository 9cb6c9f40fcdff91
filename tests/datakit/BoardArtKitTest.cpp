// The board's two collections as the kit writes them, read with the game's loader: every
// animation and frame the board draws exists, the pieces share their image with the shine band
// and that band has room to sweep, and the display's boxes sit where the board clips and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FramePixels.h"
#include "base/content/LevelCounts.h"
#include "base/content/StringIds.h"
#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;
using spritetest::TempFolder;

fs::path DataFolder() { return fs::path(TOLVAREN_BIN_DIR) / "Data"; }

bool Load(SpriteCollection& coll, const fs::path& file) {
    static spritetest::HeadlessBatch batch;
    coll.OnCreateDevice(batch.Device());
    return coll.loadSpriteXML(TempFolder::GamePath(file).c_str()) == S_OK;
}

const FrameModule& FirstModule(const SpriteCollection& coll, int anim, int frame) {
    const AnimationFrame* step = coll.FindStep(anim, frame);
    EXPECT_NE(step, nullptr);
    EXPECT_FALSE(step->modules.empty());
    return *coll.m_frameModules[static_cast<size_t>(step->modules[0])];
}

TEST(BoardArtKit, TheBoardSpritesHoldEveryFrameTheBoardDraws) {
    TempFolder tmp;
    SpriteCollection tiles;
    ASSERT_TRUE(Load(tiles, DataFolder() / "levels" / "tiles1.bsx")) << tmp.Log();
    // Frames each animation needs (the floor: as many layers as a level may hold).
    const int frames[29] = {20, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 3, 3, 3, 2, 4, 18, 1, 3, 1, 2, 2, 2, 2};
    ASSERT_EQ(tiles.m_animations.size(), 29u);
    for (int anim = 0; anim < 29; ++anim) EXPECT_GE(tiles.GetFrameCount(anim), frames[anim]) << "animation " << anim;

    // The pieces and the shine band lie in one 512 x 512 image, anchored at their centres.
    const FrameModule& band = FirstModule(tiles, 22, 0);
    for (int kind = 0; kind < 10; ++kind) {
        const FrameModule& piece = FirstModule(tiles, kind + 2, 0);
        EXPECT_EQ(piece.imageIdx, band.imageIdx);
        EXPECT_EQ(piece.OX, -32);
        EXPECT_EQ(piece.W, 64);
    }
    const SpriteImage& image = *tiles.m_images[static_cast<size_t>(band.imageIdx)];
    EXPECT_EQ(image.info.width, 512u);
    EXPECT_EQ(image.info.height, 512u);
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    ASSERT_EQ(plat::DecodeImageFile(image.path, argb, info), S_OK);
    // The sweep shifts the band's window 64 texels either way: nothing else may show there.
    for (int y = band.Y; y < band.Y + band.H; ++y)
        for (int x = band.X - 64; x < band.X + band.W + 64; ++x) {
            if (x >= band.X && x < band.X + band.W) continue;
            ASSERT_EQ(argb[static_cast<size_t>(y) * info.width + static_cast<size_t>(x)] >> 24, 0u) << x << "," << y;
        }
}

TEST(BoardArtKit, TheDisplaysBoxesAreWhereTheBoardClipsAndClicks) {
    TempFolder tmp;
    SpriteCollection igm;
    ASSERT_TRUE(Load(igm, DataFolder() / "interfaces" / "igminterface.bsx")) << tmp.Log();
    const int frames[9] = {13, 1, 8, 5, 5, 1, 4, 4, 2};
    ASSERT_EQ(igm.m_animations.size(), 9u);
    for (int anim = 0; anim < 9; ++anim) EXPECT_GE(igm.GetFrameCount(anim), frames[anim]) << "animation " << anim;

    const int centres[4][2] = {{878, 372}, {976, 372}, {878, 462}, {976, 462}};
    for (int k = 0; k < 4; ++k) {
        const CRectXYWH icon = igm.GetFrameRect(0, k + 1);
        EXPECT_EQ(icon.x + icon.w / 2, centres[k][0]);
        EXPECT_EQ(icon.y + icon.h / 2, centres[k][1]);
    }
    const CRectXYWH menu = igm.GetFrameRect(0, 9);
    EXPECT_GE(menu.x, 856);
    EXPECT_LE(menu.y + menu.h, 768);
    EXPECT_GT(menu.w, 0);
    // Bubbles are placed with rand() modulo the time bar's size: it must not be empty.
    const CRectXYWH bubbles = igm.GetFrameRect(2, 0), fill = igm.GetFrameRect(2, 1);
    EXPECT_GT(bubbles.w, 0);
    EXPECT_GT(bubbles.h, 0);
    EXPECT_EQ(fill.x, 5);
    EXPECT_EQ(fill.y, 160);
    EXPECT_EQ(fill.h, 490);
    // The 80 % mark is drawn at x 900, which is 80 % along the percent gauge.
    const CRectXYWH gauge = igm.GetFrameRect(3, 1);
    EXPECT_EQ(gauge.x + gauge.w * 8 / 10, 900);
    // Minimap edges are tiled: their steps must have a size.
    for (int f : {2, 3}) {
        const AnimationFrame* step = igm.FindStep(4, f);
        ASSERT_NE(step, nullptr);
        EXPECT_GT(step->bounds.w, 0);
        EXPECT_GT(step->bounds.h, 0);
    }
}

// One element of the side panel as the player sees it: a disc or a box in screen pixels.
struct PanelPart {
    std::string name;
    bool round = false;
    float x = 0, y = 0, r = 0;    // a disc
    CRectXYWH box{};              // a box
    bool onPanel = true;          // must lie on the panel's own body
};

PanelPart Disc(std::string name, float x, float y, float r) { return {std::move(name), true, x, y, r, {}, true}; }
PanelPart Area(std::string name, CRectXYWH b, bool onPanel = true) { return {std::move(name), false, 0, 0, 0, b, onPanel}; }

bool Overlap(const PanelPart& a, const PanelPart& b) {
    if (a.round && b.round) return std::hypot(a.x - b.x, a.y - b.y) < a.r + b.r;
    if (!a.round && !b.round)
        return a.box.x < b.box.x + b.box.w && b.box.x < a.box.x + a.box.w && a.box.y < b.box.y + b.box.h &&
               b.box.y < a.box.y + a.box.h;
    const PanelPart& d = a.round ? a : b;
    const CRectXYWH& r = a.round ? b.box : a.box;
    const float nx = std::clamp(d.x, static_cast<float>(r.x), static_cast<float>(r.x + r.w));
    const float ny = std::clamp(d.y, static_cast<float>(r.y), static_cast<float>(r.y + r.h));
    return std::hypot(d.x - nx, d.y - ny) < d.r;
}

// Points just outside an element, where the panel's body must be.
std::vector<std::pair<int, int>> Rim(const PanelPart& p) {
    std::vector<std::pair<int, int>> out;
    if (p.round) {
        for (int i = 0; i < 48; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 48;
            out.emplace_back(static_cast<int>(std::lround(p.x + (p.r + 2) * std::cos(a))),
                             static_cast<int>(std::lround(p.y + (p.r + 2) * std::sin(a))));
        }
        return out;
    }
    const int x0 = p.box.x - 2, y0 = p.box.y - 2, x1 = p.box.x + p.box.w + 1, y1 = p.box.y + p.box.h + 1;
    for (int x = x0; x <= x1; x += 2) out.insert(out.end(), {{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; y += 2) out.insert(out.end(), {{x0, y}, {x1, y}});
    return out;
}

// The rows of each glyph that carry visible ink (alpha above a quarter), from the glyph's top.
std::vector<std::pair<int, int>> InkRows(const TexturedFont& font) {
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    std::vector<std::pair<int, int>> rows(static_cast<size_t>(font.m_glyphCount), {0, -1});
    if (plat::DecodeImageFile(font.m_texturePath, argb, info) != S_OK) return rows;
    for (int g = 0; g < font.m_glyphCount; ++g) {
        const plat::RectI& r = font.m_glyphRects[static_cast<size_t>(g)];
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if ((argb[static_cast<size_t>(y) * info.width + static_cast<size_t>(x)] >> 24) > 0x40) {
                    auto& [first, last] = rows[static_cast<size_t>(g)];
                    if (last < first) first = y - r.top;
                    last = y - r.top;
                }
    }
    return rows;
}

// The ink of a one-line label drawn at (x, y) with the panel's flags.
CRectXYWH LabelInk(const TexturedFont& font, const StringEntry& entry, int x, int y, unsigned flags) {
    const std::vector<std::pair<int, int>> ink = InkRows(font);
    int width = 0, top = 1 << 20, bottom = -(1 << 20);
    for (int i = 0; i < entry.length; ++i) {
        const uint16_t code = entry.glyphs[static_cast<size_t>(i)];
        width += font.Advance(code);
        if (!font.HasGlyph(code) || ink[code].second < ink[code].first) continue;
        const int rowOffset = (flags & TEXT_BASELINE) ? 0 : (flags & TEXT_VCENTER) ? font.RowHeight / 2 : font.RowHeight;
        const int glyphTop = y + rowOffset + font.m_glyphOffsetsY[code];
        top = std::min(top, glyphTop + ink[code].first);
        bottom = std::max(bottom, glyphTop + ink[code].second + 1);
    }
    const int left = (flags & TEXT_RIGHT) ? x - width : (flags & TEXT_CENTER) ? x - width / 2 : x;
    return top > bottom ? CRectXYWH{left, y, 0, 0} : CRectXYWH{left, top, width, bottom - top};
}

std::string Describe(const PanelPart& p) {
    if (p.round) return "disc (" + std::to_string(p.x) + "," + std::to_string(p.y) + " r " + std::to_string(p.r) + ")";
    return "box (" + std::to_string(p.box.x) + "," + std::to_string(p.box.y) + " " + std::to_string(p.box.w) + "x" +
           std::to_string(p.box.h) + ")";
}

std::u16string GamePathOf(const fs::path& p) { return TempFolder::GamePath(p); }

// The panel is drawn at fixed places; its art must give every part there room of its own: the
// icons, the colour gauges' sockets, the minimap, the inventory, the gauges, the menu button and
// every label lie on the panel's body and clear of each other, the longest texts included.
TEST(BoardArtKit, ThePanelsPartsLieOnThePanelAndClearOfEachOther) {
    TempFolder tmp;
    SpriteCollection igm, tiles;
    ASSERT_TRUE(Load(igm, DataFolder() / "interfaces" / "igminterface.bsx")) << tmp.Log();
    ASSERT_TRUE(Load(tiles, DataFolder() / "levels" / "tiles1.bsx")) << tmp.Log();
    CStringsManager strings;
    ASSERT_EQ(strings.LoadStringsXML(GamePathOf(DataFolder() / "strings.xml").c_str()), S_OK) << tmp.Log();
    CTexturedFontsManager fonts;
    fonts.SetManagersPtr(&strings);
    for (const char* file : {"fontsmall", "fontmed", "fontorange"}) {
        int index = -1;
        ASSERT_EQ(fonts.AddFontXML(GamePathOf(DataFolder() / "fonts" / (std::string(file) + ".bsx")).c_str(), &index), S_OK)
            << file;
    }
    const TexturedFont& small = *fonts.GetFontByIdx(0);
    const TexturedFont& med = *fonts.GetFontByIdx(1);
    const TexturedFont& orange = *fonts.GetFontByIdx(2);
    auto text = [&](int i) { return std::u16string(strings.m_entries[static_cast<size_t>(i)]->text.get()); };
    // The longest texts the board writes into them.
    strings.SetString(STR_TILES_LABEL, u"%s %d%%", text(STR_TILES_PREFIX).c_str(), 100);
    strings.SetString(STR_TOTAL_SCORE, u"%d", 9999999);
    strings.SetString(STR_LEVEL_LABEL, u"%s %d", text(STR_LEVEL_WORD).c_str(), BOARD_LEVEL_COUNT);
    auto label = [&](const char* name, const TexturedFont& font, int i, int x, int y, unsigned flags) {
        return Area(name, LabelInk(font, *strings.m_entries[static_cast<size_t>(i)], x, y, flags));
    };
    auto bounds = [&](int anim, int frame, int x, int y) {
        CRectXYWH b = igm.FindStep(anim, frame)->bounds;
        b.x += x;
        b.y += y;
        return b;
    };

    std::vector<PanelPart> parts;
    const char* icons[4] = {"hammer", "bomb", "lightning", "swirl"};
    for (int k = 0; k < 4; ++k) {
        const CRectXYWH icon = igm.GetFrameRect(0, k + 1);
        parts.push_back(Disc(icons[k], icon.x + icon.w / 2.0f, icon.y + icon.h / 2.0f, icon.w / 2.0f));
    }
    // The colour gauges' pieces at their largest, while a charge flashes (scale 0.65).
    const float piece = 0.65f * static_cast<float>(tiles.GetFrameRect(2, 0).w) / 2;
    const float gauges[4][2] = {{893, 317}, {962, 317}, {907, 510}, {949, 510}};
    for (int k = 0; k < 4; ++k) parts.push_back(Disc("colour gauge " + std::to_string(k), gauges[k][0], gauges[k][1], piece));
    parts.push_back(Area("minimap", {885, 80, 893 + 105 + 3 - 885, 86 + 105 + 3 - 80}));
    for (int i = 0; i < 3; ++i)
        parts.push_back(Disc("inventory " + std::to_string(i), 890 + 38.0f * i, 605, igm.GetFrameRect(6, 0).w / 2.0f));
    const CRectXYWH menu = igm.GetFrameRect(0, 9);
    parts.push_back(Area("menu button", menu));
    CRectXYWH gauge = igm.GetFrameRect(3, 1);
    gauge = {gauge.x - 2, gauge.y - 2, gauge.w + 4, gauge.h + 4};   // with its rim
    parts.push_back(Area("tile gauge", gauge));
    parts.push_back(Area("waiting key", bounds(0, 11, 977, 30)));
    parts.push_back(Area("time bar", bounds(2, 0, 0, 0), false));
    parts.push_back(label("items label", small, STR_PANEL_ITEMS, 928, 585, 0x12));
    parts.push_back(label("score label", orange, STR_SCORE_LABEL, 95, 33, 0x11));
    parts.push_back(label("score", orange, STR_TOTAL_SCORE, 330, 33, 0x14));
    parts.push_back(label("level label", med, STR_LEVEL_LABEL, 530, 23, 0x12));
    parts.push_back(label("swap mode label", small, STR_PANEL_SWAP, 530, 40, 0x12));
    const PanelPart chainLabel = label("chain mode label", small, STR_PANEL_CHAIN, 530, 40, 0x12);
    const PanelPart tilesLabel = label("tiles label", med, STR_TILES_LABEL, 740, 24, 0x11);
    parts.push_back(tilesLabel);
    // The 80 % mark bobs on the gauge itself; it must keep clear of everything else.
    CRectXYWH mark = bounds(3, 4, 900, 30);
    mark.h += 4;
    const PanelPart mark80 = Area("80 % mark", mark);

    framepixels::FramePixels frame(igm);
    for (const PanelPart& p : parts) {
        SCOPED_TRACE(p.name);
        if (p.onPanel) {
            for (const auto& [x, y] : Rim(p)) ASSERT_EQ(frame.AlphaAt(0, 0, x, y), 255u) << "off the panel at " << x << "," << y;
        }
        for (const PanelPart& q : parts) {
            if (&p < &q) {
                EXPECT_FALSE(Overlap(p, q)) << "overlaps " << q.name << " " << Describe(p) << " " << Describe(q);
            }
        }
        if (p.name != "tile gauge") {
            EXPECT_FALSE(Overlap(p, mark80));
        }
        if (p.name != "swap mode label") {
            EXPECT_FALSE(Overlap(p, chainLabel));
        }
    }
    // The top bar's labels stay in it, and the menu's label fits its button without shrinking.
    for (const PanelPart* p : {&tilesLabel, &chainLabel}) EXPECT_LE(p->box.y + p->box.h, 48) << p->name;
    const TextExtent menuLabel = med.MeasureString(strings.m_entries[STR_MENU_BUTTON].get());
    EXPECT_LE(menuLabel.w, menu.w - 16);
    EXPECT_LE(menuLabel.h, menu.h);
}

} // namespace
