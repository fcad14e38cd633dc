/*
 * Checks the helpers that read content XML: walks over child elements, flag lists, attributes as
 * numbers with a fallback, and clamped reads that log what they cut. Most tests parse a short text
 * through a temporary file into the compact tree and read from its root element. The last one
 * loads the other node type, whose walk also shows text nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/util/content_range.h"
#include "engine/xml/xml_reads.h"
#include "tests/support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The first top-level element of the text, parsed into the compact tree.
class ParsedXml {
 public:
  // The text must hold at least one element, since the result of FirstChild is dereferenced at
  // once. The temporary folder lasts only for this constructor, so the file has to be read here.
  explicit ParsedXml(const std::string& text) {
    TempDir dir;
    EXPECT_TRUE(TXmlNode::ConvertXmlFile(dir.Write("text.xml", text).string(), document_)) << text;
    root_.CopyFrom(*FirstChild(document_));
  }
  TXmlNode& root() { return root_; }

 private:
  TXmlNode document_;
  TXmlNode root_;
};

std::vector<std::string> Ids(TXmlChildren children) {
  std::vector<std::string> ids;
  for (TXmlNode& child : children) ids.push_back(child.GetAttribute("id"));
  return ids;
}

}  // namespace

TEST(XmlReads, ChildWalksRestartFromTheFirstAndFilterByName) {
  ParsedXml xml(R"(<R a="1"><A id="1"/><B id="2"><A id="n"/></B><A id="3"/></R>)");
  TXmlNode& root = xml.root();

  // A walk left early must not shorten the next one.
  for (TXmlNode& child : ChildElements(root)) {
    EXPECT_EQ(child.GetAttribute("id"), "1");
    break;
  }
  EXPECT_EQ(Ids(ChildElements(root)), (std::vector<std::string>{"1", "2", "3"}));
  // Only direct children are matched: the A with id n sits inside B and is left out.
  EXPECT_EQ(Ids(ChildElements(root, "A")), (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(Ids(ChildElements(root, "C")).empty());

  // A nested walk has its own cursor: the outer one goes on after it.
  std::vector<std::string> seen;
  for (TXmlNode& child : ChildElements(root))
    for (TXmlNode& inner : ChildElements(child)) seen.push_back(child.name + "/" + inner.GetAttribute("id"));
  EXPECT_EQ(seen, (std::vector<std::string>{"B/n"}));

  ASSERT_NE(FirstChild(root, "B"), nullptr);
  EXPECT_EQ(FirstChild(root, "B")->GetAttribute("id"), "2");
  EXPECT_EQ(FirstChild(root)->GetAttribute("id"), "1");
  EXPECT_EQ(FirstChild(root, "C"), nullptr);
  TXmlNode leaf("L");
  EXPECT_EQ(FirstChild(leaf), nullptr);
}

TEST(XmlReads, FlagsOfEveryFlagsChildInOrder) {
  ParsedXml xml(R"(<R><FLAGS a="1" b="2"/><X c="no"/><FLAGS a="3"/></R>)");
  std::vector<std::pair<std::string, std::string>> flags;
  ForEachFlag(xml.root(), [&](const std::string& name, const std::string& value) { flags.emplace_back(name, value); });
  // A name that appears twice is reported twice, not merged, so the caller decides which value
  // wins.
  EXPECT_EQ(flags, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}, {"a", "3"}}));
}

TEST(XmlReads, NumbersReadAsTheContentParserDoesWithAnExplicitFallback) {
  ParsedXml xml(R"(<R whole="12.7" neg="-3" word="abc" empty="" big="1e12" x="1.5" y="-2"/>)");
  const TXmlNode& node = xml.root();
  struct Case {
    const char* name;
    int32_t whole;
    float number;
  };
  const Case cases[] = {
      {.name = "whole", .whole = 12, .number = 12.7f},    {.name = "neg", .whole = -3, .number = -3.0f},
      {.name = "word", .whole = 0, .number = 0.0f},       {.name = "empty", .whole = 7, .number = 7.5f},
      {.name = "missing", .whole = 7, .number = 7.5f},    {.name = "big", .whole = 2147483647, .number = 1e12f},
  };
  for (const Case& c : cases) {
    // The fallback stands in for a missing or empty attribute only. Text that is no number, such
    // as abc, reads as 0, and 1e12 stops at the int limit.
    EXPECT_EQ(IntAttribute(node, c.name, 7), c.whole) << c.name;
    EXPECT_FLOAT_EQ(FloatAttribute(node, c.name, 7.5f), c.number) << c.name;
  }
  EXPECT_EQ(IntAttribute(node, "missing"), 0);
  EXPECT_EQ(StringAttribute(node, "word", "x"), "abc");
  EXPECT_EQ(StringAttribute(node, "empty", "x"), "x");
  const TVec2 v = VectorAttributes(node, "x", "y");
  EXPECT_FLOAT_EQ(v.x, 1.5f);
  EXPECT_FLOAT_EQ(v.y, -2.0f);
}

TEST(XmlReads, ClampedReadsLogTheFileElementAndAttribute) {
  ParsedXml xml(R"(<R count="5000" x="-99999999" ok="12"/>)");
  LogCapture log;
  EXPECT_EQ(ClampedIntAttribute(xml.root(), "count", 0, 1000, "f.xml", "BULLET"), 1000);
  EXPECT_TRUE(log.Contains("f.xml: BULLET count=5000")) << (log.errors().empty() ? "" : log.errors().front());
  EXPECT_EQ(PixelAttribute(xml.root(), "x", "g.xml", "LAYER a"), -kMaxContentPixels);
  EXPECT_TRUE(log.Contains("g.xml: LAYER a x="));
  EXPECT_FLOAT_EQ(ClampedFloatAttribute(xml.root(), "ok", 0.0f, 100.0f, "h.xml", "S"), 12.0f);
  EXPECT_EQ(ClampedIntAttribute(xml.root(), "missing", 1, 5, "h.xml", "S"), 1);
  // The three reports are for count, x and missing. A missing attribute reads as 0, below the
  // range 1 to 5, so it is raised to 1 and logged; ok lies in range and logs nothing.
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST(XmlReads, DocumentWalkShowsTextNodesButNotATrailingOne) {
  TempDir dir;
  XmlNode document;
  ASSERT_TRUE(document.LoadFile(dir.Write("d.xml", "<R>one<B>two</B>three</R>").string()));
  std::vector<std::string> names;
  ForEachChildNode(document, [&](const std::string&, XmlNode& root) {
    // The outer walk hands over R, and this one visits its direct children, with a text node's
    // text passed as its name. It does not go down into B, so two is not seen.
    ForEachChildNode(root, [&](const std::string& name, XmlNode&) { names.push_back(name); });
  });
  EXPECT_EQ(names, (std::vector<std::string>{"one", "B"}));
}
