// Damaged copies of the shipped city map and of the map's picture layers (byte flips,
// truncations, deleted attributes, extreme numbers) built by the map's own loader,
// hovered and run for a few frames: every one ends. A precompiled map nested a million
// deep is refused with an error, not read as an empty map. Scripts that hand the map's
// functions big strings in an endless loop end as logged errors, and the map keeps a
// bounded amount of what they gave.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_records.h"
#include "tests/screens/map/world_map_fixture.h"
#include "tests/support/content_damage.h"
#include "tests/support/stop_watchdog.h"
#include "ui/script/script_limits.h"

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
  // Builds the map step by step, moves the mouse over the markers and runs it for the
  // frame bound.
  void BuildAndRun() {
    delete map_;
    map_ = new CGameMap;
    map_->SetMap("brooklin", 0);
    map_->LoadMapFile();
    for (int step = 0; step < 10000 && map_->LoadStage(); ++step) {
    }
    for (const TPoint& point : {TPoint(104, 204), TPoint(304, 204)}) map_->OnMouseMove(point);
    for (int frame = 0; frame < kFrames; ++frame) map_->Update(0.02f);
  }
};

}  // namespace

// Extreme numbers held to their range: a marker's corner (its hit test and centre add
// its size), a day's guests (the day subtracts those served) and its patience factors.
TEST_F(ContentFuzz, DamagedMapsBuildAndRun) {
  struct TFile {
    std::string path;
    std::string original;
    uint32_t seed;
  };
  const TFile files[] = {
      {"assets/maps/brooklin/map.xml",
       testing_support::ReadFile(testing_support::SourceDir() / "assets/maps/brooklin/map.xml"), 5108},
      {"assets/maps/brooklin/layers.xml",
       testing_support::ReadFile(Assets().Root() / "assets/maps/brooklin/layers.xml"), 5109},
  };
  struct TExtreme {
    const TFile& file;
    std::string from;
    std::string to;
    std::string logged;
  };
  const TExtreme extremes[] = {
      {files[1], "<LAYER tex=\"joe\" x=\"100\" y=\"200\"", "<LAYER tex=\"joe\" x=\"2147483647\" y=\"2147483647\"",
       "layers.xml: LAYER joe x=2147483647 is outside -65536..65536"},
      {files[0], "people=\"2\"", "people=\"-2147483648\"",
       "map.xml: SUBLEVEL joe_day1 people=-2147483648 is outside 0..1000"},
      {files[0], "mind_koef=\"0.6\" reduce_speed=\"2.0\"", "mind_koef=\"nan\" reduce_speed=\"-inf\"",
       "map.xml: SUBLEVEL joe_day2 reduce_speed=-inf is outside 0..100; 0 is used"},
  };
  auto build = [&](const TFile& file, const std::string& bytes) {
    Assets().Write(file.path, bytes);
    BuildAndRun();
    Assets().Write(file.path, file.original);
  };
  for (const TFile& file : files) {
    for (const testing_support::TDamagedCopy& copy :
         testing_support::DamagedCopies(file.original, file.seed, kCopiesPerDamage)) {
      SCOPED_TRACE(file.path + ": " + copy.what);
      testing_support::LogCapture quiet;
      build(file, copy.bytes);
    }
  }
  for (const TExtreme& extreme : extremes) {
    SCOPED_TRACE(extreme.to);
    const size_t at = extreme.file.original.find(extreme.from);
    ASSERT_NE(at, std::string::npos) << extreme.from;
    testing_support::LogCapture log;
    build(extreme.file,
          extreme.file.original.substr(0, at) + extreme.to + extreme.file.original.substr(at + extreme.from.size()));
    EXPECT_TRUE(log.Contains(extreme.logged));
  }
}

TEST_F(ContentFuzz, MapNestedAMillionDeepIsAnError) {
  Assets().Write("assets/maps/brooklin/map.xmla", NestedPrecompiled(1000000));
  testing_support::LogCapture log;
  BuildAndRun();
  EXPECT_TRUE(log.Contains("nested too deep"));
  EXPECT_TRUE(log.Contains("Map 'brooklin'"));
}

TEST_F(ContentFuzz, HostileMapScriptsEndAsErrors) {
  Assets().Write("assets/maps/brooklin/map.xml",
                 testing_support::ReadFile(testing_support::SourceDir() / "assets/maps/brooklin/map.xml"));
  const std::string megabyte = "local s = 'x' for n = 1, 20 do s = s .. s end ";
  struct TCase {
    const char* loop;
    const char* logged;
  };
  const TCase cases[] = {
      {"News(s, s, s, 'open')", "past its budget"},
      {"News(s, s, s, 'close')", "past its budget"},
      {"ModalTextMessage(s, 'open')", "past its budget"},
      {"ModalTextMessage(s)", "past its budget"},
      {"ShowFilm(s, s, 'open')", "ShowFilm event for 'open' refused"},
      {"RunWindow(s, 'open')", "LuaWindow event for 'open' refused"},
      {"SetValue('joe', 'key_' .. i, 'v')", "past its budget"},
      // Small items, each cheap to call: the count of what the calls start ends them.
      {"News('k' .. i, 'v' .. i, 'w', 'open')", "News refused"},
      {"SetStr('k' .. i, 'value of ' .. i .. ' for the map')", "SetStr('k"},
      // Dialogs, windows and films opened now cost what they take to open.
      {"News('k' .. i, 'v' .. i, 'w')", "past its budget"},
      {"News('k' .. i, 'v' .. i, 'w', '')", "past its budget"},
      {"ModalTextMessage('k' .. i)", "past its budget"},
      {"RunWindow('tutor')", "past its budget"},
      {"ShowResult('joe')", "past its budget"},
      // Each step copies the whole string; what the script allocates is counted.
      {"s = s .. 'abcdefghij'", "past its budget"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.loop);
    testing_support::LogCapture log;
    delete map_;  // its save would carry the last case's events over
    map_ = nullptr;
    const std::vector<uint8_t> none = TXmlNode("EVENT_MANAGER").CopyOut();
    settings_.SetUserBinary("brooklin_events", static_cast<uint32_t>(none.size()), none.data());
    BuildAndRun();
    const size_t windowsBefore = TopLevelWindows().size();
    testing_support::TStopWatchdog watchdog;
    RunMapScript(map_, megabyte + "for i = 1, 1000000000 do " + c.loop + " end SetStr('after', 'reached')");
    EXPECT_FALSE(watchdog.Fired());
    // A run pays a tenth of its budget for each window it opens: a loop once stacked one
    // for each of the 32 items a run may start, and the map then took most of a second
    // to draw a frame.
    EXPECT_LE(TopLevelWindows().size(), windowsBefore + kScriptInstructionBudget / kScriptOpenerInstructions);
    EXPECT_TRUE(log.Contains(c.logged)) << (log.errors().empty() ? std::string() : log.errors().back());
    EXPECT_EQ(settings_.GetUserString("after", ""), "");
    EXPECT_LE(map_->Events().KeptBytes(), kScriptQueueCap);
    EXPECT_LE(map_->Events().Openers().size(), static_cast<size_t>(kScriptQueuedItemsPerRun));
    if (std::string(c.loop).rfind("SetValue", 0) == 0) {
      ASSERT_NE(map_->FindElement("joe"), nullptr);
      EXPECT_EQ(map_->FindElement("joe")->GetValue("key_1000"), "v");
    }
    for (int frame = 0; frame < kFrames; ++frame) map_->Update(0.02f);
  }
}
