// The pictures of the game's start-up, drawn by code: the title card, the story card, the
// maker's card and the loading scene with the strip that holds its progress bar.
#pragma once
#include "paint/Canvas.h"

namespace datakit {

constexpr int kSplashWidth = 1024, kSplashHeight = 768;
constexpr int kMakerSize = 512;
constexpr int kLoadingWidth = 1024, kLoadingHeight = 800;
// The bar art below the screen rows of the loading picture, cut from the left as it grows.
constexpr int kBarLeft = 4, kBarTop = 777, kBarWidth = 283, kBarHeight = 15;
// Where the loading screen draws that bar.
constexpr int kBarScreenX = 370, kBarScreenY = 742;

// Each returns false (after printing why) only when its lettering cannot be rendered.
bool DrawTitleCard(Canvas& out);      // 1024 x 768, opaque
bool DrawStoryCard(Canvas& out);      // 1024 x 768, opaque
bool DrawMakerCard(Canvas& out);      // 512 x 512, opaque, black at its rim
bool DrawLoadingScene(Canvas& out);   // 1024 x 800: the screen, then the transparent bar strip

} // namespace datakit
