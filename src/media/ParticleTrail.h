// Ribbon trails: the glowing bands that follow a moving point. A trail is a short history of
// points that fades from the head to the tail; the geometry of one trail is built here as a pure
// function so it can be checked without a device.
#pragma once
#include <array>
#include <cstdint>
#include "platform/GfxDevice.h"

constexpr int TRAIL_COUNT = 30;
constexpr int TRAIL_POINTS = 15;
// Two points per segment plus the one after for the joint direction, so 15 points carry 13.
constexpr int TRAIL_MAX_SEGMENTS = 13;
constexpr int TRAIL_MAX_VERTICES = TRAIL_MAX_SEGMENTS * 6;
constexpr int TRAIL_COLUMNS = 16;
// A fresh trail's points are "not yet shown", which is below the 0 a faded point reaches.
constexpr float TRAIL_UNSHOWN_ALPHA = -0.01f;
constexpr float TRAIL_V_HEAD = 0.001f;
constexpr float TRAIL_V_TAIL = 0.249f;

struct ParticleTrail {
    int active = 0;
    std::array<plat::Vec2, TRAIL_POINTS> points{};   // 0 is the head
    std::array<float, TRAIL_POINTS> alphas{};
    float width = 0.0f;                              // half width in pixels
    float segmentTimer = 0.0f;                       // 1 when a segment starts
    float speed = 0.0f;                              // segments per second
    float fadeRate = 0.0f;                           // alpha each point gives up per second
    float column = 0.0f;                             // texture column 0..15

    // The points keep their values: only what decides whether and how the trail is drawn is cleared.
    void Reset();
};

using TrailVertices = std::array<plat::ScreenVertex, TRAIL_MAX_VERTICES>;

// Fills the triangle list of one trail in screen pixels and returns the number of triangles
// (2 per segment, 0 when nothing is shown).
int BuildTrailTriangles(const ParticleTrail& trail, TrailVertices& out);
