// The credits (game state 7): a 22-second loop of floating texts over a rising glow, until the
// player clicks back to the main menu.
#pragma once
#include <cstdint>

constexpr float CREDITS_LOOP_SECONDS = 22.0f;

extern float g_creditsTimer;

// Advances the credits clock, wrapping to 0 at 22 s; returns the clock before the step.
float AdvanceCreditsClock(float dt);
// Bit k set when text group k (marks 0.5, 4.5, 8.5, 12.5, 16.5 s) falls in previous < mark <= clock.
unsigned CreditsMarksCrossed(float previous, float clock);
// The two glow particles of one 400 ms beat.
void AddCreditsParticles();

void UpdateCredits(float dt, double time);
void RenderCredits(double time);
