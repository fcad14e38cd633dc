// The 70 script functions as the scripts see them: registered in order, every one
// harmless under the dry-run flag, the build functions inert in a plain quest, and the
// small answers scripts rely on: sums and missing hooks, an entity marked deleted that
// no longer exists, the effect marks, and the flights an entity lookup looks into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/quest/panel/static_panel.h"
#include "game/quest/quest_functions.h"
#include "game/world/button_entity.h"
#include "game/world/entity.h"
#include "game/world/route_help.h"
#include "game/world/view.h"
#include "tests/quest/quest_fixture.h"
#include "tests/world/carrying_effect.h"
#include "ui/script/script_pool.h"

namespace {

using quest_test::QuestTest;
using quest_test::ServiceCalls;


struct TAnswer {
  const char* function;
  const char* answer;
};

// In registration order. The functions that act regardless of the flag answer as
// they always do (Exist, GetValue, RunGlobal without a hook).
constexpr TAnswer kDryAnswers[] = {
    {"ShowLocationCompleteWindow", "nil"}, {"PlayEnvironment", "nil"}, {"ShowQuestCompleteWindow", "nil"},
    {"CreateObj", "nil"},     {"DeleteObj", "nil"},     {"AnimDeleteObj", "nil"}, {"PickObj", "nil"},
    {"CatchObj", "nil"},      {"PutObj", "nil"},        {"SetValue", "nil"},      {"GetValue", ""},
    {"SetViewValue", "nil"},  {"GetViewValue", ""},     {"SetModel", "nil"},      {"PlaceTo", "nil"},
    {"PutToCont", "nil"},     {"SetAnimator", "nil"},   {"SetAnimation", "nil"},  {"MoveToView", "nil"},
    {"Exist", "true"},        {"SetPick", "nil"},       {"SetClickMode", "nil"},  {"RunGlobal", "false"},
    {"Show", "nil"},          {"ShowShadow", "nil"},    {"ShiftLevel", "nil"},    {"OpenView", "nil"},
    {"CloseView", "nil"},     {"DispatchMessage", "nil"}, {"MoveToRecycle", "nil"}, {"NextTask", ""},
    {"Cash", "nil"},          {"DelayAction", "nil"},   {"ApplyEffect", "nil"},   {"ShowEffect", "nil"},
    {"HideEffect", "nil"},    {"ShowHint", "nil"},      {"GlueOn", "nil"},        {"SetCenter", "nil"},
    {"AllowExit", "nil"},     {"CloseQuest", "nil"},    {"AddTask", "nil"},       {"AddCashTask", "nil"},
    {"DeleteTask", "nil"},    {"RunFunction", "false"}, {"RunEffect", "false"},   {"ModalTextMessage", "nil"},
    {"QuestTalk", "nil"},     {"LoadMap", "nil"},       {"MapMessage", "nil"},    {"PushFromHand", "nil"},
    {"PlayMusic", "nil"},     {"PlaySound", "nil"},     {"MusicPlayer_PlayPreset", "nil"},
    {"ShowTools", "nil"},     {"AllowTask", "nil"},     {"CheckTask", "nil"},     {"ActivateTaskGroup", "nil"},
    {"IsCompleted", ""},      {"ActivateTool", "nil"},  {"AddBonus", "nil"},      {"StarFly", "nil"},
    {"Switch", "nil"},        {"SetActor", "nil"},      {"ShowFilm", "nil"},      {"ActivateLevel", "nil"},
    {"ToolsIsOpen", ""},      {"UnlockTools", "nil"},   {"ClearCleanHints", "nil"}, {"PushCleanHint", "nil"},
};

constexpr char kRoom[] = R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box"/><DRAW id="box_shad" defModel="box"/>
</VIEW>
<PANEL><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE></TASK><TASK id="2"><PLACE id="wide_task"><ITEM entity="wide" model="room.wide"/></PLACE></TASK></PANEL>
<SCRIPT content="function OnFirstVisit() return 'true' end"/>)";

// Calls the function with the same four arguments in a state of its own; nil shows as
// "nil".
std::string Probe(CQuest& quest, const std::string& name) {
  TScriptPool pool(1, "probe");
  RegisterQuestFunctions(pool, &quest);
  pool.Load("function probe() local answer = " + name +
            "('box', 'glow', '2', '3') if answer == nil then return 'nil' end return answer end");
  return pool.CallFunction("probe", true);
}

TEST_F(QuestTest, TheSeventyFunctionsChangeNothingUnderTheDryRunFlag) {
  LoadLocation("test", kRoom);
  CQuest& open = Open();
  ASSERT_EQ(std::size(kDryAnswers), 70u);

  const std::vector<uint8_t> before = Snapshot();
  const size_t effects = open.Effects().Size();
  open.SetTestFlag(true);
  for (const TAnswer& entry : kDryAnswers) EXPECT_EQ(Probe(open, entry.function), entry.answer) << entry.function;
  open.SetTestFlag(false);

  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(open.Effects().Size(), effects);
  EXPECT_EQ(GetTopWindow(), &open);
  EXPECT_EQ(open.GetHand(), nullptr);
  EXPECT_EQ(open.GetTaskNumber(), 1);
  // Only the functions that never test the flag acted: the portrait and leaving.
  EXPECT_EQ(open.GetPortrait(), "box");
  EXPECT_EQ(ServiceCalls(), std::vector<std::string>{"leave:test"});
}

}  // namespace

TEST_F(QuestTest, APlainQuestIgnoresTheBuildFunctions) {
  LoadLocation("test", kRoom);
  CQuest& open = Open();
  const std::vector<uint8_t> before = Snapshot();
  for (const char* name : {"ShowTools", "AllowTask", "CheckTask", "ActivateTaskGroup", "IsCompleted", "ActivateTool",
                           "AddBonus", "StarFly", "Switch", "ActivateLevel", "ToolsIsOpen", "UnlockTools",
                           "ClearCleanHints", "PushCleanHint"}) {
    const std::string answer = Probe(open, name);
    EXPECT_TRUE(answer == "nil" || answer.empty()) << name << " answered " << answer;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(QuestTest, ShowHintOpensAButtonEntitysRouteHelpOutsideADryRun) {
  static int opened = 0;
  opened = 0;
  SetRouteHelpMaker([]() -> TWindow* {
    ++opened;
    return nullptr;
  });
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box"/><CONTAINER id="board" defModel="wide"><BUTTON id="sign" normal="box"/></CONTAINER></VIEW>)");
  ASSERT_NE(dynamic_cast<CButtonEntity*>(quest.FindEntity("sign")), nullptr);
  quest.SetTestFlag(true);
  quest.ShowHint("sign");
  quest.SetTestFlag(false);
  EXPECT_EQ(opened, 0);
  quest.ShowHint("sign");
  EXPECT_EQ(opened, 1);
  quest.ShowHint("box");  // a plain entity has no hint of its own
  quest.ShowHint("nobody");
  EXPECT_EQ(opened, 1);
  SetRouteHelpMaker(nullptr);
}

// On its way only an entity flying home is found; another effect that carries one (the
// aquarium's food box) keeps it to itself.
TEST_F(QuestTest, FindEntityLooksIntoTheFlightsHomeOnly) {
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box"/><ENTITY id="key" defModel="wide"/></VIEW>)");
  CEntity* key = Entity("key");
  ASSERT_NE(key, nullptr);
  quest.GetView("room")->DetachEntity(key);
  quest.AddEffect(new world_test::CCarryingEffect(key));
  EXPECT_EQ(quest.FindEntity("key"), nullptr);
  EXPECT_NE(quest.FindEntity("box"), nullptr);
}

TEST_F(QuestTest, SmallAnswersOfTheScriptFunctions) {
  CQuest& quest = LoadLocation("test", kRoom);
  EXPECT_EQ(quest.RunFunction("get_summ_2_args", "2", "3.9"), "5");
  EXPECT_EQ(quest.RunFunction("waterfall", "", ""), "true");
  EXPECT_EQ(quest.RunFunction("no_such", "", ""), "false");

  // "del" hides an entity from Exist, and AnimDeleteObj leaves it alone.
  EXPECT_EQ(quest.Exist("box"), "true");
  quest.SetValue("box", "del", "true");
  EXPECT_EQ(quest.Exist("box"), "false");
  const size_t effects = quest.Effects().Size();
  quest.AnimDeleteObj("box", "");
  EXPECT_EQ(quest.Effects().Size(), effects);
  EXPECT_EQ(quest.Exist("nobody"), "false");

  // ShowEffect marks: "rise" once until hidden; "rise_buy" and "rise_short" share a mark.
  quest.ShowEffect("box", "rise");
  EXPECT_EQ(quest.GetValue("box", "rise_effect"), "true");
  EXPECT_EQ(quest.GetValue("box", "animator"), "effects/entity_show.xml!show");
  quest.SetValue("box", "animator", "");
  quest.ShowEffect("box", "rise");
  EXPECT_EQ(quest.GetValue("box", "animator"), "");
  quest.HideEffect("box", "rise");
  EXPECT_EQ(quest.GetValue("box", "rise_effect"), "false");
  quest.ShowEffect("box", "rise");
  EXPECT_EQ(quest.GetValue("box", "animator"), "effects/entity_show.xml!show");
  quest.ShowEffect("box", "rise_short");
  EXPECT_EQ(quest.GetValue("box", "animator"), "effects/rise_short.xml!show");
  quest.ShowEffect("box", "rise_buy");
  EXPECT_EQ(quest.GetValue("box", "animator"), "effects/rise_short.xml!show");
  quest.ShowEffect("box", "star_mark");
  EXPECT_EQ(quest.GetValue("box", "star_mark_effect"), "true");
}

// SetModel, SetClickMode, SetValue and GetValue act on entities: a plain drawable (a
// shadow) keeps its picture, its click mode and its values from scripts.
TEST_F(QuestTest, SetModelClickModeAndValuesLeaveAPlainDrawableAlone) {
  CQuest& quest = LoadLocation("test", kRoom);
  auto* shadow = CastByTag<CDrawableEntity>(quest.FindEntity("box_shad"));
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(CastByTag<CEntity>(shadow), nullptr);
  quest.SetModel("box_shad", "room.wide", "");
  EXPECT_EQ(shadow->GetModel()->name, "box");
  const bool whole = shadow->IsWholeRectClickable();
  quest.SetClickMode("box_shad", whole ? "" : "full");
  EXPECT_EQ(shadow->IsWholeRectClickable(), whole);
  quest.SetValue("box_shad", "mark", "set");
  EXPECT_EQ(shadow->GetValue("mark"), "");
  shadow->SetValue("kept", "inside");
  EXPECT_EQ(quest.GetValue("box_shad", "kept"), "");

  quest.SetModel("box", "room.wide", "");
  EXPECT_EQ(Entity("box")->GetModel()->name, "wide");
}

// PlaceTo centres an entity on any drawable's picture, a plain one too.
TEST_F(QuestTest, PlaceToCentresAnEntityOnAPlainDrawable) {
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box"/><DRAW id="rug" defModel="wide"/></VIEW>)");
  quest.PlaceTo("box", "rug");  // "wide" is 40 × 20 at (300, 400)
  EXPECT_EQ(Entity("box")->GetModel()->x, 316);
  EXPECT_EQ(Entity("box")->GetModel()->y, 406);
  quest.PlaceTo("rug", "box");  // the drawable itself is no entity to move
  EXPECT_EQ(CastByTag<CDrawableEntity>(quest.FindEntity("rug"))->GetModel()->x, 300);
}

// The level is the reference's plus the delta truncated; a delta beyond the int range
// is held to it (the sum overflowed), and a missing or plain-drawable reference changes nothing.
TEST_F(QuestTest, ShiftLevelSetsTheReferencesLevelPlusTheTruncatedDelta) {
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box"/><ENTITY id="cup" defModel="wide"/><DRAW id="rug" defModel="wide"/></VIEW>)");
  const int32_t reference = Entity("cup")->GetLevel();
  ASSERT_GT(reference, 0);
  struct Case {
    const char* referenceId;
    const char* delta;
    int64_t expected;
  } cases[] = {{"cup", "2.9", reference + 2}, {"cup", "-1.5", reference - 1},
               {"cup", "", reference},        {"cup", "1e30", 2147483647},
               {"nobody", "3", -1},           {"rug", "3", -1}};
  for (const Case& c : cases) {
    Entity("box")->GetModel()->level = -1;
    quest.ShiftLevel("box", c.referenceId, c.delta);
    EXPECT_EQ(Entity("box")->GetLevel(), c.expected) << c.referenceId << " " << c.delta;
  }
}

TEST_F(QuestTest, RunGlobalFromAnEntityReachesTheQuestScript) {
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box"><SCRIPT>function Greet() return 'entity' end
function Pick() SetValue(myId, 'heard', RunGlobal('Greet', 'a', 'b')) return 'true' end</SCRIPT></ENTITY>
</VIEW>
<SCRIPT content="function Greet(a, b) return 'quest ' .. (a or '-') .. (b or '-') end"/>)");
  CEntity* box = Entity("box");
  ASSERT_NE(box, nullptr);
  box->CallScriptFunction("Pick", "", true);
  EXPECT_EQ(box->GetValue("heard"), "quest ab");
  // The second argument goes only with the first; no hook answers "false".
  EXPECT_EQ(quest.RunGlobal("Greet", "", "b"), "quest --");
  EXPECT_EQ(quest.RunGlobal("Missing", "a", ""), "false");
}

TEST_F(QuestTest, APlaceTaskIsMetWhenAContainerTakesItsItem) {
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <CONTAINER id="wide" opened="true"/><ENTITY id="box"/><ENTITY id="box_shine" cont="wide"/>
</VIEW>
<PANEL><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE><PLACE id="shine_task"><ITEM entity="box_shine" model="room.box_shine"/></PLACE></TASK></PANEL>)");
  auto* panel = dynamic_cast<CStaticPanel*>(quest.GetTasks());
  ASSERT_NE(panel, nullptr);
  // The items the place tasks still wait for.
  const auto uncollected = [panel] {
    std::vector<std::string> empty, filled;
    panel->CollectItemIds(&empty, &filled, TPoint(0, 0));
    return empty;
  };
  EXPECT_EQ(uncollected(), (std::vector<std::string>{"box", "box_shine"}));
  quest.RunScriptChunk("PutToCont('wide', 'box')");
  EXPECT_EQ(uncollected(), std::vector<std::string>{"box_shine"});
  quest.RunScriptChunk("GlueOn('wide', 'box_shine')");  // bound for the container by its "cont"
  EXPECT_TRUE(uncollected().empty());
}
