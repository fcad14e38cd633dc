/*
 * Checks how a switch between locations turns a map rectangle into a zoom. The window opens over a
 * detached map with no animation running; SetZoomRect then sets the end keys of "start" and plays
 * it, and window manager updates carry it on until the switching flag drops.
 */
#include "game/screens/map/loc_switcher.h"

#include <gtest/gtest.h>

#include "anim/core/animation.h"
#include "tests/ui/switch_fixture.h"
#include "ui/window_manager.h"

namespace {

class LocSwitch : public switch_fixture::SwitchTest {
 protected:
  void SetUp() override { StartWith({"effects/loc_switcher.xml"}); }
};

}  // namespace

TEST_F(LocSwitch, ZoomRectRewritesTheStartKeysAndStarts) {
  struct Case {
    float x, y, w, h;
    float scale;
    // Screen centre plus scale times the offset from the rectangle's centre to it. The first
    // rectangle is centred on (300, 350), so x = 512 + 212 * 2.56 and y = 384 + 34 * 2.56.
    TVec2 end;
  } cases[] = {
      {100, 200, 400, 300, 2.56f, {1054.72f, 471.04f}},
      {100, 200, 0, 300, 2.56f, {1566.72f, 471.04f}},  // a line still zooms: 768 / 300
      {100, 200, 400, 0, 2.56f, {1054.72f, 855.04f}},  // 1024 / 400
      {300, 100, 0, 0, 1.0f, {512, 384}},              // no size: no zoom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    auto* map = new CGameMap;
    OpenWindow(map);
    auto* window = new CLocSwitcher(map, new CQuest);
    // Opened over the suspended map, waiting for its rectangle.
    EXPECT_EQ(GetTopWindow(), window);
    EXPECT_EQ(map->GetParent(), nullptr);
    EXPECT_TRUE(GetSwitchingFlag());
    EXPECT_EQ(window->GetAnimator().GetCurrentAnimation(), nullptr);

    window->SetZoomRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
    CAnimator::CAnim* start = window->GetAnimator().GetAnimation("start");
    const auto& scale = CastByTag<CAnimFunction1D>(start->GetFunction("scale"))->spline.Keys();
    const auto& pos = CastByTag<CAnimFunction2D>(start->GetFunction("pos"))->spline.Keys();
    EXPECT_FLOAT_EQ(scale.front().val, 1.0f);
    EXPECT_FLOAT_EQ(scale.back().val, c.scale);
    EXPECT_EQ(pos.front().val, TVec2(512, 384));
    EXPECT_NEAR(pos.back().val.x, c.end.x, 1e-3);
    EXPECT_NEAR(pos.back().val.y, c.end.y, 1e-3);
    EXPECT_FLOAT_EQ(scale.back().t, 0.9f);  // key times are the file's

    // Bounded at 100 steps of 0.1 s, so a switch that never ends fails the next check instead of
    // hanging.
    for (int i = 0; i < 100 && GetSwitchingFlag(); ++i) GetWindowManager()->Update(0.1f);
    EXPECT_FALSE(GetSwitchingFlag());
    CloseWindow(map);
  }
}
