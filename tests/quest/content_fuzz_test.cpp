// Damaged copies of the shipped quest and build files (byte flips, truncations, deleted
// attributes, extreme numbers, and the damage once seen to hang or crash the game)
// loaded by the game's own loaders and run for a few frames: every one ends. Scripts
// that hand the quest's functions big strings in an endless loop end as logged errors,
// and the quest keeps a bounded amount of what they gave.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/user_file_bound.h"
#include "game/quest/event_manager.h"
#include "game/quest/quest.h"
#include "game/quest/view_switcher.h"
#include "game/world/drawable_entity.h"
#include "game/world/view.h"
#include "tests/quest/build_fixture.h"
#include "tests/support/content_damage.h"
#include "tests/support/stop_watchdog.h"
#include "ui/script/script_limits.h"
#include "ui/window_manager.h"

namespace {

using testing_support::TDamagedCopy;

constexpr int kCopiesPerDamage = 3;
constexpr int kFrames = 20;

std::string Shipped(const std::string& path) {
  return testing_support::ReadFile(testing_support::SourceDir() / "assets" / path);
}

// The text with the first occurrence of `from` replaced (which must be there).
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

class ContentFuzz : public build_test::BuildModeTest {
 protected:
  // Links the shipped location's view folders (pictures, atlases, layers) into the tree.
  void LinkViews(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path target = Assets().Root() / "assets" / folder;
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(testing_support::SourceDir() / "assets" / folder))
      if (entry.is_directory()) fs::create_directory_symlink(entry.path(), target / entry.path().filename());
  }
  // Opens the window, runs it for the frame bound and closes it again.
  void Run(TWindow* window) {
    OpenWindow(window);
    for (int frame = 0; frame < kFrames; ++frame) GetWindowManager()->Update(0.02f);
    CloseWindow(window);
    GetWindowManager()->Update(0.0f);
  }
};

}  // namespace

TEST_F(ContentFuzz, DamagedQuestFilesLoadAndRun) {
  LinkViews("quests/quest_uncle");
  const std::string original = Shipped("quests/quest_uncle/uncle.xml");
  std::vector<TDamagedCopy> copies = testing_support::DamagedCopies(original, 5101, kCopiesPerDamage);
  // A wire without its source row starts on the edge row: its first leg is one cell.
  copies.push_back({"wire without row1", Replaced(original, "<WIRE type=\"red\" row1=\"8\"", "<WIRE type=\"red\"")});
  copies.push_back(
      {"wire far outside the grid", Replaced(original, "<WIRE type=\"red\" row1=\"8\" col1=\"1\"",
                                             "<WIRE type=\"red\" row1=\"99999999999\" col1=\"-2147483648\"")});
  // A picture rectangle at the int limits overflowed the hit test's sums.
  copies.push_back(
      {"model at the int limits", Replaced(original, "x=\"714\" y=\"400\" w=\"80\" h=\"56\"",
                                           "x=\"2147483647\" y=\"-2147483648\" w=\"2147483647\" h=\"99999999999\"")});
  for (const TDamagedCopy& copy : copies) {
    SCOPED_TRACE(copy.what);
    testing_support::LogCapture quiet;
    Assets().Write("assets/quests/quest_uncle/uncle.xml", copy.bytes);
    auto* quest = new CQuest;
    quest->LoadQuest("uncle");
    Run(quest);
    if (copy.what == "wire far outside the grid") {
      EXPECT_TRUE(quiet.Contains("is outside the 9x9 grid"));
    }
    if (copy.what == "model at the int limits") {
      EXPECT_TRUE(quiet.Contains("MODEL w=2147483647 is outside"));
    }
  }
}

TEST_F(ContentFuzz, DamagedBuildFilesLoadAndRun) {
  LinkViews("quests/build_joe");
  const std::string original = Shipped("quests/build_joe/joe.xml");
  std::vector<TDamagedCopy> copies = testing_support::DamagedCopies(original, 5102, kCopiesPerDamage);
  for (const char* cells : {"cells_x=\"99999999999\"", "cells_y=\"2147483647\"", "cells_x=\"-5\" cells_y=\"0\""})
    copies.push_back({std::string("cleaner with ") + cells,
                      Replaced(original, "<CLEANER id=\"stain\"", std::string("<CLEANER id=\"stain\" ") + cells)});
  for (const TDamagedCopy& copy : copies) {
    SCOPED_TRACE(copy.what);
    testing_support::LogCapture quiet;
    Assets().Write("assets/quests/build_joe/joe.xml", copy.bytes);
    auto* build = new CBuild;
    build->LoadBuild("joe");
    Run(build);
    if (copy.what.rfind("cleaner with", 0) == 0) {
      EXPECT_TRUE(quiet.Contains(" cells_"));
    }
  }
}

TEST_F(ContentFuzz, HostileQuestScriptsEndAsErrors) {
  LinkViews("quests/quest_uncle");
  // The quest script gets a hook that spins, for the scripts that call it.
  Assets().Write("assets/quests/quest_uncle/uncle.xml",
                 Replaced(Shipped("quests/quest_uncle/uncle.xml"), "<SCRIPT>function OnEnter()",
                          "<SCRIPT>function Burn() while true do end end\nfunction OnEnter()"));
  // s: a megabyte; k: a kilobyte; h: half a megabyte, stored for the teapot.
  const std::string megabyte =
      "local s = 'x' for n = 1, 20 do s = s .. s end local k = 'x' for n = 1, 10 do k = k .. k end "
      "local h = 'x' for n = 1, 19 do h = h .. h end ";
  struct TCase {
    const char* loop;
    const char* logged;
  };
  const TCase cases[] = {
      {"DelayAction('1000', s)", "DelayAction refused"},
      {"ModalTextMessage(s, '')", "past its budget"},  // each opens its dialog
      {"ModalTextMessage(s, 'close')", "past its budget"},
      {"QuestTalk(s, s, s)", "past its budget"},
      {"SetValue('teapot', 'key_' .. i, 'v')", "past its budget"},
      // A kilobyte a value: the player's file, which keeps each with its backup, is full
      // before the view's own cap is.
      {"SetViewValue('room', 'key_' .. i, k)", "refused: uncle_save is not stored"},
      {"CreateObj(s .. i, 'room', 'room.lamp', '')", "CreateObj('xxxx"},
      {"CreateObj('made_' .. i, 'room', 'room.lamp', 'rotable')", "CreateObj refused"},
      // Small items, each cheap to call: the count of what the calls start ends them.
      {"AddTask('task_' .. i, '', '')", "AddTask refused"},
      {"DelayAction('1000', 'x = ' .. i)", "DelayAction refused"},
      // Work that a cheap call starts costs the run what it takes. Each once ran for
      // minutes: a hook run with a budget of its own, a switch that draws the quest and
      // stayed open, a stored value copied out.
      {"RunGlobal('Burn')", "past its budget"},
      {"OpenView('hall') CloseView('hall') OpenView('room')", "past its budget"},
      {"if i == 1 then SetValue('teapot', 'big', h) end GetValue('teapot', 'big')", "past its budget"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.loop);
    testing_support::LogCapture log;
    auto* quest = new CQuest;
    quest->LoadQuest("uncle");
    OpenWindow(quest);
    GetWindowManager()->Update(0.02f);
    testing_support::TStopWatchdog watchdog;
    quest->RunScriptChunk(megabyte + "for i = 1, 1000000000 do " + c.loop +
                          " end SetValue('teapot', 'after', 'reached')");
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(log.Contains(c.logged)) << (log.errors().empty() ? std::string() : log.errors().back());
    // Nothing the calls started piles up: one view switch at most plays.
    size_t switches = 0;
    for (TWindow* window : TopLevelWindows()) switches += dynamic_cast<CViewSwitcher*>(window) != nullptr;
    EXPECT_LE(switches, 1u);
    auto* teapot = CastByTag<CDrawableEntity>(quest->FindEntity("teapot"));
    ASSERT_NE(teapot, nullptr);
    EXPECT_EQ(teapot->GetValue("after"), "");
    EXPECT_LE(quest->Events().KeptBytes(), kScriptQueueCap);
    EXPECT_LE(teapot->StoredValueBytes(), kScriptStoredValueCap);
    CView* room = quest->GetView("room");
    ASSERT_NE(room, nullptr);
    EXPECT_LE(room->FlagBytes(), kScriptStoredValueCap);
    EXPECT_LE(room->Entities().size() * kScriptEntityBytes, kScriptStoredValueCap);
    if (std::string(c.loop).rfind("SetValue", 0) == 0) {
      EXPECT_EQ(teapot->GetValue("key_1000"), "v");
    }
    if (std::string(c.loop).rfind("SetViewValue", 0) == 0) {
      EXPECT_EQ(room->GetFlag("key_1").size(), 1024u);
      EXPECT_LE(2 * room->FlagBytes(), kMaxUserFileBytes);
    }
    CloseWindow(quest);
    GetWindowManager()->Update(0.0f);
  }
}
