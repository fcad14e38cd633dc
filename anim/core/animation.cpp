#include "anim/core/animation.h"

#include <algorithm>

#include "engine/xml/xml_node.h"

CAnimator::CAnim::~CAnim() { Clear(); }

void CAnimator::CAnim::Start() {
  bool moved = false;
  for (auto& event : events_) {
    const float before = event->t;
    event->Rewind();
    moved = moved || event->t != before;
  }
  if (moved) SortEvents();
  time_ = 0.0f;
  active_ = activeName_.empty() ? nullptr : GetFunction(activeName_);
  playing_ = true;
}

bool CAnimator::CAnim::IsPlaying() {
  if (active_ == nullptr) return playing_;
  if (active_->IsRunning()) return true;
  Deactivate();
  return false;
}

CAnimFunction* CAnimator::CAnim::GetFunction(const std::string& name) const {
  for (const auto& function : functions_) {
    if (function->HasName(name)) return function.get();
  }
  return nullptr;
}

CAnimEvent* CAnimator::CAnim::GetEvent(const std::string& id) const {
  for (const auto& event : events_) {
    if (event->id == id) return event.get();
  }
  return nullptr;
}

CAnimFunction* CAnimator::CAnim::AddFunction(const std::string& kind, const std::string& name) {
  std::unique_ptr<CAnimFunction> function;
  if (kind == "1d") {
    function = std::make_unique<CAnimFunction1D>(owner_, name);
  } else if (kind == "2d") {
    function = std::make_unique<CAnimFunction2D>(owner_, name);
  } else {
    return nullptr;
  }
  functions_.push_back(std::move(function));
  return functions_.back().get();
}

CAnimEvent* CAnimator::CAnim::AddEvent(std::unique_ptr<CAnimEvent> event) {
  CAnimEvent* added = event.get();
  events_.push_back(std::move(event));
  SortEvents();
  return added;
}

void CAnimator::CAnim::SortEvents() {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const std::unique_ptr<CAnimEvent>& a, const std::unique_ptr<CAnimEvent>& b) { return a->t < b->t; });
}

CAnimEvent* CAnimator::CAnim::FindDue(float from, float to) const {
  for (const auto& event : events_) {
    if (!event->fired && from <= event->t && event->t <= to) return event.get();
  }
  return nullptr;
}

void CAnimator::CAnim::MarkFired(CAnimEvent& event) {
  const float before = event.t;
  event.Advance();
  if (event.t != before) SortEvents();
}

void CAnimator::CAnim::Load(TXmlNode& node) {
  name_ = node.GetAttribute("name");
  activeName_ = node.GetAttribute("active_func");
  if (!node.GetAttribute("no_set_curr").empty()) noSetCurr_ = true;
  node.ResetChildren();
  TXmlNode* child = nullptr;
  while (node.NextChild(&child)) {
    if (child->IsName("FUNC")) {
      if (CAnimFunction* function = AddFunction(child->GetAttribute("type"), child->GetAttribute("name"))) {
        function->Load(*child);
      }
    } else if (child->IsName("EVENT")) {
      auto event = std::make_unique<CAnimEvent>();
      event->Load(*child);
      events_.push_back(std::move(event));
    }
  }
  SortEvents();
}

void CAnimator::CAnim::Clear() {
  playing_ = false;
  active_ = nullptr;
  functions_.clear();
  events_.clear();
}
