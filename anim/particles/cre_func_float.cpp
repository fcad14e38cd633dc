#include "anim/particles/cre_func_float.h"

#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/random.h"

void TCreFuncF::Load(TXmlNode& node) { SetValue(FloatAttribute(node, "val")); }

TCreFuncF_Range::TCreFuncF_Range(const std::string& name) : TCreFuncF(name) {
  AddChild(&max);
  AddChild(&min);
}

void TCreFuncF_Range::Load(TXmlNode& node) {
  min.SetValue(FloatAttribute(node, "min"));
  max.SetValue(FloatAttribute(node, "max"));
}

float TCreFuncF_Range::Generate() {
  SetValue(RandomFloat(min.GetValue(), max.GetValue()));
  return GetValue();
}

TCreFuncF_Sequence::TCreFuncF_Sequence(const std::string& name) : TCreFuncF(name) {
  AddChild(&max);
  AddChild(&min);
  AddChild(&stepCount);
}

void TCreFuncF_Sequence::Load(TXmlNode& node) {
  min.SetValue(FloatAttribute(node, "min"));
  max.SetValue(FloatAttribute(node, "max"));
  stepCount.SetValue(FloatAttribute(node, "step_count"));
}

float TCreFuncF_Sequence::Generate() {
  const double lo = min.GetValue(), hi = max.GetValue(), steps = stepCount.GetValue();
  // A step_count of 0 (or not a number) would divide by it: values that are not numbers.
  if (!(steps > 0.0)) {
    // Only 0 and NaN are kept from dividing; a negative count divides as any other, and
    // the counter turns back to 0 at once, as it would after the division.
    const double step = steps < 0.0 ? (hi - lo) / steps * counter_ : 0.0;
    counter_ = 0;
    SetValue(static_cast<float>(lo + step));
    return GetValue();
  }
  SetValue(static_cast<float>(lo + (hi - lo) / steps * counter_));
  ++counter_;
  if (counter_ > steps) counter_ = 0;
  return GetValue();
}

std::unique_ptr<TCreFuncF> CreateFloatCreFunc(const std::string& type, const std::string& name) {
  if (type == "value") return std::make_unique<TCreFuncF>(name);
  if (type == "range") return std::make_unique<TCreFuncF_Range>(name);
  if (type == "sequence") return std::make_unique<TCreFuncF_Sequence>(name);
  return nullptr;
}
