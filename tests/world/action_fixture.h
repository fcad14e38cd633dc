#pragma once
// Scenes for the entity actions and the movers: the test room gains a carried picture
// "box_c" (40 × 20) and the flight, star, break and tool files, and a quest panel whose
// content list the test fills.

#include <memory>
#include <string>
#include <vector>

#include "tests/world/fake_panels.h"

namespace world_test {

// A flight file: "move" waits 0.1 s, then flies until 0.5 s; the sprite "entity" is
// scaled and turned along the way.
inline const char* FlightFile() {
  return R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <MODEL type="vector" id="pos.h"/>
  <ANIMATION name="move">
    <FUNC type="2d" name="moving" handle="entity.pos"><POINT t="0" x="0" y="0"/><POINT t="0.1" x="0" y="0"/><POINT t="0.5" x="0" y="0"/></FUNC>
    <FUNC type="1d" name="scaling" handle="entity.scale"><POINT t="0" val="1"/><POINT t="0.5" val="1"/></FUNC>
    <FUNC type="1d" name="rotation" handle="entity.angle"><POINT t="0" val="0"/><POINT t="0.5" val="0"/></FUNC>
  </ANIMATION>
</ANIMATOR>)";
}

class ActionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/quests/quest_test/room/batch.xml", R"(<BATCH name="page0">
  <ITEM id="back" left="0" top="0" right="32" bottom="32"/>
  <ITEM id="box" left="32" top="0" right="40" bottom="8"/>
  <ITEM id="wide" left="0" top="8" right="40" bottom="28"/>
  <ITEM id="box_c" left="0" top="8" right="40" bottom="28"/>
</BATCH>)");
    Assets().Write("assets/quests/quest_test/room/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="box" x="100" y="50" w="8" h="8"/>
<LAYER tex="wide" x="300" y="400" w="40" h="20"/>
<LAYER tex="box_c" x="0" y="0" w="40" h="20"/>)");
    Assets().Write("assets/effects/entity_fly2.xml", FlightFile());
    Assets().Write("assets/effects/star_fly.xml", FlightFile());
    Assets().Write("assets/effects/tool_move.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <ANIMATION name="start" active_func="pos">
    <FUNC type="2d" name="pos" handle="entity.pos"><POINT t="0" x="0" y="0"/><POINT t="1" x="960" y="15"/></FUNC>
    <FUNC type="1d" name="trans" handle="entity.trans"><POINT t="0" val="1"/><POINT t="0.5" val="1"/><POINT t="1" val="0"/></FUNC>
  </ANIMATION>
</ANIMATOR>)");
    Assets().Write("assets/effects/break.xml", R"(<ANIMATOR>
  <MODEL type="break_particle" id="break_part" max_particle="2">
    <CREATE net_x="1" net_y="1" delay="0"><CVEL type="value" x="0" y="50"/><CGRAV type="value" x="0" y="0"/><CANGLE type="value" val="0"/><CANGLE_VEL type="value" val="0"/><CAGE type="value" val="0.2"/></CREATE>
  </MODEL>
  <ANIMATION name="go"/>
</ANIMATOR>)");
  }
  void TearDown() override {
    if (quest_) quest_->Effects().DeleteAll();
    if (quest_) quest_->SetQuestPanel(nullptr, nullptr);
    panel_.reset();
    SceneTest::TearDown();
  }

  // Loads the room into a host of type H (a plain quest or the build host), with the
  // quest panel on the bottom 100 px of the screen.
  template <class H = FakeQuest>
  H& LoadInto(const std::string& viewBody) {
    Assets().Write("assets/quests/quest_test/test.xml",
                   "<QUEST><VIEW name=\"room\" type=\"base\" tex=\"back\">" + viewBody + "</VIEW></QUEST>");
    auto host = std::make_unique<H>("test");
    H& made = *host;
    quest_ = std::move(host);
    EXPECT_TRUE(quest_->LoadQuest());
    panelWindow_.SetRect(TRect(0, 668, 1024, 768));
    panelWindow_.UpdateRect();
    panel_ = std::make_unique<FakeCollectPanel>();
    quest_->SetQuestPanel(&panelWindow_, panel_.get());
    Frame();
    return made;
  }
  FakeCollectPanel& Panel() { return *panel_; }
  template <class E>
  std::vector<E*> EffectsOf() {
    std::vector<E*> found;
    for (CBaseEffect* effect : quest_->Effects().Live())
      if (auto* kind = CastByTag<E>(effect)) found.push_back(kind);
    return found;
  }

  TWindow panelWindow_;
  std::unique_ptr<FakeCollectPanel> panel_;
};

}  // namespace world_test
