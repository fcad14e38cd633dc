// Reading a level's "orders.xml" into the order manager.

#include <algorithm>

#include "engine/app/engine_main.h"
#include "engine/assets/texture_pool.h"
#include "engine/settings/settings.h"
#include "engine/math/float_math.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/level/day_makers.h"
#include "game/level/game.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/proc_popup.h"
#include "platform/runtime/log.h"

namespace {

// No store (a test, or shut down): every key reads empty, not through null.
std::string PlayerString(const std::string& key) {
  TSettings* settings = GetSettingsStore();
  return settings ? settings->GetUserString(key, "") : std::string();
}

void Preload(TTexturePool* pool, const std::string& name) {
  if (pool && !name.empty()) pool->GetTexture(name);
}

// The "id" of every TYPE child, in order.
std::vector<std::string> TypeIds(TXmlNode& element) {
  std::vector<std::string> ids;
  for (TXmlNode& child : ChildElements(element, "TYPE")) ids.push_back(child.GetAttribute("id"));
  return ids;
}

}  // namespace

void COrderManager::MakeTutorial(const std::string& level, TXmlNode& tutorial) {
  // A maker set on this manager goes first and is called even without a game; the day makers are
  // not asked then.
  if (tutorialMaker_) {
    tutorialMaker_(level, tutorial);
    return;
  }
  const TDayMakers& makers = GetDayMakers();
  // No screen to hold it: nothing is registered (it was added to a null screen).
  if (!makers.makeTutorial || !game_ || game_->HasLevelTutorial(level)) return;
  // The maker may return null, and then nothing is handed to the game.
  if (IDayTutorial* made = makers.makeTutorial(*game_, tutorial)) game_->AddLevelTutorial(level, made);
}

void COrderManager::LoadOrders(const std::string& levelFolder) {
  const std::string path = levelFolder + "orders.xml";
  TXmlNode document;
  // A failed read is logged but does not stop the loading: the pop-up is still made, and without
  // an ORDER_COUNT element the default of three cells stands.
  if (!TXmlNode::LoadXml(path, document)) LogError("orders: cannot read %s, no dishes", path.c_str());
  popup_ = std::make_unique<CProcPopup>(this);
  TTexturePool* pool = GetPool();
  int cellCount = kDefaultCells;

  // Elements take effect in file order, so a PROC has to stand before the ORDER elements that use
  // it: ReadOrder looks appliances up in the library as filled so far.
  for (TXmlNode& element : ChildElements(document)) {
    if (element.IsName("TUTORIAL")) {
      const std::string level = element.GetAttribute("level");
      // An empty "<level>_game_tutor" setting means the tutorial is still to be made; without a
      // settings store it reads empty too.
      if (PlayerString(level + "_game_tutor").empty()) MakeTutorial(level, element);
    } else if (element.IsName("FOTO")) {
      portraits_.push_back("icons/" + element.GetAttribute("name"));
      Preload(pool, portraits_.back());
    } else if (element.IsName("ORDER_COUNT")) {
      // Without a count (or with one below 1) the day has no cells at all.
      const int cells = WholeNumber(element.GetAttribute("count"));
      cellCount = cells < 1 ? 0 : ClampContentNumber(cells, 1, kMaxOrderCells, path, "ORDER_COUNT", "count");
    } else if (element.IsName("FILTER")) {
      std::set<std::string> allowed;
      for (TXmlNode& child : ChildElements(element, "ORD")) allowed.insert(child.GetAttribute("type"));
      if (game_) game_->LoadOrderFilters(std::move(allowed));
    } else if (element.IsName("PROC")) {
      const std::string type = element.GetAttribute("type");
      const int seconds = TruncToInt(FloatAttribute(element, "time"));
      if (seconds <= 0) LogError("%s: appliance %s has no cooking time; its steps finish at once", path.c_str(), type.c_str());
      // Appliances and ingredients share one library keyed by type, so a type already present
      // keeps its first template and cooking time, while the pop-up is told of every PROC element.
      if (!library_.count(type)) library_[type] = std::make_unique<CTemplate_Proc>(type, seconds);
      popup_->AddEntry(type);
    } else if (element.IsName("ORDER")) {
      ReadOrder(element);
    }
  }

  // The keys only decide the starting order: tutorial dishes, then priorities, then
  // the others at random.
  std::stable_sort(templates_.begin(), templates_.end(),
                   [](const auto& a, const auto& b) { return a->key < b->key; });
  // The sort has put tutorial dishes (-100) before prior ones (-1) and those before the drawn
  // keys, with ties left in file order. All dishes then start level at 0, and only their place in
  // the list keeps that order.
  for (auto& dish : templates_) dish->key = 0;
  CreateCells(cellCount);
}

void COrderManager::ReadOrder(TXmlNode& element) {
  TTexturePool* pool = GetPool();
  const std::string name = element.GetAttribute("name");
  int key = -1;
  if (element.GetAttribute("prior").empty()) {
    const int draw = game_ ? game_->GetRandom().Next() : 0;
    // Evaluated left to right, this scales a non-negative draw to 0..99: 123456 gives 3456, then
    // 345600, then 34. Such a key stays above the -1 of a dish with "prior".
    key = draw % 10000 * 100 / 10000;
  }
  // Overrides both keys above, so these two dishes lead the list while their own tutorial setting
  // is empty.
  if ((name == "3" && PlayerString("ff1_1_game_tutor").empty()) || (name == "9" && PlayerString("ff1_2_game_tutor").empty()))
    key = -100;
  auto dish = std::make_unique<OrderTemplate>(name, element.GetAttribute("icon"), key);
  Preload(pool, dish->icon);

  for (TXmlNode& child : ChildElements(element)) {
    const std::string type = child.GetAttribute("type");
    auto known = library_.find(type);
    CTemplate_Item* shared = known == library_.end() ? nullptr : known->second.get();
    if (child.IsName("PROC")) {
      auto* appliance = CastByTag<CTemplate_Proc>(shared);
      // Without an appliance template there is no name or cooking time to copy, so the step is
      // left out of the dish together with its inputs.
      if (!appliance) continue;
      // The step is a copy because its inputs belong to this dish alone; adding them to the
      // library's template would mix the inputs of all dishes using the appliance.
      auto step = std::make_unique<CTemplate_Proc>(appliance->name, appliance->time);
      for (TXmlNode& input : ChildElements(child, "INGR")) {
        step->types.push_back(input.GetAttribute("type"));
        Preload(pool, "icons/" + step->types.back());
      }
      // The raw pointer is taken before the move, which would leave step null; the object itself
      // stays where it is, so the pointer holds as long as ownedSteps does.
      dish->items.push_back(step.get());
      dish->ownedSteps.push_back(std::move(step));
    } else if (child.IsName("INGR")) {
      if (!shared) {
        std::string iconName = child.GetAttribute("iicon");
        if (iconName.empty()) iconName = type;
        // An ingredient accepts its own type first, then the TYPE ids: type "a" with a TYPE "b"
        // accepts a and b. PlanPlaces tries them in this order.
        std::vector<std::string> accepted{type};
        for (std::string& id : TypeIds(child)) accepted.push_back(std::move(id));
        auto made = std::make_unique<CTemplate_Ingr>(type, iconName, std::move(accepted));
        shared = made.get();
        library_[type] = std::move(made);
      }
      dish->items.push_back(shared);
    } else if (child.IsName("COLLECTOR")) {
      if (!shared) {
        std::string iconName = child.GetAttribute("icon");
        if (iconName.empty()) iconName = type;
        Preload(pool, iconName);
        // Unlike an ingredient, a collector accepts only its TYPE ids and not its own type.
        auto made = std::make_unique<CTemplate_Collector>(type, iconName, TypeIds(child));
        shared = made.get();
        library_[type] = std::move(made);
      }
      dish->items.push_back(shared);
    }
  }
  templates_.push_back(std::move(dish));
}
