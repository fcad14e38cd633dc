#include <gtest/gtest.h>

#include <string>

#include "engine/strings/flag_text.h"

// Only the two exact words decide; every other text leaves the reader's own default,
// so a misspelt or numeric value is read the way each reader has always read it.
TEST(FlagText, OnlyTheTwoWordsOverrideTheFallback) {
  struct Case {
    const char* text;
    bool whenFallbackFalse;
    bool whenFallbackTrue;
  } cases[] = {
      {.text = "true", .whenFallbackFalse = true, .whenFallbackTrue = true},
      {.text = "false", .whenFallbackFalse = false, .whenFallbackTrue = false},
      {.text = "", .whenFallbackFalse = false, .whenFallbackTrue = true},
      {.text = "TRUE", .whenFallbackFalse = false, .whenFallbackTrue = true},
      {.text = "1", .whenFallbackFalse = false, .whenFallbackTrue = true},
      {.text = "0", .whenFallbackFalse = false, .whenFallbackTrue = true},
      {.text = " true", .whenFallbackFalse = false, .whenFallbackTrue = true},
      {.text = "false ", .whenFallbackFalse = false, .whenFallbackTrue = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(FlagFromText(c.text, false), c.whenFallbackFalse);
    EXPECT_EQ(FlagFromText(c.text, true), c.whenFallbackTrue);
    EXPECT_EQ(IsFlagText(c.text), c.whenFallbackFalse == c.whenFallbackTrue);
  }
}

TEST(FlagText, WrittenWordsReadBack) {
  for (bool flag : {false, true}) EXPECT_EQ(FlagFromText(FlagText(flag), !flag), flag);
}
