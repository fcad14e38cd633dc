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

// Calls `visit` with every STAGE of the TUTORIAL elements at any depth: a level's orders
// hold theirs at the top, a build file inside its QUEST.
template <class Visit>
void ForEachStage(TXmlNode& node, bool inTutorial, const Visit& visit) {
  for (TXmlNode& child : ChildElements(node)) {
    if (inTutorial && child.IsName("STAGE")) {
      visit(child);
      continue;
    }
    ForEachStage(child, child.IsName("TUTORIAL"), visit);
  }
}

// Calls `visit` with every stage's script text.
template <class Visit>
void ForEachStageScript(TXmlNode& node, bool inTutorial, const Visit& visit) {
  ForEachStage(node, inTutorial, [&](TXmlNode& stage) {
    for (TXmlNode& script : ChildElements(stage, "SCRIPT")) visit(script.GetContent());
  });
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

using TNamedBoxes = std::vector<std::pair<std::string, text_fit::TBox>>;

// The pictures of the things of a build file's room named by `ids`, from the room's layers.
TNamedBoxes RoomPictures(const std::filesystem::path& file, const std::vector<std::string>& ids) {
  TXmlNode layers;
  TNamedBoxes pictures;
  if (!TXmlNode::LoadXmlFile((file.parent_path() / "room/layers.xml").string(), layers)) return pictures;
  for (TXmlNode& layer : ChildElements(layers, "LAYER"))
    for (const std::string& id : ids)
      if (StringAttribute(layer, "tex") == id) {
        const float x = FloatAttribute(layer, "x"), y = FloatAttribute(layer, "y");
        pictures.emplace_back("the " + id,
                              text_fit::TBox{x, y, x + FloatAttribute(layer, "w"), y + FloatAttribute(layer, "h")});
      }
  return pictures;
}

// The ids of a build room's rubbish (TRASH elements at any depth).
void CollectRubbish(TXmlNode& node, std::vector<std::string>* ids) {
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("TRASH") && !StringAttribute(child, "task").empty()) ids->push_back(StringAttribute(child, "id"));
    CollectRubbish(child, ids);
  }
}

// What a stage asks the player to click: each area whose click ends the stage (its script
// has an OnClick), now or once a delay pops it, and the picture of the room's thing of the
// same name under it (a build room's layer). By name.
TNamedBoxes AskedFor(TXmlNode& stage, const std::filesystem::path& file) {
  TNamedBoxes asked;
  auto add = [&](TXmlNode& area) {
    const TXmlNode* script = FirstChild(area, "SCRIPT");
    if (!script || script->GetContent().find("function OnClick") == std::string::npos) return;
    const std::string id = StringAttribute(area, "id");
    // An area over the whole screen takes a click anywhere: it asks for no one thing.
    if (FloatAttribute(area, "right") - FloatAttribute(area, "left") >= 1024.0f) return;
    asked.emplace_back("the area " + id, text_fit::TBox{FloatAttribute(area, "left"), FloatAttribute(area, "top"),
                                                        FloatAttribute(area, "right"), FloatAttribute(area, "bottom")});
    for (auto& picture : RoomPictures(file, {id})) asked.push_back(picture);
  };
  for (TXmlNode& area : ChildElements(stage, "AREA")) add(area);
  for (TXmlNode& cash : ChildElements(stage, "CASH"))
    for (TXmlNode& area : ChildElements(cash, "AREA")) add(area);
  return asked;
}

// A stage's words never lie over what the stage asks the player to click: words asking to
// clear the rubbish while they hide a piece of it leave a new player looking for it.
TEST_F(TutorialWords, NoStagesWordsCoverWhatTheStageAsksToBeClicked) {
  Start(1920, 1080);
  const std::regex words(R"(CreateText\('[^']*',\s*'[^']*',\s*'(-?[0-9.]+)',\s*'(-?[0-9.]+)'\))");
  int checked = 0;
  for (const std::filesystem::path& file : TutorialFiles()) {
    TXmlNode root;
    ASSERT_TRUE(TXmlNode::LoadXmlFile(file.string(), root)) << file;
    // A build room's tutorial runs in its first task, which asks for every piece of rubbish.
    std::vector<std::string> rubbish;
    CollectRubbish(root, &rubbish);
    const TNamedBoxes rubbishPictures = RoomPictures(file, rubbish);
    ForEachStage(root, false, [&](TXmlNode& stage) {
      // Read before the areas: a walk over the stage's children restarts any other.
      std::vector<std::string> scripts;
      for (TXmlNode& script : ChildElements(stage, "SCRIPT")) scripts.push_back(script.GetContent());
      TNamedBoxes asked = AskedFor(stage, file);
      asked.insert(asked.end(), rubbishPictures.begin(), rubbishPictures.end());
      for (const std::string& content : scripts) {
        std::smatch w;
        if (!std::regex_search(content, w, words)) continue;
        const text_fit::TBox window =
            PlacedPicture("tutorial/window.xml", "back", std::stof(w[1]), std::stof(w[2]), 0.0f);
        ASSERT_FALSE(window.Empty()) << content;
        for (const auto& [name, box] : asked) {
          ++checked;
          EXPECT_FALSE(window.Overlaps(box)) << file.filename() << ": the words at " << window.Describe() << " cover "
                                             << name << " at " << box.Describe() << ": " << content;
        }
      }
    });
  }
  EXPECT_GT(checked, 0) << "the demo's tutorial stages ask for clicks";
}

}  // namespace
