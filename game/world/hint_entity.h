#pragma once
// A hint spot in a build scene (HINT): a click shows the hint arrow, and the spot goes
// once a hint could be shown. The click never reaches the entities below.

#include "game/world/entity.h"

class CHintEntity : public CEntity {
 public:
  KV_CLASS_TAG(CHintEntity, CEntity)

  CHintEntity(TXmlNode& element, CView* view);

  bool OnClick(const TPoint& point) override;
};
