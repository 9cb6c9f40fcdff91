// The two callbacks the framework runs every turn of its loop: the frame update and the frame
// render, around whatever the game state draws.
#pragma once
#include "platform/GfxDevice.h"

constexpr float MAX_FRAME_TIME = 0.04f;

// A frame time above MAX_FRAME_TIME, negative or not a number becomes MAX_FRAME_TIME, so after
// a stall the game runs slower instead of jumping; 0 stays 0.
float ClampFrameTime(float dt);

void OnFrameMove(plat::Device* device, double time, float dt);
void OnFrameRender(plat::Device* device, double time, float dt);
