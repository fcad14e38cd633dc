// The quest file and the saved quest: three-pass loading, auto-start and task stages,
// layers, the save in the player's settings and what a damaged one does, and saves
// that the finished effects try to interrupt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/quest/panel/static_panel.h"
#include "game/world/view.h"
#include "tests/quest/quest_fixture.h"
#include "tests/support/test_support.h"

namespace {

using quest_test::QuestTest;
using quest_test::ServiceCalls;

constexpr char kTwoRooms[] = R"(<VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>
<VIEW name="hall" type="base" tex="back"><ENTITY id="box_b" defModel="box"/></VIEW>)";

constexpr char kStages[] = R"(<PANEL><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE></TASK><TASK id="1"><PLACE id="wide_task"><ITEM entity="wide" model="room.wide"/></PLACE></TASK>
<TASK id="4"><PLACE id="box_shine_task"><ITEM entity="box_shine" model="room.box_shine"/></PLACE></TASK></PANEL>)";

// The ids of the list's items still to be filled.
std::vector<std::string> TaskIds(CQuest& quest) {
  std::vector<std::string> empty, filled;
  if (auto* list = dynamic_cast<CStaticPanel*>(quest.GetTasks())) list->CollectItemIds(&empty, &filled, TPoint(0, 0));
  return empty;
}

TEST_F(QuestTest, AutoStartLoadsStageOneUnlessSwitchedOffOrATaskIsGiven) {
  struct TCase {
    const char* panel;
    const char* rootAttributes;
    int task;
    std::vector<std::string> ids;
  } cases[] = {
      // Each TASK of the stage's id replaces the list in turn: the last one stays.
      {kStages, "", 1, {"wide"}},
      {R"(<PANEL auto_start="false"><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE></TASK></PANEL>)", "", 0, {}},
      {kStages, R"(task="3")", 3, {}},
      {"", "", 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + c.rootAttributes);
    CQuest& quest = LoadLocation("test", std::string(kTwoRooms) + c.panel, c.rootAttributes);
    EXPECT_EQ(quest.GetTaskNumber(), c.task);
    EXPECT_EQ(TaskIds(quest), c.ids);
  }
  CQuest& quest = LoadLocation("test", std::string(kTwoRooms) + kStages, R"(task="3")");
  quest.NextTask("");
  EXPECT_EQ(quest.GetTaskNumber(), 4);
  EXPECT_EQ(TaskIds(quest), std::vector<std::string>{"box_shine"});
  quest.NextTask("7");  // no such stage: the list stays, the number moves
  EXPECT_EQ(quest.GetTaskNumber(), 7);
  EXPECT_EQ(TaskIds(quest), std::vector<std::string>{"box_shine"});
}

TEST_F(QuestTest, ASaveBringsBackViewsCurrentViewTasksAndStagesStillToCome) {
  CQuest& quest = LoadLocation("test", std::string(kTwoRooms) +
                                           R"(<PANEL><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE><PLACE id="wide_task"><ITEM entity="wide" model="room.wide"/></PLACE></TASK>
<TASK id="4"><PLACE id="box_shine_task"><ITEM entity="box_shine" model="room.box_shine"/></PLACE></TASK></PANEL>
<SCRIPT content="function First() return 'one' end"/>
<SCRIPT content="function Second() return 'two' end"/>)");
  EXPECT_EQ(quest.RunGlobal("Second", "", ""), "two");  // the later SCRIPT replaced the first
  EXPECT_EQ(quest.GetCurrentView()->GetName(), "room");
  quest.SwitchView("hall");
  quest.DeleteTask("box");
  quest.SetValue("box_b", "moved", "yes");
  quest.SaveQuest();
  EXPECT_EQ(settings_.GetUserString("test_curView", ""), "hall");

  CQuest& reloaded = LoadLocation("test", "");  // the file no longer matters
  ASSERT_NE(reloaded.GetCurrentView(), nullptr);
  EXPECT_EQ(reloaded.GetCurrentView()->GetName(), "hall");
  EXPECT_EQ(reloaded.GetTaskNumber(), 1);
  EXPECT_EQ(TaskIds(reloaded), std::vector<std::string>{"wide"});
  EXPECT_EQ(reloaded.GetValue("box_b", "moved"), "yes");
  reloaded.NextTask("");
  EXPECT_EQ(reloaded.GetTaskNumber(), 2);
  reloaded.NextTask("4");  // the stages came back with the PANEL copy
  EXPECT_EQ(TaskIds(reloaded), std::vector<std::string>{"box_shine"});
  EXPECT_EQ(reloaded.RunGlobal("Second", "", ""), "two");
}

// The save keeps the base view on screen; a close-up open at the save is not, and the
// quest comes back on its base view.
TEST_F(QuestTest, AReloadShowsTheSavedBaseViewWithoutTheCloseUpThatWasOpen) {
  Assets().Write("assets/effects/view_back.xml",
                 testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/view_back.xml"));
  CQuest& quest = LoadLocation("test", std::string(kTwoRooms) + R"(<VIEW name="drawer" type="child" tex="back"/>)");
  Open();
  quest.SwitchView("hall");
  quest.SwitchView("drawer");
  ASSERT_EQ(quest.GetChildView(), quest.GetView("drawer"));
  quest.SaveQuest();
  EXPECT_EQ(settings_.GetUserString("test_curView", ""), "hall");
  EXPECT_EQ(settings_.GetUserString("test_childView", "none"), "none");

  CloseWindow(&quest);
  GetWindowManager()->Update(0.0f);
  opened_ = nullptr;
  CQuest& again = LoadLocation("test", "");
  Open();
  for (int frame = 0; frame < 3; ++frame) GetWindowManager()->Update(0.05f);
  ASSERT_NE(again.GetCurrentView(), nullptr);
  EXPECT_EQ(again.GetCurrentView()->GetName(), "hall");
  EXPECT_EQ(again.GetChildView(), nullptr);
}

// The marker of a location the player left is not damage: it starts the location from
// its file without a word. Damage is logged.
TEST_F(QuestTest, ADamagedSaveOrTheLeftMarkerStartsFromTheFile) {
  struct TCase {
    std::string bytes;
    bool logged;
  } cases[] = {{"deleted", false}, {std::string("\x01\x02\x03\x04 not a tree", 16), true}};
  for (const TCase& c : cases) {
    testing_support::LogCapture log;
    settings_.SetUserBinary("test_save", static_cast<uint32_t>(c.bytes.size()), c.bytes.data());
    CQuest& quest = LoadLocation("test", kTwoRooms);
    ASSERT_NE(quest.GetCurrentView(), nullptr);
    EXPECT_EQ(quest.GetCurrentView()->GetName(), "room");
    EXPECT_NE(quest.FindEntity("box"), nullptr);
    EXPECT_EQ(log.Contains("Damaged XML"), c.logged) << c.bytes;
    EXPECT_EQ(log.Contains("the saved quest is no quest tree"), c.logged) << c.bytes;
  }
}

TEST_F(QuestTest, TwoLocationsWithARoomKeepTheirOwnEntities) {
  constexpr char kRoom[] = R"(<VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>)";
  LoadLocation("test", kRoom).SetValue("box", "owner", "test");
  Quest().SaveQuest();
  LoadLocation("other", kRoom).SetValue("box", "owner", "other");
  Quest().SaveQuest();
  EXPECT_EQ(LoadLocation("test", "").GetValue("box", "owner"), "test");
  EXPECT_EQ(LoadLocation("other", "").GetValue("box", "owner"), "other");
}

TEST_F(QuestTest, TheFirstLayerOfAKeyWinsAndAStoredViewNamingNoBaseViewShowsNone) {
  Assets().Write("assets/quests/quest_test/room/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="box" x="100" y="50" w="8" h="8"/>
<LAYER tex="box" x="300" y="300" w="8" h="8"/>
<LAYER tex="wide" x="300" y="400" w="40" h="20"/>)");
  settings_.SetUserString("test_curView", "cellar");
  CQuest& quest = LoadLocation("test", kTwoRooms);
  const TBatchImage* box = quest.GetLayer("room.box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 100);
  EXPECT_EQ(box->level, 1);
  EXPECT_EQ(quest.GetLayer("room.wide")->level, 2);
  EXPECT_EQ(quest.GetCurrentView(), nullptr);
  EXPECT_FALSE(quest.ShowHintArrow());  // no view: the hint finds nothing
  quest.SaveQuest();
  EXPECT_EQ(settings_.GetUserString("test_curView", "x"), "");
}

// Mends: a second view of one name freed the first one's atlas under the layers that
// point into it, and the first entity to copy such a layer read freed memory.
TEST_F(QuestTest, ASecondViewOfOneNameKeepsTheFirstAtlasAndIsLogged) {
  testing_support::LogCapture log;
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>
<VIEW name="room" type="base" tex="back"><ENTITY id="box_b" defModel="box"/></VIEW>)");
  const TBatchImage* box = quest.GetLayer("room.box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->atlas, quest.GetBatch("room"));
  CEntity* copy = Entity("box_b");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetModel(), nullptr);
  EXPECT_EQ(copy->GetModel()->name, "box");
  EXPECT_TRUE(log.Contains("a second view named 'room'"));
}

// A quest's views are VIEW, CONSTRUCT, DARK and AQUA: a BUILD element belongs to build
// modes and makes nothing in a quest.
TEST_F(QuestTest, LoadingMakesTheFrameOfCloseUps) {
  CQuest& quest = LoadLocation("test", kTwoRooms);
  EXPECT_TRUE(quest.HasViewBack());
}

TEST_F(QuestTest, AQuestMakesNoViewOfABuildElement) {
  CQuest& quest = LoadLocation("test", R"(<BUILD name="room" type="base" tex="back"><ENTITY id="box"/></BUILD>)");
  EXPECT_EQ(quest.GetView("room"), nullptr);
  EXPECT_EQ(quest.GetCurrentView(), nullptr);
  EXPECT_EQ(quest.GetBatch("room"), nullptr);
  EXPECT_EQ(quest.FindEntity("box"), nullptr);
}

// Mends: a save asked for by an effect that the save finishes ran inside the save in progress.
TEST_F(QuestTest, LeavingOrAMapAskedForDuringASaveComesAfterItAndASecondSaveIsRefused) {
  CQuest& quest = LoadLocation("test", kTwoRooms);
  quest.DelayAction("5", "CloseQuest()");
  quest.DelayAction("5", "SetValue('box', 'ran', 'yes')");
  quest.SaveQuest();
  EXPECT_EQ(ServiceCalls(), std::vector<std::string>{"leave:test"});
  EXPECT_NE(SavedText("test").find("ran"), std::string::npos);  // the delayed text ran before the write

  quest.DelayAction("5", "LoadMap('harbour')");
  quest.SaveQuest();
  EXPECT_EQ(ServiceCalls().back(), "map:harbour");

  // An effect whose finish asks for another save: refused, the first one completes.
  struct TSavingEffect : CBaseEffect {
    explicit TSavingEffect(CQuest* owner) : quest(owner) {}
    void Update(float) override {}
    void OnFinish() override {
      quest->SetValue("box", "nested", "asked");
      quest->SaveQuest();
    }
    CQuest* quest;
  };
  quest.AddEffect(new TSavingEffect(&quest));
  quest.SaveQuest();
  EXPECT_NE(SavedText("test").find("nested"), std::string::npos);
  EXPECT_FALSE(quest.IsSaving());
}

}  // namespace

namespace {

// A location the player leaves is saved with the map and then marked "deleted": the
// next visit starts it from its file, quietly (the marker is no damage).
TEST_F(QuestTest, ALocationLeftIsMarkedDeletedAndStartsFromItsFileNextTime) {
  CQuest& quest = LoadLocation("test", kTwoRooms);
  quest.SwitchView("hall");
  quest.SetValue("box_b", "moved", "yes");
  quest.SaveQuest();
  quest.MarkLeft();
  EXPECT_EQ(SavedText("test"), "deleted");

  testing_support::LogCapture log;
  CQuest& next = LoadLocation("test", kTwoRooms);
  ASSERT_NE(next.FindEntity("box_b"), nullptr);
  EXPECT_EQ(next.GetValue("box_b", "moved"), "");  // the file's, not the left state
  EXPECT_FALSE(log.Contains("Damaged XML"));
  EXPECT_FALSE(log.Contains("the saved quest is no quest tree"));
}

}  // namespace

// An item the player lays down in an assembly close-up (the close-up's glue takes whatever
// is applied on it) must still be somewhere the player can get it after a save and a new
// start: the close-up itself comes back from its file. The item comes straight from a room
// or from its card in the panel.
TEST_F(QuestTest, AnItemLaidDownInACloseUpIsBackOnItsCardAfterAReload) {
  for (const bool fromTheCard : {false, true}) {
    // Each case is a location of its own, so that neither loads the other's save.
    const std::string name = fromTheCard ? "carded" : "laid";
    SCOPED_TRACE(name);
    CQuest& quest = LoadLocation(name, std::string(kTwoRooms) + R"(<CONSTRUCT name="bench" tex="back"/>
<PANEL><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE></TASK></PANEL>)");
    CView* bench = quest.GetView("bench");
    ASSERT_NE(bench, nullptr);
    if (fromTheCard) {
      quest.PickObj("box");
      quest.FinishEffects();
      auto* carded = CastByTag<CEntity>(quest.FindEntity("box"));
      ASSERT_NE(carded, nullptr);
      ASSERT_EQ(carded->GetLocation(), kEntityInPanel);
      carded->TakeToHand();
    } else {
      quest.CatchObj("box");
    }
    ASSERT_NE(quest.GetHand(), nullptr);
    auto* glue = CastByTag<CEntity>(bench->Entities().front());
    ASSERT_TRUE(glue && glue->GetId() == "glue");
    glue->CallScriptFunction("Apply", "box", true);
    ASSERT_EQ(quest.GetHand(), nullptr);
    ASSERT_NE(bench->FindEntity("box"), nullptr);  // laid down in the close-up
    quest.SaveQuest();

    CQuest& reloaded = LoadLocation(name, "");
    auto* box = CastByTag<CEntity>(reloaded.FindEntity("box"));
    EXPECT_NE(box, nullptr) << "the item is gone";
    if (box) EXPECT_EQ(box->GetLocation(), kEntityInPanel);
  }
}

// An item no card lists has no home to fly to, yet it must not vanish with a close-up that
// comes back from its file: after a save and a new start it lies in the room it belongs to.
// A card is done once a container takes its item, so an item put into a container of the
// close-up comes back in its room as well.
TEST_F(QuestTest, AnItemWithoutAHomeLeftInACloseUpIsBackInItsRoomAfterAReload) {
  enum class TRoute { Glue, Script, Container };
  constexpr char kCard[] =
      R"(<PANEL><TASK id="1"><PLACE id="box_task"><ITEM entity="box" model="room.box"/></PLACE></TASK></PANEL>)";
  struct TCase {
    const char* name;
    TRoute route;
    const char* panel;
  } cases[] = {
      {"glued", TRoute::Glue, ""},
      {"putobj", TRoute::Script, ""},
      {"contained", TRoute::Container, ""},
      {"contcard", TRoute::Container, kCard},
  };
  constexpr char kBench[] = R"(<CONSTRUCT name="bench" tex="back"><CONTAINER id="tray" opened="true">
<MODEL master="room" tex_name="wide" textured="true" x="300" y="400" w="40" h="20"/></CONTAINER></CONSTRUCT>)";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    CQuest& quest = LoadLocation(c.name, std::string(kTwoRooms) + kBench + c.panel);
    CView* bench = quest.GetView("bench");
    ASSERT_NE(bench, nullptr);
    if (c.route == TRoute::Glue) {
      quest.CatchObj("box");
      ASSERT_EQ(quest.GetHand(), quest.FindEntity("box"));
      auto* glue = CastByTag<CEntity>(bench->Entities().front());
      ASSERT_TRUE(glue && glue->GetId() == "glue");
      glue->CallScriptFunction("Apply", "box", true);
    } else if (c.route == TRoute::Script) {
      quest.PutObj("box", "bench");
    } else {
      quest.PutToCont("tray", "box");
    }
    ASSERT_EQ(quest.GetHand(), nullptr);
    ASSERT_NE(bench->FindEntity("box"), nullptr);  // lying in the close-up
    quest.SaveQuest();

    CQuest& reloaded = LoadLocation(c.name, "");
    auto* box = CastByTag<CEntity>(reloaded.FindEntity("box"));
    if (!box) {
      ADD_FAILURE() << "the item is gone";
      continue;
    }
    EXPECT_EQ(box->GetLocation(), kEntityInView);
    ASSERT_NE(box->GetView(), nullptr);
    EXPECT_EQ(box->GetView()->GetName(), "room");
    EXPECT_EQ(reloaded.GetView("bench")->FindEntity("box"), nullptr);
  }
}
