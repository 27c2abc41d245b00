// The Reversi disc, painted at any size: used by the board discs, the small discs of the side panel,
// the emblem and the title picture.
#pragma once

#include "canvas.h"

namespace pictures {

// The material of one face of a disc.
struct DiscLook {
  Colour body;     // the face's own colour under full light
  float gloss;     // strength of the broad soft sheen on the upper-left of the face
  float specular;  // strength of the sharp highlight on the lit rim
};

DiscLook WhiteLook();
DiscLook BlackLook();

// Where a disc lies: the centre of its face and its radius, in canvas pixels.
struct DiscPlace {
  float cx;
  float cy;
  float radius;
};

// Paints the soft shadow that the disc casts on the surface beneath it (down and to the right).
void PaintDiscShadow(Canvas& canvas, const DiscPlace& place, float strength);

// Paints the disc itself: a rounded rim lit from the upper left, a flat face and a soft sheen.
void PaintDisc(Canvas& canvas, const DiscPlace& place, const DiscLook& look);

// Paints the four discs of the starting position on the 2x2 cells of side `pitch` centred on (cx, cy):
// white on the top-left and bottom-right cells, black on the other two.
void PaintStartingDiscs(Canvas& canvas, float cx, float cy, float pitch, float radius);

}  // namespace pictures
