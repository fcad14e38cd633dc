#pragma once
// The things painted into a scene's background picture, found in the picture itself: the
// patches of colour that are neither its wall nor its floor. Wall and floor are the
// colours along the picture's top and bottom edges (the wall's stripes or bricks, the
// floor's boards) and those at both ends of each row (a floor shaded from top to bottom).
// A window, a rug or a table painted on them stands out as a patch of its own, however
// wide it is; a patch a player sees is one a click on it should answer.

#include <vector>

#include "engine/assets/image_file.h"
#include "engine/math/rect.h"

namespace painted_patches {

// A patch: the sample points on it (in the picture's coordinates) and their box.
struct TPatch {
  std::vector<TPoint> points;
  TRect box;
};

// The patches of the part of the picture at `source`, sampled every `step` pixels down to
// the row `bottom` (exclusive), coordinates relative to the source's top-left corner. A
// patch of fewer than two samples is anti-aliasing on an edge, not a thing.
std::vector<TPatch> FindPaintedPatches(const TImage& picture, const TRect& source, int bottom, int step);

}  // namespace painted_patches
