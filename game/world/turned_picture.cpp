/*
 * Turns single points by whole degrees and, from the turned corners of a picture, finds the box it
 * covers around its pivot.
 */
#include "game/world/turned_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"

TVec2 TurnedAbout(const TVec2& point, const TVec2& origin, int32_t degrees) {
  const float dx = point.x - origin.x, dy = point.y - origin.y;
  const float theta = static_cast<float>(degrees) * kRadiansPerDegree;
  const float c = std::cos(theta), s = std::sin(theta);
  return TVec2(origin.x + dx * c + dy * s, origin.y + dy * c - dx * s);
}

TTurnedExtent TurnedPictureExtent(float width, float height, const TVec2& pivot, int32_t degrees) {
  TTurnedExtent extent;
  // The first corner seeds the bounds, so their zero defaults do not count when the pivot lies
  // outside the picture. A 100 x 50 picture with pivot (0, 0) at 90 degrees gives x from about 0
  // to 50 and y from about -100 to 0.
  bool first = true;
  for (float x : {-pivot.x, width - pivot.x})
    for (float y : {-pivot.y, height - pivot.y}) {
      const TVec2 corner = TurnedAbout(TVec2(x, y), TVec2(0.0f, 0.0f), degrees);
      extent.minX = first ? corner.x : std::min(extent.minX, corner.x);
      extent.maxX = first ? corner.x : std::max(extent.maxX, corner.x);
      extent.minY = first ? corner.y : std::min(extent.minY, corner.y);
      extent.maxY = first ? corner.y : std::max(extent.maxY, corner.y);
      first = false;
    }
  return extent;
}
