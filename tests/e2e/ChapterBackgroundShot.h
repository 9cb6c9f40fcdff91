// A chapter's background shown as a level shows it: what the board does, the background state
// with its chapter and the particles advanced each frame.
#pragma once
#include <cstdint>
#include "media/ParticleManager.h"
#include "screens/Back.h"

namespace e2e {

// Called every turn with the turns since the chapter's background was asked for (from 1): true
// on the turn it has run long enough for its particles to fill in, when it is worth keeping.
inline bool ChapterBackgroundReady(uint64_t waited, int chapter) {
    if (waited == 1) {
        g_particleManager.RemoveAll();
        g_back.ChangeState(BACK_GAME_BACKGROUND, chapter, 0);
    }
    g_particleManager.Update(1.0f / 30.0f);
    return waited == 150;
}

} // namespace e2e
