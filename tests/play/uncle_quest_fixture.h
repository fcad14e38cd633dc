#pragma once
// The demo quest "uncle" in the started engine with its real quest panel: opened by the
// window manager, input records handed to the program's input hook as the platform
// delivers them, and the screen's pixels read back. Everything the scenes click lies
// above the panel's strip.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/xml/xml_node.h"
#include "game/world/button_entity.h"
#include "game/world/effects/character_effect.h"
#include "game/world/view.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "tests/support/test_support.h"
#include "tests/world/fake_panels.h"

namespace uncle_test {

// The uncle's lines the house's file names where pattern matches (its group: 0 the whole
// match), and the tank's own three, which the tank's code says.
inline std::set<std::string> UncleLinesInTheHouseFile(const std::regex& pattern, size_t group = 0) {
  std::ifstream file(testing_support::SourceDir() / "assets/quests/quest_uncle/uncle.xml");
  const std::string quest((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::set<std::string> lines = {"uncle_talk_aqua", "uncle_talk_aqua_key", "uncle_talk_ouch!"};
  for (auto it = std::sregex_iterator(quest.begin(), quest.end(), pattern); it != std::sregex_iterator(); ++it)
    lines.insert((*it)[group].str());
  return lines;
}

class UncleInTheEngine : public QuestInTheEngine {
 public:
  using QuestInTheEngine::Near;

 protected:
  void SetUp() override {
    OpenQuest("uncle");
    BeforeOpening();
    OpenWindow(quest_);
    RunEngineFrame();
  }
  virtual void BeforeOpening() {}
  void Settle(int frames = 15) {
    for (int i = 0; i < frames; ++i) RunEngineFrame();
  }
  // Whether the uncle is speaking the line of textId.
  static bool Says(const std::string& textId) {
    CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
    const CText* text = uncle ? uncle->Bubble().GetText() : nullptr;
    return uncle && !uncle->IsSilent() && text && text->GetText() == Localize(textId);
  }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(quest_->FindEntity(id)); }
  // A signpost button put on the room's floor, right of the tray, as a build room's
  // scene carries one (the house itself has none; the room's atlas keeps its pictures):
  // the route help it opens, tested in the started engine.
  CButtonEntity* PutSignpostInTheRoom() {
    TXmlNode board("CONTAINER");
    board.SetAttribute("id", "signpost");
    board.SetAttribute("opened", "true");
    board.SetAttribute("pick", "false");
    TXmlNode* button = board.AddChild("BUTTON");
    button->SetAttribute("id", "route_btn");
    button->SetAttribute("normal", "route_btn");
    board.FlushChildren();
    CView* room = quest_->GetView("room");
    room->CreateEntities(board);
    room->SortEntities();
    return dynamic_cast<CButtonEntity*>(quest_->FindEntity("route_btn"));  // no tag of its own
  }
};

// For scenes that hand the panel items it has no card for (the aquarium's key): a
// stand-in list that holds and takes the ids it is given, and no strip.
class UncleWithAStandInPanel : public UncleInTheEngine {
 protected:
  void BeforeOpening() override {
    quest_->SetPanel(nullptr);
    quest_->SetQuestPanel(nullptr, &panel_);
    panel_.holds = panel_.takes = {"cup"};
  }
  void TearDown() override {
    quest_->SetQuestPanel(nullptr, nullptr);
    for (CEntity* kept : panel_.kept) delete kept;  // the panel's places hold them
    panel_.kept.clear();
    UncleInTheEngine::TearDown();
  }

  world_test::FakeCollectPanel panel_;
};

using screen_input::Near;
using screen_input::PixelAt;
using screen_input::Send;

}  // namespace uncle_test
