#pragma once
// Quest windows with their real panel: the panel's slide, pictures and buttons copied
// into the test's asset tree, and a location "panel" whose view "room" has pictures of
// known sizes for the place tasks' layout.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "tests/quest/quest_fixture.h"

namespace quest_test {

// A quest that records the panel commands it gets.
class CCommandQuest : public CQuest {
 public:
  using CQuest::CQuest;
  void OnCommand(const std::string& name) override { commands.push_back(name); }
  std::vector<std::string> commands;
};

class PanelTest : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    if (IsSkipped()) return;
    std::vector<std::string> files = {"effects/panel_move.xml", "effects/panel_money.xml",
                                      "effects/hint_button_q.xml", "images/panel_quest.png", "images/panel.png",
                                      "sounds/down_hint.ogg"};
    for (const char* set : {"middle", "middle_blue", "switch"})
      for (const char* state : {"", "_down", "_move", "_gray"})
        files.push_back(std::string("buttons/") + set + state + ".png");
    for (const std::string& file : files)
      Assets().Write("assets/" + file, testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    // Pictures of the location "panel": "a" 500 × 160 at (0, 0), "b" 250 × 100 at
    // (1000, 30) and "c" 100 × 50 at (600, 50) span 1250 × 160; "small" 40 × 20.
    const std::string folder = "assets/quests/quest_panel/room/";
    Assets().Write(folder + "page0.png",
                   testing_support::ReadFile(Assets().Root() / "assets/quests/quest_test/room/page0.png"));
    Assets().Write(folder + "batch.xml", R"(<BATCH name="page0">
  <ITEM id="back" left="0" top="0" right="32" bottom="32"/>
  <ITEM id="a" left="0" top="0" right="500" bottom="160"/>
  <ITEM id="b" left="0" top="0" right="250" bottom="100"/>
  <ITEM id="c" left="0" top="0" right="100" bottom="50"/>
  <ITEM id="small" left="0" top="8" right="40" bottom="28"/>
  <ITEM id="small_gray" left="32" top="0" right="40" bottom="8"/>
</BATCH>)");
    Assets().Write(folder + "layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="a" x="0" y="0"/><LAYER tex="b" x="1000" y="30"/><LAYER tex="c" x="600" y="50"/>
<LAYER tex="small" x="300" y="400"/><LAYER tex="small_gray" x="300" y="400"/>)");
  }

  // The location "panel" with a view "room" holding the entities, and the PANEL.
  CQuest& LoadPanelLocation(const std::string& entities, const std::string& panel) {
    Assets().Write("assets/quests/quest_panel/panel.xml", R"(<QUEST><VIEW name="room" type="base" tex="back">)" +
                                                              entities + "</VIEW>" + panel + "</QUEST>");
    location_ = std::make_unique<CQuest>();
    location_->LoadQuest("panel");
    return *location_;
  }
  CQuestPanel& Panel() { return *static_cast<CQuestPanel*>(Quest().GetPanel()); }
  CStaticPanel& List() { return *Panel().GetTaskList(); }
  CEntityTask* PlaceTask(size_t slot) {
    return slot < List().Tasks().size() ? CastByTag<CEntityTask>(List().Tasks()[slot].get()) : nullptr;
  }
  // The location "panel" with the game's item hint; answers the card in the first slot,
  // null when there is none.
  CEntityTask* LoadCardWithItemHint(const std::string& entities, const std::string& panel) {
    LoadPanelLocation(entities, panel);
    Assets().Write("assets/effects/item_hint.xml",
                   testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/item_hint.xml"));
    return PlaceTask(0);
  }
  // A point on the item's picture, in the card's coordinates.
  static TPoint PointOnItem(CEntityTask& task, const std::string& id) {
    const TVec2 at = task.GetItemPos(id);
    return TPoint(static_cast<int32_t>(at.x) + 2, static_cast<int32_t>(at.y) + 10);
  }
};

// The element and everything under it as "NAME a=\"v\" ..." lines, for searching.
inline std::string XmlText(TXmlNode& node) {
  node.FlushChildren();
  std::string text = node.name;
  std::string attribute, value;
  node.ResetAttributes();
  while (node.NextAttribute(attribute, value)) text += " " + attribute + "=\"" + value + "\"";
  text += "\n";
  std::vector<std::unique_ptr<TXmlNode>> children;
  for (TXmlNode& child : ChildElements(node)) {
    children.push_back(std::make_unique<TXmlNode>());
    children.back()->CopyFrom(child);
  }
  for (auto& copy : children) text += XmlText(*copy);
  return text;
}

// A copy of the first child of that name; null when there is none.
inline std::unique_ptr<TXmlNode> ChildCopy(TXmlNode& node, const char* name) {
  node.FlushChildren();
  for (TXmlNode& child : ChildElements(node)) {
    if (!child.IsName(name)) continue;
    auto copy = std::make_unique<TXmlNode>();
    copy->CopyFrom(child);
    node.ResetChildren();
    return copy;
  }
  return nullptr;
}

// An entity of the view "room" showing its picture "small" at (300, 400).
inline std::string SmallEntity(const std::string& id) {
  return R"(<ENTITY id=")" + id +
         R"("><MODEL master="room" tex_name="small" textured="true" x="300" y="400" w="40" h="20"/></ENTITY>)";
}

}  // namespace quest_test
