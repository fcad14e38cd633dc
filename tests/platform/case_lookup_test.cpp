#include "platform/fs/case_lookup.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using testing_support::TempDir;

TEST(CaseLookup, ExactNamesWinAndFoldedNamesAreFound) {
  TempDir dir;
  const std::string root = dir.path().string();
  dir.Write("images/panel.png", "a");
  dir.Write("Images2/Button_Down.PNG", "b");
  dir.Write("twins/Logo.png", "upper");
  dir.Write("twins/logo.png", "lower");

  struct Case {
    std::string request;
    std::string expected;  // relative to the folder; empty: not found
  };
  const Case cases[] = {
      {"images/panel.png", "images/panel.png"},
      {"IMAGES/Panel.PNG", "images/panel.png"},
      {"images2/button_down.png", "Images2/Button_Down.PNG"},
      {"twins/logo.png", "twins/logo.png"},  // exact match beats the folded one
      {"twins/LOGO.png", "twins/Logo.png"},  // first in sorted order
      {"images/missing.png", ""},
      {"images", ""},  // a folder is not a file
      {"images/panel.png/x", ""},
  };
  for (const Case& c : cases) {
    const std::string found = FindFileIgnoringCase(root + "/" + c.request);
    EXPECT_EQ(found, c.expected.empty() ? "" : root + "/" + c.expected) << c.request;
  }
  EXPECT_EQ(FindFileIgnoringCase(""), "");
}
