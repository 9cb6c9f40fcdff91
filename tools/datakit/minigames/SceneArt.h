// The pictures of the mini-games: one scene per chapter (the screen's 1024 x 768, on a sheet of
// 1024 x 1024) with the hidden objects painted into it, and where those objects are.
#pragma once
#include <vector>
#include "base/content/LevelCounts.h"
#include "paint/BsxWriter.h"
#include "paint/Canvas.h"

namespace datakit {

constexpr int kSceneSize = 1024;
constexpr int kSceneChapters = CHAPTER_COUNT;
constexpr int kHiddenObjects = 24;   // in every scene

// The hidden objects of a chapter's scene, in screen pixels: 24, each resting on one of the
// scene's surfaces, at least 64 px from the picture's edges, above y 560 and 128 px apart.
std::vector<BsxWriter::Point> HiddenObjectPoints(int chapter);

// The chapter's scene, 1024 x 768, with an object painted on every point.
Canvas PaintScene(int chapter);

} // namespace datakit
