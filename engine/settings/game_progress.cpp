#include "engine/settings/game_progress.h"

#include <cmath>
#include <memory>

#include "engine/app/application.h"
#include "engine/math/float_math.h"
#include "engine/settings/money_limit.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/strings/string_table.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace {

const char* const kRestaurants[] = {"joe", "western", "boncafe", "franz_rest", "maldives", "tropic_bar", "grand_rest"};

std::unique_ptr<TGameProgress> g_progress;

// The maxima of the score records. A cscore record stops at its maximum; a bscore
// record has none, and kMaxBScore only keeps a damaged one a countable whole number.
constexpr int kCScoreMax = 6;
constexpr int kBScoreMax = 5;
constexpr int kMaxBScore = 1 << 24;

// A restaurant's economic figures come from the localisation table; a missing id is 0.
int EconomicValue(const std::string& id) {
  TApplication* application = GetApplication();
  const TStringTable* table = application ? application->GetStringTable() : nullptr;
  if (!table || !table->Has(id)) return 0;
  return StringToInt(table->GetString(id));
}

// A saved score: a whole number from 0 up to maximum. Damaged text is logged and held to
// the range: cast as it stands, a NaN or a huge number would make an undefined int.
int ScoreText(const TSettings& store, const std::string& key, int maximum) {
  std::string text = store.GetUserString(key, "");
  return text.empty() ? 0 : ReadWholeNumberInRange(text, 0, maximum, key.c_str());
}

std::string WholeNumberText(float value) { return FormatString("%.0f", static_cast<double>(value)); }

// A deposit with a day's income added, held to the int range: a damaged saved deposit
// near the limit would otherwise overflow (undefined) and wrap to a negative sum.
int32_t DepositAfter(const std::string& name, int32_t deposit, int32_t income) {
  const int64_t sum = int64_t{deposit} + income;
  if (sum >= INT32_MIN && sum <= INT32_MAX) return static_cast<int32_t>(sum);
  const int32_t kept = sum < 0 ? INT32_MIN : INT32_MAX;
  LogError("%s_deposit=%d cannot take %d more; %d is kept", name.c_str(), deposit, income, kept);
  return kept;
}

}  // namespace

TGameProgress::TGameProgress(TSettings& store) : mStore(store) {}

void TGameProgress::LoadGame() {
  mBuildInfo.clear();
  mCScores.clear();
  mBScores.clear();
  mStates.clear();
  mStore.LoadCurrentSections();
  // Roll back before reading, so that money, scores and states agree with the quest
  // states and every other listed value after a run that did not end properly.
  if (mStore.GetUserString("save", "") == "no") mStore.RestoreUserValues();
  for (const char* name : kRestaurants) LoadRestaurant(name);
  mMoney = 1000.0f;
  std::string money = mStore.GetUserString("money", "");
  if (!money.empty()) mMoney = ReadNumberInRange(money, -float(kMoneyLimit), float(kMoneyLimit), "money");
  mAllowTutor = FlagFromText(mStore.GetUserString("allow_tutor", ""), false);
  MarkSavePending(mStore);
}

void TGameProgress::LoadRestaurant(const std::string& name) {
  // The cscore records live under the "_bscore" keys and the other way round; stored
  // profiles rely on this crossing.
  int cValue = ScoreText(mStore, name + "_bscore", kCScoreMax);
  int cLevel = ScoreText(mStore, name + "l_bscore", kCScoreMax);
  int bValue = ScoreText(mStore, name + "_cscore", kMaxBScore);
  int bLevel = ScoreText(mStore, name + "l_cscore", kMaxBScore);
  int state = -1;
  std::string stateText = mStore.GetUserString(name + "_state", "");
  // Read held to the int range: a damaged text must not reach an integer cast.
  if (!stateText.empty()) state = StringToInt(stateText);

  TBuildInfo info;
  info.name = name;
  info.price_min = EconomicValue(name + "_order_min");
  info.price_max = EconomicValue(name + "_order_max");
  info.daily_min = EconomicValue(name + "_daily_min");
  info.daily_max = EconomicValue(name + "_daily_max");
  info.completed = FlagFromText(mStore.GetUserString(name + "_completed", ""), false);
  info.daily_money = mStore.GetUserInt(name + "_d_money", 0);
  info.deposit = mStore.GetUserInt(name + "_deposit", 0);
  mBuildInfo.emplace(name, info);

  if (mCScores.count(name)) return;
  mCScores[name] = TScoreRecord(cValue, cLevel, kCScoreMax);
  mBScores[name] = TScoreRecord(bValue, bLevel, kBScoreMax);
  mStates[name] = state;
}

void TGameProgress::SaveGame() {
  for (const auto& [name, record] : mBScores) {
    mStore.SetUserString(name + "_cscore", WholeNumberText(record.value));
    mStore.SetUserString(name + "l_cscore", WholeNumberText(record.lvalue));
  }
  for (const auto& [name, record] : mCScores) {
    mStore.SetUserString(name + "_bscore", WholeNumberText(record.value));
    mStore.SetUserString(name + "l_bscore", WholeNumberText(record.lvalue));
  }
  for (const auto& [name, state] : mStates) mStore.SetUserString(name + "_state", FormatString("%d", state));
  for (const auto& [name, info] : mBuildInfo) {
    mStore.SetUserInt(name + "_d_money", info.daily_money);
    mStore.SetUserInt(name + "_deposit", info.deposit);
    if (info.completed) mStore.SetUserString(name + "_completed", "true");
  }
  mStore.SetUserString("money", WholeNumberText(mMoney));
  mStore.BackupUserValues();
  mStore.Save();
  MarkSaveSuccess(mStore);
}

void TGameProgress::UpdateDailyIncome() {
  for (auto& [name, info] : mBuildInfo) {
    if (GetRestaurantState(name) != 1) continue;
    float factor = (GetBScoreFactor(name) + GetCScoreFactor(name)) * 0.5f;
    int noise = static_cast<int>((Rand() % 10000) * 0.004 - 20.0);
    // The spread is taken in 64 bits and the income held to the figures before it is
    // made whole: figures from a damaged table overflowed the int arithmetic. Holding
    // first gives the same income as truncating first, since the figures are whole.
    const float spread = static_cast<float>(int64_t{info.daily_max} - info.daily_min);
    const double amount = spread * factor + static_cast<float>(info.daily_min) + static_cast<float>(noise);
    int income = amount < info.daily_min   ? info.daily_min
                 : amount > info.daily_max ? info.daily_max
                                           : static_cast<int>(amount);
    if (income > info.daily_max) income = info.daily_max;
    info.daily_money = income;
    info.deposit = DepositAfter(name, info.deposit, income);
  }
}

int TGameProgress::GetRestaurantState(const std::string& name) const {
  auto found = mStates.find(name);
  return found == mStates.end() ? -1 : found->second;
}

float TGameProgress::GetCScoreFactor(const std::string& name) const {
  auto found = mCScores.find(name);
  if (found == mCScores.end()) return 0.0f;
  return Powf(found->second.value / found->second.maximum, 3.0f);
}

float TGameProgress::GetBScoreFactor(const std::string& name) const {
  auto found = mBScores.find(name);
  return found == mBScores.end() ? 0.0f : found->second.value / 5.0f;
}

void TGameProgress::SetAllowTutor(bool allow) {
  mAllowTutor = allow;
  mStore.SetUserString("allow_tutor", allow ? "true" : "false");
}

TGameProgress* GetGameProgress() { return g_progress.get(); }

TGameProgress* TGameProgress::Create(TSettings& store) {
  g_progress.reset();
  g_progress = std::make_unique<TGameProgress>(store);
  return g_progress.get();
}

void TGameProgress::Drop() { g_progress.reset(); }

TGameProgress* StartGameProgress(TSettings& store) {
  TGameProgress* progress = TGameProgress::Create(store);
  progress->LoadGame();
  return progress;
}

void EndGameProgress() { TGameProgress::Drop(); }
