#include "game/world/trash.h"

#include "game/world/lua_text.h"

std::string TrashScript(const std::string& taskId) {
  // The id is escaped: a quote, backslash or line break in a "task" value would otherwise
  // break the generated script or run as Lua code of its own.
  return "function Pick() MoveToRecycle(myId);return 'true'end function Recycled()CheckTask('" +
         EscapeLuaString(taskId) + "') return 'true';end;";
}

CTrash::CTrash(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "TRASH";
  SetScript(TrashScript(GetValue("task")));
  SetClickMode(true);
}
