#pragma once
// A named animation of an animator: functions that start together, timed events, a
// clock, and an optional active function that decides how long it plays.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/anim_event.h"
#include "anim/core/anim_function.h"
#include "anim/core/animator.h"

class CAnimator::CAnim {
 public:
  CAnim(CAnimator* owner, const std::string& name) : owner_(owner), name_(name) {}
  virtual ~CAnim();
  CAnim(const CAnim&) = delete;
  CAnim& operator=(const CAnim&) = delete;

  // Rearms every event, rewinds the clock, looks the active function up, plays.
  void Start();
  bool IsPlaying();
  // Stops counting as playing; the functions keep running.
  void Deactivate() {
    active_ = nullptr;
    playing_ = false;
  }

  CAnimFunction* GetFunction(const std::string& name) const;
  CAnimEvent* GetEvent(const std::string& id) const;
  // Kind "1d" or "2d"; any other kind creates nothing.
  CAnimFunction* AddFunction(const std::string& kind, const std::string& name);
  // Appends an event and keeps the list in time order.
  CAnimEvent* AddEvent(std::unique_ptr<CAnimEvent> event);

  // Reads an ANIMATION element.
  void Load(TXmlNode& node);
  // Reads the body of a binary animation record; false when the reader cannot go on
  // (the buffer ran out, or a function of a kind that has no layout).
  bool LoadBinary(SBinary& data);
  void Clear();

  const std::string& GetName() const { return name_; }
  bool GetNoSetCurr() const { return noSetCurr_; }
  void SetNoSetCurr(bool value) { noSetCurr_ = value; }
  const std::string& GetActiveFunctionName() const { return activeName_; }
  void SetActiveFunctionName(const std::string& name) { activeName_ = name; }
  const std::vector<std::unique_ptr<CAnimFunction>>& Functions() const { return functions_; }
  // The events in time order.
  const std::vector<CAnimEvent*>& Events() const { return events_; }
  float GetTime() const { return time_; }

 private:
  friend class CAnimator;

  // Puts the events in time order, ties in the order they were added.
  void SortEvents();
  // The first unfired event whose time lies in [from, to].
  CAnimEvent* FindDue(float from, float to) const;
  // Marks an event fired (or moves a cyclic one on) once its items have run; an item
  // that restarted this animation therefore leaves the event fired for the new run.
  void MarkFired(CAnimEvent& event);

  CAnimator* owner_;
  bool playing_ = false;
  bool noSetCurr_ = false;
  std::string activeName_;
  CAnimFunction* active_ = nullptr;
  std::vector<std::unique_ptr<CAnimFunction>> functions_;
  std::string name_;
  std::vector<std::unique_ptr<CAnimEvent>> ownedEvents_;  // in the order they were added
  std::vector<CAnimEvent*> events_;                       // in time order
  // Events before this position have all fired: the search for due events starts here.
  size_t firedPrefix_ = 0;
  float time_ = 0.0f;
  // How many start firings of this animation are under way (re-entry guard).
  int starting_ = 0;
};
