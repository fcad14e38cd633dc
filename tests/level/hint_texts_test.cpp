// The day's shared text models: one per id and kind, kept across days.

#include <gtest/gtest.h>

#include "anim/models/text_model.h"
#include "game/level/game.h"
#include "tests/anim/localised.h"
#include "tests/anim/readback_fixture.h"

namespace {

TEST(HintTexts, OneModelPerIdAndKindWithTheKindsStyle) {
  anim_test::AssetFolder assets;
  anim_test::Localised strings(assets, "cheese", "Cheese");
  CGame game;
  CText* hint = game.SetHintText("cheese", "hint");
  CText* item = game.SetHintText("cheese", "item");
  ASSERT_TRUE(hint && item);
  EXPECT_NE(hint, item);
  EXPECT_EQ(game.SetHintText("cheese", "hint"), hint);
  EXPECT_EQ(game.SetHintText("cheese", "order"), item);  // every other kind shares one cache
  EXPECT_EQ(hint->GetText(), "Cheese");

  struct Case {
    CText* model;
    int size, width, height;
    uint32_t colour;
  } cases[] = {{hint, 22, 250, 48, 0xFF00315Eu}, {item, 20, 170, 40, 0xFF000000u}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.model->Style().size, c.size);
    EXPECT_EQ(c.model->Style().boxWidth, c.width);
    EXPECT_EQ(c.model->Style().boxHeight, c.height);
    EXPECT_EQ(c.model->Style().colour & 0xFFFFFFu, c.colour & 0xFFFFFFu);
  }
  game.StartLevel(0, 0, 100, 3);  // a new day keeps them
  EXPECT_EQ(game.SetHintText("cheese", "hint"), hint);
}

}  // namespace
