#include "ui/switch/window_switcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/core/animation.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/app/input_event.h"
#include "tests/support/test_support.h"
#include "tests/ui/switch_fixture.h"
#include "ui/window_manager.h"

using testing_support::LogCapture;

namespace {

bool Listed(TWindow* window) {
  const auto& listed = TopLevelWindows();
  return std::find(listed.begin(), listed.end(), window) != listed.end();
}

// A screen that counts its updates and records what the world looked like when it was
// activated.
class Screen : public TWindow {
 public:
  void Update(float dt) override {
    if (dt > 0.0f) ++updates;
  }
  bool OnMouseDown(const TPoint&) override {
    ++downs;
    return true;
  }
  int updates = 0, downs = 0;
  bool activated = false, listedWhenActivated = false, switchingWhenActivated = true;
  int updatesWhenActivated = -1;
};

void ActivateSwitchTarget(Screen* screen) {
  screen->activated = true;
  screen->listedWhenActivated = Listed(screen);
  screen->switchingWhenActivated = GetSwitchingFlag();
  screen->updatesWhenActivated = screen->updates;
}

using TSwitch = CWindowSwitcher<Screen, Screen>;

// "start" and "end" run 0.5 s each on a plain float.
std::string PhaseFile(bool withStart, bool withEnd) {
  std::string text = "<ANIMATOR><MODEL type=\"float\" id=\"t\"/>";
  for (const char* name : {"start", "end"}) {
    if ((name[0] == 's' && !withStart) || (name[0] == 'e' && !withEnd)) continue;
    text += std::string("<ANIMATION name=\"") + name +
            "\" active_func=\"f\"><FUNC type=\"1d\" name=\"f\" handle=\"t\">"
            "<POINT t=\"0\" val=\"0\"/><POINT t=\"0.5\" val=\"1\"/></FUNC></ANIMATION>";
  }
  return text + "</ANIMATOR>";
}

class Switches : public switch_fixture::SwitchTest {
 protected:
  void SetUp() override { StartWith({}); }
};

TInputEvent Press(int x, int y) {
  TInputEvent event;
  event.type = TInputEvent::LeftDown;
  event.x = x;
  event.y = y;
  return event;
}

}  // namespace

TEST_F(Switches, PhasesRunInOrderAndTheTargetComesInAfterTheEnd) {
  tree_.Write("assets/effects/switcher.xml", PhaseFile(true, true));
  auto* source = new Screen;
  auto* target = new Screen;
  OpenWindow(source);
  auto* window = new TSwitch(source, target);
  TSafePointer<TWindow*> watch(window);

  // The source is out of the tree and the list (handed back), the switch on top.
  EXPECT_TRUE(GetSwitchingFlag());
  EXPECT_FALSE(Listed(source));
  EXPECT_EQ(source->GetParent(), nullptr);
  EXPECT_EQ(GetTopWindow(), window);
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
  EXPECT_EQ(window->GetTexture()->GetWidth(), 1024);
  EXPECT_EQ(window->GetTexture()->GetHeight(), 768);

  // Clicks anywhere are the switch's.
  EXPECT_TRUE(DispatchInput(Press(500, 400), GetWindowManager()));
  EXPECT_EQ(source->downs, 0);

  GetWindowManager()->Update(0.3f);
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
  GetWindowManager()->Update(0.3f);  // "start" over: the target's picture and "end"
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "end");
  EXPECT_TRUE(GetSwitchingFlag());
  EXPECT_FALSE(Listed(target));
  GetWindowManager()->Update(0.3f);
  EXPECT_TRUE(GetSwitchingFlag());
  EXPECT_FALSE(target->activated);

  GetWindowManager()->Update(0.3f);  // "end" over
  EXPECT_TRUE(target->activated);
  EXPECT_TRUE(target->listedWhenActivated);
  EXPECT_FALSE(target->switchingWhenActivated);
  EXPECT_FALSE(GetSwitchingFlag());
  EXPECT_FALSE(Listed(window));
  EXPECT_EQ(target->updates, 0);  // not in the frame of its activation
  EXPECT_TRUE(watch.IsSet());     // deleted at the next update

  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(watch.IsNull());
  EXPECT_EQ(target->updates, 1);
  EXPECT_EQ(source->updates, 0);  // never updated since the switch began
  delete source;
}

// The switch files place the picture over the whole screen, turning about its middle:
// the switch gives "all" only the texture.
TEST_F(Switches, ThePictureLiesOverTheWholeScreen) {
  tree_.Write("assets/effects/switcher.xml",
              testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/switcher.xml"));
  auto* source = new Screen;
  OpenWindow(source);
  Screen target;
  auto* window = new TSwitch(source, &target);
  GetWindowManager()->Update(0.0f);
  auto* all = CastByTag<CSpriteAnimModel>(window->GetAnimator().GetModel("all"));
  ASSERT_TRUE(all && all->sprite);
  const std::vector<TVertex>& corners = all->sprite->BufferVertices();
  ASSERT_GE(corners.size(), 4u);
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const TVertex& v : corners) {
    left = std::min(left, v.x);
    top = std::min(top, v.y);
    right = std::max(right, v.x);
    bottom = std::max(bottom, v.y);
  }
  EXPECT_FLOAT_EQ(left, 0.0f);
  EXPECT_FLOAT_EQ(top, 0.0f);
  EXPECT_FLOAT_EQ(right, 1024.0f);
  EXPECT_FLOAT_EQ(bottom, 768.0f);
  CloseWindow(window);
  GetWindowManager()->Update(0.0f);
  delete source;
}

// "end" is made current when "start" is over, and runs from the next update: the frame
// drawn between them still shows the values "start" left.
TEST_F(Switches, EndIsMadeCurrentWithoutBeingRun) {
  tree_.Write("assets/effects/switcher.xml", PhaseFile(true, true));
  auto* source = new Screen;
  OpenWindow(source);
  auto* window = new TSwitch(source, new Screen);
  GetWindowManager()->Update(0.6f);
  ASSERT_EQ(window->GetAnimator().GetCurrentAnimationName(), "end");
  EXPECT_FLOAT_EQ(window->GetAnimator().GetHandleFloat("t"), 1.0f);
  GetWindowManager()->Update(0.25f);
  EXPECT_FLOAT_EQ(window->GetAnimator().GetHandleFloat("t"), 0.5f);
  for (int i = 0; i < 10 && GetSwitchingFlag(); ++i) GetWindowManager()->Update(0.3f);
  EXPECT_FALSE(GetSwitchingFlag());
  delete source;
}

// Each case in a fresh asset tree: the animation file is cached by name.
struct MissingCase {
  bool withStart, withEnd;
  int updatesToFinish;  // of 0.3 s each
};
class MissingPhase : public Switches, public ::testing::WithParamInterface<MissingCase> {};

// Mends: a switch whose phase animation was missing hung, and the game could not be quit.
TEST_P(MissingPhase, EndsThatPhaseAtOnce) {
  const MissingCase c = GetParam();
  tree_.Write("assets/effects/switcher.xml", PhaseFile(c.withStart, c.withEnd));
  auto* source = new Screen;
  auto* target = new Screen;
  OpenWindow(source);
  LogCapture log;
  new TSwitch(source, target);
  int updates = 0;
  while (GetSwitchingFlag() && updates < 10) {
    GetWindowManager()->Update(0.3f);
    ++updates;
  }
  EXPECT_EQ(updates, c.updatesToFinish);
  EXPECT_TRUE(target->activated);
  EXPECT_TRUE(log.Contains("has no animation"));
  delete source;
}

INSTANTIATE_TEST_SUITE_P(Switches, MissingPhase,
                         ::testing::Values(MissingCase{false, true, 3}, MissingCase{true, false, 2},
                                           MissingCase{false, false, 1}));

TEST(SwitchZoom, FactorAndEndPosition) {
  struct Case {
    TZoomRect rect;
    float factor;
    TVec2 end;
  } cases[] = {
      {{100, 200, 400, 300}, 2.56f, {1054.72f, 471.04f}},  // wider than tall: 1024 / w
      {{0, 0, 100, 384}, 2.0f, {1436.0f, 768.0f}},         // taller than wide: 768 / h
  };
  for (const Case& c : cases) {
    const float g = SwitchZoomFactor(c.rect);
    EXPECT_FLOAT_EQ(g, c.factor);
    const TVec2 end = SwitchZoomEnd(c.rect, g);
    EXPECT_NEAR(end.x, c.end.x, 1e-3);
    EXPECT_NEAR(end.y, c.end.y, 1e-3);
  }
}
