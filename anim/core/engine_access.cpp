#include "anim/core/engine_access.h"

#include <map>
#include <memory>

#include "engine/xml/xml_node.h"

// Until the asset manager is part of the engine: no global pool, and documents cached
// here for the life of the program.
TTexturePool* GlobalTexturePool() { return nullptr; }

TXmlNode* GetXmlDocument(const std::string& fileName) {
  static std::map<std::string, std::unique_ptr<TXmlNode>> documents;
  std::unique_ptr<TXmlNode>& document = documents[fileName];
  if (!document) {
    document = std::make_unique<TXmlNode>();
    TXmlNode::LoadXml(fileName, *document);
  }
  return document.get();
}
