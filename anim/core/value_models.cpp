#include "anim/core/handle.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"

void CFloatAnimModel::Load(TXmlNode& node) { SetValue(StringToFloat(node.GetAttribute("value"))); }

void CVectorAnimModel::Load(TXmlNode& node) {
  SetValue(TVec2(StringToFloat(node.GetAttribute("x")), StringToFloat(node.GetAttribute("y"))));
}
