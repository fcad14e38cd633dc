#pragma once
// A quest with child views shown in the view frame: the frame's animation files, where
// "show" fades "trans.h" from 0 to 1 and "hide" from 1 to 0, each in 0.1 s, and the
// 40 × 40 skip button picture.

#include <string>

#include "game/world/view_back.h"
#include "tests/world/scene_fixture.h"

namespace world_test {

class ViewFrameTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    WriteFrameAnimation(false);
    WriteSkipButtonAnimation();
    Assets().Png("assets/buttons/hint.png", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
  }

  // The skip button's animation file; `extraModels` are added at its end.
  void WriteSkipButtonAnimation(const std::string& extraModels = "") {
    Assets().Write("assets/effects/hint_button_q_skip.xml", R"(<ANIMATOR>
  <MODEL type="float" id="state" value="0"/>
  <MODEL type="sprite" id="button"/><MODEL type="sprite" id="button_on_move"/><MODEL type="sprite" id="button_on_down"/>
  <MODEL type="v2_sh_comm_handle" id="pos"><HNDLE name="button.pos"/></MODEL>
  <ANIMATION name="recreation"/>
)" + extraModels + "</ANIMATOR>");
  }

  // The frame's animation file; with `border`, "back" shows the 860 × 680 border picture
  // "effects/frame_border" and moves with the view; `extraModels` are added at its end.
  void WriteFrameAnimation(bool border, const std::string& extraModels = "") {
    const std::string back = border ? R"(<MODEL type="sprite" id="back" texture="effects/frame_border"/>)"
                                    : R"(<MODEL type="sprite" id="back"/>)";
    const std::string moved = border ? R"(<HNDLE name="view.pos"/><HNDLE name="back.pos"/>)" : R"(<HNDLE name="view.pos"/>)";
    if (border) Assets().Png("assets/effects/frame_border.png", 860, 680, [](int, int) { return 0xFFFFFFFFu; });
    Assets().Write("assets/effects/view_back.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="dark"/><MODEL type="sprite" id="view"/>)" + back + R"(
  <MODEL type="sprite" id="x_ramka"/><MODEL type="sprite" id="skip_ramka"/>
  <MODEL type="sprite" id="text_LBC"/><MODEL type="sprite" id="text_RBC"/>
  <MODEL type="f_comm_handle" id="trans"><HNDLE name="dark.trans"/><HNDLE name="view.trans"/></MODEL>
  <MODEL type="v2_comm_handle" id="pos">)" + moved + R"(</MODEL>
  <ANIMATION name="show" active_func="in">
    <FUNC type="1d" name="in" handle="trans.h"><POINT t="0" val="0"/><POINT t="0.1" val="1"/></FUNC>
  </ANIMATION>
  <ANIMATION name="hide" active_func="out">
    <FUNC type="1d" name="out" handle="trans.h"><POINT t="0" val="1"/><POINT t="0.1" val="0"/></FUNC>
  </ANIMATION>
)" + extraModels + "</ANIMATOR>");
  }

  // The base view "room" holds the entity "marker" whose values the child views' hooks
  // write; `children` are further view elements of the quest.
  FakeQuest& LoadWithChildren(const std::string& children) {
    Assets().Write("assets/quests/quest_test/test.xml",
                   R"(<QUEST><VIEW name="room" type="base" tex="back"><ENTITY id="marker" defModel="box"/></VIEW>)" +
                       children + "</QUEST>");
    quest_ = std::make_unique<FakeQuest>("test");
    EXPECT_TRUE(quest_->LoadQuest());
    return *quest_;
  }

  // A child view whose hooks append to the marker's values "open", "close" and "skip".
  static std::string ChildView(const std::string& name, const std::string& kind = "VIEW",
                               const std::string& attributes = "") {
    return "<" + kind + " name=\"" + name + "\" " + attributes + R"( type="child"><SCRIPT>
function OnOpen() SetValue('marker', 'open', GetValue('marker', 'open') .. 'x') end
function OnClose() SetValue('marker', 'close', GetValue('marker', 'close') .. 'x') end
function OnSkip() SetValue('marker', 'skip', GetValue('marker', 'skip') .. 'x') end
</SCRIPT></)" + kind + ">";
  }

  std::string Marker(const std::string& key) { return Entity("marker")->GetValue(key); }
  CViewBack& ViewBack() { return *quest_->GetViewBack(); }
  float FrameValue(const std::string& handle) { return ViewBack().GetFrameAnimator().GetHandleFloat(handle); }
};

}  // namespace world_test
