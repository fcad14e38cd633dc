#pragma once
// A game tutorial of one day of a level, as the cooking-day screen runs it; the orders
// loader registers one per day tile that has a tutorial.

class IDayTutorial {
 public:
  virtual ~IDayTutorial() = default;
  // Runs the tutorial's current stage for one frame of the day.
  virtual void Update() = 0;
};
