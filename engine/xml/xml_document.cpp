#include "engine/xml/xml_document.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdint>

#include "engine/xml/xml_text_checks.h"
#include "platform/fs/files.h"
#include "platform/runtime/log.h"

XmlNode::XmlNode()
    : document_(std::make_unique<TiXmlDocument>()), ownedElement_(std::make_unique<TiXmlElement>("ROOT")) {
  node_ = ownedElement_.get();
}

XmlNode::XmlNode(TiXmlNode* node) : node_(node) {}

XmlNode::~XmlNode() { children_.clear(); }

const TiXmlNode* XmlNode::Node() const { return documentMode_ ? document_.get() : node_; }

bool XmlNode::LoadFile(const std::string& path, EWhiteSpace whiteSpace) {
  std::string text;
  struct stat info;
  // A huge file is refused before it is read: it would fill memory, then the tree.
  const bool tooLong = stat(path.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) > kMaxXmlTextBytes;
  if (tooLong)
    LogError("XML %s refused: it is longer than %zu bytes", path.c_str(), static_cast<size_t>(kMaxXmlTextBytes));
  if (tooLong || ReadWholeFile(path, text) != EReadResult::Ok) {
    ClearChildren();
    document_ = std::make_unique<TiXmlDocument>();
    documentMode_ = true;
    return false;
  }
  return Parse(text, path, whiteSpace);
}

bool XmlNode::Parse(const std::string& text, const std::string& name, EWhiteSpace whiteSpace) {
  ClearChildren();
  document_ = std::make_unique<TiXmlDocument>();
  documentMode_ = true;
  if (text.size() > kMaxXmlTextBytes) {
    LogError("XML %s refused: it is longer than %zu bytes", name.c_str(), static_cast<size_t>(kMaxXmlTextBytes));
    return false;
  }
  // Line ends become '\n', as TinyXML's own file loader makes them. The NUL padding
  // keeps TinyXML inside the buffer: on a UTF-8 lead byte at the end of the text it
  // steps up to three bytes past the terminator.
  std::string normalised;
  normalised.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      normalised += text[i];
    } else {
      normalised += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  // TinyXML stops at the declarations inside a DOCTYPE and would load nothing after them.
  if (BlankInternalSubset(normalised))
    LogWarning("XML %s: the declarations inside its DOCTYPE are skipped", name.c_str());
  TXmlTextFault fault = FindXmlTextFault(normalised, kMaxXmlNesting);
  if (fault.offset != std::string::npos && fault.endsDocument) {
    // TinyXML keeps the elements before it and would drop the rest without a word.
    LogWarning("XML %s ends at byte %zu: %s; the rest is not read", name.c_str(), fault.offset, fault.what.c_str());
  } else if (fault.offset != std::string::npos) {
    // Damage TinyXML cannot take (nesting deep enough to exhaust the stack) is refused
    // before it parses.
    LogError("XML %s refused at byte %zu: %s", name.c_str(), fault.offset, fault.what.c_str());
    return false;
  }
  normalised.append(8, '\0');
  // Scripts need their line breaks: a Lua "--" comment ends at the end of its line, and
  // condensed it would swallow the rest of the script. The
  // switch is TinyXML's own and shared, so every parse sets it.
  TiXmlBase::SetCondenseWhiteSpace(whiteSpace == EWhiteSpace::Condensed);
  document_->Parse(normalised.c_str());
  if (document_->Error()) {
    LogError("XML %s does not parse: %s (line %d)", name.c_str(), document_->ErrorDesc(), document_->ErrorRow());
    document_ = std::make_unique<TiXmlDocument>();
    return false;
  }
  return true;
}

bool XmlNode::NextChild(std::string& name, XmlNode** child) {
  const TiXmlNode* parent = Node();
  TiXmlNode* next = nullptr;
  if (parent) {
    next = childRestart_ ? const_cast<TiXmlNode*>(parent)->FirstChild()
                         : (currentChild_ ? currentChild_->NextSibling() : nullptr);
  }
  childRestart_ = false;
  if (!next || (next->Type() == TiXmlNode::TINYXML_TEXT && next->NextSibling() == nullptr)) {
    ClearChildren();
    *child = nullptr;
    return false;
  }
  currentChild_ = next;
  name = next->ValueStr();
  children_.push_back(std::unique_ptr<XmlNode>(new XmlNode(next)));
  *child = children_.back().get();
  return true;
}

bool XmlNode::NextAttribute(std::string& attribute, std::string& value) {
  const TiXmlElement* element = documentMode_ || !node_ ? nullptr : node_->ToElement();
  if (!element) return false;
  const TiXmlAttribute* next;
  if (attributeRestart_) {
    attributeRestart_ = false;
    next = element->FirstAttribute();
  } else {
    next = currentAttribute_ ? static_cast<const TiXmlAttribute*>(currentAttribute_)->Next() : nullptr;
  }
  currentAttribute_ = next;
  if (!next) return false;
  attribute = next->NameTStr();
  value = next->ValueStr();
  return true;
}

std::string XmlNode::GetAttribute(const std::string& attribute) const {
  const TiXmlElement* element = documentMode_ || !node_ ? nullptr : node_->ToElement();
  const char* value = element ? element->Attribute(attribute.c_str()) : nullptr;
  return value ? std::string(value) : std::string();
}

std::string XmlNode::GetText() const {
  const TiXmlNode* node = Node();
  const TiXmlNode* first = node ? node->FirstChild() : nullptr;
  if (first && first->Type() == TiXmlNode::TINYXML_TEXT) return first->ValueStr();
  return std::string();
}

std::string XmlNode::GetName() const {
  const TiXmlNode* node = Node();
  return node ? node->ValueStr() : std::string();
}

bool XmlNode::IsText() const { return !documentMode_ && node_ && node_->Type() == TiXmlNode::TINYXML_TEXT; }

void XmlNode::ClearChildren() {
  children_.clear();
  currentChild_ = nullptr;
  childRestart_ = true;
}
