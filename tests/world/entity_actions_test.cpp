// Entity actions with fake panels: taking into the hand, putting back into a panel or
// the tools panel, flights home, stars and the recycle bin, and the script functions
// that call them.

#include <gtest/gtest.h>

#include "game/world/container.h"

#include "game/world/movers/entity_mover.h"
#include "game/world/movers/recycle_mover.h"
#include "game/world/movers/star_mover.h"
#include "game/world/movers/tool_mover.h"
#include "tests/world/action_fixture.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

using world_test::ActionTest;
using world_test::FakeBuildHost;

TEST_F(ActionTest, TakingWhileHoldingSendsTheHeldOneHomeFirst) {
  auto& quest = LoadInto(R"(<ENTITY id="a" defModel="wide"/><ENTITY id="b" defModel="wide"/>)");
  Panel().takes = {"a", "b"};
  CEntity* a = Entity("a");
  CEntity* b = Entity("b");
  a->TakeToHand();
  EXPECT_EQ(quest.GetHand(), a);
  b->TakeToHand();
  EXPECT_EQ(quest.GetHand(), b);
  EXPECT_EQ(b->GetLocation(), kEntityInHand);
  EXPECT_EQ(b->GetValue("state"), "hand");
  EXPECT_EQ(a->GetLocation(), kEntityInPanel);
  EXPECT_EQ(a->GetValue("state"), "panel");
  EXPECT_EQ(Room().FindEntity("a"), nullptr);
  EXPECT_EQ(Panel().calls, (std::vector<std::string>{"add:a", "take:a", "add:b"}));
}

// A plain quest has no tools panel: what no panel takes stays in the hand, by a right
// click too, and taking another entity leaves that one where it is. A value "home" and
// a "Put" hook change nothing: putting back runs no hook.
TEST_F(ActionTest, AHeldEntityNoPanelTakesStaysInTheHandAndTheOtherStaysPut) {
  auto& quest = LoadInto(R"(<ENTITY id="a" defModel="wide"/><ENTITY id="b" defModel="wide"/>
    <ENTITY id="c" defModel="wide" home="b"><SCRIPT>function Put(target)
  SetValue(myId, 'put', target)
  return 'true'
end</SCRIPT></ENTITY>)");
  for (const char* id : {"a", "c"}) {
    SCOPED_TRACE(id);
    if (quest.GetHand()) quest.GetHand()->PutToView("room");
    CEntity* held = Entity(id);
    held->TakeToHand();
    ASSERT_EQ(quest.GetHand(), held);
    Room().OnRightDown(TPoint(10, 10));
    EXPECT_EQ(quest.GetHand(), held);
    EXPECT_EQ(held->GetLocation(), kEntityInHand);
    EXPECT_EQ(held->GetValue("put"), "");
    Entity("b")->TakeToHand();
    EXPECT_EQ(quest.GetHand(), held);
    EXPECT_EQ(Room().FindEntity("b"), Entity("b"));
    EXPECT_FALSE(Room().Lists(held));
  }
}

TEST_F(ActionTest, TakingOutOfTheViewSwitchesToTheCarriedPictureAroundTheSameCentre) {
  auto& quest = LoadInto(R"(<ENTITY id="box"/>)");
  CEntity* box = Entity("box");
  const TPoint centre = box->ModelCentre();
  box->SwapToCarriedPicture();
  EXPECT_EQ(box->GetModel()->name, "box_c");
  EXPECT_EQ(box->ModelCentre(), centre);
  box->SwapToCarriedPicture();  // the carried picture is not the model's own any more
  EXPECT_EQ(box->GetModel()->name, "box_c");

  Room().OnMouseMove(TPoint(500, 300));
  StoreCursorPosition(500, 300);  // the manager keeps the last move
  CEntity* other = new CEntity("other", *quest.GetLayer("room.box"), &Room());
  Room().PlaceEntity(other);
  other->TakeToHand();
  EXPECT_EQ(other->GetModel()->name, "box");  // the model is "other", not its picture's name
  EXPECT_EQ(other->GetPosition(), TPoint(500 - 4, 300 - 4));  // under the last cursor point
  EXPECT_EQ(Panel().calls, (std::vector<std::string>{"add:other"}));
}

TEST_F(ActionTest, PuttingBackIntoAnAcceptingPanelIsImmediate) {
  auto& quest = LoadInto(R"(<ENTITY id="key" defModel="wide"/>)");
  Panel().takes = {"key"};
  Entity("key")->TakeToHand();
  CEntity* key = quest.GetHand();
  quest.CQuestHost::PickObj("key");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(key->GetLocation(), kEntityInPanel);
  EXPECT_TRUE(quest.Effects().Empty());
}

TEST_F(ActionTest, AToolPutBackWhileTheToolsPanelIsClosedFlies) {
  auto& quest = LoadInto<FakeBuildHost>(R"(<ENTITY id="brush" defModel="wide"/>)");
  quest.tools.holds = {"brush"};
  quest.tools.takes = {"brush"};
  CEntity* brush = Entity("brush");
  brush->TakeToHand();
  brush->PutBack();
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(brush->GetLocation(), kEntityFlying);
  EXPECT_EQ(brush->GetValue("state"), "fly");
  ASSERT_EQ(EffectsOf<CToolMover>().size(), 1u);
  for (int i = 0; i < 200 && !quest.Effects().Empty(); ++i) Frame(0.05f);
  EXPECT_EQ(brush->GetLocation(), kEntityInTools);
  EXPECT_EQ(quest.tools.kept, (std::vector<CEntity*>{brush}));
}

// Mends: a flight went on with its tool deleted under it.
TEST_F(ActionTest, AToolDeletedInFlightEndsItsFlightWithoutAHandOver) {
  auto& quest = LoadInto<FakeBuildHost>(R"(<ENTITY id="brush" defModel="wide"/>)");
  quest.tools.holds = {"brush"};
  quest.tools.takes = {"brush"};
  CEntity* brush = Entity("brush");
  brush->TakeToHand();
  brush->PutBack();
  ASSERT_EQ(EffectsOf<CToolMover>().size(), 1u);
  delete brush;  // as a script's deletion would
  Frame(0.05f);
  Frame(0.05f);
  EXPECT_TRUE(quest.Effects().Empty());
  EXPECT_TRUE(quest.tools.kept.empty());
}

TEST_F(ActionTest, AFlightHomeHandsOverOnceEvenWhenTheQuestEndsItsEffects) {
  // The hook counts its runs on "log" (the key itself is in its panel place by then).
  auto& quest = LoadInto(R"(<ENTITY id="log" defModel="box"/><ENTITY id="key" defModel="wide"><SCRIPT>
function OnPicked() SetValue('log', 'picked', GetValue('log', 'picked') .. 'x') end</SCRIPT></ENTITY>)");
  Panel().holds = {"key"};
  Panel().takes = {"key"};
  CEntity* key = Entity("key");
  quest.CQuestHost::PickObj("key");  // from the view: a flight
  EXPECT_EQ(key->GetLocation(), kEntityFlying);
  ASSERT_EQ(EffectsOf<CEntityMover>().size(), 1u);
  EXPECT_EQ(quest.FindEntity("key"), key);  // found while it flies
  quest.FinishEffects();
  EXPECT_EQ(key->GetLocation(), kEntityInPanel);
  EXPECT_EQ(Entity("log")->GetValue("picked"), "x");
  Frame();
  EXPECT_EQ(Entity("log")->GetValue("picked"), "x");
  EXPECT_EQ(Panel().kept, (std::vector<CEntity*>{key}));
}

TEST_F(ActionTest, StarFlyKeepsTheStateValueAndCountsOneStar) {
  auto& quest = LoadInto<FakeBuildHost>(R"(<ENTITY id="cup" defModel="wide"/>)");
  CEntity* cup = Entity("cup");
  cup->StarFly();
  EXPECT_EQ(cup->GetLocation(), kEntityFlying);
  EXPECT_EQ(cup->GetValue("state"), "view");
  EXPECT_EQ(Room().FindEntity("cup"), nullptr);
  for (int i = 0; i < 100 && !quest.Effects().Empty(); ++i) Frame(0.05f);
  EXPECT_EQ(quest.starsArrived, 1);
}

TEST_F(ActionTest, MoveToRecycleDeletesTheShadowFirstAndBreaksThePanelItem) {
  auto& quest = LoadInto(R"(<ENTITY id="cup" defModel="wide"><SCRIPT>function Recycled() SetValue('log', 'text', 'recycled') end</SCRIPT></ENTITY>
      <DRAW id="cup_shad" defModel="wide"/><ENTITY id="log" defModel="box"/>)");
  quest.MoveToRecycle("cup");  // no panel holds it: nothing
  EXPECT_NE(quest.FindEntity("cup_shad"), nullptr);
  Panel().holds = {"cup"};
  quest.MoveToRecycle("cup");
  EXPECT_EQ(quest.FindEntity("cup_shad"), nullptr);
  EXPECT_EQ(Room().FindEntity("cup"), nullptr);
  ASSERT_EQ(EffectsOf<CRecycleMover2>().size(), 1u);
  for (int i = 0; i < 100 && !quest.Effects().Empty(); ++i) Frame(0.05f);
  EXPECT_EQ(Entity("log")->GetValue("text"), "recycled");
}

TEST_F(ActionTest, PutToViewEmptiesTheHandAndGlueOnKeepsTheScreenPlace) {
  auto& quest = LoadInto(R"(<ENTITY id="key" defModel="box"/><ENTITY id="lock" defModel="wide"/>)");
  Entity("key")->TakeToHand();
  CEntity* key = quest.GetHand();
  Room().OnMouseMove(TPoint(200, 100));
  quest.GlueOn("lock", "key");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(Room().FindEntity("key"), key);
  EXPECT_EQ(key->GetLocation(), kEntityInView);
  EXPECT_EQ(key->GetEntityPartPos(), TPoint(200, 100));
  quest.PutObj("key", "nowhere");  // no such view: it stays
  EXPECT_EQ(Room().FindEntity("key"), key);
}

TEST_F(ActionTest, GlueOnPutsAnItemBoundForAContainerIntoItFromTheHandOrTheView) {
  auto& quest = LoadInto(R"(<CONTAINER id="wide" opened="true"/><ENTITY id="lock" defModel="wide"/>
<ENTITY id="key" defModel="box" cont="wide"/><ENTITY id="pin" defModel="box" cont="wide"/>
<ENTITY id="stray" defModel="box" cont="lock"/>)");
  auto* container = CastByTag<CContainer>(quest.FindEntity("wide"));
  ASSERT_NE(container, nullptr);
  Entity("key")->TakeToHand();
  CEntity* key = quest.GetHand();
  ASSERT_NE(key, nullptr);
  Room().OnMouseMove(TPoint(200, 100));
  quest.GlueOn("lock", "key");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(container->FindChild("key"), key);
  EXPECT_FALSE(Room().Lists(key));
  EXPECT_EQ(key->GetLocation(), kEntityInView);
  EXPECT_EQ(key->GetEntityPartPos(), TPoint(200, 100));  // it keeps its place on screen

  CEntity* pin = Entity("pin");  // lying in the scene, not held
  quest.GlueOn("lock", "pin");
  EXPECT_EQ(container->FindChild("pin"), pin);
  EXPECT_FALSE(Room().Lists(pin));
  EXPECT_EQ(Room().FindEntity("pin"), pin);

  // Bound for an entity that is no container: it stays where it is.
  CEntity* stray = Entity("stray");
  quest.GlueOn("lock", "stray");
  EXPECT_TRUE(Room().Lists(stray));
  EXPECT_EQ(container->FindChild("stray"), nullptr);
}

// Glued onto itself, the held item is put down in its view like any other item.
TEST_F(ActionTest, GlueOnOfTheHeldItemOntoItselfPutsItIntoItsView) {
  auto& quest = LoadInto(R"(<ENTITY id="key" defModel="box"/>)");
  Entity("key")->TakeToHand();
  CEntity* key = quest.GetHand();
  ASSERT_NE(key, nullptr);
  quest.GlueOn("key", "key");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(Room().FindEntity("key"), key);
  EXPECT_EQ(key->GetLocation(), kEntityInView);
}

TEST_F(ActionTest, ScriptFunctionsChangeNothingUnderTheTestFlag) {
  auto& quest = LoadInto(R"(<ENTITY id="key" defModel="wide"/><ENTITY id="lock" defModel="box"/>)");
  Panel().takes = {"key"};
  quest.SetTestFlag(true);
  quest.CatchObj("key");
  quest.MoveToRecycle("key");
  quest.AnimDeleteObj("key", "break");
  quest.ApplyEffect("lock", "effects/tool_move.xml", "SetValue('lock', 'x', '1')");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_TRUE(quest.Effects().Empty());
  quest.SetTestFlag(false);
  quest.CatchObj("key");
  EXPECT_EQ(quest.GetHand(), Entity("key"));
  // A hint asking the lock's Apply hook does not glue the held key on.
  quest.SetTestFlag(true);
  quest.GlueOn("lock", "key");
  EXPECT_EQ(quest.GetHand(), Entity("key"));
  quest.SetTestFlag(false);
}

TEST_F(ActionTest, AToolAlreadyAtThePanelLandsInsideItsConstructionOnce) {
  auto& quest = LoadInto<FakeBuildHost>(R"(<ENTITY id="brush" defModel="wide"/>)");
  quest.tools.takes = {"brush"};
  CEntity* brush = Entity("brush");
  brush->SetAnimator("effects/tool_move.xml", "");
  brush->DragCentreTo(960, 15);  // no way to go: a flight of no time
  brush->Detach();
  auto* flight = new CToolMover(brush);
  EXPECT_TRUE(flight->IsFinished());
  quest.AddEffect(flight);
  quest.FinishEffects();
  Frame();
  EXPECT_EQ(quest.tools.calls, (std::vector<std::string>{"take:brush"}));
  EXPECT_EQ(brush->GetLocation(), kEntityInTools);
}

TEST_F(ActionTest, AToolTakenWhileTheTopWindowIsNoQuestKeepsItsScriptAndView) {
  auto& quest = LoadInto(R"(<ENTITY id="brush" defModel="wide"><SCRIPT>function Pick() return 'true' end</SCRIPT></ENTITY>)");
  InitWindows();
  OpenWindow(new TWindow);  // a screen that is no quest on top
  CEntity* brush = Entity("brush");
  brush->Detach();
  brush->SetState(kEntityInTools);
  brush->TakeToHand();
  EXPECT_EQ(quest.GetHand(), brush);
  EXPECT_EQ(brush->GetView(), &Room());
  EXPECT_NE(brush->GetScript(), nullptr);
  ShutdownWindows();
}
