#pragma once
// Small readers shared by the particle loaders.

#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/math/vec.h"

// The attribute parsed as a float; absent reads as 0.
inline float FloatAttribute(const TXmlNode& node, const char* name) { return StringToFloat(node.GetAttribute(name)); }

inline TVec2 VectorAttributes(const TXmlNode& node, const char* x, const char* y) {
  return TVec2(FloatAttribute(node, x), FloatAttribute(node, y));
}

// Calls visit(child) for every child element of node, in document order, from the first.
template <class F>
void ForEachChild(TXmlNode& node, F visit) {
  node.ResetChildren();
  TXmlNode* child = nullptr;
  while (node.NextChild(&child)) visit(*child);
}
