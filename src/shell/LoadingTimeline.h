// The loading state's timeline: while the loading picture is shown, a timer running at five
// times real time loads the game's data, the sounds and the cursor setting at its marks, then
// asks for the main menu; and the bar that grows with it.
#pragma once
#include <array>
#include <cstdint>
#include "platform/GfxDevice.h"
#include "base/LoadedAssets.h"

// Sub-states of the loading state (g_subState).
enum : int { LOADING_WAIT_PICTURE = 0, LOADING_RUNNING = 1, LOADING_DONE = 2, LOADING_IDLE = 3 };

constexpr float LOADING_TIMER_SPEED = 5.0f;
constexpr float LOADING_TIMER_END = 6.0f;
constexpr int LOADING_BAR_WIDTH = 283;

// Marks as bits of LoadingMarksCrossed.
enum : unsigned { LOADING_MARK_DATA = 1, LOADING_MARK_SOUNDS = 2, LOADING_MARK_CURSOR = 4 };

extern float g_loadingTimer;

// The marks m with previous < m <= now, as LOADING_MARK_ bits.
unsigned LoadingMarksCrossed(float previous, float now);
// Source rectangle of the bar in the loading picture for a timer value (width 0 .. 283).
plat::RectI LoadingBarSource(float timer);

// One frame of the timeline (game state 3, after the loading screen's own update).
void UpdateLoadingTimeline(float dt);
// The bar over the loading screen, once the timeline runs.
void RenderLoadingBar();

// The work of each mark, in the order they fall.
void LoadGameData();      // fonts, particles, interfaces, book textures and meshes, high scores
void LoadGameSounds();    // the sound list and the two group volumes
void ApplyCursorSetting();
// The ten rows players find before anyone has scored: names from strings 135 to 144.
void FillDefaultHighScores();
