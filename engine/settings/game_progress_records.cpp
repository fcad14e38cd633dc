// The readers and writers of a restaurant's score and build records.
#include <algorithm>
#include <cmath>

#include "engine/settings/game_progress.h"
#include "platform/runtime/log.h"

namespace {

// Shared by every progress record; it stays empty until SetRestaurantCompletedQuery fills it, and
// an empty query may be set again.
TRestaurantCompletedQuery g_completedQuery;

// Uses find rather than operator[], so asking for an unknown name adds no empty record; callers
// must test for null. The pointer leads into the map and holds only while that entry exists.
template <class Record>
const Record* Find(const std::map<std::string, Record>& records, const std::string& name) {
  auto found = records.find(name);
  return found == records.end() ? nullptr : &found->second;
}

// Picked for a map that is not const, so writers change the stored record itself.
template <class Record>
Record* Find(std::map<std::string, Record>& records, const std::string& name) {
  auto found = records.find(name);
  return found == records.end() ? nullptr : &found->second;
}

}  // namespace

void SetRestaurantCompletedQuery(TRestaurantCompletedQuery query) { g_completedQuery = std::move(query); }

float TGameProgress::GetCScore(const std::string& name) const {
  const TScoreRecord* record = Find(mCScores, name);
  return record ? record->value : 0.0f;
}

float TGameProgress::GetCScoreStep(const std::string& name) const {
  const TScoreRecord* record = Find(mCScores, name);
  return record ? record->step : 0.0f;
}

float TGameProgress::GetCScoreMax(const std::string& name) const {
  const TScoreRecord* record = Find(mCScores, name);
  return record ? record->maximum : 0.0f;
}

float TGameProgress::GetCScoreFraction(const std::string& name) const {
  const TScoreRecord* record = Find(mCScores, name);
  // A default-built record has maximum 0; it reads 0 here instead of dividing by zero.
  return record && record->maximum != 0.0f ? record->value / record->maximum : 0.0f;
}

void TGameProgress::AddCScoreStep(const std::string& name) {
  if (TScoreRecord* record = Find(mCScores, name)) record->value = std::fmin(record->value + record->step, record->maximum);
}

float TGameProgress::GetBScore(const std::string& name) const {
  const TScoreRecord* record = Find(mBScores, name);
  return record ? record->value : 0.0f;
}

void TGameProgress::AddBScore(const std::string& name) {
  if (TScoreRecord* record = Find(mBScores, name)) record->value += 1.0f;
}

float TGameProgress::GetLastCScore(const std::string& name) const {
  const TScoreRecord* record = Find(mCScores, name);
  return record ? record->lvalue : 0.0f;
}

float TGameProgress::GetLastBScore(const std::string& name) const {
  const TScoreRecord* record = Find(mBScores, name);
  return record ? record->lvalue : 0.0f;
}

// The two records are looked up separately, so a restaurant with only one of them still has that
// one updated.
void TGameProgress::KeepLastScores(const std::string& name) {
  if (TScoreRecord* record = Find(mCScores, name)) record->lvalue = record->value;
  if (TScoreRecord* record = Find(mBScores, name)) record->lvalue = record->value;
}

int TGameProgress::GetDailyMax(const std::string& name) const {
  const TBuildInfo* info = Find(mBuildInfo, name);
  return info ? info->daily_max : 0;
}

int TGameProgress::GetDailyMoney(const std::string& name) const {
  const TBuildInfo* info = Find(mBuildInfo, name);
  return info ? info->daily_money : 0;
}

int TGameProgress::GetDeposit(const std::string& name) const {
  const TBuildInfo* info = Find(mBuildInfo, name);
  return info ? info->deposit : 0;
}

void TGameProgress::ResetDeposits() {
  for (auto& entry : mBuildInfo) entry.second.deposit = 0;
}

int TGameProgress::GetOrderPrice(const std::string& name) const {
  const TBuildInfo* info = Find(mBuildInfo, name);
  if (!info) {
    LogWarning("GetOrderPrice(str name)->if(mBuildInfo.find(name)==mBuildInfo.end()),%s", name.c_str());
    return 0;
  }
  // Hats have no cap (a sixth priced orders above the restaurant's top) and the range
  // comes from the text table (a bound below zero priced them below zero): the counts
  // stop at 6 stars and 5 hats and the price is held between 0 and the larger bound.
  const int stars = std::clamp(static_cast<int>(GetCScore(name)), 0, 6);
  const int hats = std::clamp(static_cast<int>(GetBScore(name)), 0, 5);
  const int min = info->price_min, max = info->price_max;
  // 11.0 is both caps added, 6 + 5, and keeps the share fractional. With bounds 20 and 60, 3 stars
  // and 2 hats give 20 + 5 / 11 * 40 = 38.18; a fifth of that is 7.6, cut to 7, so the price is
  // 35. All 11 give 60.
  const int price = 5 * static_cast<int>((min + (stars + hats) / 11.0 * (max - min)) / 5.0);
  if (min <= 0 || max <= 0) LogWarning("GetOrderPrice(str name)->if(price_min<=0 || price_max<=0) : %d %d", min, max);
  if (price <= 0)
    LogWarning("GetOrderPrice(str name)->if(order_price<=0) : %d %d %d %d %d", min, stars, hats, max, min);
  // std::clamp needs a low bound no greater than the high one, so the high one is held at 0 or
  // more; two negative bounds give 0.
  return std::clamp(price, 0, std::max(0, std::max(min, max)));
}

bool TGameProgress::IsRestaurantCompleted(const std::string& name) {
  TBuildInfo* info = Find(mBuildInfo, name);
  if (!info) return false;
  if (info->completed) return true;
  // Calling an empty std::function throws, hence the test first. A true answer is kept in the flag
  // and not asked for again; a false one is asked for on each call.
  if (g_completedQuery && g_completedQuery(name)) info->completed = true;
  return info->completed;
}
