#pragma once
// Typed reads of the XML trees: walks over an element's children and attributes read
// as numbers, with the fallback for an absent attribute explicit at each call. Numbers
// parse as StringToInt / StringToFloat do (text that is not a number reads as 0).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/xml/xml_document.h"
#include "engine/xml/xml_node.h"

// The child elements of a node, in document order, from the first (the walk starts
// again whatever an earlier one left), optionally only those of one name:
//   for (TXmlNode& child : ChildElements(node)) ...
//   for (TXmlNode& area : ChildElements(node, "AREA")) ...
// Every child is shown through the node's one cursor object: a reference is valid
// until the walk moves on. Leaving the loop early leaves the walk where it stopped,
// as NextChild does.
class TXmlChildren {
 public:
  class Iterator {
   public:
    Iterator() = default;
    Iterator(TXmlNode* parent, const char* name) : parent_(parent), name_(name) { Advance(); }
    TXmlNode& operator*() const { return *child_; }
    TXmlNode* operator->() const { return child_; }
    Iterator& operator++() {
      Advance();
      return *this;
    }
    // The cursor object is the same for every child: only the end (null) differs.
    bool operator!=(const Iterator& other) const { return child_ != other.child_; }

   private:
    void Advance() {
      while (parent_->NextChild(&child_))
        if (name_ == nullptr || child_->IsName(name_)) return;
    }

    TXmlNode* parent_ = nullptr;
    const char* name_ = nullptr;
    TXmlNode* child_ = nullptr;
  };

  TXmlChildren(TXmlNode& parent, const char* name) : parent_(parent), name_(name) {}
  Iterator begin() {
    parent_.ResetChildren();
    return Iterator(&parent_, name_);
  }
  Iterator end() const { return Iterator(); }

 private:
  TXmlNode& parent_;
  const char* name_;
};

inline TXmlChildren ChildElements(TXmlNode& node) { return TXmlChildren(node, nullptr); }
inline TXmlChildren ChildElements(TXmlNode& node, const char* name) { return TXmlChildren(node, name); }

// Calls visit(child) for every child element of node, in document order, from the first.
template <class F>
void ForEachChild(TXmlNode& node, F visit) {
  for (TXmlNode& child : ChildElements(node)) visit(child);
}

// The first child element (of that name), or null; the node's cursor, valid until its
// next walk.
TXmlNode* FirstChild(TXmlNode& node);
TXmlNode* FirstChild(TXmlNode& node, const char* name);

// An owned copy of the element (TXmlNode::CopyFrom) that outlives the file it came from.
std::unique_ptr<TXmlNode> CopyOf(TXmlNode& element);

// Calls visit(name, value) for each attribute of node in file order, from the first.
template <class F>
void ForEachAttribute(TXmlNode& node, F visit) {
  std::string name, value;
  node.ResetAttributes();
  while (node.NextAttribute(name, value)) visit(name, value);
}

// The attribute values of every child element named "FLAGS" handed to visit(name,
// value), children in order, each one's attributes in file order.
template <class F>
void ForEachFlag(TXmlNode& node, F visit) {
  for (TXmlNode& flags : ChildElements(node, "FLAGS")) ForEachAttribute(flags, visit);
}

// Attribute reads; an absent (or empty) attribute gives fallback.
std::string StringAttribute(const TXmlNode& node, const char* name, const std::string& fallback = std::string());
int32_t IntAttribute(const TXmlNode& node, const char* name, int32_t fallback = 0);
float FloatAttribute(const TXmlNode& node, const char* name, float fallback = 0.0f);
// Two float attributes as a vector (each absent one 0).
TVec2 VectorAttributes(const TXmlNode& node, const char* x, const char* y);

// Content numbers held to a sane range (see engine/util/content_range.h): the value
// read (fallback when absent) outside low..high is logged with file, element and
// attribute name, and clamped.
int32_t ClampedIntAttribute(const TXmlNode& node, const char* name, int32_t low, int32_t high,
                            const std::string& file, const std::string& element, int32_t fallback = 0);
float ClampedFloatAttribute(const TXmlNode& node, const char* name, float low, float high, const std::string& file,
                            const std::string& element, float fallback = 0.0f);
// A pixel coordinate or size: -kMaxContentPixels..kMaxContentPixels; absent reads as 0.
int32_t PixelAttribute(const TXmlNode& node, const char* name, const std::string& file, const std::string& element);

// The parsed-document walk (XmlNode: text nodes included): visit(name, child) for each
// child node in document order, name being the tag of an element or the text of a text
// node. A text node that is the last child ends the walk without being visited.
template <class F>
void ForEachChildNode(XmlNode& parent, F visit) {
  std::string name;
  XmlNode* child = nullptr;
  while (parent.NextChild(name, &child)) visit(name, *child);
}
