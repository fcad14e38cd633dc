#include "game/world/structure_scripts.h"

#include "game/world/lua_text.h"

std::string PlaceMarkerScript(const std::string& part, const std::string& structure, const std::string& placeModel,
                              bool angled) {
  // Ids and the model name are escaped: a quote in one would end the string and run the
  // rest as script.
  const std::string p = EscapeLuaString(part);
  const std::string s = EscapeLuaString(structure);
  const std::string model = placeModel.empty() ? std::string() : "SetModel(id,'" + EscapeLuaString(placeModel) + "');";
  // A blank follows every "then": glued to a "SetModel" or "PlaceTo" call it made a Lua syntax error.
  if (angled) {
    return "function Apply(id) if((id=='" + p + "') and (GetValue('" + p + "','angle')==GetValue('" + s +
           "','angle'))) then " + model + " PlaceTo(id,myId);PutToCont('" + s + "',id);SetValue('" + p +
           "','placed','true');return 'true';end return 'false'end";
  }
  return "function Apply(id) if(id=='" + p + "')  then " + model + "PlaceTo(id,myId);PutObj(id,myView);SetValue('" + p +
         "','placed','true');return 'true';end return 'false'end";
}
