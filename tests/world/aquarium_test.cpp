// The aquarium: hanging and diving the magnet, keys that stick, the anchor sent home,
// the fish's states, food handed out, the food box ending early, the tilt, and a view
// without its layout.

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "tests/world/aquarium_fixture.h"

using world_test::AquariumTest;

namespace {

constexpr char kThreeFish[] = R"(<FISH id="fish1" defModel="fishpic"/><FISH id="fish2" defModel="fishpic"/>
<FISH id="fish3" defModel="fishpic"/>)";

std::vector<std::string> FishIds(const CAquarium& aqua) {
  std::vector<std::string> ids;
  for (CFish* fish : aqua.Fish()) ids.push_back(fish->GetId());
  return ids;
}

}  // namespace

TEST_F(AquariumTest, ANewMagnetHangsAtTheCursorOrTheNearerBoundOfItsRange) {
  CAquarium& aqua = LoadAqua("");
  ASSERT_TRUE(aqua.IsPlayable());
  EXPECT_EQ(aqua.MagnetRange(), TRect(110, 80, 690, 490));
  EXPECT_EQ(aqua.RestPoint(), TPoint(400, 190));
  struct Case {
    int32_t cursor;
    float x;
  } cases[] = {{50, 110}, {110, 110}, {111, 111}, {400, 400}, {689, 689}, {690, 690}, {1000, 690}};
  for (const Case& c : cases) {
    aqua.OnMouseMove(TPoint(c.cursor, 150));
    aqua.DropMagnet();
    EXPECT_EQ(aqua.MagnetX(), c.x) << c.cursor;
    EXPECT_EQ(aqua.MagnetY(), 190.0f);
  }
  // Beyond the range the magnet keeps the last x inside it.
  aqua.OnMouseMove(TPoint(300, 150));
  aqua.DropMagnet();
  Frame();
  aqua.OnMouseMove(TPoint(900, 150));
  Frame();
  EXPECT_EQ(aqua.TargetX(), 300.0f);
}

TEST_F(AquariumTest, TheMagnetThreadHangsTheMagnetAndAClickDivesToTheBottomAndBack) {
  CAquarium& aqua = LoadAqua("");
  EXPECT_FALSE(aqua.IsInited());
  Hang(aqua, 400);
  EXPECT_TRUE(aqua.IsInited());
  EXPECT_TRUE(aqua.IsActive());
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(Sounds("sounds/dive_magnet.ogg"), 1u);

  aqua.OnMouseDown(TPoint(400, 150));
  ASSERT_TRUE(aqua.IsGoingDown());
  float deepest = 0.0f;
  for (int i = 0; i < 100 && aqua.IsGoingDown(); ++i) {
    aqua.Update(0.05f);
    deepest = std::max(deepest, aqua.MagnetY());
  }
  EXPECT_FALSE(aqua.IsGoingDown());
  EXPECT_GE(deepest, 490.0f - 5.0f);
  EXPECT_LT(deepest, 490.0f);
  for (int i = 0; i < 100; ++i) aqua.Update(0.05f);
  EXPECT_GT(aqua.MagnetY(), 190.0f);
  EXPECT_LE(aqua.MagnetY(), 195.0f);  // at rest, one step below the rest line
}

TEST_F(AquariumTest, TwoKeysUnderTheMagnetStickInOneFrameAndGoHomeAboveTheReadyLine) {
  CAquarium& aqua = LoadAqua(R"(<ENTITY id="key1" defModel="box"/><ENTITY id="key2" defModel="box"/>)");
  panel_.holds = panel_.takes = {"key1", "key2"};
  Hang(aqua, 400);
  aqua.OnMouseDown(TPoint(400, 150));
  for (int i = 0; i < 100 && aqua.IsGoingDown(); ++i) aqua.Update(0.02f);
  EXPECT_EQ(Entity("key1")->GetValue("catched"), "true");
  EXPECT_EQ(Entity("key2")->GetValue("catched"), "true");
  EXPECT_LT(aqua.MagnetY(), 310.0f);  // the dive stopped at the keys
  EXPECT_EQ(Entity("key1")->GetModel()->name, "box_c");
  EXPECT_EQ(Sounds("sounds/take_key.ogg"), 2u);
  // The first one above the ready line is sent home; the other follows a frame later.
  for (int i = 0; i < 200; ++i) Frame(0.02f);
  EXPECT_EQ(panel_.kept.size(), 2u);
}

TEST_F(AquariumTest, TheAnchorIsSentHomeAndThenDeleted) {
  CAquarium& aqua = LoadAqua(R"(<ENTITY id="yakor" defModel="box"/>)");
  Hang(aqua, 400);
  Entity("yakor")->SetValue("catched", "true");
  Frame();
  Frame();
  EXPECT_EQ(quest_->FindEntity("yakor"), nullptr);
}

TEST_F(AquariumTest, HungryFishGoForTheThreadOnlyBelowTheAgroLineAndNotOnIt) {
  CAquarium& aqua = LoadAqua(kThreeFish);
  Hang(aqua, 400);
  aqua.Update(0.0f);  // at rest, exactly on the agro line
  for (CFish* fish : aqua.Fish()) EXPECT_EQ(fish->GetSwimState(), CFish::kWander);
  aqua.OnMouseDown(TPoint(400, 150));
  aqua.Update(0.05f);
  for (CFish* fish : aqua.Fish()) EXPECT_EQ(fish->GetSwimState(), CFish::kGoForThread);
  aqua.CutThread();
  EXPECT_EQ(aqua.GetFlag("sharked"), "true");
  aqua.Update(0.05f);
  for (CFish* fish : aqua.Fish()) EXPECT_EQ(fish->GetSwimState(), CFish::kWander);
}

TEST_F(AquariumTest, EachPortionGoesToTheFirstFishWithoutFoodWhichMovesToTheEnd) {
  CAquarium& aqua = LoadAqua(kThreeFish);
  aqua.LoadFood(300.0f, 100.0f);
  aqua.Update(0.0f);
  EXPECT_EQ(FishIds(aqua), (std::vector<std::string>{"fish2", "fish3", "fish1"}));
  EXPECT_EQ(aqua.Food().front().fish.Get(), Entity("fish1"));
  EXPECT_EQ(static_cast<CFish*>(Entity("fish1"))->GetSwimState(), CFish::kGoForFood);
  aqua.LoadFood(500.0f, 100.0f);
  aqua.Update(0.0f);
  EXPECT_EQ(FishIds(aqua), (std::vector<std::string>{"fish3", "fish1", "fish2"}));

  // A fish deleted on its way to the food leaves its portion to the next free fish.
  quest_->DeleteObj("fish1");
  aqua.Update(0.0f);
  aqua.Update(0.0f);
  EXPECT_EQ(aqua.Food().front().fish.Get(), Entity("fish3"));
  EXPECT_EQ(FishIds(aqua), (std::vector<std::string>{"fish2", "fish3"}));
}

TEST_F(AquariumTest, TheMagnetTiltsOnlyWhenItLagsMoreThanThreePixels) {
  CAquarium& aqua = LoadAqua("");
  Hang(aqua, 400);
  for (int lag : {3, -3}) {
    aqua.OnMouseMove(TPoint(400, 150));
    aqua.DropMagnet();
    aqua.OnMouseMove(TPoint(400 + lag, 150));
    aqua.Update(0.0f);
    EXPECT_EQ(aqua.GetMagnet()->GetAngle(), 0) << lag;
  }
  aqua.OnMouseMove(TPoint(400, 150));
  aqua.DropMagnet();
  aqua.OnMouseMove(TPoint(404, 150));
  aqua.Update(0.0f);
  EXPECT_LT(aqua.GetMagnet()->GetAngle(), 0);  // leans toward the cursor on its right
  aqua.OnMouseMove(TPoint(400, 150));
  aqua.DropMagnet();
  aqua.OnMouseMove(TPoint(396, 150));
  aqua.Update(0.0f);
  EXPECT_GT(aqua.GetMagnet()->GetAngle(), 0);
}

// Odd picture heights: the thread's centre and the hook under the magnet use whole
// halves, as every other size of the game does.
TEST_F(AquariumTest, AnOddMagnetAndThreadHangByWholeHalves) {
  Layout(21, 41);
  CAquarium& aqua = LoadAqua("");
  Hang(aqua, 400);
  aqua.Update(0.02f);
  ASSERT_EQ(aqua.RopeTopY(), 80.0f);                      // 60 + 41/2
  EXPECT_EQ(aqua.GetThread()->GetEntityPartPos().y, 60);  // the rope's top less 41/2
  auto* lower = AsVectorHandle(aqua.GetThreadAnimator()->GetHandle("thread.p2"));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->GetValue().y, aqua.MagnetY());  // the hook 21/2 - 10 = 0 under the centre
}

TEST_F(AquariumTest, TheFoodBoxPoursTwentyOnePortionsHalfASecondApartAfterItTips) {
  CAquarium& aqua = LoadAqua("");
  Hold(aqua, "fish_meal");
  CEntity* box = quest_->GetHand();
  aqua.OnMouseDown(TPoint(300, 150));
  CAquariumMover* mover = CAquariumMover::Current();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->GetCarriedEntity(), box);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(aqua.GetFlag("fish_feeded"), "true");
  EXPECT_TRUE(aqua.IsMeal());

  float clock = 0.0f, firstDrop = -1.0f;
  int32_t drops = 0;
  while (!mover->IsFinished() && clock < 20.0f) {
    mover->Update(0.1f);
    clock += 0.1f;
    if (mover->Drops() != drops) {
      drops = mover->Drops();
      if (firstDrop < 0.0f) firstDrop = clock;
    }
  }
  EXPECT_EQ(mover->Drops(), 21);
  EXPECT_EQ(aqua.Food().size(), 21u);
  EXPECT_TRUE(mover->IsFinished());
  EXPECT_EQ(mover->GetAnimator().GetCurrentAnimationName(), "hide");
  EXPECT_EQ(mover->GetCarriedEntity(), nullptr);  // the box is used up
  // Tipped after 0.3 s of flight and 0.2 s of turning; then every 0.6 s (above 500 ms
  // in steps of 100 ms).
  EXPECT_NEAR(firstDrop, 0.5f + 0.6f, 0.15f);
  EXPECT_NEAR(clock, firstDrop + 20 * 0.6f + 0.2f, 0.35f);
  EXPECT_FALSE(aqua.IsFeeding());
}

TEST_F(AquariumTest, ClosingTheViewBeforeTheFirstDropReturnsTheBoxAndEndsTheMeal) {
  CAquarium& aqua = LoadAqua("");
  panel_.takes = {"fish_meal"};
  Hold(aqua, "fish_meal");
  aqua.OnMouseDown(TPoint(300, 150));
  CAquariumMover* mover = CAquariumMover::Current();
  ASSERT_NE(mover, nullptr);
  aqua.OnClose();
  EXPECT_TRUE(mover->IsFinished());
  EXPECT_EQ(mover->GetCarriedEntity(), nullptr);
  ASSERT_EQ(panel_.kept.size(), 1u);
  EXPECT_EQ(panel_.kept[0]->GetLocation(), kEntityInPanel);
  EXPECT_FALSE(aqua.IsFeeding());
  aqua.Update(0.0f);
  EXPECT_FALSE(aqua.IsMeal());
  EXPECT_TRUE(aqua.IsFed());
  quest_->FinishEffects();  // the finished mover goes without deleting the box again
}

TEST_F(AquariumTest, ClosingTheViewWhilePouringKeepsThePortionsInTheWater) {
  CAquarium& aqua = LoadAqua("");
  panel_.takes = {"fish_meal"};
  Hold(aqua, "fish_meal");
  aqua.OnMouseDown(TPoint(300, 150));
  CAquariumMover* mover = CAquariumMover::Current();
  while (mover->Drops() < 3) mover->Update(0.1f);
  aqua.OnClose();
  EXPECT_EQ(aqua.Food().size(), 3u);
  aqua.Update(0.0f);
  EXPECT_TRUE(aqua.IsMeal());  // until the portions are eaten
}

TEST_F(AquariumTest, ASavedHungMagnetDivesWhenBuiltAndAgainWhenTheViewOpens) {
  CAquarium& aqua = LoadAqua(R"(<FISH id="fish1" defModel="fishpic"/>)");
  Hang(aqua, 400);
  TXmlNode saved("QUEST");
  aqua.SaveView(*saved.AddChild("AQUA"));
  const std::vector<uint8_t> bytes = saved.CopyOut();
  TXmlNode copy;
  copy.Attach(bytes.data(), bytes.size());
  world_test::FakeQuest reloaded("test");
  reloaded.LoadQuestElement(copy);
  auto* again = dynamic_cast<CAquarium*>(reloaded.GetView("aqua"));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsInited());
  int magnets = 0;
  for (CBaseEntity* entity : again->Entities()) magnets += entity->GetId() == "aqua_magnet";
  EXPECT_EQ(magnets, 1);
  EXPECT_EQ(again->Fish().size(), 1u);
  auto dives = [&reloaded] {
    size_t count = 0;
    for (CBaseEffect* effect : reloaded.Effects().Live())
      if (auto* sound = CastByTag<CPlaySndEffect>(effect); sound && sound->GetName() == "sounds/dive_magnet.ogg")
        ++count;
    return count;
  };
  EXPECT_EQ(dives(), 1u);
  again->OnOpen();
  EXPECT_EQ(dives(), 2u);
}

TEST_F(AquariumTest, AViewWithoutItsLayoutShowsItsSceneWithoutTheGame) {
  Assets().Write("assets/quests/quest_test/aqua/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="box" x="396" y="296" w="8" h="8"/>)");
  CAquarium& aqua = LoadAqua(R"(<ENTITY id="key1" defModel="box"/><CRAB id="crab" defModel="box"/>)");
  EXPECT_FALSE(aqua.IsPlayable());
  EXPECT_EQ(aqua.GetMagnet(), nullptr);
  Hold(aqua, "magnetthread");
  EXPECT_TRUE(aqua.OnMouseDown(TPoint(400, 150)));
  EXPECT_NE(quest_->GetHand(), nullptr);
  aqua.OnOpen();
  for (int i = 0; i < 5; ++i) Frame();
  DrawInto(64, 64, [&] { quest_->DrawTree(); });
}

TEST_F(AquariumTest, APressOnAnExitArrowInTheTankIsTheMagnetsNotTheArrows) {
  CAquarium& aqua = LoadAqua(
      R"(<ARROW id="out" dest="aqua" type="arrow_left"><AREA left="0" top="0" right="60" bottom="60"/></ARROW>)");
  Hang(aqua, 400);
  ASSERT_FALSE(quest_->GetView("aqua")->Arrows().empty());
  CEntity* exitArrow = quest_->GetView("aqua")->Arrows().front();
  EXPECT_TRUE(exitArrow->HitTest(TPoint(20, 20)));
  exitArrow->SetPick(true);
  EXPECT_TRUE(aqua.OnMouseDown(TPoint(20, 20)));
  EXPECT_TRUE(aqua.IsGoingDown());
}

// Before the magnet hangs the game has no use for a press: it reaches the thing under it,
// which answers as in any view (here it is picked). Once the magnet hangs, a press only dives.
TEST_F(AquariumTest, APressBeforeTheMagnetHangsReachesTheThingUnderItAndAfterwardsOnlyDives) {
  for (const bool hung : {false, true}) {
    SCOPED_TRACE(hung ? "hung" : "not hung");
    CAquarium& aqua = LoadAqua(R"(<ENTITY id="stone" defModel="box"/>)");
    if (hung) Hang(aqua, 400);
    Frame();
    aqua.OnMouseDown(TPoint(400, 300));
    EXPECT_EQ(quest_->picked, hung ? std::vector<std::string>{} : std::vector<std::string>{"stone"});
    if (hung) EXPECT_TRUE(aqua.IsGoingDown());
  }
}

// The food box and the magnet thread are used in the tank only: held as it shuts, they go
// back to their cards; anything else stays in the hand.
TEST_F(AquariumTest, TheTanksOwnItemsHeldAsItShutsGoBackToTheirCards) {
  for (const char* id : {"fish_meal", "magnetthread", "cup"}) {
    SCOPED_TRACE(id);
    CAquarium& aqua = LoadAqua("");
    panel_.holds = panel_.takes = {id};
    Hold(aqua, id);
    aqua.OnClose();
    const bool tanks = std::string(id) != "cup";
    EXPECT_EQ(quest_->GetHand() == nullptr, tanks);
    EXPECT_EQ(panel_.kept.size(), tanks ? 1u : 0u);
    if (quest_->GetHand()) quest_->DeleteHeldEntity();
    for (CEntity* kept : panel_.kept) delete kept;
    panel_.kept.clear();
  }
}
