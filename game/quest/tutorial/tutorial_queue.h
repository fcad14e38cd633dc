#pragma once
// A tutorial: its stages, run strictly one after another. The owner (the build mode or
// the cooking-day screen) updates the queue once a frame; the queue activates the first
// stage, waits until it is done, deletes it and activates the next.

#include <memory>
#include <vector>

#include "game/level/day_tutorial.h"

class ITutorial;
class TXmlNode;

class TTutorialQueue : public IDayTutorial {
 public:
  TTutorialQueue() = default;
  ~TTutorialQueue() override;
  TTutorialQueue(const TTutorialQueue&) = delete;
  TTutorialQueue& operator=(const TTutorialQueue&) = delete;

  // The queue owns the stage from now on.
  void Push(ITutorial* stage);
  void Update() override;
  // Drops the current stage unless it is static.
  void Skip();
  void Clear();
  // One STAGE child per stage, in order.
  void Save(TXmlNode& element);

  ITutorial* Current() const { return current_; }
  bool IsEmpty() const { return stages_.empty(); }
  size_t Size() const { return stages_.size(); }

 private:
  void RemoveCurrent();

  ITutorial* current_ = nullptr;
  std::vector<std::unique_ptr<ITutorial>> stages_;
};

