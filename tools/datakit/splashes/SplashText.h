// Lettering for the start-up pictures: a line of text rendered with FreeType at display size,
// then dressed (gradient fill, outline, soft shadow) and placed on a picture.
#pragma once
#include <string>
#include "paint/Canvas.h"

namespace datakit {

struct Lettering {
    const char* faceFile = "DejaVuSerif-Bold.ttf";   // a file of the DejaVu family
    int pixelSize = 48;
    int tracking = 0;                  // extra pixels between letters
    Brush fill = Brush::Solid(Rgba{1, 1, 1, 1});     // in the text's own pixels (0,0 = its top-left)
    int outline = 0;                   // pixels; 0: none
    Rgba outlineColour{0, 0, 0, 1};
    int shadowDX = 0, shadowDY = 0, shadowBlur = 0;
    Rgba shadowColour{0, 0, 0, 0};     // alpha 0: no shadow
    int glow = 0;                      // blur radius of a halo around the letters; 0: none
    Rgba glowColour{1, 1, 1, 0};
};

// The text as a canvas of its own with room for its effects. False (with the reason printed)
// when the face cannot be opened.
bool RenderLettering(const std::string& utf8, const Lettering& style, Canvas& out);

// Renders the text and draws it centred on cx with its top at y; false when it could not.
bool DrawLetteringCentred(Canvas& target, const std::string& utf8, const Lettering& style, int cx, int y);

} // namespace datakit
