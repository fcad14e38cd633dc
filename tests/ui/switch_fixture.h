#pragma once
// Window-manager tests that play the repository's switch animations: the effect files
// copied into a fresh asset tree, the manager made for the test and shut down after it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/engine/asset_fixture.h"
#include "tests/support/test_support.h"
#include "ui/window_manager.h"

namespace switch_fixture {

class SwitchTest : public ::testing::Test {
 protected:
  // Copies the named files under "assets/" (e.g. "effects/switcher.xml"), then starts the manager.
  void StartWith(std::initializer_list<const char*> assetFiles) {
    for (const char* file : assetFiles) {
      tree_.Write(std::string("assets/") + file,
                  testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    }
    InitWindows();
  }
  void TearDown() override {
    ShutdownWindows();
    SetSwitchingFlag(false);
  }
  asset_fixture::AssetTree tree_;
};

}  // namespace switch_fixture
