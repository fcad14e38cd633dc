#pragma once
// Quest windows built in a test: quest files written into a temporary asset tree (the
// view "room" of the scene tests, for any location name), a settings store of their
// own, the window manager, and quest services that record what the quest asks of the
// screens above it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "anim/models/text_model.h"
#include "engine/xml/xml_node.h"
#include "game/world/effects/character_effect.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "tests/support/test_support.h"
#include "tests/world/scene_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace quest_test {

// What the recording services were asked, as "<hook>:<argument>".
inline std::vector<std::string>& ServiceCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class QuestTest : public world_test::SceneTest {
 protected:
  void SetUp() override {
    world_test::SceneTest::SetUp();
    if (IsSkipped()) return;
    for (const char* file : {"effects/fade.xml", "effects/window.xml", "effects/window_level_complete.xml",
                             "effects/fade_complete.xml", "effects/character.xml"})
      Assets().Write(std::string("assets/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    previousSettings_ = ReplaceSettingsStore(&settings_);
    InitWindows();
    ServiceCalls().clear();
    TQuestServices services{};
    services.leaveToMap = [](CQuest* quest) { ServiceCalls().push_back("leave:" + quest->GetName()); };
    services.openPauseMenu = [](CQuest* quest) { ServiceCalls().push_back("menu:" + quest->GetName()); };
    services.loadMap = [](CQuest*, const std::string& map) { ServiceCalls().push_back("map:" + map); };
    services.showFilm = [](CQuest*, const std::string& film, const std::string& second) {
      ServiceCalls().push_back("film:" + film + "|" + second);
    };
    InstallQuestServices(services);
  }
  void TearDown() override {
    ResetQuestServices();
    location_.reset();
    ShutdownWindowsWithoutSaving();
    ReplaceSettingsStore(previousSettings_);
    world_test::SceneTest::TearDown();
  }
  void ShutdownWindowsWithoutSaving() {
    if (!GetWindowManager()) return;
    ReplaceSettingsStore(nullptr);
    ShutdownWindows();
  }

  // Writes quests/quest_<name>/<name>.xml with the body inside QUEST (the room's
  // pictures are copied for the location) and loads a quest window from it.
  CQuest& LoadLocation(const std::string& name, const std::string& body, const std::string& rootAttributes = "") {
    WriteLocation(name, body, rootAttributes);
    location_ = std::make_unique<CQuest>();
    location_->LoadQuest(name);
    return *location_;
  }
  void WriteLocation(const std::string& name, const std::string& body, const std::string& rootAttributes = "") {
    const std::string folder = "assets/quests/quest_" + name + "/";
    if (name != "test") {
      for (const char* file : {"room/page0.png", "room/batch.xml", "room/layers.xml"})
        Assets().Write(folder + file, testing_support::ReadFile(Assets().Root() / "assets/quests/quest_test" / file));
    }
    Assets().Write(folder + name + ".xml", "<QUEST " + rootAttributes + ">" + body + "</QUEST>");
  }
  // The quest window, opened on top (the manager owns it from now on).
  CQuest& Open() {
    CQuest* quest = location_.release();
    OpenWindow(quest);
    opened_ = quest;
    return *quest;
  }
  CQuest& Quest() { return opened_ ? *opened_ : *location_; }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(Quest().FindEntity(id)); }
  // The line the quest's character is saying, or "" while it is silent.
  std::string Said() {
    CCharacterEffect* character = Quest().GetCharacter();
    if (!character || character->IsSilent() || !character->Bubble().GetText()) return std::string();
    return character->Bubble().GetText()->GetText();
  }
  // The quest's saved tree as the settings hold it, or an empty text.
  std::string SavedText(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!settings_.GetUserBinary(name + "_save", bytes)) return std::string();
    return std::string(bytes.begin(), bytes.end());
  }
  // The QUEST element the quest writes, as bytes (for before/after comparisons).
  std::vector<uint8_t> Snapshot() {
    TXmlNode quest("QUEST");
    Quest().SaveQuest(quest);
    return quest.CopyOut();
  }

  TSettings settings_;
  TSettings* previousSettings_ = nullptr;
  std::unique_ptr<CQuest> location_;
  CQuest* opened_ = nullptr;
};

}  // namespace quest_test
