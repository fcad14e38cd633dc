#include "engine/util/replace_all.h"

#include <gtest/gtest.h>

TEST(ReplaceAll, FollowsTheSearchFromTheStartRule) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"a%b%c", "%", "#", "a#b#c"},
      {"aa", "a", "ba", "baa"},        // the replacement holds the pattern: first one only
      {"xyz", "", "<>", "<>xyz"},      // an empty pattern inserts once at the front
      {"", "", "", ""},
      {"aaabbb", "ab", "", ""},        // occurrences formed by a replacement go too
      {"<<b>b>", "<b>", "", ""},
      {"<b>Hot</b> soup", "<b>", "", "Hot</b> soup"},
      {"no match", "%s", "x", "no match"},
      {"Hello, %name%!", "%name%", "Ada", "Hello, Ada!"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ReplaceAll(text, c.pattern, c.replacement);
    EXPECT_EQ(text, c.result) << '"' << c.text << "\" '" << c.pattern << "' -> '" << c.replacement << "'";
  }
}
