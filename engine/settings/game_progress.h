#pragma once
// The current player's progress in the restaurant chain: money, one economic record and
// two score records per restaurant, the restaurant states and the tutorial switch. It
// is filled from the profile's section and written back there.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TSettings;

struct TBuildInfo {
  int32_t price_min = 0;  // lowest price of an order
  int32_t price_max = 0;  // highest price of an order
  int32_t daily_min = 0;  // lowest daily income
  int32_t daily_max = 0;  // highest daily income
  std::string name;
  int32_t daily_money = 0;  // the last daily income
  int32_t deposit = 0;      // the sum of all daily incomes
  bool completed = false;
  int32_t extra = 0;  // zero when loaded; neither saved nor read here
};

struct TScoreRecord {
  TScoreRecord() = default;
  TScoreRecord(int value, int lvalue, int maximum)
      : value(float(value)), step(1.0f), maximum(float(maximum)), lvalue(float(lvalue)) {}
  float value = 0;    // a whole number
  float step = 1.0f;
  float maximum = 0;  // 6 for cscore records, 5 for bscore records
  float lvalue = 0;   // a whole number
};

class TGameProgress {
 public:
  // Works on store: its current profile's section holds the progress.
  explicit TGameProgress(TSettings& store);

  // Fills the record from the current profile. After a run that did not end properly
  // ("save" is "no") every listed value is first rolled back to the last game save.
  void LoadGame();
  // Stores the record in the current profile, backs up every listed value and saves.
  void SaveGame();
  // One day's income for every open restaurant.
  void UpdateDailyIncome();

  // The restaurant's state: 1 open, -1 never saved.
  int GetRestaurantState(const std::string& name) const;
  // (value / maximum)^3 of the cscore record; 0 when there is none.
  float GetCScoreFactor(const std::string& name) const;
  // value / 5 of the bscore record; 0 when there is none.
  float GetBScoreFactor(const std::string& name) const;
  void SetAllowTutor(bool allow);
  bool IsTutorAllowed() const { return mAllowTutor; }

  // Score records; a restaurant without one reads 0 and is left alone.
  float GetCScore(const std::string& name) const;
  float GetCScoreStep(const std::string& name) const;
  float GetCScoreMax(const std::string& name) const;
  float GetCScoreFraction(const std::string& name) const;
  // One step more, up to the maximum.
  void AddCScoreStep(const std::string& name);
  float GetBScore(const std::string& name) const;
  // One more, without a cap.
  void AddBScore(const std::string& name);
  float GetLastCScore(const std::string& name) const;
  float GetLastBScore(const std::string& name) const;
  // Each score's last value takes its current value (the financial report's close).
  void KeepLastScores(const std::string& name);

  // Build records; a restaurant without one reads 0.
  int GetDailyMax(const std::string& name) const;
  int GetDailyMoney(const std::string& name) const;
  int GetDeposit(const std::string& name) const;
  void ResetDeposits();
  // A multiple of 5 from the lowest order price up to the highest, reached with every
  // star and hat; 0 for a restaurant without a record.
  int GetOrderPrice(const std::string& name) const;
  // The record's flag, else the world map's answer, which sets the flag when true.
  bool IsRestaurantCompleted(const std::string& name);

  // Makes a new empty record the current one, dropping the previous.
  static TGameProgress* Create(TSettings& store);
  // Deletes the current record.
  static void Drop();

  // The world map's view of the chain (restaurant_progress.cpp): a state for one of the
  // seven restaurants (other names change nothing), and the mean of
  // (cscore fraction + bscore factor) / 2 over the owned restaurants, 0 with none.
  void SetRestaurantState(const std::string& name, int state);
  float GetAverageRating() const;

  float mMoney = 0;
  std::map<std::string, TBuildInfo> mBuildInfo;
  std::map<std::string, TScoreRecord> mCScores;
  std::map<std::string, TScoreRecord> mBScores;
  std::map<std::string, int32_t> mStates;
  bool mAllowTutor = false;

 private:
  void LoadRestaurant(const std::string& name);

  TSettings& mStore;
};

// The world map answers whether all of a restaurant's days are passed; without an
// answer a restaurant is completed only by its record's flag.
using TRestaurantCompletedQuery = std::function<bool(const std::string& name)>;
void SetRestaurantCompletedQuery(TRestaurantCompletedQuery query);

// The record of the game being played; null while none is loaded.
TGameProgress* GetGameProgress();
// Deletes the current record, then creates one on store and loads the current profile's
// game into it (the main menu's game load).
TGameProgress* StartGameProgress(TSettings& store);
// Deletes the current record; the game does so before the final save at exit.
void EndGameProgress();
