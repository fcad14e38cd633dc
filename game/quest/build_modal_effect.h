#pragma once
// A modal message of the build mode put off while a star flies to the star counter: it
// waits in the build's effects and asks the build again once no star is in flight, or
// at once when the build finishes its effects (saving, leaving).

#include <string>

#include "game/world/effects/base_effect.h"
#include "game/world/movers/star_mover2.h"

template <class Owner>
class CModalEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CModalEffect, CBaseEffect)

  CModalEffect(Owner* owner, std::string text) : owner_(owner), text_(std::move(text)) { finished_ = false; }

  void Update(float) override {
    if (finished_ || CStarMover2::StarFlightCount() != 0) return;
    finished_ = true;
    owner_->ModalTextMessage(text_, std::string());
  }
  // Whichever of Update and the finish-now comes first asks the build; the other does
  // nothing, or the message opened twice.
  void OnFinish() override {
    if (finished_) return;
    finished_ = true;
    owner_->ModalTextMessage(text_, std::string());
  }
  const std::string& GetText() const { return text_; }

 private:
  Owner* owner_;
  std::string text_;
};
