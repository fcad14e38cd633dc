#include "game/quest/tutorial/tutorial_script.h"

#include <lua.hpp>

#include "game/quest/tutorial/tutorial.h"

TMScript<ITutorial>::TMScript(ITutorial* owner, const std::string* text, std::optional<std::string> areaId)
    : IScript(text), owner_(owner), areaId_(std::move(areaId)) {
  Init();
}

void TMScript<ITutorial>::Init() {
  if (initialised_) return;
  pool_ = std::make_unique<TScriptPool>(1, areaId_ ? "tutorial area " + *areaId_ : std::string("tutorial"));
  // Through the C API, so that no id is ever read as Lua text.
  if (areaId_) SetScriptGlobal(*pool_, "myId", *areaId_);
  pool_->Load(text_ ? *text_ : std::string());
  if (owner_) owner_->RegisterScriptFunctions(*pool_);
  initialised_ = true;
}

void SetScriptGlobal(TScriptPool& pool, const char* name, const std::string& value) {
  for (int index = 0; index < pool.StateCount(); ++index) {
    lua_State* state = pool.State(index);
    lua_pushlstring(state, value.data(), value.size());
    lua_setfield(state, LUA_GLOBALSINDEX, name);
  }
}
