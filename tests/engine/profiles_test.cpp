#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/developer_profile.h"
#include "engine/settings/settings_links.h"
#include "tests/engine/settings_fixture.h"

using testing_support::LogCapture;

TEST(Profiles, FirstStartHasNoProfilesAndDefaultOptions) {
  SettingsFolder folder;
  ASSERT_FALSE(std::filesystem::exists(folder.path()));
  TSettings settings;
  EXPECT_EQ(settings.GetString("users", "?", "default"), "?");
  EXPECT_EQ(settings.GetCurrentUser(), "default");
  EXPECT_EQ(settings.GetString("default_path", "", "default"), "0");
  EXPECT_EQ(settings.GetString("user_counter", "", "default"), "1");
  EXPECT_EQ(settings.GetString("created_datafolder", "", "default"), "true");
  EXPECT_EQ(settings.GetFloat("musiclevel_default", 0, "default"), 1.0f);
  EXPECT_EQ(settings.GetFloat("sfxlevel_default", 0, "default"), 1.0f);
  EXPECT_EQ(settings.GetInt("mute_default", 7, "default"), 0);
  EXPECT_TRUE(settings.IsFullscreen());
  EXPECT_TRUE(std::filesystem::is_directory(folder.path()));

  EXPECT_TRUE(settings.AddUser("ann"));
  EXPECT_EQ(settings.GetString("ann_path", "", "default"), "1");
  EXPECT_EQ(settings.GetString("user_counter", "", "default"), "2");
  EXPECT_EQ(settings.GetString("users", "", "default"), ";ann;");
}

TEST(Profiles, ListEditsAndFileNumbers) {
  SettingsFolder folder;
  TSettings settings;
  settings.AddUser("joann");
  settings.AddUser("ann");
  EXPECT_EQ(settings.GetString("users", "", "default"), ";joann;ann;");
  settings.SetCurrentUser("ann");
  settings.LoadSection("ann");
  settings.SetUserInt("day", 4);
  settings.Save();
  ASSERT_TRUE(std::filesystem::exists(folder.File("2.set")));

  settings.SetMusicLevel(0.5f);
  settings.DeleteUser("ann");
  EXPECT_EQ(settings.GetString("users", "", "default"), ";joann;");
  EXPECT_FALSE(std::filesystem::exists(folder.File("2.set")));
  EXPECT_TRUE(settings.IsNewSection("ann"));
  EXPECT_TRUE(std::filesystem::exists(folder.File("0.set")));  // deleting saves the list

  settings.AddUser("ann");
  EXPECT_EQ(settings.GetString("ann_path", "", "default"), "3");
  settings.SetCurrentUser("ann");
  EXPECT_EQ(settings.GetMusicLevel(), 1.0f);

  settings.RenameUser("joann", "bob");
  EXPECT_EQ(settings.GetString("users", "", "default"), ";bob;ann;");
  EXPECT_EQ(settings.GetString("bob_path", "", "default"), "1");
  EXPECT_EQ(settings.GetString("joann_path", "?", "default"), "");
}

// A deleted profile's keys are reset, not dropped: no file number, no game mode, the
// options of a new profile. Renaming clears the old name's file number and game mode, so
// a later profile of that name is offered the mode choice instead of inheriting this
// one's mode; the old name's options stay. Only the current profile's options and game
// mode move to the new name.
TEST(Profiles, DeletingResetsTheOldNamesKeysAndRenamingClearsItsGameMode) {
  SettingsFolder folder;
  {
    TSettings settings;
    for (const char* name : {"ann", "bob", "cat"}) {
      settings.AddUser(name);
      settings.SetCurrentUser(name);
      settings.SetMusicLevel(0.25f);
      settings.SetSfxLevel(0.5f);
      settings.SetMute(true);
      // cat has chosen no mode: renamed while current, its empty mode clears kit's.
      if (std::string(name) != "cat") settings.SetString(std::string(name) + "_game_mode", "timed", "default");
    }
    settings.SetString("bo_game_mode", "stale", "default");
    settings.SetString("kit_game_mode", "stale", "default");
    settings.Save();
    settings.DeleteUser("ann");                      // not the current profile
    ASSERT_TRUE(settings.RenameUser("bob", "bo"));   // nor this one
    ASSERT_TRUE(settings.RenameUser("cat", "kit"));  // the current one
    settings.Save();
  }
  const struct Case {
    const char* name;
    const char* path;
    const char* mode;
    float music, sfx;
    int mute;  // 7: absent
  } cases[] = {
      {"ann", "", "", 1.0f, 1.0f, 0},       // deleted: reset
      {"bob", "", "", 0.25f, 0.5f, 1},      // renamed: its options stay
      {"cat", "", "", 0.25f, 0.5f, 1},      // renamed while current: the same
      {"bo", "2", "stale", 7.0f, 7.0f, 7},  // renamed while not current: its number only
      {"kit", "3", "", 0.25f, 0.5f, 1},     // renamed while current: options and mode too
  };
  TSettings saved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    EXPECT_EQ(saved.GetString(name + "_path", "?", "default"), c.path);
    EXPECT_EQ(saved.GetString(name + "_game_mode", "?", "default"), c.mode);
    EXPECT_EQ(saved.GetFloat("musiclevel_" + name, 7.0f, "default"), c.music);
    EXPECT_EQ(saved.GetFloat("sfxlevel_" + name, 7.0f, "default"), c.sfx);
    EXPECT_EQ(saved.GetInt("mute_" + name, 7, "default"), c.mute);
  }
  EXPECT_EQ(saved.GetString("users", "", "default"), ";bo;kit;");
  EXPECT_EQ(saved.GetCurrentUser(), "kit");
  saved.AddUser("bob");
  saved.SetCurrentUser("bob");
  EXPECT_EQ(saved.GetString("bob_game_mode", "", "default"), "");
  EXPECT_EQ(saved.GetString("bob_path", "", "default"), "4");
}

TEST(Profiles, RenamingTheCurrentProfileCarriesItsOptions) {
  SettingsFolder folder;
  TSettings settings;
  settings.AddUser("ann");
  settings.SetCurrentUser("ann");
  settings.SetMusicLevel(0.25f);
  settings.SetSfxLevel(0.75f);
  settings.SetMute(true);
  settings.SetString("ann_game_mode", "timed", "default");
  settings.RenameUser("ann", "anna");
  EXPECT_EQ(settings.GetCurrentUser(), "anna");
  EXPECT_EQ(settings.GetString("cur_user", "", "default"), "anna");
  EXPECT_EQ(settings.GetMusicLevel(), 0.25f);
  EXPECT_EQ(settings.GetSfxLevel(), 0.75f);
  EXPECT_TRUE(settings.GetMute());
  EXPECT_EQ(settings.GetString("anna_game_mode", "", "default"), "timed");

  settings.RenameUser("anna", "anna");
  EXPECT_EQ(settings.GetString("anna_path", "", "default"), "1");
}

TEST(Profiles, StartUpRestoresTheListAndTheCurrentProfile) {
  SettingsFolder folder;
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.AddUser("bob");
    settings.SetCurrentUser("bob");
    settings.Save();
  }
  TSettings settings;
  EXPECT_FALSE(settings.IsNewSection("ann"));
  EXPECT_EQ(settings.GetCurrentUser(), "bob");

  // A list without its final ';' loses its last name.
  folder.Write("0.set", TextRecord("users", ";ann;bob"));
  TSettings cut;
  EXPECT_FALSE(cut.IsNewSection("ann"));
  EXPECT_TRUE(cut.IsNewSection("bob"));
}

// Mends: a damaged "cur_user" naming no listed profile was played as a profile without
// a section or a file of its own.
TEST(Profiles, ACurrentProfileMissingFromTheListFallsBackToDefault) {
  SettingsFolder folder;
  folder.Write("0.set", TextRecord("users", ";ann;") + TextRecord("ann_path", "1") + TextRecord("cur_user", "ghost"));
  LogCapture log;
  TSettings settings;
  EXPECT_EQ(settings.GetCurrentUser(), "default");
  EXPECT_EQ(settings.GetString("cur_user", "", "default"), "default");
  EXPECT_TRUE(log.Contains("\"ghost\" is not in the profile list"));
}

// Mends: a ';' in a name broke the ';'-separated player list.
TEST(Profiles, NameWithSemicolonIsRefused) {
  SettingsFolder folder;
  TSettings settings;
  LogCapture log;
  EXPECT_FALSE(settings.AddUser("a;b"));
  EXPECT_TRUE(settings.IsNewSection("a;b"));
  EXPECT_EQ(settings.GetString("users", "", "default"), "");
  EXPECT_EQ(settings.GetString("user_counter", "", "default"), "1");
  EXPECT_EQ(log.errors().size(), 1u);
}

// Mends: a new player got a file number in use and overwrote another player's save.
TEST(Profiles, UnreadableProfileListHandsOutNoNumberTwice) {
  SettingsFolder folder;
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    settings.SetUserString("progress", "far");
    settings.Save();
  }
  std::filesystem::rename(folder.File("0.set"), folder.File("kept"));
  std::filesystem::create_directory(folder.File("0.set"));  // exists, cannot be read
  LogCapture log;
  TSettings settings;
  EXPECT_FALSE(log.errors().empty());
  settings.AddUser("bob");
  EXPECT_EQ(settings.GetString("bob_path", "", "default"), "2");
  settings.Save();
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("0.set")));
}

namespace {
int g_resets = 0;
void CountReset() { ++g_resets; }
}  // namespace

TEST(Profiles, FullScreenSwitchResetsTheDeviceOnlyOnChange) {
  SettingsFolder folder;
  TSettings settings;
  g_resets = 0;
  SetFullscreenSwitchOverride(&CountReset);
  settings.SetFullscreen(true);
  EXPECT_EQ(g_resets, 0);
  settings.SetFullscreen(false);
  EXPECT_EQ(g_resets, 1);
  settings.SetInt("fullscreen", 0, "default");
  EXPECT_FALSE(settings.IsFullscreen());
  settings.SetFullscreen(false);
  EXPECT_EQ(g_resets, 1);
  SetFullscreenSwitchOverride(nullptr);
}

TEST(Profiles, TheDeveloperShortcutOpensOnlyToTheProfileTheSettingNames) {
  SettingsFolder folder;
  TSettings settings;
  settings.AddUser("ann");
  settings.AddUser("dev");
  settings.SetCurrentUser("dev");
  EXPECT_FALSE(IsDeveloperProfile(&settings));  // absent by default: no profile opens it
  settings.SetString(kDeveloperProfileKey, "dev", "default");
  EXPECT_TRUE(IsDeveloperProfile(&settings));
  settings.SetCurrentUser("ann");
  EXPECT_FALSE(IsDeveloperProfile(&settings));
  settings.SetString(kDeveloperProfileKey, "", "default");
  EXPECT_FALSE(IsDeveloperProfile(&settings));
  EXPECT_FALSE(IsDeveloperProfile(nullptr));
}

TEST(Profiles, RefusedNamesChangeNothing) {
  SettingsFolder folder;
  TSettings settings;
  ASSERT_TRUE(settings.AddUser("ann"));
  ASSERT_TRUE(settings.AddUser("bob"));
  for (const char* name : {"", "default", "ann"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_FALSE(settings.AddUser(name));
    EXPECT_FALSE(settings.RenameUser("bob", name));
    EXPECT_EQ(log.errors().size(), 2u);
  }
  EXPECT_EQ(settings.GetString("users", "", "default"), ";ann;bob;");
  EXPECT_EQ(settings.GetString("user_counter", "", "default"), "3");
  EXPECT_EQ(settings.GetString("default_path", "", "default"), "0");
  EXPECT_EQ(settings.GetString("bob_path", "", "default"), "2");
  EXPECT_TRUE(settings.RenameUser("bob", "bob"));
  EXPECT_TRUE(settings.RenameUser("bob", "cat"));
  EXPECT_EQ(settings.GetString("users", "", "default"), ";ann;cat;");
  // "default" holds the list and the options: it is no profile to delete.
  settings.Save();
  {
    LogCapture log;
    settings.DeleteUser("default");
    EXPECT_EQ(log.errors().size(), 1u);
  }
  EXPECT_FALSE(settings.IsNewSection("default"));
  EXPECT_EQ(settings.GetString("users", "", "default"), ";ann;cat;");
  EXPECT_TRUE(std::filesystem::exists(folder.File("0.set")));
}

namespace {

// Five profiles, each with a saved game; the options file as it was written.
std::string SaveFiveProfiles(const SettingsFolder& folder) {
  TSettings settings;
  for (const char* name : {"ann", "bob", "cat", "dan", "eve"}) {
    settings.AddUser(name);
    settings.SetCurrentUser(name);
    settings.LoadSection(name);
    settings.SetUserString("progress", name);
    settings.Save();
  }
  return folder.Read("0.set");
}

}  // namespace

// Mends: a damaged list lost players whose saves were still on the disk.
TEST(Profiles, ADamagedByteNeitherShrinksTheListNorLosesTheFile) {
  // The key length of one record made far too large; each record in turn.
  for (const char* key : {"users", "cat_path", "musiclevel_cat", "user_counter"}) {
    SCOPED_TRACE(key);
    SettingsFolder folder;
    std::string damaged = SaveFiveProfiles(folder);
    size_t at = damaged.find(key);
    ASSERT_NE(at, std::string::npos);
    damaged[at - 1] = '\x40';
    folder.Write("0.set", damaged);

    LogCapture log;
    {
      TSettings settings;
      EXPECT_TRUE(log.Contains("did not read whole"));
      EXPECT_EQ(settings.GetString("users", "", "default"), ";ann;bob;cat;dan;eve;");
      for (const char* name : {"ann", "bob", "dan", "eve"}) {
        settings.SetCurrentUser(name);
        settings.LoadSection(name);
        EXPECT_EQ(settings.GetUserString("progress", ""), name);
      }
      settings.AddUser("fay");
      EXPECT_EQ(settings.GetString("fay_path", "", "default"), "6");
      settings.Save();
    }
    // The damaged file is kept aside, byte for byte, and the list is saved whole.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind("0.set.damaged-", 0) == 0) copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testing_support::ReadFile(copies[0]), damaged);
    EXPECT_TRUE(log.Contains(copies[0]));
    LogCapture again;
    TSettings reread;
    EXPECT_TRUE(again.errors().empty());
    EXPECT_EQ(reread.GetString("users", "", "default"), ";ann;bob;cat;dan;eve;fay;");
  }
}

TEST(Profiles, StartUpRemovesOnlyStaleTemporaryFilesOfSaves) {
  SettingsFolder folder;
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name :
       {"0.set.tmp-Ab12Cd", "3.set.tmp-zzzzzz", "0.set.tmp-fresh1", "notes.txt.tmp-Ab12Cd", "0.set.tmp-short"}) {
    folder.Write(name, "partial");
    if (std::string(name) != "0.set.tmp-fresh1") std::filesystem::last_write_time(folder.File(name), old);
  }
  TSettings settings;
  EXPECT_FALSE(std::filesystem::exists(folder.File("0.set.tmp-Ab12Cd")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("3.set.tmp-zzzzzz")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("0.set.tmp-fresh1")));  // may be another run's save
  EXPECT_TRUE(std::filesystem::exists(folder.File("notes.txt.tmp-Ab12Cd")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("0.set.tmp-short")));
}

// Mends: two flipped bits made "default_path" = "0" into "def!ult_path" = "8", and the
// made-up profile "def!ult", which has no file, was listed and saved. Files saved with
// a table of record checksums and older files with a check of the whole file only.
TEST(Profiles, ADamagedNameListsNoProfileWithoutItsOwnFile) {
  for (bool withTable : {true, false}) {
    SCOPED_TRACE(withTable ? "record checksums" : "whole-file check");
    SettingsFolder folder;
    std::string damaged = SaveFiveProfiles(folder);
    if (!withTable) {
      const size_t trailer = damaged.rfind("set_check") - 5;
      damaged = damaged.substr(0, trailer) + "\x04" + Counted("set_check") + U32(8) +
                U32(static_cast<uint32_t>(trailer)) + U32(0);
    }
    const size_t at = damaged.find(Counted("default_path") + Counted("0"));
    ASSERT_NE(at, std::string::npos);
    damaged[at + 4 + 3] ^= 0x40;                                // 'a' -> '!'
    damaged[at + 4 + std::strlen("default_path") + 4] ^= 0x08;  // '0' -> '8'
    folder.Write("0.set", damaged);

    LogCapture log;
    {
      TSettings settings;
      EXPECT_EQ(settings.GetString("users", "", "default"), ";ann;bob;cat;dan;eve;");
      EXPECT_TRUE(settings.IsNewSection("def!ult"));
      settings.Save();
    }
    TSettings reread;
    EXPECT_EQ(reread.GetString("users", "", "default"), ";ann;bob;cat;dan;eve;");
  }
}
