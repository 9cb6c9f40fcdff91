// Glyphs per second for a full screen of wrapped, justified text in one box: the row scanner,
// placement and clipping, and queueing the glyphs on the shared sprite batch. The device has no
// GL here, so this is the game's processor work alone; the cost of drawing sprites into the
// frame is what bench/sprite_batch measures. Measuring the box's size is timed separately.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/GfxDevice.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"
#include "base/DrawingServices.h"

namespace {

// A font shaped like the medium face: 80 glyphs of 7 to 13 pixels on a 512 x 256 sheet.
void MakeFont(TexturedFont& font) {
    constexpr int kGlyphs = 80;
    font.m_glyphCount = kGlyphs;
    for (int g = 0; g < kGlyphs; ++g) {
        const int w = 7 + g % 7;
        const int x = (g % 32) * 16, y = (g / 32) * 24;
        font.m_glyphRects.push_back({x, y, x + w, y + 22});
        font.m_glyphWidths.push_back(w);
        font.m_glyphHeights.push_back(22);
        font.m_glyphOffsetsY.push_back(-17);
    }
    font.LetterSpacing = 0;
    font.RowHeight = 15;
    font.RowSpacing = 6;
    font.SpaceSize = 5;
    plat::CreateTexture(nullptr, 512, 256, font.m_texture);
    font.m_loaded = true;
}

// Words of 1 to 9 letters until the text fills about 1024 x 768 at this font's metrics.
std::unique_ptr<StringEntry> MakeScreenText(int glyphs) {
    std::vector<uint16_t> codes;
    unsigned word = 0;
    while (static_cast<int>(codes.size()) < glyphs) {
        const unsigned len = 1 + (word * 7 + 3) % 9;
        for (unsigned k = 0; k < len; ++k) codes.push_back(static_cast<uint16_t>((word * 13 + k * 5) % 80));
        codes.push_back(word % 23 == 22 ? GLYPH_NEWLINE : GLYPH_SPACE);
        ++word;
    }
    auto entry = std::make_unique<StringEntry>();
    entry->length = static_cast<int32_t>(codes.size());
    entry->glyphs = std::make_unique<uint16_t[]>(codes.size());
    std::copy(codes.begin(), codes.end(), entry->glyphs.get());
    return entry;
}

void BM_WrappedScreenBox(benchmark::State& state) {
    plat::Device device;
    plat::SpriteBatch batch(&device);
    plat::SpriteBatch* saved = g_pSprite;
    g_pSprite = &batch;
    CStringsManager strings;
    strings.m_entries.push_back(MakeScreenText(static_cast<int>(state.range(0))));
    CStringsManager* savedStrings = g_pStringsManager;
    g_pStringsManager = &strings;
    TexturedFont font;
    MakeFont(font);

    uint64_t glyphs = 0;
    batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    for (auto _ : state) {
        font.DrawStringBox(0, 0, 0, 1024, 768, TEXT_WRAP | TEXT_JUSTIFY | TEXT_CLIP, 0xFFFFFFFF);
        glyphs += batch.QueuedCount();
        batch.Flush();
    }
    batch.End();
    state.SetItemsProcessed(static_cast<int64_t>(glyphs));
    g_pSprite = saved;
    g_pStringsManager = savedStrings;
}
BENCHMARK(BM_WrappedScreenBox)->Arg(4500);

void BM_MeasureScreenBox(benchmark::State& state) {
    CStringsManager strings;
    strings.m_entries.push_back(MakeScreenText(static_cast<int>(state.range(0))));
    CStringsManager* savedStrings = g_pStringsManager;
    g_pStringsManager = &strings;
    TexturedFont font;
    MakeFont(font);
    for (auto _ : state) benchmark::DoNotOptimize(font.MeasureStringBox(0, 1024));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    g_pStringsManager = savedStrings;
}
BENCHMARK(BM_MeasureScreenBox)->Arg(4500);

} // namespace

BENCHMARK_MAIN();
