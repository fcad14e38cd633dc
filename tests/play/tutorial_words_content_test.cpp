// Every stage of the demo's tutorials, in the cooking days' orders and in the build
// rooms: a stage that points at something with an arrow also says in words what it is
// and what to do. An arrow alone, while the day's guests lose patience, leaves a new
// player guessing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/play/text_fit.h"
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

// The words of a stage stand beside its arrow: a player reads the words, then looks for
// what they point at, and an arrow farther away than this from the window's edge reads
// as belonging to something else.
constexpr float kFarthestArrowFromWords = 64.0f;

// The screen box of a visual's picture placed as the stage's script places it.
text_fit::TBox PlacedPicture(const char* file, const char* model, float x, float y, float turnDegrees) {
  CAnimator animator;
  animator.SetTexturePool(GetAssetManager()->GetGlobalPool());
  animator.Load(file, false);
  if (CVectorHandle* pos = AsVectorHandle(animator.GetHandle("pos.h"))) pos->SetValue(TVec2(x, y));
  if (CFloatHandle* angle = AsFloatHandle(animator.GetHandle("angle.h")))
    angle->SetValue(turnDegrees / 180.0f * 3.14159f);
  animator.SetAnimation("start");
  animator.Update(1.0f);
  return text_fit::DrawnBounds(animator.GetModel(model));
}

TEST_F(TutorialWords, EveryStagesWordsStandNearTheArrowTheyExplain) {
  Start(1920, 1080);
  const std::regex arrow(R"(CreateArrow\('[^']*',\s*'(-?[0-9.]+)',\s*'(-?[0-9.]+)',\s*'(-?[0-9.]+)'\))");
  const std::regex words(R"(CreateText\('[^']*',\s*'[^']*',\s*'(-?[0-9.]+)',\s*'(-?[0-9.]+)'\))");
  for (const std::filesystem::path& file : TutorialFiles()) {
    TXmlNode root;
    ASSERT_TRUE(TXmlNode::LoadXmlFile(file.string(), root)) << file;
    ForEachStageScript(root, false, [&](const std::string& content) {
      std::smatch a, w;
      if (!std::regex_search(content, a, arrow) || !std::regex_search(content, w, words)) return;
      // The script's angle turns the arrow the other way round.
      const text_fit::TBox pointer =
          PlacedPicture("tutorial/tutor_arrow.xml", "arrow", std::stof(a[2]), std::stof(a[3]), -std::stof(a[1]));
      const text_fit::TBox window =
          PlacedPicture("tutorial/window.xml", "back", std::stof(w[1]), std::stof(w[2]), 0.0f);
      ASSERT_FALSE(pointer.Empty()) << content;
      ASSERT_FALSE(window.Empty()) << content;
      const float across = std::max({0.0f, window.left - pointer.right, pointer.left - window.right});
      const float down = std::max({0.0f, window.top - pointer.bottom, pointer.top - window.bottom});
      EXPECT_LE(std::hypot(across, down), kFarthestArrowFromWords)
          << file.filename() << ": the words at " << window.Describe() << " stand " << std::hypot(across, down)
          << " pixels from their arrow at " << pointer.Describe() << ": " << content;
    });
  }
}

}  // namespace
