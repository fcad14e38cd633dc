/*
 * Checks how sprite models get their values and what reaches the sprite: handles found by path,
 * models made from keywords or a binary type, and loading from XML text and binary records.
 * Handles such as pos, scale and trans hold the model's state, and an update copies them to the
 * sprite, so tests that change a handle update before looking at the sprite. Width, height and the
 * pivot depend on whether a texture was found, and whether it came from an atlas.
 */
#include <gtest/gtest.h>

#include "anim/core/animation.h"
#include "anim/core/model_factory.h"
#include "anim/models/cell_sprite_model.h"
#include "engine/assets/batch.h"
#include "engine/binary/binary.h"
#include "tests/anim/sprite_fixtures.h"

using sprite_test::ModelOf;
using sprite_test::SpriteAssets;

TEST(SpriteTransformModel, HandlesAreReachedByPathWithTheirInitialValues) {
  CAnimator animator;
  auto* model = new CSpriteAnimModel(&animator, "spr");
  // Adding the model to the animator's list comes before the lookups by path. Nothing here deletes
  // the raw pointer, unlike the factory test, which holds its results in a unique_ptr.
  animator.Models().push_back(model);
  EXPECT_EQ(animator.GetHandleVector("spr.pos"), TVec2(0, 0));
  EXPECT_EQ(animator.GetHandleVector("spr.center"), TVec2(0, 0));
  EXPECT_EQ(animator.GetHandleFloat("spr.scale"), 1.0f);
  EXPECT_EQ(animator.GetHandleFloat("spr.trans"), 1.0f);
  EXPECT_EQ(animator.GetHandleFloat("spr.angle"), 0.0f);

  // Writing one component must leave the other alone: pos goes from (0, 0) to (7, 0) and scale
  // from (1, 1) to (1, 3). Scale can be read as a single float as well as a vector.
  AsFloatHandle(animator.GetHandle("spr.pos.x"))->SetValue(7);
  AsFloatHandle(animator.GetHandle("spr.scale.y"))->SetValue(3);
  EXPECT_EQ(model->pos.GetValue(), TVec2(7, 0));
  EXPECT_EQ(model->scale.GetVector(), TVec2(1, 3));
  EXPECT_TRUE(model->IsKindOf(CSpriteTransformModel::ClassTag()));
  EXPECT_EQ(model->GetWidth(), 0);  // no texture
}

TEST(SpriteTransformModel, FactoryKeywordsAndBinaryType) {
  CAnimator animator;
  struct Case {
    std::string keyword;
    TClassTag tag;
  };
  for (const Case& c : {Case{"sprite", CSpriteAnimModel::ClassTag()}, Case{"3dsprite", CSpriteAnimModel::ClassTag()},
                        Case{"aloner", CSpriteAloner::ClassTag()}, Case{"back_sprite", CBackSpriteAnimModel::ClassTag()}}) {
    std::unique_ptr<CHandle> model(CreateModel(&animator, c.keyword, "m"));
    ASSERT_NE(model, nullptr) << c.keyword;
    EXPECT_TRUE(model->IsKindOf(c.tag)) << c.keyword;
  }
  std::unique_ptr<CHandle> sprite(CreateModel(&animator, "sprite", "m"));
  // IsKindOf also accepts base classes, so a match alone doesn't give the exact class; this rules
  // out that a plain sprite is an aloner.
  EXPECT_FALSE(sprite->IsKindOf(CSpriteAloner::ClassTag()));
  std::unique_ptr<CHandle> binary(CreateModelFromBinary(&animator, 1, "b"));
  EXPECT_NE(CastByTag<CSpriteAnimModel>(binary.get()), nullptr);
  CBackSpriteAnimModel back(&animator, "back");
  EXPECT_EQ(back.pos.GetValue(), TVec2(512, 384));
}

TEST(SpriteAnimModel, LoadAttributesAndPivotRules) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "pic", 40, 20);
  assets.Write("assets/locs/batch.xml", R"(<BATCH name="page"><ITEM id="knob" left="8" top="4" right="20" bottom="10"/></BATCH>)");
  sprite_test::Picture(assets, "locs/page", 64, 64);
  // The batch file and its page picture have to be written before the atlas is asked for. The page
  // is named relative to the folder, so "page" is locs/page.png.
  TBatch* atlas = GetAssetManager()->GetBatch("locs/");
  ASSERT_NE(atlas, nullptr);
  auto animator = sprite_test::LoadAnimation(assets, "a.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="full" texture="pic" x="10" y="20.5" scale="2" angle="0.5" trans="0.25" rend_type="add"/>
    <MODEL type="sprite" id="cx" texture="pic" cent_x="12.9"/>
    <MODEL type="sprite" id="cxy" texture="pic" cent_x="3" cent_y="4"/>
    <MODEL type="sprite" id="notex" cent_x="3" cent_y="4" y="7"/>
    <MODEL type="sprite" id="item" texture="knob"/>
    <MODEL type="sprite" id="bare"/>
  </ANIMATOR>)", atlas);

  auto* full = ModelOf(*animator, "full");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->pos.GetValue(), TVec2(10, 20.5f));
  EXPECT_EQ(full->scale.GetVector(), TVec2(2, 2));
  EXPECT_FLOAT_EQ(full->angle.GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(full->trans.GetValue(), 0.25f);
  EXPECT_EQ(full->GetWidth(), 40);
  EXPECT_EQ(full->GetHeight(), 20);
  // Loading ends with an update: the sprite already shows the handles.
  EXPECT_EQ(full->sprite->position.x, 10);
  EXPECT_FLOAT_EQ(full->sprite->GetAlpha(), 0.25f);
  // 0.25 of 255 is 63.75, which is cut to 63, not rounded to 64.
  EXPECT_EQ(full->sprite->BufferVertices()[0].colour >> 24, 63u);

  struct PivotCase {
    const char* model;
    // Tells a pivot that was set from one that was left alone, which the value can't do when it is
    // (0, 0).
    bool set;
    TVec2 pivot;
  };
  // The 12.9 is cut to 12 and the absent cent_y counts as 0. Without a texture the pivot
  // attributes have no effect, although y is still read.
  for (const PivotCase& c : {PivotCase{"cx", true, {12, 0}}, PivotCase{"cxy", true, {3, 4}},
                             PivotCase{"notex", false, {0, 0}}, PivotCase{"bare", false, {0, 0}}}) {
    auto* m = ModelOf(*animator, c.model);
    ASSERT_NE(m, nullptr) << c.model;
    EXPECT_EQ(m->center.GetValue(), c.pivot) << c.model;
    EXPECT_EQ((m->sprite->GetFlags() & TSprite::kCentreSet) != 0, c.set) << c.model;
  }
  EXPECT_EQ(ModelOf(*animator, "notex")->pos.GetValue(), TVec2(0, 7));

  auto* item = ModelOf(*animator, "item");
  // The size is the item's, 20 - 8 by 10 - 4, not that of the 64 x 64 page.
  EXPECT_EQ(item->GetWidth(), 12);
  EXPECT_EQ(item->GetHeight(), 6);
  EXPECT_EQ(item->sprite->GetSourceRect().left, 8);

  // The same name without the atlas goes to the texture pool, which finds the item
  // through the folder's atlas only when the name carries the folder.
  auto plain = sprite_test::LoadAnimation(assets, "b.xml", R"(<ANIMATOR><MODEL type="sprite" id="item" texture="knob"/></ANIMATOR>)");
  EXPECT_EQ(ModelOf(*plain, "item")->GetWidth(), 0);
}

// With the mean of the slopes -1 and 0 as the middle key's tangent, a Hermite curve sinks to about
// -0.074 a third of the way into the flat segment. Times 255 that is about -18, which wrapped into
// a byte would be 238, nearly opaque, instead of 0.
TEST(SpriteAnimModel, FadeThatOvershootsBelowZeroStaysTransparent) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "pic", 4, 4);
  auto animator = sprite_test::LoadAnimation(assets, "fade.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="s" texture="pic"/>
    <ANIMATION name="out">
      <FUNC type="1d" name="f" handle="s.trans"><POINT t="0" val="1"/><POINT t="1" val="0"/><POINT t="2" val="0"/></FUNC>
    </ANIMATION>
  </ANIMATOR>)");
  auto* s = ModelOf(*animator, "s");
  animator->SetAnimation("out");
  bool dipped = false;
  // Twenty steps of 0.1 s cover both segments. The dipped flag keeps the test from passing when no
  // negative value ever turned up.
  for (int i = 0; i < 20; ++i) {
    animator->Update(0.1f);
    animator->Update(0.0f);  // the model copies what the function wrote
    if (s->trans.GetValue() < 0.0f) {
      dipped = true;
      EXPECT_EQ(s->sprite->BufferVertices()[0].colour >> 24, 0u) << "at step " << i;
    }
  }
  EXPECT_TRUE(dipped) << "the curve should undershoot between its last two keys";
}

TEST(SpriteAnimModel, ZeroTransIsWrittenOnEveryUpdate) {
  // A grid sprite's points carry colours of their own, which a write of the alpha
  // replaces: with "trans" 0 that happens on every update, otherwise only on a change.
  CAnimator animator;
  for (float trans : {0.0f, 1.0f}) {
    CCellSpriteModel model(&animator, "c");
    model.GetCellSprite()->SetCells(1, 1);  // a grid sprite has no points until its cells are set
    model.trans.SetValue(trans);
    // Brings the sprite's alpha in line with trans first, so that the second update sees an
    // unchanged value and shows the difference between 0 and 1.
    model.Update(0);
    model.GetCellSprite()->GetPoint(0, 0)->SetColours(0x80FFFFFFu);
    model.Update(0);
    EXPECT_EQ(model.GetCellSprite()->GetPoint(0, 0)->colour, trans == 0 ? 0x00FFFFFFu : 0x80FFFFFFu) << trans;
  }
}

TEST(SpriteAnimModel, BinaryRecordFieldsAndPivotRules) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "pic", 40, 20);
  assets.Write("assets/locs/batch.xml", R"(<BATCH name="page"><ITEM id="knob" left="8" top="4" right="20" bottom="10"/></BATCH>)");
  sprite_test::Picture(assets, "locs/page", 64, 64);
  TBatch* atlas = GetAssetManager()->GetBatch("locs/");
  ASSERT_NE(atlas, nullptr);

  struct Case {
    const char* name;
    const char* texture;  // null: absent
    int centX, centY;     // -1: absent
    bool pivotSet;
    TVec2 pivot;
    int width;
  };
  // A single pivot coordinate is enough here, the other counting as 0, but neither has effect on
  // an atlas item or without a texture.
  const Case cases[] = {
      {"x_only", "pic", 3, -1, true, {3, 0}, 40},
      {"y_only", "pic", -1, 4, true, {0, 4}, 40},
      {"both", "pic", 3, 4, true, {3, 4}, 40},
      {"neither", "pic", -1, -1, false, {0, 0}, 40},
      {"item", "knob", 3, 4, false, {0, 0}, 12},  // an atlas item keeps its own pivot
      {"untextured", nullptr, 3, 4, false, {0, 0}, 0},
  };
  SBinary payload;
  // The records follow each other with no count or end mark, so a field read with the wrong size
  // would spoil the models after it as well.
  for (const Case& c : cases) {
    payload.WriteByte(1);  // model record
    payload.WriteByte(1);  // sprite
    payload.WriteString(c.name);
    // A byte of 0 announces a value and is followed by it. An absent field is the mark alone, 1
    // for texture and pivot, 2 for the four fields after x.
    if (c.texture != nullptr) {
      payload.WriteByte(0);
      payload.WriteString(c.texture);
    } else {
      payload.WriteByte(1);
    }
    payload.WriteByte(0);  // x present
    payload.WriteFloat(7.5f);
    for (int absent = 0; absent < 4; ++absent) payload.WriteByte(2);  // y, scale, angle, trans absent
    payload.WriteByte(0x5A);                                             // the skipped byte, whatever it holds
    for (int cent : {c.centX, c.centY}) {
      payload.WriteByte(cent < 0 ? 1 : 0);
      if (cent >= 0) payload.WriteI16(static_cast<int16_t>(cent));
    }
  }
  CAnimator animator;
  // Set before loading, because "knob" is looked up in the atlas while its record is read.
  animator.SetAtlas(atlas);
  // Attach gets a pointer and a length, so the bytes are kept in a named variable that outlives
  // the load.
  const auto bytes = payload.CopyOut();
  SBinary in;
  in.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_TRUE(animator.LoadBinary(in));
  for (const Case& c : cases) {
    auto* m = ModelOf(animator, c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->pos.GetValue(), TVec2(7.5f, 0)) << c.name;
    EXPECT_EQ(m->scale.GetVector(), TVec2(1, 1)) << c.name;
    EXPECT_EQ(m->center.GetValue(), c.pivot) << c.name;
    EXPECT_EQ((m->sprite->GetFlags() & TSprite::kCentreSet) != 0, c.pivotSet) << c.name;
    EXPECT_EQ(m->GetWidth(), c.width) << c.name;
  }
}
