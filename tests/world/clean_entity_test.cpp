// Cleaning spots: the points a stroke cleans, the spot above, the hooks and the tool's
// wear as a spot is cleaned through, the clean hint, and a spot saved and reloaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/core/animation.h"
#include "anim/core/anim_function.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/clean_entity.h"
#include "game/world/world_keywords.h"
#include "platform/runtime/random.h"
#include "tests/world/scene_fixture.h"

namespace {

using world_test::FakeQuest;
using world_test::SceneTest;

// Records the points a stroke asks to clean, and cleans them.
class RecordingSpot : public CCleanEntity {
 public:
  using CCleanEntity::CCleanEntity;
  bool CleanAt(const TPoint& point, int kind) override {
    points.push_back(point);
    return CCleanEntity::CleanAt(point, kind);
  }
  std::vector<TPoint> points;
};

// Counts the tool being put back; the tool stays in the hand.
class HandQuest : public FakeQuest {
 public:
  using FakeQuest::FakeQuest;
  void PushFromHand(std::string, std::string) override { ++pushes; }
  int pushes = 0;
};

// "entity" first; the shine's brightness "shine_trans.h"; "show" lights it, "hide"
// fades it through "go"; sparkles from the finished cells.
constexpr char kStarShine[] = R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <MODEL type="f_comm_handle" id="shine_trans"/>
  <MODEL type="part_system" id="part" max_particle="4" emission="0">
    <CREATE delay="0"><CPOS type="tex_cell_rect"/><CVEL type="value"/><CACC type="value"/><CGRAV type="value"/>
      <CTANACC type="value"/><CAGE type="value" val="1"/><CSIZE type="value" val="4"/><CANGLE type="value"/>
      <CFRICT type="value"/></CREATE>
  </MODEL>
  <ANIMATION name="shine"/>
  <ANIMATION name="show" active_func="come">
    <FUNC type="1d" name="come" handle="shine_trans.h"><POINT t="0" val="0"/><POINT t="0.35" val="1"/></FUNC>
  </ANIMATION>
  <ANIMATION name="hide" active_func="go">
    <FUNC type="1d" name="go" handle="shine_trans.h"><POINT t="0" val="1"/><POINT t="0.325" val="0"/></FUNC>
  </ANIMATION>
</ANIMATOR>)";

class CleaningSpots : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    RegisterEntityKeyword("TEST_SPOT", &MakeEntity<RecordingSpot>);
    Assets().Write("assets/effects/cleaner_star_shine.xml", kStarShine);
    Assets().Write("assets/effects/cleaner_glow.xml", kStarShine);
  }
  HandQuest& LoadSpots(const std::string& body) {
    Assets().Write("assets/quests/quest_test/test.xml",
                   "<QUEST><VIEW name=\"room\" type=\"base\" tex=\"back\">" + body + "</VIEW></QUEST>");
    auto quest = std::make_unique<HandQuest>("test");
    HandQuest& hand = *quest;
    EXPECT_TRUE(quest->LoadQuest());
    quest_ = std::move(quest);
    return hand;
  }
  // The tool in the hand and the button down.
  CEntity* HoldTool(const std::string& id, const std::string& type, const std::string& heal = "") {
    Room().OnMouseDown(TPoint(1000, 1000));
    auto* tool = new CEntity(id, *quest_->GetView("room")->GetLayer("box"), &Room());
    tool->SetValue("type", type);
    if (!heal.empty()) tool->SetValue("heal", heal);
    quest_->TakeIntoHand(tool);
    return tool;
  }
  // Back and forth over the whole spot, row by row.
  void Scrub(CCleanEntity& spot, int passes) {
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 400; y <= 420; y += 4) spot.CleanStroke(TPoint(300, y), TPoint(340, y));
  }
};

// A spot 120 wide (for the points of a stroke) that takes its picture from "wide".
std::string Spot(const std::string& keyword, const std::string& id, const std::string& attributes) {
  return "<" + keyword + " id=\"" + id + "\" active=\"true\" " + attributes +
         "><SCRIPT>function Check(tool) return 'true' end</SCRIPT>"
         "<MODEL textured=\"true\" tex_name=\"wide\" master=\"room\" x=\"300\" y=\"400\" w=\"120\" h=\"20\"/></" +
         keyword + ">";
}

std::vector<int> Xs(const std::vector<TPoint>& points) {
  std::vector<int> xs;
  for (const TPoint& p : points) xs.push_back(p.x);
  return xs;
}

}  // namespace

// Anything but "false" makes a staged spot, and its surface counts in stages from the
// start as it does after a save and a reload.
// Mends: a spot staged by default never read its stage table and stayed in one stage.
TEST_F(CleaningSpots, ASpotIsStagedUnlessItSaysFalseAndItsSurfaceAgrees) {
  for (const char* staged : {"", "yes", "true", "false"}) {
    const std::string attribute = *staged ? std::string("staged=\"") + staged + "\"" : "";
    LoadSpots(Spot("CLEANER", "spot", attribute));
    auto* spot = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
    ASSERT_NE(spot->GetTypedModel(), nullptr);
    const bool expected = FlagFromText(staged, true);
    EXPECT_EQ(spot->GetValue("staged"), expected ? "true" : "false") << staged;
    EXPECT_EQ(spot->GetTypedModel()->staged, expected) << staged;
  }
}

// A spot moved into a view (out of the hand or a container) strokes again while active.
TEST_F(CleaningSpots, AnActiveSpotPlacedInAViewReactsToTheCursor) {
  for (const bool active : {true, false}) {
    LoadSpots(Spot("CLEANER", "spot", "radius=\"40\""));
    auto* spot = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
    if (!active) spot->SetValue("active", "false");
    Room().DetachEntity(spot);
    const auto listed = [&] {
      const std::vector<CEntity*> over = Room().MouseOverEntities();
      return std::find(over.begin(), over.end(), spot) != over.end();
    };
    EXPECT_FALSE(listed());
    Room().PlaceEntity(spot);
    EXPECT_EQ(listed(), active);
  }
}

TEST_F(CleaningSpots, AStrokeCleansEveryHalfRadiusWhereItHitsThenAtItsEnd) {
  struct Case {
    const char* radius;
    TPoint from, to;
    std::vector<int> xs;
  } cases[] = {
      {"40", {300, 405}, {400, 405}, {300, 320, 340, 360, 380, 400}},
      {"40", {380, 405}, {480, 405}, {380, 400, 420, 480}},  // 440 and 460 lie off the spot
      {"40", {350, 405}, {350, 405}, {350}},                 // no length: the end only
      {"", {300, 405}, {400, 405}, {400}},                   // no radius: the end only
      {"1", {300, 405}, {400, 405}, {400}},
      {"2", {300, 400}, {310, 410}, {310}},                  // the step truncates to nothing
  };
  for (const Case& c : cases) {
    LoadSpots(Spot("TEST_SPOT", "spot", std::string("radius=\"") + c.radius + "\""));
    auto* spot = CastByTag<RecordingSpot>(quest_->FindEntity("spot"));
    ASSERT_NE(spot, nullptr);
    HoldTool("brush", "0");
    spot->CleanStroke(c.from, c.to);
    EXPECT_EQ(Xs(spot->points), c.xs) << c.radius << " from " << c.from.x;
  }
}

TEST_F(CleaningSpots, NothingIsCleanedWithoutToolCheckOrButton) {
  LoadSpots(Spot("TEST_SPOT", "spot", "radius=\"40\"") +
            R"(<TEST_SPOT id="picky" radius="40" defModel="wide"><SCRIPT>function Check(t) return 'false' end</SCRIPT></TEST_SPOT>)");
  auto* spot = CastByTag<RecordingSpot>(quest_->FindEntity("spot"));
  auto* picky = CastByTag<RecordingSpot>(quest_->FindEntity("picky"));
  EXPECT_FALSE(spot->CleanStroke(TPoint(300, 405), TPoint(320, 405)));  // empty hand
  HoldTool("brush", "0");
  EXPECT_FALSE(picky->CleanStroke(TPoint(300, 405), TPoint(320, 405)));
  Room().OnMouseUp(TPoint(0, 0));
  EXPECT_FALSE(spot->CleanStroke(TPoint(300, 405), TPoint(320, 405)));
  EXPECT_TRUE(spot->points.empty());
  EXPECT_TRUE(picky->points.empty());
}

TEST_F(CleaningSpots, ADirtySpotAboveBlocksUntilItsCellIsClear) {
  LoadSpots(Spot("CLEANER", "top", "radius=\"40\"") + Spot("CLEANER", "under", "radius=\"40\" above=\"top\""));
  auto* top = CastByTag<CCleanEntity>(quest_->FindEntity("top"));
  auto* under = CastByTag<CCleanEntity>(quest_->FindEntity("under"));
  ASSERT_NE(under->GetTypedModel(), nullptr);
  const TPoint point(360, 410);
  const float before = under->GetTypedModel()->dirtSum;
  EXPECT_FALSE(top->IsClearAt(point));
  EXPECT_FALSE(under->CleanAt(point, 1));
  EXPECT_EQ(under->GetTypedModel()->dirtSum, before);
  for (int i = 0; i < 50 && !top->IsClearAt(point); ++i) top->CleanAt(point, 1);
  ASSERT_TRUE(top->IsClearAt(point));
  under->CleanAt(point, 1);
  EXPECT_NE(under->GetTypedModel()->dirtSum, before);
}

TEST_F(CleaningSpots, ASpotAboveThatIsGoneNoLongerBlocks) {
  LoadSpots(Spot("CLEANER", "top", "radius=\"40\"") + Spot("CLEANER", "under", "radius=\"40\" above=\"top\""));
  auto* under = CastByTag<CCleanEntity>(quest_->FindEntity("under"));
  const TPoint point(360, 410);
  const float before = under->GetTypedModel()->dirtSum;
  EXPECT_FALSE(under->CleanAt(point, 1));  // the spot above is found, and dirty
  quest_->DeleteObj("top");
  quest_->UpdateTree(0.0f);
  ASSERT_EQ(quest_->FindEntity("top"), nullptr);
  EXPECT_TRUE(under->CleanAt(point, 1));
  EXPECT_NE(under->GetTypedModel()->dirtSum, before);
}

// A click with a tool cleans a "pointed" spot at the point and lathers the tool; "done"
// follows the surface's stage, back to "false" while it is unfinished. A spot not
// pointed only takes the click.
TEST_F(CleaningSpots, AClickCleansAPointedSpotWhereItLands) {
  HandQuest& quest = LoadSpots(
      Spot("CLEANER", "pointed", "radius=\"40\" pointed=\"true\"") +
      Spot("CLEANER", "plain", "radius=\"40\"") +
      R"(<ENTITY id="sponge" defModel="box" type="0"><SCRIPT>function Bubbles(a) return 'true' end</SCRIPT></ENTITY>)");
  auto* pointed = CastByTag<CCleanEntity>(quest_->FindEntity("pointed"));
  auto* plain = CastByTag<CCleanEntity>(quest_->FindEntity("plain"));
  const TPoint point(360, 410);
  const float pointedDirt = pointed->GetTypedModel()->dirtSum, plainDirt = plain->GetTypedModel()->dirtSum;
  pointed->OnClick(point);  // no tool yet
  EXPECT_EQ(pointed->GetTypedModel()->dirtSum, pointedDirt);

  quest_->CatchObj("sponge");
  ASSERT_NE(quest_->GetHand(), nullptr);
  pointed->SetValue("done", "true");  // as if its surface had started a next stage
  pointed->OnClick(point);
  plain->OnClick(point);
  EXPECT_LT(pointed->GetTypedModel()->dirtSum, pointedDirt);
  EXPECT_EQ(std::count(quest.used.begin(), quest.used.end(), "sponge:Bubbles"), 1);
  EXPECT_EQ(pointed->GetValue("done"), "false");
  EXPECT_EQ(plain->GetTypedModel()->dirtSum, plainDirt);
}

TEST_F(CleaningSpots, CleaningThroughRaisesTheHooksInOrderWearsTheToolAndSoundsOnce) {
  const std::string hooks =
      "<SCRIPT>function Check(t) return 'true' end function OnReady() return 'true' end "
      "function OnClear() return 'true' end function OnShine() return 'true' end</SCRIPT>";
  HandQuest& quest = LoadSpots(R"(<CLEANER id="spot" defModel="wide" active="true" radius="40" dmg="5" staged="false">)" +
                               hooks + "</CLEANER>");
  auto* spot = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
  ASSERT_NE(spot->GetTypedModel(), nullptr);
  CEntity* tool = HoldTool("brush", "2", "10");
  int sounds = 0;
  auto countSounds = [&] {
    for (CBaseEffect* effect : quest.Effects().Live()) sounds += CastByTag<CPlaySndEffect>(effect) != nullptr;
    quest.Effects().DeleteAll();
  };
  Scrub(*spot, 1);
  countSounds();
  const float progress = spot->GetTotalProgress();
  ASSERT_GT(progress, 0.0f);
  EXPECT_NEAR(std::stof(tool->GetValue("heal")), 10.0f - 5.0f * progress, 1e-3f);
  for (int pass = 0; pass < 30; ++pass) {
    Scrub(*spot, 1);
    countSounds();
  }
  EXPECT_EQ(sounds, 1);
  std::vector<std::string> raised;
  for (const std::string& used : quest.used)
    if (used != "spot:Check") raised.push_back(used);
  EXPECT_EQ(spot->GetValue("done"), "true");
  EXPECT_EQ(spot->GetValue("clear"), "true");
  EXPECT_EQ(spot->GetValue("shining"), "true");
  EXPECT_EQ(raised, (std::vector<std::string>{"spot:OnReady", "spot:OnClear", "spot:OnShine"}));
  EXPECT_EQ(quest.pushes, 3);
}

TEST_F(CleaningSpots, TheRoofKeepsTheToolUntilItsPolishAndAPolisherWearsByMarks) {
  HandQuest& quest = LoadSpots(R"(<CLEANER id="roof_new" defModel="wide" active="true" radius="40" staged="false">
    <SCRIPT>function Check(t) return 'true' end</SCRIPT></CLEANER>
    <CLEANER id="pane" defModel="wide" active="true" radius="40" dmg="5"><SCRIPT>function Check(t) return 'true' end</SCRIPT></CLEANER>)");
  auto* roof = CastByTag<CCleanEntity>(quest_->FindEntity("roof_new"));
  HoldTool("brush", "2");
  for (int pass = 0; pass < 30 && !FlagFromText(roof->GetValue("clear"), false); ++pass) Scrub(*roof, 1);
  ASSERT_EQ(roof->GetValue("done"), "true");
  ASSERT_EQ(roof->GetValue("clear"), "true");
  const int pushesAtClear = FlagFromText(roof->GetValue("shining"), false) ? 1 : 0;
  EXPECT_EQ(quest.pushes, pushesAtClear);
  for (int pass = 0; pass < 30 && !FlagFromText(roof->GetValue("shining"), false); ++pass) Scrub(*roof, 1);
  EXPECT_EQ(roof->GetValue("shining"), "true");
  EXPECT_EQ(quest.pushes, 1);

  auto* pane = CastByTag<CCleanEntity>(quest_->FindEntity("pane"));
  quest_->DeleteObj("brush");
  CEntity* polisher = HoldTool("cloth", "3", "10");
  Scrub(*pane, 1);
  ASSERT_GT(pane->GetMarkProgress(), 0.0f);
  EXPECT_EQ(pane->GetTotalProgress(), 0.0f);
  EXPECT_NEAR(std::stof(polisher->GetValue("heal")), 10.0f - 5.0f * pane->GetMarkProgress(), 1e-3f);
}

TEST_F(CleaningSpots, ASavedSpotReloadsItsCleaning) {
  SeedRand(3);
  HandQuest& quest = LoadSpots(Spot("CLEANER", "spot", "radius=\"20\" staged=\"false\""));
  auto* spot = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
  HoldTool("brush", "2");
  spot->CleanStroke(TPoint(300, 405), TPoint(330, 405));
  const float dirt = spot->GetTypedModel()->dirtSum;
  const float marks = spot->GetTypedModel()->markedTotal;
  ASSERT_GT(marks, 0.0f);
  quest_->DeleteObj("brush");
  TXmlNode root("QUEST");
  quest.SaveQuest(root);
  const std::vector<uint8_t> bytes = root.CopyOut();
  TXmlNode saved;
  saved.Attach(bytes.data(), bytes.size());
  saved.ResetChildren();
  SeedRand(3);
  quest_ = std::make_unique<HandQuest>("test");
  quest_->LoadQuestElement(saved);
  auto* again = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->GetTypedModel(), nullptr);
  // The model replays the saved counts over its walk until it reaches them.
  EXPECT_EQ(again->GetValue("sum"), FormatString("%f", static_cast<double>(dirt)));
  EXPECT_LE(again->GetTypedModel()->dirtSum, dirt + 1e-3f);
  EXPECT_GE(again->GetTypedModel()->markedTotal, marks);
  EXPECT_GT(again->GetTotalProgress(), 0.0f);
}

TEST_F(CleaningSpots, TheHintShinesOnTheStrokedSpotAndFadesFromItsBrightness) {
  LoadSpots(Spot("CLEANER", "spot", "radius=\"40\""));
  auto* spot = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
  spot->RefreshShine();
  EXPECT_TRUE(spot->IsHintWanted());
  HoldTool("brush", "0");
  spot->CleanStroke(TPoint(300, 405), TPoint(310, 405));
  EXPECT_FALSE(spot->IsHintWanted());
  CAnimator* animator = spot->GetAnimator();
  EXPECT_EQ(animator->GetCurrentAnimationName(), "show");
  animator->Update(0.175f);
  const float v = animator->GetHandleFloat("shine_trans.h");
  ASSERT_GT(v, 0.1f);
  Room().ClearCleanHints();
  EXPECT_EQ(animator->GetCurrentAnimationName(), "hide");
  auto* go = CastByTag<CAnimFunction1D>(animator->GetAnimation("hide")->GetFunction("go"));
  ASSERT_NE(go, nullptr);
  EXPECT_FLOAT_EQ(go->spline.Keys().front().val, v);
  EXPECT_FLOAT_EQ(go->spline.Keys().back().t, v / 0.35f * 0.325f);
}

TEST_F(CleaningSpots, AToolGoesBackOnlyOnceNoSpotHasWorkForIt) {
  FakeQuest& quest = Load(Spot("CLEANER", "spot", "radius=\"40\" staged=\"false\""));
  ASSERT_EQ(quest.GetCurrentView(), &Room());
  // Without panels a tool sent home stays in the hand: its "reset" shows the sending.
  Assets().Write("assets/effects/tool_test.xml",
                 world_test::TimedAnimationFile(R"(<MODEL type="sprite" id="entity"/>)", "reset", 1.0f));
  CEntity* brush = HoldTool("brush", "1");
  brush->SetAnimator("effects/tool_test.xml", "");
  EXPECT_FALSE(Room().IsToolDone("brush", "1"));
  quest.PushFromHand("", "");
  EXPECT_EQ(brush->GetValue("animation"), "");
  Entity("spot")->SetValue("done", "true");
  EXPECT_FALSE(Room().IsToolDone("brush", "3"));  // the polish is still to do
  EXPECT_TRUE(Room().IsToolDone("brush", "1"));
  quest.PushFromHand("", "");
  EXPECT_EQ(brush->GetValue("animation"), "reset");
}

// Asking the spots runs their "Check" hooks: only a tool sent home unforced asks them.
TEST_F(CleaningSpots, OnlyAnUnforcedToolAsksTheSpotsBeforeGoingHome) {
  struct Case {
    const char* held;
    const char* force;
    bool asks;
  } cases[] = {{"cup", "", false}, {"brush", "true", false}, {"brush", "", true}};
  for (const Case& c : cases) {
    FakeQuest& quest =
        Load(R"(<CLEANER id="spot" active="true" radius="40" staged="false"><SCRIPT>)"
             R"(function Check(tool) asked = true return 'true' end )"
             R"(function WasAsked() if asked then return 'true' end return 'false' end</SCRIPT>)"
             R"(<MODEL textured="true" tex_name="wide" master="room" x="300" y="400" w="120" h="20"/></CLEANER>)");
    HoldTool(c.held, "1");
    quest.PushFromHand(c.force, "");
    EXPECT_EQ(Entity("spot")->CallScriptFunction("WasAsked", "", true), c.asks) << c.held << " " << c.force;
  }
}

// A stage counts as finished a little before the surface's own goal: past 98 % of the
// way. A "flat" spot then starts its surface over (its fade begins); a round one does not.
TEST_F(CleaningSpots, AStageFinishesPastNinetyEightPercentAndAFlatSpotThenRestartsItsSurface) {
  struct Case {
    const char* mode;
    float stageProgress;
    bool finished;
  } cases[] = {{"circle", 0.97f, false}, {"circle", 0.99f, true}, {"flat", 0.99f, true}};
  for (const Case& c : cases) {
    HandQuest& quest =
        LoadSpots(std::string(R"(<CLEANER id="spot" defModel="wide" active="true" staged="true" radius="40" mode=")") +
                  c.mode + R"("><SCRIPT>function Check(t) return 'true' end )"
                           R"(function OnReady() return 'true' end</SCRIPT></CLEANER>)");
    auto* spot = CastByTag<CCleanEntity>(quest_->FindEntity("spot"));
    CLayeredCleaner* surface = spot->GetTypedModel();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->staged);
    // The stage sum that many parts of the way to the stage goal, short of the goal itself.
    const float points = static_cast<float>(surface->activeCount);
    const float goal = (1.0f - surface->taskPrec) * points;
    surface->stageSum = goal + (1.0f - c.stageProgress) * (points - goal);
    HoldTool("brush", "2");
    spot->CleanStroke(TPoint(1000, 1000), TPoint(1000, 1000));  // off the spot: no dirt moves
    EXPECT_EQ(FlagFromText(spot->GetValue("done"), false), c.finished) << c.mode << " " << c.stageProgress;
    EXPECT_EQ(std::count(quest.used.begin(), quest.used.end(), "spot:OnReady"), c.finished ? 1 : 0) << c.mode;
    EXPECT_NE(spot->GetValue("clear"), "true") << c.mode;
    EXPECT_EQ(surface->fading, c.mode == std::string("flat")) << c.mode << " " << c.stageProgress;
  }
}
