#include "anim/core/animation.h"

#include <algorithm>
#include <limits>

#include "engine/util/content_range.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

// The shortest period of a cyclic event: a shorter one fires thousands of times in one
// update (a period of 1e-30 kept a single update firing for seconds).
constexpr float kMinEventPeriod = 0.001f;

}  // namespace

CAnimator::CAnim::~CAnim() { Clear(); }

void CAnimator::CAnim::Start() {
  bool moved = false;
  for (CAnimEvent* event : events_) {
    const float before = event->t;
    event->Rewind();
    moved = moved || event->t != before;
  }
  if (moved) SortEvents();
  firedPrefix_ = 0;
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
  for (CAnimEvent* event : events_) {
    if (event->id == id) return event;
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
  ownedEvents_.push_back(std::move(event));
  SortEvents();
  return added;
}

void CAnimator::CAnim::SortEvents() {
  events_.clear();
  for (const auto& event : ownedEvents_) events_.push_back(event.get());
  const auto earlier = [](CAnimEvent* a, CAnimEvent* b) { return a->t < b->t; };
  // Events listed in time order (as files list them) need no sort: a full sort at every
  // added event, and at every start after cyclic events moved, cost n log n each time.
  if (!std::is_sorted(events_.begin(), events_.end(), earlier))
    std::stable_sort(events_.begin(), events_.end(), earlier);
  firedPrefix_ = 0;
}

CAnimEvent* CAnimator::CAnim::FindDue(float from, float to) const {
  for (size_t i = firedPrefix_; i < events_.size(); ++i) {
    CAnimEvent* event = events_[i];
    if (!event->fired && from <= event->t && event->t <= to) return event;
  }
  return nullptr;
}

void CAnimator::CAnim::MarkFired(CAnimEvent& event) {
  const float before = event.t;
  event.Advance();
  while (firedPrefix_ < events_.size() && events_[firedPrefix_]->fired) ++firedPrefix_;
  if (event.t == before) return;
  // Only this event moved, and only later: a stable re-sort takes it just behind the
  // events whose time is still below its own.
  auto it = std::find(events_.begin(), events_.end(), &event);
  auto to = std::lower_bound(it + 1, events_.end(), event.t, [](CAnimEvent* e, float t) { return e->t < t; });
  std::rotate(it, it + 1, to);
}

void CAnimator::CAnim::Load(TXmlNode& node) {
  name_ = node.GetAttribute("name");
  activeName_ = node.GetAttribute("active_func");
  if (!node.GetAttribute("no_set_curr").empty()) noSetCurr_ = true;
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("FUNC")) {
      if (CAnimFunction* function = AddFunction(child.GetAttribute("type"), child.GetAttribute("name"))) {
        function->Load(child);
      }
    } else if (child.IsName("EVENT")) {
      auto event = std::make_unique<CAnimEvent>();
      event->Load(child);
      // A period of 0 or below fires once; that is the event's own rule.
      if (event->cycle && event->cycle_time > 0.0f)
        event->cycle_time = ClampContentFloat(event->cycle_time, kMinEventPeriod, std::numeric_limits<float>::infinity(),
                                              owner_ ? owner_->GetFileName() : std::string(),
                                              "animation '" + name_ + "' EVENT '" + event->id + "'", "cycle_time");
      ownedEvents_.push_back(std::move(event));
    }
  }
  SortEvents();
}

void CAnimator::CAnim::Clear() {
  playing_ = false;
  active_ = nullptr;
  functions_.clear();
  events_.clear();
  firedPrefix_ = 0;
  ownedEvents_.clear();
}
