#pragma once
// The Apply hook of a structure's place marker: it accepts exactly the missing part
// (turned like the structure when the part has an angle) and puts it in place.

#include <string>

// part: the part's id; structure: the structure's id; placeModel: the part's value
// "place_model" (empty: the part keeps its picture); angled: the part has an "angle".
// Every id is escaped, so the text always loads.
std::string PlaceMarkerScript(const std::string& part, const std::string& structure, const std::string& placeModel,
                              bool angled);
