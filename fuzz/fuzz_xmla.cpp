// Precompiled XML (".xmla") and saved tree bytes: any input must load as a checked
// tree or be refused, and walking a loaded tree must stay inside its bytes.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so reading one byte too far is caught.
  std::vector<uint8_t> bytes(data, data + size);
  TXmlNode file;
  if (TXmlNode::SetFileContent(file, bytes.size(), bytes.data())) {
    WalkTree(file);
    // What loaded writes back unchanged.
    std::vector<uint8_t> content = file.CopyOutContent();
    if (content != bytes) std::abort();
  }
  TXmlNode attached;
  if (attached.Attach(bytes.data(), bytes.size())) WalkTree(attached);
  return 0;
}
