// The machines that scripts start in a scene: the RunEffect and RunFunction words, the
// lamps' choice, the gear mechanism, the scanner's timings and the fan winding down.

#include <gtest/gtest.h>

#include <set>

#include "anim/models/sound_model.h"
#include "game/world/effects/fan_effect.h"
#include "game/world/effects/light_flash_effect.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/effects/scan_effect.h"
#include "game/world/movers/mechanizm_mover.h"
#include "platform/audio/audio.h"
#include "platform/runtime/random.h"
#include "tests/support/audio_probe.h"
#include "tests/support/ogg_fixture.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

// A quest that records closed views and shows a child view on request.
class MachineQuest : public world_test::FakeQuest {
 public:
  using FakeQuest::FakeQuest;
  // Does not call the base: closing here means a record in "closed" and, if the name is that of
  // the child view shown, a cleared childView_. Effects that watch the child view can thus be
  // tested by name alone.
  void CloseView(std::string name) override {
    closed.push_back(name);
    if (childView_ && childView_->GetName() == name) childView_ = nullptr;
  }
  void OpenChild(const std::string& name) { childView_ = GetView(name); }
  std::vector<std::string> closed;
};

// The ids go into the XML as they are, so they must not hold quotes or markup.
std::string Objects(std::initializer_list<const char*> ids) {
  std::string body;
  for (const char* id : ids) body += std::string("<ENTITY id=\"") + id + "\" defModel=\"box\"/>";
  return body;
}

// Four rows of gear, place and shadow, then the handle and its shadow: 14 ids, the count the
// mechanism test expects of Parts(). The arrays behind these lists live as long as the namespace
// variables, so passing a list by value is fine.
const std::initializer_list<const char*> kGears = {
    "shesternya_1", "place_1", "sh_1_shad", "shesternya_2", "place_2", "sh_2_shad", "shesternya_3", "place_3",
    "sh_3_shad", "shesternya_4", "place_4", "sh_4_shad", "ruchka", "ruchka_shad"};
const std::initializer_list<const char*> kScanner = {"skan1", "skan2", "skan3", "skan4", "skan5",
                                                     "stol_light4", "stol_light5", "stol_light6"};
// Four blades but only three blurs. "vilka" carries the value "fan_off" that the fan test uses as
// its switch.
const std::initializer_list<const char*> kFan = {"lopast1", "lopast2", "lopast3", "lopast4", "lopast1_blur",
                                                 "lopast2_blur", "lopast3_blur", "vilka"};

class SceneAnimations : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    testing_support::TToneSpec tone;
    tone.seconds = 0.3;
    for (const char* name : {"stairs_down", "fan_off"})
      ASSERT_TRUE(testing_support::WriteOggTone(Assets().Root() / "assets/sounds" / (std::string(name) + ".ogg"), tone));
    tone.seconds = 1.0;
    ASSERT_TRUE(testing_support::WriteOggTone(Assets().Root() / "assets/sounds/fan_loop.ogg", tone));
    // "pl_4" is left out on purpose, so the tests can see a row without a speed stand still. The
    // negative "pl_1" is what lets the mechanism finish.
    Assets().Write("assets/effects/mechanizm.xml", R"(<ANIMATOR>
  <MODEL type="float" id="pl_1" value="-1"/><MODEL type="float" id="pl_2" value="0.5"/>
  <MODEL type="float" id="pl_3" value="-0.25"/><MODEL type="float" id="ruchka" value="2"/>
</ANIMATOR>)");
  }
  void TearDown() override {
    // Effects were given a pointer to the quest, so they are deleted while it is still whole. The
    // quest may be null after a skip or a failed set-up.
    if (quest_) quest_->Effects().DeleteAll();
    SceneTest::TearDown();
  }

  // The room with the objects, and a child view "mechanizm" shown over it.
  MachineQuest& LoadMachines(const std::string& objects) {
    Assets().Write("assets/quests/quest_test/test.xml",
                   "<QUEST><VIEW name=\"room\" type=\"base\" tex=\"back\">" + objects +
                       "</VIEW><VIEW name=\"mechanizm\" type=\"child\" tex=\"back\"/></QUEST>");
    auto quest = std::make_unique<MachineQuest>("test");
    // Taken before the move, which leaves "quest" null; the object itself stays where it is.
    MachineQuest& made = *quest;
    // This destroys the quest of an earlier call, so a reference returned by that call must not be
    // used after a second one. Tests that load again take quest_.get() for the new quest.
    quest_ = std::move(quest);
    // ASSERT_TRUE would not compile here, as it needs a function that returns void.
    EXPECT_TRUE(quest_->LoadQuest());
    made.OpenChild("mechanizm");
    return made;
  }
  // One frame with the audio mixed along, so sounds end in time.
  void Tick(float dt) {
    // Sound first, then its end events, then the frame, so a sound that ends within dt is reported
    // before the scene is updated for the same stretch of time.
    testing_support::MixSeconds(dt);
    AudioDeliverEndEvents();
    Frame(dt);
  }
  // The id must belong to the loaded room, as the entity is not checked for null.
  float Handle(const char* id, const char* path) { return Entity(id)->GetAnimator()->GetHandleFloat(path); }
  // The list must not be empty. An effect may add a sound of its own, so the last one is not
  // always the one just asked for.
  CBaseEffect* Last() { return quest_->Effects().Live().back(); }
};

}  // namespace

TEST_F(SceneAnimations, RunEffectAndRunFunctionWords) {
  Assets().Write("assets/effects/burst.xml", R"(<ANIMATOR><ANIMATION name="start"/></ANIMATOR>)");
  // The objects of all three machines are loaded, so no word fails for want of an entity.
  auto& quest = LoadMachines(Objects(kScanner) + Objects(kFan) + Objects(kGears));
  struct TRow {
    const char* name;
    bool made;
  };
  const TRow rows[] = {{"partice_effect", true}, {"light_flash_effect", true}, {"scan_effect", true},
                       {"fan_effect", true},     {"snd_effect", true},         {"fireworks", false}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = quest.Effects().Size();
    EXPECT_EQ(quest.RunEffect(row.name, "effects/burst.xml", ""), row.made ? "true" : "false");
    if (row.made) {
      // At least one more, not exactly one: the fan adds its loop sound to the list as well.
      EXPECT_GE(quest.Effects().Size(), before + 1);
    } else {
      EXPECT_EQ(quest.Effects().Size(), before);
    }
  }
  // "fireworks" adds nothing, so the last effect is still the one made for "snd_effect", and it is
  // a fan.
  EXPECT_TRUE(CastByTag<CFanEffect>(Last()));  // "snd_effect"
  EXPECT_EQ(quest.RunFunction("mechanizm_move", "", ""), "true");
  EXPECT_TRUE(CastByTag<CMechanizmMover>(Last()));
  EXPECT_EQ(quest.RunFunction("open_safe", "", ""), "false");

  const size_t count = quest.Effects().Size();
  quest.SetTestFlag(true);
  EXPECT_EQ(quest.RunEffect("fan_effect", "", ""), "false");
  EXPECT_EQ(quest.RunFunction("mechanizm_move", "", ""), "false");
  quest.PlaySound("sounds/fan_off");
  EXPECT_EQ(quest.Effects().Size(), count);
}

TEST_F(SceneAnimations, TheLampsNeverChooseTheEighthAndBrightenOnceTheMirrorIsPicked) {
  auto& quest = LoadMachines(Objects({"light1", "light2", "light3", "light4", "light5", "light6", "light7", "light8"}) +
                             R"(<ENTITY id="zercalo_place" defModel="box" pick="false"/>)");
  std::set<int> chosen;
  // Each seed gets a fresh effect and one choice. Gathered over 400 seeds the set must be exactly
  // 0 to 6, which shows both that index 7 is left out and that every other lamp can be chosen.
  for (unsigned seed = 0; seed < 400; ++seed) {
    SeedRand(seed * 10007u);
    CLightFlashEffect lamps(&quest);
    lamps.Update(0.02f);  // past the first interval of 0.01 s
    for (int i = 0; i < CLightFlashEffect::kLampCount; ++i)
      if (lamps.Lamps()[i].flashing) chosen.insert(i);
  }
  EXPECT_EQ(chosen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

  auto* lamps = new CLightFlashEffect(&quest);
  quest.AddEffect(lamps);
  Entity("zercalo_place")->SetValue("pick", "true");
  float t = 0.0f;
  // Once the effect is finished the list deletes it, so from then on the pointer may be compared
  // but not followed.
  while (quest.Effects().Contains(lamps) && t < 5.0f) {
    Frame(0.05f);
    t += 0.05f;
  }
  // (0.8 - 0.03) * 3 = 2.31 s, which steps of 0.05 s round up to 2.35.
  EXPECT_NEAR(t, 2.35f, 0.15f);  // 0.03 up to 0.8 at a third per second
  // "light8", which the random choice passes over, does take part in the brightening.
  EXPECT_GE(Handle("light8", "entity.trans"), 0.75f);
}

TEST_F(SceneAnimations, TheMechanismClosesItsViewPastOneTurnBackAndItsStairsPlayOn) {
  auto& quest = LoadMachines(Objects(kGears));
  EXPECT_EQ(quest.RunFunction("mechanizm_move", "", ""), "true");
  auto* mover = CastByTag<CMechanizmMover>(Last());
  ASSERT_TRUE(mover);
  ASSERT_EQ(mover->Parts().size(), 14u);
  float t = 0.0f;
  while (quest.closed.empty() && t < 10.0f) {
    Frame(0.05f);
    t += 0.05f;
  }
  // -6.3 / -2 is 3.15 s, or 63 frames. Whether rounding puts frame 63 past the limit or leaves it
  // to frame 64, the tolerance of 0.06 covers both.
  EXPECT_NEAR(t, 3.15f, 0.06f);  // the first gear at twice "pl_1": past -6.3 after 3.15 s
  EXPECT_EQ(quest.closed, std::vector<std::string>{"mechanizm"});
  EXPECT_LT(Handle("shesternya_1", "entity.angle"), -6.3f);
  EXPECT_NEAR(Handle("place_1", "entity.angle"), -t, 0.06f);
  // "ruchka" has speed 2, so one frame turns it by 0.1; the tolerance allows for one frame of lag.
  EXPECT_NEAR(Handle("ruchka", "entity.angle"), 2 * t, 0.11f);
  EXPECT_EQ(Handle("sh_4_shad", "entity.angle"), 0.0f);  // no "pl_4": that row stands still
  Frame(0.05f);
  EXPECT_FALSE(quest.Effects().Contains(mover));
  auto* stairs = CastByTag<CPlaySndEffect>(Last());
  ASSERT_TRUE(stairs);
  // The frames above ran without mixing, so only 0.05 s of the 0.3 s clip has been used and it
  // must still be playing.
  testing_support::MixSeconds(0.05);
  EXPECT_TRUE(stairs->GetSoundModel()->Handle()->IsPlaying());
}

TEST_F(SceneAnimations, AMechanismWithAMissingObjectStopsAtOnceAndAPositiveSpeedNeverFinishes) {
  auto& quest = LoadMachines(Objects({"shesternya_1", "place_1"}));
  CMechanizmMover broken("effects/mechanizm.xml", &quest);
  // Finished straight from the constructor, before any update.
  EXPECT_TRUE(broken.IsFinished());
  LoadMachines(Objects(kGears));
  Assets().Write("assets/effects/forward.xml", R"(<ANIMATOR><MODEL type="float" id="pl_1" value="1"/></ANIMATOR>)");
  CMechanizmMover forward("effects/forward.xml", quest_.get());
  // 20 s at twice "pl_1" is a turn of about 40, far beyond 6.3 but forwards. Only a turn backwards
  // ends the mechanism.
  for (int i = 0; i < 200; ++i) forward.Update(0.1f);
  EXPECT_FALSE(forward.IsFinished());
}

TEST_F(SceneAnimations, TheScannerRunsDownItsLampsThenFadesTheTable) {
  auto& quest = LoadMachines(Objects(kScanner));
  // The scans here are not added to the quest's list, so time passes for them only through the
  // Update calls below.
  CScanEffect fade(&quest, "light_fade");
  int frames = 0;
  while (fade.GetStep() < 5 && frames < 1000) {
    fade.Update(0.01f);
    ++frames;
  }
  // 0.2 + 4 * 0.1 = 0.6 s, or 60 updates of 0.01 s.
  EXPECT_NEAR(frames, 60, 2);  // 0.2 s, then four times 0.1 s
  while (!fade.IsFinished() && frames < 1000) {
    fade.Update(0.01f);
    ++frames;
  }
  // The counter runs on from the first loop: 60 + 200 for the fade + 1 = 261.
  EXPECT_NEAR(frames, 261, 3);  // two seconds of fading, and the last step
  EXPECT_EQ(Handle("stol_light5", "entity.trans"), 0.0f);

  CScanEffect plain(&quest, "");
  for (int i = 0; i < 100 && !plain.IsFinished(); ++i) plain.Update(0.01f);
  EXPECT_TRUE(plain.IsFinished());
  EXPECT_EQ(Handle("skan3", "entity.trans"), 1.0f);
  // The scan ends with "skan3" lit and the two before it switched off.
  EXPECT_TRUE(Entity("skan3")->IsDrawn());
  EXPECT_FALSE(Entity("skan2")->IsDrawn());
  EXPECT_FALSE(Entity("skan1")->IsDrawn());

  LoadMachines(Objects({"skan1"}));
  CScanEffect broken(quest_.get(), "");
  EXPECT_TRUE(broken.IsFinished());
}

TEST_F(SceneAnimations, TheFanWindsDownToOneBladeAndItsLoopEndsWithTheChildView) {
  auto& quest = LoadMachines(Objects(kFan));
  ASSERT_EQ(quest.RunEffect("fan_effect", "", ""), "true");
  auto* fan = CastByTag<CFanEffect>(Last());
  ASSERT_TRUE(fan);
  CPlaySndEffect* loop = fan->GetLoopSound();
  ASSERT_TRUE(loop);
  for (int i = 0; i < 20; ++i) Tick(0.02f);
  EXPECT_TRUE(fan->IsRunning());
  EXPECT_TRUE(Entity("lopast2_blur")->IsDrawn());
  EXPECT_GT(testing_support::LeftRms(testing_support::MixSeconds(0.05)), 0.01);

  // The switch is a plain value on the entity; the fan sees it on a later update and starts to
  // wind down.
  Entity("vilka")->SetValue("fan_off", "true");
  float t = 0.0f;
  while (quest.Effects().Contains(fan) && t < 5.0f) {
    Tick(0.01f);
    t += 0.01f;
  }
  // Growth in proportion to itself is exponential: 0.8 * ln(0.3 / 0.02) = 0.8 * 2.708 = 2.17 s.
  EXPECT_NEAR(t, 2.17f, 0.05f);  // the interval grows from 0.02 to 0.3 by dt / 0.8 of itself
  EXPECT_FALSE(Entity("lopast1_blur")->IsDrawn());
  int drawn = 0;
  for (const char* id : {"lopast1", "lopast2", "lopast3", "lopast4"}) drawn += Entity(id)->IsDrawn() ? 1 : 0;
  // Exactly one blade may stay visible, whichever it is, as the turn can stop at any of the four.
  EXPECT_EQ(drawn, 1);
  EXPECT_FALSE(quest.Effects().Contains(loop));

  // A running fan whose child view closes ends, and its loop falls silent.
  Entity("vilka")->SetValue("fan_off", "false");
  // A new fan needs both the switch off and the child view open, or it would not keep running.
  quest.OpenChild("mechanizm");
  quest.RunEffect("fan_effect", "", "");
  for (int i = 0; i < 5; ++i) Tick(0.02f);
  EXPECT_GT(testing_support::LeftRms(testing_support::MixSeconds(0.05)), 0.01);
  quest.CloseView("mechanizm");
  for (int i = 0; i < 5; ++i) Tick(0.02f);
  // This stretch is mixed and thrown away, so the last of the loop does not count in the silence
  // measured next.
  testing_support::MixSeconds(0.05);
  EXPECT_LT(testing_support::LeftRms(testing_support::MixSeconds(0.1)), 1e-4);
  EXPECT_TRUE(quest.Effects().Empty());
}

TEST_F(SceneAnimations, AFanDeletedAfterItsLoopInTheListTouchesNothing) {
  auto& quest = LoadMachines(Objects(kFan));
  // The fan's loop joins the list while the fan is made, so the list deletes it first;
  // the fan's destructor then must not reach it.
  auto* fan = new CFanEffect(&quest);
  quest.AddEffect(fan);
  // Checks the premise of the test: the loop stands before its fan in the list.
  ASSERT_EQ(quest.Effects().Live().front(), fan->GetLoopSound());
  quest.Effects().DeleteAll();
  EXPECT_TRUE(quest.Effects().Empty());

  LoadMachines(Objects({"lopast1", "vilka"}));
  CFanEffect broken(quest_.get());
  EXPECT_TRUE(broken.IsFinished());
  // With objects missing the fan gives up before it makes a loop, so no sound is left without an
  // owner.
  EXPECT_EQ(broken.GetLoopSound(), nullptr);
}
