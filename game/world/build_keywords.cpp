// The build view's entity factory.

#include <map>

#include "engine/strings/flag_text.h"
#include "game/world/arrow.h"
#include "game/world/build_view.h"
#include "game/world/button_entity.h"
#include "game/world/buy_entity.h"
#include "game/world/clean_entity.h"
#include "game/world/container.h"
#include "game/world/entity_observer.h"
#include "game/world/hint_entity.h"
#include "game/world/plant_entities.h"
#include "game/world/rotable_entity.h"
#include "game/world/trash.h"
#include "game/world/tree_entity.h"

namespace {

// The map is built on the first call, so a registration made during the static initialisation of
// another file still finds it ready.
std::map<std::string, TEntityCreator>& BuildCreators() {
  static std::map<std::string, TEntityCreator> creators{
      {"ARROW", &MakeEntity<CArrow>},           {"OBSERVER", &MakeEntity<CEntityObserver>},
      {"TRASH", &MakeEntity<CTrash>},           {"HINT", &MakeEntity<CHintEntity>},
      {"ROTABLE", &MakeEntity<CRotableEntity>}, {"DRAW", &MakeEntity<CDrawableEntity>},
      {"BUY", &MakeEntity<CBuyEntity>},         {"ENTITY", &MakeEntity<CEntity>},
      {"CONTAINER", &MakeEntity<CContainer>},   {"BUTTON", &MakeEntity<CButtonEntity>},
      {"SHINE", &MakeEntity<CShine>},           {"TREE", &MakeEntity<CTree>},
      {"CLEANER", &MakeEntity<CCleanEntity>},
  };
  return creators;
}

}  // namespace

void RegisterBuildEntityKeyword(const std::string& keyword, TEntityCreator creator) {
  // A keyword registered twice keeps the last creator, which also lets a caller replace one of the
  // kinds listed above.
  BuildCreators()[keyword] = creator;
}

CBaseEntity* CreateBuildEntityByKeyword(const std::string& keyword, TXmlNode& element, CView* view) {
  auto found = BuildCreators().find(keyword);
  // Null for an unknown keyword is an expected answer: CBuildView::CreateEntities skips such an
  // element.
  return found == BuildCreators().end() ? nullptr : found->second(element, view);
}

bool CleanSpotNeedsCare(const CBaseEntity& spot) {
  const auto is = [&](const char* name) { return FlagFromText(spot.GetValue(name), false); };
  // A staged spot is finished only when it is clear and also shining or marked "no_effect"; clear
  // alone still needs care. A spot that is not staged goes by "done" alone.
  if (is("staged")) return !is("clear") || (!is("shining") && !is("no_effect"));
  return !is("done");
}
