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

// Mends: a live room's stores (its entities' and views' values) were held per entity and
// per view only; they grew memory far past what the file takes before a save refused
// them. They count against the same bound as the player's values, before the room's save.
TEST(UserFileBound, WhatALiveRoomHasGrownByCountsAgainstTheSameBound) {
  ProfileStore p;
  TSettings& s = p.settings;
  const size_t roomBytes = kMaxUserFileBytes / 2 - 4096;
  std::string refusal;
  ASSERT_TRUE(s.ChargeUserFileBytes("room_save", static_cast<int64_t>(roomBytes), &refusal));
  EXPECT_FALSE(s.SetUserString("note", std::string(8192, 'n'))) << "the room's growth leaves no room for it";
  EXPECT_FALSE(s.ChargeUserFileBytes("room_save", 8192, &refusal));
  EXPECT_NE(refusal.find("the player's file would take"), std::string::npos) << refusal;
  EXPECT_TRUE(s.ChargeUserFileBytes("room_save", -8192, &refusal)) << "a store that shrinks always is made";
  EXPECT_TRUE(s.ChargeUserFileBytes("room_save", 8192, &refusal));

  // The room's save settles what it had grown by: counted once, as the stored value.
  const std::vector<uint8_t> room(roomBytes, 'r');
  ASSERT_TRUE(s.SetUserBinary("room_save", static_cast<uint32_t>(room.size()), room.data()));
  EXPECT_FALSE(s.SetUserString("note", std::string(8192, 'n')));
  EXPECT_TRUE(s.SetUserString("note", "short"));
  EXPECT_FALSE(s.ChargeUserFileBytes("other_save", 8192, &refusal));
  // A room made again from its save holds only what the file has.
  s.SettleUserFileBytes("room_save", 0);
  EXPECT_TRUE(s.ChargeUserFileBytes("other_save", 1024, &refusal));
}
