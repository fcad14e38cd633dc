// Every save the game writes reads back: at each stage of Joe's build room and of the
// demo quest, and once the quest is left for the map, the build, the quest, the map and
// the player's progress are saved as the game saves them, the settings files are
// written, and a store loaded afresh from the data folder (as the next start loads it)
// holds the same values, each saved tree (but the marker of a left location) reading
// back as a tree through the game's own loader.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/name_list.h"
#include "engine/settings/settings.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/build.h"
#include "game/quest/quest.h"
#include "game/quest/quest_closers.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/map_location.h"
#include "game/world/buy_entity.h"
#include "game/world/drawable_entity.h"
#include "game/world/puzzles/aquarium.h"
#include "tests/play/build_room_reads.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/saved_tree.h"
#include "tests/support/test_support.h"
#include "ui/window_manager.h"

namespace {

class SavesReadBack : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);
    TSettings& store = *GetSettingsStore();
    store.SetUserString("joe_visted", "1");
    store.SetUserString("uncle_visted", "1");
    StartGameProgress(store)->mMoney = 1000.0f;
    map_ = new CGameMap;
    map_->SetMap("brooklin", 0);
    map_->LoadMapFile();
  }
  void TearDown() override {
    delete map_;
    EndGameProgress();
    GameStart::TearDown();
  }

  // Everything saved as the game saves it, the files written, and read back.
  void SaveAndReadBack(const std::string& stage) {
    SCOPED_TRACE(stage);
    build_->SaveQuest();
    if (quest_) quest_->SaveQuest();
    map_->SaveState();
    GetGameProgress()->SaveGame();
    TSettings& store = *GetSettingsStore();
    store.Save();

    TSettings fresh;  // loads the current player's files from the data folder
    fresh.SetCurrentUser(store.GetCurrentUser());
    const std::vector<std::string> trees = SplitNameList(store.GetUserString("bin_val_list", ""));
    for (const char* key : {"joe_save", "uncle_save", "brooklin_events"})
      EXPECT_NE(std::find(trees.begin(), trees.end(), key), trees.end()) << key;
    for (const std::string& key : trees) {
      std::vector<uint8_t> written, read;
      ASSERT_TRUE(store.GetUserBinary(key, written)) << key;
      ASSERT_TRUE(fresh.GetUserBinary(key, read)) << key;
      EXPECT_EQ(read, written) << key;
      if (std::string(read.begin(), read.end()) == "deleted") continue;  // a location left for the map
      EXPECT_FALSE(saved_tree::RootOf(fresh, key).empty()) << key << " reads back as no tree";
    }
    for (const std::string& key : SplitNameList(store.GetUserString("str_val_list", "")))
      EXPECT_EQ(fresh.GetUserString(key, "(missing)"), store.GetUserString(key, "")) << key;
    for (const std::string& key : SplitNameList(store.GetUserString("int_val_list", "")))
      EXPECT_EQ(fresh.GetUserInt(key, -12345), store.GetUserInt(key, 0)) << key;
  }

  CGameMap* map_ = nullptr;
  // Both opened: the window manager deletes them.
  CBuild* build_ = nullptr;
  CQuest* quest_ = nullptr;
};

TEST_F(SavesReadBack, AtEveryStageOfTheBuildRoomAndTheDemoQuest) {
  build_ = new CBuild;
  CBuild* build = build_;
  build->LoadBuild("joe");
  OpenWindow(build);
  quest_ = new CQuest;
  CQuest* quest = quest_;
  quest->LoadQuest("uncle");
  OpenWindow(quest);
  SaveAndReadBack("the build as it starts");

  // The room's stages as its script counts them: rubbish gone, stain scrubbed, furniture.
  for (const char* piece : build_room::kJoesRubbish) build->DeleteObj(piece);
  build->CheckTask("clean_floor");
  SaveAndReadBack("the floor tidied");
  build->SetValue("stain", "done", "true");
  build->CheckTask("scrub_stain");
  SaveAndReadBack("the stain scrubbed");
  for (const char* id : {"sofa", "lamp"}) {
    auto* offer = CastByTag<CBuyEntity>(build->FindEntity(id));
    ASSERT_NE(offer, nullptr) << id;
    offer->Buy();
    SaveAndReadBack(std::string(id) + " bought");
  }

  // The quest through every task stage its panel holds.
  int stages = 0;
  ASSERT_NE(quest->GetPanelElement(), nullptr);
  for (TXmlNode& stage : ChildElements(*quest->GetPanelElement())) stages += stage.IsName("TASK") ? 1 : 0;
  quest->GetPanelElement()->ResetChildren();
  SaveAndReadBack("the quest at stage " + std::to_string(quest->GetTaskNumber()));
  while (quest->GetTaskNumber() < stages) {
    quest->NextTask("");
    SaveAndReadBack("the quest at stage " + std::to_string(quest->GetTaskNumber()));
  }
  // Left for the map, as its closer settles it: its save becomes the marker that starts
  // the location afresh next time.
  SettleLeftQuest(quest);
  quest_ = nullptr;
  RunEngineFrame();
  SaveAndReadBack("the quest left for the map");
  std::vector<uint8_t> left;
  ASSERT_TRUE(GetSettingsStore()->GetUserBinary("uncle_save", left));
  EXPECT_EQ(std::string(left.begin(), left.end()), "deleted");
}

// A player's store as the game writes it, keyed by the restaurant's name ("joe_save",
// "joe_days", "joe_score_part", "joe_panel"), is read back by the build the map makes for
// Joe's restaurant, and the days played count on from the stored number.
TEST_F(SavesReadBack, JoesStoredValuesComeBackToTheBuildTheMapMakesForJoes) {
  delete map_;  // made before the values below were stored
  TSettings& store = *GetSettingsStore();
  TXmlNode file, save;
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(
      (testing_support::SourceDir() / "tests/data/joe_save_of_the_old_task_list.xml").string(), file));
  save.CopyFrom(*FirstChild(file));
  const std::vector<uint8_t> bytes = save.CopyOut();
  store.SetUserBinary("joe_save", static_cast<uint32_t>(bytes.size()), bytes.data());
  store.SetUserInt("joe_days", 3);
  store.SetUserString("joe_score_part", "0.500000");
  store.SetUserString("joe_panel", "level");
  map_ = new CGameMap;
  map_->SetMap("brooklin", 0);
  map_->LoadMapFile();
  while (map_->LoadStage()) {
  }
  CBaseLocation* joe = map_->FindElement("joe");
  ASSERT_NE(joe, nullptr);
  auto* build = CastByTag<CBuild>(joe->GetTarget());
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->GetLocationName(), "joe");
  EXPECT_EQ(build->GetStarCounter()->GetRestaurant(), "joe");
  EXPECT_FLOAT_EQ(build->GetStarCounter()->GetScorePart(), 0.5f);
  EXPECT_TRUE(build->GetDayChooser()->IsOpen());
  for (const char* piece : build_room::kJoesRubbish)  // binned in the save
    EXPECT_EQ(build->FindEntity(piece), nullptr) << piece;
  build->LevelPlayed(false);
  EXPECT_EQ(store.GetUserInt("joe_days", 0), 4);
}

// Mends: a save from before the fish tank's close-up was renamed "lock_vid" names it "aqua"
// (its own scripts open and shut it by that name); it loaded the close-up with no
// pictures, and the food poured into it had none either.
TEST_F(SavesReadBack, AnOlderUncleSaveNamingTheFishTankAquaShowsItsPictures) {
  TXmlNode file, save;
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(
      (testing_support::SourceDir() / "tests/data/uncle_save_naming_aqua.xml").string(), file));
  save.CopyFrom(*FirstChild(file));
  const std::vector<uint8_t> bytes = save.CopyOut();
  GetSettingsStore()->SetUserBinary("uncle_save", static_cast<uint32_t>(bytes.size()), bytes.data());
  quest_ = new CQuest;
  quest_->LoadQuest("uncle");
  OpenWindow(quest_);
  ASSERT_EQ(quest_->GetTaskNumber(), 4);
  auto* tank = dynamic_cast<CAquarium*>(quest_->GetView("aqua"));
  ASSERT_NE(tank, nullptr);
  EXPECT_NE(tank->GetBackground(), nullptr) << "the tank has no picture";
  for (const char* layer : {"sand", "key_gold", "water1", "magnet"}) EXPECT_NE(tank->GetLayer(layer), nullptr) << layer;
  EXPECT_TRUE(tank->IsPlayable()) << "the tank's game has no layout";
  auto* key = CastByTag<CDrawableEntity>(quest_->FindEntity("key_gold"));
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key->GetModel(), nullptr) << "the gold key has no picture";
  tank->LoadFood(300.0f, 140.0f);
  ASSERT_EQ(tank->Food().size(), 1u);
  auto* flake = CastByTag<CSpriteAnimModel>(tank->Food().front().animator->GetModel("korm"));
  ASSERT_NE(flake, nullptr);
  EXPECT_GT(flake->GetWidth(), 0) << "the food has no picture";
}

}  // namespace
