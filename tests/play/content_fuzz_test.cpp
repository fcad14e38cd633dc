// Damaged copies of the shipped city map (byte flips, truncations, deleted attributes,
// extreme numbers) built and run by the map's own loader for a few frames: every one
// ends. A precompiled map nested a million deep is refused with an error, not read as
// an empty map.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xml/xml_records.h"
#include "tests/map/world_map_fixture.h"
#include "tests/support/content_damage.h"

namespace {

constexpr int kCopiesPerDamage = 4;
constexpr int kFrames = 20;

// A precompiled tree of `depth` elements "a", each the only child of the one before.
std::string NestedPrecompiled(size_t depth) {
  constexpr size_t kRecord = xml_records::kFixedHeader + 1;  // the name "a"
  std::string bytes(depth * kRecord, '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  for (size_t level = 0; level < depth; ++level, p += kRecord) {
    xml_records::PutU32(p + 4, static_cast<uint32_t>((depth - level) * kRecord));
    xml_records::PutU16(p + 8, static_cast<uint16_t>(kRecord));
    xml_records::PutU16(p + 10, 2);
    p[12] = 'a';
    xml_records::PutU16(p + 14, level + 1 < depth ? 1 : 0);
  }
  return bytes;
}

class ContentFuzz : public map_test::WorldMapTest {
 protected:
  // Builds the map step by step and runs it for the frame bound.
  void BuildAndRun() {
    delete map_;
    map_ = new CGameMap;
    map_->SetMap("brooklin", 0);
    map_->LoadMapFile();
    for (int step = 0; step < 10000 && map_->LoadStage(); ++step) {
    }
    for (int frame = 0; frame < kFrames; ++frame) map_->Update(0.02f);
  }
};

}  // namespace

TEST_F(ContentFuzz, DamagedMapsBuildAndRun) {
  const std::string original =
      testing_support::ReadFile(testing_support::SourceDir() / "assets/maps/brooklin/map.xml");
  for (const testing_support::TDamagedCopy& copy : testing_support::DamagedCopies(original, 5108, kCopiesPerDamage)) {
    SCOPED_TRACE(copy.what);
    testing_support::LogCapture quiet;
    Assets().Write("assets/maps/brooklin/map.xml", copy.bytes);
    BuildAndRun();
  }
}

TEST_F(ContentFuzz, MapNestedAMillionDeepIsAnError) {
  Assets().Write("assets/maps/brooklin/map.xmla", NestedPrecompiled(1000000));
  testing_support::LogCapture log;
  BuildAndRun();
  EXPECT_TRUE(log.Contains("nested too deep"));
  EXPECT_TRUE(log.Contains("Map 'brooklin'"));
}
