// Loading a level's table and starting its days.

#include <algorithm>

#include "engine/app/application.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/level/bonus_names.h"
#include "game/level/drawable.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/place.h"
#include "platform/runtime/log.h"

// Replaces the whole table: the old places and objects go first, then the atlas, the places and
// pictures and finally the panel's orders are loaded. A file that fails to load is logged and
// leaves the table empty. The host is kept for later calls and may be null.
void CGame::LoadLevel(const std::string& levelName, IDayHost* host) {
  host_ = host;
  ClearLevel();
  levelName_ = levelName;
  const std::string folder = "levels/" + levelName + "/";
  atlas_.Load(folder);
  // GetOrderPrice does not read this value; it asks the progress record.
  orderPrice_ = StringToInt(Localize(levelName + "_order_price"));

  TXmlNode file;
  if (!TXmlNode::LoadXml(folder + "level.xml", file)) LogError("level: no table in %slevel.xml", folder.c_str());
  // The file holds one root element.
  if (TXmlNode* root = FirstChild(file)) {
    for (TXmlNode& node : ChildElements(*root)) {
      if (!node.IsName("INGR") && !node.IsName("IMAGE")) continue;
      const std::string tex = node.GetAttribute("tex");
      // The pictures' centres and hit tests add their size to the corner: held to the pixel
      // range, a corner near the int limit overflowed those sums.
      auto corner = [&](const char* attribute) {
        const std::string element = node.IsName("INGR") ? "INGR " + node.GetAttribute("id") : "IMAGE " + tex;
        return PixelAttribute(node, attribute, folder + "level.xml", element);
      };
      const int x = corner("x");
      const int y = corner("y");
      const int level = IntAttribute(node, "level");
      if (node.IsName("INGR")) {
        const std::string id = node.GetAttribute("id");
        const std::string type = node.GetAttribute("type");
        auto place = std::make_unique<CPlace>(float(x), float(y), level, type, id, tex, &atlas_, this);
        // The lookups take the plain pointer before ownership moves into allPlaces_, since the
        // local pointer is null after the move.
        places_.emplace(id, place.get());
        placesByType_.emplace(type, place.get());
        allPlaces_.push_back(std::move(place));
      } else {
        auto* picture = new CDrawable(x, y, level);
        const std::string script = node.GetAttribute("script");
        if (script.empty())
          picture->SetPicture(tex, pool_.get(), &atlas_);
        else
          picture->SetAnimation(folder + script, tex, pool_.get(), &atlas_);
        AddTableObject(picture);
      }
    }
  }
  panel_->LoadLevelOrders(levelName);
}

// The lookups point at places owned by allPlaces_, so they are emptied before the places are
// deleted. With the filters gone, HasOrderFilter answers false until new ones are added.
void CGame::ClearLevel() {
  places_.clear();
  placesByType_.clear();
  allPlaces_.clear();
  objects_.clear();
  effects_.DeleteAll();
  filters_.clear();
}

// Starts a day on the table that LoadLevel built, so that call has to come first. Counters and
// effects are reset, the selected tile's values are taken over, and the places are filled before
// the bonuses are planned.
void CGame::StartLevel(int filterIndex, int /*tileMoney*/, int goal, int customers) {
  filterIndex_ = filterIndex;
  if (!HasOrderFilter())
    LogWarning("level %s: no order filter %d, every dish allowed", levelName_.c_str(), filterIndex_);
  money_ = 0;
  customersCounted_ = 0;
  dayOver_ = false;
  moneyGoal_ = goal;
  customersOfDay_ = customers;
  panel_->UpdateCounters();
  completeShown_ = false;
  effects_.DeleteAll();
  recentEvents_.clear();

  // A day started without its restaurant's tile (a screen made on its own, or a tile
  // gone) keeps its defaults: no caption, no tile values, rather than reads through null.
  TDayTile* tile = host_ ? host_->GetSelectedTile() : nullptr;
  // A tile in state 3 starts the day with its goal counted as reached.
  goalReached_ = tile && tile->state == 3;
  if (tile) {
    mindKoef_ = tile->mindKoef;
    reduceSpeed_ = tile->reduceSpeed;
    clientType_ = tile->clientType;
  }
  panel_->SetLevelCaption(tile ? tile->caption : std::string());

  for (const auto& place : allPlaces_) {
    const std::string& type = place->GetType();
    // Places named after an order or a bonus are not filled here.
    if (!GetOrderManager().IsOrderName(type) && !IsBonusName(type) && place->NeedsIngredient())
      place->SpawnIngredient();
    // Reset after the spawn above, so the day starts from 0 whatever the first filling did to the
    // count.
    place->spawnCount = 0;
  }
  ResetStreaks();
  if (tile) {
    auto found = tutorials_.find(tile->id);
    if (found != tutorials_.end()) currentTutorial_ = found->second.get();
  }
  GetOrderManager().PlanBonuses();
}

// Without a usable filter this answers false, and so does IsOrderFiltered: nothing is listed, but
// nothing is shut out either.
bool CGame::IsInDayFilter(const std::string& type) const {
  return HasOrderFilter() && filters_[size_t(filterIndex_)].count(type) > 0;
}

// Guards the indexing of filters_: with three filters, 0 to 2 pass, while -1 or 3 mean that the
// day has no filter.
bool CGame::HasOrderFilter() const { return filterIndex_ >= 0 && size_t(filterIndex_) < filters_.size(); }

bool CGame::IsOrderFiltered(const std::string& templateName) const {
  if (!HasOrderFilter()) return false;
  return filters_[size_t(filterIndex_)].count(templateName) == 0;
}

// The time comes from the localized text "<location>_ordertime". A result of 0 or less is logged
// once and still returned; an order then treats its guest as having no patience limit.
int CGame::GetOrderTime() {
  const std::string location = host_ ? host_->GetLocationName() : std::string();
  const int seconds = StringToInt(Localize(location + "_ordertime"));
  if (seconds <= 0 && !orderTimeLogged_) {
    LogWarning("location %s: no order time (%s_ordertime)", location.c_str(), location.c_str());
    orderTimeLogged_ = true;
  }
  return seconds;
}

int CGame::GetOrderPrice() const {
  // No progress record (no player loaded): price 0 rather than a read through null.
  const std::string location = host_ ? host_->GetLocationName() : std::string();
  return progress_ ? progress_->GetOrderPrice(location) : 0;
}
