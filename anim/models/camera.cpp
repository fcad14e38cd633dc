/*
 * Fills a camera's handles, first with fixed defaults and then from an XML element. Load falls
 * back to those same defaults, not to current values, so loading again resets whatever the new
 * element leaves out.
 */
#include "anim/models/camera.h"

#include <cmath>

#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"

namespace {

// Both attributes truncated, or the fallback when either is absent.
TVec2 ReadPair(const TXmlNode& node, const char* xName, const char* yName, TVec2 fallback) {
  const std::string x = node.GetAttribute(xName);
  const std::string y = node.GetAttribute(yName);
  // One missing half discards the other: x="100" without "y" gives the whole fallback.
  if (x.empty() || y.empty()) return fallback;
  // Truncation goes toward zero, so -3.7 becomes -3.
  return TVec2(std::trunc(StringToFloat(x)), std::trunc(StringToFloat(y)));
}

float ReadFloat(const TXmlNode& node, const char* name, float fallback) {
  const std::string text = node.GetAttribute(name);
  return text.empty() ? fallback : StringToFloat(text);
}

}  // namespace

CCamera::CCamera(const std::string& name) : CHandle(name) {
  size.SetValue(TVec2(512, 384));
  pos.SetValue(TVec2(512, 384));
  scale.SetValue(1.0f);
  // Registering the handles as children is what makes them reachable by path.
  AddChild(&size);
  AddChild(&shift);
  AddChild(&pos);
  AddChild(&scale);
  AddChild(&angle);
}

void CCamera::Load(TXmlNode& node) {
  size.SetValue(ReadPair(node, "size_x", "size_y", TVec2(512, 384)));
  pos.SetValue(ReadPair(node, "x", "y", TVec2(512, 384)));
  shift.SetValue(ReadPair(node, "shift_x", "shift_y", TVec2(0, 0)));
  scale.SetValue(ReadFloat(node, "scale", 1.0f));
  angle.SetValue(ReadFloat(node, "angle", 0.0f));
}
