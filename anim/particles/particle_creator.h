#pragma once
// Particle creators: each system has one. It reads the CREATE element, owns the
// creation functions the element names, and turns a dead record into a new particle,
// at most once per "delay" seconds of wall-clock time (a delay of 0 lets one step fill
// every dead record).
//
//   <CREATE delay="0.05">
//     <CPOS type="rect" x="512" y="384" left="-20" right="20" top="-5" bottom="5"/>
//     <CVEL type="rnd_circle" r="120"/>   <CACC type="value"/>   <CGRAV type="value" y="200"/>
//     <CTANACC type="value"/>   <CAGE type="range" min="0.5" max="1.5"/>
//     <CSIZE type="value" val="16"/>   <CANGLE type="range" min="0" max="6.28"/>
//     <CFRICT type="value" val="0.5"/>                    optional
//     <CANGLE_VEL type="range" min="-3" max="3"/>         "particle3" and "break_particle"
//   </CREATE>
//
// Every function that creation reads must be present: a CREATE element that lacks one
// (or names an unknown type for one) is skipped whole, with a logged error, and a
// creator that never loaded a complete element creates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/particles/cre_func_float.h"
#include "anim/particles/cre_func_vector.h"
#include "anim/particles/particle_records.h"
#include "engine/assets/texture.h"

class IParticleSystem;

// One function a CREATE child loads: its element and handle names, and where it goes.
struct TCreFuncSlot {
  const char* element;
  const char* name;
  bool required;
  std::unique_ptr<TCreFuncF>* floatFunc;    // one of the two is set
  std::unique_ptr<TCreFuncV2>* vectorFunc;
};

// What every creator shares: the owning system, the delay and the loading of its
// function slots.
class TCreatorBase {
 public:
  explicit TCreatorBase(IParticleSystem* system);
  virtual ~TCreatorBase() = default;

  // Wall-clock milliseconds of the last accepted creation (construction at first). Kept
  // as the clock's own count: a float of it loses whole milliseconds once the machine has
  // been up for hours, and the count wraps after 49.7 days.
  uint32_t lastCreationTime = 0;
  // Seconds between creations.
  float delay = 0.0f;

  // The creation function of a CREATE child: by its "type", under its handle name.
  virtual std::unique_ptr<TCreFuncF> CreateFloatFunc(const std::string& type, const std::string& name) const;
  virtual std::unique_ptr<TCreFuncV2> CreateVectorFunc(const std::string& type, const std::string& name,
                                                       IParticleSystem* system) const;

 protected:
  // Loads the slots' children of create (and "delay") all together, or nothing when a
  // required function would still be missing afterwards. True when loaded.
  bool LoadSlots(TXmlNode& create, const std::vector<TCreFuncSlot>& slots);
  // Adds the defined functions of the slots as children of the system, in slot order.
  static void BindSlots(CHandle& system, const std::vector<TCreFuncSlot>& slots);
  // The delay test: true (and the time taken as now) when a creation may happen now.
  bool DelayPassed(uint32_t& now) const;

  IParticleSystem* system_;
  bool ready_ = false;  // a complete CREATE element was loaded
};

// The creator of "part_system", "particle_heart" (Particle) and, as the base of
// AngleParticleCreator, of "particle3".
template <class R>
class ParticleCreator : public TCreatorBase {
 public:
  explicit ParticleCreator(IParticleSystem* system) : TCreatorBase(system) {}
  virtual ~ParticleCreator() = default;

  virtual void Load(TXmlNode& create) { ready_ = LoadSlots(create, Slots()) || ready_; }
  // Fills a dead record and answers true, or declines (delay not passed, nothing
  // loaded) and leaves it dead. Draws cacc, ctanacc, cage, cgrav, cpos, cvel, csize,
  // cangle, then cfrict, in that order.
  virtual bool Create(R& record, float dt);
  void BindHandles(CHandle& system) { BindSlots(system, Slots()); }

  std::unique_ptr<TCreFuncV2> cpos, cvel, csize, cacc, cgrav;
  std::unique_ptr<TCreFuncF> ctanacc, cage, cangle, cfrict;

 protected:
  std::vector<TCreFuncSlot> Slots();
};

// "particle3": adds the angle velocity, drawn on every call of Create, declined ones too.
class AngleParticleCreator : public ParticleCreator<ParticleAngleVel> {
 public:
  using ParticleCreator<ParticleAngleVel>::ParticleCreator;
  void Load(TXmlNode& create) override { ready_ = LoadSlots(create, Slots()) || ready_; }
  bool Create(ParticleAngleVel& record, float dt) override;
  void BindHandles(CHandle& system) { BindSlots(system, Slots()); }

  std::unique_ptr<TCreFuncF> cangleVel;

 protected:
  std::vector<TCreFuncSlot> Slots();
};

// "break_particle": cuts a rectangle of a picture into net_x × net_y cells and emits
// each cell once as two triangles, lower-right then upper-left, cells left to right and
// rows top to bottom. Effect code writes the rectangles and the grid, then sizes the
// system to 2 · net_x · net_y records. The walk is never restarted.
//
//   <CREATE net_x="3" net_y="2" delay="0">  CVEL CGRAV CAGE CANGLE CANGLE_VEL, CSIZE and
//                                            CFRICT optional; CPOS CACC CTANACC ignored
class BreakParticleCreator : public TCreatorBase {
 public:
  explicit BreakParticleCreator(IParticleSystem* system) : TCreatorBase(system) {}

  virtual void Load(TXmlNode& create);
  // Declines when the grid is used up or has no columns.
  virtual bool Create(TexParticle& record, float dt);
  void BindHandles(CHandle& system) { BindSlots(system, Slots()); }
  // Writes the triangle of cell (c, r), its lower-right half or (half) upper-left one.
  void SetCell(int c, int r, bool half, TexParticle& record) const;

  std::unique_ptr<TCreFuncV2> cvel, csize, cgrav;
  std::unique_ptr<TCreFuncF> cage, cangle, cangleVel, cfrict;

  // The picture being broken; the system draws with its own texture.
  TSafePointer<TTexture*> texture;
  // Its part in texture coordinates (fractions of the texture size).
  float uLeft = 0.0f, vTop = 0.0f, uWidth = 0.0f, vHeight = 0.0f;
  // Where it is on screen: top-left corner and size.
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  int column = 0, row = 0;
  int netX = 0, netY = 0;
  bool started = false;
  bool half = false;

 private:
  std::vector<TCreFuncSlot> Slots();
};
