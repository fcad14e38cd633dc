/*
 * Runs the food box through three animations of its file: "move" lifts it, "turn" tips it and
 * pours, "hide" ends it. Update drives the changes: the path's end starts the turn, the turn's end
 * starts the drop timer, and the last portion deletes the box and starts hiding. The mover is
 * finished once "hide" stops playing. A file-wide pointer remembers the newest mover, and the box
 * is freed here unless ReleaseFood gave it away first.
 */
#include "game/world/movers/aquarium_mover.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "game/world/entity.h"
#include "game/world/puzzles/aquarium.h"
#include "platform/runtime/random.h"

namespace {
CAquariumMover* g_current = nullptr;
}  // namespace

CAquariumMover* CAquariumMover::Current() { return g_current; }

CAquariumMover::CAquariumMover(CAquarium* aquarium, CEntity* box)
    : CMover(box, "effects/aqua_korm.xml"), box_(box), aquarium_(aquarium) {
  g_current = this;
  aquarium_->SetFlag("fish_feeded", "true");
  if (CAnimator::CAnim* turn = animator_.GetAnimation("turn"))
    turn_ = CastByTag<CAnimFunction1D>(turn->GetFunction("rotation"));
  // The turn is set on the "turn" animation's own function.
  rotation_ = turn_;
  const TPoint feed = aquarium_->GetLastMousePoint();
  const TRect& origin = aquarium_->GetAbsRect();
  // The path runs straight up, from the last mouse point to height 0 in the aquarium's own
  // coordinates.
  const TPoint from = aquarium_->ToScreen(feed), to = aquarium_->ToScreen(TPoint(feed.x, 0));
  SetPath(TPoint(from.x + origin.left, from.y + origin.top), TPoint(to.x + origin.left, to.y + origin.top));
  SetRotation(0.0, -135.0);
  Start();
  drops_ = 0;
  finished_ = false;
}

CAquariumMover::~CAquariumMover() {
  DeleteFood();
  // A newer mover may have taken the place already, and the older one's end must not clear it.
  if (g_current == this) g_current = nullptr;
}

// The box is held by safe pointer and handed over once: the view that takes it back and
// this mover would otherwise both delete it.
CEntity* CAquariumMover::ReleaseFood() {
  CEntity* box = box_.Get();
  box_ = nullptr;
  return box;
}

void CAquariumMover::DeleteFood() {
  CEntity* box = ReleaseFood();
  delete box;
}

void CAquariumMover::Update(float dt) {
  animator_.Update(dt);
  const std::string current = animator_.GetCurrentAnimationName();
  if (PathStopped() && current == "move") animator_.SetAnimation("turn");
  if ((!turn_ || !turn_->IsRunning()) && animator_.GetCurrentAnimationName() == "turn") {
    dropTimer_ += dt * 1000.0f;
    // The timer restarts from 0, so one update pours at most one portion and the overshoot is
    // lost: at 0.03 s an update, a portion falls on every 17th, at about 510 ms.
    if (dropTimer_ > kDropMilliseconds) {
      const TRect& origin = aquarium_->GetAbsRect();
      // SetPath was given points with the aquarium's corner added, so the corner comes off before
      // converting back.
      const TPoint end = aquarium_->FromScreen(TPoint(end_.x - origin.left, end_.y - origin.top));
      const auto x = static_cast<float>(end.x + static_cast<int32_t>(RandomFloat(-30.0f, 0.0f)));
      aquarium_->LoadFood(x, static_cast<float>(aquarium_->FreeArea().top));
      dropTimer_ = 0.0f;
      ++drops_;
      if (drops_ > kLastDrop) {
        aquarium_->StopFeeding();
        DeleteFood();
        animator_.SetAnimation("hide");
      }
    }
  }
  CAnimator::CAnim* playing = animator_.GetCurrentAnimation();
  if (animator_.GetCurrentAnimationName() == "hide" && playing && !playing->IsPlaying()) finished_ = true;
}

void CAquariumMover::OnFinish() {
  // Does nothing if the box was already released or deleted, since ReleaseFood then returns null.
  DeleteFood();
  animator_.SetAnimation("hide");
}
