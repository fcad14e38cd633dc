#include "anim/core/anim_function.h"

#include "anim/core/animator.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"

CAnimFunction::CAnimFunction(CAnimator* owner, const std::string& name) : CHandle(name), owner_(owner) {
  speedK_.SetValue(1.0f);
  AddChild(&speedK_);
}

CHandle* CAnimFunction::TakeOver(TSafePointer<CHandle*>& guard) {
  CHandle* handle = owner_ != nullptr ? owner_->GetHandle(targetPath_) : nullptr;
  if (handle == nullptr) return nullptr;
  // A handle is driven by the function bound last: everyone else lets go of it.
  handle->SafePointers().ClearAll();
  guard = handle;
  return handle;
}

void CAnimFunction::LoadCommon(TXmlNode& node, float& timeshift) {
  targetPath_ = node.GetAttribute("handle");
  const std::string speed = node.GetAttribute("speed_k");
  speedK_.SetValue(speed.empty() ? 1.0f : StringToFloat(speed));
  timeshift = StringToFloat(node.GetAttribute("timeshift"));
}

// Key weight of a POINT: 0.5 unless given.
static float PointWeight(TXmlNode& point) {
  const std::string k = point.GetAttribute("k");
  return k.empty() ? 0.5f : StringToFloat(k);
}

CHandle* CAnimFunction1D::Bind() {
  CHandle* handle = TakeOver(guard);
  if (handle == nullptr) return nullptr;
  time = timeshift;
  target = AsFloatHandle(handle);
  return target;
}

void CAnimFunction1D::Update(float dt) {
  time += speedK_.GetValue() * dt;
  value = linear ? spline.GetLinearValue(time) : spline.GetValue(time);
  if (target != nullptr && guard.IsSet()) target->SetValue(value);
  if (time > spline.GetLastTime()) {
    if (cycle) {
      time = 0.0f;
    } else {
      target = nullptr;
      guard = nullptr;
    }
  }
}

void CAnimFunction1D::Load(TXmlNode& node) {
  LoadCommon(node, timeshift);
  time = timeshift;
  linear = node.GetAttribute("linear") == "true";
  cycle = node.GetAttribute("cycle") == "true";
  node.ResetChildren();
  TXmlNode* point = nullptr;
  while (node.NextChild(&point)) {
    if (!point->IsName("POINT")) continue;
    spline.AddPoint(StringToFloat(point->GetAttribute("t")), StringToFloat(point->GetAttribute("val")),
                    PointWeight(*point));
  }
}

CHandle* CAnimFunction2D::Bind() {
  CHandle* handle = TakeOver(guard);
  if (handle == nullptr) return nullptr;
  time = timeshift;
  target = AsVectorHandle(handle);
  return target;
}

void CAnimFunction2D::Update(float dt) {
  time += speedK_.GetValue() * dt;
  if (target != nullptr && guard.IsSet()) {
    target->SetValue(linear ? spline.GetLinearValue(time) : spline.GetValue(time));
  }
  value = spline.GetLinearValue(time);
  if (time > spline.GetLastTime()) {
    if (cycle) {
      time = 0.0f;
    } else {
      target = nullptr;
      guard = nullptr;
    }
  }
}

void CAnimFunction2D::Load(TXmlNode& node) {
  LoadCommon(node, timeshift);
  time = timeshift;
  linear = !node.GetAttribute("linear").empty();
  cycle = node.GetAttribute("cycle") == "true";
  if (cycle) spline.SetClosed(true);
  node.ResetChildren();
  TXmlNode* point = nullptr;
  while (node.NextChild(&point)) {
    if (!point->IsName("POINT")) continue;
    spline.AddPoint(StringToFloat(point->GetAttribute("t")), PointWeight(*point),
                    StringToFloat(point->GetAttribute("x")), StringToFloat(point->GetAttribute("y")));
  }
}
