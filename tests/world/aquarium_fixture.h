/*
 * Builds an aquarium quest from generated files and gives tests short ways to play it. SetUp
 * writes the atlas, layers and effect files, then LoadAqua writes the quest around a test's own
 * entities, loads it and connects the fake panel. With the view loaded, Hang and Hold put items
 * into the quest's hand, and Sounds looks at its live effects. A test that needs other magnet or
 * thread heights has to call Layout before LoadAqua. TearDown disconnects the panel before the
 * quest goes.
 */
#pragma once
// An aquarium view "aqua" of the quest "test", built from a small atlas whose layers lay
// out the game: water 100..700 × 100..500, the magnet's range 110..690 × 80..490, the
// rest point (400, 190), which is also the agro line, and the ready line at 210.

#include <memory>
#include <string>
#include <utility>

#include "game/world/effects/play_snd_effect.h"
#include "game/world/movers/aquarium_mover.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/puzzles/crab.h"
#include "game/world/puzzles/fish.h"
#include "game/world/rotable_entity.h"
#include "tests/world/fake_panels.h"

namespace world_test {

class AquariumTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    // The grey corner is the 32 × 32 area of the item "back"; the other items are cut from the
    // rest of the page.
    Assets().Png("assets/quests/quest_test/aqua/page0.png", 64, 64, [](int x, int y) -> uint32_t {
      if (y < 32 && x < 32) return 0xFF808080;
      return 0xFFFF0000;
    });
    Layout(20, 40);
    Assets().Write("assets/effects/thread.xml", R"(<ANIMATOR><MODEL type="sprite_line" id="thread"/></ANIMATOR>)");
    // The handle "pos" drives the fish and its "cross" sprite together. The float "clock" only
    // gives "switch" its length of 0.1 s.
    Assets().Write("assets/effects/fish.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/><MODEL type="sprite" id="cross"/>
  <MODEL type="v2_comm_handle" id="pos"><HNDLE name="entity.pos"/><HNDLE name="cross.pos"/></MODEL>
  <MODEL type="float" id="clock" value="0"/>
  <ANIMATION name="switch" active_func="tick"><FUNC type="1d" name="tick" handle="clock"><POINT t="0" val="0"/><POINT t="0.1" val="1"/></FUNC></ANIMATION>
</ANIMATOR>)");
    // The curve runs from right to left: x = 520 has height 460 and x = 200 has height 480.
    Assets().Write("assets/effects/crab.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/><MODEL type="v2_comm_handle" id="floor"/>
  <ANIMATION name="main"><FUNC type="2d" name="0" handle="floor"><POINT t="0" x="520" y="460"/><POINT t="16" x="200" y="480"/></FUNC></ANIMATION>
</ANIMATOR>)");
    Assets().Write("assets/effects/aqua_korm.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <ANIMATION name="move"><FUNC type="2d" name="moving" handle="entity.pos"><POINT t="0" x="0" y="0"/><POINT t="0.1" x="0" y="0"/><POINT t="0.3" x="0" y="0"/></FUNC></ANIMATION>
  <ANIMATION name="turn"><FUNC type="1d" name="rotation" handle="entity.angle"><POINT t="0" val="0"/><POINT t="0.2" val="1"/></FUNC></ANIMATION>
  <ANIMATION name="hide" active_func="fade"><FUNC type="1d" name="fade" handle="entity.trans"><POINT t="0" val="1"/><POINT t="0.2" val="0"/></FUNC></ANIMATION>
</ANIMATOR>)");
    Assets().Write("assets/quests/quest_test/aqua/korm.xml",
                   R"(<ANIMATOR><MODEL type="sprite" id="korm"/></ANIMATOR>)");
  }

  // The atlas and its layers, with the magnet's and the thread's heights.
  void Layout(int magnetH, int threadH) {
    // The page is 64 high and "box" begins at 24 below the magnet, so a magnet higher than 24
    // would share pixels with it.
    WriteWithHeights("assets/quests/quest_test/aqua/batch.xml", R"(<BATCH name="page0">
  <ITEM id="back" left="0" top="0" right="32" bottom="32"/>
  <ITEM id="magnet" left="32" top="0" right="52" bottom="{magnet}"/>
  <ITEM id="thread" left="60" top="0" right="62" bottom="{thread}"/>
  <ITEM id="box" left="32" top="24" right="40" bottom="32"/>
  <ITEM id="box_c" left="40" top="24" right="48" bottom="32"/>
  <ITEM id="fishpic" left="0" top="40" right="24" bottom="52"/>
  <ITEM id="crabpic" left="24" top="40" right="40" bottom="48"/>
</BATCH>)",
                     magnetH, threadH);
    // The bands give the lines by their middles: "_agro" covers 180..200, so 190, and "_ready"
    // covers 200..220, so 210. The heights here must equal those in the batch, so both files take
    // the same arguments.
    WriteWithHeights("assets/quests/quest_test/aqua/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="_free" x="100" y="100" w="600" h="400"/>
<LAYER tex="_magnet_free" x="100" y="60" w="600" h="440"/>
<LAYER tex="_magnet_pos" x="380" y="60" w="40" h="140"/>
<LAYER tex="_agro" x="100" y="180" w="600" h="20"/>
<LAYER tex="_ready" x="100" y="200" w="600" h="20"/>
<LAYER tex="magnet" x="0" y="0" w="20" h="{magnet}"/>
<LAYER tex="thread" x="0" y="0" w="2" h="{thread}"/>
<LAYER tex="box" x="396" y="296" w="8" h="8"/>
<LAYER tex="box_c" x="0" y="0" w="8" h="8"/>
<LAYER tex="fishpic" x="300" y="300" w="24" h="12"/>
<LAYER tex="crabpic" x="400" y="466" w="16" h="8"/>)",
                     magnetH, threadH);
  }
  // Writes the text with "{magnet}" and "{thread}" replaced by the two heights.
  void WriteWithHeights(const std::string& path, std::string text, int magnetH, int threadH) {
    // Searching again from the start ends because the digits put in never contain a mark.
    for (const auto& [mark, height] : {std::pair<std::string, int>{"{magnet}", magnetH}, {"{thread}", threadH}})
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), std::to_string(height));
    Assets().Write(path, text);
  }

  // The quest "test" with the aquarium "aqua" as its base view.
  CAquarium& LoadAqua(const std::string& body, const std::string& attributes = "") {
    // The attributes go into the AQUA tag as written, so a caller passes them whole, as
    // name="value".
    Assets().Write("assets/quests/quest_test/test.xml",
                   R"(<QUEST><AQUA name="aqua" type="base" tex="back" )" + attributes + ">" + body + "</AQUA></QUEST>");
    quest_ = std::make_unique<FakeQuest>("test");
    EXPECT_TRUE(quest_->LoadQuest());
    quest_->SetQuestPanel(nullptr, &panel_);
    auto* aqua = dynamic_cast<CAquarium*>(quest_->GetView("aqua"));
    // The function returns a reference, so a missing view must end the test here; a failed EXPECT
    // would let it go on.
    if (!aqua) throw std::runtime_error("no aquarium");
    return *aqua;
  }
  void TearDown() override {
    if (quest_) quest_->SetQuestPanel(nullptr, nullptr);
    // The quest goes before the entities the panel kept, so it never holds pointers to deleted
    // ones.
    quest_.reset();
    for (CEntity* kept : panel_.kept) delete kept;
    panel_.kept.clear();
    SceneTest::TearDown();
  }
  // Hangs the magnet with the cursor at x.
  void Hang(CAquarium& aqua, int32_t x) {
    // The move comes first because the magnet hangs at the cursor's x; the click then uses the
    // thread held in the hand.
    aqua.OnMouseMove(TPoint(x, 150));
    auto* thread = new CEntity("magnetthread", TBatchImage(nullptr, "", 0, 0, 4, 4), &aqua);
    thread->SetState(kEntityInHand);
    quest_->TakeIntoHand(thread);
    aqua.OnMouseDown(TPoint(x, 150));
  }
  void Hold(CAquarium& aqua, const std::string& id) {
    // The picture is the "box" layer whatever the id, so an item needs no layer of its own.
    auto* item = new CEntity(id, *aqua.GetLayer("box"), &aqua);
    item->SetState(kEntityInHand);
    quest_->TakeIntoHand(item);
  }
  size_t Sounds(const std::string& name) {
    size_t count = 0;
    for (CBaseEffect* effect : quest_->Effects().Live())
      if (auto* sound = CastByTag<CPlaySndEffect>(effect); sound && sound->GetName() == name) ++count;
    return count;
  }

  // Destroyed before the base class's quest, hence the disconnecting in TearDown.
  FakeCollectPanel panel_;
};

}  // namespace world_test
