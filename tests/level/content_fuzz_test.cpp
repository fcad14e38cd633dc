// Damaged copies of Joe's level table and orders and of the order column's layout (byte
// flips, truncations, deleted attributes, extreme numbers) loaded by the cooking day's
// own loader, clicked and played for a few frames: every one ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/level/cook_day_fixture.h"
#include "tests/support/game/asset_mirror.h"
#include "tests/support/content_damage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCopiesPerDamage = 4;

class ContentFuzz : public level_test::CookDay {
 protected:
  // The shipped assets, with Joe's level folder made of links one by one so that a
  // test can put a damaged file in place of one of them.
  void LinkAssets() override {
    const fs::path assets = Assets().Root() / "assets";
    testing_support::MirrorShippedAssets(assets, {}, {"levels"});
    fs::remove(assets / "levels/joe");
    fs::create_directory(assets / "levels/joe");
    for (const fs::directory_entry& entry : fs::directory_iterator(testing_support::SourceDir() / "assets/levels/joe"))
      fs::create_symlink(entry.path(), assets / "levels/joe" / entry.path().filename());
  }

  // A text of the shipped file replaced, and what the log must then hold.
  struct TExtreme {
    std::string from;
    std::string to;
    std::string logged;
  };

  // The damaged copies, then the extreme ones; each loaded, clicked and played.
  void Sweep(const std::string& file, uint32_t seed, const std::vector<TExtreme>& extremes = {}) {
    const fs::path path = Assets().Root() / "assets" / file;
    const std::string original = testing_support::ReadFile(path);
    std::vector<testing_support::TDamagedCopy> copies = testing_support::DamagedCopies(original, seed, kCopiesPerDamage);
    std::vector<std::string> logged(copies.size());
    for (const TExtreme& extreme : extremes) {
      const size_t at = original.find(extreme.from);
      ASSERT_NE(at, std::string::npos) << extreme.from;
      copies.push_back({extreme.to, original.substr(0, at) + extreme.to + original.substr(at + extreme.from.size())});
      logged.push_back(extreme.logged);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
      SCOPED_TRACE(file + ": " + copies[i].what);
      testing_support::LogCapture quiet;
      fs::remove(path);
      std::ofstream(path, std::ios::binary) << copies[i].bytes;
      game_ = std::make_unique<CGame>();
      game_->LoadLevel("joe", &host_);
      game_->OnMouseDown(TPoint(300, 520));
      Run(0.4f);
      if (!logged[i].empty()) {
        EXPECT_TRUE(quiet.Contains(logged[i]));
      }
    }
  }
};

}  // namespace

// A picture's corner at the int limit overflowed its centre; a food's did not fit the
// int its float place is turned back into.
TEST_F(ContentFuzz, DamagedLevelTablesLoadAndPlay) {
  Sweep("levels/joe/level.xml", 5103,
        {{"<IMAGE tex=\"table\" x=\"0\" y=\"0\"", "<IMAGE tex=\"table\" x=\"2147483647\" y=\"2147483647\"",
          "level.xml: IMAGE table x=2147483647 is outside -65536..65536"},
         {"<INGR id=\"tomato\" type=\"tomato\" tex=\"tomato\" x=\"270\" y=\"490\"",
          "<INGR id=\"tomato\" type=\"tomato\" tex=\"tomato\" x=\"-2147483648\" y=\"99999999999\"",
          "level.xml: INGR tomato y=2147483647 is outside -65536..65536"}});
}

// Two thousand million order cells once ran the game out of memory.
TEST_F(ContentFuzz, DamagedOrdersLoadAndPlay) {
  Sweep("levels/joe/orders.xml", 5104,
        {{"<ORDER_COUNT count=\"3\"", "<ORDER_COUNT count=\"2147483647\"", "ORDER_COUNT count="},
         {"<ORDER_COUNT count=\"3\"", "<ORDER_COUNT count=\"1e30\"", "ORDER_COUNT count="}});
}

// The order column's corner: the cards' places and hit tests become whole pixels.
TEST_F(ContentFuzz, DamagedOrderColumnsLoadAndPlay) {
  Sweep("order_manager.xml", 5110,
        {{"order_start_x=\"810\" order_start_y=\"290\"", "order_start_x=\"nan\" order_start_y=\"-1e30\"",
          "ORDER_MANAGER order_start_x=nan is outside -65536..65536; -65536 is used"}});
}
