// The cell-model entities of a scene: the "active" switch, the location from "state",
// plants and shine rays, trees carrying their handlers, and the particle area.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/core/animation.h"
#include "anim/models/cell_tree.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/particles/cre_func_vector.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/particle_entity.h"
#include "game/world/plant_entities.h"
#include "game/world/rotable_entity.h"
#include "game/world/tree_entity.h"
#include "platform/runtime/random.h"
#include "tests/world/scene_fixture.h"

namespace {

using world_test::SceneTest;

// A tree whose cell model sways ("arg" grows by about 2 rad/s) and whose vector handles
// "left.h" and "right.h" carry the handlers.
constexpr char kTreeFile[] = R"(<ANIMATOR>
  <MODEL type="cell_tree" id="entity" cells_x="2" cells_y="4" ampl="4"/>
  <MODEL type="v2_comm_handle" id="left"/>
  <MODEL type="v2_comm_handle" id="right"/>
</ANIMATOR>)";

// A file whose "entity" is a plain sprite, so a plant or tree finds no cell model in it. The
// vector "clock" moves nothing that is seen: tests look up its handle to tell whether the animator
// in use came from this file.
constexpr char kSteamFile[] = R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <MODEL type="vector" id="clock" x="0" y="0"/>
  <ANIMATION name="steam" active_func="tick">
    <FUNC type="2d" name="tick" handle="clock"><POINT t="0" x="0" y="0"/><POINT t="5" x="1" y="1"/></FUNC>
  </ANIMATION>
</ANIMATOR>)";

// Writes both effect files before a test loads its scene, since the entities name them in their
// "script" and "animator" attributes.
class AnimatedEntities : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/effects/tree_test.xml", kTreeFile);
    Assets().Write("assets/effects/steam_test.xml", kSteamFile);
  }
  template <class Kind>
  Kind* Get(const std::string& id) {
    return CastByTag<Kind>(quest_->FindEntity(id));
  }
  // Counts through the whole list instead of stopping at the first match, so an entity entered
  // twice fails here as well as in the caller's check.
  bool InMouseOver(CEntity* entity) {
    int count = 0;
    for (CEntity* e : Room().MouseOverEntities()) count += e == entity;
    EXPECT_LE(count, 1);
    return count == 1;
  }
};

}  // namespace

// The second "true" in a row is the point: a switch that appended on each call would leave the
// plant listed twice, which InMouseOver reports.
TEST_F(AnimatedEntities, ActiveMovesTheEntityInAndOutOfTheListOnce) {
  Load(R"(<PLANT id="p" defModel="wide" active="true"/>)");
  CGreen* plant = Get<CGreen>("p");
  ASSERT_NE(plant, nullptr);
  EXPECT_TRUE(InMouseOver(plant));
  plant->SetValue("active", "false");
  EXPECT_FALSE(InMouseOver(plant));
  plant->SetValue("active", "true");
  plant->SetValue("active", "true");
  EXPECT_TRUE(InMouseOver(plant));
  EXPECT_EQ(plant->GetValue("id"), "p");
}

// The match is by exact case, and the case differs by word: "tools" leaves the entity in the view
// while "TOOLS" puts it on the rack, yet lower-case "hand" does count.
TEST_F(AnimatedEntities, OnlyUpperCaseToolsStateIsTheToolsRack) {
  Load(R"(<SHINE id="low" defModel="wide" state="tools"/><SHINE id="up" defModel="wide" state="TOOLS"/>
          <SHINE id="hand" defModel="wide" state="hand"/>)");
  EXPECT_EQ(Get<CShine>("low")->GetLocation(), kEntityInView);
  EXPECT_EQ(Get<CShine>("up")->GetLocation(), kEntityInTools);
  EXPECT_EQ(Get<CShine>("hand")->GetLocation(), kEntityInHand);
}

// The handle "left" exists only in the tree file, so finding it on the tree and missing it on the
// plant shows which of them took its animator from the script.
TEST_F(AnimatedEntities, ATreeBuildsFromItsFileAndAPlantIgnoresIt) {
  Load(R"(<TREE id="t" defModel="wide" script="effects/tree_test.xml"/>
          <PLANT id="p" defModel="wide" script="effects/tree_test.xml" pick="true"/>
          <TREE id="bad" defModel="wide" script="effects/steam_test.xml"/>
          <PLANT id="blank" defModel="no_such_layer"/>)");
  CTree* tree = Get<CTree>("t");
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(tree->GetTypedModel(), nullptr);
  EXPECT_NE(tree->GetAnimator()->GetHandle("left"), nullptr);
  CGreen* plant = Get<CGreen>("p");
  ASSERT_NE(plant->GetTypedModel(), nullptr);
  EXPECT_EQ(plant->GetAnimator()->GetHandle("left"), nullptr);
  // The scene asked for pick="true"; a plant reports false all the same, both as text and through
  // IsPickable.
  EXPECT_EQ(plant->GetValue("pick"), "false");
  EXPECT_FALSE(plant->IsPickable());
  // A plant waves as soon as it is loaded, unlike a shine, which waits for "go".
  EXPECT_TRUE(plant->GetTypedModel()->Wave().active);
  // A file without a cell model "entity": the tree's own kind, made without the file.
  EXPECT_NE(Get<CTree>("bad")->GetTypedModel(), nullptr);
  // The missing "clock" shows that the animator of the unsuitable file was not kept beside the
  // fallback model.
  EXPECT_EQ(Get<CTree>("bad")->GetAnimator()->GetHandle("clock"), nullptr);
  // No layer: a blank picture, no cell model, nothing started.
  EXPECT_EQ(Get<CGreen>("blank")->GetCellModel(), nullptr);
}

// Holders of the typed model rely on its address, so changing the animator must carry the same
// cell model over, even when the new file declares "entity" as a sprite.
TEST_F(AnimatedEntities, SetAnimatorKeepsTheSameModelAndAFileWithoutAnimatorKeepsAll) {
  Load(R"(<PLANT id="p" defModel="wide"/>)");
  CGreen* plant = Get<CGreen>("p");
  CPlant* model = plant->GetTypedModel();
  ASSERT_NE(model, nullptr);
  CAnimator* before = plant->GetAnimator();
  plant->SetAnimator("effects/steam_test.xml", "steam");
  EXPECT_EQ(plant->GetTypedModel(), model);
  // Without this check the unchanged model could also mean that the file was never taken.
  EXPECT_NE(plant->GetAnimator()->GetHandle("clock"), nullptr);
  EXPECT_EQ(plant->GetAnimator()->GetCurrentAnimationName(), "steam");
  (void)before;
  Assets().Write("assets/effects/none.xml", "<NOTHING/>");
  // Taken after the first change, so the comparison below is with the "steam" animator and not
  // with the one the plant was loaded with.
  CAnimator* current = plant->GetAnimator();
  plant->SetAnimator("effects/none.xml", "");
  EXPECT_EQ(plant->GetAnimator(), current);
  EXPECT_EQ(plant->GetTypedModel(), model);
}

// A shine refuses the click although the scene gives it both pick="true" and clickmode="full".
TEST_F(AnimatedEntities, AShineTakesNoClickAndStartsOnceOnGo) {
  Load(R"(<SHINE id="s" defModel="wide" pick="true" clickmode="full"/>)");
  CShine* shine = Get<CShine>("s");
  ASSERT_NE(shine->GetTypedModel(), nullptr);
  EXPECT_FALSE(shine->OnClick(TPoint(310, 410)));
  Frame();
  // A frame alone starts nothing; the wave stays off until "go" is set.
  EXPECT_FALSE(shine->GetTypedModel()->Wave().active);
  shine->SetValue("go", "true");
  Frame();
  EXPECT_TRUE(shine->GetTypedModel()->Wave().active);
  // Kept to compare exactly: "go" set to false must neither stop the wave nor give it a new step.
  const float step = shine->GetTypedModel()->Wave().step;
  shine->SetValue("go", "false");
  Frame();
  EXPECT_TRUE(shine->GetTypedModel()->Wave().active);
  EXPECT_EQ(shine->GetTypedModel()->Wave().step, step);
}

// Four handlers are listed to cover the cases: "apple" and "plum" compete for "left", "pear" takes
// "right", and "ghost" names no entity. Linking waits for the first update, so the tree is still
// unlinked straight after loading.
TEST_F(AnimatedEntities, TreeHandlersLinkFirstNameWinsFollowAndTurn) {
  // The amplitude is drawn at random once the sway has turned, so a fixed seed makes each run
  // repeat the same values.
  SeedRand(5);
  Load(R"(<ROTABLE id="apple" defModel="box"/><ENTITY id="pear" defModel="box"/><ENTITY id="plum" defModel="box"/>
          <TREE id="t" defModel="wide" script="effects/tree_test.xml">
            <ENTITY id="apple" handler="left"/><ENTITY id="plum" handler="left"/>
            <ENTITY id="pear" handler="right"/><ENTITY id="ghost" handler="gone"/>
          </TREE>)");
  CTree* tree = Get<CTree>("t");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->GetTypedModel(), nullptr);
  EXPECT_FALSE(tree->GetTypedModel()->linked);
  Frame();
  ASSERT_TRUE(tree->IsLinked());
  EXPECT_TRUE(tree->GetTypedModel()->linked);
  EXPECT_EQ(tree->Handlers().at("left").Get(), Entity("apple"));
  // A handler whose entity is missing keeps its entry with a null reference, so code that walks
  // the map must check for null.
  EXPECT_TRUE(tree->Handlers().at("gone").IsNull());

  // The handle moves: the handler follows it, centred.
  auto* left = AsVectorHandle(tree->GetAnimator()->GetHandle("left.h"));
  ASSERT_NE(left, nullptr);
  left->SetValue(TVec2(200, 100));
  // A step of zero seconds moves the handler to the handle without advancing the sway.
  tree->Update(0.0f);
  auto* appleSprite = CastByTag<CSpriteAnimModel>(Entity("apple")->GetAnimator()->GetModel("entity"));
  auto* pearSprite = CastByTag<CSpriteAnimModel>(Entity("pear")->GetAnimator()->GetModel("entity"));
  EXPECT_EQ(appleSprite->pos.GetValue().x, 200.0f);
  EXPECT_EQ(appleSprite->pos.GetValue().y, 100.0f);

  // Amplitude 1 until the sway has turned once, then within 0.1..1.
  float turned = 0;
  bool changed = false;
  const CCellTree* model = tree->GetTypedModel();
  ASSERT_NE(model, nullptr);
  // At about 2 rad/s a full turn of 6.28 takes some 3.1 s, or about 63 frames of 0.05 s. The limit
  // of 2000 frames only keeps a tree that never changes from looping forever.
  for (int frame = 0; frame < 2000 && !changed; ++frame) {
    Frame(0.05f);
    if (model->Sway().arg < 6.2831853f) {
      EXPECT_EQ(tree->GetAmplitude(), 1.0f);
    }
    // Exact comparison works because the amplitude is exactly 1 until it is drawn anew. The loop
    // ends on that frame, so the angles checked below belong to the new amplitude.
    changed = tree->GetAmplitude() != 1.0f;
    turned = model->Sway().arg;
  }
  ASSERT_TRUE(changed) << turned;
  EXPECT_GE(tree->GetAmplitude(), 0.1f);
  EXPECT_LT(tree->GetAmplitude(), 1.0f);
  // The rotatable handler turns with the sway; the plain one follows unturned.
  const float expected = std::sin(model->Sway().arg) * tree->GetAmplitude() * 3.14159265f / 180.0f;
  EXPECT_NEAR(appleSprite->angle.GetValue(), -expected, 1e-4f);
  // "pear" is a plain ENTITY and "apple" a ROTABLE; only the latter is turned by the tree.
  EXPECT_EQ(pearSprite->angle.GetValue(), 0.0f);

  // A deleted handler is skipped and not saved.
  Room().DeleteEntity(Entity("pear"));
  // This update runs with the deleted entity still named among the tree's handlers, and has to
  // pass over it.
  Frame();
  TXmlNode written("TREE");
  tree->Save(written);
  // The saved node goes through its bytes and is read back, so the checks see what a reload would
  // see.
  const std::vector<uint8_t> bytes = written.CopyOut();
  TXmlNode saved;
  saved.Attach(bytes.data(), bytes.size());
  int children = 0;
  for (TXmlNode& child : ChildElements(saved, "ENTITY")) {
    ++children;
    EXPECT_EQ(child.GetAttribute("handler"), "left");
    EXPECT_EQ(child.GetAttribute("id"), "apple");
  }
  // One of the four remains: "plum" lost the name "left" to "apple", "ghost" was never found and
  // "pear" is deleted.
  EXPECT_EQ(children, 1);
}

// Mends: a tree saved before its first update lost its handlers.
TEST_F(AnimatedEntities, TreeHandlersLinkAgainAfterSaveAndReload) {
  // The pass with false saves while the tree is still unlinked, so the handlers must be written
  // from what the scene listed, not from the links.
  for (bool updated : {true, false}) {
    Load(R"(<ROTABLE id="apple" defModel="box"/>
            <TREE id="t" defModel="wide" script="effects/tree_test.xml"><ENTITY id="apple" handler="left"/></TREE>)");
    if (updated) Frame();
    TXmlNode root("QUEST");
    quest_->SaveQuest(root);
    const std::vector<uint8_t> bytes = root.CopyOut();
    TXmlNode saved;
    saved.Attach(bytes.data(), bytes.size());
    saved.ResetChildren();
    // A new quest replaces the old one with its entities, so the handler can only be found again
    // by its saved id.
    quest_ = std::make_unique<world_test::FakeQuest>("test");
    quest_->LoadQuestElement(saved);
    // The reloaded tree also links in its first update, so the handlers are looked up after a
    // frame.
    Frame();
    CTree* tree = Get<CTree>("t");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Handlers().count("left"), 1u) << updated;
    EXPECT_EQ(tree->Handlers().at("left").Get(), Entity("apple"));
  }
}

// The area is sized by its MODEL rectangle, and the emitter is fitted to that size around its own
// centre.
TEST_F(AnimatedEntities, AParticleAreaIsBlankTakesNoClickAndFitsItsEmitter) {
  Assets().Write("assets/effects/steam_area.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <MODEL type="part_system" id="particle1" max_particle="4" emission="0"><CREATE delay="0"><CPOS type="rect"/><CVEL type="value"/><CACC type="value"/><CGRAV type="value"/><CTANACC type="value"/><CAGE type="value" val="1"/><CSIZE type="value" val="4"/><CANGLE type="value"/><CFRICT type="value"/></CREATE></MODEL>
  <MODEL type="float" id="clock" value="0"/>
  <ANIMATION name="puff" active_func="tick">
    <FUNC type="1d" name="tick" handle="clock"><POINT t="0" val="0"/><POINT t="5" val="1"/></FUNC>
  </ANIMATION>
</ANIMATOR>)");
  // The part after "!" names the animation to start. "still" uses the same file without it, and so
  // has no current animation.
  Load(R"(<PARTICLE_ENTITY id="steam" clickmode="full" animator="effects/steam_area.xml!puff">
            <MODEL textured="true" tex_name="wide" master="room" x="300" y="400" w="101" h="20"/></PARTICLE_ENTITY>
          <PARTICLE_ENTITY id="still" defModel="wide" animator="effects/steam_area.xml"/>)");
  CEntity* steam = Entity("steam");
  ASSERT_NE(steam, nullptr);
  EXPECT_FALSE(steam->OnClick(TPoint(310, 405)));
  EXPECT_EQ(steam->GetAnimator()->GetCurrentAnimationName(), "puff");
  EXPECT_EQ(Entity("still")->GetAnimator()->GetCurrentAnimationName(), "");
  auto* emitter = CastByTag<TCreFuncV2_RNDRect>(steam->GetAnimator()->GetHandle("particle1.cpos"));
  ASSERT_NE(emitter, nullptr);
  // The width of 101 is halved as a whole number: 101 / 2 = 50, giving -50..50 rather than ±50.5.
  // The height of 20 gives -10 as the lower limit.
  EXPECT_EQ(emitter->gor.min.GetValue(), -50.0f);
  EXPECT_EQ(emitter->gor.max.GetValue(), 50.0f);
  EXPECT_EQ(emitter->vert.min.GetValue(), -10.0f);
  auto* sprite = CastByTag<CSpriteAnimModel>(steam->GetAnimator()->GetModel("entity"));
  ASSERT_NE(sprite, nullptr);
  // Full transparency is what makes the area blank, since its MODEL is textured and names a
  // picture.
  EXPECT_EQ(sprite->trans.GetValue(), 0.0f);
}

// Only a textured MODEL takes a picture from the atlas: an untextured one, of a plain
// entity or of an animated one, keeps its rectangle and shows nothing.
TEST_F(AnimatedEntities, AnUntexturedModelTakesNoPictureFromTheAtlas) {
  Load(
      R"(<ENTITY id="plain"><MODEL textured="false" tex_name="wide" master="room" x="30" y="40" w="50" h="60"/></ENTITY>
          <PARTICLE_ENTITY id="puff" animator="effects/steam_test.xml">
            <MODEL textured="false" tex_name="wide" master="room" x="300" y="400" w="101" h="20"/></PARTICLE_ENTITY>
          <ENTITY id="shown"><MODEL textured="true" tex_name="wide" master="room" x="30" y="40" w="50" h="60"/></ENTITY>)");
  for (const char* id : {"plain", "puff"}) {
    SCOPED_TRACE(id);
    ASSERT_NE(Entity(id), nullptr);
    const TBatchImage* model = Entity(id)->GetModel();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->textured);
    EXPECT_TRUE(model->texture.IsNull());
    // An empty source rectangle: no part of the atlas is selected, although tex_name is given.
    EXPECT_EQ(model->source.right - model->source.left, 0);
  }
  // The control case: the same attributes as "plain" with textured="true" do take the picture, so
  // the result above depends on that flag alone.
  const TBatchImage* shown = Entity("shown")->GetModel();
  EXPECT_TRUE(shown->textured);
  EXPECT_TRUE(shown->texture.IsSet());
}
