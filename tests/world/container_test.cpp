// Containers: their click modes, the children sorted by level and reached from the top
// only while opened, the view's lookups through them, the hint search, children waiting
// to be freed, the kinds saved and read back, and the glow and shine drawn without stars.

#include "game/world/container.h"

#include <gtest/gtest.h>

#include "anim/core/handle.h"
#include "engine/assets/batch.h"
#include "engine/xml/xml_node.h"
#include "game/world/button_entity.h"
#include "tests/world/scene_fixture.h"
#include "ui/cursors.h"

using world_test::SceneTest;

namespace {

// An entity of the picture "box" placed at (300, 400) on the given level.
std::string Child(const std::string& id, int level, const std::string& extra = "abs=\"true\"",
                  const std::string& body = "") {
  // Each child gets the same 8 by 8 picture with its corner at (300, 400), so a pointer at (301,
  // 401) lies over every child built here and only level, order or state can decide which one
  // answers. Passing extra replaces the default, so abs="true" goes unless the caller repeats it.
  // The body lands after the MODEL and serves for a SCRIPT element.
  return "<ENTITY id=\"" + id + "\" " + extra +
         R"(><MODEL master="room" tex_name="box" textured="true" x="300" y="400" w="8" h="8" lev=")" +
         std::to_string(level) + "\"/>" + body + "</ENTITY>";
}

class Containers : public SceneTest {
 protected:
  CContainer* Container(const std::string& id) { return CastByTag<CContainer>(quest_->FindEntity(id)); }
  // Keeps the order of Children(), so comparing the result checks the sorting as well as the
  // membership.
  std::vector<std::string> ChildIds(const CContainer& container) {
    std::vector<std::string> ids;
    for (CBaseEntity* child : container.Children()) ids.push_back(child->GetId());
    return ids;
  }
};

}  // namespace

// Opening with no picture for the opened state switches texturing off on the model and makes the
// whole rectangle take clicks. Closing has to bring the texture back, so the switch must be
// reversible. Without the attribute, "opened" still reads as "false" and the click mode as
// "alpha".
TEST_F(Containers, ClickModeFollowsOpenedAndAMissingOpenedPictureMakesTheWholeRectClickable) {
  Load(R"(<CONTAINER id="wide" opened="true"/><CONTAINER id="box"/>)");
  EXPECT_EQ(Container("wide")->GetValue("clickmode"), "full");
  CContainer* box = Container("box");
  EXPECT_EQ(box->GetValue("opened"), "false");
  EXPECT_EQ(box->GetValue("clickmode"), "alpha");
  EXPECT_FALSE(box->IsWholeRectClickable());
  box->SetValue("opened", "true");
  EXPECT_TRUE(box->IsWholeRectClickable());
  EXPECT_FALSE(box->GetModel()->textured);
  box->SetValue("opened", "false");
  EXPECT_TRUE(box->GetModel()->textured);
}

// The levels 5, 2, 5, 1 sort to d, b, a, c. The two fives keep their order in the file, which puts
// c last and therefore on top.
TEST_F(Containers, ChildrenSortStablyByLevelAndOnlyAnOpenedContainerLetsClicksReachThemTopFirst) {
  auto& quest = Load(R"(<CONTAINER id="wide" opened="true">)" + Child("a", 5) + Child("b", 2) + Child("c", 5) +
                     Child("d", 1) + "</CONTAINER>");
  CContainer* container = Container("wide");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(ChildIds(*container), (std::vector<std::string>{"d", "b", "a", "c"}));
  // The view's lookup by id goes through the container and must give the very same object, not a
  // copy.
  EXPECT_EQ(Room().FindEntity("c"), container->FindChild("c"));
  Frame();
  EXPECT_TRUE(Room().OnMouseDown(TPoint(301, 401)));
  // The container is asked before its child. Of the four children under the pointer only c is
  // picked, so the click stops at the topmost one.
  EXPECT_EQ(quest.picked, (std::vector<std::string>{"wide", "c"}));

  container->SetValue("opened", "false");
  Frame();
  // The list of picks grows with each click, so it is emptied to leave only what the closed
  // container lets through.
  quest.picked.clear();
  Room().OnMouseDown(TPoint(301, 401));
  EXPECT_EQ(quest.picked, (std::vector<std::string>{"wide"}));
}

TEST_F(Containers, TheHintFindsOpenedChildrenAtAnyDepthButNeverBlockedOnes) {
  // The blocked child's own Pick would answer 'true', so nothing but its block attribute can keep
  // it out of the hint.
  const std::string pickTrue = "<SCRIPT>function Pick() return 'true' end</SCRIPT>";
  auto& quest = Load(R"(<CONTAINER id="wide" opened="true">)" + Child("blocked", 1, "block=\"true\"", pickTrue) +
                     R"(<CONTAINER id="box" opened="true">)" + Child("deep", 1) + "</CONTAINER></CONTAINER>");
  quest.allowPick = false;  // neither container may be picked itself
  quest.SetTestFlag(true);
  EXPECT_TRUE(Room().HasPickable());
  std::vector<TSafePointer<CEntity*>> found;
  // The search goes down two levels, through "wide" and then "box", and collects the entity itself
  // rather than the containers on the way.
  EXPECT_TRUE(Container("wide")->HasPickableChild(&found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetId(), "deep");
  // Closing the inner container is enough to hide "deep", although the outer one stays opened.
  // With the other child blocked, the room has nothing left to hint at.
  Container("box")->SetValue("opened", "false");
  EXPECT_FALSE(Room().HasPickable());
  EXPECT_EQ(Room().FindEntity("deep"), Container("box")->FindChild("deep"));  // closed, still found
}

// Deleting a child takes it out of lookups at once but only moves it to the pending list. An
// update of the closed container leaves that list alone, and the first update after opening
// empties it.
TEST_F(Containers, AChildDeletedWhileClosedWaitsForTheNextOpenedUpdate) {
  Load(R"(<CONTAINER id="wide">)" + Child("a", 1) + Child("b", 2) + R"(</CONTAINER><CONTAINER id="box">)" +
       Child("kept", 1) + "</CONTAINER>");
  CContainer* container = Container("wide");
  Room().DeleteEntity(Room().FindEntity("a"));
  EXPECT_EQ(Room().FindEntity("a"), nullptr);
  EXPECT_EQ(container->Pending().size(), 1u);
  Frame();
  EXPECT_EQ(container->Pending().size(), 1u);
  container->SetValue("opened", "true");
  Frame();
  EXPECT_TRUE(container->Pending().empty());
  // Detached: out of the tree, not freed; the caller owns it.
  CBaseEntity* b = Room().FindEntity("b");
  // Unlike deletion, detaching must leave nothing in the pending list, or the container and the
  // delete below would both free the same entity.
  Room().DetachEntity(b);
  EXPECT_EQ(Room().FindEntity("b"), nullptr);
  EXPECT_TRUE(container->Pending().empty());
  delete b;
  // A closed container goes with its pending children (the leak checker watches).
  Room().DeleteEntity(Room().FindEntity("kept"));
  EXPECT_EQ(Container("box")->Pending().size(), 1u);
}

// The round trip keeps each child's element kind, so a nested container comes back as a container
// with its own child inside. The SCRIPT element does not count as a child, hence three. The order
// differs from the file because "a" has level 3 and sorts behind "box".
TEST_F(Containers, ChildrenAreSavedUnderTheirKindsAndReadBackAsThem) {
  Load(R"(<CONTAINER id="wide" opened="true"><DRAW id="picture" defModel="box"/>)" + Child("a", 3) +
       R"(<CONTAINER id="box">)" + Child("inner", 1) + "</CONTAINER><SCRIPT>x=1</SCRIPT></CONTAINER>");
  TXmlNode saved("CONTAINER");
  Container("wide")->Save(saved);
  saved.CopyOut();
  CContainer copy(saved, &Room());
  ASSERT_EQ(copy.Children().size(), 3u);
  std::vector<std::string> kinds;
  for (CBaseEntity* child : copy.Children()) kinds.push_back(child->GetKind() + ":" + child->GetId());
  EXPECT_EQ(kinds, (std::vector<std::string>{"DRAW:picture", "CONTAINER:box", "ENTITY:a"}));
  EXPECT_NE(copy.FindChild("inner"), nullptr);
  EXPECT_EQ(copy.GetValue("opened"), "true");
}

// A button is made by a container (or the build view), never by the plain view.
TEST_F(Containers, AButtonIsMadeInsideAContainerButNotLooseInAPlainView) {
  // Both buttons have the same attributes, so the place where each stands is the only difference
  // between being made and being passed over.
  Load(R"(<BUTTON id="loose" normal="box"/><CONTAINER id="wide" opened="true"><BUTTON id="sign" normal="box"/>
          </CONTAINER>)");
  EXPECT_EQ(Room().FindEntity("loose"), nullptr);
  EXPECT_EQ(Room().Entities().size(), 1u);
  CBaseEntity* sign = Room().FindEntity("sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->GetKind(), "BUTTON");
  EXPECT_EQ(Container("wide")->Children().size(), 1u);
}

// The entity is looked for by id both in the view and in the hand. Wherever it was, it must leave
// that place, and the view's lookup then finds it through the container.
TEST_F(Containers, PutToContMovesAnEntityFromTheViewOrTheHandIntoTheContainer) {
  auto& quest = Load(R"(<CONTAINER id="wide"/><ENTITY id="box"/>)" + Child("loose", 4));
  CContainer* container = Container("wide");
  quest.PutToCont("wide", "loose");
  EXPECT_FALSE(Room().Lists(Room().FindEntity("loose")));
  EXPECT_EQ(container->FindChild("loose"), Room().FindEntity("loose"));
  // Made by hand from the model of "box" and never listed in the view, so the hand is the only
  // place it can be found. The test does not delete it after the move.
  auto* held = new CEntity("held", *Entity("box")->GetModel(), &Room());
  quest.TakeIntoHand(held);
  quest.PutToCont("wide", "held");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(container->FindChild("held"), held);
  // Being inside a container counts as being in the view, so the location must change along with
  // the emptied hand.
  EXPECT_EQ(held->GetLocation(), kEntityInView);
  quest.PutToCont("box", "loose");  // not a container: nothing moves
  EXPECT_NE(container->FindChild("loose"), nullptr);
}

// Mends: the children of a closed container were hovered through its lid.
TEST_F(Containers, AChildsCursorShowsOnlyWhileEveryContainerRoundItIsOpened) {
  // All three cursors share one animation file, since the test compares only their names.
  Assets().Write("assets/cursor/c.xml", "<ANIMATOR><ANIMATION name=\"default\"/></ANIMATOR>");
  InitCursors();
  for (const char* name : {"default", "hand", "lupa"}) LoadCursor("cursor/c.xml", name);
  const std::string lens = Child("lens", 1, "cursor=\"lupa\"");
  struct Row {
    const char* what;
    std::string body;
    std::vector<const char*> containers;  // outermost first
  };
  const Row rows[] = {
      {"a container with its own cursor", R"(<CONTAINER id="wide" cursor="hand">)" + lens + "</CONTAINER>", {"wide"}},
      {"a container without a cursor", R"(<CONTAINER id="wide">)" + lens + "</CONTAINER>", {"wide"}},
      {"two nested containers without cursors",
       R"(<CONTAINER id="wide"><CONTAINER id="box">)" + lens + "</CONTAINER></CONTAINER>",
       {"wide", "box"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Load(row.body);
    SetCursor("default");
    // Opens one container per pass, from the outside in. With two nested ones, the first pass has
    // both closed and the second has only "box" closed, and the child must stay out of reach in
    // both.
    for (const char* id : row.containers) {
      Room().OnMouseMove(TPoint(301, 401));
      // A second move within the child checks that the cursor does not slip through on a later
      // move either.
      Room().OnMouseMove(TPoint(302, 401));
      EXPECT_NE(GetCursor(), "lupa") << id << " still closed";
      Container(id)->SetValue("opened", "true");
    }
    Room().OnMouseMove(TPoint(301, 401));
    EXPECT_EQ(GetCursor(), "lupa");
    // The child spans 300 to 308 across, so x = 330 is clear of it.
    Room().OnMouseMove(TPoint(330, 410));  // off the child
    EXPECT_NE(GetCursor(), "lupa");
  }
}

// Mends: a child given a cursor later was hovered through the lid of its closed container.
TEST_F(Containers, AChildGivenACursorLaterIsStillOutOfReachWhileItsContainerIsClosed) {
  // Here the child is loaded without a cursor and gets one through SetValue, so the check for
  // closed containers must also hold for values set after loading. The outer container is opened
  // from the start, which leaves the inner one alone to block the pointer.
  Assets().Write("assets/cursor/c.xml", "<ANIMATOR><ANIMATION name=\"default\"/></ANIMATOR>");
  InitCursors();
  for (const char* name : {"default", "hand", "lupa"}) LoadCursor("cursor/c.xml", name);
  SetCursor("default");
  Load(R"(<CONTAINER id="wide" opened="true"><CONTAINER id="box">)" + Child("lens", 1, "") +
       "</CONTAINER></CONTAINER>");
  CEntity* lens = Entity("lens");
  ASSERT_NE(lens, nullptr);
  lens->SetValue("cursor", "lupa");
  Room().OnMouseMove(TPoint(301, 401));
  Room().OnMouseMove(TPoint(302, 401));
  EXPECT_NE(GetCursor(), "lupa");  // the inner one is closed
  Container("box")->SetValue("opened", "true");
  // The cursor is looked at after a fresh pointer move, since the pointer has not moved since the
  // container was opened.
  Room().OnMouseMove(TPoint(301, 401));
  EXPECT_EQ(GetCursor(), "lupa");
}

// A button in a container hears every pointer move, so it drops its hover picture when
// the pointer leaves the container in one move.
TEST_F(Containers, AButtonInAContainerLosesItsHoverWhenThePointerLeavesTheContainerAtOnce) {
  Load(R"(<CONTAINER id="wide" opened="true"><BUTTON id="sign" normal="wide"/></CONTAINER>)");
  auto* sign = dynamic_cast<CButtonEntity*>(Room().FindEntity("sign"));  // no tag of its own
  ASSERT_TRUE(sign && sign->GetButton());
  Room().OnMouseMove(TPoint(310, 410));
  ASSERT_TRUE(sign->GetButton()->IsHover());
  // Jumps straight out with no move in between, so the button has to learn of the exit from a
  // position far outside the container.
  Room().OnMouseMove(TPoint(900, 700));
  EXPECT_FALSE(sign->GetButton()->IsHover());
}

// Runs the same attributes on both kinds. The plain entity proves that the stars would show in
// this setup, so their absence on the container means something.
TEST_F(Containers, AGlowingContainerShowsItsShineButNeverTheStarsThatAnEntityShows) {
  Assets().Write("assets/effects/entity_shine_and_star.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/><MODEL type="sprite" id="shine"/><MODEL type="sprite" id="stars"/>
</ANIMATOR>)");
  struct Case {
    const char* kind;
    bool starsDrawn;
  } cases[] = {{"ENTITY", true}, {"CONTAINER", false}};
  for (const Case& c : cases) {
    Load(std::string("<") + c.kind + R"( id="box" draw="false" stars="true" glow_effect="true"/>)");
    CEntity* box = CastByTag<CEntity>(Room().FindEntity("box"));
    ASSERT_NE(box, nullptr) << c.kind;
    CSpriteAnimModel* stars = FindSpriteModel(box->GetAnimator(), "stars");
    ASSERT_NE(stars, nullptr) << c.kind;
    TBatchImage beside = *Room().GetLayer("box_shine");
    // The stars borrow the shine's picture but are shifted along x, so the two can be sampled
    // apart, at x = 103 and x = 203 on the same row.
    beside.x = 200;
    beside.ApplyTo(*stars);
    box->GetAnimator()->Update(0.0f);
    const std::vector<uint32_t> pixels = DrawInto(256, 64, [&] { box->Draw(); });
    // The pixels lie row by row, 256 to a row, with alpha in the top byte, so the width here must
    // match the one given to DrawInto.
    auto alphaAt = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] >> 24; };
    EXPECT_GE(alphaAt(103, 53), 0x80u) << c.kind << ": the shine";
    // Compares two truth values: the entity must reach half alpha at that point and the container
    // must stay below it.
    EXPECT_EQ(alphaAt(203, 53) >= 0x80, c.starsDrawn) << c.kind << ": the stars";
  }
}

TEST_F(Containers, TheGlowAndTheShineEachDrawTheShinePictureAsOnAnEntity) {
  // Slot 0 holds the entity's alpha as the reference and slot 1 the container's, in the order of
  // the kinds.
  uint32_t alpha[2] = {0, 0};
  const char* const kinds[] = {"ENTITY", "CONTAINER"};
  for (int k = 0; k < 2; ++k) {
    Load(std::string("<") + kinds[k] + R"( id="box" draw="false" glow_effect="true" shine_effect="true"/>)");
    CEntity* box = CastByTag<CEntity>(Room().FindEntity("box"));
    ASSERT_NE(box, nullptr) << kinds[k];
    // Half transparent, so that the second draw shows.
    auto* trans = AsFloatHandle(box->GetAnimator()->GetHandle("shine_trans.h"));
    ASSERT_NE(trans, nullptr) << kinds[k];
    trans->SetValue(0.5f);
    box->GetAnimator()->Update(0.0f);
    const std::vector<uint32_t> pixels = DrawInto(256, 64, [&] { box->Draw(); });
    alpha[k] = pixels[53 * 256 + 103] >> 24;
  }
  // Without this check the equality below would also pass if neither kind had drawn anything.
  EXPECT_GT(alpha[1], 0u);
  EXPECT_EQ(alpha[1], alpha[0]);
}
