/*
 * Builds images from an atlas page and checks how they hand picture and place to sprite models.
 * ApplyTo fills a model that the caller owns, while MakePic builds an animator holding a model
 * "pic" and keeps it in the image. The two round the centre differently, and a copy gets a pic of
 * its own.
 */
#include <gtest/gtest.h>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture_pool.h"
#include "tests/anim/sprite_fixtures.h"

using sprite_test::Edges;

TEST(BatchImagePic, ImagesGiveSpriteModelsTheirPictureAndPlace) {
  sprite_test::SpriteAssets assets;
  assets.Write("assets/locs/batch.xml", R"(<BATCH name="page"><ITEM id="door" left="20" top="30" right="25" bottom="41"/></BATCH>)");
  sprite_test::Picture(assets, "locs/page", 64, 64);
  TBatch* atlas = GetAssetManager()->GetBatch("locs/");
  ASSERT_NE(atlas, nullptr);

  TBatchImage image(atlas, "door#2", 10, 7, 0, 0);
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 11);
  CAnimator animator;
  CSpriteAnimModel model(&animator, "m");
  image.ApplyTo(model);
  // The corner (10, 7) plus half of 5 x 11 in whole numbers: 10 + 2 and 7 + 5.
  EXPECT_EQ(model.pos.GetValue(), TVec2(12, 12));  // halves rounded toward zero
  EXPECT_EQ(model.GetWidth(), 5);
  EXPECT_EQ(Edges(model.sprite->GetSourceRect()), (std::array<int32_t, 4>{20, 30, 25, 41}));

  CAnimator* pic = image.MakePic();
  ASSERT_NE(pic, nullptr);
  ASSERT_NE(image.pic, nullptr);
  EXPECT_EQ(pic->GetTexturePool(), atlas->pool);
  auto* picModel = sprite_test::ModelOf(*pic, "pic");
  ASSERT_NE(picModel, nullptr);
  // The same corner without rounding: 10 + 2.5 and 7 + 5.5.
  EXPECT_EQ(picModel->pos.GetValue(), TVec2(12.5f, 12.5f));  // exact halves
  EXPECT_EQ(picModel->sprite->position.x, 12.5f);            // updated once already
  EXPECT_EQ(picModel->GetHeight(), 11);

  std::unique_ptr<TBatchImage> copy;
  image.CopyWithPic(copy);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->pic, nullptr);
  EXPECT_NE(copy->pic.get(), image.pic.get());
  EXPECT_EQ(Edges(copy->source), Edges(image.source));
  image.DrawPic();  // without a device: draws nothing, and does not fail

  // An image the atlas does not have: a pic without a texture, placed all the same.
  TBatchImage missing(atlas, "window", 0, 0, 0, 0);
  CAnimator* empty = missing.MakePic();
  EXPECT_EQ(sprite_test::ModelOf(*empty, "pic")->GetWidth(), 0);
}
