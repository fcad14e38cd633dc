#pragma once
// The swimming and walking speed of the aquarium's fish and crab: they speed up toward
// the top speed while the target is farther than the brake distance, then slow with the
// square root of the share of the brake distance that is left.

#include <cmath>

struct TAquariumSpeed {
  double maxSpeed = 100.0;
  double speed = 0.0;
  double brakeSpeed = 0.0;  // the speed when braking began; 0 until then
  double accel = 30.0;

  // d: the distance to the target; b: the brake distance.
  void Step(double d, double b, double dt) {
    if (d > b) {
      speed = speed < maxSpeed ? speed + accel * dt : maxSpeed;
      return;
    }
    if (brakeSpeed == 0.0) brakeSpeed = speed;
    // Nothing left to brake over (a zero brake distance, or the target reached) stops;
    // the share d / b would otherwise divide by zero.
    speed = b > 0.0 && d > 0.0 ? std::sqrt(d / b) * brakeSpeed : 0.0;
  }
};

// The thread's x at height y, on the line from (topX, topY) to (magnetX, magnetY); the
// magnet's x when the line has no height.
inline float ThreadXAt(float y, float topX, float topY, float magnetX, float magnetY) {
  // A magnet level with the rope top would divide by zero: the thread is at the magnet.
  if (magnetY == topY) return magnetX;
  return topX + (magnetX - topX) * (y - topY) / (magnetY - topY);
}
