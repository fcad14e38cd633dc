// Every stage of the demo's tutorials, in the cooking days' orders and in the build
// rooms: a stage that points at something with an arrow also says in words what it is
// and what to do. An arrow alone, while the day's guests lose patience, leaves a new
// player guessing.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/support/game/game_start_fixture.h"

namespace {

using TutorialWords = GameStart;

// Calls `visit` with every STAGE's script text of the TUTORIAL elements at any depth: a
// level's orders hold theirs at the top, a build file inside its QUEST.
template <class Visit>
void ForEachStageScript(TXmlNode& node, bool inTutorial, const Visit& visit) {
  for (TXmlNode& child : ChildElements(node)) {
    if (inTutorial && child.IsName("STAGE")) {
      for (TXmlNode& script : ChildElements(child, "SCRIPT")) visit(script.GetContent());
      continue;
    }
    ForEachStageScript(child, child.IsName("TUTORIAL"), visit);
  }
}

std::vector<std::filesystem::path> TutorialFiles() {
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"levels", "quests"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder))
      if (entry.path().extension() == ".xml") files.push_back(entry.path());
  return files;
}

TEST_F(TutorialWords, EveryStageWithAnArrowSaysInWordsWhatItPointsAt) {
  Start(1920, 1080);  // the string table of the demo
  const std::regex text(R"(CreateText\('[^']*',\s*'([^']*)')");
  int arrows = 0;
  for (const std::filesystem::path& file : TutorialFiles()) {
    TXmlNode root;
    ASSERT_TRUE(TXmlNode::LoadXmlFile(file.string(), root)) << file;
    ForEachStageScript(root, false, [&](const std::string& content) {
      if (content.find("CreateArrow(") == std::string::npos) return;
      ++arrows;
      std::smatch words;
      if (!std::regex_search(content, words, text)) {
        ADD_FAILURE() << file.filename() << ": a stage shows an arrow with no words: " << content;
        return;
      }
      const std::string id = words[1];
      EXPECT_NE(Localize(id), id) << file.filename() << ": the stage's words \"" << id << "\" are no string";
      EXPECT_FALSE(Localize(id).empty()) << file.filename() << ": " << id;
    });
  }
  EXPECT_GT(arrows, 0) << "the demo's tutorials point with arrows";
}

}  // namespace
