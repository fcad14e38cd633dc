#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <map>

#include "engine/settings/set_file.h"
#include "engine/util/int_to_string.h"
#include "tests/engine/settings_fixture.h"

using testing_support::LogCapture;

TEST(SettingsStore, MissingFileEmptiesTheSectionAndMarksItLoaded) {
  SettingsFolder folder;
  TSettings settings;
  ASSERT_TRUE(settings.AddUser("ann"));  // file 1.set, never written
  settings.SetUserString("coins", "7");
  settings.SetCurrentUser("ann");
  settings.SetUserString("coins", "8");
  settings.Save();
  EXPECT_FALSE(std::filesystem::exists(folder.File("1.set")));  // never loaded: not written

  settings.LoadSection("ann");
  EXPECT_EQ(settings.GetUserString("coins", "none"), "none");
  settings.SetUserString("coins", "9");
  settings.Save();
  TSettings reread;
  reread.LoadSection("ann");
  EXPECT_EQ(reread.GetString("coins", "", "ann"), "9");
}

TEST(SettingsStore, ValuesOfEveryTypeSurviveASaveAndTheMapsStayApart) {
  SettingsFolder folder;
  {
    TSettings settings;
    settings.SetInt("k", -3, "default");
    settings.SetFloat("k", 0.25f, "default");
    settings.SetString("k", "text", "default");
    const char bytes[] = {1, 0, 2};
    settings.SetBinaryCopy("k", bytes, 3, "default");
    settings.SetBinaryCopy("k", bytes, 2, "default");  // replaces
    settings.Save();
  }
  TSettings settings;
  EXPECT_EQ(settings.GetInt("k", 0, "default"), -3);
  EXPECT_EQ(settings.GetFloat("k", 0, "default"), 0.25f);
  EXPECT_EQ(settings.GetString("k", "", "default"), "text");
  EXPECT_EQ(settings.GetBinaryCopy("k", "default"), (std::vector<uint8_t>{1, 0}));
  EXPECT_TRUE(settings.GetBinaryCopy("absent", "default").empty());
  EXPECT_EQ(settings.GetBinary("absent", "default"), nullptr);
}

// Mends: a save file that could not be read was overwritten and lost for good.
TEST(SettingsStore, UnreadableFileIsNeverSavedOver) {
  SettingsFolder folder;
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.Save();
  }
  // 1.set exists but cannot be read (a folder stands in its place).
  std::filesystem::create_directory(folder.File("1.set"));
  LogCapture log;
  TSettings settings;
  settings.SetCurrentUser("ann");
  settings.SetUserString("kept", "yes");
  settings.LoadSection("ann");
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(settings.GetUserString("kept", ""), "yes");  // memory untouched
  settings.Save();
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("1.set")));
}

TEST(SettingsStore, ProfileFileNumberMustBeAPlainNumber) {
  SettingsFolder folder;
  folder.Write("victim.set", "precious");
  folder.Write("0.set",
               TextRecord("users", ";eve;") + TextRecord("eve_path", "../x/victim") + TextRecord("cur_user", "eve"));
  LogCapture log;
  TSettings settings;
  settings.LoadSection("eve");
  settings.SetUserString("a", "b");
  settings.Save();
  settings.DeleteUser("eve");
  EXPECT_EQ(folder.Read("victim.set"), "precious");
  EXPECT_FALSE(log.errors().empty());
}

// Mends: a player without a file number was saved to the bare ".set" and clobbered by the next.
TEST(SettingsStore, ProfileWithoutFileNumberGetsANumberedFileNeverTheBareExtension) {
  EXPECT_FALSE(IsPlainNumber(""));
  EXPECT_FALSE(IsPlainNumber("1a"));
  EXPECT_TRUE(IsPlainNumber("12"));
  for (const char* path : {"", "x/../1"}) {
    SCOPED_TRACE(path);
    SettingsFolder folder;
    folder.Write("0.set", TextRecord("users", ";bob;") + TextRecord("cur_user", "bob") + TextRecord("bob_path", path) +
                              TextRecord("user_counter", "3"));
    LogCapture log;
    TSettings settings;
    EXPECT_EQ(settings.GetCurrentUser(), "bob");
    EXPECT_EQ(settings.GetString("bob_path", "", "default"), "3");
    settings.LoadSection("bob");
    settings.SetUserInt("level", 3);
    settings.Save();
    EXPECT_FALSE(std::filesystem::exists(folder.File(".set")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("3.set")));
    EXPECT_FALSE(log.errors().empty());
  }
}

TEST(SettingsStore, DamagedFileLoadsItsSoundRecords) {
  SettingsFolder folder;
  folder.Write("0.set", TextRecord("users", ";ann;") + TextRecord("ann_path", "4") + "\x03" + Counted("cur_user") +
                            U32(1u << 30));
  folder.Write("4.set", TextRecord("set_owner", "ann"));
  LogCapture log;
  TSettings settings;
  EXPECT_FALSE(log.errors().empty());
  EXPECT_FALSE(settings.IsNewSection("ann"));
  EXPECT_EQ(settings.GetCurrentUser(), "default");
}

TEST(IntToString, PrintsPlainDecimal) {
  EXPECT_EQ(IntToString(-5), "-5");
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(1000000000), "1000000000");
}

// Mends: a value lost or changed by damage that the check record caught was saved over
// its intact backup at the next game save.
TEST(SettingsStore, DamagedRecordsNeverReachTheBackups) {
  const std::string key = "brooklin_joe_values";
  struct Case {
    const char* name;
    uint32_t valueLength;  // written over the value's length
    char flip;             // xor-ed into the value's sixth byte
  };
  const Case cases[] = {{"length 0x10000000", 0x10000000, 0}, {"a flipped bit", 12, 0x10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFolder folder;
    {
      TSettings settings;
      settings.AddUser("ann");
      settings.SetCurrentUser("ann");
      settings.LoadSection("ann");
      settings.SetUserString(key, "state=active");
      settings.BackupUserValues();
      settings.Save();
    }
    std::string bytes = folder.Read("1.set");
    const size_t at = bytes.find(Counted(key) + Counted("state=active")) + 4 + key.size();
    bytes.replace(at, 4, U32(c.valueLength));
    bytes[at + 4 + 5] ^= c.flip;
    folder.Write("1.set", bytes);

    LogCapture log;
    {
      TSettings settings;
      settings.LoadSection("ann");
      EXPECT_EQ(settings.GetUserString(key, ""), "state=active");
      settings.BackupUserValues();  // the next game save
      settings.Save();
    }
    TSettings reread;
    reread.LoadSection("ann");
    EXPECT_EQ(reread.GetUserString(key, ""), "state=active");
    EXPECT_EQ(reread.GetUserString(key + "_backup", ""), "state=active");
  }
}

// Mends: a value read from a file whose damage could not be placed (an older check record
// without a record table, or a damaged table) was backed up over its intact backup. It
// stays out of the backups until a save has written the file whole (held for the whole
// run, a crash after later game saves rolled the player back past all of them).
TEST(SettingsStore, ValuesOfAFileWithDamageThatCannotBePlacedStayOutOfTheBackupsUntilSavedWhole) {
  const std::string key = "brooklin_joe_values";
  const std::string trailerHead = "\x04" + Counted("set_check");
  const struct Case {
    const char* name;
    void (*damageCheckRecord)(std::string& bytes, size_t tableStart);
  } cases[] = {
      {"an older check record of two numbers",
       [](std::string& bytes, size_t tableStart) {
         bytes = bytes.substr(0, tableStart - 4) + Counted(bytes.substr(tableStart, 8));
       }},
      {"a damaged record table", [](std::string& bytes, size_t) { bytes[bytes.size() - 6] ^= 0x01; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFolder folder;
    {
      TSettings settings;
      settings.AddUser("ann");
      settings.SetCurrentUser("ann");
      settings.LoadSection("ann");
      settings.SetUserString(key, "state=active");
      settings.SetUserInt("coins", 40);
      settings.BackupUserValues();
      settings.Save();
    }
    std::string bytes = folder.Read("1.set");
    bytes[bytes.find("state=active") + 5] ^= 0x10;  // "state-active"
    const size_t trailer = bytes.rfind(trailerHead);
    ASSERT_NE(trailer, std::string::npos);
    c.damageCheckRecord(bytes, trailer + trailerHead.size() + 4);
    folder.Write("1.set", bytes);

    LogCapture log;
    TSettings settings;
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    EXPECT_TRUE(log.Contains("did not read whole"));
    settings.SetUserString("met_uncle", "yes");  // set after the load: backed up as usual
    settings.BackupUserValues();                 // the next game save
    settings.Save();
    {
      TSettings reread;
      reread.LoadSection("ann");
      EXPECT_EQ(reread.GetString(key + "_backup", "", "ann"), "state=active");
      EXPECT_EQ(reread.GetInt("coins_backup", 0, "ann"), 40);
      EXPECT_EQ(reread.GetString("met_uncle_backup", "", "ann"), "yes");
    }
    // A second game load in the same run reads the file just saved, which is whole: the
    // game save after it backs up the values as they now stand.
    settings.LoadSection("ann");
    settings.SetUserInt("coins", 41);
    settings.BackupUserValues();
    settings.Save();
    TSettings reread;
    reread.LoadSection("ann");
    EXPECT_EQ(reread.GetInt("coins_backup", 0, "ann"), 41);
    EXPECT_EQ(reread.GetString("met_uncle_backup", "", "ann"), "yes");
  }
}

// An empty player file, or one without a record, is an empty game. A player file that
// cannot be read is left as it is, unsaved, and the player is told; a pipe in place of
// a save file never stops the start.
TEST(SettingsStore, EmptyUnreadableOrNonRegularSaveFilesAreLeftAsTheyAre) {
  const struct Case {
    const char* name;
    std::string bytes;
    bool unreadable;
  } cases[] = {
      {"zero length", "", false},
      {"no record in it", "not a save file, only text\n", false},
      {"permission denied", IntRecord("coins", 7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.unreadable && geteuid() == 0) {
      std::cout << "skipped the case \"" << c.name << "\": every file is readable to root\n";
      continue;
    }
    SettingsFolder folder;
    {
      TSettings settings;
      settings.AddUser("ann");
      settings.Save();
    }
    folder.Write("1.set", c.bytes);
    if (c.unreadable) std::filesystem::permissions(folder.File("1.set"), std::filesystem::perms::none);
    LogCapture log;
    TSettings settings;
    settings.SetCurrentUser("ann");
    settings.SetUserString("met_uncle", "before the load");
    settings.LoadSection("ann");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    settings.SetUserString("met_uncle", "yes");
    settings.Save();
    if (c.unreadable) {
      EXPECT_FALSE(log.errors().empty());
      EXPECT_EQ(settings.TakeUnreportedSaveFailure(), ESaveFailure::NotAFile);
      std::filesystem::permissions(folder.File("1.set"), std::filesystem::perms::owner_read);
      EXPECT_EQ(folder.Read("1.set"), c.bytes);
      continue;
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(settings.GetUserString("met_uncle", ""), "yes");
    TSettings reread;
    reread.LoadSection("ann");
    EXPECT_EQ(reread.GetString("met_uncle", "", "ann"), "yes");
  }
  for (const char* pipe : {"0.set", "1.set"}) {
    SCOPED_TRACE(pipe);
    SettingsFolder folder;
    {
      TSettings settings;
      settings.AddUser("ann");
      settings.SetCurrentUser("ann");
      settings.LoadSection("ann");
      settings.Save();
    }
    std::filesystem::remove(folder.File(pipe));
    ASSERT_EQ(mkfifo(folder.File(pipe).c_str(), 0600), 0);
    LogCapture log;
    TSettings settings;
    settings.LoadCurrentSections();
    EXPECT_TRUE(log.Contains("not a regular file"));
    settings.Save();
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File(pipe)));
  }
}

namespace {

// The records of a file as the writer lays them out, and where its check record begins.
struct TLaidRecord {
  size_t start, end;
  std::string key;
};

std::vector<TLaidRecord> LaidRecords(const std::string& bytes, size_t* checkRecord) {
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  std::vector<TLaidRecord> records;
  for (size_t at = 0; at < bytes.size();) {
    const uint8_t tag = static_cast<uint8_t>(bytes[at]);
    const std::string key = bytes.substr(at + 5, u32(at + 1));
    size_t end = at + 5 + key.size();
    end += tag <= 2 ? 4 : 4 + u32(end);
    if (end == bytes.size())
      *checkRecord = at;
    else
      records.push_back({at, end, key});
    at = end;
  }
  return records;
}

}  // namespace

// Mends: damage in a few records with the check record's list hit too was read by
// guessing where records start again, which skipped intact records (values and backups
// of nine keys), and the next game save wrote '' over backups that had been intact.
TEST(SettingsStore, DamageCostsOnlyTheRecordsItHitAndNeverAnIntactBackup) {
  SettingsFolder folder;
  const int kValues = 200;
  auto valueOf = [](int n) { return "seed " + std::to_string(n) + std::string(50, 'a' + n % 26); };
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    for (int n = 0; n < kValues; ++n) settings.SetUserString("seed_value_" + std::to_string(n), valueOf(n));
    settings.BackupUserValues();
    MarkSaveSuccess(settings);
    settings.Save();
  }
  const std::string original = folder.Read("1.set");
  size_t checkRecord = 0;
  const std::vector<TLaidRecord> records = LaidRecords(original, &checkRecord);
  ASSERT_GT(records.size(), 160u);
  const size_t listStart = checkRecord + 4 + 5 + 9 + 8;  // the first record's entry
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"a value's length raised, a tag and an entry of the list",
       [&](std::string& b) {
         const TLaidRecord& raised = records[100];
         const size_t valueLength = raised.start + 5 + raised.key.size();
         b[valueLength + 1] = static_cast<char>(b[valueLength + 1] + 0x10);  // + 0x1000
         b[records[110].start] = 0x09;
         b[listStart + 8 * 150 + 5] ^= 0x20;
       }},
      {"one bit flipped every 100 bytes",
       [&](std::string& b) {
         for (size_t at = 37; at < b.size(); at += 100) b[at] ^= static_cast<char>(1 << (at % 8));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = original;
    c.damage(damaged);
    folder.Write("1.set", damaged);
    auto untouched = [&](size_t from, size_t to) {
      return original.compare(from, to - from, damaged, from, to - from) == 0;
    };
    // A record can be vouched for while its bytes and its entry in the list are whole.
    std::map<std::string, bool> vouched;
    for (size_t n = 0; n < records.size(); ++n)
      vouched[records[n].key] =
          untouched(records[n].start, records[n].end) && untouched(listStart + 8 * n, listStart + 8 * n + 8);
    {
      LogCapture log;
      TSettings settings;
      settings.SetCurrentUser("ann");
      settings.LoadSection("ann");
      EXPECT_TRUE(log.Contains("did not read whole"));
      for (int n = 0; n < kValues; ++n) {
        for (const std::string& key :
             {"seed_value_" + std::to_string(n), "seed_value_" + std::to_string(n) + "_backup"}) {
          const std::string read = settings.GetUserString(key, "(absent)");
          if (vouched.at(key)) EXPECT_EQ(read, valueOf(n)) << key;
          // A value is never read damaged: as it was saved, its backup's, or absent.
          if (read != "(absent)") EXPECT_EQ(read, valueOf(n)) << key;
        }
      }
      settings.BackupUserValues();  // the next game save
      settings.Save();
    }
    TSettings next;
    next.LoadSection("ann");
    // An intact backup stays; no backup ever becomes '' or a damaged value.
    for (int n = 0; n < kValues; ++n) {
      const std::string key = "seed_value_" + std::to_string(n) + "_backup";
      const std::string backup = next.GetString(key, "(absent)", "ann");
      if (vouched.at(key) || backup != "(absent)") EXPECT_EQ(backup, valueOf(n)) << key;
    }
  }
}

// Mends: a save that failed was seen only in the log, and the player went on to lose
// everything since the last good save. Each kind of failure is told once a run.
TEST(SettingsStore, AFailedSaveIsNotedOnceForEachKind) {
  struct Case {
    const char* name;
    std::function<void(SettingsFolder&)> block;  // before the profile's game loads
    std::function<void(SettingsFolder&)> breakAfterLoad;
  };
  const Case cases[] = {
      {"a folder in the file's place", nullptr,
       [](SettingsFolder& f) {
         std::filesystem::remove(f.File("1.set"));
         std::filesystem::create_directory(f.File("1.set"));
       }},
      {"a pipe in the file's place",
       [](SettingsFolder& f) {
         std::filesystem::remove(f.File("1.set"));
         ASSERT_EQ(mkfifo(f.File("1.set").c_str(), 0600), 0);
       },
       nullptr},
      // Refused before it is read: reading it would take several times its size.
      {"a file longer than a save may be",
       [](SettingsFolder& f) { std::filesystem::resize_file(f.File("1.set"), kMaxSetFileBytes + 1); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFolder folder;
    {
      TSettings settings;
      settings.AddUser("ann");
      settings.SetCurrentUser("ann");
      settings.LoadSection("ann");
      settings.Save();
    }
    if (c.block) c.block(folder);
    LogCapture log;
    TSettings settings;
    settings.LoadCurrentSections();
    if (c.breakAfterLoad) c.breakAfterLoad(folder);
    settings.SetUserString("met_uncle", "yes");
    settings.Save();
    EXPECT_EQ(settings.TakeUnreportedSaveFailure(), ESaveFailure::NotAFile);
    settings.Save();
    EXPECT_EQ(settings.TakeUnreportedSaveFailure(), ESaveFailure::None);
    EXPECT_TRUE(!std::filesystem::is_regular_file(folder.File("1.set")) ||
                std::filesystem::file_size(folder.File("1.set")) == kMaxSetFileBytes + 1);
  }
}
