// Script movers and bubbles: the price label, the view arrow, the tool flight, breaking
// in the hand, the beauty hint and its bubble, the apply effect's Lua.

#include <gtest/gtest.h>

#include <string>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/core/spline.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/text/font_manager.h"
#include "game/world/clean_entity.h"
#include "game/world/effects/apply_effect.h"
#include "game/world/effects/beauty_hint.h"
#include "game/world/effects/entity_hint.h"
#include "game/world/effects/hand_recycler.h"
#include "game/world/effects/pricer.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/movers/tool_mover.h"
#include "tests/anim/localised.h"
#include "tests/support/test_support.h"
#include "tests/world/action_fixture.h"

using world_test::ActionTest;

namespace {

// Reads a vector handle by its path, such as "pos.h" for the model with id "pos". The tests learn
// from it where an effect has put itself without drawing a frame.
TVec2 VectorOf(CAnimator& animator, const char* path) { return animator.GetHandleVector(path); }

// The beauty hint's question mark and the bubble it opens on a click.
template <typename TAssets>
void WriteBeautyHintEffects(TAssets& assets) {
  // "start" and "stop" have no functions, so they move nothing. The tests below only need the
  // names to exist, since a hint that plays "stop" refuses further clicks.
  assets.Write("assets/effects/znak_voprosa.xml", R"(<ANIMATOR>
  <MODEL type="float" id="state" value="1"/><ANIMATION name="start"/><ANIMATION name="stop"/>
</ANIMATOR>)");
  // This bubble has no text or position model. That is enough for tests that only count bubbles;
  // the test that measures one writes its own fuller file over the same path.
  assets.Write("assets/effects/ent_message.xml",
               R"(<ANIMATOR><ANIMATION name="activate"/><ANIMATION name="hide"/></ANIMATOR>)");
}

}  // namespace

TEST_F(ActionTest, ThePriceLabelShowsTheWholePriceAboveItsObjectAndStaysOnScreen) {
  // Only "#d" is replaced by the price, cut to a whole number: 12.9 gives 12, not 13.
  anim_test::Localised strings(Assets(), "money_template", "%s costs #d");
  Assets().Write("assets/effects/pricer.xml", R"(<ANIMATOR>
  <MODEL type="text" id="text"/><MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="trans"/>
</ANIMATOR>)");
  Assets().Write("assets/effects/owner.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/><MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="trans"/>
</ANIMATOR>)");
  // "wide" is 40 x 20 and stands at (300, 400), so the sofa's centre is (320, 410).
  auto& quest = LoadInto(R"(<ENTITY id="sofa" defModel="wide" price="12.9"/>)");
  CEntity* sofa = Entity("sofa");
  sofa->SetAnimator("effects/owner.xml", "");
  auto* label = new CPricer(sofa);
  quest.AddEffect(label);
  EXPECT_EQ(label->GetText(), "%s costs 12");                            // a "%" in the template is only text
  EXPECT_EQ(VectorOf(*label->GetAnimator(), "pos.h"), TVec2(320, 400));  // centre 410, half height 10 above

  // The lamp borrows the sofa's model and so is also 20 high. With its centre at y = 4 the label
  // would stand at 4 - 10 = -6, which is off the screen.
  auto* high = new CEntity("lamp", *sofa->GetModel(), &Room());
  Room().PlaceEntity(high);
  high->SetAnimator("effects/owner.xml", "");
  high->MoveCentreTo(320, 4);
  auto* topLabel = new CPricer(high);
  quest.AddEffect(topLabel);
  EXPECT_EQ(VectorOf(*topLabel->GetAnimator(), "pos.h").y, 0.0f);  // kept at the top

  // The shipped glow of an object for sale keeps its place in "pos.h", where the label
  // stands, wherever the object was moved.
  Assets().Write("assets/effects/buy_shine.xml",
                 testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/buy_shine.xml"));
  // The chair is also 20 high, so moving its centre to (500, 300) puts the label at 300 - 10 =
  // 290. The label has to follow the move even though this animator keeps its place in a handle of
  // its own.
  auto* glowing = new CEntity("chair", *sofa->GetModel(), &Room());
  Room().PlaceEntity(glowing);
  glowing->SetAnimator("effects/buy_shine.xml", "");
  glowing->MoveCentreTo(500, 300);
  auto* glowingLabel = new CPricer(glowing);
  quest.AddEffect(glowingLabel);
  EXPECT_EQ(VectorOf(*glowingLabel->GetAnimator(), "pos.h"), TVec2(500, 290));

  quest.FinishEffects();  // price labels stay
  EXPECT_EQ(quest.Effects().Size(), 3u);
  // Placing the sofa is what ends its label, where finishing all effects did not. The label may be
  // destroyed during these frames, so afterwards its pointer serves only as an address to look for
  // and must not be followed.
  sofa->SetValue("placed", "true");
  Frame();
  Frame();
  EXPECT_FALSE(quest.Effects().Contains(label));
}

TEST_F(ActionTest, OneViewArrowAtATimeTurnedClockwise) {
  Assets().Write("assets/effects/view_arrow.xml", R"(<ANIMATOR>
  <MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="angle"/><ANIMATION name="start"/>
</ANIMATOR>)");
  EXPECT_EQ(CViewArrow::Current(), nullptr);
  {
    // The arrow lives on the stack and is not handed to a quest, so the end of the block destroys
    // it and must clear Current() again.
    CViewArrow arrow(nullptr, 90.0f, 512, 75);
    EXPECT_EQ(CViewArrow::Current(), &arrow);
    // The minus sign makes the turn clockwise. The constant has to be the same 3.14152 the arrow
    // uses: the comparison allows only a few float steps, and a more exact pi would differ already
    // in the fifth decimal.
    EXPECT_FLOAT_EQ(arrow.GetAnimator()->GetHandleFloat("angle.h"), 90.0f / 180.0f * -3.14152f);
    EXPECT_EQ(VectorOf(*arrow.GetAnimator(), "pos.h"), TVec2(512, 75));
  }
  EXPECT_EQ(CViewArrow::Current(), nullptr);
}

TEST_F(ActionTest, AToolFlightFromFiveHundredPixelsAwayLastsOneSecond) {
  auto& quest = LoadInto<world_test::FakeBuildHost>(R"(<ENTITY id="brush" defModel="wide"/>)");
  CEntity* brush = Entity("brush");
  brush->SetAnimator("effects/tool_move.xml", "");  // gives it a sprite "entity"
  brush->DragCentreTo(660, 415);
  ASSERT_EQ(brush->GetEntityPartPos(), TPoint(660, 415));
  // The brush leaves its view before the mover gets it. The flight time is read without running a
  // frame, so it must be settled once the effect has been added.
  brush->Detach();
  auto* flight = new CToolMover(brush);
  quest.AddEffect(flight);
  EXPECT_FLOAT_EQ(flight->GetFlightTime(), 1.0f);
}

TEST_F(ActionTest, BreakingInTheHandEmptiesTheHandThroughTheQuest) {
  Assets().Write("assets/effects/entity_show.xml",
                 world_test::TimedAnimationFile(R"(<MODEL type="sprite" id="entity"/>)", "hide", 0.2f));
  auto& quest = LoadInto(R"(<ENTITY id="cup" defModel="wide"/>)");
  Entity("cup")->TakeToHand();
  ASSERT_NE(quest.GetHand(), nullptr);
  quest.AddEffect(new CHandRecycler2(quest.GetHand(), "effects/entity_show.xml", "hide"));
  // "hide" lasts 0.2 s, about four frames of 0.05 s. The limit of 20 frames makes an effect that
  // never ends fail the next check instead of hanging the test.
  for (int i = 0; i < 20 && !quest.Effects().Empty(); ++i) Frame(0.05f);
  EXPECT_TRUE(quest.Effects().Empty());
  EXPECT_EQ(quest.GetHand(), nullptr);
  // The cup is gone from the quest altogether, not merely out of the hand.
  EXPECT_EQ(quest.FindEntity("cup"), nullptr);
}

TEST_F(ActionTest, BreakingShowsTheObjectsPictureWhetherTheObjectDrawsItOrNot) {
  Assets().Write("assets/effects/entity_show.xml",
                 world_test::TimedAnimationFile(R"(<MODEL type="sprite" id="entity"/>)", "hide", 0.2f));
  LoadInto(R"(<ENTITY id="cup" defModel="wide"/><ENTITY id="ghost" defModel="wide" draw_main="false"/>)");
  for (const char* id : {"cup", "ghost"}) {
    CEntity* object = Entity(id);
    ASSERT_NE(object, nullptr) << id;
    // draw_main="false" shows up as an untextured model. The id is compared as a std::string
    // because comparing two char pointers would compare addresses.
    EXPECT_EQ(object->GetModel()->textured, id == std::string("cup")) << id;
    // Built on the stack and never added to the quest: the sprite must have its picture as soon as
    // the constructor is done, with no frame run.
    CHandRecycler2 breaking(object, "effects/entity_show.xml", "hide");
    CSpriteAnimModel* sprite = FindSpriteModel(breaking.GetAnimator(), "entity");
    ASSERT_NE(sprite, nullptr) << id;
    EXPECT_EQ(sprite->GetWidth(), object->GetModel()->width) << id;
  }
}

TEST_F(ActionTest, TheBeautyHintAsksWhatTheObjectNeedsWithTheTestFlagAndThenClearsIt) {
  // Each Apply accepts one item, and that answer picks the hint: 'roza' leads to "seed", 'chemic'
  // to "chemic", and the bed, which has no script, to "water". The hooks answer with the strings
  // 'true' and 'false', not Lua booleans.
  auto& quest = LoadInto(R"(
    <ENTITY id="pot" defModel="wide"><SCRIPT>function Apply(item) if item == 'roza' then return 'true' end return 'false' end</SCRIPT></ENTITY>
    <ENTITY id="tub" defModel="wide"><SCRIPT>function Apply(item) if item == 'chemic' then return 'true' end return 'false' end</SCRIPT></ENTITY>
    <ENTITY id="bed" defModel="wide"/>
    <CLEANER id="spot" defModel="wide"/>)");
  // For the cleaner the two values decide instead of a hook: the hint is "shine" unless both are
  // "true", and then nothing follows the last underscore.
  struct Case {
    const char* id;
    const char* shining;
    const char* clear;
    const char* hintId;
  } cases[] = {{"pot", "", "", "test_pot_seed"},
               {"tub", "", "", "test_tub_chemic"},
               {"bed", "", "", "test_bed_water"},
               {"spot", "true", "true", "test_spot_"},
               {"spot", "true", "false", "test_spot_shine"},
               {"spot", "false", "true", "test_spot_shine"}};
  // Both starting states are tried because the flag is cleared after asking, not put back: with it
  // set beforehand, the pot leaves it false, while the spot leaves it true.
  for (bool testing : {false, true}) {
    for (const Case& c : cases) {
      CEntity* entity = Entity(c.id);
      entity->SetValue("shining", c.shining);
      entity->SetValue("clear", c.clear);
      quest.SetTestFlag(testing);
      EXPECT_EQ(BeautyHintId(*entity), c.hintId);
      // A cleaning spot asks no hook and leaves the flag alone.
      const bool asked = std::string(c.id) != "spot";
      EXPECT_EQ(quest.GetTestFlag(), asked ? false : testing) << c.id;
    }
  }
  // The last case is a spot with the flag set, which leaves it set, so it is switched off by hand.
  quest.SetTestFlag(false);
}

TEST_F(ActionTest, AClickOnTheBeautyHintsObjectShowsItsBubbleOnlyWhileTheHintShows) {
  WriteBeautyHintEffects(Assets());
  auto& quest = LoadInto(R"(<ENTITY id="bed" defModel="wide" clickmode="full"/>)");
  CEntity* bed = Entity("bed");
  auto* hint = new CBeautyHint(bed);
  quest.AddEffect(hint);
  EXPECT_EQ(CBeautyHint::Current(), hint);
  EXPECT_FALSE(ShowBeautyHint(hint, TPoint(5, 5)));  // not on the object
  // The picture covers x 300 to 340 and y 400 to 420, so this point is on the bed.
  EXPECT_TRUE(ShowBeautyHint(hint, TPoint(310, 410)));
  EXPECT_EQ(EffectsOf<CEntityHint>().size(), 1u);
  // Testing the click must leave the object's own click mode as it was loaded.
  EXPECT_EQ(bed->GetValue("clickmode"), "full");
  EXPECT_FALSE(ShowBeautyHint(hint, TPoint(310, 410)));  // it plays "stop" now
  EXPECT_EQ(EffectsOf<CEntityHint>().size(), 1u);
}

// The click is tested on the object's picture rectangle, not where a drag left it.
TEST_F(ActionTest, TheBeautyHintTestsTheClickOnTheObjectsPicture) {
  WriteBeautyHintEffects(Assets());
  auto& quest = LoadInto(R"(<ENTITY id="bed" defModel="wide" clickmode="full"/>)");
  CEntity* bed = Entity("bed");
  // The drag moves the bed's centre, but the picture rectangle stays at (300, 400). The click
  // where the bed was dragged to therefore misses, and the one at the old place hits.
  bed->DragCentreTo(900, 100);
  auto* hint = new CBeautyHint(bed);
  quest.AddEffect(hint);
  EXPECT_FALSE(ShowBeautyHint(hint, TPoint(900, 100)));
  EXPECT_TRUE(ShowBeautyHint(hint, TPoint(310, 410)));
}

TEST_F(ActionTest, TheObjectsBubbleOpensToItsRenderedWordsAndStaysOnScreen) {
  CreateFontManager();
  // Real fonts are needed here because the bubble takes its size from the measured text.
  g_fontManager->LoadFonts((testing_support::SourceDir() / "assets" / "fonts").string());
  anim_test::Localised strings(Assets(), "test_bed_water", "Water the flowers first");
  Assets().Write("assets/effects/ent_message.xml", R"(<ANIMATOR>
  <MODEL type="text" id="text" width="320" height="64" size="20" align_x="center" align_y="center"/>
  <MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="entry_trans"/>
  <ANIMATION name="activate"><FUNC type="2d" name="sizes" handle="pos.h">
    <POINT t="0" x="0" y="0"/><POINT t="0.2" x="0" y="0"/><POINT t="0.4" x="0" y="0"/></FUNC></ANIMATION>
  <ANIMATION name="hide"/>
</ANIMATOR>)");
  LoadInto(R"(<ENTITY id="corner" defModel="box_c"/>)");  // 40 x 20 at the screen's corner
  {
    // The inner block destroys the bubble, and the text model in it, before the font manager goes.
    CEntityHint bubble("test_bed_water", Entity("corner"));
    auto* text = CastByTag<CText>(bubble.GetAnimator().GetModel("text"));
    ASSERT_NE(text, nullptr);
    const TPoint size = bubble.GetSize();
    EXPECT_GT(size.x, 40);
    EXPECT_GT(size.y, 0);
    // Sizes are rounded up to even numbers so that half a size, used to keep the centre on screen,
    // is a whole number of pixels.
    EXPECT_EQ(size.x, EvenUp(text->Style().measuredWidth));
    EXPECT_EQ(size.y, EvenUp(text->Style().measuredHeight));
    auto* sizes = CastByTag<CAnimFunction2D>(bubble.GetAnimator().GetAnimation("activate")->GetFunction("sizes"));
    ASSERT_NE(sizes, nullptr);
    // The file has zeros in all three keys, so these values come from the bubble itself. It first
    // opens to its full height at no width, then to its full width.
    EXPECT_EQ(sizes->spline.Keys()[1].val, TVec2(0.0f, float(size.y)));
    EXPECT_EQ(sizes->spline.Keys()[2].val, TVec2(float(size.x), float(size.y)));
    // Moved right and down until its left and top edges are on the screen.
    EXPECT_EQ(bubble.GetPoint(), TPoint(size.x / 2, size.y / 2));
  }
  DestroyFontManager();
}

TEST_F(ActionTest, AnApplyEffectUsesTheHeldItemUpAndRunsItsLuaOnce) {
  auto& quest = LoadInto(
      R"(<ENTITY id="log" defModel="box"/><ENTITY id="key" defModel="wide"/><ENTITY id="lock" defModel="wide"/>)");
  // Each run adds one "x" to a value of the log, an entity that takes no part in the effect, so
  // the length of the string counts the runs.
  const std::string lua = "SetValue('log', 'runs', GetValue('log', 'runs') .. 'x')";
  // Cut short by finish-all.
  Entity("key")->TakeToHand();
  quest.ApplyEffect("lock", "effects/tool_move.xml", lua);
  EXPECT_EQ(quest.GetHand(), nullptr);  // used up at once
  quest.FinishEffects();
  // A frame after the finish gives the Lua a chance to run a second time, which it must not take.
  Frame();
  EXPECT_EQ(Entity("log")->GetValue("runs"), "x");
  // Run to its end.
  quest.ApplyEffect("lock", "effects/tool_move.xml", lua);
  // At most 40 frames of 0.05 s, or two seconds. Finishing all effects afterwards must not run the
  // Lua again: this effect adds one "x" to the one already there.
  for (int i = 0; i < 40 && !quest.Effects().Empty(); ++i) Frame(0.05f);
  quest.FinishEffects();
  EXPECT_EQ(Entity("log")->GetValue("runs"), "xx");
}

TEST(EntityHint, TheBubbleGrowsToEvenSizesAndStaysOnScreen) {
  EXPECT_EQ(EvenUp(101), 102);
  EXPECT_EQ(EvenUp(31), 32);
  EXPECT_EQ(EvenUp(40), 40);
  // The point is the bubble's centre and the numbers are its full size. Half of 102 is 51, so x =
  // 5 moves to 51 and y = 300 stays; the next two lines do the same at the other edges of the 1024
  // x 768 screen.
  EXPECT_EQ(ClampBubble(TPoint(5, 300), 102, 32), TPoint(51, 300));
  EXPECT_EQ(ClampBubble(TPoint(1020, 2), 102, 32), TPoint(1024 - 51, 16));
  EXPECT_EQ(ClampBubble(TPoint(500, 767), 102, 32), TPoint(500, 768 - 16));
}

// Mends: a hint or a break went on with an object already deleted.
TEST_F(ActionTest, HintsAndBreaksWhoseObjectIsGoneEndWithoutTouchingIt) {
  Assets().Write("assets/effects/znak_voprosa.xml", R"(<ANIMATOR>
  <MODEL type="float" id="state" value="1"/><ANIMATION name="start"/><ANIMATION name="stop"/>
</ANIMATOR>)");
  // This break animation has no "entity" sprite, unlike those above, so the effect also has to
  // work without a picture to fill.
  Assets().Write("assets/effects/entity_show.xml", world_test::TimedAnimationFile("", "hide", 0.2f));
  auto& quest = LoadInto(R"(<ENTITY id="bed" defModel="wide"/><ENTITY id="cup" defModel="wide"/>)");
  auto* hint = new CBeautyHint(Entity("bed"));
  quest.AddEffect(hint);
  Entity("cup")->TakeToHand();
  CEntity* cup = quest.GetHand();
  quest.AddEffect(new CHandRecycler2(cup, "effects/entity_show.xml", "hide"));
  // The hint still refers to the bed when it is deleted. The click is at a point where the bed's
  // picture was, so only the missing object can make it fail.
  quest.DeleteObj("bed");
  EXPECT_FALSE(ShowBeautyHint(hint, TPoint(310, 410)));
  quest.DeleteHeldEntity();  // the cup goes by other means
  for (int i = 0; i < 10 && !quest.Effects().Empty(); ++i) Frame(0.05f);
  EXPECT_TRUE(quest.Effects().Empty());
  // A hint that ends because its object is gone must also give up its place as the current one.
  EXPECT_EQ(CBeautyHint::Current(), nullptr);
}
