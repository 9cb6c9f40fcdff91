// The easing curve, evaluated as the y of the Hermite curve from (0,0) to (1,1) with tangents
// (1,0), term by term, so it rounds as the curve evaluation does.
#include "base/Ease.h"

float Ease(float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h1 = 2.0f * t3 - 3.0f * t2 + 1.0f;   // weight of the start point (y 0)
    const float h2 = t3 - 2.0f * t2 + t;             // start tangent (y 0)
    const float h3 = -2.0f * t3 + 3.0f * t2;         // end point (y 1)
    const float h4 = t3 - t2;                        // end tangent (y 0)
    return h1 * 0.0f + h2 * 0.0f + h3 * 1.0f + h4 * 0.0f;
}
