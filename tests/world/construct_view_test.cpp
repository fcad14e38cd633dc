// The construct view: parts turned at random and taken by a click, a quarter turn per
// right click and frame, completion calling "OnSkip" once, the "for" entities deleted on
// closing, and saving the loaded element with its progress in place.

#include "game/world/construct_view.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/rotable_entity.h"
#include "game/world/structure.h"
#include "platform/runtime/random.h"
#include "tests/world/view_frame_fixture.h"

using world_test::BoxPart;
using world_test::FakeQuest;
using world_test::ViewFrameTest;

namespace {

// A structure of picture "wide" with one missing part.
std::string Structure(const std::string& id, const std::string& part) {
  return "<STRUCTURE id=\"" + id + R"(" struct="yes" defModel="wide">)" + BoxPart("ROTABLE", part, 310, "") +
         "</STRUCTURE>";
}

class ConstructViews : public ViewFrameTest {
 protected:
  CConstruct& LoadConstruct(const std::string& body, const std::string& attributes = "") {
    const std::string view = ChildView("make", "CONSTRUCT", attributes);
    LoadWithChildren(view.substr(0, view.rfind("</CONSTRUCT>")) + body + "</CONSTRUCT>");
    return *CastByTag<CConstruct>(quest_->GetView("make"));
  }
  CRotableEntity* Rotable(const std::string& id) { return CastByTag<CRotableEntity>(quest_->FindEntity(id)); }
  static std::vector<uint8_t> Saved(CQuestHost& quest) {
    TXmlNode root("QUEST");
    quest.SaveQuest(root);
    return root.CopyOut();
  }
  // The attributes of the saved CONSTRUCT element, in order.
  static std::vector<std::string> SavedAttributes(const std::vector<uint8_t>& bytes) {
    TXmlNode saved;
    saved.Attach(bytes.data(), bytes.size());
    std::vector<std::string> attributes;
    for (TXmlNode& view : ChildElements(saved, "CONSTRUCT")) {
      std::string name, value;
      while (view.NextAttribute(name, value)) attributes.push_back(name + "=" + value);
    }
    return attributes;
  }
};

}  // namespace

TEST_F(ConstructViews, PartsStartAtZeroNinetyOrOneEightyAndAreTakenByAClick) {
  SeedRand(7);
  std::string parts;
  for (int i = 0; i < 12; ++i) parts += BoxPart("ROTABLE", "p" + std::to_string(i), 100 + i * 10, R"(angle="0")");
  parts += BoxPart("ROTABLE", "fixed", 300, R"(angle="0" rotate="false")");
  CConstruct& view = LoadConstruct(parts);
  EXPECT_EQ(view.GetType(), "CONSTRUCT");
  EXPECT_EQ(view.GetViewType(), "child");
  EXPECT_EQ(view.GetRect(), TRect(112, 84, 912, 684));
  EXPECT_EQ(quest_->GetRecentView(), &view);  // registered while it loaded

  std::set<int32_t> seen;
  for (int i = 0; i < 12; ++i) seen.insert(Rotable("p" + std::to_string(i))->GetAngle());
  EXPECT_EQ(seen, (std::set<int32_t>{0, 90, 180}));
  EXPECT_EQ(Rotable("fixed")->GetAngle(), 0);
  EXPECT_NE(Rotable("fixed")->GetScriptText().find("CatchObj(myId)"), std::string::npos);
  Rotable("fixed")->CallScriptFunction("Pick", "", true);
  EXPECT_EQ(quest_->GetHand(), Rotable("fixed"));

  auto* glue = CastByTag<CEntity>(view.Entities().front());
  ASSERT_NE(glue, nullptr);
  EXPECT_EQ(glue->GetId(), "glue");
  EXPECT_TRUE(glue->IsWholeRectClickable());
  EXPECT_TRUE(glue->GetScript()->HasHook("Apply"));
}

TEST_F(ConstructViews, ARightClickTurnsTheHeldPartOncePerFrame) {
  CConstruct& view = LoadConstruct(BoxPart("ROTABLE", "seat", 100, R"(angle="0" rotate="false")") +
                                   BoxPart("ENTITY", "plain", 200, ""));
  EXPECT_TRUE(view.OnRightDown(TPoint(0, 0)));  // empty hand: nothing
  CRotableEntity* seat = Rotable("seat");
  seat->SetValue("rotate", "true");
  seat->TakeToHand();
  Frame();
  EXPECT_TRUE(view.OnRightDown(TPoint(0, 0)));
  EXPECT_TRUE(view.OnRightDown(TPoint(0, 0)));
  EXPECT_EQ(seat->GetAngle(), 90);
  Frame();
  view.OnRightDown(TPoint(0, 0));
  EXPECT_EQ(seat->GetAngle(), 180);

  quest_->DeleteHeldEntity();
  Entity("plain")->TakeToHand();  // no "angle": nothing turns
  ASSERT_EQ(quest_->GetHand(), Entity("plain"));
  Frame();
  EXPECT_TRUE(view.OnRightDown(TPoint(0, 0)));
  EXPECT_FALSE(Entity("plain")->IsFresh());
}

TEST_F(ConstructViews, CompletionCallsOnSkipOnceButNotWhileAnIncompleteStructureIsHeld) {
  CConstruct& view = LoadConstruct(Structure("chair", "seat") + Structure("stool", "leg"));
  // The missing parts were handed to the view.
  EXPECT_TRUE(view.Lists(quest_->FindEntity("seat")));
  EXPECT_TRUE(view.Lists(quest_->FindEntity("leg")));
  view.Update(0.02f);
  EXPECT_FALSE(view.IsDone());

  Entity("stool")->TakeToHand();
  Entity("seat")->SetValue("placed", "true");
  view.Update(0.02f);  // every structure in the view is complete, the held one is not
  EXPECT_FALSE(view.IsDone());
  Entity("leg")->SetValue("placed", "true");
  view.Update(0.02f);
  view.Update(0.02f);
  EXPECT_TRUE(view.IsDone());
  EXPECT_EQ(Marker("skip"), "x");
}

TEST_F(ConstructViews, ClosingDeletesTheEntitiesThePartsWereForInOrder) {
  CConstruct& view =
      LoadConstruct(BoxPart("ENTITY", "a", 100, R"(for="y")") + BoxPart("ENTITY", "b", 200, R"(for="x")"));
  EXPECT_EQ(view.GlueList(), (std::vector<std::string>{"y", "x"}));
  view.OnClose();
  EXPECT_EQ(Marker("close"), "x");
  EXPECT_EQ(quest_->deleted, (std::vector<std::string>{"y", "x"}));
}

// Mends: each save added one more "done", and the file's own masked the progress.
TEST_F(ConstructViews, SavingReplacesTheProgressInTheLoadedElementSoTwoCyclesKeepOneDone) {
  // Before the mend the values were appended: the file's own "done" (the first of its
  // name) masked the progress on reload, and every save added another.
  CConstruct& view = LoadConstruct(Structure("chair", "seat"), R"(done="false" resName="chair" resModel="chair_done")");
  Entity("seat")->SetValue("placed", "true");
  view.Update(0.02f);
  ASSERT_TRUE(view.IsDone());
  std::vector<uint8_t> bytes = Saved(*quest_);
  for (int cycle = 0; cycle < 2; ++cycle) {
    const std::vector<std::string> attributes = SavedAttributes(bytes);
    EXPECT_EQ(std::count(attributes.begin(), attributes.end(), "done=true"), 1) << cycle;
    EXPECT_EQ(std::count_if(attributes.begin(), attributes.end(),
                            [](const std::string& a) { return a.rfind("done=", 0) == 0 || a.rfind("name=", 0) == 0; }),
              2)
        << cycle;
    ASSERT_GE(attributes.size(), 2u);
    EXPECT_EQ(attributes[attributes.size() - 2], "resName=chair") << cycle;
    EXPECT_EQ(attributes.back(), "resModel=chair_done") << cycle;
    TXmlNode saved;
    saved.Attach(bytes.data(), bytes.size());
    auto reloaded = std::make_unique<FakeQuest>("test");
    reloaded->LoadQuestElement(saved);
    auto* again = CastByTag<CConstruct>(reloaded->GetView("make"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsDone()) << cycle;
    again->Update(0.02f);                                                       // done already: no second "OnSkip"
    EXPECT_EQ(reloaded->FindEntity("marker")->GetValue("skip"), "x") << cycle;  // saved, not called again
    bytes = Saved(*reloaded);
  }
}

// Its live entities are not saved: a reloaded close-up is the one its file makes, with
// its parts turned anew and laid where a first opening lays them.
TEST_F(ConstructViews, AReloadedConstructStartsAfreshAsItsFileMakesIt) {
  std::string parts;
  for (int i = 0; i < 6; ++i) parts += BoxPart("ROTABLE", "p" + std::to_string(i), 100 + i * 10, R"(angle="0")");
  const std::string body = Structure("chair", "seat") + parts;
  auto where = [this](const std::string& id) {
    auto* part = CastByTag<CEntity>(quest_->FindEntity(id));
    const TBatchImage* model = part->GetModel();
    const CRotableEntity* rotable = Rotable(id);
    return std::to_string(rotable ? rotable->GetAngle() : -1) + "@" + std::to_string(model->x) + "," +
           std::to_string(model->y) + " placed=" + part->GetValue("placed");
  };
  const std::vector<std::string> ids = {"seat", "p0", "p1", "p2", "p3", "p4", "p5"};
  SeedRand(8);
  LoadConstruct(body);
  std::vector<std::string> fresh;
  for (const std::string& id : ids) fresh.push_back(where(id));

  SeedRand(7);
  LoadConstruct(body);
  Rotable("p2")->DragCentreTo(600, 420);
  Rotable("p4")->Turn90();
  Entity("seat")->SetValue("placed", "true");
  const std::vector<uint8_t> bytes = Saved(*quest_);
  for (const std::string& attribute : SavedAttributes(bytes)) EXPECT_NE(attribute.rfind("parts=", 0), 0u);

  SeedRand(8);
  TXmlNode saved;
  saved.Attach(bytes.data(), bytes.size());
  quest_ = std::make_unique<FakeQuest>("test");
  quest_->LoadQuestElement(saved);
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(where(ids[i]), fresh[i]) << ids[i];

  // Part records an older save wrote are passed over.
  SeedRand(8);
  LoadConstruct(body, R"(parts="p2,90,600,420,true,580,400")");
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(where(ids[i]), fresh[i]) << "old save: " << ids[i];
}
