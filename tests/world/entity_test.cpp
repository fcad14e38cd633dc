// Entity bases and the interactive entity: values, pictures, hit tests, the click and
// its hooks, saving.

#include <gtest/gtest.h>

#include "anim/models/sprite_anim_model.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/effects/mouse_over.h"
#include "tests/world/scene_fixture.h"

using world_test::FakeQuest;
using world_test::SceneTest;

namespace {

// The entity's saved element, read back through a save of its own.
struct TSaved {
  std::string modelW, modelH, textured, flags, script;
  bool hasFlags = false;
};

// Saves the entity into a new element, then parses the written bytes with a second node, so the
// strings checked are those a later load would see. `bytes` is declared before `copy`, so the
// buffer is still there whenever `copy` or its children are read. A missing child leaves its
// fields empty.
TSaved SaveOf(CBaseEntity& entity) {
  TXmlNode root("ENTITY");
  entity.Save(root);
  std::vector<uint8_t> bytes = root.CopyOut();
  TXmlNode copy;
  copy.Attach(bytes.data(), bytes.size());
  TSaved saved;
  for (TXmlNode& child : ChildElements(copy)) {
    if (child.IsName("MODEL")) {
      saved.modelW = child.GetAttribute("w");
      saved.modelH = child.GetAttribute("h");
      saved.textured = child.GetAttribute("textured");
    } else if (child.IsName("FLAGS")) {
      saved.hasFlags = true;
      // Pairs are joined in the order the reader returns them, so comparing `flags` with one
      // string checks the order and catches extra attributes as well as the values.
      std::string name, value;
      while (child.NextAttribute(name, value)) saved.flags += name + "=" + value + ";";
    } else if (child.IsName("SCRIPT")) {
      saved.script = child.GetContent();
    }
  }
  return saved;
}

}  // namespace

// Both elements contradict themselves in the same way, with the attribute "true" and FLAGS
// "false", yet end up differently. The drawn state and the stored text are checked separately
// because both have to follow the winner.
TEST_F(SceneTest, FlagsWinInDrawButTheElementWinsInEntity) {
  Load(R"(<DRAW id="box" draw="true"><FLAGS draw="false"/></DRAW>
          <ENTITY id="wide" draw="true"><FLAGS draw="false"/></ENTITY>)");
  EXPECT_FALSE(Drawable("box")->IsDrawn());
  EXPECT_EQ(Drawable("box")->GetValue("draw"), "false");
  EXPECT_TRUE(Entity("wide")->IsDrawn());
  EXPECT_EQ(Entity("wide")->GetValue("draw"), "true");
}

TEST_F(SceneTest, ADrawWithoutItsLayerKeepsABlankModelSavedWithZeroSize) {
  Load(R"(<DRAW id="nowhere" state="tools"/>)");
  CDrawableEntity* blank = Drawable("nowhere");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetLocation(), kEntityInView);  // only "TOOLS" in capitals means the tools
  EXPECT_TRUE(blank->IsWholeRectClickable());
  // The blank rectangle has zero size but its edges count as inside, so (0, 0) hits and (1, 0)
  // already misses.
  EXPECT_TRUE(blank->HitTest(TPoint(0, 0)));
  EXPECT_FALSE(blank->HitTest(TPoint(1, 0)));
  const TSaved saved = SaveOf(*blank);
  EXPECT_EQ(saved.modelW, "0");
  EXPECT_EQ(saved.modelH, "0");
  EXPECT_EQ(saved.textured, "false");
  // The element gave only `state`; `clickmode` and `draw` are written as well. The state is saved
  // as it was spelled, although "tools" left the entity in view.
  EXPECT_EQ(saved.flags, "clickmode=full;draw=true;state=tools;");  // sorted by name
}

// The two entities share one picture and one place through `defModel` and differ only in
// `clickmode`: the first answers by the picture's alpha, the second by the whole rectangle.
TEST_F(SceneTest, HitTestOverTheAtlasItemStaysOnItsOwnTexels) {
  Load(R"(<ENTITY id="box"/><ENTITY id="full" defModel="box" clickmode="full"/><ENTITY id="blank"/>)");
  CEntity* box = Entity("box");
  CEntity* full = Entity("full");
  ASSERT_TRUE(box && full);
  // The box is 8 × 8 at (100, 50), its left half opaque. The page's next column (the
  // shine, opaque) must not answer for the right edge.
  struct Case {
    int x, y;
    // Expected answers: `alpha` for "box", `whole` for "full". Far edges are included in the
    // rectangle, so 100 + 8 = 108 and 50 + 8 = 58 still count, while 59 is outside.
    bool alpha, whole;
  } cases[] = {
      {100, 50, true, true},    // top-left corner, opaque
      {103, 57, true, true},    // last opaque column
      {104, 52, false, true},   // transparent half
      {108, 50, false, true},   // right edge: the box's last (transparent) column
      {100, 58, true, true},    // bottom edge: the last row
      {108, 58, false, true},   // both edges
      {99, 50, false, false},   // outside
      {100, 59, false, false},  // below
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box->HitTest(TPoint(c.x, c.y)), c.alpha) << c.x << "," << c.y;
    EXPECT_EQ(full->HitTest(TPoint(c.x, c.y)), c.whole) << c.x << "," << c.y;
  }
  CEntity* blank = Entity("blank");
  EXPECT_TRUE(blank->HitTest(TPoint(0, 0)));  // untextured: the whole (empty) rectangle
  EXPECT_FALSE(blank->HitTest(TPoint(0, 1)));
}

TEST_F(SceneTest, SetModelWithoutKeepingPlaceKeepsTheCentre) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/>)");
  CEntity* box = Entity("box");
  // The box's centre is (104, 54); the wide picture is 40 × 20.
  quest.SetModel("box", "room.wide", "false");
  // Half of 40 × 20 is taken from the old centre: 104 - 20 = 84 and 54 - 10 = 44. Model and
  // position are checked separately because they can differ, as they do after DragCentreTo.
  EXPECT_EQ(box->GetModel()->x, 84);
  EXPECT_EQ(box->GetModel()->y, 44);
  EXPECT_EQ(box->GetPosition(), TPoint(84, 44));
  quest.SetModel("box", "room.wide", "");  // the layer's own place
  EXPECT_EQ(box->GetPosition(), TPoint(300, 400));
}

TEST_F(SceneTest, KindsAnswerForTheirBases) {
  Load(R"(<DRAW id="box"/><ENTITY id="wide"/>)");
  EXPECT_TRUE(Entity("wide")->IsKindOf(CDrawableEntity::ClassTag()));
  EXPECT_TRUE(Entity("wide")->IsKindOf(CBaseEntity::ClassTag()));
  EXPECT_FALSE(Drawable("box")->IsKindOf(CEntity::ClassTag()));
  // The upcast hides the static type, so the cast has to decide from the object's own tag. A
  // mismatch gives null.
  EXPECT_EQ(CastByTag<CEntity>(static_cast<CBaseEntity*>(Drawable("box"))), nullptr);
  EXPECT_TRUE(Room().IsKindOf(TWindow::ClassTag()));
}

// Deletion is followed along two paths: an entity in the scene, whose pointer is checked after a
// frame, and one in the hand, whose pointer must read null before any frame has run.
TEST_F(SceneTest, SafePointersReadNullOnceTheEntityIsDeleted) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/><ENTITY id="wide"/>)");
  TSafePointer<CEntity*> scene(Entity("box"));
  quest.DeleteObj("box");
  EXPECT_EQ(quest.FindEntity("box"), nullptr);  // out of the scene at once
  Frame();
  EXPECT_TRUE(scene.IsNull());

  CEntity* wide = Entity("wide");
  // The entity leaves the room before it goes into the hand, so the deletion below meets a held
  // item and not one that is still in the scene.
  Room().DetachEntity(wide);
  quest.TakeIntoHand(wide);
  TSafePointer<CEntity*> held(wide);
  quest.DeleteObj("wide");
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_TRUE(held.IsNull());  // at once, though the entity itself lives until the next update
  Frame();
}

// ---- the click ----------------------------------------------------------------------

namespace {

// The defaults describe a refused click with an empty hand, a willing quest, one frame run and no
// calls recorded. A case names only what differs from that.
struct ClickCase {
  const char* name;
  const char* element;    // the ENTITY clicked, id "box"
  bool holdItem = false;  // an item "key" (with a Put hook) is in the hand
  bool allowPick = true;  // the quest's answer to OnEntityPick
  bool update = true;     // one frame between loading and the click
  bool expected = false;
  const char* picked = "";  // PickObj calls
  const char* used = "";    // OnEntityUsed calls
};

// An empty list gives "", which matches the default of a case that expects no calls. Otherwise the
// order counts: "box:Apply" and then "key:Put" give "box:Apply,key:Put".
std::string Join(const std::vector<std::string>& items) {
  std::string all;
  for (const std::string& item : items) all += (all.empty() ? "" : ",") + item;
  return all;
}

// Put leaves its argument on the key itself as `put_on`, so the test can read back which target
// the hook was given.
const char kKeyScript[] =
    "<SCRIPT>function Put(target) SetValue(myId, 'put_on', target) return 'true' end</SCRIPT>";

}  // namespace

// The cases fix which condition outranks which: a block or a missing first update refuses even
// with `abs`, while `abs` succeeds even when the quest would refuse.
TEST_F(SceneTest, ClickTable) {
  // Hooks must answer with the text 'true'. The Lua boolean fails the click, and the entity is
  // then neither picked nor reported as used, although the quest would have allowed it.
  const ClickCase cases[] = {
      {.name = "not pickable", .element = R"(<ENTITY id="box" pick="false"/>)"},
      {.name = "blocked even with abs", .element = R"(<ENTITY id="box" block="true" abs="true"/>)"},
      {.name = "fresh", .element = R"(<ENTITY id="box" abs="true"/>)", .update = false},
      {.name = "Pick answers 'true'",
       .element = R"(<ENTITY id="box"><SCRIPT>function Pick() return 'true' end</SCRIPT></ENTITY>)",
       .expected = true,
       .used = "box:Pick"},
      {.name = "Pick answers true, not 'true'",
       .element = R"(<ENTITY id="box"><SCRIPT>function Pick() return true end</SCRIPT></ENTITY>)"},
      {.name = "abs without Pick",
       .element = R"(<ENTITY id="box" abs="true"/>)",
       .allowPick = false,
       .expected = true,
       .picked = "box"},
      {.name = "quest refuses", .element = R"(<ENTITY id="box"/>)", .allowPick = false},
      {.name = "quest allows", .element = R"(<ENTITY id="box"/>)", .expected = true, .picked = "box"},
      {.name = "held, no Apply", .element = R"(<ENTITY id="box"/>)", .holdItem = true},
      {.name = "Apply 'true'",
       .element =
           R"(<ENTITY id="box"><SCRIPT>function Apply(held) if held == 'key' then return 'true' end end</SCRIPT></ENTITY>)",
       .holdItem = true,
       .expected = true,
       .used = "box:Apply,key:Put"},
      {.name = "Apply uses up the held item",
       .element =
           R"(<ENTITY id="box"><SCRIPT>function Apply(held) DeleteObj(held) return 'true' end</SCRIPT></ENTITY>)",
       .holdItem = true,
       .expected = true,
       .used = "box:Apply"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded anew for each case, since calls left over from an earlier one would break the exact
    // comparison of `picked` and `used`.
    FakeQuest& quest = Load(std::string(c.element) + "<ENTITY id=\"key\" defModel=\"wide\">" + kKeyScript + "</ENTITY>");
    quest.allowPick = c.allowPick;
    // An entity that has not been updated yet refuses its click, so without this frame the cases
    // that expect success would fail.
    if (c.update) Frame();
    if (c.holdItem) {
      CEntity* key = Entity("key");
      Room().DetachEntity(key);
      quest.TakeIntoHand(key);
    }
    EXPECT_EQ(Entity("box")->OnClick(TPoint(100, 50)), c.expected);
    EXPECT_EQ(Join(quest.picked), c.picked);
    EXPECT_EQ(Join(quest.used), c.used);
    // Asked only where Put is expected to run, because GetHand() is dereferenced. When Apply
    // deletes the key there is no held item left to read.
    if (std::string(c.used).find("key:Put") != std::string::npos) {
      EXPECT_EQ(quest.GetHand()->GetValue("put_on"), "box");
    }
    // Lets an update free whatever a hook deleted before the next case loads.
    Frame();
  }
}

// The key's script asks for its own entity's deletion while that script is still running. The hand
// must be empty once the click returns, but the call is still reported under the key's id.
TEST_F(SceneTest, HeldItemDeletingItselfInItsOwnPutHookIsFreedAfterwards) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"><SCRIPT>function Apply() return 'true' end</SCRIPT></ENTITY>
      <ENTITY id="key" defModel="wide"><SCRIPT>function Put(t) DeleteObj(myId) return 'true' end</SCRIPT></ENTITY>)");
  Frame();
  CEntity* key = Entity("key");
  Room().DetachEntity(key);
  quest.TakeIntoHand(key);
  EXPECT_TRUE(Entity("box")->OnClick(TPoint(100, 50)));  // the hook's Lua state outlives its call
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(Join(quest.used), "box:Apply,key:Put");
  // The update that frees the key, run after its hook has returned.
  Frame();
}

TEST_F(SceneTest, AnEntityMadeDuringAClickIsRefusedUntilAPositiveStep) {
  FakeQuest& quest = Load("");
  auto* made = new CEntity("made", *quest.GetLayer("room.box"), &Room());
  // With `abs` set the quest's answer does not matter, so the refusal below can only come from the
  // missing update.
  made->SetValue("abs", "true");
  Room().PlaceEntity(made);
  // An 8 × 8 picture at (100, 50) already has its centre at (104, 54), so the drag moves nothing
  // and the click point stays on the entity.
  made->DragCentreTo(104, 54);  // zero steps inside do not count as a frame
  made->SetAnimator("effects/entity_star.xml", "star");
  EXPECT_FALSE(made->OnClick(TPoint(100, 50)));
  Frame();
  EXPECT_TRUE(made->OnClick(TPoint(100, 50)));
}

// ---- script -----------------------------------------------------------------------

TEST_F(SceneTest, ScriptsSaveFromTheirFirstFunctionAndComeBackTheSame) {
  Load(R"(<ENTITY id="box"><SCRIPT>local n = 1
function Pick() return 'true' end</SCRIPT></ENTITY>
          <ENTITY id="wide"><SCRIPT>x = 2</SCRIPT></ENTITY>)");
  // The line `local n = 1` stands before the first "function" and is therefore not in the saved
  // text.
  EXPECT_EQ(SaveOf(*Entity("box")).script, "function Pick() return 'true' end");
  // Without "function" the text is kept whole rather than cut at nothing.
  EXPECT_EQ(SaveOf(*Entity("wide")).script, Entity("wide")->GetScriptText());
  // The comparison above would also pass if both texts were empty; this shows that the source
  // really is in there.
  EXPECT_NE(SaveOf(*Entity("wide")).script.find("x = 2"), std::string::npos);
}

TEST_F(SceneTest, IdsAndViewNamesReachTheScriptEscaped) {
  // Inside the Lua string the doubled backslash stands for one, so the literal equals the id o'k\.
  // Pick answers 'true' only if both the id and the view name arrive unchanged; otherwise it
  // returns nil, which refuses the click.
  Load(R"(<ENTITY id="o'k\" defModel="box"><SCRIPT>function Pick() if myId == "o'k\\" and myView == 'room' then return 'true' end end</SCRIPT></ENTITY>)");
  CEntity* odd = Entity("o'k\\");
  ASSERT_NE(odd, nullptr);
  Frame();
  EXPECT_TRUE(odd->OnClick(TPoint(100, 50)));
}

TEST_F(SceneTest, ValuesKeepTheMouseOverListInStep) {
  Load(R"(<ENTITY id="box"/>)");
  CEntity* box = Entity("box");
  auto listed = [&] { return Room().MouseOverEntities().size(); };
  box->SetValue("cursor", "hand");
  EXPECT_EQ(listed(), 1u);
  box->SetValue("cursor", "hand");
  EXPECT_EQ(listed(), 1u);  // never twice
  box->SetValue("cursor", "default");
  EXPECT_EQ(listed(), 0u);
  box->SetValue("buy_ready", "true");
  box->SetValue("glow_effect", "false");
  EXPECT_EQ(listed(), 1u);  // kept while buy_ready is "true"
  box->SetValue("buy_ready", "false");
  // The cursor is "default" and the glow "false" by now, so `buy_ready` was the last reason to
  // stay listed.
  EXPECT_EQ(listed(), 0u);
  box->SetValue("glow_effect", "true");
  EXPECT_EQ(listed(), 1u);
  // The box is still listed for its glow when it moves to the panel. Clearing the glow must take
  // it off the list, and the new cursor must not put it back.
  box->SetState(kEntityInPanel);
  box->SetValue("glow_effect", "false");
  box->SetValue("cursor", "hand");  // in the panel: not the view's business
  EXPECT_EQ(listed(), 0u);
}

// `draw="false"` keeps the entity's own picture out of the pixels, so the alpha read back comes
// from the shine layers alone.
TEST_F(SceneTest, AnUndrawnEntityDrawsItsShineOnceForEachEffectThatAsksForIt) {
  struct Case {
    const char* values;
    int shineLayers;
  } cases[] = {{R"(glow_effect="true")", 1}, {R"(glow_effect="true" shine_effect="true")", 2}};
  for (const Case& c : cases) {
    Load(std::string(R"(<ENTITY id="box" draw="false" )") + c.values + "/>");
    CEntity* box = Entity("box");
    ASSERT_NE(box, nullptr) << c.values;
    ASSERT_NE(FindSpriteModel(box->GetAnimator(), "shine"), nullptr) << c.values;
    // Half see-through, so that a second layer shows in the alpha.
    CFloatHandle* strength = AsFloatHandle(box->GetAnimator()->GetHandle("shine_trans.h"));
    ASSERT_NE(strength, nullptr) << c.values;
    strength->SetValue(0.5f);
    // A step of zero time lets the animator take up the new strength without moving any animation
    // on.
    box->GetAnimator()->Update(0.0f);
    const std::vector<uint32_t> pixels = DrawInto(256, 64, [&] { box->Draw(); });
    // Pixel (103, 53) of the 256 wide target, a point within the box; the top byte is its alpha.
    const uint32_t alpha = pixels[53u * 256u + 103u] >> 24;
    // One layer at 0.5 gives about 0x80. A second covers half of what is left, 1 - 0.5 × 0.5 =
    // 0.75, or about 0xC0. The two lie 64 apart, so a tolerance of 6 allows for rounding without
    // confusing them.
    const uint32_t expected = c.shineLayers == 1 ? 0x80u : 0xC0u;
    EXPECT_NEAR(static_cast<int>(alpha), static_cast<int>(expected), 6) << c.values;
  }
}
