#pragma once
// The sway of a cell tree: its grid bends sideways, most at the top row and not at all
// at the bottom, with a random amplitude drawn afresh at each full swing; leaves ride on
// grid points and rock with the tree's phase.

#include <cstdint>
#include <vector>

#include "anim/core/handle.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"

class TCellSprite;

// A leaf riding on the tree: its position handle (a vector handle) follows a grid point,
// its angle handle (a float handle, optional) follows the tree's phase.
struct TLeafRecord {
  CVectorHandle* position = nullptr;
  CFloatHandle* angleHandle = nullptr;
  // The models the two handles belong to: a leaf model removed from the animator left
  // the tree writing into a freed handle. The handles' own watchers would not do: a
  // function that takes a handle over lets go of them, and the leaf would stop swaying
  // for good.
  TSafePointer<CHandle*> positionOwner;
  TSafePointer<CHandle*> angleOwner;
  int32_t row = 0;
  int32_t column = 0;
  TVec2 offset;
  float angle = 0;
};

class TTreeSway {
 public:
  // Largest amplitude; the first swing takes a random amplitude between half and all of it.
  void Begin(float largestAmplitude);
  // Advances the phase by dt seconds and bends the grid; nothing for dt <= 0.
  void Step(float dt, TCellSprite& grid);
  // Rides the leaf on the grid point nearest to its handle's position and appends it;
  // the points are compared where they stand with the grid centred on origin (the
  // tree's position): compared in their own space, the leaves caught a corner point
  // that does not sway. A leaf without a vector handle is dropped.
  void AttachLeaf(TLeafRecord leaf, TCellSprite& grid, const TVec2& origin);
  // Puts every leaf on its point and gives it the phase.
  void ApplyLeaves(TCellSprite& grid);

  float ampl = 0;       // largest amplitude, pixels
  float amplitude = 0;  // amplitude of the present swing
  float speed = 2.0f;   // radians per second
  float arg = 0;        // phase, radians
  std::vector<TLeafRecord> leaves;

 private:
  void ApplyLeaf(TLeafRecord& leaf, TCellSprite& grid);
};
