/*
 * Reads the days of one location from a map file and plays them in order. StartFrom makes the game
 * screen, loads the first day's level and switches to it; SwitchBack then moves index_ on and
 * restarts the same screen, or goes to a new start screen after the last day. index_ selects the
 * day for the tile, the start values and the log lines alike.
 */
#include "game/map/least_day_host.h"

#include "engine/app/engine_main.h"
#include "engine/assets/asset_manager.h"
#include "engine/settings/game_progress.h"
#include "engine/app/application.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "game/level/game.h"
#include "game/level/to_game_switcher.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

const char* const kMapFile = "maps/brooklin/map.xml";

float FloatOr(const TXmlNode& node, const char* name, float fallback) {
  const std::string text = node.GetAttribute(name);
  return text.empty() ? fallback : StringToFloat(text);
}

TLeastDay ReadDay(const TXmlNode& node) {
  TLeastDay day;
  day.tile.id = node.GetAttribute("id");
  day.tile.caption = Localize(day.tile.id);
  // The tile's own default goes in as the fallback, so an empty attribute leaves it unchanged.
  day.tile.mindKoef = FloatOr(node, "mind_koef", day.tile.mindKoef);
  day.tile.reduceSpeed = FloatOr(node, "reduce_speed", day.tile.reduceSpeed);
  day.tile.clientType = StringToInt(node.GetAttribute("client_type"));
  day.level = node.GetAttribute("level");
  day.subLevel = StringToInt(node.GetAttribute("sub"));
  day.goal = StringToInt(node.GetAttribute("goal"));
  day.customers = StringToInt(node.GetAttribute("people"));
  return day;
}

// The screen a switch leaves behind is only detached; these switches delete it once the
// new screen is open.
class CStartToDay : public TToGameSwitcher<TWindow> {
 public:
  using TToGameSwitcher<TWindow>::TToGameSwitcher;

 protected:
  void ActivateTarget() override {
    // The base call activates the new screen first; only then may the old window be deleted.
    TToGameSwitcher<TWindow>::ActivateTarget();
    delete GetSourceWindow();
  }
};

class CDayToStart : public CWindowSwitcher<IGame, TWindow> {
 public:
  using CWindowSwitcher<IGame, TWindow>::CWindowSwitcher;

 protected:
  void ActivateTarget() override { delete GetSourceWindow(); }
};

}  // namespace

std::vector<TLeastDay> ReadLeastDays(const std::string& mapFile, std::string& location) {
  std::vector<TLeastDay> days;
  TXmlNode file;
  if (!TXmlNode::LoadXml(mapFile, file)) {
    LogError("days: no map in %s", mapFile.c_str());
    return days;
  }
  TXmlNode* map = nullptr;
  if (!file.NextChild(&map)) return days;
  TXmlNode* node = nullptr;
  while (map->NextChild(&node)) {
    if (!node->IsName("LOCATION") || node->GetAttribute("active") != "true") continue;
    location = node->GetAttribute("id");
    TXmlNode* sub = nullptr;
    while (node->NextChild(&sub))
      if (sub->IsName("SUBLEVEL")) days.push_back(ReadDay(*sub));
    // Only the first active location counts, even when it has no SUBLEVEL; the check below then
    // logs an error.
    break;
  }
  if (days.empty()) LogError("days: no active restaurant with days in %s", mapFile.c_str());
  return days;
}

CLeastDayHost::CLeastDayHost(std::string location, std::vector<TLeastDay> days)
    : location_(std::move(location)), days_(std::move(days)) {}

// Null when index_ is not a valid day, as with an empty list.
TDayTile* CLeastDayHost::GetSelectedTile() { return index_ < days_.size() ? &days_[index_].tile : nullptr; }

void CLeastDayHost::LevelPlayed(bool passed) {
  if (index_ < days_.size())
    LogInfo("Day: \"%s\" played, %s, %d money", days_[index_].tile.id.c_str(), passed ? "passed" : "failed",
            days_[index_].tile.money);
}

void CLeastDayHost::StartCurrentDay(CGame& game) {
  // index_ is not checked here: the caller must make sure that it is below the day count, as
  // StartFrom and SwitchBack do.
  const TLeastDay& day = days_[index_];
  game.StartLevel(day.subLevel, 0, day.goal, day.customers);
  LogInfo("Day: \"%s\" starts: %d customers, goal %d", day.tile.id.c_str(), day.customers, day.goal);
}

void CLeastDayHost::SwitchBack(CGame* game) {
  if (!game) return;
  // With three days index_ runs 0, 1, 2; the step to 3 fails this test and leads to the start
  // screen.
  if (++index_ < days_.size()) {
    // The screen is reused, so the effects of the finished day have to go before the next one
    // starts.
    game->ClearEffects();
    StartCurrentDay(*game);
    new CToGameSwitcher2(game, game);
    return;
  }
  // index_ has just run past the end; at 0 it names a valid day again.
  index_ = 0;
  LogInfo("Day: the last day is over, back to the start");
  new CDayToStart(game, makeStart_ ? makeStart_() : nullptr);
}

bool CLeastDayHost::StartFrom(TWindow* from, std::function<TWindow*()> makeStart) {
  if (!from || !makeStart || days_.empty() || IsSwitching()) return false;
  makeStart_ = std::move(makeStart);
  // The link is made once and kept, so a second start from the menu uses the same one.
  if (!progress_) {
    TGameProgress* record = GetGameProgress();
    // Without a settings store no record can be started, and the link is made from null.
    if (!record && GetSettingsStore()) record = StartGameProgress(*GetSettingsStore());
    progress_ = std::make_unique<CGameProgressLink>(record);
  }
  index_ = 0;
  auto* game = new CGame;
  game->SetProgress(progress_.get());
  game->LoadLevel(days_[index_].level, this);
  StartCurrentDay(*game);
  new CStartToDay(from, game);
  return true;
}

CLeastDayHost* GetLeastDayHost() {
  static CLeastDayHost* host = [] {
    std::string location;
    std::vector<TLeastDay> days = ReadLeastDays(kMapFile, location);
    return new CLeastDayHost(location, std::move(days));
  }();
  return host;
}
