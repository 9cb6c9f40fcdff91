// One animated object of the screen object: a jittering or orbiting part of a chapter
// background, or a found item flying to the tray of the hidden-object game.
#pragma once
#include "media/SpriteInstance.h"
#include "platform/GfxMath.h"

enum : int {
    BO_FOUND_ITEM = 0,
    BO_JITTER = 1,
    BO_ORBIT = 3,
};

// A new object has every number 0 and a default sprite; its creator fills in the rest.
class CBackObject {
public:
    int type = BO_FOUND_ITEM;
    plat::Vec2 position;     // where it is drawn (its anchor, screen pixels)
    plat::Vec2 offset;       // jitter: current offset; orbit: amplitudes in x and y
    plat::Vec2 start;        // orbit: centre of the motion; found item: start of the flight
    plat::Vec2 end;          // found item: end of the flight
    SpriteInstance sprite;
    float timer = 0.0f;      // jitter: time to the next offset; orbit: phase; found item: flight time
    int range = 0;           // jitter: largest offset in pixels
    float speed = 0.0f;      // jitter: period; orbit: radians per second; found item: flight duration
};
