// The window layer's demo animation files carry the animations and handles the code
// asks for.

#include <gtest/gtest.h>

#include <string>

#include "anim/core/animator.h"
#include "engine/assets/asset_manager.h"
#include "engine/app/input_event.h"
#include "tests/support/test_support.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

class DemoContent : public ::testing::Test {
 protected:
  // The working folder must be the source folder before the asset manager is made and files are
  // loaded by relative names. It belongs to the whole process, so the old one is kept for later
  // tests.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(testing_support::SourceDir());
    CreateAssetManager();
  }
  void TearDown() override {
    // The manager goes first, while the folder it worked in is still current.
    ShutdownAssetManager();
    std::filesystem::current_path(previous_);
  }
  std::filesystem::path previous_;
};

}  // namespace

TEST_F(DemoContent, AnimationFilesHoldWhatTheWindowsPlay) {
  const struct {
    const char* file;
    std::vector<std::string> animations;
  } files[] = {
      {"effects/fade.xml", {"show", "hide"}},
      {"effects/window_menu.xml", {"show", "hide"}},
      {"effects/hint_button.xml",
       {"idle", "on_mouse_move", "on_mouse_down", "on_mouse_up", "show", "hint", "flash", "down_hint"}},
      {"cursor/default.xml", {"default"}},     {"cursor/six.xml", {"default"}},
      {"cursor/lupa.xml", {"default"}},        {"cursor/hand.xml", {"default"}},
      {"cursor/arrow_up.xml", {"default"}},    {"cursor/arrow_down.xml", {"default"}},
      {"cursor/arrow_left.xml", {"default"}},  {"cursor/arrow_right.xml", {"default"}},
  };
  // A fresh animator for each file keeps animations of an earlier file from hiding a missing one.
  for (const auto& entry : files) {
    SCOPED_TRACE(entry.file);
    CAnimator animator;
    animator.Load(entry.file, false);
    for (const std::string& name : entry.animations) EXPECT_NE(animator.GetAnimation(name), nullptr) << name;
  }
  CAnimator button;
  button.Load("effects/hint_button.xml", false);
  EXPECT_NE(AsVectorHandle(button.GetHandle("pos.h")), nullptr);
  // Zero is the state in which the hint button accepts a press, so the file must start there.
  EXPECT_EQ(button.GetHandleFloat("state"), 0.0f);  // ready
}

TEST_F(DemoContent, CursorPictureHangsFromTheMousePoint) {
  InitWindows();
  // The cursor is loaded under a name first, and SetCursor then picks it by that name.
  LoadCursor("cursor/hand.xml", "hand");
  SetCursor("hand");
  TInputEvent move;
  move.type = TInputEvent::MouseMove;
  move.x = 100;
  move.y = 200;
  // Half of 32 is 16, so a pointer at (100, 200) puts the centre at (116, 216).
  DispatchInput(move, GetWindowManager());
  // The 32 × 32 picture's centre sits half its size right of and below the point.
  ASSERT_NE(GetCursorAnimator(), nullptr);
  EXPECT_EQ(GetCursorAnimator()->GetHandleVector("cursor.pos"), TVec2(116, 216));
  // The windows close here, inside the test, because TearDown shuts the asset manager down
  // afterwards.
  ShutdownWindows();
}
