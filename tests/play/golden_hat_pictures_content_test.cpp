// Every picture that stands for a golden hat is golden: the hats the results card lands
// in its row and the big hat it grows as a day wins one, the statistics panel's and the
// map card's hats, and the day tile's badge. A white one reads as the plain hat of a day
// passed without it.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/assets/image_file.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kMustard[3] = {0xF3, 0xA7, 0x12};

struct TRegion {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The rectangle of an atlas item in the batch file beside its page.
bool AtlasItem(const std::string& folder, const std::string& item, TRegion* region) {
  const std::string batch = testing_support::ReadFile(testing_support::SourceDir() / "assets" / folder / "batch.xml");
  const std::regex line("<ITEM id=\"" + item + "\" left=\"(\\d+)\" top=\"(\\d+)\" right=\"(\\d+)\" bottom=\"(\\d+)\"");
  std::smatch found;
  if (!std::regex_search(batch, found, line)) return false;
  *region = {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
  return true;
}

// The share of the picture's opaque pixels that are golden (near the palette's mustard).
float GoldenShare(const TImage& image, const TRegion& region) {
  int opaque = 0, golden = 0;
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      if (p[3] < 200) continue;
      ++opaque;
      int squared = 0;
      for (int c = 0; c < 3; ++c) squared += (p[c] - kMustard[c]) * (p[c] - kMustard[c]);
      golden += squared < 60 * 60 ? 1 : 0;
    }
  return opaque ? static_cast<float>(golden) / static_cast<float>(opaque) : 0.0f;
}

TEST(GoldenHatPictures, EveryPictureOfAGoldenHatIsGolden) {
  const struct {
    const char* what;
    const char* file;  // a picture, or an atlas folder's page with `item`
    const char* item;
  } hats[] = {
      {"the results card's row of hats", "dialogs/statistic/page0.png", "hat"},
      {"the results card's big hat of a hat won", "dialogs/statistic/page0.png", "hat_big"},
      {"the statistics panel's hats", "dialogs/mini_stats/page0.png", "hat"},
      {"the map card's hats", "effects/stats_hats.png", nullptr},
      {"the day tile's golden badge", "images/hat_gold.png", nullptr},
  };
  for (const auto& hat : hats) {
    SCOPED_TRACE(hat.what);
    TImage image;
    ASSERT_TRUE(DecodeImageFile((testing_support::SourceDir() / "assets" / hat.file).string(), &image));
    TRegion region{0, 0, image.width, image.height};
    if (hat.item) {
      const std::string file = hat.file;
      ASSERT_TRUE(AtlasItem(file.substr(0, file.rfind('/')), hat.item, &region));
    }
    // A third of a hat's own pixels, its crown, is golden; the rest is its band and outline.
    EXPECT_GE(GoldenShare(image, region), 0.3f) << hat.file << (hat.item ? std::string(" ") + hat.item : "");
  }
}

}  // namespace
