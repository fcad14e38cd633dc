// Structures: the places prepared for missing parts, their markers' hooks, completion,
// turning with the angled parts, and dragging with parts loaded in place.

#include "game/world/structure.h"

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "game/world/rotable_entity.h"
#include "tests/world/scene_fixture.h"

using world_test::BoxPart;
using world_test::SceneTest;

namespace {

class Structures : public SceneTest {
 protected:
  // "chair" on the picture "wide" at (300, 400): leg placed, seat (angled) and back missing.
  CStructure& LoadChair() {
    Load(R"(<STRUCTURE id="chair" defModel="wide">)" + BoxPart("ROTABLE", "leg", 310, R"(placed="true")") +
         BoxPart("ROTABLE", "seat", 320, R"(angle="90")") + BoxPart("ENTITY", "back", 330, "") + "</STRUCTURE>");
    return *CastByTag<CStructure>(quest_->FindEntity("chair"));
  }
  std::vector<std::string> ChildIds(const CContainer& container) {
    std::vector<std::string> ids;
    for (CBaseEntity* child : container.Children()) ids.push_back(child->GetId());
    return ids;
  }
};

}  // namespace

TEST_F(Structures, PreparedPlacesHandOutTheMissingPartsAndCountEveryOnePlaced) {
  CStructure& chair = LoadChair();
  std::vector<CEntity*> parts;
  chair.PreparePlaces(parts);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->GetId(), "seat");
  EXPECT_EQ(parts[1]->GetId(), "back");
  EXPECT_EQ(chair.GetRequiredCount(), 2);
  EXPECT_EQ(ChildIds(chair), (std::vector<std::string>{"leg", "gab", "seat_dest", "back_dest"}));
  EXPECT_EQ(chair.GetValue("opened"), "true");
  for (CEntity* part : parts) Room().PlaceEntity(part);
  EXPECT_FALSE(chair.IsComplete());

  auto* seatDest = CastByTag<CEntity>(chair.FindChild("seat_dest"));
  auto* backDest = CastByTag<CEntity>(chair.FindChild("back_dest"));
  ASSERT_NE(seatDest, nullptr);
  EXPECT_TRUE(seatDest->GetScript()->HasHook("Apply"));
  EXPECT_FALSE(seatDest->CanApply("back"));  // only its own part
  // Turned otherwise than the structure: refused, nothing moves.
  CastByTag<CRotableEntity>(quest_->FindEntity("seat"))->SetAngle(90);
  EXPECT_FALSE(seatDest->CanApply("seat"));
  EXPECT_TRUE(Room().Lists(quest_->FindEntity("seat")));
  CastByTag<CRotableEntity>(quest_->FindEntity("seat"))->SetAngle(0);
  EXPECT_TRUE(seatDest->CanApply("seat"));
  EXPECT_EQ(chair.FindChild("seat"), quest_->FindEntity("seat"));  // back in the structure
  EXPECT_FALSE(chair.IsComplete());
  // A part without an angle goes into the view, and counts all the same.
  EXPECT_TRUE(backDest->CanApply("back"));
  EXPECT_TRUE(Room().Lists(quest_->FindEntity("back")));
  EXPECT_TRUE(chair.IsComplete());
}

TEST_F(Structures, TurningTurnsOnlyAngledPartsAndADragKeepsLoadedPartsInPlace) {
  CStructure& chair = LoadChair();
  auto* leg = CastByTag<CRotableEntity>(quest_->FindEntity("leg"));
  auto* back = CastByTag<CEntity>(quest_->FindEntity("back"));
  leg->SetValue("angle", "0");
  const TPoint backBefore = back->GetPosition();
  chair.SetAngle(360);
  EXPECT_EQ(chair.GetAngle(), 0);
  chair.SetAngle(90);
  EXPECT_EQ(leg->GetAngle(), 90);
  EXPECT_EQ(back->GetPosition(), backBefore);

  const TPoint legBefore = leg->GetEntityPartPos();
  const TPoint chairBefore = chair.GetEntityPartPos();
  chair.DragCentreTo(chairBefore.x + 100, chairBefore.y + 10);
  EXPECT_EQ(leg->GetEntityPartPos(), TPoint(legBefore.x + 100, legBefore.y + 10));
  EXPECT_EQ(back->GetEntityPartPos().x - chair.GetEntityPartPos().x, backBefore.x + 4 - chairBefore.x);
}

// Mends: each reload added one more footprint.
TEST_F(Structures, TheFootprintAloneIsNoHitAndIsNotSaved) {
  CStructure& chair = LoadChair();
  // The footprint spans the chair (300..340) and its parts (310..338, y 50..58).
  EXPECT_FALSE(chair.HitTest(TPoint(305, 100)));
  EXPECT_TRUE(chair.HitTest(TPoint(311, 51)));
  TXmlNode saved("STRUCTURE");
  chair.Save(saved);
  saved.CopyOut();
  CStructure copy(saved, &Room());
  EXPECT_EQ(ChildIds(copy), (std::vector<std::string>{"leg", "seat", "back", "gab"}));
}

TEST_F(Structures, ANestedStructureHandsOutItsPartsFirstAndCountsTowardCompletion) {
  Load(R"(<STRUCTURE id="chair" defModel="wide">)" + BoxPart("ROTABLE", "leg", 310, R"(placed="true")") +
       R"(<STRUCTURE id="frame" struct="yes" defModel="wide">)" + BoxPart("ROTABLE", "spring", 320, R"(angle="0")") +
       BoxPart("ENTITY", "cushion", 325, "") + "</STRUCTURE>" + BoxPart("ENTITY", "back", 330, "") + "</STRUCTURE>");
  auto& chair = *CastByTag<CStructure>(quest_->FindEntity("chair"));
  std::vector<CEntity*> parts;
  chair.PreparePlaces(parts);
  std::vector<std::string> ids;
  for (CEntity* part : parts) ids.push_back(part->GetId());
  // Children go by level ("box" parts under the "wide" frame); a nested structure's own
  // missing parts come before it.
  EXPECT_EQ(ids, (std::vector<std::string>{"back", "spring", "cushion", "frame"}));
  EXPECT_EQ(chair.GetRequiredCount(), 2);
  EXPECT_TRUE(chair.FindChild("frame_dest"));
  auto* frame = CastByTag<CStructure>(parts[3]);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->FindChild("spring_dest"));
  for (CEntity* part : parts) Room().PlaceEntity(part);

  // The outer parts alone do not complete it while a nested part is missing.
  for (const char* id : {"frame", "back", "spring"}) Entity(id)->SetValue("placed", "true");
  EXPECT_FALSE(chair.IsComplete());
  Entity("cushion")->SetValue("placed", "true");
  EXPECT_TRUE(chair.IsComplete());
}
