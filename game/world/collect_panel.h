#pragma once
// The content list of a panel: the places that hold entities (the quest panel's task
// places, the build mode's tool places). Entities move into and out of them through
// the entity actions and the movers that carry them home.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/util/class_tag.h"

class CEntity;
class CQuestHost;
class IPanel;
class TTexturePool;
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
  static TClassTag ClassTag() {
    static const char tag = 0;
    return &tag;
  }
  // Every list answers its own tag and then its bases' (ending with this one).
  virtual bool IsKindOf(TClassTag tag) const = 0;
  virtual ~ICollectPanel() = default;

  // ---- what the entity code asks ----
  // The scale at which the list shows the entity.
  virtual float GetItemScale(CEntity* entity) const = 0;
  // Where the list shows the entity, in panel points.
  virtual TPoint GetItemPos(CEntity* entity) const = 0;
  // Some task or tool place has an item for the entity.
  virtual bool Contains(CEntity* entity) const = 0;
  // The entity leaves its place (both lists answer true).
  virtual bool Accept(CEntity* entity) = 0;
  // The first task or tool place that takes the entity; true when one took it.
  virtual bool TakeEntity(CEntity* entity) = 0;
  // The entity the list shows under the id; null when none.
  virtual CEntity* FindEntity(const std::string& id) const = 0;
  // The task of that id is done, or the item of that id is used up; true for a task.
  virtual bool MarkDone(const std::string& id) = 0;
  // Makes a place for a tool entity (the task lists answer true).
  virtual bool AddEntity(CEntity* entity) = 0;
  virtual void LoadTasks(TXmlNode& element) = 0;
  virtual void SaveTasks(TXmlNode& element) = 0;

  // ---- the list inside its panel: input in panel coordinates and the frame step ----
  virtual bool OnMouseDown(const TPoint& point) = 0;
  virtual bool OnMouseMove(const TPoint& point) = 0;
  virtual bool OnMouseUp(const TPoint& point) = 0;
  virtual void Draw() = 0;
  virtual void Update(float dt) = 0;
  // Each task adds the ids of its items to one of the two lists; with a point other
  // than (0, 0), only the tasks under it.
  virtual void CollectItemIds(std::vector<std::string>* first, std::vector<std::string>* second,
                              const TPoint& point) const = 0;
  // The owner panel's quest's texture pool, and that quest; null without them.
  virtual TTexturePool* GetTexturePool() const;
  virtual CQuestHost* GetQuest() const;

  // The place offered for the item of that id, when a place holds it.
  virtual bool FindPlaceFor(const std::string& itemId, TPanelPlace* place) const { return false; }
  // Finds the place of that id and updates it.
  virtual void FindAndUpdate(const std::string& id) {}

  TPoint GetLastMousePoint() const { return lastMouse_; }

 protected:
  ICollectPanel(IPanel* ownerPanel, const TRect& area) : area_(area), ownerPanel_(ownerPanel) {}

  TRect area_;          // panel coordinates; right and bottom exclusive
  IPanel* ownerPanel_;  // not owned
  TPoint lastMouse_;    // kept by the task list
};

inline bool ICollectPanel::IsKindOf(TClassTag tag) const { return tag == ClassTag(); }
