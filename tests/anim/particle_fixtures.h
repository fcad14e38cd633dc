#pragma once
// Helpers for the particle tests: XML text parsed into the compact tree and a fake
// wall clock. Drawing tests use tests/anim/readback_fixture.h.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/clock.h"
#include "tests/anim/xml_text.h"

namespace particle_test {

// XML text as the compact tree; First() is its first element.
class Xml {
 public:
  explicit Xml(const std::string& text) { anim_test::ParseXmlText(text, root_); }
  TXmlNode& First() {
    TXmlNode* child = FirstChild(root_);
    EXPECT_NE(child, nullptr);
    return *child;
  }

 private:
  TXmlNode root_;
};

// A wall clock the test moves by hand.
class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 1000) : now_(start) {
    SetClockOverride([this] { return now_; });
  }
  ~FakeClock() { SetClockOverride({}); }
  void Advance(uint32_t ms) { now_ += ms; }

 private:
  uint32_t now_;
};

}  // namespace particle_test
