/*
 * Fills dead particle records from the creation functions of a CREATE element. Load passes a
 * creator's slot table to LoadSlots, which builds and loads the functions, and BindHandles hangs
 * them under the system. Create then checks ready_ and the delay, draws the record's fields and
 * moves lastCreationTime only when it accepts. BreakParticleCreator takes positions and corners
 * from a walk over a grid instead of from a function.
 */
#include "anim/particles/particle_creator.h"

#include "anim/particles/particle_system.h"
#include "engine/util/string_util.h"
#include "engine/util/time_ms.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

namespace {

std::string SystemName(const IParticleSystem* system) { return system ? system->GetName() : std::string("?"); }

}  // namespace

// The delay counts from construction, so the first particle waits for it too.
TCreatorBase::TCreatorBase(IParticleSystem* system)
    : lastCreationTime(GetTimeMs()), system_(system) {}

std::unique_ptr<TCreFuncF> TCreatorBase::CreateFloatFunc(const std::string& type, const std::string& name) const {
  return CreateFloatCreFunc(type, name);
}

std::unique_ptr<TCreFuncV2> TCreatorBase::CreateVectorFunc(const std::string& type, const std::string& name,
                                                           IParticleSystem* system) const {
  return CreateVec2CreFunc(type, name, system);
}

bool TCreatorBase::LoadSlots(TXmlNode& create, const std::vector<TCreFuncSlot>& slots) {
  // The functions are built in local lists, one place per slot, and reach the creator only after
  // the check, so a refused element changes nothing. A repeated child replaces the one before it,
  // even by null if its type is unknown.
  std::vector<std::unique_ptr<TCreFuncF>> floats(slots.size());
  std::vector<std::unique_ptr<TCreFuncV2>> vectors(slots.size());
  ForEachChild(create, [&](TXmlNode& child) {
    for (size_t i = 0; i < slots.size(); ++i) {
      const TCreFuncSlot& slot = slots[i];
      if (!child.IsName(slot.element)) continue;
      const std::string type = child.GetAttribute("type");
      if (slot.floatFunc) {
        floats[i] = CreateFloatFunc(type, slot.name);
        if (floats[i]) floats[i]->Load(child);
      } else {
        vectors[i] = CreateVectorFunc(type, slot.name, system_);
        if (vectors[i]) vectors[i]->Load(child);
      }
      if (!floats[i] && !vectors[i]) {
        LogError("particle system '%s': %s of unknown type '%s' is skipped", SystemName(system_).c_str(),
                 slot.element, type.c_str());
      }
    }
  });
  for (size_t i = 0; i < slots.size(); ++i) {
    const TCreFuncSlot& slot = slots[i];
    // A function from an earlier load counts as present: after one complete CREATE, a second with
    // just CAGE replaces cage and keeps the rest.
    const bool present = slot.floatFunc ? (floats[i] || *slot.floatFunc) : (vectors[i] || *slot.vectorFunc);
    if (slot.required && !present) {
      LogError("particle system '%s': CREATE has no usable %s; the element is skipped", SystemName(system_).c_str(),
               slot.element);
      return false;
    }
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    if (floats[i]) *slots[i].floatFunc = std::move(floats[i]);
    if (vectors[i]) *slots[i].vectorFunc = std::move(vectors[i]);
  }
  const std::string delayText = create.GetAttribute("delay");
  if (!delayText.empty()) delay = StringToFloat(delayText);
  return true;
}

void TCreatorBase::BindSlots(CHandle& system, const std::vector<TCreFuncSlot>& slots) {
  // The creator stays the owner and hands out plain pointers, so binding has to follow loading.
  for (const TCreFuncSlot& slot : slots) {
    if (slot.floatFunc) system.AddChild(slot.floatFunc->get());
    if (slot.vectorFunc) system.AddChild(slot.vectorFunc->get());
  }
}

bool TCreatorBase::DelayPassed(uint32_t& now) const {
  now = GetTimeMs();
  const uint32_t elapsedMs = now - lastCreationTime;  // unsigned: right across the clock's wrap
  // The comparison is negated so that a delay that is not a number passes instead of blocking for
  // good. With a delay of 0.5, 499 ms decline and 500 ms pass.
  return !(static_cast<double>(elapsedMs) < static_cast<double>(delay) * 1000.0);
}

template <class R>
std::vector<TCreFuncSlot> ParticleCreator<R>::Slots() {
  // The row order is the order in which BindSlots adds the handles, not the order in which Create
  // draws.
  return {
      {"CPOS", "cpos", true, nullptr, &cpos},       {"CVEL", "cvel", true, nullptr, &cvel},
      {"CACC", "cacc", true, nullptr, &cacc},       {"CGRAV", "cgrav", true, nullptr, &cgrav},
      {"CTANACC", "ctanacc", true, &ctanacc, nullptr}, {"CAGE", "cage", true, &cage, nullptr},
      {"CANGLE", "cangle", true, &cangle, nullptr}, {"CSIZE", "csize", true, nullptr, &csize},
      {"CFRICT", "cfrict", false, &cfrict, nullptr},
  };
}

template <class R>
bool ParticleCreator<R>::Create(R& record, float) {
  if (!ready_) return false;
  uint32_t now = 0;
  if (!DelayPassed(now)) return false;
  // The record is written in place before dead is cleared, so a decline at FoundPlace leaves it
  // dead. That path leaves lastCreationTime too, and the next call may try again without waiting.
  record.age = 0.0f;
  record.scale = 0.0f;
  record.acceleration = cacc->Generate();
  record.tangentialAcceleration = ctanacc->Generate();
  record.lifetime = cage->Generate();
  record.gravity = cgrav->Generate();
  record.position = cpos->Generate();
  // A sampler that found no place gives none: the particle would appear at the corner.
  if (!cpos->FoundPlace()) return false;
  record.velocity = cvel->Generate();
  record.size = csize->Generate();
  record.angle = cangle->Generate();
  record.dead = false;
  if (cfrict) record.friction = cfrict->Generate();
  lastCreationTime = now;
  return true;
}

// The template bodies are in this source, so a creator for another record type needs its own line
// here to link elsewhere.
template class ParticleCreator<Particle>;
template class ParticleCreator<ParticleAngleVel>;

// Slots is not virtual: Load and BindHandles are written again in this class so that they use this
// longer list.
std::vector<TCreFuncSlot> AngleParticleCreator::Slots() {
  std::vector<TCreFuncSlot> slots = ParticleCreator<ParticleAngleVel>::Slots();
  slots.push_back({"CANGLE_VEL", "cangle_vel", true, &cangleVel, nullptr});
  return slots;
}

bool AngleParticleCreator::Create(ParticleAngleVel& record, float dt) {
  const bool created = ParticleCreator<ParticleAngleVel>::Create(record, dt);
  // This also runs when the base declined because nothing was loaded, hence the null test.
  if (cangleVel) record.angleVelocity = cangleVel->Generate();
  return created;
}

// SetCell places the pieces, so there is no CPOS. CSIZE is loaded and bound, but Create does not
// draw it.
std::vector<TCreFuncSlot> BreakParticleCreator::Slots() {
  return {
      {"CVEL", "cvel", true, nullptr, &cvel},          {"CSIZE", "csize", false, nullptr, &csize},
      {"CGRAV", "cgrav", true, nullptr, &cgrav},       {"CAGE", "cage", true, &cage, nullptr},
      {"CANGLE", "cangle", true, &cangle, nullptr},    {"CANGLE_VEL", "cangle_vel", true, &cangleVel, nullptr},
      {"CFRICT", "cfrict", false, &cfrict, nullptr},
  };
}

void BreakParticleCreator::Load(TXmlNode& create) {
  if (!LoadSlots(create, Slots())) return;
  ready_ = true;
  netX = IntAttribute(create, "net_x");
  netY = IntAttribute(create, "net_y");
  if (netX <= 0 && netY > 0) {
    LogError("particle system '%s': a break grid of %d columns shows nothing", SystemName(system_).c_str(), netX);
  }
}

bool BreakParticleCreator::Create(TexParticle& record, float) {
  if (!started) {
    column = 0;
    row = 0;
    half = false;
    started = true;
  }
  if (!ready_) return false;
  uint32_t now = 0;
  if (!DelayPassed(now)) return false;
  // Past this line both counts are above 0, which SetCell needs for its divisions.
  if (row >= netY || netX <= 0) return false;
  record.age = 0.0f;
  record.gravity = cgrav->Generate();
  record.lifetime = cage->Generate();
  record.velocity = cvel->Generate();
  record.angle = cangle->Generate();
  record.angleVelocity = cangleVel->Generate();
  record.dead = false;
  SetCell(column, row, half, record);
  // The column moves on after the second triangle only. A grid of 3 by 2 gives 12 records, and the
  // last one sets row to 2, so later calls decline.
  if (half) {
    ++column;
    if (column >= netX) {
      ++row;
      column = 0;
    }
  }
  half = !half;
  if (cfrict) record.friction = cfrict->Generate();
  lastCreationTime = now;
  return true;
}

void BreakParticleCreator::SetCell(int c, int r, bool upperLeft, TexParticle& record) const {
  const float cw = w / static_cast<float>(netX), ch = h / static_cast<float>(netY);
  const float cellX = x + static_cast<float>(c) * cw, cellY = y + static_cast<float>(r) * ch;
  // The corners below are offsets from this centre: x 50, w 300 and netX 3 start cell 1 at 150,
  // with its centre at 200 and corners 50 to either side.
  record.position = TVec2(cellX + cw / 2, cellY + ch / 2);
  const float tu = uWidth / static_cast<float>(netX), tv = vHeight / static_cast<float>(netY);
  const float u = uLeft + static_cast<float>(c) * tu, v = vTop + static_cast<float>(r) * tv;
  // The halves share the diagonal from lower left to upper right and together fill the cell. t0 to
  // t2 must keep the corner order of c0 to c2.
  if (!upperLeft) {
    record.c0 = TVec2(-cw / 2, ch / 2);
    record.c1 = TVec2(cw / 2, -ch / 2);
    record.c2 = TVec2(cw / 2, ch / 2);
    record.t0 = TVec2(u, v + tv);
    record.t1 = TVec2(u + tu, v);
    record.t2 = TVec2(u + tu, v + tv);
  } else {
    record.c0 = TVec2(-cw / 2, -ch / 2);
    record.c1 = TVec2(cw / 2, -ch / 2);
    record.c2 = TVec2(-cw / 2, ch / 2);
    record.t0 = TVec2(u, v);
    record.t1 = TVec2(u + tu, v);
    record.t2 = TVec2(u, v + tv);
  }
}
