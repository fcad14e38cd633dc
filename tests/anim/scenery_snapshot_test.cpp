// The scenery demo: the dirty shop window (two-stage surface with foam and smear),
// the garden tree with its leaves, the potted plant and the shine ray, drawn from the
// repository's assets at a few moments and written as PNG pictures into the build
// folder ("snapshots/") for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "anim/core/animator.h"
#include "anim/models/layered_cleaner.h"
#include "anim/models/shine_ray.h"
#include "engine/assets/batch.h"
#include "engine/assets/image_file.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/random.h"
#include "tests/anim/readback_fixture.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr uint32_t kWall = 0xFFFFF3D6u;

// The attributes of the named element of "scenery/window_spot.xml", as a table.
std::map<std::string, std::string> SpotTable(const char* element) {
  TXmlNode file;
  std::map<std::string, std::string> table;
  if (!TXmlNode::LoadXml("scenery/window_spot.xml", file)) return table;
  for (TXmlNode& child : ChildElements(file)) {
    if (!child.IsName(element)) continue;
    std::string key, value;
    child.ResetAttributes();
    while (child.NextAttribute(key, value)) table[key] = value;
  }
  return table;
}

template <class Model>
void ShowItem(Model& model, TBatch& atlas, const std::string& id, TVec2 at) {
  TBatchItem* item = atlas.FindItem(id);
  ASSERT_NE(item, nullptr) << id;
  model.SetTexture(TSafePointer<TTexture*>(item->Get()));
  model.SetSourceRect(item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
  model.pos.SetValue(at);
}

}  // namespace

using SceneryDemo = anim_test::ReadbackTest;

TEST_F(SceneryDemo, WindowTreePlantAndShineAreDrawnAndSaved) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(testing_support::SourceDir());
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  SeedRand(1);

  TBatch* atlas = GetAssetManager()->GetBatch("scenery/");
  ASSERT_NE(atlas, nullptr);
  CAnimator animator;
  animator.SetAtlas(atlas);
  animator.Load("scenery/garden.xml", false);
  ASSERT_NE(animator.GetModel("tree"), nullptr);

  CSpriteAnimModel frame(&animator, "frame");
  ShowItem(frame, *atlas, "window", TVec2(320, 240));
  frame.Update(0);
  CLayeredCleaner window(&animator, "entity");
  ShowItem(window, *atlas, "window_dirt", TVec2(318, 236));
  window.LoadFromTable(SpotTable("SPOT"));
  ASSERT_TRUE(window.staged);
  ASSERT_TRUE(window.Layers().bubbleLayer.IsPresent());
  CPlant plant(&animator, "plant");
  ShowItem(plant, *atlas, "plant", TVec2(540, 390));
  plant.LoadFromTable(SpotTable("PLANT"));
  plant.Start();
  CShineRay shine(&animator, "shine");
  ShowItem(shine, *atlas, "shine_ray", TVec2(318, 236));
  shine.LoadFromTable(SpotTable("SHINE"));
  shine.Start();

  auto frameAt = [&](float seconds, const char* name) {
    for (float t = 0; t < seconds; t += 1.0f / 30) {
      animator.Update(1.0f / 30);
      window.Update(1.0f / 30);
      plant.Update(1.0f / 30);
      shine.Update(1.0f / 30);
    }
    const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] {
      animator.Draw();
      frame.Draw();
      window.Draw();
      shine.Draw();
      plant.Draw();
    });
    EXPECT_TRUE(WritePngFile((folder / name).string(), anim_test::OverBackground(pixels, kWidth, kHeight, kWall)));
    return pixels;
  };

  const std::vector<uint32_t> dirty = frameAt(0.1f, "scenery_0_dirty.png");
  // A dry wipe across the top thins the grime to the stage alpha; a wet cloth across
  // the middle cleans it off under foam and smear.
  for (int y = 130; y <= 190; y += 6) {
    for (int x = 200; x <= 440; x += 6) window.CleanAt(0, x, y);
  }
  for (int y = 220; y <= 280; y += 6) {
    for (int x = 200; x <= 440; x += 6) window.CleanAt(2, x, y);
  }
  float fraction = 0;
  window.CheckStageProgress(fraction);
  EXPECT_GT(fraction, 0.2f);
  const std::vector<uint32_t> scrubbed = frameAt(0.5f, "scenery_1_scrubbed.png");
  EXPECT_NE(dirty[160 * kWidth + 300], scrubbed[160 * kWidth + 300]);
  EXPECT_NE(dirty[250 * kWidth + 300], scrubbed[250 * kWidth + 300]);
  EXPECT_EQ(dirty[400 * kWidth + 300], scrubbed[400 * kWidth + 300]);
  EXPECT_NE(scrubbed[300 * kWidth + 110] >> 24, 0u);  // the tree's crown
  frameAt(1.0f, "scenery_2_later.png");
  std::filesystem::current_path(previous);
}
