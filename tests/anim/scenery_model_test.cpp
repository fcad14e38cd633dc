// Trees with leaves from a file, plants and shine rays from their tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "anim/core/model_factory.h"
#include "anim/effects/cleaning_surface.h"
#include "anim/models/cell_tree.h"
#include "anim/models/plant.h"
#include "anim/models/shine_ray.h"
#include "anim/models/sprite_leaf.h"
#include "engine/assets/texture.h"
#include "engine/xml/xml_node.h"
#include "tests/anim/readback_fixture.h"

namespace {

using anim_test::AssetFolder;

std::vector<std::string> Names(const CAnimator& animator) {
  std::vector<std::string> names;
  for (CHandle* m : animator.Models()) names.push_back(m->GetName());
  return names;
}

}  // namespace

TEST(SceneryModels, TreeFromAFileCarriesTheLeavesItCanFind) {
  AssetFolder assets;
  assets.Png("assets/crown.png", 40, 80, [](int, int) { return 0xFF76B041u; });
  assets.Png("assets/leafpic.png", 8, 8, [](int, int) { return 0xFF5E9A32u; });
  assets.Write("assets/garden.xml", R"(<ANIMATOR>
    <MODEL type="leaf" id="leaf" texture="leafpic" x="36" y="4"/>
    <MODEL type="float" id="notvec"/>
    <MODEL type="cell_tree" id="tree" texture="crown" x="20" y="40" auto_load="true" cells_x="2" cells_y="4" ampl="6">
      <LEAF name="leaf.pos" angle="leaf.arg"/>
      <LEAF name="notvec" angle="leaf.arg"/>
      <LEAF name="nobody.pos"/>
      <FRONT name="leaf"/>
    </MODEL>
    <MODEL type="float" id="last"/>
  </ANIMATOR>)");
  CAnimator animator;
  animator.Load("garden.xml", false);
  const std::vector<std::string> names = Names(animator);
  EXPECT_GT(std::find(names.begin(), names.end(), "leaf"), std::find(names.begin(), names.end(), "tree"));
  auto* tree = dynamic_cast<CCellTree*>(animator.GetModel("tree"));
  auto* leaf = dynamic_cast<CSpriteLeaf*>(animator.GetModel("leaf"));
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(tree->IsKindOf(CCellSpriteModel::ClassTag()));
  ASSERT_EQ(tree->Sway().leaves.size(), 1u);
  EXPECT_EQ(tree->Sway().leaves[0].column, 2);  // the top-right point, (40, 0)
  EXPECT_EQ(tree->Sway().leaves[0].row, 0);
  EXPECT_EQ(tree->GetSprite()->GetFilterMode(), 1);

  // dt 0 leaves even the sprite alone (loading ends with such an update).
  tree->pos.SetValue(TVec2(25, 40));
  tree->Update(0);
  EXPECT_EQ(tree->GetSprite()->GetPosition().x, 0);
  tree->Update(0.5f);
  EXPECT_EQ(tree->GetSprite()->GetPosition().x, 25);
  EXPECT_FLOAT_EQ(leaf->arg.GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(leaf->pos.GetValue().x, 36 - tree->Sway().amplitude * std::sin(1.0f));
  leaf->Update(0.5f);
  EXPECT_FLOAT_EQ(leaf->angle.GetValue(), std::sin(1.0f) * 3.14159265f / 180);

  // A function taking the leaf's handles over lets go of their watchers; once it is done
  // the tree drives the leaf again.
  leaf->pos.SafePointers().ClearAll();
  leaf->arg.SafePointers().ClearAll();
  tree->Update(0.5f);
  EXPECT_FLOAT_EQ(leaf->arg.GetValue(), 2.0f);
  EXPECT_FLOAT_EQ(leaf->pos.GetValue().x, 36 - tree->Sway().amplitude * std::sin(2.0f));
  // A leaf taken out of the animator is no longer written.
  animator.RemoveModel("leaf", true);
  tree->Update(0.5f);
}

// A plant's "replay" is on unless its element says "false"; a saved table turns it on
// only with "true", or by leaving the value out.
TEST(SceneryModels, PlantReplayReadsByWhereItComesFrom) {
  AssetFolder assets;
  assets.Png("assets/stalk.png", 40, 250, [](int, int) { return 0xFF76B041u; });
  const struct {
    const char* value;  // null: no such value
    bool fromElement;
    bool fromTable;
  } cases[] = {
      {.value = nullptr, .fromElement = true, .fromTable = true},
      {.value = "true", .fromElement = true, .fromTable = true},
      {.value = "false", .fromElement = false, .fromTable = false},
      {.value = "", .fromElement = true, .fromTable = false},
      {.value = "yes", .fromElement = true, .fromTable = false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? std::string("\"") + c.value + "\"" : std::string("no value"));
    CPlant fromElement(nullptr, "plant");
    fromElement.SetTexture("stalk");
    TXmlNode node("MODEL");
    node.SetAttribute("cells_x", "2");
    node.SetAttribute("cells_y", "8");
    if (c.value) node.SetAttribute("replay", c.value);
    fromElement.LoadCells(node);
    EXPECT_EQ(fromElement.replay, c.fromElement);

    CPlant fromTable(nullptr, "plant");
    fromTable.SetTexture("stalk");
    std::map<std::string, std::string> table{{"cells_x", "2"}, {"cells_y", "8"}};
    if (c.value) table["replay"] = c.value;
    fromTable.LoadFromTable(table);
    EXPECT_EQ(fromTable.replay, c.fromTable);
  }
}

TEST(SceneryModels, PlantAndShineRayFromTheirTables) {
  AssetFolder assets;
  assets.Png("assets/stalk.png", 40, 250, [](int, int) { return 0xFF76B041u; });
  CPlant plant(nullptr, "plant");
  plant.SetTexture("stalk");
  plant.LoadFromTable({{"cells_x", "2"}, {"cells_y", "8"}, {"replay", "false"}});
  EXPECT_FLOAT_EQ(plant.Wave().speed, 2);
  EXPECT_FALSE(plant.replay);
  plant.Update(1);
  EXPECT_EQ(plant.GetGridPoint(0, 0)->x, plant.GetGridPoint(0, 0)->restX);
  plant.Start();
  plant.Update(1);  // phase 2 of 8 rows: a quarter period, the top row fully out
  const TCellPoint& top = *plant.GetGridPoint(0, 1);
  EXPECT_NEAR(top.x - top.restX, 10, 1e-4);
  EXPECT_EQ(plant.GetGridPoint(8, 1)->x, plant.GetGridPoint(8, 1)->restX);

  CShineRay ray(nullptr, "shine");
  ray.SetTexture("stalk");
  ray.LoadFromTable({{"cells_x", "10"}, {"cells_y", "3"}, {"speed", "3"}});
  ray.Update(0.25f);
  EXPECT_EQ(ray.Wave().speed, 20);
  EXPECT_EQ(TCleaningSurface::AlphaOf(*ray.GetGridPoint(0, 2)), 0);
  ray.Start();
  ray.Update(0.25f);
  EXPECT_EQ(TCleaningSurface::AlphaOf(*ray.GetGridPoint(0, 2)), 255);
  EXPECT_EQ(TCleaningSurface::AlphaOf(*ray.GetGridPoint(3, 5)), 255);
}

// The wave's step follows the span the grid is cut from: on an atlas picture without a
// source rectangle that is the whole texture, not the item.
TEST(SceneryModels, PlantStepFollowsTheHeightItsGridIsCutFrom) {
  const auto texture = std::make_unique<TTexture>(TTexture::kDynamic, 40, 250);
  const TRect item(0, 0, 40, 125);
  TSafePointer<TTexture*> page(texture.get());
  SetAtlasRect(page, &item);
  CPlant plant(nullptr, "plant");
  plant.SetTexture(page);
  plant.Start();
  EXPECT_FLOAT_EQ(plant.Wave().step, 1);  // 250 / 250
  plant.SetSourceRect(0, 0, 40, 50);
  plant.Start();
  EXPECT_FLOAT_EQ(plant.Wave().step, 0.2f);
}

TEST(SceneryModels, KeywordsMakeTreesAndLeaves) {
  CAnimator animator;
  std::unique_ptr<CHandle> tree(CreateModel(&animator, "cell_tree", "t"));
  std::unique_ptr<CHandle> leaf(CreateModel(&animator, "leaf", "l"));
  EXPECT_NE(dynamic_cast<CCellTree*>(tree.get()), nullptr);
  EXPECT_NE(dynamic_cast<CSpriteLeaf*>(leaf.get()), nullptr);
}
