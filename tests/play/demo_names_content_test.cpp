// The demo's names as a player reads them: the city, its restaurants and the uncle's house
// each have one name, spelt the same in every string of the string table and in every
// word drawn into a picture (the SVG sources under content/), so the map's title, the
// film, the journey screen's labels and the welcomes all speak of one town.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct TReadText {
  std::string where;
  std::string text;
};

// Every text a player reads: the string table's values and the words of every picture.
std::vector<TReadText> PlayerTexts() {
  std::vector<TReadText> texts;
  const std::string table = testing_support::ReadFile(testing_support::SourceDir() / "assets/strings.xml");
  const std::regex row(R"(<Row>\s*<Cell><Data[^>]*>([^<]*)</Data></Cell>\s*<Cell><Data[^>]*>([^<]*)</Data>)");
  for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it)
    texts.push_back({"string " + (*it)[1].str(), (*it)[2]});
  const fs::path content = testing_support::SourceDir() / "content";
  const std::regex words(R"(<text[^>]*>([\s\S]*?)</text>)");
  const std::regex tags("<[^>]*>");
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.find(".svg") == std::string::npos) continue;
    const std::string svg = testing_support::ReadFile(entry.path());
    for (std::sregex_iterator it(svg.begin(), svg.end(), words), end; it != end; ++it)
      texts.push_back({fs::relative(entry.path(), content).string(), std::regex_replace((*it)[1].str(), tags, "")});
  }
  return texts;
}

TEST(DemoNames, EveryPlaceHasOneNameInEveryStringAndPicture) {
  // The thing, its one name, and the words (any case) that name it.
  struct TName {
    const char* thing;
    const char* name;
    const char* names;
  } const table[] = {
      {"the city", "Velloran", R"(\b(brooklin|brooklyn|velloran)\b)"},
      {"Joe's restaurant", "Joe's Diner", R"(\bjoe's\s+(diner|restaurant|grill|cafe)\b)"},
      {"the saloon", "Dusty Spur", R"(\bdusty\s+spur\b)"},
      {"the uncle's house", "Uncle's House", R"(\buncle's\s+house\b)"},
  };
  const std::vector<TReadText> texts = PlayerTexts();
  ASSERT_GT(texts.size(), 100u) << "the walk found few texts";
  for (const TName& name : table) {
    SCOPED_TRACE(name.thing);
    const std::regex naming(name.names, std::regex::icase);
    int uses = 0;
    for (const TReadText& read : texts) {
      for (std::sregex_iterator it(read.text.begin(), read.text.end(), naming), end; it != end; ++it) {
        ++uses;
        EXPECT_EQ(it->str(), name.name) << read.where << ": \"" << read.text << "\"";
      }
    }
    EXPECT_GT(uses, 0) << "named nowhere";
  }
}

}  // namespace
