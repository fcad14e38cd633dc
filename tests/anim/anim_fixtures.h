/*
 * Gives the animation tests one-call helpers that build models, functions and events, hand them to
 * the animator or animation, and return raw pointers for later checks. The counting item and the
 * journal model write through pointers into the test's own variables, so these must still exist
 * whenever the animator updates or draws.
 */
#pragma once
// Small models and event items for the animation tests.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"

namespace anim_test {

// Counts its executions.
class CountingItem : public CAnimEvent::CEventItem {
 public:
  explicit CountingItem(int* count) : CEventItem("count"), count_(count) {}
  void Execute(CAnimator&) override { ++*count_; }

 private:
  int* count_;
};

// A drawable model that records its updates and draws in a shared journal.
class JournalModel : public CAnimModel {
 public:
  JournalModel(CAnimator* owner, const std::string& name, std::vector<std::string>* journal)
      : CAnimModel(owner, name), journal_(journal) {}
  void Load(TXmlNode&) override {}
  void Draw() override { journal_->push_back("draw " + GetName()); }
  void Update(float) override { journal_->push_back("update " + GetName()); }

 private:
  std::vector<std::string>* journal_;
};

// Keeps list order and duplicates, so one comparison checks both content and order.
inline std::vector<std::string> ModelNames(const CAnimator& animator) {
  std::vector<std::string> names;
  for (CHandle* m : animator.Models()) names.push_back(m->GetName());
  return names;
}

inline CFloatAnimModel* AddFloat(CAnimator& animator, const std::string& name, float value = 0) {
  auto* model = new CFloatAnimModel(name);
  model->SetValue(value);
  animator.Models().push_back(model);
  return model;
}

inline CVectorAnimModel* AddVector(CAnimator& animator, const std::string& name) {
  auto* model = new CVectorAnimModel(name);
  animator.Models().push_back(model);
  return model;
}

// A one-dimensional function with straight-line keys (t, val).
inline CAnimFunction1D* AddLine(CAnimator::CAnim& anim, const std::string& name, const std::string& target,
                                std::initializer_list<std::pair<float, float>> keys) {
  // The keyword "1d" is what makes this cast valid; another kind of function needs its own cast.
  auto* f = static_cast<CAnimFunction1D*>(anim.AddFunction("1d", name));
  f->SetTargetPath(target);
  // Straight lines keep expected values easy to work out: keys (0, 0) and (1, 10) give 5 at 0.5.
  f->linear = true;
  for (auto [t, v] : keys) f->spline.AddPoint(t, v);
  return f;
}

inline CAnimEvent* AddEvent(CAnimator::CAnim& anim, float t) {
  auto event = std::make_unique<CAnimEvent>();
  // Set before the event is added, because the animation keeps its events sorted by time.
  event->t = t;
  return anim.AddEvent(std::move(event));
}

}  // namespace anim_test
