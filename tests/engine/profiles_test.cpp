#include <gtest/gtest.h>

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
