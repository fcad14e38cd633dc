// Buying in the build mode: the price, paying with the player's money, the confirmation
// popup (placement, its opening and closing, clicks on and off its button), the hover
// fade of an offered object, and the purchase's side effects.

#include <gtest/gtest.h>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/particle_effect.h"
#include "tests/anim/localised.h"
#include "tests/world/build_fixture.h"

using world_test::BuildTest;
using world_test::FakeBuild;
using world_test::MoneyRecord;

namespace {

// The sofa (the "wide" picture, 40 × 20 at 300, 400) on offer, with a shadow and a
// "Build" hook.
const char* kOfferedSofa = R"(<DRAW id="sofa_shad" defModel="box"/>
  <BUY id="sofa" defModel="wide" price="150" glow_effect="true" label="sofa_label" task="t_sofa" animator="effects/buy_object.xml">
    <SCRIPT>function Build() SetValue(myId, 'built', 'yes') return 'true' end</SCRIPT></BUY>)";

class Buying : public BuildTest {
 protected:
  CBuyEntity* Sofa() { return CastByTag<CBuyEntity>(quest_->FindEntity("sofa")); }
  TConfirm* Popup() { return CastByTag<TConfirm>(quest_->GetModalEffect()); }
};

}  // namespace

TEST_F(Buying, APriceMissingOrZeroIsAHundredAndAnyOtherIsTruncated) {
  LoadBuild(R"(<BUY id="a" defModel="box"/><BUY id="b" defModel="box" price="0"/><BUY id="c" defModel="box" price="12.9"/>)");
  EXPECT_EQ(CastByTag<CBuyEntity>(Entity("a"))->GetPrice(), 100);
  EXPECT_EQ(CastByTag<CBuyEntity>(Entity("b"))->GetPrice(), 100);
  EXPECT_EQ(CastByTag<CBuyEntity>(Entity("c"))->GetPrice(), 12);
  EXPECT_FALSE(Entity("a")->IsDrawn());  // hidden until offered
}

// Mends: a damaged price text reached an integer cast (undefined for "nan" or "1e30");
// and a price read through a float held to the money range lost whole numbers past 2^24
// and took any price past 1e9 for damage.
TEST_F(Buying, APriceIsEveryWholeIntAndOnlyWhatCannotBeAnIntIsMended) {
  struct TCase {
    const char* price;
    int32_t read;
  };
  const TCase cases[] = {
      {.price = "nan", .read = 100},  // no number: 0, which is the default price
      {.price = "16777217", .read = 16777217},
      {.price = "1500000000", .read = 1500000000},
      {.price = "-1500000000.9", .read = -1500000000},
      {.price = "2147483647", .read = 2147483647},
      {.price = "1e30", .read = 2147483647},
      {.price = "-inf", .read = -2147483647 - 1},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.price);
    LoadBuild(std::string(R"(<BUY id="a" defModel="box" price=")") + test.price + R"("/>)");
    EXPECT_EQ(CastByTag<CBuyEntity>(Entity("a"))->GetPrice(), test.read);
  }
}

TEST_F(Buying, MoneyShortFailsAndEnoughPaysPlacesChecksTheTaskAndRunsTheHook) {
  LoadBuild(R"(<BUY id="sofa" defModel="wide" glow_effect="true" task="t_sofa">
    <SCRIPT>function Build() SetValue(myId, 'built', 'yes') return 'true' end</SCRIPT></BUY><DRAW id="sofa_shad" defModel="box"/>)");
  auto& quest = static_cast<FakeBuild&>(*quest_);
  {
    MoneyRecord money(99.5f);
    Sofa()->Buy();
    EXPECT_EQ(quest.noMoney, 1);
    EXPECT_FLOAT_EQ(money.Money(), 99.5f);
    EXPECT_EQ(Sofa()->GetValue("glow_effect"), "true");  // still offered
  }
  {
    MoneyRecord money(100.0f);
    Sofa()->Buy();
    EXPECT_FLOAT_EQ(money.Money(), 0.0f);
  }
  EXPECT_EQ(Sofa()->GetValue("placed"), "true");
  EXPECT_EQ(Sofa()->GetValue("glow_effect"), "false");
  EXPECT_EQ(Sofa()->GetValue("built"), "yes");
  EXPECT_EQ(quest.tasks, std::vector<std::string>{"t_sofa"});
  EXPECT_EQ(quest.shown, (std::vector<std::string>{"sofa:rise_short", "sofa_shad:rise_short"}));
  bool burst = false;
  for (CBaseEffect* effect : quest.Effects().Live()) burst |= CastByTag<CParticleEffect>(effect) != nullptr;
  EXPECT_TRUE(burst);

  // Without a progress record there is no money: the purchase fails as money short.
  LoadBuild(R"(<BUY id="sofa" defModel="wide" glow_effect="true"/>)");
  Sofa()->Buy();
  EXPECT_EQ(static_cast<FakeBuild&>(*quest_).noMoney, 1);
  EXPECT_NE(Sofa()->GetValue("placed"), "true");
}

TEST_F(Buying, ATaskBoughtOutsideABuildChecksNothingAndNoHookRunsWithoutBuild) {
  auto& quest = LoadBuild(R"(<BUY id="sofa" defModel="wide" glow_effect="true" task="t_sofa"><SCRIPT>function Pick() return 'true' end</SCRIPT></BUY>)");
  quest.build = false;
  MoneyRecord money(500.0f);
  Sofa()->Buy();
  EXPECT_TRUE(quest.tasks.empty());
  EXPECT_EQ(Sofa()->GetValue("placed"), "true");
}

TEST_F(Buying, AClickOpensOnePopupWithTheBoldPriceAndAHeldItemGivesAPlainClick) {
  anim_test::Localised strings(Assets(), "money_template", "#d");
  auto& quest = LoadBuild(kOfferedSofa);
  auto* held = new CEntity("brush", *Drawable("sofa_shad")->GetModel(), &Room());
  held->Detach();
  quest.TakeIntoHand(held);
  EXPECT_FALSE(Sofa()->OnClick(TPoint(310, 410)));
  EXPECT_EQ(Popup(), nullptr);
  quest.DeleteHeldEntity();
  Frame();

  LoadBuild(std::string(kOfferedSofa).replace(std::string(kOfferedSofa).find("150"), 3, "250"));
  EXPECT_TRUE(Sofa()->OnClick(TPoint(310, 410)));
  TConfirm* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Sofa()->GetConfirm(), popup);
  EXPECT_EQ(CastByTag<CText>(popup->Animator().GetModel("price"))->GetText(), "<b>250</b>");
  EXPECT_EQ(CastByTag<CText>(popup->Animator().GetModel("text"))->GetText(), "sofa_label");
  EXPECT_EQ(popup->GetParent(), quest_.get());
  EXPECT_TRUE(Sofa()->OnClick(TPoint(310, 410)));
  EXPECT_EQ(Popup(), popup);  // no second popup
  size_t popups = 0;
  for (CBaseEffect* effect : quest_->Effects().Live()) popups += CastByTag<TConfirm>(effect) ? 1 : 0;
  EXPECT_EQ(popups, 1u);
}

TEST_F(Buying, ThePopupStaysOnTheScreen) {
  LoadBuild(kOfferedSofa);
  struct Row {
    int32_t x, y;
    TRect rect;
  } rows[] = {{10, 300, TRect(0, 200, 300, 300)},
              {1000, 300, TRect(724, 200, 1024, 300)},
              {500, 800, TRect(350, 646, 650, 746)},
              {500, 50, TRect(350, 0, 650, 100)}};
  for (const Row& row : rows) {
    TConfirm popup(Sofa(), "1", "x", row.x, row.y);
    EXPECT_EQ(popup.GetRect(), row.rect) << row.x << "," << row.y;
  }
}

TEST_F(Buying, ThePopupOpensForItsFileTimeIgnoresYesMeanwhileAndGoesWithItsWindow) {
  auto& quest = LoadBuild(kOfferedSofa);
  MoneyRecord money(1000.0f);
  Sofa()->OnClick(TPoint(310, 410));
  TConfirm* popup = Popup();
  ASSERT_NE(popup, nullptr);
  // "start" lasts 0.3 s of frames, though the quest's window tree holds the popup's window.
  for (int i = 0; i < 12; ++i) Frame(0.02f);
  ASSERT_TRUE(popup->Animator().GetCurrentAnimation()->IsPlaying());
  popup->OnYes("yes");  // during "start": ignored
  EXPECT_FALSE(popup->IsClosing());
  EXPECT_NE(Sofa()->GetValue("placed"), "true");
  for (int i = 0; i < 5; ++i) Frame(0.02f);
  EXPECT_FALSE(popup->Animator().GetCurrentAnimation()->IsPlaying());

  const TRect at = popup->GetAbsRect();
  const TVec2 button = popup->YesButton().GetPos();
  const TPoint onButton(static_cast<int32_t>(button.x) + 10, static_cast<int32_t>(button.y) + 10);
  EXPECT_TRUE(popup->OnMouseDown(onButton));
  EXPECT_TRUE(popup->OnMouseUp(onButton));
  EXPECT_EQ(Sofa()->GetValue("placed"), "true");
  EXPECT_FLOAT_EQ(money.Money(), 850.0f);
  EXPECT_TRUE(popup->IsClosing());
  (void)at;
  for (int i = 0; i < 15 && quest.Effects().Contains(popup); ++i) Frame(0.02f);
  EXPECT_FALSE(quest.Effects().Contains(popup));
  EXPECT_EQ(Sofa()->GetConfirm(), nullptr);
  EXPECT_EQ(quest.GetModalEffect(), nullptr);
  for (TWindow* child : quest.Children()) EXPECT_FALSE(CastByTag<TConfirm>(child));
}

// The popup's own moves go to the hand and the cursor only: its button keeps its picture.
TEST_F(Buying, AMoveOverThePopupLeavesItsButtonsPicture) {
  LoadBuild(kOfferedSofa);
  Sofa()->OnClick(TPoint(310, 410));
  TConfirm* popup = Popup();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 17; ++i) Frame(0.02f);
  CButton<TConfirm>& yes = popup->YesButton();
  ASSERT_NE(yes.Images().move.texture.Get(), yes.Images().normal.texture.Get());
  const TVec2 button = yes.GetPos();
  EXPECT_TRUE(popup->OnMouseMove(TPoint(static_cast<int32_t>(button.x) + 10, static_cast<int32_t>(button.y) + 10)));
  auto* model = CastByTag<CSpriteAnimModel>(yes.GetModel());
  ASSERT_TRUE(model && model->sprite);
  EXPECT_EQ(model->sprite->GetTexture().Get(), yes.Images().normal.texture.Get());
}

TEST_F(Buying, AClickOffTheButtonClosesWithoutBuyingAndFinishAllKeepsThePopup) {
  auto& quest = LoadBuild(kOfferedSofa);
  Sofa()->OnClick(TPoint(310, 410));
  TConfirm* popup = Popup();
  quest.FinishEffects();
  EXPECT_TRUE(quest.Effects().Contains(popup));
  EXPECT_TRUE(popup->OnMouseDown(TPoint(2, 2)));  // during "start": closes at once
  EXPECT_TRUE(popup->IsClosing());
  for (int i = 0; i < 15; ++i) Frame(0.02f);
  EXPECT_NE(Sofa()->GetValue("placed"), "true");
  EXPECT_EQ(Popup(), nullptr);

  // A press on the build view closes an open popup too.
  Sofa()->OnClick(TPoint(310, 410));
  popup = Popup();
  Build().OnMouseDown(TPoint(900, 700));
  EXPECT_TRUE(popup->IsClosing());
}

TEST_F(Buying, AnotherClickOffTheButtonWhileClosingStartsTheCloseAgain) {
  LoadBuild(kOfferedSofa);
  Sofa()->OnClick(TPoint(310, 410));
  TConfirm* popup = Popup();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 17; ++i) Frame(0.02f);  // "start" is over
  popup->OnMouseDown(TPoint(2, 2));
  for (int i = 0; i < 6; ++i) Frame(0.02f);  // "close" fades to about 0.4
  ASSERT_LT(popup->Animator().GetHandleFloat("trans.h"), 0.5f);
  popup->OnMouseDown(TPoint(2, 2));
  Frame(0.02f);
  EXPECT_GT(popup->Animator().GetHandleFloat("trans.h"), 0.8f);
}

// Mends: the hover fade jumped back to its start instead of going on from where it stood.
TEST_F(Buying, TheHoverFadeRunsAtOneSpeedFromWhereverItStands) {
  LoadBuild(kOfferedSofa);
  CAnimator* animator = Sofa()->GetAnimator();
  ASSERT_NE(animator, nullptr);
  AsFloatHandle(animator->GetHandle("trans.h"))->SetValue(0.4f);
  Sofa()->OnMouseOver(TPoint(0, 0), TPoint(310, 410));
  auto* shows = CastByTag<CAnimFunction1D>(animator->GetAnimation("show_main")->GetFunction("shows"));
  ASSERT_NE(shows, nullptr);
  EXPECT_NEAR(shows->spline.GetLastTime(), 0.06f, 1e-5f);
  EXPECT_EQ(Sofa()->GetValue("show_main"), "true");
  Sofa()->OnMouseOver(TPoint(310, 410), TPoint(310, 410));  // already fading in: nothing new
  EXPECT_EQ(animator->GetCurrentAnimationName(), "show_main");

  for (int i = 0; i < 10; ++i) Frame(0.02f);
  Sofa()->OnMouseOver(TPoint(900, 700), TPoint(901, 700));
  EXPECT_EQ(animator->GetCurrentAnimationName(), "hide_main");
  EXPECT_EQ(Sofa()->GetValue("hide_main"), "true");

  // Taking the buy highlight off every offered object in the view.
  Sofa()->SetValue("hide_main", "false");
  CView::ClearBuyMouseOver(&Build());
  EXPECT_EQ(Sofa()->GetValue("hide_main"), "true");
}

// An offer saved while the pointer was over it comes back transparent, as every offer
// starts: the pointer fades it in again.
// Mends: its saved "show_main" kept the fade from ever starting again after a new start.
TEST_F(Buying, AnOfferSavedUnderThePointerFadesInAgainAfterALoad) {
  Assets().Write("assets/effects/buy_offer.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity" trans="0"/>
  <MODEL type="f_comm_handle" id="trans" val="0"><HNDLE name="entity.trans"/></MODEL>
  <ANIMATION name="show"/>
  <ANIMATION name="show_main"><FUNC type="1d" name="shows" handle="trans.h"><POINT t="0" val="0"/><POINT t="0.1" val="1"/></FUNC></ANIMATION>
  <ANIMATION name="hide_main"><FUNC type="1d" name="hides" handle="trans.h"><POINT t="0" val="1"/><POINT t="0.1" val="0"/></FUNC></ANIMATION>
</ANIMATOR>)");
  LoadBuild(R"(<BUY id="sofa" defModel="wide" glow_effect="true" animator="effects/buy_offer.xml" show_main="true" )"
            R"(hide_main="false"/>)");
  CAnimator* animator = Sofa()->GetAnimator();
  ASSERT_NE(animator, nullptr);
  ASSERT_FLOAT_EQ(animator->GetHandleFloat("trans.h"), 0.0f);
  Sofa()->OnMouseOver(TPoint(0, 0), TPoint(310, 410));
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  EXPECT_FLOAT_EQ(animator->GetHandleFloat("trans.h"), 1.0f);
  EXPECT_EQ(Sofa()->GetValue("show_main"), "true");
}

TEST_F(Buying, TheGrownRectangleReachesOneAndAHalfSizesAround) {
  LoadBuild(kOfferedSofa);  // 40 × 20 at 300, 400: from 240, 370 to 400, 450
  struct Row {
    TPoint a, b;
    bool hit;
  } rows[] = {{{0, 0}, {240, 370}, true},
              {{0, 0}, {239, 500}, false},
              {{400, 450}, {900, 900}, true},
              {{401, 300}, {900, 900}, false},
              {{0, 451}, {900, 900}, false}};
  for (const Row& row : rows) EXPECT_EQ(Sofa()->IntersectsRect(row.a, row.b), row.hit) << row.a.x << "," << row.a.y;
}

// A placed object is drawn as its own animation ends: loading runs the current animation
// to its end and leaves the picture to it (a bought one rises to its whole picture
// through the quest's "rise_short", which replaces the offer's animator).
TEST_F(Buying, APlacedObjectShowsThePictureItsAnimationEndsAt) {
  Assets().Write("assets/effects/buy_dimmed.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity" trans="0"/>
  <MODEL type="f_comm_handle" id="trans" val="0"><HNDLE name="entity.trans"/></MODEL>
  <ANIMATION name="dim"><FUNC type="1d" name="dims" handle="trans.h"><POINT t="0" val="0"/><POINT t="0.2" val="0.5"/></FUNC></ANIMATION>
</ANIMATOR>)");
  LoadBuild(
      R"(<BUY id="sofa" defModel="wide" placed="true" draw="true" animator="effects/buy_dimmed.xml" animation="dim"/>)");
  Frame(0.02f);
  EXPECT_TRUE(Sofa()->IsDrawn());
  EXPECT_FLOAT_EQ(Sofa()->GetAnimator()->GetHandleFloat("entity.trans"), 0.5f);
}
