#pragma once
// XmlNode: a thin wrapper of one node of a parsed XML document (TinyXML underneath).
// Only the compact tree's loader and the localisation table use it; every other
// reader sees TXmlNode.

#include <memory>
#include <string>
#include <vector>

#include "engine/safe/safe_pointer.h"

class TiXmlDocument;
class TiXmlNode;

class XmlNode : public TSafePointerInterface<XmlNode*> {
 public:
  // An empty document and a detached element "ROOT", both owned.
  XmlNode();
  ~XmlNode() override;

  // How text nodes take the white space of the file: kept byte for byte, or condensed
  // (TinyXML's own way: leading and trailing white space dropped, runs made one space).
  enum class EWhiteSpace { Kept, Condensed };

  // Replaces the document with the file's; a missing file or one that does not parse
  // leaves an empty document (a parse error is logged).
  bool LoadFile(const std::string& path, EWhiteSpace whiteSpace = EWhiteSpace::Kept);
  // The same from text in memory; name is used in messages.
  bool Parse(const std::string& text, const std::string& name, EWhiteSpace whiteSpace = EWhiteSpace::Kept);

  // The next child node in document order: name = its value (the tag of an element,
  // the text of a text node); child = a wrapper owned by this one. The walk ends at
  // the last node, or at a text node that is the last child; the wrappers handed out
  // are then deleted and the next call starts again at the first child.
  bool NextChild(std::string& name, XmlNode** child);
  // Attributes in file order; false after the last.
  bool NextAttribute(std::string& attribute, std::string& value);
  std::string GetAttribute(const std::string& attribute) const;
  // The value of the first child when it is a text node, else "".
  std::string GetText() const;
  std::string GetName() const;
  bool IsText() const;
  void ClearChildren();

  // The wrapped node (the document in document mode); for the converter.
  const TiXmlNode* Node() const;

 private:
  explicit XmlNode(TiXmlNode* node);

  std::vector<std::unique_ptr<XmlNode>> children_;
  TiXmlNode* currentChild_ = nullptr;
  const void* currentAttribute_ = nullptr;
  bool attributeRestart_ = true;
  bool childRestart_ = true;
  bool documentMode_ = false;
  std::unique_ptr<TiXmlDocument> document_;
  std::unique_ptr<TiXmlNode> ownedElement_;
  TiXmlNode* node_ = nullptr;
};
