#pragma once
// Particle shapes written straight into a system's vertex memory after each step:
// scaled, rotated, translated, textured and tinted. A quad is two triangles (6
// vertices), a break fragment one (3). z stays 0.

#include <algorithm>
#include <cstdint>

#include "anim/particles/particle_records.h"
#include "engine/math/float_math.h"
#include "engine/math/vertex.h"

// The part of the texture a quad shows: all of it, or an atlas item's rectangle.
struct TUvArea {
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

namespace particle_geometry {

// Rotation by angle as RotateVec2 turns a point, with the sine and cosine taken once.
struct TRotation {
  explicit TRotation(float angle) : c(Cosf(-angle)), s(Sinf(-angle)) {}
  void Place(TVertex& v, float x, float y, const TVec2& at) const {
    v.x = x * c + y * s + at.x;
    v.y = y * c - x * s + at.y;
  }
  float c, s;
};

}  // namespace particle_geometry

// Quad of a Particle or ParticleAngleVel: corners (-hw,-hh) (+hw,-hh) (-hw,+hh),
// (-hw,+hh) (+hw,-hh) (+hw,+hh), y down, texture corners to match.
struct ParticleGeom_Quad_SRTTC {
  static constexpr int kVertices = 6;
  static int Fill(const Particle& p, TVertex* v, const TUvArea& uv) {
    const float hw = p.size.x * 0.5f * p.scale, hh = p.size.y * 0.5f * p.scale;
    const particle_geometry::TRotation turn(p.angle);
    const float xs[6] = {-hw, hw, -hw, -hw, hw, hw};
    const float ys[6] = {-hh, -hh, hh, hh, -hh, hh};
    const float us[6] = {uv.u0, uv.u1, uv.u0, uv.u0, uv.u1, uv.u1};
    const float vs[6] = {uv.v0, uv.v0, uv.v1, uv.v1, uv.v0, uv.v1};
    for (int i = 0; i < 6; ++i) {
      turn.Place(v[i], xs[i], ys[i], p.position);
      v[i].colour = p.colour;
      v[i].u = us[i];
      v[i].v = vs[i];
    }
    return kVertices;
  }
};

// Triangle of a TexParticle: white, fading out linearly over its life.
struct ParticleGeom_Tri_SRTTC {
  static constexpr int kVertices = 3;
  static int Fill(const TexParticle& p, TVertex* v, const TUvArea&) {
    const particle_geometry::TRotation turn(p.angle);
    const TVec2* corners[3] = {&p.c0, &p.c1, &p.c2};
    const TVec2* texels[3] = {&p.t0, &p.t1, &p.t2};
    const double left = std::clamp(1.0 - static_cast<double>(p.age) / p.lifetime, 0.0, 1.0);
    const uint32_t alpha = static_cast<uint32_t>(left * 255.0);
    for (int i = 0; i < 3; ++i) {
      turn.Place(v[i], corners[i]->x, corners[i]->y, p.position);
      v[i].colour = (alpha << 24) | 0x00FFFFFFu;
      v[i].u = texels[i]->x;
      v[i].v = texels[i]->y;
    }
    return kVertices;
  }
};

template <class R>
struct GeomFor {
  using Shape = ParticleGeom_Quad_SRTTC;
};
template <>
struct GeomFor<TexParticle> {
  using Shape = ParticleGeom_Tri_SRTTC;
};

// Writes the live records (alive and with a lifetime above 0) one after the other from
// the first vertex; returns the vertex count.
struct GeomStatFiller {
  template <class R>
  static int Fill(const R* records, int count, TVertex* vertices, const TUvArea& uv) {
    using Shape = typename GeomFor<R>::Shape;
    int written = 0;
    for (int i = 0; i < count; ++i) {
      const R& p = records[i];
      if (p.dead || !(p.lifetime > 0.0f)) continue;
      written += Shape::Fill(p, vertices + written, uv);
    }
    return written;
  }
};
