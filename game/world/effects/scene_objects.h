#pragma once
// What the scene machines (gears, lamps, scanner, fan) share: finding the quest's
// objects they drive by id, reporting the ones missing, and writing the handles of an
// object's own animator ("entity.angle", "entity.trans").

#include <string>
#include <vector>

class CEntity;
class CQuestHost;

// Finds the object of that id in the quest; it is kept only if it is an entity. An id not
// found is appended to `missing` (when given).
CEntity* FindSceneObject(CQuestHost* quest, const std::string& id, std::vector<std::string>* missing = nullptr);

// Logs one error naming the machine and the missing ids; true when some are missing.
bool ReportMissingSceneObjects(const char* machine, const std::vector<std::string>& missing);

float GetEntityHandle(const CEntity* entity, const char* path);
void SetEntityHandle(CEntity* entity, const char* path, float value);
