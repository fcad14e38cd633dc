/*
 * Turns XML attributes into point generators and works out the points they give. CreateVec2CreFunc
 * picks the class for a keyword, the caller runs Load on the element, and Generate then answers
 * one point per call from the handles as they stand, so a changed handle shows in the next point.
 * The strong line, circle, parabola and switch also carry a counter between calls; of these only
 * the switch sets it back in Load.
 */
#include "anim/particles/cre_func_vector.h"

#include "anim/particles/cre_func_texture.h"
#include "engine/math/float_math.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

void TCreFuncV2::Load(TXmlNode& node) {
  TVec2 value = VectorAttributes(node, "x", "y");
  // The walk follows the order in the file because val and x or y overwrite each other: val="5"
  // x="2" gives (2, 5), x="2" val="5" gives (5, 5).
  node.ResetAttributes();
  std::string attribute, text;
  while (node.NextAttribute(attribute, text)) {
    const float number = StringToFloat(text);
    if (attribute == "x") {
      value.x = number;
    } else if (attribute == "y") {
      value.y = number;
    } else if (attribute == "value" || attribute == "val") {
      value = TVec2(number, number);
    }
  }
  node.ResetAttributes();
  SetValue(value);
}

void TCreTimerFunc::Load(TXmlNode& node) {
  switchCount_ = IntAttribute(node, "switch_count");
  for (TXmlNode& child : ChildElements(node, "CPOS")) {
    const std::string type = child.GetAttribute("type");
    std::unique_ptr<TCreFuncV2> inner = CreateVec2CreFunc(type, "cpos", GetSystem());
    // A type no function has would leave nothing to load.
    if (!inner) {
      LogError("switch creation function '%s': CPOS of unknown type '%s' is skipped", GetName().c_str(), type.c_str());
      continue;
    }
    inner->Load(child);
    // With several usable CPOS children the last one stays and the earlier function is destroyed.
    inner_ = std::move(inner);
  }
  countdown_ = 0;
  if (!inner_) LogError("switch creation function '%s' has no CPOS; it gives its own value", GetName().c_str());
  AddChild(inner_.get());
}

// With a switch_count of 2 the countdown drops to -1, samples and becomes 2, then passes 1 and 0:
// calls 1, 4 and 7 sample. The sample is stored as the handle's own value, which the calls between
// return.
TVec2 TCreTimerFunc::Generate() {
  --countdown_;
  if (countdown_ < 0) {
    countdown_ = switchCount_;
    if (inner_) SetValue(inner_->Generate());
  }
  return GetValue();
}

TCreFuncV2_RNDLine::TCreFuncV2_RNDLine(const std::string& name, IParticleSystem* system) : TCreFuncV2(name, system) {
  AddChild(&p1);
  AddChild(&p2);
}

void TCreFuncV2_RNDLine::Load(TXmlNode& node) {
  p1.SetValue(VectorAttributes(node, "x1", "y1"));
  p2.SetValue(VectorAttributes(node, "x2", "y2"));
}

TVec2 TCreFuncV2_RNDLine::Generate() {
  // r runs from 0 to 9999, so the factor ends at 0.9999, short of p2. With p1 (0, 0), p2 (200, 0)
  // and r 5000 the point is (100, 0).
  const int r = Rand() % 10000;
  return p1.GetValue() + (p2.GetValue() - p1.GetValue()) / 1000.0f * static_cast<float>(r * 0.1);
}

void TCreFuncV2_Line::Load(TXmlNode& node) { count.SetValue(FloatAttribute(node, "count")); }

TVec2 TCreFuncV2_Line::Generate() {
  const float steps = count.GetValue();
  // A count of 0 (or not a number) would divide by it: points that are not numbers. The
  // counter turns back to 0 as any count of 0 or less turns it.
  if (!(steps > 0.0f)) {
    counter_ = 0;
    return p2.GetValue();
  }
  // The counter steps before use. With count 4 it gives 1, 2, 3, 4, 0, so the points lie 25, 50,
  // 75, 100 and 0 percent of the way from p2 to p1.
  ++counter_;
  if (counter_ > steps) counter_ = 0;
  return p2.GetValue() + (p1.GetValue() - p2.GetValue()) * static_cast<float>(counter_) / steps;
}

TCreFuncV2_RNDRect::TCreFuncV2_RNDRect(const std::string& name, IParticleSystem* system) : TCreFuncV2(name, system) {
  AddChild(&pos);
  AddChild(&gor);
  AddChild(&vert);
}

void TCreFuncV2_RNDRect::Load(TXmlNode& node) {
  // The four edges are offsets from pos: x 512 with left -20 and right 20 spans 492 to 532.
  gor.min.SetValue(FloatAttribute(node, "left"));
  gor.max.SetValue(FloatAttribute(node, "right"));
  vert.min.SetValue(FloatAttribute(node, "top"));
  vert.max.SetValue(FloatAttribute(node, "bottom"));
  pos.SetValue(VectorAttributes(node, "x", "y"));
}

TVec2 TCreFuncV2_RNDRect::Generate() {
  const TVec2 at = pos.GetValue();
  // Separate statements fix the order of the draws; as arguments of one call their order would be
  // unspecified.
  const float x = at.x + gor.Generate();
  const float y = at.y + vert.Generate();
  SetValue(TVec2(x, y));
  return GetValue();
}

TCreFuncV2_RNDCircle::TCreFuncV2_RNDCircle(const std::string& name, IParticleSystem* system)
    : TCreFuncV2(name, system) {
  radius.SetValue(100.0f);
  AddChild(&radius);
  AddChild(&pos);
}

void TCreFuncV2_RNDCircle::Load(TXmlNode& node) {
  const std::string type = node.GetAttribute("type");
  if (type == "rnd_circle") poor = false;
  if (type == "rnd_poor_circle") poor = true;
  pos.SetValue(VectorAttributes(node, "x", "y"));
  radius.SetValue(FloatAttribute(node, "r"));
  // A poor circle takes r as its least radius too, so Generate finds both equal and skips the
  // third draw.
  const std::string least = poor ? node.GetAttribute("r") : node.GetAttribute("r_min");
  radiusMin.SetValue(StringToFloat(least.empty() ? "0" : least));
}

TVec2 TCreFuncV2_RNDCircle::Generate() {
  const int r1 = Rand() % 10000;
  const int r2 = Rand() % 10000;
  // Each draw maps onto -1 to 0.9998 and normalizing keeps only the direction: r2 7500 and r1 5000
  // give (0.5, 0), which becomes (1, 0), a point rho to the right of pos.
  TVec2 d(static_cast<float>(r2 * 0.0002 - 1.0), static_cast<float>(r1 * 0.0002 - 1.0));
  Vec2Normalize(d);
  const float rho =
      radius.GetValue() == radiusMin.GetValue() ? radius.GetValue() : RandomFloat(radiusMin.GetValue(), radius.GetValue());
  return pos.GetValue() + d * rho;
}

TCreFuncV2_Circle::TCreFuncV2_Circle(const std::string& name, IParticleSystem* system)
    : TCreFuncV2_RNDCircle(name, system) {
  count.SetValue(30.0f);
}

void TCreFuncV2_Circle::Load(TXmlNode& node) {
  TCreFuncV2_RNDCircle::Load(node);
  pos.SetValue(VectorAttributes(node, "x", "y"));
  const std::string type = node.GetAttribute("type");
  if (type == "circle") poor = false;
  if (type == "poor_circle") poor = true;
  count.SetValue(FloatAttribute(node, "dir_count"));
}

TVec2 TCreFuncV2_Circle::Generate() {
  const double directions = count.GetValue();
  // Without a count to divide by (0, or not a number) the direction stays at angle 0
  // rather than giving points that are not numbers; a negative count turns the other way.
  const bool hasDirections = directions > 0.0 || directions < 0.0;
  // A dir_count of 4 gives the angles 0, 1.57, 3.14, 4.71, then 6.28 and on. The counter is not
  // wrapped, as sine and cosine repeat by themselves.
  const float theta = hasDirections ? static_cast<float>(counter_ * 6.28 / directions) : 0.0f;
  const float rho = poor ? radius.GetValue() : RandomFloat(radiusMin.GetValue(), radius.GetValue());
  ++counter_;
  return TVec2(Cosf(theta), Sinf(theta)) * rho;
}

TCreFuncV2_Parabola::TCreFuncV2_Parabola(const std::string& name, IParticleSystem* system)
    : TCreFuncV2(name, system) {
  for (CHandle* child : std::initializer_list<CHandle*>{&v, &start, &t, &stepCount, &gravity, &tMax, &endPos}) {
    AddChild(child);
  }
}

void TCreFuncV2_Parabola::Load(TXmlNode& node) {
  TCreFuncV2::Load(node);
  v.SetValue(VectorAttributes(node, "vx", "vy"));
  start.SetValue(VectorAttributes(node, "start_x", "start_y"));
  gravity.SetValue(FloatAttribute(node, "gravity"));
  tMax.SetValue(FloatAttribute(node, "t_max"));
  stepCount.SetValue(FloatAttribute(node, "step_count"));
  // Needs the handles set above. Later changes to them do not move endPos, which is worked out
  // only here.
  endPos.SetValue(PointAt(tMax.GetValue()));
}

TVec2 TCreFuncV2_Parabola::PointAt(float time) const {
  const TVec2 velocity = v.GetValue(), from = start.GetValue();
  // Gravity acts on y alone. From (0, 0) with v (100, -200) and gravity 400, time 0.5 gives (50,
  // -50) and time 1 gives (100, 0).
  return TVec2(velocity.x * time + from.x, 0.5f * gravity.GetValue() * time * time + velocity.y * time + from.y);
}

TVec2 TCreFuncV2_Parabola::Generate() {
  const double steps = stepCount.GetValue();
  if (steps < 0.0) {
    // A negative count divides as any other, and the counter turns back to 0 at once, as
    // it would after the division; only 0 and NaN are kept from dividing (below).
    const auto reached = static_cast<float>(tMax.GetValue() / steps * counter_);
    counter_ = 0;
    t.SetValue(reached);
    return PointAt(reached);
  }
  float time = 0.0f;
  // A step_count of 0 (or not a number) would divide by it: times that are not numbers.
  // The counter turns back to 0 as any step_count of 0 or less turns it.
  if (steps > 0.0) {
    // With t_max 2 and step_count 4 the times are 0, 0.5, 1 and 1.5, then 0 again.
    time = static_cast<float>(tMax.GetValue() / steps * counter_);
    ++counter_;
    if (counter_ >= steps) counter_ = 0;
  } else {
    counter_ = 0;
  }
  t.SetValue(time);
  return PointAt(time);
}

// The function comes back unloaded: the caller must test for null and run Load, where the circles
// read the type again to settle poor. A switch calls this for its own CPOS, so switches can nest.
std::unique_ptr<TCreFuncV2> CreateVec2CreFunc(const std::string& type, const std::string& name,
                                              IParticleSystem* system) {
  if (type == "value" || type == "point") return std::make_unique<TCreFuncV2>(name, system);
  if (type == "line" || type == "rnd_line") return std::make_unique<TCreFuncV2_RNDLine>(name, system);
  if (type == "strong_line") return std::make_unique<TCreFuncV2_Line>(name, system);
  if (type == "rect") return std::make_unique<TCreFuncV2_RNDRect>(name, system);
  if (type == "circle" || type == "poor_circle") return std::make_unique<TCreFuncV2_Circle>(name, system);
  if (type == "rnd_circle" || type == "rnd_poor_circle") return std::make_unique<TCreFuncV2_RNDCircle>(name, system);
  if (type == "switch") return std::make_unique<TCreTimerFunc>(name, system);
  if (type == "parabola") return std::make_unique<TCreFuncV2_Parabola>(name, system);
  if (type == "tex_rect") return std::make_unique<TCreFuncV2_RNDTex>(name, system);
  if (type == "tex_cell_rect") return std::make_unique<TCreFuncV2_RNDCellTex>(name, system);
  return nullptr;
}
