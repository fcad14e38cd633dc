#pragma once
// Vector creation functions: each call of Generate yields one point or vector for a new
// particle (position, velocity, gravity, size). They are handles with children, so an
// animation or game code can move or reshape them while the system runs
// ("main_part_sys.cpos.pos", "main_part_sys.cpos.gor.min", "bullet.csize.x").
// Random draws come from the one run-time generator, in the order each class's
// comment below gives.
//
//   type="value" | "point"            x, y, value|val (in attribute order, last wins)
//   type="line" | "rnd_line"          x1, y1, x2, y2: random point of the segment
//   type="strong_line"                count: evenly spaced points from p2 to p1
//   type="rect"                       x, y, left, right, top, bottom
//   type="rnd_circle" | "rnd_poor_circle"   x, y, r, r_min: random point of the disc
//   type="circle" | "poor_circle"     r, r_min, dir_count: directions round (0, 0)
//   type="switch"                     switch_count, child CPOS: holds each sample
//   type="parabola"                   vx, vy, start_x, start_y, gravity, t_max, step_count
//   type="tex_rect" | "tex_cell_rect" x, y, tex (cre_func_texture.h)

#include <memory>
#include <string>

#include "anim/core/handle.h"
#include "anim/particles/cre_func_float.h"

class IParticleSystem;

// "value", "point": its own value.
class TCreFuncV2 : public CVectorHandle {
 public:
  TCreFuncV2(const std::string& name, IParticleSystem* system) : CVectorHandle(name), system_(system) {}
  void Load(TXmlNode& node) override;
  virtual TVec2 Generate() { return GetValue(); }
  // False when the last Generate found no place for a particle: the creator then makes none
  // this time rather than one at the origin of the screen.
  virtual bool FoundPlace() const { return true; }

  IParticleSystem* GetSystem() const { return system_; }

 private:
  IParticleSystem* system_;
};

// "switch": samples its inner function (child CPOS, reached as "cpos") on the first call
// and then on every (switch_count + 1)-th, and repeats the last sample in between.
// Without a CPOS child it gives its own value.
class TCreTimerFunc : public TCreFuncV2 {
 public:
  using TCreFuncV2::TCreFuncV2;
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  TCreFuncV2* Inner() const { return inner_.get(); }

 private:
  std::unique_ptr<TCreFuncV2> inner_;
  int countdown_ = 0;
  int switchCount_ = 0;
};

// "line", "rnd_line": a random point of the segment from p1 toward p2 (p2 excluded);
// one draw per call.
class TCreFuncV2_RNDLine : public TCreFuncV2 {
 public:
  TCreFuncV2_RNDLine(const std::string& name, IParticleSystem* system);
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  CVectorHandle p1{"p1"};
  CVectorHandle p2{"p2"};
};

// "strong_line": count + 1 evenly spaced points from p2 to p1, starting one step from
// p2. The file sets only count; the ends come from the handles "p1" and "p2". A count
// of 0 or less gives p2 every time.
class TCreFuncV2_Line : public TCreFuncV2_RNDLine {
 public:
  using TCreFuncV2_RNDLine::TCreFuncV2_RNDLine;
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  CFloatHandle count{"count"};  // not a child

 private:
  int counter_ = 0;
};

// "rect": pos plus a random offset, horizontal range "gor" drawn first, then "vert".
class TCreFuncV2_RNDRect : public TCreFuncV2 {
 public:
  KV_CLASS_TAG(TCreFuncV2_RNDRect, CVectorHandle)
  TCreFuncV2_RNDRect(const std::string& name, IParticleSystem* system);
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  CVectorHandle pos{"pos"};
  TCreFuncF_Range gor{"gor"};
  TCreFuncF_Range vert{"vert"};
};

// "rnd_circle", "rnd_poor_circle": a random point of the disc of the radius round pos
// (two draws), at a random distance between radius_min and radius (a third draw) unless
// the two are equal ("poor" sets radius_min to the radius).
class TCreFuncV2_RNDCircle : public TCreFuncV2 {
 public:
  TCreFuncV2_RNDCircle(const std::string& name, IParticleSystem* system);
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  CFloatHandle radius{"radius"};
  CVectorHandle pos{"pos"};
  CFloatHandle radiusMin{"radius_min"};  // not a child
  bool poor = false;
};

// "circle", "poor_circle": the next of dir_count directions (steps of 6.28 / dir_count)
// times the radius ("poor") or a random distance, round (0, 0), not round pos. A
// dir_count of 0 keeps the direction at angle 0; a negative one steps the other way round.
class TCreFuncV2_Circle : public TCreFuncV2_RNDCircle {
 public:
  TCreFuncV2_Circle(const std::string& name, IParticleSystem* system);
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  CFloatHandle count{"count"};  // not a child

 private:
  int counter_ = 0;
};

// "parabola": points of a thrown arc at step_count evenly spaced times from 0 toward
// t_max (t_max itself never). A step_count of 0 gives the start point.
class TCreFuncV2_Parabola : public TCreFuncV2 {
 public:
  TCreFuncV2_Parabola(const std::string& name, IParticleSystem* system);
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  CVectorHandle v{"v"};
  CVectorHandle start{"start"};
  CFloatHandle t{"t"};
  CFloatHandle stepCount{"step_count"};
  CFloatHandle gravity{"gravity"};
  CFloatHandle tMax{"t_max"};
  CVectorHandle endPos{"end_pos"};

 private:
  TVec2 PointAt(float time) const;
  int counter_ = 0;
};

// The function for a "type" keyword, named name, owned by system (may be null), or
// null for a keyword no vector function has.
std::unique_ptr<TCreFuncV2> CreateVec2CreFunc(const std::string& type, const std::string& name,
                                              IParticleSystem* system);
