// Once the process has crashed, no writer of the settings store reaches the disk: the
// options, the profiles (their list, their files) and the player's progress stay as
// they were last saved. The same change then saved normally does reach the disk.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/settings/game_progress.h"
#include "platform/crash/crash_flag.h"
#include "tests/engine/settings_fixture.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> FolderImage(const fs::path& folder) {
  std::map<std::string, std::string> image;
  for (const auto& entry : fs::directory_iterator(folder))
    image[entry.path().filename().string()] = testing_support::ReadFile(entry.path());
  return image;
}

}  // namespace

TEST(CrashFlagSaves, NoWriterOfTheStoreWritesAfterACrash) {
  struct Case {
    const char* writer;
    std::function<void(TSettings&)> change;
  } cases[] = {
      {"options", [](TSettings& s) { s.SetMusicLevel(0.25f); s.SaveDefault(); }},
      {"profile values", [](TSettings& s) { s.SetUserInt("day", 7); s.Save(); }},
      {"new profile", [](TSettings& s) { s.AddUser("bob"); }},
      {"renamed profile", [](TSettings& s) { s.RenameUser("ann", "anna"); }},
      {"deleted profile", [](TSettings& s) { s.DeleteUser("ann"); }},
      {"progress", [](TSettings& s) {
         TGameProgress* progress = StartGameProgress(s);
         progress->mMoney = 4321.0f;
         progress->SaveGame();
         EndGameProgress();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    SettingsFolder folder;
    TSettings settings;
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    settings.SetUserInt("day", 3);
    settings.Save();
    const auto before = FolderImage(folder.path());
    ASSERT_TRUE(before.count("1.set"));

    MarkProcessCrashed();
    c.change(settings);
    ForgetProcessCrashForTests();
    EXPECT_EQ(FolderImage(folder.path()), before);

    settings.Save();
    EXPECT_NE(FolderImage(folder.path()), before);
  }
}
