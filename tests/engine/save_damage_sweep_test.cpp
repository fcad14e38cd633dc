// Every byte flip and every truncation of a small profile list ("0.set") and of a
// profile's file: the store starts, every profile whose file is sound stays listed and
// loads whole, a damaged file is kept aside once, and no sound record is lost.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/settings/binary_block.h"
#include "engine/settings/name_list.h"
#include "engine/settings/set_file.h"
#include "tests/engine/settings_fixture.h"

using testing_support::LogCapture;

namespace {

// A section's values as "<type>:<key>" -> value bytes, for whole comparisons.
using TFlatSection = std::map<std::string, std::string>;

TFlatSection Flatten(const TSettings::TSection& section) {
  TFlatSection flat;
  for (const auto& [key, value] : section.ints) flat["i:" + key] = std::to_string(value);
  for (const auto& [key, value] : section.floats) flat["f:" + key] = std::to_string(value);
  for (const auto& [key, value] : section.strings) flat["s:" + key] = value;
  for (const auto& [key, value] : section.binaries) flat["b:" + key] = std::string(BinaryBlockBytes(*value));
  return flat;
}

// The values of the flat section as the store holds them in section name.
TFlatSection StoredValues(const TSettings& settings, const std::string& name, const TFlatSection& like) {
  TFlatSection stored;
  for (const auto& [flatKey, value] : like) {
    const std::string key = flatKey.substr(2);
    switch (flatKey[0]) {
      case 'i': stored[flatKey] = std::to_string(settings.GetInt(key, -1, name)); break;
      case 'f': stored[flatKey] = std::to_string(settings.GetFloat(key, -1, name)); break;
      case 's': stored[flatKey] = settings.GetString(key, "(absent)", name); break;
      default: {
        std::vector<uint8_t> block = settings.GetBinaryCopy(key, name);
        stored[flatKey] = std::string(block.begin(), block.end());
      }
    }
  }
  return stored;
}

// The records of a file as the writer lays them out: where each ends, and its flat key
// and value. Check records ("set_check", "set_owner") are left out.
struct TRecordSpan {
  size_t end;
  std::string flatKey;
  std::string value;
};

uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

std::vector<TRecordSpan> RecordSpans(const std::string& bytes) {
  std::vector<TRecordSpan> spans;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const int tag = static_cast<uint8_t>(bytes[pos++]);
    const std::string key = bytes.substr(pos + 4, U32At(bytes, pos));
    pos += 4 + key.size();
    std::string value;
    if (tag == 1) value = std::to_string(static_cast<int32_t>(U32At(bytes, pos)));
    if (tag == 2) {
      float number;
      std::memcpy(&number, bytes.data() + pos, 4);
      value = std::to_string(number);
    }
    if (tag <= 2) {
      pos += 4;
    } else {
      value = bytes.substr(pos + 4, U32At(bytes, pos));
      pos += 4 + value.size();
    }
    if (key == "set_check" || key == "set_owner") continue;
    spans.push_back({pos, std::string(1, "?ifsb"[tag]) + ":" + key, value});
  }
  return spans;
}

struct TProfile {
  std::string name;
  std::string file;
  TFlatSection values;
};

class SaveDamageSweep : public testing::Test {
 protected:
  void SetUp() override {
    TSettings settings;
    for (const char* name : {"ann", "bob"}) {
      settings.AddUser(name);
      settings.SetCurrentUser(name);
      settings.LoadSection(name);
      settings.SetUserString("money", std::string(name) + "1234");
      settings.SetUserInt("joe_d_money", 75);
      settings.SetUserString("joe_state", "1");
      const uint8_t map[] = {1, 0, 2, 9};
      settings.SetUserBinary("map_state", sizeof map, map);
      settings.BackupUserValues();
      MarkSaveSuccess(settings);
      settings.Save();
    }
    for (const char* name : {"ann", "bob"}) {
      const std::string path = settings.GetString(std::string(name) + "_path", "", "default") + ".set";
      TSettings::TSection section;
      ReadSetRecords(folder_.Read(path), section, path);
      profiles_.push_back({name, path, Flatten(section)});
    }
    for (const std::string& name : {std::string("0.set"), profiles_[0].file, profiles_[1].file})
      originals_[name] = folder_.Read(name);
  }

  enum class EDamage { Flips, Cuts };

  // Every flip of the lowest bit and of all bits of a byte, or every truncation.
  static std::vector<std::pair<std::string, std::string>> Damages(const std::string& bytes, EDamage kind) {
    std::vector<std::pair<std::string, std::string>> damages;
    for (size_t at = 0; kind == EDamage::Flips && at < bytes.size(); ++at) {
      for (uint8_t mask : {0x01, 0xFF}) {
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ mask);
        damages.emplace_back("flip " + std::to_string(mask) + " at " + std::to_string(at), flipped);
      }
    }
    for (size_t length = 0; kind == EDamage::Cuts && length < bytes.size(); ++length)
      damages.emplace_back("cut to " + std::to_string(length), bytes.substr(0, length));
    return damages;
  }

  std::vector<std::string> DamagedCopies(const std::string& file) const {
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      if (entry.path().filename().string().rfind(file + ".damaged-", 0) == 0) copies.push_back(entry.path().string());
    return copies;
  }

  // Writes the undamaged files, then the damaged one in place of target.
  void Lay(const std::string& target, const std::string& damaged) {
    std::filesystem::remove_all(folder_.path());
    for (const auto& [name, bytes] : originals_) folder_.Write(name, name == target ? damaged : bytes);
  }

  // The store's start, each profile's game load, a second read of the list (as the game
  // load does) and a save of the first profile.
  void Sweep(const std::string& target, EDamage kind) {
    const std::string& original = originals_.at(target);
    for (const auto& [what, damaged] : Damages(original, kind)) {
      SCOPED_TRACE(target + ": " + what);
      Lay(target, damaged);
      LogCapture log;
      TSettings game;
      const std::string users = game.GetString("users", "", "default");
      // A damaged name lists no profile that has no file of its own.
      for (const std::string& name : SplitNameList(users))
        EXPECT_TRUE(name == profiles_[0].name || name == profiles_[1].name) << users;
      for (const TProfile& profile : profiles_) {
        SCOPED_TRACE(profile.name);
        ASSERT_TRUE(NameListContains(users, profile.name)) << users;
        ASSERT_FALSE(game.IsNewSection(profile.name));
        ASSERT_EQ(game.SectionFileName(profile.name), folder_.File(profile.file));
        game.SetCurrentUser(profile.name);
        game.LoadCurrentSections();
        if (profile.file != target) {
          EXPECT_EQ(StoredValues(game, profile.name, profile.values), profile.values);
          continue;
        }
        // The damaged profile keeps every record that lies wholly outside the damage.
        TSettings::TSection section;
        ReadSetRecords(damaged, section, profile.file);
        const TFlatSection kept = Flatten(section);
        const bool cut = what.rfind("cut", 0) == 0;
        const size_t damageAt = cut ? damaged.size() : std::stoul(what.substr(what.rfind(' ')));
        size_t start = 0;
        for (const TRecordSpan& span : RecordSpans(original)) {
          const bool untouched = cut ? span.end <= damageAt : span.end <= damageAt || start > damageAt;
          start = span.end;
          if (!untouched) continue;
          auto found = kept.find(span.flatKey);
          EXPECT_TRUE(found != kept.end() && found->second == span.value) << span.flatKey;
        }
      }
      // Damage is seen in every damaged file with anything in it, and kept aside once.
      const std::vector<std::string> copies = DamagedCopies(target);
      if (damaged.empty()) {
        EXPECT_LE(copies.size(), 1u);
      } else {
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(testing_support::ReadFile(copies[0]), damaged);
        EXPECT_FALSE(log.errors().empty());
      }
      // The next save leaves every sound profile file as it was.
      game.SetCurrentUser(profiles_[0].name);
      game.Save();
      for (const TProfile& profile : profiles_) {
        if (profile.file != target && profile.name != profiles_[0].name) {
          EXPECT_EQ(folder_.Read(profile.file), originals_.at(profile.file));
        }
      }
      TSettings next;
      for (const TProfile& profile : profiles_)
        EXPECT_TRUE(NameListContains(next.GetString("users", "", "default"), profile.name));
    }
  }

  SettingsFolder folder_;
  std::vector<TProfile> profiles_;
  std::map<std::string, std::string> originals_;
};

}  // namespace

TEST_F(SaveDamageSweep, ProfileListFlips) { Sweep("0.set", EDamage::Flips); }

TEST_F(SaveDamageSweep, ProfileListCuts) { Sweep("0.set", EDamage::Cuts); }

TEST_F(SaveDamageSweep, ProfileFileFlips) { Sweep(profiles_[0].file, EDamage::Flips); }

TEST_F(SaveDamageSweep, ProfileFileCuts) { Sweep(profiles_[0].file, EDamage::Cuts); }
