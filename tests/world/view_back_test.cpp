// The view frame: fading a child view in and out through "trans.h", its decorations,
// the skip button (the shipped one on its tab) and the clicks outside the view, and the
// host's switching between child views through it.

#include "game/world/view_back.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/float_math.h"
#include "engine/text/font_manager.h"
#include "game/world/effects/view_opener.h"
#include "game/world/hint_button3.h"
#include "tests/anim/localised.h"
#include "tests/support/test_support.h"
#include "tests/world/view_frame_fixture.h"
#include "ui/window_manager.h"

using world_test::FakeQuest;
using world_test::ViewFrameTest;

TEST_F(ViewFrameTest, AChildViewIsAttachedExactlyAtFullStrengthAndLeavesAtZero) {
  FakeQuest& quest = LoadWithChildren(ChildView("shelf"));
  CView* shelf = quest.GetView("shelf");
  quest.SwitchView("shelf");
  ASSERT_EQ(quest.GetChildView(), shelf);
  EXPECT_EQ(ViewBack().GetParent(), &quest);
  EXPECT_EQ(quest.GetCurrentView(), &Room());  // the base view stays under the frame

  Frame(0.05f);
  EXPECT_LT(FrameValue("trans.h"), 1.0f);
  EXPECT_FALSE(ViewBack().IsAttached());
  EXPECT_EQ(shelf->GetParent(), nullptr);
  Frame(0.05f);
  Frame(0.05f);
  EXPECT_EQ(FrameValue("trans.h"), 1.0f);
  EXPECT_TRUE(ViewBack().IsAttached());
  EXPECT_EQ(shelf->GetParent(), &ViewBack());
  EXPECT_EQ(FrameValue("x_ramka.trans"), 1.0f);
  // Centred on "pos.h".
  const TVec2 centre = ViewBack().GetFrameAnimator().GetHandleVector("pos.h");
  EXPECT_EQ(shelf->GetRect().left, TruncToInt(centre.x - 400.0f));
  EXPECT_EQ(shelf->GetRect().top, TruncToInt(centre.y - 300.0f));
  Frame(0.05f);
  EXPECT_EQ(Marker("open"), "x");  // once

  quest.CloseView("room");  // not the child: nothing
  EXPECT_FALSE(ViewBack().IsHiding());
  quest.CloseView("shelf");
  EXPECT_EQ(Marker("close"), "x");
  EXPECT_EQ(shelf->GetParent(), nullptr);
  EXPECT_TRUE(ViewBack().IsHiding());
  Frame(0.05f);
  EXPECT_FALSE(ViewBack().IsShown());
  EXPECT_EQ(FrameValue("x_ramka.trans"), 0.0f);  // decorations first, the fade goes on
  EXPECT_GT(FrameValue("trans.h"), 0.0f);
  EXPECT_EQ(ViewBack().GetParent(), &quest);
  Frame(0.05f);
  Frame(0.05f);
  EXPECT_EQ(ViewBack().GetParent(), nullptr);
  EXPECT_EQ(quest.GetChildView(), nullptr);
  EXPECT_FALSE(ViewBack().IsHiding());
  EXPECT_EQ(Marker("close"), "x");
}

// Mends: a fade-out over within its first update left the frame stuck on screen.
TEST_F(ViewFrameTest, AFadeOutOverWithinItsFirstUpdateStillDropsTheDecorationsAndLeaves) {
  // Before the mend the frame put the level back to 1 with nothing left to fade it, and
  // stayed on screen for good.
  FakeQuest& quest = LoadWithChildren(ChildView("shitok"));
  quest.SwitchView("shitok");
  Frame(0.2f);
  ASSERT_TRUE(ViewBack().IsAttached());
  EXPECT_EQ(FrameValue("skip_ramka.trans"), 1.0f);
  quest.CloseView("shitok");
  Frame(1.0f);
  EXPECT_EQ(FrameValue("x_ramka.trans"), 0.0f);
  EXPECT_EQ(FrameValue("skip_ramka.trans"), 0.0f);
  EXPECT_EQ(ViewBack().GetParent(), nullptr);
  EXPECT_EQ(quest.GetChildView(), nullptr);
}

TEST_F(ViewFrameTest, SkipButtonAndCaptionsGoByTheViewsName) {
  LoadWithChildren(ChildView("create_chair") + ChildView("surop") + ChildView("shelf"));
  const struct {
    const char* view;
    bool skip, captions;
  } kCases[] = {{"create_chair", true, true}, {"surop", true, false}, {"shelf", false, false}};
  for (const auto& c : kCases) {
    ViewBack().SetCaptions(quest_->GetView(c.view));
    EXPECT_EQ(ViewBack().IsSkipEnabled(), c.skip) << c.view;
    EXPECT_EQ(ViewBack().AreCaptionsShown(), c.captions) << c.view;
    if (!c.captions) {
      EXPECT_EQ(FrameValue("text_LBC.trans"), 0.0f) << c.view;
    }
  }
}

// The skip button's caption is the button's own "text" model: written by the frame at
// construction and drawn with the button, that is only while a skippable view is attached.
TEST_F(ViewFrameTest, TheSkipCaptionIsTheButtonsTextModelDrawnOnlyWithTheButton) {
  std::filesystem::create_directory_symlink(testing_support::SourceDir() / "assets" / "fonts",
                                            Assets().Root() / "assets" / "fonts");
  CreateFontManager();
  g_fontManager->LoadFonts("assets/fonts");
  WriteSkipButtonAnimation(R"(<MODEL type="text" id="text" x="545" y="83" width="96" height="40" size="20"
    align_x="center" align_y="center" red="1" green="1" blue="1" texture_id="auto"/>)");
  anim_test::Localised strings(Assets(), "button_name_skip", "Skip");
  FakeQuest& quest = LoadWithChildren(ChildView("surop") + ChildView("shelf"));
  CText* caption = ViewBack().GetTextModel();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption, ViewBack().GetSkipButton()->GetAnimator().GetModel("text"));
  EXPECT_EQ(caption->GetText(), "Skip");

  const auto captionDrawn = [&] {
    const std::vector<uint32_t> pixels = DrawInto(1024, 768, [&] { ViewBack().DrawOver(); });
    for (int y = 63; y < 103; ++y)
      for (int x = 497; x < 593; ++x)
        if (pixels[static_cast<size_t>(y) * 1024 + x] >> 24) return true;
    return false;
  };
  const struct {
    const char* view;
    float shownFor;
    bool drawn;
  } kCases[] = {{"surop", 0.05f, false}, {"surop", 0.2f, true}, {"shelf", 0.2f, false}};
  for (const auto& c : kCases) {
    quest.SwitchView(c.view);
    Frame(c.shownFor);
    EXPECT_EQ(captionDrawn(), c.drawn) << c.view << " after " << c.shownFor << " s";
    quest.CloseView(c.view);
    EXPECT_FALSE(captionDrawn()) << c.view << " closing";
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    ASSERT_EQ(quest.GetChildView(), nullptr) << c.view;
  }
  DestroyFontManager();
}

TEST_F(ViewFrameTest, ClicksOutsideTheViewCloseItOnlyForSomeViewsAndNotDuringShow) {
  LoadWithChildren(ChildView("lustra") + ChildView("shitok") + ChildView("shelf"));
  const TPoint outside(20, 700);
  const struct {
    const char* view;
    bool closes;
  } kCases[] = {{"lustra", false}, {"shitok", true}, {"shelf", true}};
  for (const auto& c : kCases) {
    quest_->SwitchView(c.view);
    ASSERT_EQ(quest_->GetChildView(), quest_->GetView(c.view)) << c.view;
    ViewBack().OnMouseDown(outside);  // "show" still plays
    EXPECT_FALSE(ViewBack().IsHiding()) << c.view;
    Frame(0.2f);
    const TRect area = quest_->GetView(c.view)->GetRect();
    ViewBack().OnMouseDown(TPoint(area.left + 5, area.top + 5));  // inside: the view's own
    EXPECT_FALSE(ViewBack().IsHiding()) << c.view;
    ViewBack().OnMouseDown(outside);
    EXPECT_EQ(ViewBack().IsHiding(), c.closes) << c.view;
    if (!c.closes) ViewBack().Hide();
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    EXPECT_EQ(quest_->GetChildView(), nullptr) << c.view;
  }
}

// The border's corner is no control of its own: a click there is a click outside the
// view, which leaves the skippable close-ups open and closes the others.
TEST_F(ViewFrameTest, AClickOnTheBordersCornerIsAClickOutsideTheView) {
  WriteFrameAnimation(true);
  LoadWithChildren(ChildView("lustra") + ChildView("shelf"));
  // Where a close cross sits in the border's top-right corner.
  const TPoint corner(512 + 860 / 2 - 54, 44);
  for (const auto& [view, closes] : {std::pair<const char*, bool>{"lustra", false}, {"shelf", true}}) {
    quest_->SwitchView(view);
    Frame(0.2f);
    ASSERT_TRUE(ViewBack().IsAttached()) << view;
    ViewBack().OnMouseDown(corner);
    EXPECT_EQ(ViewBack().IsHiding(), closes) << view;
    if (!closes) ViewBack().Hide();
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    EXPECT_EQ(quest_->GetChildView(), nullptr) << view;
  }
}

TEST_F(ViewFrameTest, SkipCallsOnSkipWithAnEmptyHandAndWaitsForAConstructViewToAppear) {
  FakeQuest& quest = LoadWithChildren(ChildView("create_chair", "CONSTRUCT", "done=\"true\""));
  quest.SwitchView("create_chair");
  CHintButton3& skip = *ViewBack().GetSkipButton();
  EXPECT_TRUE(skip.IsLocked());  // a construct view: until the frame has fully appeared
  const TPoint onSkip(450, 60);
  Frame(0.2f);
  ASSERT_TRUE(ViewBack().IsAttached());
  EXPECT_FALSE(skip.IsLocked());
  EXPECT_EQ(Marker("open"), "x");

  auto* cup = new CEntity("cup", *Room().GetBackground(), &Room());
  quest.TakeIntoHand(cup);
  ViewBack().OnMouseDown(onSkip);
  ViewBack().OnMouseUp(onSkip);
  EXPECT_EQ(Marker("skip"), "");  // not with an item in the hand
  quest.DeleteHeldEntity();
  ViewBack().OnMouseDown(onSkip);
  ViewBack().OnMouseUp(onSkip);
  EXPECT_EQ(Marker("skip"), "x");
}

TEST_F(ViewFrameTest, AnotherChildViewWaitsForTheFrameToCloseTheFirst) {
  FakeQuest& quest = LoadWithChildren(ChildView("shelf") + ChildView("box_view"));
  quest.SwitchView("shelf");
  Frame(0.2f);
  quest.SwitchView("box_view");
  EXPECT_TRUE(ViewBack().IsHiding());
  EXPECT_TRUE(CViewOpener::IsPending());
  quest.SwitchView("room");  // a base view switches at once and keeps the frame on top
  EXPECT_EQ(quest.Children().back(), &ViewBack());
  quest.SwitchView("shelf");  // one opener at most
  EXPECT_EQ(quest.Effects().Size(), 1u);
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_EQ(quest.GetChildView(), quest.GetView("box_view"));
  EXPECT_FALSE(CViewOpener::IsPending());
  EXPECT_EQ(ViewBack().GetParent(), &quest);
}

// A child view that does not open (it is open already, or a dialog covers the quest)
// still brings the quest's panel back over the scene.
TEST_F(ViewFrameTest, AChildViewThatDoesNotOpenStillBringsThePanelToTheFront) {
  FakeQuest& quest = LoadWithChildren(ChildView("shelf"));
  auto* panel = new TWindow;  // the quest's children go with it
  quest.AddChild(panel);
  quest.SetQuestPanel(panel, nullptr);
  quest.SwitchView("shelf");
  ASSERT_EQ(quest.GetChildView(), quest.GetView("shelf"));
  quest.AddChild(new TWindow);  // something over the panel
  quest.SwitchView("shelf");    // the same child again
  EXPECT_EQ(quest.Children().back(), panel);

  quest.AddChild(new TWindow);
  InitWindows();
  OpenWindow(new TWindow);  // a dialog over the quest
  quest.SwitchView("shelf");
  EXPECT_EQ(quest.Children().back(), panel);
  ShutdownWindows();
}

TEST_F(ViewFrameTest, TheSkipButtonIsPressedOnItsFaceAndNotOnItsCaption) {
  WriteSkipButtonAnimation(R"(<MODEL type="text" id="text" x="550" y="62" width="96" height="40" size="20"
    texture_id="auto"/>)");
  FakeQuest& quest = LoadWithChildren(ChildView("create_chair", "CONSTRUCT", "done=\"true\""));
  quest.SwitchView("create_chair");
  Frame(0.2f);
  ASSERT_TRUE(ViewBack().IsAttached());
  CHintButton3& skip = *ViewBack().GetSkipButton();
  ASSERT_FALSE(skip.IsLocked());
  const TPoint onCaption(550, 62);
  ASSERT_FALSE(skip.HitTest(onCaption));
  ViewBack().OnMouseDown(onCaption);
  ViewBack().OnMouseUp(onCaption);
  EXPECT_EQ(Marker("skip"), "");
  const TPoint onFace(450, 60);
  ViewBack().OnMouseDown(onFace);
  ViewBack().OnMouseUp(onFace);
  EXPECT_EQ(Marker("skip"), "x");
}

// The frame and skip button files as shipped, in place of the fixture's.
static void UseShippedSkipButton(anim_test::AssetFolder& assets) {
  const std::filesystem::path shipped = testing_support::SourceDir() / "assets";
  for (const char* file :
       {"effects/view_back.xml", "effects/hint_button_q_skip.xml", "buttons/hint.png", "effects/skip_plate.png"})
    assets.Write(std::string("assets/") + file, testing_support::ReadFile(shipped / file));
}

// The plate looks like one button: a click on any of its drawn pixels is the button's.
TEST_F(ViewFrameTest, EveryDrawnPixelOfTheShippedSkipPlateIsPartOfTheButton) {
  UseShippedSkipButton(Assets());
  FakeQuest& quest = LoadWithChildren(ChildView("shelf"));
  CHintButton3& skip = *ViewBack().GetSkipButton();
  TSafePointer<TTexture*> plate = quest.GetPool()->GetTexture("effects/skip_plate");
  ASSERT_FALSE(plate.IsNull());
  const int left = 513 - plate->GetWidth() / 2, top = 62 - plate->GetHeight() / 2;
  int missed = 0;
  for (int y = 0; y < plate->GetHeight(); ++y)
    for (int x = y < 2 ? 2 : 0; x < plate->GetWidth(); ++x)  // (0..1, 0..1) would read as fractions
      if (plate->IsOpaqueAt(static_cast<float>(x), static_cast<float>(y)) && !skip.HitTest(TPoint(left + x, top + y)) &&
          ++missed <= 4)
        ADD_FAILURE() << "a click on the plate at " << left + x << ", " << top + y << " misses the button";
  EXPECT_EQ(missed, 0);
}

TEST_F(ViewFrameTest, TheShippedSkipButtonStandsAtItsCornerWithFaceAndCaptionOnTheTab) {
  UseShippedSkipButton(Assets());
  FakeQuest& quest = LoadWithChildren(ChildView("shelf"));
  CHintButton3& skip = *ViewBack().GetSkipButton();
  EXPECT_EQ(skip.GetPos().x, 430.0f);
  EXPECT_EQ(skip.GetPos().y, 43.0f);

  // The caption sits under the face, both centred on the button, and the plate (centred
  // at 513, 62) is opaque under the corners of both.
  CAnimator& button = skip.GetAnimator();
  const TVec2 face = button.GetHandleVector("button.pos");
  ASSERT_NE(ViewBack().GetTextModel(), nullptr);  // the caption is the button's own
  const TVec2 caption = button.GetHandleVector("text.pos");
  EXPECT_EQ(face.x, caption.x);
  EXPECT_LT(face.y, caption.y);
  TSafePointer<TTexture*> plate = quest.GetPool()->GetTexture("effects/skip_plate");
  ASSERT_FALSE(plate.IsNull());
  const float plateLeft = 513.0f - static_cast<float>(plate->GetWidth()) * 0.5f;
  const float plateTop = 62.0f - static_cast<float>(plate->GetHeight()) * 0.5f;
  const float faceHalf = skip.GetSize().x * 0.55f * 0.5f;
  struct Box {
    const char* what;
    TVec2 centre;
    float halfWidth, halfHeight;
  } boxes[] = {{"face", face, faceHalf, faceHalf}, {"caption", caption, 30.0f, 10.0f}};
  for (const Box& box : boxes) {
    for (float dx : {-box.halfWidth, box.halfWidth})
      for (float dy : {-box.halfHeight, box.halfHeight})
        EXPECT_TRUE(plate->IsOpaqueAt(box.centre.x + dx - plateLeft, box.centre.y + dy - plateTop))
            << box.what << " corner " << dx << ", " << dy;
  }
}
