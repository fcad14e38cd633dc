#include <gtest/gtest.h>

#include "tests/engine/settings_fixture.h"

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

TEST(UserValues, SettersListEachKeyOnceAsAWholeEntry) {
  ProfileStore p;
  TSettings& s = p.settings;
  s.SetUserString("breadbox", "1");
  s.SetUserString("bread", "2");
  s.SetUserString("bread", "3");
  s.SetUserInt("day", 1);
  s.SetUserBinary("map", 0, nullptr);
  EXPECT_EQ(s.GetUserString("str_val_list", ""), ";breadbox;bread;");
  EXPECT_EQ(s.GetUserString("int_val_list", ""), ";day;");
  EXPECT_EQ(s.GetUserString("bin_val_list", "none"), "none");
  std::vector<uint8_t> bytes{42};
  EXPECT_FALSE(s.GetUserBinary("map", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>{42});

  // A list that lost its final ';' (set outside the setters) is extended as written: its
  // last name and the new key run together, and the key is listed again after it.
  s.SetString("int_val_list", ";day;coins", "ann");
  s.SetUserInt("coins", 5);
  EXPECT_EQ(s.GetUserString("int_val_list", ""), ";day;coinscoins;");
  s.SetUserInt("coins", 6);
  EXPECT_EQ(s.GetUserString("int_val_list", ""), ";day;coinscoins;coins;");
  s.SetUserInt("coins", 7);
  EXPECT_EQ(s.GetUserString("int_val_list", ""), ";day;coinscoins;coins;");
}

TEST(UserValues, RestoreRollsListedValuesBackToTheirBackups) {
  ProfileStore p;
  TSettings& s = p.settings;
  const uint8_t saved[] = {1, 2};
  s.SetUserString("quest", "open");
  s.SetUserInt("day", 3);
  s.SetUserBinary("grid", 2, saved);
  s.SetString("plain", "before", "ann");
  s.BackupUserValues();

  const uint8_t later[] = {9};
  s.SetUserString("quest", "done");
  s.SetUserString("late", "new");
  s.SetUserInt("day", 4);
  s.SetUserInt("count", 8);
  s.SetUserBinary("grid", 1, later);
  s.SetUserBinary("extra", 1, later);
  s.SetString("plain", "after", "ann");
  s.RestoreUserValues();

  std::vector<uint8_t> bytes;
  EXPECT_EQ(s.GetUserString("quest", ""), "open");
  EXPECT_EQ(s.GetUserString("late", "?"), "");  // no backup: empty
  EXPECT_EQ(s.GetUserInt("day", 0), 3);
  EXPECT_EQ(s.GetUserInt("count", -1), 0);  // no backup: zero
  ASSERT_TRUE(s.GetUserBinary("grid", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2}));
  ASSERT_TRUE(s.GetUserBinary("extra", bytes));  // no backup: kept
  EXPECT_EQ(bytes, std::vector<uint8_t>{9});
  EXPECT_EQ(s.GetString("plain", "", "ann"), "after");  // not listed
}

// Mends: a key holding a NUL ("k\0x") was listed as it stood, the list read back cut at
// the NUL, every key listed later was glued onto the cut entry (a made-up key with a
// backup of its own) and lost its backups; a text value "x\0y" came back as "x".
TEST(UserValues, KeysAndValuesHoldingANulAreRefusedAndTheKeyListStaysWholeOverRestarts) {
  SettingsFolder folder;
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    settings.SetUserString("note", "before");
    testing_support::LogCapture log;
    settings.SetUserString(std::string("k\0x", 3), "v");
    settings.SetUserInt(std::string("n\0", 2), 3);
    const uint8_t block[] = {1, 0, 2};
    settings.SetUserBinary(std::string("b\0b", 3), sizeof block, block);
    settings.SetUserString("note", std::string("x\0y", 3));
    EXPECT_TRUE(log.Contains("holds a NUL byte"));
    EXPECT_EQ(settings.GetUserString("note", ""), "before");
    settings.SetUserString("west_price_set", "1");
    settings.BackupUserValues();
    settings.Save();
  }
  // Two restarts, each listing a key of its own after the refused ones.
  const char* const laterKeys[] = {"western_price", "boncafe_price"};
  std::string expected = ";note;west_price_set;";
  for (const char* later : laterKeys) {
    SCOPED_TRACE(later);
    TSettings settings;
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    EXPECT_EQ(settings.GetUserString("str_val_list", ""), expected);
    EXPECT_EQ(settings.GetUserString("int_val_list", ""), "");
    EXPECT_EQ(settings.GetUserString("bin_val_list", ""), "");
    EXPECT_EQ(settings.GetUserString("west_price_set_backup", ""), "1");
    EXPECT_EQ(settings.GetUserString("note", ""), "before");
    settings.SetUserString(later, "5");
    settings.BackupUserValues();
    settings.Save();
    expected += std::string(later) + ";";
  }
  TSettings settings;
  settings.SetCurrentUser("ann");
  settings.LoadSection("ann");
  EXPECT_EQ(settings.GetUserString("str_val_list", ""), expected);
  EXPECT_EQ(settings.GetUserString("boncafe_price_backup", ""), "5");
}
