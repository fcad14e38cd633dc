/*
 * Marks a quest as left, passing over null and any CBuild.
 */
#include "game/quest/left_quest.h"

#include "game/quest/build.h"
#include "game/quest/quest.h"

bool MarkPlainQuestLeft(CQuest* quest) {
  if (!quest || CastByTag<CBuild>(quest)) return false;
  quest->MarkLeft();
  return true;
}
