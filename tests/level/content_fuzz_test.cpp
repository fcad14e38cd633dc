// Damaged copies of Joe's level table and orders (byte flips, truncations, deleted
// attributes, extreme numbers) loaded by the cooking day's own loader and played for a
// few frames: every one ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

  // The damaged copies, then each extra copy with the text its log must hold.
  void Sweep(const std::string& file, uint32_t seed,
             const std::vector<std::pair<std::string, std::string>>& extremes = {}) {
    const fs::path path = Assets().Root() / "assets/levels/joe" / file;
    const std::string original = testing_support::ReadFile(path);
    std::vector<testing_support::TDamagedCopy> copies = testing_support::DamagedCopies(original, seed, kCopiesPerDamage);
    for (const auto& [from, to] : extremes) {
      const size_t at = original.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      copies.push_back({to, original.substr(0, at) + to + original.substr(at + from.size())});
    }
    for (const testing_support::TDamagedCopy& copy : copies) {
      SCOPED_TRACE(file + ": " + copy.what);
      testing_support::LogCapture quiet;
      fs::remove(path);
      std::ofstream(path, std::ios::binary) << copy.bytes;
      game_ = std::make_unique<CGame>();
      game_->LoadLevel("joe", &host_);
      Run(0.4f);
      if (copy.what.rfind("<ORDER_COUNT", 0) == 0) {
        EXPECT_TRUE(quiet.Contains("ORDER_COUNT count="));
      }
    }
  }
};

}  // namespace

TEST_F(ContentFuzz, DamagedLevelTablesLoadAndPlay) { Sweep("level.xml", 5103); }

// Two thousand million order cells once ran the game out of memory.
TEST_F(ContentFuzz, DamagedOrdersLoadAndPlay) {
  Sweep("orders.xml", 5104, {{"<ORDER_COUNT count=\"3\"", "<ORDER_COUNT count=\"2147483647\""},
                             {"<ORDER_COUNT count=\"3\"", "<ORDER_COUNT count=\"1e30\""}});
}
