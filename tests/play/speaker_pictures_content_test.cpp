// The pictures that speak: a message shows its speaker's picture beside its words, the
// default one ("candy") unless a script named another with SetActor. A speaker's picture
// is a portrait and nothing else: a picture the content also draws as a thing (a sweet on
// the game-mode card, a prize on a completion banner) makes the thing the speaker.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(SpeakerPictures, NoSpeakersPictureIsDrawnAsAThingAnywhere) {
  const fs::path assets = testing_support::SourceDir() / "assets";
  std::set<std::string> speakers = {"candy"};  // every message's picture until SetActor names another
  const std::regex setActor(R"(SetActor\s*\(\s*['"]([^'"]+)['"])");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  for (const fs::path& file : files) {
    const std::string text = testing_support::ReadFile(file);
    for (std::sregex_iterator it(text.begin(), text.end(), setActor), end; it != end; ++it) speakers.insert((*it)[1]);
  }
  ASSERT_GT(speakers.size(), 1u) << "no script names a speaker: the walk found nothing";
  std::string drawn;
  for (const fs::path& file : files) {
    const std::string text = testing_support::ReadFile(file);
    for (const std::string& speaker : speakers) {
      const std::regex asTexture("texture=\"images/" + speaker + "(\\.png)?\"");
      if (std::regex_search(text, asTexture))
        drawn += "\n  " + fs::relative(file, assets).string() + " draws images/" + speaker;
    }
  }
  EXPECT_TRUE(drawn.empty()) << "a speaker's portrait is drawn as a thing:" << drawn;
}

}  // namespace
