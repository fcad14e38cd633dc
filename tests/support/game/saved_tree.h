#pragma once
// A save the game stored in the current player's settings, read back with the loader the
// game itself uses for its saved trees.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace saved_tree {

// The root element of the tree stored under the key, or an empty name when the value
// is missing or reads back as no tree.
inline std::string RootOf(const TSettings& store, const std::string& key, TXmlNode* document = nullptr) {
  std::vector<uint8_t> bytes;
  if (!store.GetUserBinary(key, bytes)) return std::string();
  TXmlNode local;
  TXmlNode& tree = document ? *document : local;
  if (!TXmlNode::SetFileContent(tree, bytes.size(), bytes.data())) return std::string();
  TXmlNode* root = FirstChild(tree);
  return root ? root->name : std::string();
}

}  // namespace saved_tree
