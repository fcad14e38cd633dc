// What the map decides about money and journeys: restaurant prices, the purchase
// dialog and which cities can be reached.
#include <cmath>

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/map_location.h"
#include "ui/window_fader.h"

namespace {

// A missing settings store and a key that was never saved both come back as an empty string, so
// callers need only one check.
std::string UserString(const std::string& key) {
  TSettings* settings = GetSettingsStore();
  return settings ? settings->GetUserString(key, "") : std::string();
}

// The mode is kept under a key that starts with the current user's name, so each player has their
// own. Without a store the answer is false and prices are set as usual.
bool IsTimedMode() {
  TSettings* settings = GetSettingsStore();
  return settings && settings->GetString(settings->GetCurrentUser() + "_game_mode", "", "default") == "timed";
}

}  // namespace

// The rule depends on the city the player stands in, and a map name without a rule here allows no
// journey. From "paris" any other target passes at once except "maldives", which waits until
// "boncafe" and "franz_rest" both have all their levels passed. From "maldives" every other target
// passes.
bool CGameMap::CanTravelTo(const std::string& target) const {
  if (target == mapName_) return false;
  // A restaurant the map does not have is not completed.
  auto completed = [this](const char* name) {
    auto* restaurant = CastByTag<CLocation>(FindElement(name));
    return restaurant && restaurant->AllLevelsPassed();
  };
  if (mapName_ == "brooklin") {
    if (target == "maldives") return FlagFromText(UserString("maldives_map_visted"), false);
    if (target == "paris") return completed("joe") && completed("western");
    return false;
  }
  if (mapName_ == "paris") return target != "maldives" || (completed("boncafe") && completed("franz_rest"));
  return mapName_ == "maldives";
}

// Prices follow the player's cash, so a rich player pays more. A low and a high price are worked
// out per city from the cash and the average rating, then given to the locations by name. Timed
// mode leaves before anything is written, the "_price_set" mark included.
void CGameMap::SetPrices() {
  if (IsTimedMode()) return;
  TGameProgress* progress = GetGameProgress();
  const float money = progress ? progress->mMoney : 0.0f;
  const float rating = progress ? progress->GetAverageRating() : 0.0f;
  const bool priced = !UserString(mapName_ + "_price_set").empty();
  // Cash is rounded down to a full hundred: 1250 gives 1200. In "paris" with a rating of 0.4 the
  // low price is then 1200 and the high one 2400.
  const int whole = static_cast<int>(std::floor(money / 100.0f)) * 100;
  // Without progress the state reads -1, which counts as "not 2" in the tests below.
  auto state = [progress](const char* name) { return progress ? progress->GetRestaurantState(name) : -1; };
  int low = 0, high = 0;
  if (mapName_ == "paris") {
    low = rating < 0.5f ? whole : whole - 1200;
    high = rating < 0.5f ? whole + 1200 : whole;
    if (priced && state("boncafe") != 2 && money < high) high = whole;
  } else if (mapName_ == "maldives") {
    if (rating < 0.2f) {
      low = whole + 600;
      high = whole + 1800;
    } else if (rating < 0.6f) {
      low = whole;
      high = whole + 1200;
    } else {
      low = whole - 1200;
      high = whole;
    }
    if (priced && state("tropic_bar") != 2 && money < high) high = whole;
    // Only the lowest rating band can put the low price above the cash. Both prices then drop by
    // the same amount and keep their gap: with 1250 in cash, 1800 and 3000 become 1200 and 2400.
    // The high price must change first, because it needs the old low one.
    if (priced && state("tropic_bar") == 2 && money < low) {
      high -= low - whole;
      low = whole;
    }
  } else if (mapName_ == "brooklin") {
    low = rating < 0.65f ? whole + 1200 : whole;
    if (money < low) low = whole;
  }
  for (CBaseLocation* location : locations_) {
    const std::string& name = location->GetName();
    int price = 0;
    if (name == "boncafe" || name == "tropic_bar" || (name == "grand_rest" && stage_ >= 1)) {
      price = low;
    } else if (name == "franz_rest" || name == "maldives") {
      price = high;
    } else {
      continue;
    }
    // Once the map is priced, a price can only rise: a stored 1200 gives way to 1500 but stays
    // when 900 is worked out.
    const int stored = StringToInt(UserString(name + "_price"));
    if (!priced || price > stored) location->SetValue("price", FormatString("%d", price));
  }
  // At stage 0 "grand_rest" gets no price yet. Leaving the mark unset makes its first price at
  // stage 1 count as a first pricing, written without comparing.
  if (mapName_ == "brooklin" && stage_ == 0) return;
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString(mapName_ + "_price_set", "1");
}

// An open "fader" child blocks a second dialog, so repeated calls do not stack windows. The fader
// is shown last, when price, result name and pictures are already in place.
void CGameMap::ShowBuyDialog(const std::string& name, const std::string& resultName, const std::string& price) {
  if (FindChild("fader")) return;
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade_firework.xml");
  auto* dialog = new CBuyRest(name);
  dialog->PlaceButtons(fader, "popup", 0, 0);
  TRect rect = dialog->GetRect();
  rect.top -= 100;
  rect.bottom -= 100;
  dialog->SetRect(rect);
  dialog->UpdateRect();
  dialog->SetPrice(price);
  dialog->UpdatePriceText(resultName);
  dialog->SetResultName(resultName);
  dialog->SetPictures(name);
  fader->Show();
}
