#include <gtest/gtest.h>

#include "engine/assets/texture_pool.h"
#include "engine/settings/settings.h"
#include "platform/audio/audio.h"
#include "tests/engine/settings_fixture.h"
#include "tests/engine/sound_fixture.h"
#include "tests/support/audio_probe.h"

using sound_fixture::SoundTree;
using testing_support::LeftRms;
using testing_support::LogCapture;

namespace {

// Three tracks of a tenth of a second, a fourth that is long, and one broken file.
constexpr char kLists[] =
    "<FILELIST>\n"
    "  <FILE id=\"one\" name=\"music/one\"/>\n"
    "  <FILE id=\"two\" name=\"music/two\"/>\n"
    "  <FILE id=\"three\" name=\"music/three.ogg\"/>\n"
    "  <FILE id=\"one\" name=\"music/two\"/>\n"
    "  <FILE id=\"long\" name=\"music/long\"/>\n"
    "  <FILE id=\"broken\" name=\"music/broken\"/>\n"
    "  <NOTE id=\"x\" name=\"music/x\"/>\n"
    "  <FILE name=\"music/noid\"/>\n"
    "  <FILE id=\"late\"/>\n"
    "  <FILE id=\"late\" name=\"music/two\"/>\n"
    "</FILELIST>\n"
    "<MUSIC_LIST name=\"three\"><SOUND id=\"one\"/><SOUND id=\"two\"/><OTHER id=\"long\"/><SOUND id=\"three\"/></MUSIC_LIST>\n"
    "<MUSIC_LIST name=\"long\"><SOUND id=\"long\"/><SOUND id=\"one\"/></MUSIC_LIST>\n"
    "<MUSIC_LIST name=\"three\"><SOUND id=\"long\"/></MUSIC_LIST>\n"
    "<MUSIC_LIST name=\"gappy\"><SOUND id=\"one\"/><SOUND id=\"broken\"/><SOUND id=\"nobody\"/><SOUND id=\"two\"/></MUSIC_LIST>\n"
    "<MUSIC_LIST name=\"silent\"><SOUND id=\"broken\"/></MUSIC_LIST>\n"
    "<MUSIC_LIST name=\"empty\"/>\n"
    "<MUSIC_LIST name=\"idless\"><SOUND/><SOUND id=\"late\"/><SOUND id=\"\"/></MUSIC_LIST>\n"
    "<ENVIRONMENT_LIST name=\"loop\"><SOUND id=\"one\"/><SOUND id=\"two\"/></ENVIRONMENT_LIST>\n"
    "<ENVIRONMENT_LIST name=\"sometimes\" period=\"12.5\" duration=\"0\"><SOUND id=\"one\"/><SOUND id=\"two\"/></ENVIRONMENT_LIST>\n"
    "<ENVIRONMENT_LIST name=\"timed\" period=\"3\" duration=\"1.5\"><SOUND id=\"one\"/></ENVIRONMENT_LIST>\n"
    "<OTHER name=\"ignored\"/>\n";

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.Tone("music/one", 0.1, 300);
    tree_.Tone("music/two", 0.1, 600);
    tree_.Tone("music/three", 0.1, 900);
    tree_.Tone("music/long", 2.0, 450);
    tree_.Write("assets/music/broken.ogg", "not a sound");
    LogCapture quiet;  // the broken entries' errors
    player_ = &tree_.Player(kLists);
  }

  // The index of the entry whose handle plays; -1 when none does, -2 when several do.
  static int PlayingEntry(const MP_Playlist* list) {
    int playing = -1;
    for (size_t i = 0; i < list->entries.size(); ++i) {
      const TSoundHandle* handle = list->entries[i]->handle.get();
      if (handle && handle->IsPlaying()) playing = playing == -1 ? static_cast<int>(i) : -2;
    }
    return playing;
  }

  // The entries heard over a number of frames, each change noted once.
  std::vector<int> Heard(const MP_Playlist* list, int frames) {
    std::vector<int> heard;
    for (int i = 0; i < frames; ++i) {
      int entry = PlayingEntry(list);
      if (heard.empty() || heard.back() != entry) heard.push_back(entry);
      tree_.Frame(0.04);
    }
    return heard;
  }

  SoundTree tree_;
  CMusicPlayer* player_ = nullptr;
};

}  // namespace

TEST_F(MusicPlayerTest, ReadsTheSoundLists) {
  EXPECT_EQ(player_->GetFileName("one"), "music/one");  // the first of a repeated id
  EXPECT_EQ(player_->GetFileName("three"), "music/three.ogg");
  EXPECT_EQ(player_->GetFileName("x"), "");
  EXPECT_EQ(player_->GetFileName("nobody"), "");
  EXPECT_EQ(player_->GetFileName(""), "");               // a "FILE" without "id" adds nothing
  EXPECT_EQ(player_->GetFileName("late"), "music/two");  // nor one without "name"
  EXPECT_EQ(player_->CurrentMusic(), nullptr);
  EXPECT_EQ(player_->CurrentEnvironment(), nullptr);
  EXPECT_EQ(player_->FindMusicList("ignored"), nullptr);

  struct Case {
    const char* list;
    std::vector<std::string> files;
  } cases[] = {
      {"three", {"music/one", "music/two", "music/three.ogg"}},  // the first list of a repeated name
      {"long", {"music/long", "music/one"}},
      {"gappy", {"music/one", "music/broken", "", "music/two"}},
      {"empty", {}},
      {"idless", {"music/two"}},  // a "SOUND" without "id" adds no entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    MP_MusicPlaylist* list = player_->FindMusicList(c.list);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entries.size(), c.files.size());
    for (size_t i = 0; i < c.files.size(); ++i) {
      MP_Sound& entry = *list->entries[i];
      EXPECT_EQ(entry.fileName, c.files[i]);
      EXPECT_EQ(entry.handle, nullptr);  // no file is open before its entry plays
      EXPECT_EQ(entry.Play(), c.files[i] != "music/broken" && !c.files[i].empty());
      if (entry.handle) {
        EXPECT_EQ(entry.handle->GetKind(), TSoundHandle::kMusic);
      }
      entry.Stop();
      EXPECT_EQ(entry.handle, nullptr);
    }
    EXPECT_EQ(list->current, 0u);
    EXPECT_FALSE(list->playing);
  }

  MP_EnvPlaylist* loop = player_->FindEnvironmentList("loop");
  MP_EnvPlaylist* timed = player_->FindEnvironmentList("timed");
  MP_EnvPlaylist* sometimes = player_->FindEnvironmentList("sometimes");
  ASSERT_TRUE(loop && timed && sometimes);
  EXPECT_EQ(loop->period, 0.0f);
  EXPECT_EQ(loop->duration, 0.0f);
  EXPECT_EQ(timed->period, 3.0f);
  EXPECT_EQ(timed->duration, 1.5f);
  EXPECT_EQ(sometimes->period, 12.5f);
  EXPECT_EQ(AudioStreamCount(), 0);
}

// A list of thousands of entries opens one file at a time: the one that plays.
// Mends: a long list opened every file at once and ran out of file handles.
TEST_F(MusicPlayerTest, ALongListKeepsOnlyThePlayingFileOpen) {
  std::string lists = "<FILELIST><FILE id=\"one\" name=\"music/one\"/><FILE id=\"two\" name=\"music/two\"/></FILELIST>"
                      "<MUSIC_LIST name=\"long\">";
  for (int i = 0; i < 4000; ++i) lists += i % 2 ? "<SOUND id=\"two\"/>" : "<SOUND id=\"one\"/>";
  lists += "</MUSIC_LIST><ENVIRONMENT_LIST name=\"loop\"><SOUND id=\"one\"/><SOUND id=\"two\"/></ENVIRONMENT_LIST>";
  ShutdownMusicPlayer();
  CMusicPlayer& player = tree_.Player(lists);
  ASSERT_EQ(player.FindMusicList("long")->entries.size(), 4000u);
  EXPECT_EQ(AudioStreamCount(), 0);
  player.PlayMusic("long");
  player.PlayEnvironment("loop");
  for (int frame = 0; frame < 20; ++frame) {
    tree_.Frame(0.04);
    EXPECT_LE(AudioStreamCount(), 2) << "frame " << frame;
  }
  EXPECT_GE(player.CurrentMusic()->current, 3u);  // tracks went by
  player.StopAll();
  EXPECT_EQ(AudioStreamCount(), 0);
}

TEST_F(MusicPlayerTest, AMissingListFileLeavesThePlayerEmpty) {
  ShutdownMusicPlayer();
  std::filesystem::remove("assets/sounds/main.xml");
  LogCapture log;
  CreateMusicPlayer();
  ASSERT_NE(GetMusicPlayer(), nullptr);
  EXPECT_EQ(log.errors().size(), 1u);
  GetMusicPlayer()->PlayMusic("three");
  EXPECT_EQ(GetMusicPlayer()->CurrentMusic(), nullptr);
}

// Mends: a list stopped after its first track (no entry told the list that it ended).
TEST_F(MusicPlayerTest, AListPlaysItsTracksInOrderAndStartsOver) {
  player_->PlayMusic("three");
  MP_MusicPlaylist* list = player_->CurrentMusic();
  ASSERT_EQ(list, player_->FindMusicList("three"));
  EXPECT_EQ(Heard(list, 20), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

// Mends: an entry whose file would not open stalled the whole list.
TEST_F(MusicPlayerTest, BrokenFilesArePassedOver) {
  player_->PlayMusic("gappy");
  EXPECT_EQ(Heard(player_->CurrentMusic(), 15), (std::vector<int>{0, 3, 0, 3, 0}));

  player_->PlayMusic("silent");
  EXPECT_TRUE(player_->CurrentMusic()->playing);
  EXPECT_EQ(Heard(player_->CurrentMusic(), 3), (std::vector<int>{-1}));
  EXPECT_EQ(LeftRms(tree_.Frame()), 0.0);

  player_->PlayMusic("empty");
  EXPECT_EQ(Heard(player_->CurrentMusic(), 3), (std::vector<int>{-1}));
}

// The log tells what the player will hear: music, or silence and why.
TEST_F(MusicPlayerTest, TheLogSaysWhetherMusicIsHeard) {
  {
    LogCapture log;  // the tests' mixer has no output device
    player_->PlayMusic("three");
    EXPECT_TRUE(log.Contains("Music: \"three\" is silent: no audio device is open"));
    EXPECT_FALSE(log.Contains("plays"));
  }
  AudioSetManualMixing(false);
  AudioInit();  // the dummy driver's device; the asset manager closes it
  ASSERT_TRUE(AudioDeviceOpen());
  struct Case {
    const char* list;
    const char* logged;
  } cases[] = {{"long", "Music: \"long\" plays"}, {"silent", "Music: \"silent\" is silent: none of its tracks opened"}};
  for (const Case& c : cases) {
    LogCapture log;
    player_->PlayMusic(c.list);
    EXPECT_TRUE(log.Contains(c.logged)) << c.list;
  }
}

TEST_F(MusicPlayerTest, SwitchingLists) {
  player_->PlayMusic("long");
  MP_MusicPlaylist* longList = player_->CurrentMusic();
  // The long track's stream, while it plays (a stopped entry closes its file).
  auto longTrack = [&] { return longList->entries[0]->handle ? longList->entries[0]->handle->GetStream() : 0; };
  tree_.Frame(0.2);
  player_->PlayMusic("long");  // already playing: the track goes on
  tree_.Frame(0.1);
  EXPECT_NEAR(AudioChannelPosition(longTrack()), 0.3, 0.01);

  player_->PlayMusic("three");
  EXPECT_FALSE(longList->playing);
  EXPECT_EQ(longTrack(), 0u);
  EXPECT_EQ(PlayingEntry(player_->CurrentMusic()), 0);
  tree_.Frame(0.15);  // the first track ends: the second is current

  // Back to a list: it plays its current track again, from the beginning.
  player_->PlayMusic("long");
  EXPECT_FALSE(player_->FindMusicList("three")->playing);
  EXPECT_EQ(PlayingEntry(player_->FindMusicList("three")), -1);
  tree_.Frame(0.1);
  EXPECT_NEAR(AudioChannelPosition(longTrack()), 0.1, 0.01);

  // Stopping and playing everything restarts the current tracks.
  player_->PlayEnvironment("loop");
  player_->StopAll();
  EXPECT_EQ(PlayingEntry(longList), -1);
  EXPECT_EQ(PlayingEntry(player_->CurrentEnvironment()), -1);
  player_->PlayAll();
  tree_.Frame(0.05);
  EXPECT_NEAR(AudioChannelPosition(longTrack()), 0.05, 0.01);
  EXPECT_EQ(PlayingEntry(player_->CurrentEnvironment()), 0);

  // Pausing stops both; suspended, an ended fanfare does not start them again.
  player_->Pause();
  EXPECT_TRUE(player_->paused);
  EXPECT_EQ(LeftRms(tree_.Frame()), 0.0);
  player_->suspended = true;
  player_->Call();
  EXPECT_FALSE(longList->playing);
  player_->suspended = false;
  player_->Call();
  EXPECT_TRUE(longList->playing);
  player_->Pause();
  player_->Resume();
  EXPECT_FALSE(player_->paused);
  EXPECT_TRUE(longList->playing);

  // A name no list has: the old list stops and nothing is current.
  LogCapture log;
  player_->PlayMusic("nothing");
  EXPECT_EQ(player_->CurrentMusic(), nullptr);
  EXPECT_FALSE(longList->playing);
  EXPECT_EQ(log.all().size(), 1u);

  // With sound disabled nothing starts.
  player_->soundEnabled = false;
  player_->PlayMusic("long");
  EXPECT_EQ(player_->CurrentMusic(), nullptr);
}

TEST_F(MusicPlayerTest, EnvironmentLists) {
  // Without a period the list plays at once and goes round endlessly.
  player_->PlayEnvironment("loop");
  MP_EnvPlaylist* loop = player_->CurrentEnvironment();
  ASSERT_EQ(loop, player_->FindEnvironmentList("loop"));
  EXPECT_TRUE(player_->EnvironmentStartedAtOnce());
  EXPECT_EQ(Heard(loop, 20), (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));

  // With a period it becomes current without playing; the old list stops.
  player_->PlayEnvironment("sometimes");
  MP_EnvPlaylist* sometimes = player_->CurrentEnvironment();
  EXPECT_EQ(sometimes, player_->FindEnvironmentList("sometimes"));
  EXPECT_FALSE(player_->EnvironmentStartedAtOnce());
  EXPECT_FALSE(loop->playing);
  EXPECT_EQ(PlayingEntry(loop), -1);
  EXPECT_FALSE(sometimes->playing);
  // Played all the same, it stops after one track (no duration).
  player_->PlayAll();
  EXPECT_EQ(Heard(sometimes, 8), (std::vector<int>{0, -1}));
  EXPECT_FALSE(sometimes->playing);
  EXPECT_EQ(sometimes->current, 1u);

  // With a duration as well it goes on.
  player_->PlayEnvironment("timed");
  player_->PlayAll();
  EXPECT_EQ(Heard(player_->CurrentEnvironment(), 8), (std::vector<int>{0}));
  EXPECT_TRUE(player_->CurrentEnvironment()->playing);

  player_->StopEnvironment();
  EXPECT_EQ(player_->CurrentEnvironment(), nullptr);
  EXPECT_FALSE(player_->FindEnvironmentList("timed")->playing);
  EXPECT_EQ(LeftRms(tree_.Frame()), 0.0);
}

TEST_F(MusicPlayerTest, MuteFromTheProfileSilencesPlayingMusicAtTheNextFrame) {
  SettingsFolder folder;
  TSettings settings;
  player_->PlayMusic("long");
  const double full = LeftRms(tree_.Frame());
  ASSERT_GT(full, 0.1);

  settings.AddUser("ann");
  settings.SetCurrentUser("ann");
  settings.SetMusicLevel(0.5f);
  settings.SetSfxLevel(0.25f);
  EXPECT_EQ(player_->musicVolume, 0.5f);
  EXPECT_EQ(player_->sfxVolume, 0.25f);
  tree_.Frame();
  EXPECT_NEAR(LeftRms(tree_.Frame()), full * 0.5, 0.02);

  settings.SetMute(true);
  EXPECT_TRUE(player_->mute);
  tree_.Frame();
  EXPECT_EQ(LeftRms(tree_.Frame()), 0.0);

  // Another profile brings its own options.
  settings.AddUser("bob");
  settings.SetCurrentUser("bob");
  EXPECT_FALSE(player_->mute);
  EXPECT_EQ(player_->musicVolume, 1.0f);
  tree_.Frame();
  EXPECT_NEAR(LeftRms(tree_.Frame()), full, 0.02);
}

// The lists the game ships with: every file they name opens.
TEST(ShippedSoundLists, EveryListedFileOpens) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testing_support::SourceDir());
  testing_support::ManualMixing manualMixing;
  CreateAssetManager();
  {
    LogCapture log;
    CreateMusicPlayer();
    CMusicPlayer* player = GetMusicPlayer();
    for (const char* name : {"mainmenu", "brooklin"}) ASSERT_NE(player->FindMusicList(name), nullptr) << name;
    for (const char* name : {"food_preare", "city"}) ASSERT_NE(player->FindEnvironmentList(name), nullptr) << name;
    std::vector<MP_Playlist*> lists = {player->FindMusicList("mainmenu"), player->FindMusicList("brooklin"),
                                       player->FindEnvironmentList("food_preare"), player->FindEnvironmentList("city")};
    for (MP_Playlist* list : lists)
      for (const auto& entry : list->entries) {
        EXPECT_TRUE(entry->Play()) << entry->fileName;
        entry->Stop();
      }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    player->PlayMusic("mainmenu");
    EXPECT_GT(LeftRms(testing_support::MixSeconds(0.5)), 0.01);
    ShutdownMusicPlayer();
  }
  ShutdownAssetManager();
  std::filesystem::current_path(previous);
}
