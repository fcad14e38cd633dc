// The small build-scene kinds: rubbish with its generated script, the hint spot, and the
// observer that waits for a tool held over it.

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "game/world/entity_observer.h"
#include "game/world/hint_entity.h"
#include "game/world/trash.h"
#include "tests/world/build_fixture.h"
#include "ui/cursors.h"

using world_test::BuildTest;
using world_test::FakeBuild;

TEST_F(BuildTest, RubbishGetsItsGeneratedScriptWithTheTaskEscaped) {
  auto& quest = LoadBuild(R"(<TRASH id="paper" defModel="box"><SCRIPT>function Pick() SetValue(myId, 'own', 'yes') return 'true' end</SCRIPT></TRASH>
    <TRASH id="can" defModel="box" task="it's done')CheckTask('x"/>)");
  CEntity* paper = Entity("paper");
  EXPECT_EQ(paper->GetValue("clickmode"), "full");
  EXPECT_TRUE(paper->IsWholeRectClickable());
  EXPECT_EQ(paper->GetScriptText().find("'own'"), std::string::npos);  // the generated script only
  EXPECT_TRUE(paper->CallScriptFunction("Recycled", "", true));
  EXPECT_TRUE(Entity("can")->CallScriptFunction("Recycled", "", true));
  EXPECT_EQ(quest.tasks, (std::vector<std::string>{"", "it's done')CheckTask('x"}));
  EXPECT_EQ(TrashScript("t1"),
            "function Pick() MoveToRecycle(myId);return 'true'end function Recycled()CheckTask('t1') return 'true';end;");
}

TEST_F(BuildTest, AHintSpotTakesEveryClickAndGoesOnceAHintShows) {
  auto& quest = LoadBuild(R"(<HINT id="hint" defModel="box"/>)");
  CEntity* hint = Entity("hint");
  EXPECT_TRUE(hint->IsWholeRectClickable());
  EXPECT_TRUE(hint->OnClick(TPoint(107, 57)));  // on the box's transparent half
  Frame();
  EXPECT_NE(Entity("hint"), nullptr);
  quest.hintShows = true;
  EXPECT_TRUE(hint->OnClick(TPoint(101, 51)));
  Frame();
  EXPECT_EQ(Entity("hint"), nullptr);
}

namespace {

// An observer over the box (8 × 8 at 100, 50) needing two seconds, and a brush whose
// working area is 10 px around the cursor.
const char* kObserver = R"(<OBSERVER id="rose" defModel="box" time="2">
  <SCRIPT>function Check(id) if id == 'brush' then return 'true' end return 'false' end
  function OnReady(id) SetValue(myId, 'ready', (GetValue(myId, 'ready') or '') .. id) return 'true' end</SCRIPT></OBSERVER>)";

class Observers : public BuildTest {
 protected:
  CEntity* HoldTool(const std::string& id, bool withArea = true) {
    auto* tool = new CEntity(id, *Drawable(quest_->FindEntity("rose") ? "rose" : "box")->GetModel(), &Room());
    tool->Detach();
    if (withArea) {
      for (auto [name, value] : {std::pair{"left", "-10"}, {"top", "-10"}, {"right", "10"}, {"bottom", "10"}})
        tool->SetValue(name, value);
    }
    quest_->TakeIntoHand(tool);
    return tool;
  }
  void MoveTo(int x, int y) {
    StoreCursorPosition(x, y);
    Entity("rose")->OnMouseOver(TPoint(x, y), TPoint(x, y));
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) Frame(0.05f);
  }
  CEntityObserver* Rose() { return CastByTag<CEntityObserver>(quest_->FindEntity("rose")); }
};

}  // namespace

TEST_F(Observers, AnAcceptedToolOverTheSpotForItsTimeMakesItReadyOnceAndTheTimeStartsAgain) {
  LoadBuild(kObserver);
  HoldTool("brush");
  MoveTo(95, 45);  // the area reaches into the spot
  EXPECT_TRUE(Rose()->IsActive());
  Run(1.0f);
  MoveTo(300, 300);  // away: the time stays
  EXPECT_FALSE(Rose()->IsActive());
  Run(1.0f);
  EXPECT_NEAR(Rose()->GetAccumulated(), 1.0f, 0.06f);
  MoveTo(104, 54);
  Run(1.05f);
  EXPECT_EQ(Rose()->GetValue("ready"), "brush");
  EXPECT_EQ(Rose()->GetValue("beauty_done"), "true");
  EXPECT_LT(Rose()->GetAccumulated(), 0.1f);
  EXPECT_TRUE(Build().BeautyList().empty());

  Rose()->SetValue("done", "true");
  MoveTo(104, 54);
  EXPECT_FALSE(Rose()->IsActive());
  Run(3.0f);
  EXPECT_EQ(Rose()->GetValue("ready"), "brush");
}

TEST_F(Observers, ARefusedToolOrOneWithoutAnAreaLeavesTheFlagAsItWas) {
  LoadBuild(kObserver);
  CEntity* sponge = HoldTool("sponge");
  MoveTo(104, 54);
  EXPECT_FALSE(Rose()->IsActive());  // "Check" refuses it
  quest_->DeleteHeldEntity();
  Frame();
  HoldTool("brush");
  MoveTo(104, 54);
  ASSERT_TRUE(Rose()->IsActive());
  quest_->DeleteHeldEntity();
  Frame();
  HoldTool("brush", false);  // no "top": the flag stays set
  MoveTo(600, 600);
  EXPECT_TRUE(Rose()->IsActive());
  (void)sponge;
}

TEST_F(Observers, WithoutAHeldItemNothingIsReadyAndOutsideABuildViewNothingBreaks) {
  // A spot with no time would be ready on every update: only a held item can be.
  LoadBuild(R"(<OBSERVER id="rose" defModel="box"><SCRIPT>function OnReady(id) SetValue(myId, 'ready', 'yes') return 'true' end</SCRIPT></OBSERVER>)");
  Run(0.5f);
  EXPECT_EQ(Rose()->GetValue("ready"), "");
  HoldTool("brush");
  Frame();
  EXPECT_EQ(Rose()->GetValue("ready"), "yes");

  // In a plain view the ready spot has no build view to tell.
  Load(R"(<ENTITY id="box"/>)");
  TXmlNode element("OBSERVER");
  element.SetAttribute("id", "spot");
  element.SetAttribute("defModel", "box");
  auto* spot = new CEntityObserver(element, &Room());
  Room().PlaceEntity(spot);
  HoldTool("brush");
  Frame();
  Frame();
}
