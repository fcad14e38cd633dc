#pragma once
// The quest's script functions as Lua globals: 56 bound to the quest and 14 to the
// quest seen as a build mode (bound to nothing in a plain quest, where they do nothing).

class CQuest;
class TScriptPool;

// Registers the 70 functions in every state of the pool.
void RegisterQuestFunctions(TScriptPool& pool, CQuest* quest);
