// Entity effects and motion: the glow that follows the cursor, the mouse-over marker,
// stars across a save, and the centre moves.

#include <gtest/gtest.h>

#include "anim/core/animation.h"
#include "engine/xml/xml_node.h"
#include "game/world/effects/mouse_over.h"
#include "tests/world/scene_fixture.h"

using world_test::FakeQuest;
using world_test::SceneTest;

namespace {

// Time of the function's last key, which is how long the fade runs. A missing animation, a
// function of another kind or an empty spline gives -1, which no expected length matches.
float LastKeyTime(CEntity& entity, const char* animation, const char* function) {
  CAnimator::CAnim* anim = entity.GetAnimator()->GetAnimation(animation);
  auto* f = anim ? CastByTag<CAnimFunction1D>(anim->GetFunction(function)) : nullptr;
  return f && !f->spline.Keys().empty() ? f->spline.Keys().back().t : -1.0f;
}

// Needs an entity whose glow animator is already in place, because the handle is used without a
// null check.
void SetGlowLevel(CEntity& entity, float level) {
  AsFloatHandle(entity.GetAnimator()->GetHandle("shine_trans.h"))->SetValue(level);
}

}  // namespace

TEST_F(SceneTest, GlowFadesFromWhereItIs) {
  Load(R"(<ENTITY id="box" glow_effect="true"/>)");
  CEntity& box = *Entity("box");
  ASSERT_NE(box.GetAnimator()->GetModel("shine"), nullptr);  // "box_shine" found
  // The element does not ask for this click mode; it comes with the glow.
  EXPECT_EQ(box.GetValue("clickmode"), "full");
  const TPoint outside(10, 10), inside(102, 52);

  SetGlowLevel(box, 0.4f);
  EXPECT_TRUE(box.OnMouseOver(inside, inside));
  EXPECT_EQ(box.GetAnimator()->GetCurrentAnimationName(), "show");
  // Both fades start from level 0.4, so the last keys show the lengths worked out for that level:
  // 0.15 for the rise and 0.2 for the fall.
  EXPECT_FLOAT_EQ(LastKeyTime(box, "show", "shows"), 0.15f);
  EXPECT_TRUE(box.OnMouseOver(inside, inside));  // no restart while inside
  EXPECT_EQ(box.GetValue("animation"), "show");

  // Sets the level again so that the fall starts from a known value, whatever the rise has done to
  // it.
  SetGlowLevel(box, 0.4f);
  EXPECT_FALSE(box.OnMouseOver(outside, outside));
  EXPECT_EQ(box.GetAnimator()->GetCurrentAnimationName(), "hide");
  EXPECT_FLOAT_EQ(LastKeyTime(box, "hide", "hides"), 0.2f);
  EXPECT_FALSE(box.OnMouseOver(outside, outside));
}

TEST_F(SceneTest, AnEntityThatDoesNotGlowAnswersItsHitTest) {
  Load(R"(<ENTITY id="box"/>)");
  // The first point lies outside the box and the answer is still true, so it is the second point
  // that is tested.
  EXPECT_TRUE(Entity("box")->OnMouseOver(TPoint(0, 0), TPoint(101, 51)));
  EXPECT_FALSE(Entity("box")->OnMouseOver(TPoint(0, 0), TPoint(106, 51)));  // transparent half
}

TEST_F(SceneTest, OneMarkerPerHeldItemAndApplyAskedOncePerItemUnderTheTestFlag) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"><SCRIPT>asked = 0
function Apply(held) asked = asked + 1 SetValue(myId, 'touched', 'yes') return 'true' end
function Asked() return asked end</SCRIPT></ENTITY>
      <ENTITY id="key" defModel="wide"/><ENTITY id="file" defModel="wide"/>)");
  CEntity& box = *Entity("box");
  CEntity* key = Entity("key");
  Room().DetachEntity(key);
  quest.TakeIntoHand(key);
  const TPoint over(101, 51);
  // Three moves over the box with the same item held must run Apply once and leave one marker.
  for (int i = 0; i < 3; ++i) box.OnMouseOver(over, over);
  // `asked` is a Lua variable, so it counts calls even while the test flag holds back what
  // SetValue would do to the entity.
  EXPECT_EQ(box.GetScript()->CallHook("Asked", {}), "1");
  EXPECT_EQ(CMouseOver::Live().size(), 1u);
  EXPECT_EQ(box.GetValue("touched"), "");  // the test flag kept SetValue from acting
  EXPECT_FALSE(quest.GetTestFlag());

  // Another held item is asked about once more; the marker alive keeps it at one.
  quest.DeleteObj("key");
  CEntity* file = Entity("file");
  Room().DetachEntity(file);
  quest.TakeIntoHand(file);
  box.OnMouseOver(over, over);
  EXPECT_EQ(box.GetScript()->CallHook("Asked", {}), "2");
  EXPECT_EQ(CMouseOver::Live().size(), 1u);

  // The marker finishes once its "star" has run; the quest deletes it.
  for (int i = 0; i < 40 && !CMouseOver::Live().empty(); ++i) Frame(0.05f);
  // The loop gives up after 40 steps of 0.05, two seconds in all, so a marker that never finished
  // fails here instead of hanging the test.
  EXPECT_TRUE(CMouseOver::Live().empty());
}

TEST_F(SceneTest, StarsSurviveSaveAndLoad) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/>)");
  Entity("box")->ShowStarEffect();
  EXPECT_EQ(Entity("box")->GetAnimator()->GetCurrentAnimationName(), "star");
  TXmlNode root("QUEST");
  quest.SaveQuest(root);
  const std::vector<uint8_t> bytes = root.CopyOut();
  TXmlNode saved;
  saved.Attach(bytes.data(), bytes.size());
  // A second quest loads the saved bytes, so nothing left in the first can stand in for what the
  // save should have carried.
  world_test::FakeQuest again("test");
  again.LoadQuestElement(saved);
  auto* box = CastByTag<CEntity>(again.FindEntity("box"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetValue("star_effect"), "true");
  // The file and the animation to play are stored as one value, joined by "!".
  EXPECT_EQ(box->GetValue("animator"), "effects/entity_star.xml!star");
  EXPECT_EQ(box->GetAnimator()->GetCurrentAnimationName(), "star");
}

TEST_F(SceneTest, DragCentreMovesThePositionNotTheModel) {
  Load(R"(<ENTITY id="wide"/>)");
  CEntity& wide = *Entity("wide");
  wide.DragCentreTo(500, 300);
  // The picture is 40 × 20, so its corner lies at 500 - 20 = 480 and 300 - 10 = 290, while the
  // model keeps the layer's place at (300, 400).
  EXPECT_EQ(wide.GetPosition(), TPoint(480, 290));
  EXPECT_EQ(wide.GetModel()->x, 300);
  EXPECT_EQ(wide.GetModel()->y, 400);
  EXPECT_EQ(wide.GetEntityPartPos(), TPoint(500, 300));
  // This point is the new corner and far from the model's own place, so the hit test has to go by
  // the position.
  EXPECT_TRUE(wide.HitTest(TPoint(480, 290)));
}

TEST_F(SceneTest, PlayAnimationOfAnUnknownNameChangesNothing) {
  Load(R"(<ENTITY id="box" animator="effects/entity_star.xml!star"/>)");
  CEntity& box = *Entity("box");
  // Playing a known name first gives the stored value and the running animation something to lose
  // when the unknown name follows.
  box.PlayAnimation("star");
  box.PlayAnimation("open");
  EXPECT_EQ(box.GetValue("animation"), "star");
  EXPECT_EQ(box.GetAnimator()->GetCurrentAnimationName(), "star");
}

TEST_F(SceneTest, ApplyingTheHeldItemStopsTheLiveMarkers) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"><SCRIPT>function Apply(held) return 'true' end</SCRIPT></ENTITY>
      <ENTITY id="key" defModel="wide"/>)");
  // The click below is refused unless the entity has had an update.
  Frame();
  CEntity* key = Entity("key");
  Room().DetachEntity(key);
  quest.TakeIntoHand(key);
  const TPoint over(101, 51);
  Entity("box")->OnMouseOver(over, over);
  ASSERT_EQ(CMouseOver::Live().size(), 1u);
  EXPECT_TRUE(Entity("box")->OnClick(over));
  // The successful click only switches the marker to "stop"; it is still alive here and goes away
  // in the next update.
  EXPECT_EQ(CMouseOver::Live().front()->GetAnimator().GetCurrentAnimationName(), "stop");
  Frame();
  EXPECT_TRUE(CMouseOver::Live().empty());  // no particles left to fade
}

TEST_F(SceneTest, GlowLooksForTheIdThenTheIdWithoutItsFirstCharacter) {
  Load(R"(<ENTITY id="box" glow_effect="true"/><ENTITY id="xbox" defModel="box" glow_effect="true"/>
          <ENTITY id="qq" defModel="box" glow_effect="true"/>)");
  EXPECT_NE(Entity("box")->GetAnimator()->GetModel("shine"), nullptr);
  EXPECT_NE(Entity("xbox")->GetAnimator()->GetModel("shine"), nullptr);  // "box_shine"
  // Neither "qq" nor "q" leads to a shine picture. The value stays "true" all the same, so it
  // tells what was asked for, not that a glow exists.
  EXPECT_EQ(Entity("qq")->GetAnimator()->GetModel("shine"), nullptr);    // no glow animator
  EXPECT_EQ(Entity("qq")->GetValue("glow_effect"), "true");
  EXPECT_EQ(Entity("qq")->GetValue("animator"), "");
}
