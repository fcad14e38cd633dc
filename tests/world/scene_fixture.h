#pragma once
// Scenes built in a test: a quest "test" whose base view "room" has a small atlas, and
// a quest host that answers and counts what entities ask of it. Drawn on the real
// (offscreen) device, so textures have pixels for alpha hit tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "tests/anim/readback_fixture.h"

namespace world_test {

// Counts the quest calls entities make; OnEntityPick answers `allowPick`.
class FakeQuest : public CQuestHost {
 public:
  using CQuestHost::CQuestHost;
  bool OnEntityPick(const std::string& id, const std::string& hook) override {
    asked.push_back(id + ":" + hook);
    return allowPick;
  }
  void OnEntityUsed(const std::string& id, const std::string& hook) override { used.push_back(id + ":" + hook); }
  void PickObj(std::string id) override { picked.push_back(id); }
  void DeleteObj(std::string id) override {
    deleted.push_back(id);
    CQuestHost::DeleteObj(id);
  }

  bool allowPick = true;
  std::vector<std::string> asked, used, picked, deleted;
};

// The glow animation: "shine_trans.h" drives the shine's opacity; "show" fades it in
// over 0.25 s, "hide" out over 0.5 s.
inline const char* GlowFile() {
  return R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <MODEL type="sprite" id="shine"/>
  <MODEL type="f_comm_handle" id="shine_trans"><HNDLE name="shine.trans"/></MODEL>
  <ANIMATION name="show" active_func="shows">
    <FUNC type="1d" name="shows" handle="shine_trans.h"><POINT t="0" val="0"/><POINT t="0.25" val="1"/></FUNC>
  </ANIMATION>
  <ANIMATION name="hide" active_func="hides">
    <FUNC type="1d" name="hides" handle="shine_trans.h"><POINT t="0" val="1"/><POINT t="0.5" val="0"/></FUNC>
  </ANIMATION>
</ANIMATOR>)";
}

// A file whose animation "name" runs `seconds` on a free float.
inline std::string TimedAnimationFile(const std::string& extraModels, const std::string& name, float seconds) {
  return "<ANIMATOR>" + extraModels +
         R"(<MODEL type="float" id="clock" value="0"/><ANIMATION name=")" + name +
         R"(" active_func="tick"><FUNC type="1d" name="tick" handle="clock"><POINT t="0" val="0"/><POINT t=")" +
         std::to_string(seconds) + R"(" val="1"/></FUNC></ANIMATION></ANIMATOR>)";
}

// An element of the given kind and values whose picture is "box" of the view "room",
// at (x, 50).
inline std::string BoxPart(const std::string& kind, const std::string& id, int x, const std::string& values) {
  return "<" + kind + " id=\"" + id + "\" " + values +
         R"(><MODEL master="room" tex_name="box" textured="true" x=")" + std::to_string(x) +
         R"(" y="50" w="8" h="8"/></)" + kind + ">";
}

class SceneTest : public anim_test::ReadbackTest {
 protected:
  // Page 64 × 32 of the view "room": "back" 32 × 32 grey at (0, 0); "box" 8 × 8 at
  // (32, 0) with its left half opaque; "box_shine" 8 × 8 opaque at (40, 0), right next
  // to the box on the page; "wide" 40 × 20 below it.
  void SetUp() override {
    anim_test::ReadbackTest::SetUp();
    if (IsSkipped()) return;
    Assets().Png("assets/quests/quest_test/room/page0.png", 64, 32, [](int x, int y) -> uint32_t {
      if (x < 32) return 0xFF808080;
      if (y < 8 && x < 36) return 0xFFFF0000;
      if (y < 8 && x < 40) return 0x00000000;
      if (y < 8 && x < 48) return 0xFFFFFF00;
      return 0xFF0000FF;
    });
    Assets().Write("assets/quests/quest_test/room/batch.xml", R"(<BATCH name="page0">
  <ITEM id="back" left="0" top="0" right="32" bottom="32"/>
  <ITEM id="box" left="32" top="0" right="40" bottom="8"/>
  <ITEM id="box_shine" left="40" top="0" right="48" bottom="8"/>
  <ITEM id="wide" left="0" top="8" right="40" bottom="28"/>
</BATCH>)");
    Assets().Write("assets/quests/quest_test/room/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="box" x="100" y="50" w="8" h="8"/>
<LAYER tex="box_shine" x="100" y="50" w="8" h="8"/>
<LAYER tex="wide" x="300" y="400" w="40" h="20"/>)");
    Assets().Write("assets/effects/entity_shine.xml", GlowFile());
    Assets().Write("assets/effects/entity_shine_and_star.xml", GlowFile());
    Assets().Write("assets/effects/mouse_over.xml", R"(<ANIMATOR>
  <MODEL type="float" id="clock" value="0"/>
  <ANIMATION name="star" active_func="tick">
    <FUNC type="1d" name="tick" handle="clock"><POINT t="0" val="0"/><POINT t="0.5" val="1"/></FUNC>
  </ANIMATION>
  <ANIMATION name="stop"/>
</ANIMATOR>)");
    Assets().Write("assets/effects/entity_star.xml",
                   TimedAnimationFile(R"(<MODEL type="sprite" id="entity"/>)", "star", 1.0f));
    Assets().Write("assets/effects/entity_star_mark.xml",
                   TimedAnimationFile(R"(<MODEL type="sprite" id="entity"/>)", "star", 1.0f));
  }
  void TearDown() override {
    quest_.reset();
    anim_test::ReadbackTest::TearDown();
  }

  // Writes the quest file with one base view "room" of the given body and loads it.
  FakeQuest& Load(const std::string& viewBody, const std::string& viewAttributes = "tex=\"back\"") {
    Assets().Write("assets/quests/quest_test/test.xml",
                   "<QUEST><VIEW name=\"room\" type=\"base\" " + viewAttributes + ">" + viewBody + "</VIEW></QUEST>");
    quest_ = std::make_unique<FakeQuest>("test");
    EXPECT_TRUE(quest_->LoadQuest());
    return *quest_;
  }

  CView& Room() { return *quest_->GetView("room"); }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(quest_->FindEntity(id)); }
  CDrawableEntity* Drawable(const std::string& id) { return CastByTag<CDrawableEntity>(quest_->FindEntity(id)); }
  // One frame of the quest and its current view.
  void Frame(float dt = 0.02f) { quest_->UpdateTree(dt); }

  std::unique_ptr<FakeQuest> quest_;
};

}  // namespace world_test
