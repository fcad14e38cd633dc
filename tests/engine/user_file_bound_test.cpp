#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/user_file_bound.h"
#include "tests/engine/settings_fixture.h"
#include "tests/support/test_support.h"

namespace {

struct ProfileStore {
  ProfileStore() {
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
  }
  SettingsFolder folder;
  TSettings settings;
};

}  // namespace

// Mends: nothing bounded the whole of a player's file, so one value too many left the
// file too long to be written, and nothing of the session (nor any later save) was saved.
TEST(UserFileBound, TheOneValueThatWouldPassTheBoundIsRefusedAndTheRestIsSaved) {
  ProfileStore p;
  TSettings& s = p.settings;
  s.SetUserInt("coins", 40);
  // Each listed value counts twice: the game save gives it a backup of its size.
  const std::vector<uint8_t> room(kMaxUserFileBytes / 2 - 4096, 'r');
  s.SetUserBinary("room_save", static_cast<uint32_t>(room.size()), room.data());
  ASSERT_EQ(s.GetBinaryCopy("room_save", "ann").size(), room.size());

  testing_support::LogCapture log;
  const std::string note(8192, 'n');
  s.SetUserString("note", note);  // past the bound: refused, logged
  EXPECT_EQ(s.GetUserString("note", "none"), "none");
  EXPECT_EQ(s.GetUserString("str_val_list", ""), "") << "a refused value is not listed";
  EXPECT_TRUE(log.Contains("note is not stored for ann"));
  const std::vector<uint8_t> bigger(room.size() + 8192, 'R');
  s.SetUserBinary("room_save", static_cast<uint32_t>(bigger.size()), bigger.data());
  EXPECT_EQ(s.GetBinaryCopy("room_save", "ann").size(), room.size()) << "the value before stays";

  // What fits is stored, what shrinks always is, and the session saves.
  s.SetUserInt("coins", 55);
  s.SetUserString("note", "short");
  s.BackupUserValues();
  MarkSaveSuccess(s);
  s.Save();
  EXPECT_LE(std::filesystem::file_size(p.folder.File("1.set")), kMaxUserFileBytes);
  s.LoadSection("ann");
  EXPECT_EQ(s.GetUserInt("coins", 0), 55);
  EXPECT_EQ(s.GetUserString("note", ""), "short");
  EXPECT_EQ(s.GetBinaryCopy("room_save_backup", "ann").size(), room.size());
  const std::vector<uint8_t> smaller(100, 's');
  s.SetUserBinary("room_save", static_cast<uint32_t>(smaller.size()), smaller.data());
  EXPECT_EQ(s.GetBinaryCopy("room_save", "ann").size(), smaller.size());
}
