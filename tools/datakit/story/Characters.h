// The three speakers of the story as full figures, the same on every page they appear on (and
// matching their portraits in the dialogs): the old librarian in his violet robe and starred hat
// with a white beard and spectacles, the young traveller in a green hooded cloak with red-brown
// hair, and the brown owl with golden eyes. Each figure takes the scene's light.
#pragma once
#include "paint/Canvas.h"
#include "paint/Light.h"

namespace datakit {

enum class Mood { Calm, Smile, Tired, Surprised, Worried };

// What the hands do.
enum class Pose {
    Stand,     // hands folded in front
    Read,      // an open book held in both hands
    Point,     // one arm raised towards the side the figure faces
    Offer,     // both hands held out with a closed book
    Reach,     // both hands held out, empty
};

struct Figure {
    float x = 0, foot = 0;     // standing on (x, foot)
    float height = 300;        // from foot to the top of the head (the librarian's hat adds to it)
    bool facingRight = true;
    Mood mood = Mood::Calm;
    Pose pose = Pose::Stand;
};

void PaintLibrarian(Canvas& art, const Figure& f, const Light& light);
void PaintTraveller(Canvas& art, const Figure& f, const Light& light);
// The owl perched (feet at (x, foot)) or, when `flying`, gliding with its wings spread and its
// body centred on (x, foot - height / 2).
void PaintOwl(Canvas& art, const Figure& f, bool flying, const Light& light);

} // namespace datakit
