// The land of one chapter under its sky.
#include "backgrounds/Landscape.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "paint/KitRandom.h"
#include "paint/Scenery.h"

namespace datakit {
namespace {
// Paints from back to front: sky, stars and light first, then ridges that each cover part of what
// lies behind, so the order of calls is the order of depth. Sizes are fractions of the canvas or
// of the requested height, which lets the same code serve a full screen and a small panel. Random
// choices come from the seed or generator passed along, so equal arguments repeat the picture.
// Trees and clouds are separate helpers that callers add on top.
constexpr float kPi = std::numbers::pi_v<float>;
Rgba C(uint32_t argb) { return FromArgb(argb); }
} // namespace

void PaintLandscape(Canvas& art, int chapter, float horizon, uint32_t seed) {
    // The chapter counts from 0 and is not checked, so it must be a valid index of kChapters.
    const palette::Chapter& p = palette::kChapters[static_cast<size_t>(chapter)];
    const float w = static_cast<float>(art.Width()), h = static_cast<float>(art.Height());
    // Everything below hangs on this line: a height of 768 with a horizon of 0.6 puts the ground
    // at about 461.
    const float ground = h * horizon;
    KitRandom rng(seed);
    art.Fill(Rect(0, 0, w, h), Brush::Linear(0, 0, 0, ground, {ColorStop{0, C(p.skyTop)}, ColorStop{0.65f, Mix(C(p.skyTop), C(p.skyLow), 0.55f)},
                                                              ColorStop{1, C(p.skyLow)}}));
    art.Noise(Rect(0, 0, w, h), seed ^ 0x51u, w / 9.0f, 0.035f);
    // Stars fade out towards the horizon; the bright chapters keep only a few.
    const bool dark = chapter == 0 || chapter == 1 || chapter == 5 || chapter == 6;
    // The count grows with the area: 1024 x 768 gives 141 stars in a dark chapter and 31 in a
    // bright one.
    Stars(art, rng, static_cast<int>((dark ? 0.00018f : 0.00004f) * w * h), w, ground * 0.7f);
    // The remainder steps the light through 0.22, 0.31, 0.40 and 0.49 of the width, so chapter 4
    // has it where chapter 0 does.
    const float lx = w * (0.22f + 0.09f * static_cast<float>(chapter % 4)), ly = ground * 0.34f;
    const float lr = h * 0.055f;
    // The last argument follows the radius but never drops below 4: a height of 768 gives 42, a
    // height of 60 would give 3 and is raised to 4.
    SoftLight(art, lx, ly, lr * 5, lr * 3.5f, WithAlpha(C(p.light), 0.22f), std::max(4, static_cast<int>(lr)));
    art.Glow(Circle(lx, ly, lr), lr * 1.6f, WithAlpha(C(p.light), 0.5f));
    art.Fill(Circle(lx, ly, lr), Brush::Radial(lx - lr * 0.3f, ly - lr * 0.3f, lr * 1.4f, C(0xFFFFFFFFu), C(p.light)));

    const Rgba far = C(p.far), mid = C(p.mid), nearC = C(p.near);
    // The far ridge lies highest, and the next two start lower and are painted over it. Their
    // random phases come from the same generator that was handed to Stars, so the order of these
    // calls is part of the result.
    art.Fill(Hills(ground - h * 0.06f, h * 0.05f, w * 0.55f, rng.Uniform(0, 2 * kPi), w, h),
             Brush::Linear(0, ground - h * 0.12f, Mix(far, C(p.skyLow), 0.35f), 0, ground + h * 0.1f, far));
    art.Fill(Hills(ground + h * 0.05f, h * 0.045f, w * 0.42f, rng.Uniform(0, 2 * kPi), w, h),
             Brush::Linear(0, ground, Lighter(mid, 0.12f), 0, h, Darker(mid, 0.3f)));
    art.Fill(Hills(ground + h * 0.17f, h * 0.04f, w * 0.33f, rng.Uniform(0, 2 * kPi), w, h),
             Brush::Linear(0, ground + h * 0.12f, nearC, 0, h, Darker(nearC, 0.45f)));
    art.Noise(Rect(0, ground, w, h - ground), seed ^ 0xA7u, w / 60.0f, 0.05f);
}

// Stacks three triangles on a trunk, narrow to wide from the top down. For h 200 the top one spans
// 200 to 78 above the foot and reaches 26 to each side, the lowest spans 112 to 30 and reaches 48.
// The trunk is 40 high, so its upper end is hidden.
void Pine(Canvas& art, float x, float y, float h, const Rgba& colour) {
    const float half = h * 0.22f;
    art.Fill(Rect(x - h * 0.03f, y - h * 0.2f, h * 0.06f, h * 0.2f), Brush::Solid(Darker(colour, 0.3f)));
    for (int tier = 0; tier < 3; ++tier) {
        const float top = y - h + tier * h * 0.22f, bottom = y - h * 0.15f - (2 - tier) * h * 0.12f;
        const float spread = half * (0.6f + 0.25f * tier);
        art.Fill(Polygon({{x, top}, {x + spread, bottom}, {x - spread, bottom}}),
                 Brush::Linear(x - spread, top, Lighter(colour, 0.12f), x + spread, bottom, Darker(colour, 0.25f)));
    }
}

void LeafTree(Canvas& art, float x, float y, float h, const Rgba& trunk, const Rgba& crown, uint32_t seed) {
    // A generator of its own makes the crown depend on the seed alone, without disturbing the
    // caller's random sequence.
    KitRandom rng(seed);
    art.Fill(Capsule(x, y, x + h * 0.02f, y - h * 0.55f, h * 0.035f), Brush::Solid(trunk));
    const float r = h * 0.26f;
    for (int i = 0; i < 6; ++i) {
        const float cx = x + rng.Uniform(-r, r), cy = y - h * 0.62f + rng.Uniform(-r * 0.7f, r * 0.5f);
        const float rr = r * rng.Uniform(0.55f, 0.85f);
        art.Fill(Circle(cx, cy, rr), Brush::Radial(cx - rr * 0.4f, cy - rr * 0.5f, rr * 1.5f, Lighter(crown, 0.25f), Darker(crown, 0.3f)));
    }
}

void Cloud(Canvas& art, float cx, float cy, float w, float h, const Rgba& colour, uint32_t seed) {
    KitRandom rng(seed);
    const int blur = std::max(2, static_cast<int>(h * 0.12f));
    const int margin = 3 * blur;
    // The puffs are blurred on a canvas of their own, so the picture underneath stays sharp. The
    // margin leaves room for the soft edge: 240 x 90 gives a blur of 10, a margin of 30 and a
    // canvas of 300 x 150.
    Canvas puff(static_cast<int>(w) + 2 * margin, static_cast<int>(h) + 2 * margin);
    for (int i = 0; i < 7; ++i) {
        const float px = margin + w * rng.Uniform(0.2f, 0.8f), py = margin + h * rng.Uniform(0.45f, 0.65f);
        puff.Fill(Ellipse(px, py, w * rng.Uniform(0.15f, 0.28f), h * rng.Uniform(0.22f, 0.38f)), Brush::Solid(colour));
    }
    puff.BoxBlur(blur);
    // Taking the margin off again keeps the cloud centred: that 240 x 90 cloud at (300, 470) is
    // drawn from (150, 395).
    art.Draw(puff, static_cast<int>(cx - w / 2) - margin, static_cast<int>(cy - h / 2) - margin);
}

} // namespace datakit
