// The demo animation file of the text, sound and camera models, as committed.

#include <gtest/gtest.h>

#include "anim/core/animator.h"
#include "anim/models/camera.h"
#include "anim/models/sound_model.h"
#include "anim/models/talk_bubble.h"
#include "anim/models/text_model.h"
#include "engine/assets/image_file.h"
#include "tests/anim/font_fixture.h"

namespace {

class DemoTalk : public anim_test::FontReadbackTest {
 protected:
  void SetUp() override {
    FontReadbackTest::SetUp();
    if (IsSkipped()) return;
    for (const char* folder : {"effects", "bubbles", "sounds"}) LinkAssets(folder);
  }
};

}  // namespace

TEST_F(DemoTalk, OpensTheBubbleWithASoundWhileTheCameraMoves) {
  CAnimator animator;
  animator.Load("effects/demo_talk.xml", false);
  auto* bubble = CastByTag<CTalkBubble>(animator.GetModel("bubble"));
  auto* text = CastByTag<CText>(animator.GetModel("bubble_text"));
  auto* title = CastByTag<CText>(animator.GetModel("title"));
  auto* sound = CastByTag<CSoundModel>(animator.GetModel("whoosh"));
  ASSERT_TRUE(bubble && text && title && sound);
  ASSERT_NE(CastByTag<CCamera>(animator.GetHandle("camera")), nullptr);
  EXPECT_TRUE(bubble->Texture().IsSet());
  ASSERT_NE(sound->Handle(), nullptr);
  EXPECT_EQ(text->GetText(), "Soup of the day<br>is <b>ready</b>!");
  EXPECT_EQ(text->Style().colour, 0xFF5B3A29u);
  EXPECT_EQ(title->Style().colour, 0xFFE4572Eu);
  EXPECT_EQ(title->GetText(), "gamename");  // no localisation table here: the id itself
  EXPECT_TRUE(text->Texture().IsSet());

  animator.SetAnimation("show");
  animator.Update(0);  // the sound model reads the state the start event set
  animator.Update(0.75f);
  EXPECT_TRUE(sound->Handle()->IsPlaying());
  EXPECT_EQ(bubble->size.GetValue(), TVec2(330, 100));
  EXPECT_EQ(text->trans.GetValue(), 1.0f);
  EXPECT_GT(animator.GetHandleVector("camera.pos").x, 512.0f);
  EXPECT_GT(animator.GetHandleFloat("camera.scale"), 1.0f);

  EXPECT_EQ(bubble->pos.GetValue(), TVec2(512, 384));

  // For a person to look at, once the models have taken up the values of this frame.
  animator.Update(0);
  const auto pixels = DrawInto(1024, 768, [&] { animator.Draw(); });
  TImage image;
  image.width = 1024;
  image.height = 768;
  image.hasAlpha = true;
  for (uint32_t p : pixels) {
    image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                         static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
  }
  WritePngFile((testing_support::BuildDir() / "demo_talk.png").string(), image);
}
