/*
 * Writes small asset folders to disk, loads them as atlases through the asset manager and compares
 * items, layers and textures with the expected values. GetBatch reads a folder and keeps the
 * result, while FindBatch only looks among those already kept. TBatchImage and TTextureRef are
 * then checked as two ways of reaching an atlas item by name. The last test uses the committed
 * assets instead, so it changes the working directory and creates and shuts down the global
 * manager itself.
 */
#include "engine/assets/batch.h"

#include <gtest/gtest.h>

#include "engine/assets/texture_pool.h"
#include "engine/xml/xml_node.h"
#include "platform/audio/audio.h"
#include "tests/engine/asset_fixture.h"
#include "tests/support/audio_probe.h"

using asset_fixture::AssetTree;

namespace {

// The NOTE element is no layer and takes no number, so "hill" gets index 1 and not 2. Edges are
// sums: "hill" has its right edge at 10 + 200 = 210, and the bottom of "sky" is 0 + 300.7, cut to
// 300.
const char kLayers[] =
    "<LAYER tex=\"sky\" x=\"0\" y=\"0\" w=\"1024\" h=\"300.7\"/>\n"
    "<NOTE/>\n"
    "<LAYER tex=\"hill\" x=\"10\" y=\"400\" w=\"200\" h=\"100\"/>\n";

// Compares the four edges one by one, so a failure shows which edge is wrong; `what` tells the
// calls apart, since the reported line is the one in here.
void ExpectRect(const TRect& r, int left, int top, int right, int bottom, const char* what) {
  EXPECT_EQ(r.left, left) << what;
  EXPECT_EQ(r.top, top) << what;
  EXPECT_EQ(r.right, right) << what;
  EXPECT_EQ(r.bottom, bottom) << what;
}

}  // namespace

TEST(Batch, ItemsFollowTheEdgeAndFirstIdRules) {
  AssetTree tree;
  // The page, the atlas and the layers must be on disk before the first GetBatch, which reads
  // them; later calls return the kept atlas.
  tree.Png("assets/locs/page.png", 1024, 1024);
  tree.Write("assets/locs/batch.xml", asset_fixture::kLocsAtlas);
  tree.Write("assets/locs/layers.xml", kLayers);
  TBatch* atlas = tree.Manager().GetBatch("locs/");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(tree.Manager().GetBatch("locs/"), atlas);

  ExpectRect(atlas->FindItem("knob")->rect, 512, 0, 1023, 1023, "narrow item pulled in, first id wins");
  ExpectRect(atlas->FindItem("strip")->rect, 0, 900, 1024, 1024, "full-width item keeps both edges");
  ExpectRect(atlas->FindItem("bare")->rect, 0, 0, 8, 6, "missing edges read 0, fractions truncate");
  ExpectRect(atlas->FindItem("")->rect, 5, 5, 9, 9, "an item without id");
  // Ids are compared with case, so "Knob" does not reach "knob".
  EXPECT_EQ(atlas->FindItem("Knob"), nullptr);

  const TBatchItem* knob = atlas->FindItem("knob");
  EXPECT_EQ(knob->path, "locs/page.png");
  ASSERT_TRUE(knob->IsSet());
  EXPECT_EQ(knob->Get()->GetName(), "assets/locs/page.png");
  const TBatchItem* orphan = atlas->FindItem("orphan");
  ASSERT_NE(orphan, nullptr);  // registered even though its page does not load
  EXPECT_TRUE(orphan->IsNull());

  ASSERT_EQ(atlas->Layers().size(), 2u);
  EXPECT_EQ(atlas->Layers()[0].image, "sky");
  EXPECT_EQ(atlas->Layers()[0].bottom, 300);
  EXPECT_EQ(atlas->Layers()[1].index, 1);
  EXPECT_EQ(atlas->Layers()[1].right, 210);

  // A folder without batch.xml yields nothing and caches nothing.
  EXPECT_EQ(tree.Manager().GetBatch("empty/"), nullptr);
  // The failed load left no entry behind. If it had, the GetBatch after the file is written would
  // return that entry instead of reading the folder again.
  EXPECT_EQ(tree.Manager().FindBatch("empty/"), nullptr);
  tree.Write("assets/empty/batch.xml", "<BATCH name=\"p\"/>");
  EXPECT_NE(tree.Manager().GetBatch("empty/"), nullptr);  // tried again

  // A precompiled batch file without a single element is no atlas either.
  TXmlNode attributesOnly("file");
  // The node has an attribute but no child, so the .xmla file is not empty and still offers no
  // element to build an atlas from.
  attributesOnly.SetAttribute("note", "none");
  const std::vector<uint8_t> content = attributesOnly.CopyOutContent();
  tree.Write("assets/bare/batch.xmla", std::string(content.begin(), content.end()));
  EXPECT_EQ(tree.Manager().GetBatch("bare/"), nullptr);
}

TEST(Batch, AnItemOfATakenIdIsDroppedAfterItsPageIsAskedFor) {
  AssetTree tree;
  tree.Png("assets/dup/first.png", 64, 64);
  tree.Png("assets/dup/later.png", 64, 64);
  tree.Write("assets/dup/batch.xml",
             "<BATCH name=\"first\"><ITEM id=\"a\" right=\"8\" bottom=\"8\"/></BATCH>\n"
             "<BATCH name=\"later\"><ITEM id=\"a\" right=\"4\" bottom=\"4\"/></BATCH>\n");
  TBatch* atlas = tree.Manager().GetBatch("dup/");
  ASSERT_NE(atlas, nullptr);
  // The first item keeps the id: its path names the first page, not the later one.
  EXPECT_EQ(atlas->FindItem("a")->path, "dup/first.png");
  // The page of the dropped item is in the pool all the same, so a duplicate id still costs a
  // texture load.
  EXPECT_NE(atlas->pool->Find("assets/dup/later.png"), nullptr);
}

TEST(Batch, ImagesResolveByTheirNameRules) {
  AssetTree tree;
  tree.Png("assets/locs/page.png", 1024, 1024);
  tree.Write("assets/locs/batch.xml", asset_fixture::kLocsAtlas);
  TBatch* atlas = tree.Manager().GetBatch("locs/");
  ASSERT_NE(atlas, nullptr);

  struct Case {
    const char* name;
    bool fromAtlas;
    bool textured;
    int width, height;
  };
  // For atlas names the size comes from the item, here 1023 - 512 = 511 wide, and falls back to 1
  // x 1 when the item is not found or has no width. The 30 x 40 passed in below survives only for
  // "_plain", which is not looked up in the atlas.
  const Case cases[] = {
      {"knob", true, true, 511, 1023},
      {"knob#2", true, true, 511, 1023},   // '#' at position 1 or later: the text before it
      {"#knob", true, false, 1, 1},         // '#' first: looked up whole, not found
      {"_plain", false, false, 30, 40},     // '_' first: not an atlas item
      {"my_knob", true, false, 1, 1},       // '_' further on: an atlas item (not found)
      {"flat", true, true, 1, 1},           // width 0: 1 x 1
      {"nothing", true, false, 1, 1},
  };
  for (const Case& c : cases) {
    TBatchImage image(atlas, c.name, 7, 9, 30, 40);
    EXPECT_EQ(image.fromAtlas, c.fromAtlas) << c.name;
    EXPECT_EQ(image.texture.IsSet(), c.textured) << c.name;
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
    EXPECT_EQ(image.x, 7) << c.name;
  }

  // Without an atlas the image is still usable: no texture, and the width becomes 1, not the 5
  // passed in.
  TBatchImage none(nullptr, "knob", 0, 0, 5, 5);
  EXPECT_TRUE(none.texture.IsNull());
  EXPECT_EQ(none.width, 1);

  TBatchImage original(atlas, "knob#a", 3, 4, 0, 0);
  original.ownerValue = 5;
  original.ownerText = "tag";
  // The copy must share the texture and its aux value, find its source rectangle again from the
  // name "knob#a", and carry over both owner fields.
  TBatchImage copy(original);
  EXPECT_EQ(copy.texture.Get(), original.texture.Get());
  EXPECT_EQ(copy.texture.aux, original.texture.aux);
  ExpectRect(copy.source, 512, 0, 1023, 1023, "copy resolves the item again");
  EXPECT_EQ(copy.ownerValue, 5);
  EXPECT_EQ(copy.ownerText, "tag");
}

TEST(Batch, TextureRefsFollowTheirName) {
  AssetTree tree;
  tree.Png("assets/locs/page.png", 1024, 1024);
  tree.Png("assets/fog.png", 16, 16);
  tree.Write("assets/locs/batch.xml", asset_fixture::kLocsAtlas);
  TTextureRef ref;
  ref.SetName("locs/knob");
  ASSERT_TRUE(ref.GetTexture().IsSet());
  // The addresses are compared, not the edges: the reference points at the rectangle inside the
  // atlas item, so that pointer is good only while the item exists.
  EXPECT_EQ(AtlasRectOf(ref.GetTexture()), &tree.Manager().FindBatch("locs/")->FindItem("knob")->rect);
  // Renaming must also drop the atlas rectangle of the old name, or "fog" would be drawn with the
  // edges of "knob".
  ref.SetName("fog");
  EXPECT_EQ(ref.GetName(), "fog");
  EXPECT_EQ(ref.GetTexture()->GetName(), "assets/fog.png");
  EXPECT_EQ(AtlasRectOf(ref.GetTexture()), nullptr);
}

TEST(Batch, CommittedAtlasesHoldTheirItemsOnFullPages) {
  const auto previous = std::filesystem::current_path();
  // Asset paths are relative and start with "assets/", so the committed files are found only from
  // the source folder. The previous directory is put back at the end for the tests that follow.
  std::filesystem::current_path(testing_support::SourceDir());
  testing_support::ManualMixing manualMixing;
  CreateAssetManager();
  struct Case {
    const char* folder;
    std::vector<const char*> ids;
  };
  const Case cases[] = {
      {"ui/", {"button_normal", "button_move", "button_down", "button_gray"}},
      {"food/", {"tomato"}},
      {"backgrounds/", {"street_a", "street_b"}},
  };
  for (const Case& c : cases) {
    TBatch* atlas = GetAssetManager()->GetBatch(c.folder);
    ASSERT_NE(atlas, nullptr) << c.folder;
    // The exact count catches an item added to a committed atlas without being listed here, as
    // well as a missing one.
    EXPECT_EQ(atlas->ItemCount(), c.ids.size()) << c.folder;
    for (const char* id : c.ids) {
      TBatchItem* item = atlas->FindItem(id);
      ASSERT_NE(item, nullptr) << id;
      ASSERT_TRUE(item->IsSet()) << id;
      EXPECT_EQ(item->Get()->GetWidth(), 1024) << id;
      EXPECT_EQ(item->Get()->GetHeight(), 1024) << id;
      EXPECT_GT(item->rect.right, item->rect.left) << id;
      EXPECT_LE(item->rect.right, 1024) << id;
    }
  }
  // The street's halves: 1024 x 768, and 256 x 768 stored turned.
  TBatch* street = GetAssetManager()->FindBatch("backgrounds/");
  const TRect& b = street->FindItem("street_b")->rect;
  // On the page the half lies on its side, 768 wide and 256 high. Its layer below has the upright
  // width, 1280 - 1024 = 256.
  EXPECT_EQ(b.right - b.left, 768);
  EXPECT_EQ(b.bottom - b.top, 256);
  ASSERT_EQ(street->Layers().size(), 2u);
  EXPECT_EQ(street->Layers()[1].left, 1024);
  EXPECT_EQ(street->Layers()[1].right, 1280);
  // A single picture beside the atlas is found as a file.
  EXPECT_EQ(GetAssetManager()->GetGlobalPool()->GetTexture("ui/panel")->GetWidth(), 320);
  ShutdownAssetManager();
  std::filesystem::current_path(previous);
}
