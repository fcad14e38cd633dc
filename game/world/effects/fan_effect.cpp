/*
 * Animates a fan by fading scene objects in turn: the blurred blades while it runs, the plain ones
 * while it slows down. Update works on one blade at a time: time_ measures the current turn and
 * interval_ its length, NextBlade picks the blade and StepBlade moves it through its phases. Once
 * running_ falls, the blurred blades are hidden, the sound is swapped one update later and
 * interval_ grows until the fan rests.
 */
#include "game/world/effects/fan_effect.h"

#include "engine/strings/flag_text.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/effects/scene_objects.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"

namespace {

constexpr float kStillInterval = 0.3f;
constexpr float kWindDownSeconds = 0.8f;

// The draw flag and its mirror value "draw".
void ShowBlade(CEntity* object, bool shown) { object->SetDraw(shown); }

}  // namespace

CFanEffect::CFanEffect(CQuestHost* quest) : quest_(quest) {
  std::vector<std::string> missing;
  for (const char* id : {"lopast1", "lopast2", "lopast3", "lopast4"})
    if (CEntity* object = FindSceneObject(quest, id, &missing)) blades_.push_back({object});
  for (const char* id : {"lopast1_blur", "lopast2_blur", "lopast3_blur"})
    if (CEntity* object = FindSceneObject(quest, id, &missing)) blurredBlades_.push_back({object});
  plug_ = FindSceneObject(quest, "vilka", &missing);
  // A fan reported as incomplete is finished from the start: Update indexes both lists and reads
  // plug_ without checks, so it must stop at its first line. No sound has been started yet.
  if (ReportMissingSceneObjects("The fan", missing)) {
    finished_ = true;
    return;
  }
  for (std::vector<TBlade>* list : {&blades_, &blurredBlades_}) {
    for (TBlade& blade : *list) {
      ShowBlade(blade.object, true);
      SetEntityHandle(blade.object, "entity.trans", 0.0f);
    }
  }
  auto* loop = new CPlaySndEffect("sounds/fan_loop.ogg", true);
  loop_ = loop;
  quest->AddEffect(loop);
  loop->Start();
  loopPlaying_ = true;
}

// The loop sound lives in the quest's effect list and may be deleted first: it is held
// by safe pointer, or ending it here would use a freed effect.
CFanEffect::~CFanEffect() {
  if (loop_.IsSet()) loop_->SetFinished();
}

CPlaySndEffect* CFanEffect::GetLoopSound() const { return static_cast<CPlaySndEffect*>(loop_.Get()); }

void CFanEffect::StopLoop() {
  if (loop_.IsSet()) loop_->SetFinished();
  loop_ = nullptr;
  loopPlaying_ = false;
  auto* off = new CPlaySndEffect("sounds/fan_off.ogg", false);
  quest_->AddEffect(off);
  off->Start();
}

void CFanEffect::HideBlurredBlades() {
  for (TBlade& blade : blurredBlades_) ShowBlade(blade.object, false);
  blurHidden_ = true;
}

// Blade 0 is idle at first and is not started by the first turn: with three blades the turns go 1,
// 2, 0.
void CFanEffect::NextBlade(std::vector<TBlade>& list, size_t& current) {
  current = (current + 1) % list.size();
  list[current].phase = TBlade::kFadingIn;
  list[current].time = 0.0f;
}

// The phases are separate ifs, so one long frame can pass through several, each counting the full
// dt. At interval 0.02, fading in takes 0.0002 s, showing 0.02 s and fading out about 0.0013 s; a
// dt of 0.03 runs through all three in one call and leaves the blade idle at 0.
void CFanEffect::StepBlade(TBlade& blade, float dt, float interval) {
  if (blade.phase == TBlade::kFadingIn) {
    blade.time += dt;
    const float d = interval / 100.0f;
    SetEntityHandle(blade.object, "entity.trans", blade.time / d);
    if (blade.time >= d) {
      blade.phase = TBlade::kShown;
      SetEntityHandle(blade.object, "entity.trans", 1.0f);
      blade.time = 0.0f;
    }
  }
  if (blade.phase == TBlade::kShown) {
    blade.time += dt;
    if (blade.time >= interval) {
      blade.phase = TBlade::kFadingOut;
      blade.time = 0.0f;
    }
  }
  if (blade.phase == TBlade::kFadingOut) {
    blade.time += dt;
    const float f = interval / 15.0f;
    SetEntityHandle(blade.object, "entity.trans", 1.0f - blade.time / f);
    if (blade.time >= f) {
      blade.phase = TBlade::kIdle;
      SetEntityHandle(blade.object, "entity.trans", 0.0f);
      blade.time = 0.0f;
    }
  }
}

void CFanEffect::Update(float dt) {
  if (finished_) return;
  // This stands before the plug is read, so the sound changes in the update after running_ fell,
  // even if the child view has closed by then.
  if (!running_ && loopPlaying_) StopLoop();
  if (!quest_->GetChildView()) {
    finished_ = true;
    return;
  }
  if (FlagFromText(plug_->GetValue("fan_off"), false)) running_ = false;
  if (!running_ && !blurHidden_) HideBlurredBlades();

  if (running_) {
    if (time_ >= interval_) {
      time_ = 0.0f;
      NextBlade(blurredBlades_, blurredBlade_);
    }
    StepBlade(blurredBlades_[blurredBlade_], dt, interval_);
    time_ += dt;
    return;
  }
  // The interval grows by a share of itself: at dt 0.016 each update multiplies it by 1.02, so
  // going from 0.02 to 0.3 takes 137 updates, about 2.2 seconds.
  interval_ += interval_ * dt / kWindDownSeconds;
  if (interval_ >= kStillInterval) {
    for (TBlade& blade : blades_) ShowBlade(blade.object, false);
    blades_[blade_].object->SetDraw(true);
    SetEntityHandle(blades_[blade_].object, "entity.trans", 1.0f);
    finished_ = true;
    return;
  }
  if (time_ >= interval_) {
    time_ = 0.0f;
    NextBlade(blades_, blade_);
  }
  StepBlade(blades_[blade_], dt, interval_);
  time_ += dt;
}
