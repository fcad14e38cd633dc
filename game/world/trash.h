#pragma once
// A piece of rubbish in a build scene (TRASH): a click sends it to the recycle bin, and
// once it has arrived the build task it belongs to (its value "task") is checked again.

#include <string>

#include "game/world/entity.h"

class CTrash : public CEntity {
 public:
  KV_CLASS_TAG(CTrash, CEntity)

  CTrash(TXmlNode& element, CView* view);
};

// The generated script of a piece of rubbish: "Pick" recycles it, "Recycled" checks the
// task, whose id is escaped into its Lua string.
std::string TrashScript(const std::string& taskId);
