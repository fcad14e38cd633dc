// The real program killed (SIGKILL) while the city map saves during play: a returning
// player with a large profile opens the map, enters uncle's house and leaves it by its
// pause menu; the map's save as the quest closes back into it (events, progress, every
// listed value and its backup) is watched through inotify and cut off inside it. After each kill
// both save files read whole, each the version before the save or the one being written,
// every value and its backup as seeded; the next start opens the map for the same
// player without a word of damage. A kill counts as inside a save when a temporary file
// of the save is still there after it: the save had begun writing and not yet renamed it
// into place, or when the options file was saved and the player's file not yet.
//
// The suite kills twice: a millisecond into the player's file being written and as soon
// as the options file is. KV_SAVE_KILL_ROUNDS=<n> (a soak by hand) times one whole save first and
// then kills n times at random moments over it; KV_SAVE_KILL_VALUES=<n> sets the number
// of the profile's values (40,000: about 8 MB).

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings/set_file.h"
#include "engine/settings/settings.h"
#include "tests/e2e/child_program.h"
#include "tests/support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kPlayer = "Ann";
const std::string kPlayerFile = "1.set";
const std::string kOptionsFile = "0.set";

int EnvironmentNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

std::string SeedKey(int i) { return "seed_value_" + std::to_string(i); }
std::string SeedValue(int i) { return "value " + std::to_string(i) + std::string(48, static_cast<char>('a' + i % 26)); }

// A returning player whose first visit of the city is done, with `values` listed values
// backed up: the profile file is megabytes, so that its save takes a while.
void SeedPlayer(const fs::path& folder, int values) {
  setenv("KV_DATA_DIR", folder.c_str(), 1);
  TSettings settings;
  ASSERT_TRUE(settings.AddUser(kPlayer));
  settings.SetCurrentUser(kPlayer);
  settings.LoadSection(kPlayer);
  settings.SetString("kestrivon_visited", "true", "default");
  settings.SetString(kPlayer + "_game_mode", "relax", "default");
  settings.SetUserString("money", "1000");
  settings.SetUserString("brooklin_map_visted", "1");
  for (int i = 0; i < values; ++i) settings.SetUserString(SeedKey(i), SeedValue(i));
  settings.BackupUserValues();
  settings.Save();
  unsetenv("KV_DATA_DIR");
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Which file a path names now: a save replaces the file, never writes into it.
ino_t FileIdentity(const fs::path& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

bool IsSaveTemp(const std::string& name) { return name.find(".set.tmp-") != std::string::npos; }

std::vector<std::string> SaveTemps(const fs::path& folder) {
  std::vector<std::string> temps;
  for (const auto& entry : fs::directory_iterator(folder))
    if (IsSaveTemp(entry.path().filename().string())) temps.push_back(entry.path().filename().string());
  return temps;
}

// Watches the data folder for the files a save makes and renames into place.
class TSaveWatch {
 public:
  explicit TSaveWatch(const fs::path& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~TSaveWatch() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

  struct TEvent {
    bool created;  // a temporary file made; else a file renamed into place
    std::string name;
    Clock::time_point at;
  };

  // The next event, waiting up to `limit`; false at the deadline.
  bool Next(TEvent& event, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (pending_.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left < 0) return false;
      pollfd ready = {fd_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(std::min<long long>(left, 5))) <= 0) continue;
      alignas(inotify_event) char buffer[8192];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      const auto now = Clock::now();
      for (ssize_t at = 0; at < got;) {
        const auto* raw = reinterpret_cast<const inotify_event*>(buffer + at);
        if (raw->len > 0) pending_.push_back({(raw->mask & IN_CREATE) != 0, raw->name, now});
        at += static_cast<ssize_t>(sizeof(inotify_event) + raw->len);
      }
    }
    event = pending_.front();
    pending_.erase(pending_.begin());
    return true;
  }

  // Waits for the first temporary file of a save, or of the player's file, reading the
  // program's output meanwhile.
  bool NextSaveStart(TEvent& event, TChildProgram& program, bool ofPlayerFile, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      program.ReadAvailable();
      if (!Next(event, std::chrono::milliseconds(5))) continue;
      if (event.created && IsSaveTemp(event.name) && (!ofPlayerFile || event.name.rfind(kPlayerFile, 0) == 0))
        return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  std::vector<TEvent> pending_;
};

// The program on the city map; given an input script, its player clicks.
std::vector<std::string> Environment(const fs::path& data, const fs::path& input = {}) {
  std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen",    "SDL_AUDIODRIVER=dummy",
                                          "KV_DATA_DIR=" + data.string(), "KV_DESKTOP_DIR=" + data.string(),
                                          "KV_OPEN_MAP=brooklin",         "KV_FRAME_STEP_MS=20"};
  if (!input.empty()) environment.push_back("KV_INPUT_SCRIPT=" + input.string());
  return environment;
}

// The profile file as read whole: every seeded value and its backup as seeded.
void ExpectWholeSaves(const fs::path& folder, int values, const std::string& round) {
  for (const std::string& name : {kOptionsFile, kPlayerFile}) {
    SCOPED_TRACE(round + ", " + name);
    testing_support::LogCapture log;
    TSettings::TSection section;
    TSetFileCheck check;
    EXPECT_TRUE(ReadSetRecords(ReadBytes(folder / name), section, name, &check))
        << (log.errors().empty() ? std::string() : log.errors().back());
    EXPECT_TRUE(check.valuesChecked);
    if (name == kOptionsFile) {
      EXPECT_EQ(section.strings["cur_user"], kPlayer);
      continue;
    }
    EXPECT_EQ(check.owner, kPlayer);
    int wrong = 0;
    for (int i = 0; i < values; ++i) {
      wrong += section.strings[SeedKey(i)] != SeedValue(i);
      wrong += section.strings[SeedKey(i) + "_backup"] != SeedValue(i);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(section.strings["money_backup"], "1000");
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

// Starts the program on the folder and waits for the open map, whose start must show no
// damage. The output so far, or empty (with a failure) when the map did not open.
bool StartToTheMap(TChildProgram& program) {
  if (!program.WaitForOutput("Map \"brooklin\" opened", std::chrono::seconds(120))) {
    ADD_FAILURE() << "the map did not open\n" << program.output();
    return false;
  }
  for (const char* damage : {"did not read whole", "damaged", "cannot be read", "were lost"})
    EXPECT_EQ(program.output().find(damage), std::string::npos) << program.output();
  EXPECT_EQ(program.output().find("error"), std::string::npos) << program.output();
  return true;
}

void Kill(TChildProgram& program) {
  kill(program.pid(), SIGKILL);
  const std::optional<int> status = program.WaitForExit(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
}

}  // namespace

TEST(MapSaveKill, AKillInsideTheMapsSaveLeavesWholeFilesAndTheSamePlayer) {
  // Near the most a player's file may hold (kMaxUserFileBytes): values and their backups
  // come to about 1.8 MB, and a value past the bound would be refused, not saved.
  const int values = EnvironmentNumber("KV_SAVE_KILL_VALUES", 9000);
  testing_support::TempDir data;
  // Uncle's house entered from the map, its welcome clicked away, its pause menu's "To
  // the map": the map saves its state as the quest closes back into it.
  const fs::path input = data.Write("input.txt",
                                    "4 WM_MOUSEMOVE 715 400\n5 WM_LBUTTONDOWN 715 400\n6 WM_LBUTTONUP 715 400\n"
                                    "110 WM_MOUSEMOVE 500 300\n111 WM_LBUTTONDOWN 500 300\n112 WM_LBUTTONUP 500 300\n"
                                    "140 WM_MOUSEMOVE 963 739\n141 WM_LBUTTONDOWN 963 739\n142 WM_LBUTTONUP 963 739\n"
                                    "180 WM_MOUSEMOVE 512 423\n181 WM_LBUTTONDOWN 512 423\n182 WM_LBUTTONUP 512 423\n");
  const fs::path folder = data.path() / "data";
  fs::create_directories(folder);
  SeedPlayer(folder, values);
  std::printf("profile file: %ju bytes\n", static_cast<uintmax_t>(fs::file_size(folder / kPlayerFile)));
  std::fflush(stdout);

  // Where each kill lands: a moment after the first temporary file of the save, or after
  // that of the player's file (the options file is saved first).
  struct TKill {
    bool atPlayerFile;
    std::chrono::microseconds delay;
  };
  std::vector<TKill> kills;
  const int soakRounds = EnvironmentNumber("KV_SAVE_KILL_ROUNDS", 0);
  if (soakRounds <= 0) {
    // The suite: a millisecond into the player's file being written (megabytes: the
    // write takes longer), and at once when the options file is.
    kills = {{true, std::chrono::microseconds(1000)}, {false, std::chrono::microseconds(0)}};
  } else {
    // A soak: a whole save first, not cut off, to learn how long the map's save takes
    // here, then kills at random moments over it.
    TSaveWatch watch(folder);
    ASSERT_TRUE(watch.ok());
    TChildProgram program(KV_PROGRAM, Environment(folder, input), KV_TEST_SOURCE_DIR);
    ASSERT_TRUE(StartToTheMap(program));
    TSaveWatch::TEvent start, event, playerTemp;
    ASSERT_TRUE(watch.NextSaveStart(start, program, false, std::chrono::seconds(120))) << program.output();
    while (watch.Next(event, std::chrono::seconds(60))) {
      if (event.created && event.name.rfind(kPlayerFile, 0) == 0) playerTemp = event;
      if (!event.created && event.name == kPlayerFile) break;
    }
    ASSERT_EQ(event.name, kPlayerFile);
    using std::chrono::microseconds;
    const auto saveTime = std::chrono::duration_cast<microseconds>(event.at - start.at);
    const auto writeTime = std::chrono::duration_cast<microseconds>(event.at - playerTemp.at);
    Kill(program);
    ExpectWholeSaves(folder, values, "after the whole save");
    std::printf("the map's save took %.1f ms, %.1f ms of it writing the player's file\n", saveTime.count() / 1000.0,
                writeTime.count() / 1000.0);
    // Half the kills over the whole save, half over the player's file being written.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<> share(0.0, 1.0);
    for (int round = 0; round < soakRounds; ++round) {
      const bool atPlayerFile = round % 2 == 1;
      const auto span = atPlayerFile ? writeTime : saveTime;
      kills.push_back({atPlayerFile, microseconds(static_cast<long>(share(random) * span.count()))});
    }
  }

  int inside = 0;
  for (size_t round = 0; round < kills.size(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::set<std::string> tempsBefore = [&] {
      auto temps = SaveTemps(folder);
      return std::set<std::string>(temps.begin(), temps.end());
    }();
    TSaveWatch watch(folder);
    ASSERT_TRUE(watch.ok());
    TChildProgram program(KV_PROGRAM, Environment(folder, input), KV_TEST_SOURCE_DIR);
    ASSERT_TRUE(StartToTheMap(program));
    // The files as the open map has them: a save renames a new file into place.
    const ino_t optionsBefore = FileIdentity(folder / kOptionsFile);
    const ino_t playerBefore = FileIdentity(folder / kPlayerFile);
    TSaveWatch::TEvent start;
    ASSERT_TRUE(watch.NextSaveStart(start, program, kills[round].atPlayerFile, std::chrono::seconds(120)))
        << program.output();
    std::this_thread::sleep_until(start.at + kills[round].delay);
    Kill(program);
    bool tempLeft = false;
    for (const std::string& temp : SaveTemps(folder)) tempLeft |= !tempsBefore.count(temp);
    const bool optionsNew = FileIdentity(folder / kOptionsFile) != optionsBefore;
    const bool playerNew = FileIdentity(folder / kPlayerFile) != playerBefore;
    // Inside: a file of the save half written, or the options file saved and the
    // player's not yet.
    const bool cutOff = tempLeft || (optionsNew && !playerNew);
    inside += cutOff;
    std::printf(
        "round %zu: killed %.1f ms after the %s file's temporary file appeared: %s; options file %s, player "
        "file %s\n",
        round, kills[round].delay.count() / 1000.0, kills[round].atPlayerFile ? "player" : "options",
        tempLeft ? "inside the save, a temporary file is left"
                 : (cutOff ? "inside the save, between its two files" : "after the save"),
        optionsNew ? "new" : "as before", playerNew ? "new" : "as before");
    std::fflush(stdout);
    ExpectWholeSaves(folder, values, "round " + std::to_string(round));
  }
  std::printf("%d of %zu kills landed inside a save\n", inside, kills.size());
  EXPECT_GE(inside, 1);

  // The start after the last kill: the same player's map, no damage; its files whole.
  TChildProgram program(KV_PROGRAM, Environment(folder), KV_TEST_SOURCE_DIR);
  ASSERT_TRUE(StartToTheMap(program));
  Kill(program);
  ExpectWholeSaves(folder, values, "after the last start");
}
