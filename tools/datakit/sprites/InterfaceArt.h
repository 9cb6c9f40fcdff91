// The painted pieces of the interface collection that are pictures rather than frames: the
// speakers' portraits, the hint marks, the stars, the cursor and the hint arrow.
#pragma once
#include "paint/Canvas.h"

namespace datakit::uiart {

Canvas Portrait(int speaker);          // 0 the librarian, 1 the traveller, 2 the owl
Canvas HintHand(bool moving);          // a pointing glove, its fingertip at the top left
Canvas HintTarget();                   // a gold ring around the spot to click
Canvas HintSwapArrow();                // a two-headed arrow, left to right
Canvas HintChainArrow();               // a curved arrow
Canvas StarIcon(bool filled);
Canvas Cursor();                       // tip at (1, 1)
Canvas HintArrow();                    // points left; its tip at the middle of the left edge
Canvas SideMarker(bool bright);

} // namespace datakit::uiart
