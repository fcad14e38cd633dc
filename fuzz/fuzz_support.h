#pragma once
// Shared set-up of the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/binary/binary.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

// Each target includes this header once. Damaged input is expected: its error messages
// are kept off the output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogSink([](LogLevel, const std::string&) {});
  return 0;
}

// An exact-size copy of the input attached to a binary reader, so reading one byte too
// far is caught.
struct TExactInput {
  TExactInput(const uint8_t* data, size_t size) : bytes(data, data + size) {
    binary.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  std::vector<uint8_t> bytes;
  SBinary binary;
};

// Reads every attribute and walks every child of node, depth first.
inline void WalkTree(TXmlNode& node, int depth = 0) {
  std::string name, value;
  node.ResetAttributes();
  while (node.NextAttribute(name, value)) (void)node.GetAttribute(name);
  if (depth > 400) return;
  for (TXmlNode& child : ChildElements(node)) WalkTree(child, depth + 1);
}
