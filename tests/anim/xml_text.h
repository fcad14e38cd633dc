#pragma once
// Animation XML given as text in a test: parsed through a temporary file into the
// compact tree, so tests can feed ANIMATOR elements to an animator directly.

#include <gtest/gtest.h>

#include <string>

#include "anim/core/animator.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/support/test_support.h"

namespace anim_test {

// The parsed document (an element "file" whose children are the top-level elements).
inline void ParseXmlText(const std::string& text, TXmlNode& document) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("text.xml", text).string();
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(path, document)) << text;
}

// Loads every ANIMATOR element of the text into the animator, keeping what it holds.
inline void LoadAnimatorText(CAnimator& animator, const std::string& text) {
  TXmlNode document;
  ParseXmlText(text, document);
  for (TXmlNode& element : ChildElements(document, "ANIMATOR")) animator.LoadAnimatorNode(element, true);
}

}  // namespace anim_test
