#include "game/world/trash.h"

#include "game/world/lua_text.h"

std::string TrashScript(const std::string& taskId) {
  return "function Pick() MoveToRecycle(myId);return 'true'end function Recycled()CheckTask('" +
         EscapeLuaString(taskId) + "') return 'true';end;";
}

CTrash::CTrash(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "TRASH";
  SetScript(TrashScript(GetValue("task")));
  SetClickMode(true);
}
