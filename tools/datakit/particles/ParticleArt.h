// The pictures of the particle sprites: sparks, glows, stars, smoke, splinters, debris and the
// trail band sheet. Most are white or pale so the colour a particle is given tints them.
#pragma once
#include <array>
#include "paint/Canvas.h"

namespace datakit::particles {

constexpr int kBandColumns = 16;

// The ribbon band: kBandColumns equal columns across, each a cross-section of a glowing band
// (u across the ribbon, v along it, seamless from top to bottom).
Canvas DrawTrailBand(int width, int height);

Canvas DrawSoftDot(int size, const Rgba& colour);               // round, fading to the edge
Canvas DrawGlint(int size, int points, float sharpness, float turn);   // white star of light
Canvas DrawSpark(int size, int kind);                           // white sparks: 0 round, 1 glint, 2 soft glow, 3 mote
Canvas DrawStreak(int width, int height);                       // soft vertical line of light
Canvas DrawGlow(int size, const Rgba& inner);                   // wide halo
Canvas DrawFlashCore(int size);                                 // hot white centre with a halo
Canvas DrawRays(int size, int rays);                            // starburst of tapered rays
Canvas DrawShockRing(int size);
Canvas DrawRingFlash(int size, float strength);
Canvas DrawSwirl(int size);
Canvas DrawSmoke(int size, int kind, uint32_t seed);            // 0 fire puff, 1 smoke, 2 dust
Canvas DrawSplinter(int kind);                                  // 0, 1 long splinters, 2 a chip
Canvas DrawShard(int size, const Rgba& colour, uint32_t seed, float gloss);   // a broken piece
Canvas DrawPlank(int kind);                                     // crate pieces
// The joker flying off the board: its ring of the ten piece colours round a pearl, 64 x 64.
Canvas DrawJokerFlyOff(const std::array<Rgba, 10>& colours);
Canvas DrawEmberFlare(int size, float turn);                    // a puff of flame from the embers
Canvas DrawEmberDrip(int size, float length);                   // a glowing drop falling from them
Canvas DrawLightShaft(int width, int height);
Canvas DrawFlame(int size);
Canvas DrawLeaf(int size, const Rgba& colour, float curl);
Canvas DrawPetal(int size, const Rgba& colour);
Canvas DrawCoin(int size, int phase, int phases);
Canvas DrawSnowflake(int size, int kind);
Canvas DrawBubble(int size);
Canvas DrawDroplet(int size);
Canvas DrawGoldStar(int size);
// One step of the explosion debris: a glowing chunk that cools into smoke as t goes 0..1.
Canvas DrawDebris(int size, float t, uint32_t seed);

} // namespace datakit::particles
