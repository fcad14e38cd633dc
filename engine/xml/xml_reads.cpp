/*
 * Finds and copies single elements of the compact tree and turns attribute text into typed values.
 * The number reads are layered: GetAttribute supplies the text, an empty one is replaced by the
 * fallback, and the clamped variants hand that result to the content range checks.
 */
#include "engine/xml/xml_reads.h"

#include "engine/util/content_range.h"
#include "engine/util/string_util.h"

TXmlNode* FirstChild(TXmlNode& node) { return FirstChild(node, nullptr); }

std::unique_ptr<TXmlNode> CopyOf(TXmlNode& element) {
  auto copy = std::make_unique<TXmlNode>();
  copy->CopyFrom(element);
  return copy;
}

// Restarts the walk of node, so calling this inside a loop over the same node's children moves
// that loop back to just after the first match.
TXmlNode* FirstChild(TXmlNode& node, const char* name) {
  TXmlChildren children(node, name);
  auto first = children.begin();
  return first != children.end() ? &*first : nullptr;
}

std::string StringAttribute(const TXmlNode& node, const char* name, const std::string& fallback) {
  std::string value = node.GetAttribute(name);
  return value.empty() ? fallback : value;
}

int32_t IntAttribute(const TXmlNode& node, const char* name, int32_t fallback) {
  const std::string value = node.GetAttribute(name);
  return value.empty() ? fallback : StringToInt(value);
}

float FloatAttribute(const TXmlNode& node, const char* name, float fallback) {
  const std::string value = node.GetAttribute(name);
  return value.empty() ? fallback : StringToFloat(value);
}

TVec2 VectorAttributes(const TXmlNode& node, const char* x, const char* y) {
  return TVec2(FloatAttribute(node, x), FloatAttribute(node, y));
}

int32_t ClampedIntAttribute(const TXmlNode& node, const char* name, int32_t low, int32_t high,
                            const std::string& file, const std::string& element, int32_t fallback) {
  // The fallback is clamped too: with low 1, high 10 and an absent attribute, a fallback of 0 is
  // logged and gives 1.
  return ClampContentNumber(IntAttribute(node, name, fallback), low, high, file, element, name);
}

float ClampedFloatAttribute(const TXmlNode& node, const char* name, float low, float high, const std::string& file,
                            const std::string& element, float fallback) {
  return ClampContentFloat(FloatAttribute(node, name, fallback), low, high, file, element, name);
}

int32_t PixelAttribute(const TXmlNode& node, const char* name, const std::string& file, const std::string& element) {
  return ClampContentPixels(IntAttribute(node, name), file, element, name);
}
