#pragma once
// Shared set-up of the fuzz targets.

#include <cstdlib>

#include "engine/xml/xml_node.h"
#include "platform/runtime/log.h"

// Damaged input is expected: keep its error messages off the output.
inline void QuietLog() {
  SetLogSink([](LogLevel, const std::string&) {});
}

// Reads every attribute and walks every child of node, depth first.
inline void WalkTree(TXmlNode& node, int depth = 0) {
  std::string name, value;
  node.ResetAttributes();
  while (node.NextAttribute(name, value)) (void)node.GetAttribute(name);
  if (depth > 400) return;
  node.ResetChildren();
  TXmlNode* child;
  while (node.NextChild(&child)) WalkTree(*child, depth + 1);
}
