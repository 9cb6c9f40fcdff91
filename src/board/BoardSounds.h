// How the board plays a sound "once": only when it is not playing already.
#pragma once
#include "media/SoundManager.h"

inline void PlayOnce(int sound) {
    if (!g_pSoundManager.IsPlaying(sound)) g_pSoundManager.Play(sound, 0);
}
