#include "game/quest/quest.h"

CQuest::CQuest(const std::string& name) : CQuestHost(name) {}
