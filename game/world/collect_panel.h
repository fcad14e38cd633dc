#pragma once
// The content list of a panel: the places that hold entities (the quest panel's task
// places, the build mode's tool places). Entities move into and out of them through
// the entity actions and the movers that carry them home.

#include <cstdint>
#include <string>

#include "engine/math/rect.h"

class CEntity;
class TXmlNode;

// The place a panel offers for an item: its position in panel points, the scale it
// gives the item and the item picture's size.
struct TPanelPlace {
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  int32_t width = 0;
  int32_t height = 0;
};

class ICollectPanel {
 public:
  virtual ~ICollectPanel() = default;

  // Each place is offered the entity; true when one took it.
  virtual bool TakeEntity(CEntity* entity) = 0;
  // Makes a place for an entity that is coming back (the task lists answer true).
  virtual bool AddEntity(CEntity* entity) = 0;
  // Some place belongs to the entity.
  virtual bool Contains(CEntity* entity) const = 0;
  // The entity leaves its place (the task lists answer true).
  virtual bool Accept(CEntity* entity) = 0;
  // The scale of the entity's place; 1 when none.
  virtual float GetItemScale(CEntity* entity) const { return 1.0f; }
  // The position of the entity's place in panel points.
  virtual TPoint GetItemPos(CEntity* entity) const { return TPoint(0, 0); }
  // The place offered for the item of that id, when a place holds it.
  virtual bool FindPlaceFor(const std::string& itemId, TPanelPlace* place) const { return false; }
  // Finds the place of that id and updates it.
  virtual void FindAndUpdate(const std::string& id) {}

  // ---- the list inside its panel: input in panel coordinates, the frame step, and
  // loading and saving; a list without its own answers nothing ----
  virtual bool OnMouseDown(const TPoint& point) { return false; }
  virtual bool OnMouseMove(const TPoint& point) { return false; }
  virtual bool OnMouseUp(const TPoint& point) { return false; }
  virtual void Draw() {}
  virtual void Update(float dt) {}
  virtual void LoadTasks(TXmlNode& element) {}
  virtual void SaveTasks(TXmlNode& element) {}
};
