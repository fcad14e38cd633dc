// Once the process has crashed, none of the game's savers reaches the disk: the world
// map (its events, the location open in it, the progress), Joe's build with its
// tutorial, uncle's quest. Each saver runs with the flag raised and the data folder
// stays as it was; the same saver without the flag changes it.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/settings/game_progress.h"
#include "game/screens/map/game_map.h"
#include "platform/crash/crash_flag.h"
#include "tests/play/joe_build_entry.h"
#include "tests/play/uncle_quest_fixture.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> FolderImage(const fs::path& folder) {
  std::map<std::string, std::string> image;
  if (!fs::exists(folder)) return image;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    image[entry.path().string()] = entry.is_regular_file() ? testing_support::ReadFile(entry.path()) : "";
  return image;
}

struct TSaver {
  const char* what;
  std::function<void()> save;
};

// Each saver with the flag raised leaves the folder alone; without it, it writes (into
// the emptied folder, so that the files it writes are seen whatever they hold).
void ExpectNothingSavedAfterACrash(const fs::path& data, const std::vector<TSaver>& savers) {
  for (const TSaver& saver : savers) {
    SCOPED_TRACE(saver.what);
    const auto before = FolderImage(data);
    MarkProcessCrashed();
    saver.save();
    ForgetProcessCrashForTests();
    EXPECT_EQ(FolderImage(data), before);

    for (const auto& entry : fs::directory_iterator(data)) fs::remove_all(entry.path());
    saver.save();
    EXPECT_FALSE(FolderImage(data).empty());
  }
}

class CrashFlagInJoesBuild : public JoeBuildEntry {};

}  // namespace

TEST_F(CrashFlagInJoesBuild, TheMapTheBuildItsTutorialAndTheProgressSaveNothing) {
  CBuild* build = EnterJoesBuild(/*tutorial=*/true);
  ASSERT_NE(build, nullptr);
  ASSERT_NE(CurrentGameMap, nullptr);
  ASSERT_NE(GetGameProgress(), nullptr);
  ExpectNothingSavedAfterACrash(data_.path(), {
      {"the map with the build in it", [] { CurrentGameMap->SaveState(); }},
      {"the build and its tutorial",
       [build] {
         build->SaveQuest();
         GetSettingsStore()->Save();
       }},
      {"the progress", [] { GetGameProgress()->SaveGame(); }},
  });
}

namespace uncle_test {

class CrashFlagInUnclesQuest : public UncleInTheEngine {};

TEST_F(CrashFlagInUnclesQuest, TheQuestSavesNothing) {
  ExpectNothingSavedAfterACrash(data_.path(), {{"the quest", [this] {
                                                  quest_->SaveQuest();
                                                  GetSettingsStore()->Save();
                                                }}});
}

}  // namespace uncle_test
