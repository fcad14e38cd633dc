// XML text to the compact tree: any text must parse or be refused, and every tree the
// converter writes must pass the checks of the precompiled-file loader.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xml/xml_document.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  XmlNode document;
  if (!document.Parse(text, "fuzz input")) return 0;
  TXmlNode file("file");
  ConvertXml(document, file);
  std::vector<uint8_t> content = file.CopyOutContent();
  TXmlNode reloaded;
  if (!TXmlNode::SetFileContent(reloaded, content.size(), content.data())) std::abort();
  WalkTree(reloaded);
  return 0;
}
