// Data/particles.bsx: the particle sprites. The game addresses them only by animation index, so
// the table below is in index order. Image 0 carries the trail band in its top quarter; the
// pictures fill the rest of it and, when they do not fit, a second sheet.
#include <cmath>
#include <array>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>
#include "Generators.h"
#include "boardart/BoardArt.h"
#include "paint/BsxWriter.h"
#include "paint/Palette.h"
#include "paint/SheetPacker.h"
#include "particles/ParticleArt.h"

namespace datakit {
namespace {

using namespace particles;

// Draws every particle picture in memory, packs the pictures onto one or two sheets, and writes
// them as frames and animations under the program folder. ParticleTable builds the list of
// animations, and WriteParticles goes over it twice: once to collect the pictures and give each a
// module, once to turn each module into a centred frame. The two passes are tied together only by
// a running picture number, so both must visit the table in the same order. A failed write is
// reported on stderr and returned as false.
constexpr int kImage0Size = 512;
constexpr int kBandHeight = kImage0Size / 4;
// Leaves the same gutter under the band that separates packed pictures from one another.
constexpr int kArtTop = kBandHeight + kSheetGutter;
constexpr int kStepDuration = 10;      // hundredths; only animated particles play their steps
constexpr float kPi = std::numbers::pi_v<float>;

Rgba C(uint32_t argb) { return FromArgb(argb); }

// Table entries fill this by position, so the order of the members matters; an entry that stops
// after the steps gets the default duration and no flags.
struct ParticleAnim {
    std::string id;
    std::vector<Canvas> steps;
    int duration = kStepDuration;
    uint32_t flags = 0;
};

// Each piece gets its own seed, 17 apart: a base of 801 gives 801, 818, 835 and 852. Bases used
// for one animation should not differ by a multiple of 17, or seeds would recur.
std::vector<Canvas> Shards(int count, int size, uint32_t colour, uint32_t seed, float gloss) {
    std::vector<Canvas> out;
    for (int i = 0; i < count; ++i) out.push_back(DrawShard(size, C(colour), seed + 17u * i, gloss));
    return out;
}

std::vector<ParticleAnim> ParticleTable() {
    std::vector<ParticleAnim> t;
    t.push_back({"PARTICLE_DOT", {DrawSoftDot(16, C(0xFFFFFFFFu))}});
    t.push_back({"PARTICLE_TWINKLE", {DrawGlint(32, 4, 0.16f, 0.0f), DrawGlint(48, 8, 0.3f, 0.2f)}});
    t.push_back({"PARTICLE_SPARK", {DrawSpark(24, 0), DrawSpark(20, 1), DrawSpark(32, 2), DrawSpark(16, 3)}});
    t.push_back({"PARTICLE_STREAK", {DrawStreak(10, 40)}});
    t.push_back({"PARTICLE_GLOW", {DrawGlow(128, C(0xFFFFE0A0u))}});
    t.push_back({"PARTICLE_SMOKE", {DrawSmoke(56, 0, 501u), DrawSmoke(56, 1, 502u), DrawSmoke(64, 2, 503u)}});
    t.push_back({"PARTICLE_SPLINTER", {DrawSplinter(0), DrawSplinter(1), DrawSplinter(2)}});
    t.push_back({"PARTICLE_SHOCKWAVE", {DrawShockRing(128)}});
    t.push_back({"PARTICLE_LOCK_SHARD", Shards(4, 24, 0xFF9AA0AAu, 801u, 0.35f)});
    t.push_back({"PARTICLE_SWIRL", {DrawSwirl(96)}});
    t.push_back({"PARTICLE_FLASH", {DrawFlashCore(96)}});
    t.push_back({"PARTICLE_RAYS", {DrawRays(128, 12)}});
    t.push_back({"PARTICLE_BUBBLE", {DrawBubble(32)}});
    t.push_back({"PARTICLE_STAR", {DrawGoldStar(32)}});
    t.push_back({"PARTICLE_LIGHT", {DrawStreak(16, 64), DrawLightShaft(32, 128), DrawSoftDot(48, C(0xFFFFF0C8u)),
                                    DrawGlint(40, 4, 0.1f, kPi / 4), DrawFlame(32)}});
    t.push_back({"PARTICLE_ICE_SHARD", Shards(4, 24, 0xFFBFE6FFu, 1501u, 0.5f)});
    {
        // A removed piece flies off as itself: step = the piece's kind, the ten colours and the joker.
        ParticleAnim pieces{"PARTICLE_FLY_OFF", {}};
        std::array<Rgba, kPieceKinds> colours{};
        for (int kind = 0; kind < kPieceKinds; ++kind) {
            pieces.steps.push_back(PaintPiece(kind));
            colours[static_cast<size_t>(kind)] = C(PieceColour(kind));
        }
        pieces.steps.push_back(DrawJokerFlyOff(colours));
        t.push_back(std::move(pieces));
    }
    t.push_back({"PARTICLE_CRATE_PIECE", {DrawPlank(0), DrawPlank(1), DrawPlank(2)}});
    t.push_back({"PARTICLE_DROPLET", {DrawDroplet(16)}});
    t.push_back({"PARTICLE_RING_FLASH", {DrawRingFlash(96, 1.0f), DrawRingFlash(96, 0.45f)}});
    t.push_back({"PARTICLE_PETAL", {DrawPetal(20, C(0xFFFF9EC8u))}});
    t.push_back({"PARTICLE_HALO", {DrawGlow(96, C(0xFFBFD8FFu))}});
    t.push_back({"PARTICLE_GLITTER", {DrawGlint(24, 6, 0.35f, 0.0f)}});
    // Steps 0 and 1 puff from embers as they burn away, 2..5 are the leaves the chapter
    // backgrounds let fall, 6 and 7 the glowing drops that fall from embers at rest.
    t.push_back({"PARTICLE_LEAF_EMBER", {DrawEmberFlare(40, 0.3f), DrawEmberFlare(40, -0.4f),
                                         DrawLeaf(28, C(0xFFE07A2Au), 0.3f), DrawLeaf(28, C(0xFFC83A2Au), -0.4f),
                                         DrawLeaf(28, C(0xFFD8A43Au), 0.8f), DrawLeaf(28, C(0xFFA86A30u), -0.7f),
                                         DrawEmberDrip(20, 0.3f), DrawEmberDrip(20, 0.6f)}});
    {
        // Coins spin for as long as they live, so this one loops.
        ParticleAnim coin{"PARTICLE_COIN", {}, 8, kBsxLoop};
        for (int phase = 0; phase < 4; ++phase) coin.steps.push_back(DrawCoin(24, phase, 4));
        t.push_back(std::move(coin));
    }
    t.push_back({"PARTICLE_DRIFT", {DrawPetal(18, C(0xFFFFE4F0u)), DrawSoftDot(14, C(0xFFFFE8A8u))}});
    t.push_back({"PARTICLE_CLAY_SHARD", Shards(4, 26, 0xFFA8744Au, 2601u, 0.15f)});
    {
        ParticleAnim tiles{"PARTICLE_TILE_SHARD", Shards(4, 22, 0xFF7A8AA0u, 2701u, 0.25f)};
        for (Canvas& c : Shards(4, 22, 0xFF8C8C88u, 2711u, 0.15f)) tiles.steps.push_back(std::move(c));
        for (Canvas& c : Shards(4, 22, 0xFFD8B070u, 2721u, 0.3f)) tiles.steps.push_back(std::move(c));
        t.push_back(std::move(tiles));
    }
    {
        // Played from a random step and not looped: a piece that starts late simply ends sooner.
        constexpr int kDebrisSteps = 12;
        ParticleAnim debris{"PARTICLE_DEBRIS", {}};
        for (int i = 0; i < kDebrisSteps; ++i)
            debris.steps.push_back(DrawDebris(32, static_cast<float>(i) / (kDebrisSteps - 1), 2801u));
        t.push_back(std::move(debris));
    }
    t.push_back({"PARTICLE_EMBER", {DrawSoftDot(12, C(0xFFFF8A30u)), DrawSoftDot(12, C(0xFFFFD860u))}});
    t.push_back({"PARTICLE_SNOW", {DrawSnowflake(24, 0), DrawSnowflake(24, 1), DrawSnowflake(24, 2)}});
    t.push_back({"PARTICLE_BLOSSOM", {DrawPetal(22, C(0xFFFFB0D0u)), DrawPetal(22, C(0xFFFFF8F8u)),
                                      DrawPetal(22, C(0xFFFFF0B0u))}});
    return t;
}

} // namespace

bool WriteParticles(const fs::path& programFolder) {
    const std::vector<ParticleAnim> table = ParticleTable();
    BsxWriter bsx;
    bsx.ExpectAnimations(kParticleAnimNames);
    const int image0 = bsx.AddSheet("particles0.png", kImage0Size, kImage0Size);
    bsx.AddModuleAt(image0, 0, 0, DrawTrailBand(kImage0Size, kBandHeight));

    // Fill image 0 below the band first, in table order; what does not fit goes to image 1.
    std::vector<const Canvas*> pictures;
    for (const ParticleAnim& anim : table)
        for (const Canvas& step : anim.steps) pictures.push_back(&step);
    std::vector<int> onImage0;
    std::vector<PackRect> placed;
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::vector<PackRect> trial;
        for (int k : onImage0) trial.push_back(PackRect{pictures[k]->Width(), pictures[k]->Height()});
        trial.push_back(PackRect{pictures[i]->Width(), pictures[i]->Height()});
        int w = 0, h = 0;
        if (PackSheet(trial, kSheetGutter, kImage0Size, kImage0Size - kArtTop, w, h)) {
            onImage0.push_back(static_cast<int>(i));
            placed = std::move(trial);
        }
    }
    std::vector<int> modules(pictures.size(), -1);
    for (size_t k = 0; k < onImage0.size(); ++k)
        modules[onImage0[k]] = bsx.AddModuleAt(image0, placed[k].x, placed[k].y + kArtTop, *pictures[onImage0[k]]);
    int image1 = -1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (modules[i] >= 0) continue;
        if (image1 < 0) image1 = bsx.AddSheet("particles1.png");
        modules[i] = bsx.AddModule(image1, *pictures[i]);
    }

    // Every frame is centred on its anchor, since particles turn and scale about their position.
    size_t picture = 0;
    for (const ParticleAnim& anim : table) {
        std::vector<int> steps;
        for (const Canvas& step : anim.steps) {
            const int w = step.Width(), h = step.Height();
            const int fm = bsx.AddFrameModule(modules[picture++], -w / 2, -h / 2);
            const int frame = bsx.AddFrame({fm}, BsxWriter::Box{-w / 2, -h / 2, w, h});
            steps.push_back(bsx.AddAnimationFrame(frame, anim.duration));
        }
        bsx.AddAnimation(anim.id, steps, anim.flags);
    }

    std::string error;
    if (!bsx.Write(programFolder / "Data" / "particles.bsx", error)) {
        std::fprintf(stderr, "datakit: particles.bsx: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace datakit
