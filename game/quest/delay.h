#pragma once
// A delayed action: waits its delay, then calls one method of its owner with a text
// (the quest runs Lua text this way, a few seconds later).

#include <memory>
#include <string>

#include "game/world/effects/base_effect.h"

template <class TOwner>
class CDelay : public CBaseEffect {
 public:
  KV_CLASS_TAG(CDelay, CBaseEffect)
  using TAction = void (TOwner::*)(const std::string&);

  CDelay(TOwner* owner, TAction action, std::string text, float delayMs)
      : owner_(owner), action_(action), delayMs_(delayMs), text_(std::move(text)) {}
  ~CDelay() override {
    if (counted_) *counted_ -= countedBytes_;
  }

  // Adds `bytes` to the owner's count of what its delays keep, for as long as this
  // delay lives.
  void CountIn(std::shared_ptr<size_t> counter, size_t bytes) {
    counted_ = std::move(counter);
    countedBytes_ = bytes;
    *counted_ += bytes;
  }

  // Fires in the first update after which more than the delay has passed.
  void Update(float dt) override {
    if (finished_) return;
    elapsedMs_ += dt * 1000.0f;
    if (!(elapsedMs_ > delayMs_)) return;  // a delay that is no number never comes
    SetFinished();
    const std::string text = text_;
    (owner_->*action_)(text);
  }
  // Saving cannot wait: the action runs now. One that has fired does nothing here, or
  // its Lua ran twice.
  void OnFinish() override {
    if (finished_) return;
    SetFinished();
    const std::string text = text_;
    (owner_->*action_)(text);
  }

 private:
  TOwner* owner_;
  TAction action_;
  float delayMs_;
  std::string text_;
  float elapsedMs_ = 0.0f;
  std::shared_ptr<size_t> counted_;
  size_t countedBytes_ = 0;
};
