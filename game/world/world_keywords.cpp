/*
 * Keeps two separate tables, one for entities and one for views, from a keyword string to the
 * function that builds that kind. The lookups fill both tables with the built-in kinds before
 * their first search, then call the creator they find. The two Register functions write straight
 * into a table without that fill, so their order relative to the first lookup matters.
 */
#include "game/world/world_keywords.h"

#include <map>

#include "game/world/puzzles/aquarium.h"
#include "game/world/arrow.h"
#include "game/world/build_view.h"
#include "game/world/clean_entity.h"
#include "game/world/construct_view.h"
#include "game/world/container.h"
#include "game/world/puzzles/dark_view.h"
#include "game/world/drawable_entity.h"
#include "game/world/entity.h"
#include "game/world/particle_entity.h"
#include "game/world/plant_entities.h"
#include "game/world/rotable_entity.h"
#include "game/world/puzzles/safe_screen.h"
#include "game/world/structure.h"
#include "game/world/tree_entity.h"
#include "game/world/view.h"
#include "game/world/puzzles/wire_map.h"

namespace {

// A function-local static is constructed on the first call, so a registration made during another
// file's static initialization still finds a live map.
std::map<std::string, TEntityCreator>& EntityCreators() {
  static std::map<std::string, TEntityCreator> creators;
  return creators;
}

std::map<std::string, TViewCreator>& ViewCreators() {
  static std::map<std::string, TViewCreator> creators;
  return creators;
}

// The flag is set before the registration runs, so a lookup reached from inside it would return
// here instead of recursing.
void EnsureBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBuiltinWorldKeywords();
}

}  // namespace

// Assignment replaces an earlier creator. An "ARROW" registered before the first lookup is
// overwritten by the built-in one, while one registered afterwards stays.
void RegisterEntityKeyword(const std::string& keyword, TEntityCreator creator) { EntityCreators()[keyword] = creator; }

void RegisterViewKeyword(const std::string& keyword, TViewCreator creator) { ViewCreators()[keyword] = creator; }

CBaseEntity* CreateEntityByKeyword(const std::string& keyword, TXmlNode& element, CView* view) {
  EnsureBuiltins();
  auto found = EntityCreators().find(keyword);
  return found == EntityCreators().end() ? nullptr : found->second(element, view);
}

CView* CreateViewByKeyword(const std::string& keyword, TXmlNode& element, CQuestHost* quest) {
  EnsureBuiltins();
  auto found = ViewCreators().find(keyword);
  return found == ViewCreators().end() ? nullptr : found->second(element, quest);
}

// Asks the view table alone and builds nothing: "AQUA" answers true, "ARROW" false.
bool IsViewKeyword(const std::string& keyword) {
  EnsureBuiltins();
  return ViewCreators().count(keyword) != 0;
}

// A kind added here needs a constructor taking the element and its view, or the element and the
// quest for a view, because the templates call exactly that.
void RegisterBuiltinWorldKeywords() {
  RegisterEntityKeyword("ARROW", &MakeEntity<CArrow>);
  RegisterEntityKeyword("CONTAINER", &MakeEntity<CContainer>);
  RegisterEntityKeyword("ROTABLE", &MakeEntity<CRotableEntity>);
  RegisterEntityKeyword("STRUCTURE", &MakeEntity<CStructure>);
  RegisterEntityKeyword("DRAW", &MakeEntity<CDrawableEntity>);
  RegisterEntityKeyword("ENTITY", &MakeEntity<CEntity>);
  RegisterEntityKeyword("SAFE_SCREEN", &MakeEntity<CSafeScreen>);
  RegisterEntityKeyword("WIRES", &MakeEntity<CWireMap>);
  RegisterEntityKeyword("PLANT", &MakeEntity<CGreen>);
  RegisterEntityKeyword("TREE", &MakeEntity<CTree>);
  RegisterEntityKeyword("SHINE", &MakeEntity<CShine>);
  RegisterEntityKeyword("CLEANER", &MakeEntity<CCleanEntity>);
  RegisterEntityKeyword("PARTICLE_ENTITY", &MakeEntity<CParticleEntity>);
  RegisterViewKeyword("VIEW", &MakeView<CView>);
  RegisterViewKeyword("CONSTRUCT", &MakeView<CConstruct>);
  RegisterViewKeyword("DARK", &MakeView<CDarkView>);
  RegisterViewKeyword("AQUA", &MakeView<CAquarium>);
  RegisterViewKeyword("BUILD", &MakeView<CBuildView>);
}
