// Loading the compact tree from files: the precompiled ".xmla" form when it exists,
// else XML text converted through TinyXML.

#include <tinyxml.h>

#include <algorithm>

#include "engine/assets/asset_path.h"
#include "engine/binary/file_stream.h"
#include "engine/xml/refused_content.h"
#include "engine/xml/xml_document.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_text_checks.h"
#include "platform/fs/case_lookup.h"
#include "platform/runtime/log.h"

namespace {

constexpr uint64_t kMaxPrecompiled = 512u * 1024 * 1024;

void ConvertNode(const TiXmlNode* source, TXmlNode& target, int depth) {
  if (const TiXmlElement* element = source->ToElement()) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
      target.SetAttribute(a->NameTStr(), a->ValueStr());
  }
  const TiXmlNode* first = source->FirstChild();
  if (!first || first->Type() == TiXmlNode::TINYXML_TEXT) {
    if (source->ToElement() && source->ValueStr() == "SCRIPT")
      target.SetAttribute("content", first ? first->ValueStr() : "");
    return;
  }
  if (depth >= kMaxXmlNesting) {
    LogError("XML element \"%s\" is nested more than %d deep; its children are dropped", source->Value(),
             kMaxXmlNesting);
    return;
  }
  for (const TiXmlNode* child = first; child; child = child->NextSibling()) {
    if (child->Type() != TiXmlNode::TINYXML_ELEMENT) continue;
    TXmlNode* node = target.AddChild(child->ValueStr());
    ConvertNode(child, *node, depth + 1);
  }
}

// The elements of the document, counting stops once past limit.
size_t CountElements(const TiXmlNode* node, size_t limit) {
  size_t count = 0;
  for (const TiXmlNode* child = node->FirstChild(); child && count <= limit; child = child->NextSibling())
    if (child->Type() == TiXmlNode::TINYXML_ELEMENT) count += 1 + CountElements(child, limit - count);
  return count;
}

}  // namespace

// Only the last extension is replaced, and only in the file name: a dot in a folder's
// name would otherwise send the load to a wrong twin.
std::string PrecompiledXmlPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && slash != std::string::npos && dot < slash) dot = std::string::npos;
  return path.substr(0, dot) + ".xmla";
}

void ConvertXml(const XmlNode& source, TXmlNode& target) {
  if (source.Node()) ConvertNode(source.Node(), target, 0);
}

bool TXmlNode::LoadXml(const std::string& path, TXmlNode& node) {
  // A name climbing out of the asset folder would read any file on the disk.
  if (!StaysInsideRoot(path)) {
    LogError("XML document \"%s\" lies outside the asset folder; refused", path.c_str());
    node.MakeEmptyFile();
    return false;
  }
  std::string full = kAssetRoot + path;
  std::replace(full.begin(), full.end(), '\\', '/');
  return LoadXmlFile(full, node);
}

bool TXmlNode::LoadXmlFile(const std::string& fullPath, TXmlNode& node) {
  // Content is named by hand: a name that differs only in letter case still matches.
  std::string precompiled = FindFileIgnoringCase(PrecompiledXmlPath(fullPath));
  if (std::FILE* file = precompiled.empty() ? nullptr : std::fopen(precompiled.c_str(), "rb")) {
    int64_t size = StreamBytesLeft(file);
    bool loaded = size >= 0 && static_cast<uint64_t>(size) <= kMaxPrecompiled &&
                  ReadFileContent(node, file, static_cast<size_t>(size));
    std::fclose(file);
    if (!loaded) {
      LogError("Precompiled XML %s is damaged, nested too deep or unreadable; nothing loaded from it", precompiled.c_str());
      node.MakeEmptyFile();
      NoteRefusedContent(precompiled);
    }
    return loaded;
  }
  std::string text = FindFileIgnoringCase(fullPath);
  if (text.empty()) return ConvertXmlFile(fullPath, node);
  const bool loaded = ConvertXmlFile(text, node);
  if (!loaded) NoteRefusedContent(text);
  return loaded;
}

bool TXmlNode::ConvertXmlFile(const std::string& fullPath, TXmlNode& node) {
  XmlNode document;
  if (!document.LoadFile(fullPath)) {
    node.MakeEmptyFile();
    return false;
  }
  if (const TiXmlNode* root = document.Node(); root && CountElements(root, kMaxXmlElements) > kMaxXmlElements) {
    LogError("XML %s refused: it holds more than %zu elements", fullPath.c_str(), kMaxXmlElements);
    node.MakeEmptyFile();
    return false;
  }
  node.StartOwnedRecord("file", kBuildReserve);
  ConvertXml(document, node);
  node.FlushChildren();
  return true;
}
