#include "anim/core/anim_function.h"

#include <cmath>

#include "anim/core/animator.h"
#include "anim/core/curve_keys.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

CAnimFunction::CAnimFunction(CAnimator* owner, const std::string& name) : CHandle(name), owner_(owner) {
  speedK_.SetValue(1.0f);
  AddChild(&speedK_);
}

std::string CAnimFunction::KeySource() const {
  const std::string file = owner_ != nullptr ? owner_->GetFileName() : std::string();
  return (file.empty() ? file : file + ": ") + "FUNC '" + GetName() + "'";
}

CHandle* CAnimFunction::TakeOver(TSafePointer<CHandle*>& guard) {
  CHandle* handle = owner_ != nullptr ? owner_->GetHandle(targetPath_) : nullptr;
  if (handle == nullptr) return nullptr;
  // A handle is driven by the function bound last: everyone else lets go of it.
  handle->SafePointers().ClearAll();
  guard = handle;
  return handle;
}

// Key weight of a POINT: 0.5 unless given.
static float PointWeight(TXmlNode& point) {
  const std::string k = point.GetAttribute("k");
  return k.empty() ? 0.5f : StringToFloat(k);
}

// The number of an attribute, or `fallback` when it is absent or empty. A number that is
// not finite ("nan", "inf", or "-1e39", beyond a float) would put the clock at no number
// or at an infinity, where the curve gives NaN or infinities, or its last key for ever;
// it is logged and the fallback is used.
float CAnimFunction::FiniteAttribute(TXmlNode& node, const char* name, float fallback) const {
  const std::string text = node.GetAttribute(name);
  if (text.empty()) return fallback;
  const float value = StringToFloat(text);
  if (std::isfinite(value)) return value;
  LogError("%s: %s=%s is not a finite number; %g is used", KeySource().c_str(), name, text.c_str(),
           static_cast<double>(fallback));
  return fallback;
}

template <class V, class H>
void TSplineAnimFunction<V, H>::Load(TXmlNode& node) {
  targetPath_ = node.GetAttribute("handle");
  speedK_.SetValue(FiniteAttribute(node, "speed_k", 1.0f));
  time = timeshift = FiniteAttribute(node, "timeshift", 0.0f);
  LoadFlags(node);
  for (TXmlNode& point : ChildElements(node, "POINT")) AddKey(point);
}

template class TSplineAnimFunction<float, CFloatHandle>;
template class TSplineAnimFunction<TVec2, CVectorHandle>;

void CAnimFunction1D::Update(float dt) {
  time += speedK_.GetValue() * dt;
  value = Evaluate();
  if (target != nullptr && guard.IsSet()) target->SetValue(value);
  EndStep();
}

void CAnimFunction1D::LoadFlags(TXmlNode& node) {
  linear = FlagFromText(node.GetAttribute("linear"), false);
  cycle = FlagFromText(node.GetAttribute("cycle"), false);
}

void CAnimFunction1D::AddKey(TXmlNode& point) {
  const float t = FloatAttribute(point, "t"), val = FloatAttribute(point, "val"), k = PointWeight(point);
  if (KeepFiniteKey(KeySource(), "POINT", {{"t", t}, {"val", val}, {"k", k}})) spline.AddPoint(t, val, k);
}

void CAnimFunction2D::Update(float dt) {
  time += speedK_.GetValue() * dt;
  if (target != nullptr && guard.IsSet()) target->SetValue(Evaluate());
  value = spline.GetLinearValue(time);
  EndStep();
}

void CAnimFunction2D::LoadFlags(TXmlNode& node) {
  // Any text sets it here, "false" too.
  linear = !node.GetAttribute("linear").empty();
  cycle = FlagFromText(node.GetAttribute("cycle"), false);
  if (cycle) spline.SetClosed(true);
}

void CAnimFunction2D::AddKey(TXmlNode& point) {
  const float t = FloatAttribute(point, "t"), k = PointWeight(point);
  const float x = FloatAttribute(point, "x"), y = FloatAttribute(point, "y");
  if (KeepFiniteKey(KeySource(), "POINT", {{"t", t}, {"x", x}, {"y", y}, {"k", k}})) spline.AddPoint(t, k, x, y);
}
