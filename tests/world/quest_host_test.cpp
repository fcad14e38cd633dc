// The quest host: its scene script functions and the order in which it lets go.

#include <gtest/gtest.h>

#include "engine/assets/batch.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/effects/play_snd_effect.h"
#include "tests/world/carrying_effect.h"
#include "tests/world/scene_fixture.h"
#include "ui/script/script_limits.h"

using world_test::FakeQuest;
using world_test::SceneTest;

namespace {

// An effect that reads the entity it works on when it is deleted.
class CReadsEntityOnDelete : public CBaseEffect {
 public:
  explicit CReadsEntityOnDelete(CEntity* entity) : entity_(entity) {}
  ~CReadsEntityOnDelete() override { lastId = entity_->GetId(); }
  void Update(float) override {}
  static inline std::string lastId;

 private:
  CEntity* entity_;  // plain on purpose: the host must outlive its effects' use of it
};

}  // namespace

TEST_F(SceneTest, ScriptFunctionsThatChangeThingsRestUnderTheTestFlag) {
  FakeQuest& quest = Load(R"(<ENTITY id="box" mood="calm"><SCRIPT>function Pick()
  SetValue(myId, 'mood', GetValue(myId, 'mood') .. '!')
  return RunEffect('partice_effect', 'effects/burst.xml')
end</SCRIPT></ENTITY>)");
  Assets().Write("assets/effects/burst.xml", R"(<ANIMATOR><ANIMATION name="start"/></ANIMATOR>)");
  CEntity& box = *Entity("box");
  EXPECT_TRUE(box.CallScriptFunction("Pick", "", true));
  EXPECT_EQ(box.GetValue("mood"), "calm!");
  ASSERT_EQ(quest.Effects().Size(), 1u);
  EXPECT_NE(CastByTag<CParticleEffect>(quest.Effects().Live().front()), nullptr);

  quest.SetTestFlag(true);
  EXPECT_FALSE(box.CallScriptFunction("Pick", "", true));  // RunEffect answers "false"
  EXPECT_EQ(box.GetValue("mood"), "calm!");
  quest.PlaySound("sounds/click");
  quest.SetModel("box", "room.wide", "");
  quest.DeleteObj("box");
  EXPECT_EQ(quest.Effects().Size(), 1u);
  EXPECT_EQ(box.GetModel()->width, 8);
  EXPECT_EQ(quest.FindEntity("box"), &box);
  EXPECT_EQ(quest.GetValue("box", "mood"), "calm!");  // reading is allowed
  quest.SetTestFlag(false);

  EXPECT_EQ(quest.RunEffect("light_show", "", ""), "false");
  EXPECT_EQ(quest.GetValue("nobody", "mood"), "");
  quest.PlaySound("sounds/click");
  EXPECT_NE(CastByTag<CPlaySndEffect>(quest.Effects().Live().back()), nullptr);
}

TEST_F(SceneTest, TheHostDeletesItsEffectsBeforeTheHandAndTheViews) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/><ENTITY id="key" defModel="wide"/>)");
  CEntity* key = Entity("key");
  Room().DetachEntity(key);
  quest.TakeIntoHand(key);
  quest.AddEffect(new CReadsEntityOnDelete(key));
  quest.AddEffect(new CReadsEntityOnDelete(Entity("box")));
  quest_.reset();
  EXPECT_EQ(CReadsEntityOnDelete::lastId, "box");
}

TEST_F(SceneTest, FindEntityLooksInTheHandTheViewsAndTheFlights) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/><ENTITY id="key" defModel="wide"/>)");
  CEntity* key = Entity("key");
  Room().DetachEntity(key);
  quest.AddEffect(new world_test::CCarryingEffect(key));
  EXPECT_EQ(quest.FindEntity("key"), key);
  EXPECT_EQ(quest.FindEntity("box"), Entity("box"));
  EXPECT_EQ(quest.FindEntity("none"), nullptr);
}

// A script that stores more than an entity may keep has that one call refused and
// logged: the entity keeps what it had, and the script goes on.
TEST_F(SceneTest, StoringPastTheEntityCapRefusesThatCall) {
  Load(R"(<ENTITY id="box" mood="calm"><SCRIPT>function Pick()
  local s = 'x'
  for n = 1, 21 do s = s .. s end
  SetValue(myId, 'k1', s)
  SetValue(myId, 'after', 'reached')
  return 'true'
end</SCRIPT></ENTITY>)");
  CEntity& box = *Entity("box");
  testing_support::LogCapture log;
  EXPECT_TRUE(box.CallScriptFunction("Pick", "", true));
  EXPECT_TRUE(log.Contains("over its cap"));
  EXPECT_LE(box.StoredValueBytes(), kScriptStoredValueCap);
  EXPECT_EQ(box.GetValue("k1"), "");
  EXPECT_EQ(box.GetValue("after"), "reached");
  EXPECT_EQ(box.GetValue("mood"), "calm");
}

// A layer position near the int limit once overflowed the centre sums of the entity and
// the button that show the layer; positions and sizes are held to the pixel range.
TEST_F(SceneTest, LayerPositionsAreHeldToThePixelRange) {
  Assets().Write("assets/quests/quest_test/room/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="box" x="2147483647" y="-2147483648" w="8" h="99999999999"/>)");
  testing_support::LogCapture log;
  Load(R"(<ENTITY id="far" defModel="box"/><CONTAINER id="shelf" opened="true"><BUTTON id="sign" normal="box"/>
          </CONTAINER>)");
  Frame();
  EXPECT_TRUE(log.Contains("quests/quest_test/room/layers.xml: LAYER box x=2147483647 is outside"));
  const TBatchImage* box = quest_->GetLayer("room.box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 65536);
  EXPECT_EQ(box->y, -65536);
  ASSERT_NE(Entity("far"), nullptr);
  ASSERT_NE(Entity("far")->GetModel(), nullptr);
  EXPECT_EQ(Entity("far")->GetModel()->x, 65536);
}

namespace {

using DrawLog = std::vector<std::string>;

// A window or view that notes its drawing in a shared log.
template <class Base>
class CLoggedDraw : public Base {
 public:
  CLoggedDraw(std::string name, DrawLog& log) : name_(std::move(name)), log_(log) {}
  void Draw() override { log_.push_back(name_); }

 private:
  std::string name_;
  DrawLog& log_;
};

class CLoggedEffect : public CBaseEffect {
 public:
  CLoggedEffect(std::string name, DrawLog& log) : name_(std::move(name)), log_(log) {}
  void Update(float) override {}
  void Draw() override { log_.push_back(name_); }

 private:
  std::string name_;
  DrawLog& log_;
};

class CSceneOnly : public CQuestHost {
 public:
  using CQuestHost::CQuestHost;
  using CQuestHost::ShowView;
};

}  // namespace

// The scene of a quest: its current view, then the panel, then the effects in the order
// they were added.
TEST(QuestScene, DrawsTheViewThenThePanelThenEachEffect) {
  DrawLog log;
  CSceneOnly quest("scene");
  quest.ShowView(new CLoggedDraw<CView>("view", log));
  CLoggedDraw<TWindow> panel("panel", log);
  quest.SetQuestPanel(&panel, nullptr);
  quest.AddEffect(new CLoggedEffect("first effect", log));
  quest.AddEffect(new CLoggedEffect("second effect", log));
  quest.DrawScene();
  EXPECT_EQ(log, (DrawLog{"view", "panel", "first effect", "second effect"}));
  quest.SetQuestPanel(nullptr, nullptr);
}
