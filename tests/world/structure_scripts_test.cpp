// The place markers' Apply hooks load whatever the ids and models are called.

#include "game/world/structure_scripts.h"

#include <gtest/gtest.h>

#include "tests/world/lua_load.h"

using world_test::LoadsInLua;

// Mends: "then" ran into the model call, and the marker's script did not compile.
TEST(PlaceMarkerScripts, EveryFormLoadsWithAnyIdsAndModels) {
  for (const bool angled : {true, false}) {
    for (const std::string model : {"", "room.leg_placed", "it's"}) {
      for (const std::string part : {"leg", "a'b", "x\\", "line\nbreak"}) {
        const std::string script = PlaceMarkerScript(part, "chair'", model, angled);
        EXPECT_TRUE(LoadsInLua(script)) << script;
      }
    }
  }
  // The model call stands apart from "then".
  EXPECT_NE(PlaceMarkerScript("leg", "chair", "m", true).find("then SetModel(id,'m');"), std::string::npos);
  EXPECT_NE(PlaceMarkerScript("leg", "chair", "", false).find("if(id=='leg')  then PlaceTo(id,myId);PutObj(id,myView);"),
            std::string::npos);
}
