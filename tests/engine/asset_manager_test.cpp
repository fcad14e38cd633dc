#include "engine/assets/asset_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "engine/assets/asset.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/xml/xml_node.h"
#include "platform/audio/audio.h"
#include "tests/engine/asset_fixture.h"

using asset_fixture::AssetTree;

namespace {

// An asset that counts its deletions.
class CountedAsset : public TAsset {
 public:
  explicit CountedAsset(const std::string& name, int* deaths) : deaths_(deaths) { SetName(name); }
  ~CountedAsset() override { ++*deaths_; }
  bool Load(const std::string&, TTexturePool*) override { return true; }
  void Create() override {}
  void Unload() override {}

 private:
  int* deaths_;
};

// A safe pointer to a plain asset (the pointer kind sounds use).
using AssetPointer = TSafePointer<TAsset*>;

}  // namespace

TEST(TexturePool, NamesResolveToFilesAtlasItemsOrNothing) {
  AssetTree tree;
  tree.Png("assets/images/panel.png", 100, 50);
  tree.Png("fsdata/logo_a.png", 8, 8);
  tree.Png("assets/Mixed/Case.png", 4, 4);
  tree.Png("assets/locs/page.png", 1024, 1024);
  tree.Png("assets/locs/second.png", 256, 128);
  tree.Png("assets/locs/leaf.apng", 3, 3);  // a decoy: "apng" never opens a file
  tree.Write("assets/locs/batch.xml", asset_fixture::kLocsAtlas);
  TTexturePool& pool = *tree.Manager().GetGlobalPool();

  struct Case {
    const char* name;
    const char* textureName;  // "" when no texture
    const char* itemId;       // atlas item expected in aux, or null
  };
  const Case cases[] = {
      {"images/panel", "assets/images/panel.png", nullptr},
      {"images/panel.png", "assets/images/panel.png", nullptr},
      {"fsdata/logo_a.png", "fsdata/logo_a.png", nullptr},
      {"mixed/CASE", "assets/mixed/CASE.png", nullptr},
      {"locs/knob", "assets/locs/page.png", "knob"},
      {"locs/leaf.apng", "assets/locs/second.png", "leaf"},
      {"locs/leaf.png", "assets/locs/second.png", "leaf"},
      {"locs/nothing", "", nullptr},
      {"../outside/panel", "", nullptr},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    TSafePointer<TTexture*> texture = pool.GetTexture(c.name);
    EXPECT_EQ(texture.IsSet() ? texture->GetName() : std::string(), c.textureName) << c.name;
    TBatch* atlas = tree.Manager().FindBatch("locs/");
    const TBatchItem* item = c.itemId && atlas ? atlas->FindItem(c.itemId) : nullptr;
    EXPECT_EQ(AtlasRectOf(texture), item ? &item->rect : nullptr) << c.name;
  }

  TSafePointer<TTexture*> a = pool.GetTexture("images/panel");
  TSafePointer<TTexture*> b = pool.GetTexture("images/panel.png");
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(a->GetWidth(), 100);
  EXPECT_EQ(a->GetHeight(), 50);
  EXPECT_EQ(pool.Find("assets/images/panel.png"), a.Get());
  EXPECT_EQ(pool.Find("assets/locs/nothing.png"), nullptr);
  EXPECT_EQ(tree.Manager().FindBatch("images/"), nullptr);  // no atlas there, none cached
}

TEST(TexturePool, JpegOnlyPicturesLoadAnewAndAllCopiesAreReleased) {
  AssetTree tree;
  tree.Jpeg("assets/photos/beach.jpg", 30, 20);
  TTexturePool& pool = *tree.Manager().GetGlobalPool();

  TSafePointer<TTexture*> first = pool.GetTexture("photos/beach");
  TSafePointer<TTexture*> second = pool.GetTexture("photos/beach");
  ASSERT_TRUE(first.IsSet() && second.IsSet());
  EXPECT_EQ(first->GetName(), "assets/photos/beach.jpg");
  EXPECT_EQ(first->GetWidth(), 30);
  EXPECT_NE(first.Get(), second.Get());
  EXPECT_EQ(first->GetOwnerPool(), &pool);
  EXPECT_EQ(second->GetOwnerPool(), nullptr);

  // Both copies have the same name; both must be queued and released.
  TAsset* copies[2] = {first.Get(), second.Get()};
  first = nullptr;
  second = nullptr;
  EXPECT_TRUE(tree.Manager().IsQueued(copies[0]));
  EXPECT_TRUE(tree.Manager().IsQueued(copies[1]));
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(pool.Find("assets/photos/beach.jpg"), nullptr);

  // Only the last three characters become "jpg": "beach.jpeg" has the twin "beach.jjpg".
  EXPECT_TRUE(pool.GetTexture("photos/beach.jpeg").IsNull());

  // The header reader follows the name that opened, not the bytes: a mislabelled
  // picture has no header size.
  tree.Png("assets/photos/png_inside.jpg", 8, 8);
  tree.Jpeg("assets/photos/jpeg_inside.png", 30, 20);
  for (const char* name : {"photos/png_inside", "photos/jpeg_inside"}) {
    TSafePointer<TTexture*> odd = pool.GetTexture(name);
    ASSERT_TRUE(odd.IsSet()) << name;
    EXPECT_EQ(odd->GetWidth(), 0) << name;
    EXPECT_EQ(odd->GetHeight(), 0) << name;
  }

  // A picture that is there but does not open is passed over for its "jpg" twin.
  if (geteuid() == 0) {
    std::cout << "skipped the unopenable picture: every file is readable to root\n";
    return;
  }
  tree.Png("assets/photos/locked.png", 8, 8);
  tree.Jpeg("assets/photos/locked.jpg", 30, 20);
  std::filesystem::permissions("assets/photos/locked.png", std::filesystem::perms::none);
  TSafePointer<TTexture*> twin = pool.GetTexture("photos/locked");
  ASSERT_TRUE(twin.IsSet());
  EXPECT_EQ(twin->GetName(), "assets/photos/locked.jpg");
  EXPECT_EQ(twin->GetWidth(), 30);
}

TEST(AssetManager, ReleasePassDeletesOnlyAssetsNobodyPointsAt) {
  AssetTree tree;
  int deaths = 0;
  TTexturePool& pool = *tree.Manager().GetGlobalPool();
  auto* asset = new CountedAsset("a", &deaths);
  ASSERT_TRUE(pool.Insert("a", asset));

  auto holder = std::make_unique<AssetPointer>(asset);
  holder.reset();  // last pointer gone: queued, not yet deleted
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(pool.Find("a"), asset);

  AssetPointer again(asset);  // pointed at again before the pass: kept
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(pool.Find("a"), asset);

  again = nullptr;
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(pool.Find("a"), nullptr);
}

// Mends: a second asset of the same name was never freed.
// Of namesakes in pools, the first to lose its last pointer in a frame is queued and the
// other stays cached; one in no pool is always queued, or nothing would ever delete it.
TEST(AssetManager, OneNamesakeOfAPoolIsQueuedPerNameAndAssetsOfNoPoolAlways) {
  AssetTree tree;
  int deaths = 0;
  auto other = std::make_unique<TTexturePool>();
  TTexturePool& pool = *tree.Manager().GetGlobalPool();
  auto* inGlobal = new CountedAsset("same", &deaths);
  auto* inOther = new CountedAsset("same", &deaths);
  auto* unowned = new CountedAsset("same", &deaths);
  auto* unownedToo = new CountedAsset("same", &deaths);
  pool.Insert("same", inGlobal);
  other->Insert("same", inOther);
  {
    // Released in reverse order: the other pool's, the global's, then the unowned ones.
    AssetPointer c(unowned), d(unownedToo), a(inGlobal), b(inOther);
  }
  EXPECT_TRUE(tree.Manager().IsQueued(inOther));
  EXPECT_FALSE(tree.Manager().IsQueued(inGlobal));
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(other->Find("same"), nullptr);
  EXPECT_EQ(pool.Find("same"), inGlobal);  // still cached
  { AssetPointer again(inGlobal); }
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(pool.Find("same"), nullptr);

  // An unowned namesake queued first holds the name: the asset of a pool waits.
  auto* cached = new CountedAsset("twin", &deaths);
  auto* copy = new CountedAsset("twin", &deaths);
  pool.Insert("twin", cached);
  {
    AssetPointer first(cached), second(copy);  // the copy leaves first
  }
  EXPECT_TRUE(tree.Manager().IsQueued(copy));
  EXPECT_FALSE(tree.Manager().IsQueued(cached));
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 5);
  EXPECT_EQ(pool.Find("twin"), cached);
  { AssetPointer again(cached); }
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 6);

  // A queued asset of a pool that goes away is deleted once, by the pool.
  auto* late = new CountedAsset("late", &deaths);
  other->Insert("late", late);
  { AssetPointer p(late); }
  other.reset();
  EXPECT_EQ(deaths, 7);
  tree.Manager().ReleaseUnusedAssets();
  EXPECT_EQ(deaths, 7);
}

TEST(AssetManager, NamedRenderTexturesAreReusedReplacedAndRefilledAfterReset) {
  AssetTree tree;
  TAssetManager& manager = tree.Manager();
  EXPECT_TRUE(manager.CreateTexture("fader", 0, 768, 1).IsNull());

  const uint32_t counter = TTexture::CreatedCounter();
  TSafePointer<TTexture*> fader = manager.CreateTexture("fader", 1024, 768, 1);
  ASSERT_TRUE(fader.IsSet());
  EXPECT_EQ(fader->GetName(), "fader");
  TSafePointer<TTexture*> unnamed = manager.CreateTexture("", 64, 64, 2);
  EXPECT_EQ(unnamed->GetName(), std::to_string(counter + 1) + "l");  // the counter counts named ones too
  EXPECT_EQ(manager.GetRenderTexturePool()->Find(unnamed->GetName()), unnamed.Get());

  EXPECT_EQ(manager.CreateTexture("fader", 1024, 768, 2).Get(), fader.Get());  // kind not compared
  TSafePointer<TTexture*> resized = manager.CreateTexture("fader", 512, 512, 1);
  EXPECT_TRUE(fader.IsNull());
  ASSERT_TRUE(resized.IsSet());
  EXPECT_EQ(resized->GetWidth(), 512);
  EXPECT_EQ(manager.GetRenderTexturePool()->Find("fader"), resized.Get());

  manager.ReleaseAllAssets();  // render textures do not survive a reset
  EXPECT_TRUE(resized.IsNull());
  EXPECT_TRUE(unnamed.IsNull());
  EXPECT_EQ(manager.GetRenderTexturePool()->Size(), 0u);
  manager.RestoreAssets();
  TSafePointer<TTexture*> again = manager.CreateTexture("fader", 512, 512, 1);
  ASSERT_TRUE(again.IsSet());
  EXPECT_EQ(manager.CreateTexture("fader", 512, 512, 1).Get(), again.Get());
}

TEST(AssetManager, XmlDocumentsAreCachedEvenWhenMissing) {
  AssetTree tree;
  tree.Write("assets/anims/a.xml", "<ANIMATOR name=\"x\"/>");
  TAssetManager& manager = tree.Manager();
  TXmlNode* loaded = manager.GetXmlDocument("anims/a.xml");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->HasChildren());
  EXPECT_EQ(manager.GetXmlDocument("anims/a.xml"), loaded);
  EXPECT_EQ(manager.FindXmlDocument("anims/a.xml"), loaded);

  EXPECT_EQ(manager.FindXmlDocument("anims/missing.xml"), nullptr);
  TXmlNode* missing = manager.GetXmlDocument("anims/missing.xml");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->HasChildren());
  tree.Write("assets/anims/missing.xml", "<ANIMATOR/>");
  EXPECT_EQ(manager.GetXmlDocument("anims/missing.xml"), missing);  // not tried again
}

TEST(AssetManager, AudioPauseIsRememberedOnce) {
  AssetTree tree;
  TAssetManager& manager = tree.Manager();
  EXPECT_FALSE(manager.IsAudioPaused());
  manager.PauseAudio();
  manager.PauseAudio();
  EXPECT_TRUE(manager.IsAudioPaused());
  EXPECT_TRUE(AudioPaused());
  manager.ResumeAudio();
  EXPECT_FALSE(manager.IsAudioPaused());
  EXPECT_FALSE(AudioPaused());
}

// Mends: a name leading out of the asset folder opened any readable file as content.
TEST(AssetManager, XmlDocumentsOutsideTheAssetFolderAreRefused) {
  AssetTree tree;
  tree.Write("outside.xml", "<ANIMATOR name=\"outside\"/>");
  tree.Write("assets/inside.xml", "<ANIMATOR name=\"inside\"/>");
  tree.Write("assets/anims/other.xml", "<ANIMATOR/>");
  TAssetManager& manager = tree.Manager();
  for (const char* name : {"../outside.xml", "anims/../../outside.xml", "/outside.xml"}) {
    SCOPED_TRACE(name);
    testing_support::LogCapture log;
    TXmlNode* refused = manager.GetXmlDocument(name);
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->HasChildren());
    EXPECT_TRUE(log.Contains("outside the asset folder"));
  }
  EXPECT_TRUE(manager.GetXmlDocument("anims/../inside.xml")->HasChildren());
}
