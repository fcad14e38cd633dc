/*
 * Owns the stages in order and runs the front one: Update activates it, drops it once it is done
 * and activates the next in the same call.
 */
#include "game/quest/tutorial/tutorial_queue.h"

#include "engine/xml/xml_node.h"
#include "game/quest/tutorial/tutorial.h"

TTutorialQueue::~TTutorialQueue() { Clear(); }

void TTutorialQueue::Push(ITutorial* stage) {
  if (stage) stages_.emplace_back(stage);
}

// Needs a non-empty queue, which both callers check. The stage is destroyed on return, when
// neither stages_ nor current_ refers to it.
void TTutorialQueue::RemoveCurrent() {
  std::unique_ptr<ITutorial> first = std::move(stages_.front());
  stages_.erase(stages_.begin());
  current_ = nullptr;
}

void TTutorialQueue::Update() {
  if (!stages_.empty()) {
    if (!current_) {
      current_ = stages_.front().get();
      current_->Activate();
    } else if (current_->IsDone()) {
      RemoveCurrent();
      if (!stages_.empty()) {
        current_ = stages_.front().get();
        current_->Activate();
      }
    }
  }
  if (current_ && current_->GetParent()) current_->BringToFront();
}

void TTutorialQueue::Skip() {
  if (stages_.empty() || !current_ || current_->IsStatic()) return;
  // With current_ now null, the following Update activates the next stage.
  RemoveCurrent();
}

void TTutorialQueue::Clear() {
  current_ = nullptr;
  stages_.clear();
}

void TTutorialQueue::Save(TXmlNode& element) {
  for (const auto& stage : stages_) stage->SaveTutorial(*element.AddChild("STAGE"));
}
