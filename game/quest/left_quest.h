#pragma once
// What leaving a location for the map does to its save: shared by the map's save and by
// the switches back to the map.

class CQuest;

// Unless the quest is a build mode, its save is marked "deleted", so that its next visit
// starts it afresh (true). A build mode, or no quest, keeps its save (false).
bool MarkPlainQuestLeft(CQuest* quest);
