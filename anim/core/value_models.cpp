/*
 * Fills animation values from XML attributes: a float from "value", a vector from "x" and "y".
 */
#include "anim/core/handle.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

void CFloatAnimModel::Load(TXmlNode& node) { SetValue(FloatAttribute(node, "value")); }

void CVectorAnimModel::Load(TXmlNode& node) {
  SetValue(TVec2(FloatAttribute(node, "x"), FloatAttribute(node, "y")));
}
