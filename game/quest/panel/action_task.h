#pragma once
// The build list's action task (ACTION): one picture with a progress bar over entities
// that must each reach "done" (a cleaning spot counts by its cleaning progress). A press
// on the picture points the player at the entities.

#include <string>
#include <vector>

#include "game/quest/panel/visual_task.h"

class CStaticPanel;

class CActionTask : public IVisualTask {
 public:
  KV_CLASS_TAG(CActionTask, IVisualTask)

  CActionTask(TXmlNode& element, CStaticPanel& list);

  void Load(TXmlNode& element) override;
  // Sets "progress.h" to what is left to do.
  void Update(float dt) override;
  bool HitTest(const TPoint& point) const override;
  // Points at the entities; never takes the press, so the panel still gets it.
  bool OnMouseDown(const TPoint& point) override;
  bool IsItemPending(const std::string& entityId) const override;
  // The pending ids go into the second list.
  void CollectDone(std::vector<std::string>* first, std::vector<std::string>* second, const TPoint* point) override;

  // The average progress of the entities that exist (1 when none does).
  float GetProgress() const;
};

// Lets the build lists make trash and action tasks.
void InstallBuildVisualTasks();
