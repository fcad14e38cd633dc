#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/app/application.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/string_table.h"
#include "engine/util/string_util.h"
#include "platform/runtime/random.h"
#include "tests/engine/settings_fixture.h"

namespace {

std::string Row(const std::string& id, const std::string& text) {
  return "<Row><Cell><Data>" + id + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>";
}

// A profile "ann" on its own data folder, with a localisation table that gives "joe"
// daily incomes from 100 to 300, "western" a minimum above its maximum and "franz_rest"
// damaged figures whose spread passes the int range.
class GameProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string workbook = "<Workbook><Worksheet><Table>" + Row("id1", "value1") + Row("joe_order_min", "12.8") +
                           Row("joe_order_max", "30") + Row("joe_daily_min", "100") + Row("joe_daily_max", "300") +
                           Row("western_daily_min", "500") + Row("western_daily_max", "400") +
                           Row("franz_rest_daily_min", "-2000000000") + Row("franz_rest_daily_max", "2000000000") +
                           "</Table></Worksheet></Workbook>";
    auto table = std::make_unique<TStringTable>();
    table->LoadStringsFrom(folder.dir.Write("strings.xml", workbook).string());
    previous = GetApplication();
    application = std::make_unique<TApplication>();
    application->SetStringTable(std::move(table));
    SetApplication(application.get());
    NewStore();
    settings->AddUser("ann");
    settings->SetCurrentUser("ann");
    settings->Save();
  }
  void TearDown() override {
    EndGameProgress();
    SetApplication(previous);
  }
  // A fresh store reading the files, as at the next start of the program.
  void NewStore() {
    settings.reset();
    settings = std::make_unique<TSettings>();
  }
  TGameProgress& Load() { return *StartGameProgress(*settings); }

  SettingsFolder folder;
  std::unique_ptr<TApplication> application;
  TApplication* previous = nullptr;
  std::unique_ptr<TSettings> settings;
};

// Where the record of a key begins and ends in a file the game wrote.
struct TRecordAt {
  size_t start, end;
};

TRecordAt RecordOf(const std::string& file, const std::string& key, char tag) {
  const std::string head = std::string(1, tag) + Counted(key);
  const size_t start = file.find(head);
  size_t end = start + head.size();
  if (tag <= 2) return {start, end + 4};
  uint32_t count;
  std::memcpy(&count, file.data() + end, 4);
  return {start, end + 4 + count};
}

}  // namespace

TEST_F(GameProgressTest, NewProfileStartsWithDefaultsAndEconomicsFromTheTable) {
  TGameProgress& game = Load();
  EXPECT_EQ(game.mMoney, 1000.0f);
  EXPECT_FALSE(game.mAllowTutor);
  ASSERT_EQ(game.mStates.size(), 7u);
  for (const auto& [name, state] : game.mStates) EXPECT_EQ(state, -1) << name;
  const TBuildInfo& joe = game.mBuildInfo.at("joe");
  EXPECT_EQ(joe.price_min, 12);
  EXPECT_EQ(joe.price_max, 30);
  EXPECT_EQ(joe.daily_max, 300);
  EXPECT_EQ(game.mBuildInfo.at("grand_rest").daily_max, 0);  // missing ids read as 0
  game.UpdateDailyIncome();
  for (const auto& [name, info] : game.mBuildInfo) EXPECT_EQ(info.deposit, 0) << name;
  EXPECT_EQ(settings->GetUserString("save", ""), "no");
}

TEST_F(GameProgressTest, ScoreKeysAreCrossedAndWholeNumbers) {
  settings->LoadSection("ann");
  settings->SetUserString("joe_bscore", "4.7");
  settings->SetUserString("joel_bscore", "2");
  settings->SetUserString("joe_cscore", "3");
  settings->SetUserString("joel_cscore", "1");
  settings->SetUserString("joe_completed", "true");
  settings->Save();

  TGameProgress& game = Load();
  EXPECT_EQ(game.mCScores.at("joe").value, 4.0f);
  EXPECT_EQ(game.mCScores.at("joe").lvalue, 2.0f);
  EXPECT_EQ(game.mCScores.at("joe").maximum, 6.0f);
  EXPECT_EQ(game.mBScores.at("joe").value, 3.0f);
  EXPECT_EQ(game.mBScores.at("joe").maximum, 5.0f);
  EXPECT_FLOAT_EQ(game.GetCScoreFactor("joe"), 8.0f / 27.0f);
  EXPECT_FLOAT_EQ(game.GetBScoreFactor("joe"), 0.6f);
  EXPECT_EQ(game.GetBScoreFactor("nowhere"), 0.0f);

  game.mBScores["western"].value = 5;
  game.mStates["western"] = 1;
  game.mMoney = 1234.0f;
  game.mBuildInfo["joe"].completed = false;  // an earlier "true" stays
  game.SaveGame();
  EXPECT_EQ(settings->GetUserString("joe_bscore", ""), "4");
  EXPECT_EQ(settings->GetUserString("western_cscore", ""), "5");
  EXPECT_EQ(settings->GetUserString("western_bscore", ""), "0");
  EXPECT_EQ(settings->GetUserString("western_state", ""), "1");
  EXPECT_EQ(settings->GetUserString("joe_completed", ""), "true");
  EXPECT_EQ(settings->GetUserString("boncafe_completed", "absent"), "absent");
  EXPECT_EQ(settings->GetUserString("money", ""), "1234");
  EXPECT_EQ(settings->GetUserString("money_backup", ""), "1234");
  EXPECT_EQ(settings->GetUserString("save", ""), "success");
}

TEST_F(GameProgressTest, DailyIncomeFollowsScoresAndStaysWithinLimits) {
  TGameProgress& game = Load();
  game.mStates["joe"] = 1;
  game.mStates["western"] = 1;
  struct Case {
    float cscore, bscore;
    int lowest, highest;
  };
  const Case cases[] = {{0, 0, 100, 119}, {6, 5, 280, 300}};
  for (const Case& c : cases) {
    game.mCScores["joe"].value = c.cscore;
    game.mBScores["joe"].value = c.bscore;
    int lowest = 1 << 30, highest = -1;
    SeedRand(7);
    for (int day = 0; day < 400; ++day) {
      int before = game.mBuildInfo["joe"].deposit;
      game.UpdateDailyIncome();
      int income = game.mBuildInfo["joe"].daily_money;
      EXPECT_EQ(game.mBuildInfo["joe"].deposit, before + income);
      lowest = std::min(lowest, income);
      highest = std::max(highest, income);
      EXPECT_EQ(game.mBuildInfo["western"].daily_money, 400);  // minimum above maximum
    }
    EXPECT_GE(lowest, c.lowest);
    EXPECT_LE(highest, c.highest);
    EXPECT_GE(highest - lowest, 15);  // the random part shows
  }
}

// A run that ends without the proper exit leaves "save" = "no" in the file; the next
// load rolls every listed value, money and scores included, back to the last game save.
// Mends: values saved after the last game save survived a crash while the listed ones rolled back.
TEST_F(GameProgressTest, LoadAfterACrashRollsBackToTheLastGameSave) {
  {
    TGameProgress& game = Load();
    settings->SetUserString("quest_mill", "open");
    game.mMoney = 1500;
    game.mStates["joe"] = 1;
    game.SaveGame();

    // Play on; another screen saves the profile mid-game with newer values.
    MarkSavePending(*settings);
    settings->SetUserString("quest_mill", "done");
    settings->SetUserString("money", "9000");
    settings->SetUserString("joe_state", "0");
    settings->SetUserString("joe_bscore", "6");
    settings->Save();
  }
  EndGameProgress();
  NewStore();  // the crash: nothing more is saved

  TGameProgress& game = Load();
  EXPECT_EQ(settings->GetUserString("quest_mill", ""), "open");
  EXPECT_EQ(game.mMoney, 1500.0f);
  EXPECT_EQ(game.GetRestaurantState("joe"), 1);
  EXPECT_EQ(game.mCScores.at("joe").value, 0.0f);

  // After a proper exit nothing is rolled back.
  settings->SetUserString("quest_mill", "done");
  MarkSaveSuccess(*settings);
  settings->Save();
  EndGameProgress();
  NewStore();
  Load();
  EXPECT_EQ(settings->GetUserString("quest_mill", ""), "done");
}

// Mends: a damaged score or money text ("nan", "1e30") reached an integer cast
// (undefined) or loaded as NaN money that the next save wrote back.
TEST_F(GameProgressTest, DamagedSavedNumbersAreLoggedAndHeldToTheirRanges) {
  struct Case {
    const char* text;
    float money;  // money loaded from the text
    int cscore;   // a cscore record's value, 0..6
    int bscore;   // a bscore record's value, uncapped above 0
  };
  const Case cases[] = {
      {.text = "nan", .money = 0, .cscore = 0, .bscore = 0},
      {.text = "-nan", .money = 0, .cscore = 0, .bscore = 0},
      {.text = "1e30", .money = 1e9f, .cscore = 6, .bscore = 1 << 24},
      {.text = "inf", .money = 1e9f, .cscore = 6, .bscore = 1 << 24},
      {.text = "-1e30", .money = -1e9f, .cscore = 0, .bscore = 0},
      {.text = "-3", .money = -3, .cscore = 0, .bscore = 0},
      {.text = "9.5", .money = 9.5f, .cscore = 6, .bscore = 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    settings->LoadSection("ann");
    settings->SetUserString("money", c.text);
    settings->SetUserString("joe_bscore", c.text);
    settings->SetUserString("joel_bscore", c.text);
    settings->SetUserString("joe_cscore", c.text);
    MarkSaveSuccess(*settings);
    settings->Save();
    testing_support::LogCapture log;
    TGameProgress& game = Load();
    EXPECT_EQ(game.mMoney, c.money);
    EXPECT_EQ(game.mCScores.at("joe").value, float(c.cscore));
    EXPECT_EQ(game.mCScores.at("joe").lvalue, float(c.cscore));
    EXPECT_EQ(game.mBScores.at("joe").value, float(c.bscore));
    EXPECT_TRUE(log.Contains("joe_bscore=" + std::string(c.text) + " is damaged")) << "logged";
    game.SaveGame();
    EXPECT_EQ(settings->GetUserString("money", ""), FormatString("%.0f", double(c.money)));
    EXPECT_EQ(settings->GetUserString("joe_bscore", ""), std::to_string(c.cscore));
    EXPECT_EQ(settings->GetUserString("joe_cscore", ""), std::to_string(c.bscore));
    EndGameProgress();
  }
}

// Mends: a damaged table's figures or a damaged saved deposit overflowed the int
// arithmetic of a day's income (undefined), and the sum wrapped to a negative deposit.
TEST_F(GameProgressTest, DailyIncomeOfDamagedFiguresStaysInsideTheIntRange) {
  settings->LoadSection("ann");
  settings->SetUserInt("joe_deposit", 2147483600);
  settings->Save();
  TGameProgress& game = Load();
  game.mStates["joe"] = 1;
  game.mStates["franz_rest"] = 1;
  struct Case {
    float cscore, bscore;
    int income;  // franz_rest's: clamped to its figures
  };
  const Case cases[] = {{0, 0, -2000000000}, {6, 5, 2000000000}};
  for (const Case& c : cases) {
    game.mCScores["franz_rest"].value = c.cscore;
    game.mBScores["franz_rest"].value = c.bscore;
    testing_support::LogCapture log;
    game.UpdateDailyIncome();
    EXPECT_EQ(game.mBuildInfo["franz_rest"].daily_money, c.income);
    EXPECT_EQ(game.mBuildInfo["joe"].deposit, 2147483647) << "held at the int limit";
    EXPECT_TRUE(log.Contains("2147483647 is kept")) << "logged";
  }
}

TEST_F(GameProgressTest, LoadingDiscardsUnsavedChangesAndSetsTheTutorialSwitch) {
  TGameProgress& game = Load();
  game.SetAllowTutor(true);
  game.SaveGame();
  settings->SetString("credits", "true", "default");
  TGameProgress& again = Load();
  EXPECT_TRUE(again.mAllowTutor);
  EXPECT_EQ(settings->GetString("credits", "", "default"), "");
  EXPECT_EQ(GetGameProgress(), &again);
}

TEST(GameEconomics, ShippedTableGivesEveryRestaurantItsFigures) {
  TStringTable table;
  table.LoadStringsFrom((testing_support::SourceDir() / "assets/strings.xml").string());
  for (const char* name : {"joe", "western", "boncafe", "franz_rest", "maldives", "tropic_bar", "grand_rest"}) {
    SCOPED_TRACE(name);
    std::string r = name;
    for (const char* suffix : {"_order_min", "_order_max", "_daily_min", "_daily_max"})
      ASSERT_TRUE(table.Has(r + suffix)) << suffix;
    EXPECT_LT(std::stoi(table.GetString(r + "_order_min")), std::stoi(table.GetString(r + "_order_max")));
    // A guest whose patience ran out pays 50: one served at once must pay more, or quick
    // service in the timed game would earn less than slow.
    EXPECT_GT(std::stoi(table.GetString(r + "_order_min")), 50);
    EXPECT_LT(std::stoi(table.GetString(r + "_daily_min")), std::stoi(table.GetString(r + "_daily_max")));
  }
}

// Mends: a record duplicated or two records swapped in a player's file dropped every
// intact record after them (money 1383 back to 1000, the restaurants' states reset), the
// next save wrote that over the file and its backups, and the player was told nothing.
TEST_F(GameProgressTest, ADuplicatedOrSwappedRecordCostsNothingAndThePlayerIsToldOnce) {
  auto questKey = [](int n) { return "quest_" + std::to_string(n); };
  {
    TGameProgress& game = Load();
    game.mMoney = 1383;
    game.mStates["joe"] = 1;
    game.mStates["western"] = 2;
    for (int n = 0; n < 40; ++n) settings->SetUserString(questKey(n), "step " + std::to_string(n));
    game.SaveGame();
  }
  EndGameProgress();
  const std::string saved = folder.Read("1.set");
  const TRecordAt money = RecordOf(saved, "money", 3);
  const TRecordAt joe = RecordOf(saved, "joe_state", 3);
  const TRecordAt quest = RecordOf(saved, "quest_7", 3);
  ASSERT_LT(joe.end, quest.start);
  ASSERT_NE(joe.end - joe.start, quest.end - quest.start);  // the records between them shift
  auto span = [&](TRecordAt r) { return saved.substr(r.start, r.end - r.start); };
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a record duplicated", saved.substr(0, money.end) + span(money) + saved.substr(money.end)},
      {"two records swapped", saved.substr(0, joe.start) + span(quest) + saved.substr(joe.end, quest.start - joe.end) +
                                  span(joe) + saved.substr(quest.end)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("1.set", c.bytes);
    for (int start = 0; start < 2; ++start) {  // the damaged load, then a load after a kill
      SCOPED_TRACE(start);
      NewStore();
      TGameProgress& game = Load();
      EXPECT_EQ(game.mMoney, 1383.0f);
      EXPECT_EQ(game.GetRestaurantState("joe"), 1);
      EXPECT_EQ(game.GetRestaurantState("western"), 2);
      for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(settings->GetUserString(questKey(n), ""), "step " + std::to_string(n));
        EXPECT_EQ(settings->GetUserString(questKey(n) + "_backup", ""), "step " + std::to_string(n));
      }
      // Told once, at the load that found the damage.
      EXPECT_EQ(settings->TakeUnreportedSaveFailure(), start == 0 ? ESaveFailure::ReadDamaged : ESaveFailure::None);
      EXPECT_EQ(settings->TakeUnreportedSaveFailure(), ESaveFailure::None);
      game.SaveGame();
      EndGameProgress();
    }
  }
}

// Mends: zeroing the last 4 KiB of a player's file (its check record and the tail of the
// last backup, whose lengths stayed whole) kept that backup with its zeroed tail: the
// load after a kill restored it over the intact value, and the game saved it again.
TEST_F(GameProgressTest, AValueTheDamageMayHaveReachedIsNeverTakenAsWhole) {
  std::vector<uint8_t> map(3000);
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(1 + i % 250);
  {
    TGameProgress& game = Load();
    for (int n = 0; n < 100; ++n) settings->SetUserString("quest_" + std::to_string(n), std::string(60, 'a' + n % 26));
    settings->SetUserBinary("joe_save", static_cast<uint32_t>(map.size()), map.data());
    game.SaveGame();
  }
  EndGameProgress();
  std::string bytes = folder.Read("1.set");
  const TRecordAt backup = RecordOf(bytes, "joe_save_backup", 4);
  ASSERT_GT(bytes.size(), 20000u);
  ASSERT_LT(backup.start + 40, bytes.size() - 4096);  // its lengths stay whole
  ASSERT_GT(backup.end, bytes.size() - 4096);         // its tail is zeroed
  std::fill(bytes.end() - 4096, bytes.end(), '\0');
  folder.Write("1.set", bytes);
  for (int start = 0; start < 2; ++start) {  // each a load after a kill
    SCOPED_TRACE(start);
    NewStore();
    TGameProgress& game = Load();
    std::vector<uint8_t> read;
    EXPECT_TRUE(settings->GetUserBinary("joe_save", read));
    EXPECT_EQ(read, map);
    const std::vector<uint8_t> kept = settings->GetBinaryCopy("joe_save_backup", "ann");
    EXPECT_TRUE(kept.empty() || kept == map);
    EXPECT_EQ(settings->GetUserString("quest_99", ""), std::string(60, 'a' + 99 % 26));
    game.SaveGame();
    EndGameProgress();
  }
}

// Mends: after a load whose damage could not be placed the backups stayed as they were
// for the rest of the run: a player who then played and saved, and whose game was
// killed later, was rolled back to the values from before the damaged load.
TEST_F(GameProgressTest, AfterADamagedLoadTheNextGameSaveBacksUpWhatThePlayerChanged) {
  {
    TGameProgress& game = Load();
    settings->SetUserInt("coins", 40);
    game.SaveGame();
  }
  EndGameProgress();
  // The check record cut off and its copy at the start damaged: nothing places the damage.
  std::string bytes = folder.Read("1.set");
  bytes.resize(bytes.rfind("set_check") - 5);
  const size_t copy = bytes.find("set_check", 9);
  ASSERT_NE(copy, std::string::npos);
  bytes[copy + 9 + 4 + 2] ^= 0x01;
  folder.Write("1.set", bytes);
  NewStore();
  {
    testing_support::LogCapture log;
    TGameProgress& game = Load();
    EXPECT_TRUE(log.Contains("could not be placed"));
    EXPECT_EQ(settings->GetUserInt("coins", 0), 40);
    settings->SetUserInt("coins", 55);
    game.SaveGame();
  }
  EndGameProgress();
  NewStore();  // the kill
  Load();
  EXPECT_EQ(settings->GetUserInt("coins", 0), 55);
}
