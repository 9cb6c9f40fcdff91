// The game states and the screen transitions between them: leaving and entering a state, the
// two-half transition that changes the state at its midpoint, and the capture of the last frame
// that two of the transitions show.
#pragma once
#include <cstdint>
#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "base/GameStateRequests.h"

// Progress per second of a transition type in half 0 or 1; 0 for a type that does not exist.
float TransitionSpeed(int type, int phase);
// The alpha byte of the running half: rising in the first, falling in the second.
uint32_t TransitionAlphaByte(int phase, float progress);

void UpdateTransition(float dt);
void RenderTransition(plat::Device* device);

// Copies the last drawn frame, halved, into the capture texture; 0 or a failure.
HRESULT saveBackBuffer();
// The same from a given device (saveBackBuffer uses the framework's).
HRESULT CaptureFrame(plat::Device* device);

// g_fullScreenQuad in one colour, untextured, over the whole screen (fades and the pause).
void DrawFullScreenQuad(plat::Device* device, uint32_t argb);
