/*
 * Steps a strip of frames through play-once, loop and pause and checks two results side by side:
 * the number held in curr_frame and the rectangle the sprite shows. The two can differ, because a
 * number outside the list may be kept while the sprite stays on its earlier rectangle. The
 * stepping tests fill a model by hand through Strip, set state and sometimes curr_frame, then call
 * Update with chosen times. The last test loads a frame list from XML instead and follows it
 * through to texture, frames and size.
 */
#include <gtest/gtest.h>

#include "anim/models/sprite_animated_model.h"
#include "tests/anim/sprite_fixtures.h"

using sprite_test::Edges;

namespace {

// A model with n frames 10 texels wide, without a texture (stepping needs none).
struct Strip {
  explicit Strip(int n) : model(&animator, "walk") {
    // The braces give left, right, top, bottom, so frame 2 is {20, 30, 0, 8}. Its left edge is ten
    // times its index, which lets ShownLeft tell which frame is on show.
    for (int i = 0; i < n; ++i) model.frames.push_back({i * 10, i * 10 + 10, 0, 8});
  }
  // The handle holds a float, and the cast is defined only for values an int can hold. The -1e12
  // case below therefore compares the float itself.
  int Frame() const { return static_cast<int>(model.curr_frame.GetValue()); }
  int ShownLeft() const { return model.sprite->GetSourceRect().left; }

  // Declared before the model, whose constructor takes its address: members are built in this
  // order and destroyed in reverse.
  CAnimator animator;
  CSpriteAnimatedModel model;
};

}  // namespace

TEST(SpriteAnimatedModel, PlayOnceStepsOneFramePerTenthAndStopsOnePastTheLast) {
  Strip s(3);
  s.model.state.SetValue(CSpriteAnimatedModel::kPlayOnce);
  std::vector<int> frames, shown;
  for (int i = 0; i < 6; ++i) {
    s.model.Update(0.1f);
    frames.push_back(s.Frame());
    shown.push_back(s.ShownLeft());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 3, 3}));
  EXPECT_EQ(shown, (std::vector<int>{10, 20, 20, 20, 20, 20}));  // the last frame stays shown
  EXPECT_FALSE(s.model.running);
  // Going back to frame 0 plays it again.
  s.model.curr_frame.SetValue(0);
  s.model.Update(0.1f);
  EXPECT_EQ(s.Frame(), 1);
}

TEST(SpriteAnimatedModel, AtSixtyHertzAStepComesEveryThirdUpdate) {
  Strip s(10);
  s.model.state.SetValue(CSpriteAnimatedModel::kLoop);
  std::vector<int> frames;
  for (int i = 0; i < 9; ++i) {
    // Three updates add up to 0.05 s, and the step lands on the third, sixth and ninth. An update
    // of 0.1 s in the other tests still moves one frame, not two.
    s.model.Update(1.0f / 60.0f);
    frames.push_back(s.Frame());
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
}

TEST(SpriteAnimatedModel, LoopWrapsAndPlayOnceWaitsForFrameZero) {
  Strip loop(2);
  loop.model.state.SetValue(CSpriteAnimatedModel::kLoop);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    loop.model.Update(0.1f);
    frames.push_back(loop.Frame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 0}));

  Strip fresh(5);
  fresh.model.curr_frame.SetValue(2);
  fresh.model.state.SetValue(CSpriteAnimatedModel::kPlayOnce);
  fresh.model.Update(0.1f);
  fresh.model.Update(0.1f);
  EXPECT_EQ(fresh.Frame(), 2);  // frame 0 was never seen
  fresh.model.curr_frame.SetValue(0);
  fresh.model.Update(0.1f);
  fresh.model.curr_frame.SetValue(3);
  fresh.model.Update(0.1f);
  EXPECT_EQ(fresh.Frame(), 4);  // once seen, later runs advance from anywhere
  // ... a frame before the first included, while one no int can hold stays past the end.
  fresh.model.curr_frame.SetValue(-2);
  std::vector<int> climb;
  for (int i = 0; i < 3; ++i) {
    fresh.model.Update(0.1f);
    climb.push_back(fresh.Frame());
  }
  EXPECT_EQ(climb, (std::vector<int>{-1, 0, 1}));
  fresh.model.curr_frame.SetValue(-1e12f);
  fresh.model.Update(0.1f);
  EXPECT_EQ(fresh.model.curr_frame.GetValue(), -1e12f);

  Strip paused(3);
  paused.model.state.SetValue(CSpriteAnimatedModel::kLoop);
  paused.model.Update(0.1f);
  paused.model.state.SetValue(CSpriteAnimatedModel::kPause);
  paused.model.Update(0.1f);
  EXPECT_EQ(paused.Frame(), 1);
  EXPECT_EQ(paused.ShownLeft(), 10);
}

TEST(SpriteAnimatedModel, FrameNumbersOutsideTheListAreNeverRead) {
  for (int state : {CSpriteAnimatedModel::kPlayOnce, CSpriteAnimatedModel::kLoop, CSpriteAnimatedModel::kPause}) {
    Strip s(3);
    // A left edge of 1 belongs to no frame of the strip (0, 10, 20), so finding it afterwards
    // shows that no frame was put on the sprite.
    s.model.SetSourceRect(1, 2, 3, 4);
    s.model.state.SetValue(static_cast<float>(state));
    s.model.curr_frame.SetValue(-1);
    s.model.Update(0.1f);
    // Once the loop has gone from -1 to 0, another 0.01 s is too short for a step, so frame 0 is
    // still current at the checks.
    s.model.Update(0.01f);
    if (state == CSpriteAnimatedModel::kLoop) {
      EXPECT_EQ(s.Frame(), 0);
      EXPECT_EQ(s.ShownLeft(), 0);
    } else {
      EXPECT_EQ(s.Frame(), -1) << state;
      EXPECT_EQ(s.ShownLeft(), 1) << state;  // untouched
    }
  }
  Strip empty(0);
  empty.model.SetSourceRect(1, 2, 3, 4);
  empty.model.state.SetValue(CSpriteAnimatedModel::kLoop);
  empty.model.Update(0.1f);
  EXPECT_EQ(empty.ShownLeft(), 1);

  Strip one(1);
  one.model.frames[0] = {10, 30, 5, 25};
  EXPECT_EQ(Edges(one.model.GetFrame(0)), (std::array<int32_t, 4>{10, 5, 30, 25}));
  EXPECT_EQ(Edges(one.model.GetFrame(1)), (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Edges(one.model.GetFrame(-1)), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST(SpriteAnimatedModel, FrameListsNameTheirTextureBesideThemselves) {
  EXPECT_EQ(FrameListTextureName("anim/process.xml", "proc"), "anim/proc");
  EXPECT_EQ(FrameListTextureName("process.xml", "proc"), "proc");
  EXPECT_EQ(FrameListTextureName("a/b/c.xml", "d"), "a/b/d");

  sprite_test::SpriteAssets assets;
  sprite_test::Picture(assets, "anim/walk", 40, 8);
  // Both sequences feed one list, giving 2 + 1 frames, and the unknown element between them is
  // skipped. The x of 20.7 is cut to 20, so that frame runs from 20 to 40. Of the two img names
  // the later one remains.
  assets.Write("assets/anim/walk.xml", R"(<sequence>
    <img savedname="nothing"/><img savedname="walk"/>
    <framelist><frame x="0" y="0" w="20" h="8"/><other/><frame x="20.7" y="0" w="20" h="8"/></framelist>
  </sequence><sequence><framelist><frame x="1" y="2" w="3" h="4"/></framelist></sequence>)");
  auto animator = sprite_test::LoadAnimation(assets, "a.xml", R"(<ANIMATOR>
    <MODEL type="sprite_anim" id="w" anim="anim/walk.xml" x="5"/></ANIMATOR>)");
  auto* w = sprite_test::ModelOf<CSpriteAnimatedModel>(*animator, "w");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->frames.size(), 3u);
  EXPECT_EQ(w->frames[1].left, 20);
  EXPECT_EQ(w->frames[1].right, 40);
  EXPECT_EQ(w->savedname, "walk");
  EXPECT_EQ(w->state.GetValue(), 1.0f);
  EXPECT_EQ(w->sprite->GetFilterMode(), 1);
  EXPECT_EQ(w->GetWidth(), 20);  // the texture was set and frame 0 shown
  EXPECT_EQ(w->pos.GetValue().x, 5.0f);

  // A missing list: no frames, the texture stays.
  w->LoadFrames("anim/none.xml");
  EXPECT_TRUE(w->frames.empty());
  EXPECT_TRUE(w->sprite->GetTexture().IsSet());
}
