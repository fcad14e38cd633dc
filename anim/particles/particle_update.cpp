#include "anim/particles/particle_update.h"

#include <algorithm>
#include <cmath>

#include "anim/core/curve_keys.h"
#include "engine/math/channel_byte.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_reads.h"

namespace {

uint32_t PackKey(float r, float g, float b, float a) {
  return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}

}  // namespace

uint32_t PUpdate_ColorFunc::ColorAt(float t) const {
  if (keys_.empty()) return 0xFF000000u;
  const ColorKey& first = keys_.front();
  const ColorKey& last = keys_.back();
  // A t that is not a number lies neither before nor after any key: the search would
  // read before the list.
  if (std::isnan(t) || t <= first.t) return PackKey(first.r, first.g, first.b, first.a);
  // At the last key's own time there is no later key: the search would step past the list.
  if (t >= last.t) return PackKey(last.r, last.g, last.b, last.a);
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const ColorKey& k) { return v < k.t; });
  const ColorKey& n = *next;
  const ColorKey& p = *(next - 1);
  const float f = (t - p.t) / (n.t - p.t);
  return PackKey(p.r + (n.r - p.r) * f, p.g + (n.g - p.g) * f, p.b + (n.b - p.b) * f, p.a + (n.a - p.a) * f);
}

void PUpdate_ColorFunc::AddKey(const ColorKey& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.t, [](float v, const ColorKey& k) { return v < k.t; });
  keys_.insert(at, key);
}

// Only the time is held to finite numbers here: a channel that is not a number packs
// as 0 whatever the key.
void PUpdate_ColorFunc::Load(TXmlNode& color, const std::string& where) {
  ForEachChild(color, [&](TXmlNode& clr) {
    if (!clr.IsName("CLR")) return;
    const ColorKey key{FloatAttribute(clr, "r"), FloatAttribute(clr, "g"), FloatAttribute(clr, "b"),
                       FloatAttribute(clr, "a"), FloatAttribute(clr, "t")};
    if (KeepFiniteKey(where, "CLR", {{"t", key.t}})) AddKey(key);
  });
}

void PUpdate_ValFunc::Load(TXmlNode& node, const std::string& where) {
  defined = true;
  ForEachChild(node, [&](TXmlNode& point) {
    if (!point.IsName("POINT")) return;
    const std::string weight = point.GetAttribute("k");
    const float t = FloatAttribute(point, "t"), val = FloatAttribute(point, "val");
    const float k = weight.empty() ? 0.5f : StringToFloat(weight);
    if (KeepFiniteKey(where, "POINT", {{"t", t}, {"val", val}, {"k", k}})) spline.AddPoint(t, val, k);
  });
}

template <class R>
void TUpdate_Complex<R>::Load(TXmlNode& update, const std::string& where) {
  ForEachChild(update, [&](TXmlNode& child) {
    if (child.IsName("COLOR")) {
      color.Load(child, where + " COLOR");
    } else if (child.IsName("SIZE")) {
      size.Load(child, where + " SIZE");
    } else if (child.IsName("ANGLE") && !kTurns) {
      angle.Load(child, where + " ANGLE");
    }
  });
}

template class TUpdate_Complex<Particle>;
template class TUpdate_Complex<ParticleAngleVel>;

void TUpdate_Complex_Heart::Load(TXmlNode& update, const std::string& where) {
  TUpdate_Complex<Particle>::Load(update, where);
  granica = FloatAttribute(update, "granica");
}

void TUpdate_Complex2_breakable::Load(TXmlNode& update, const std::string& where) {
  ForEachChild(update, [&](TXmlNode& child) {
    if (child.IsName("SIZE")) size.Load(child, where + " SIZE");
  });
}
