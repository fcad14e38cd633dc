/*
 * Makes a clickable spot that asks the quest for the hint arrow and deletes itself by id on
 * success; otherwise it stays for another click.
 */
#include "game/world/hint_entity.h"

#include "game/world/script/quest_host.h"

CHintEntity::CHintEntity(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "HINT";
  SetClickMode(true);
}

bool CHintEntity::OnClick(const TPoint&) {
  CQuestHost* quest = GetQuest();
  if (quest && quest->ShowHintArrow()) quest->DeleteObj(GetId());
  return true;
}
