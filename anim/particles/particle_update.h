#pragma once
// The per-step update of live particles, one update object per system kind, built from
// small update steps: motion, colour keys, SIZE and ANGLE curves, turning. Each object reads
// its part of the UPDATE element:
//
//   <UPDATE granica="0">                       granica: kill line of "particle_heart"
//     <COLOR><CLR r="255" g="200" b="80" a="255" t="0"/><CLR ... a="0" t="1"/></COLOR>
//     <SIZE><POINT t="0" val="0.2"/><POINT t="1" val="1" k="0.5"/></SIZE>
//     <ANGLE><POINT t="0" val="0"/><POINT t="1" val="3.14"/></ANGLE>
//   </UPDATE>
//
// Key times are fractions of the particle's lifetime.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "anim/core/spline.h"
#include "anim/particles/particle_records.h"

class TXmlNode;

struct ColorKey {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;  // 0..255
  float t = 0.0f;                                // fraction of the lifetime
};

// Gravity, then friction, then position; every kind moves this way.
struct PUpdate_VelAccGrav {
  template <class R>
  static void Apply(R& p, float dt) {
    p.velocity += p.gravity * dt;
    p.velocity *= 1.0f - p.friction * dt;
    p.position += p.velocity * dt;
  }
};

// Turning at the record's own rate.
struct PUpdate_VelAngle {
  template <class R>
  static void Apply(R& p, float dt) {
    p.angle += p.angleVelocity * dt;
  }
};

// The colour of a particle over its life, interpolated between keys sorted by t.
class PUpdate_ColorFunc final {
 public:
  // ARGB at life fraction t: black opaque without keys; the first key's colour up to
  // its t (and for a t that is not a number, as 0 / 0 gives at age 0 with lifetime 0);
  // the last key's from its t on.
  virtual uint32_t ColorAt(float t) const;
  // Inserts after the keys with the same t.
  void AddKey(const ColorKey& key);
  // Adds a key per child CLR of a COLOR element; `where` names the element in errors.
  void Load(TXmlNode& color, const std::string& where);
  const std::vector<ColorKey>& Keys() const { return keys_; }

 private:
  std::vector<ColorKey> keys_;
};

// A float curve over the life fraction (SIZE, ANGLE); defined once its element is read.
class PUpdate_ValFunc {
 public:
  // Marks the curve defined and adds a key per child POINT (t, val, k with 0.5 absent);
  // `where` names the element in errors.
  void Load(TXmlNode& node, const std::string& where);
  float ValueAt(float t) const { return spline.GetValue(t); }

  TSplineFunc<float> spline;
  bool defined = false;
};

// "part_system" (Particle) and "particle3" (ParticleAngleVel): motion, colour, SIZE as
// the scale, then the ANGLE curve (Particle, when defined) or turning (ParticleAngleVel).
template <class R>
class TUpdate_Complex {
 public:
  static constexpr bool kTurns = std::is_same_v<R, ParticleAngleVel>;

  void Load(TXmlNode& update, const std::string& where);
  void Apply(R& p, float dt) const {
    PUpdate_VelAccGrav::Apply(p, dt);
    const float t = p.age / p.lifetime;
    p.colour = color.ColorAt(t);
    p.scale = size.ValueAt(t);
    if constexpr (kTurns) {
      PUpdate_VelAngle::Apply(p, dt);
    } else if (angle.defined) {
      p.angle = angle.ValueAt(t);
    }
  }

  PUpdate_ColorFunc color;
  PUpdate_ValFunc size;
  PUpdate_ValFunc angle;  // read only for Particle
};

// "particle_heart": as "part_system"; a particle whose y drops below the kill line
// granica dies after its update (it still counts as alive in that step).
class TUpdate_Complex_Heart : public TUpdate_Complex<Particle> {
 public:
  void Load(TXmlNode& update, const std::string& where);
  void Apply(Particle& p, float dt) const {
    TUpdate_Complex<Particle>::Apply(p, dt);
    if (p.position.y < granica) p.dead = true;
  }

  float granica = 0.0f;
};

// "break_particle": motion and turning; the alpha comes from the age when drawing. SIZE
// is read and kept, and changes nothing.
class TUpdate_Complex2_breakable {
 public:
  void Load(TXmlNode& update, const std::string& where);
  void Apply(TexParticle& p, float dt) const {
    PUpdate_VelAccGrav::Apply(p, dt);
    PUpdate_VelAngle::Apply(p, dt);
  }

  PUpdate_ValFunc size;
};
