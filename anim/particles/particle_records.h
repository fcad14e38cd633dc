#pragma once
// Particle records: the fixed array a particle system steps and draws. Positions,
// sizes and velocities are in the animator's drawing coordinates, times in seconds,
// angles in radians. A new record is dead with every number 0.

#include <cstdint>

#include "engine/math/vec.h"

// One quad ("part_system", "particle_heart").
struct Particle {
  float scale = 0.0f;  // 0 at creation, then the SIZE curve
  TVec2 gravity;
  TVec2 position;  // centre
  TVec2 velocity;  // per second
  TVec2 acceleration;             // drawn at creation; nothing reads it
  float tangentialAcceleration = 0.0f;  // likewise
  TVec2 size;  // width and height before scaling
  uint32_t colour = 0;  // ARGB
  float friction = 0.0f;  // velocity damping per second
  float age = 0.0f;
  float lifetime = 0.0f;
  float angle = 0.0f;
  bool dead = true;
};

// One quad that turns at its own rate ("particle3").
struct ParticleAngleVel : Particle {
  float angleVelocity = 0.0f;  // radians per second
};

// One textured triangle of a broken picture ("break_particle"): corner offsets c0..c2
// from the position before rotation, and their texture coordinates t0..t2.
struct TexParticle {
  TVec2 gravity;
  TVec2 position;  // the centre of its grid cell
  TVec2 velocity;
  TVec2 t0, t1, t2;
  TVec2 c0, c1, c2;
  float friction = 0.0f;
  float age = 0.0f;
  float lifetime = 0.0f;
  float angle = 0.0f;
  float angleVelocity = 0.0f;
  bool dead = true;
};
