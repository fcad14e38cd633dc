#pragma once
// The turn of a picture by whole degrees about its pivot, as the rotatable pieces turn
// theirs: one formula for where they are drawn, hit and kept in view.

#include <cstdint>

#include "engine/math/vec.h"

// The point turned about the origin by the degrees: with d = point - origin, the origin
// plus (d.x cos + d.y sin, d.y cos - d.x sin). On the screen (y pointing down) a positive
// angle turns anticlockwise, as a turned picture is drawn; in y-up coordinates the same
// call turns clockwise, which takes a screen point back onto the picture.
TVec2 TurnedAbout(const TVec2& point, const TVec2& origin, int32_t degrees);

// How far the corners of a width x height picture turned by the degrees about its pivot
// (picture coordinates) reach from the pivot on the screen.
struct TTurnedExtent {
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
};
TTurnedExtent TurnedPictureExtent(float width, float height, const TVec2& pivot, int32_t degrees);
