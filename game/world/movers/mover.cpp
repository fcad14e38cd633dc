/*
 * Carries a copy of an entity's picture along splines loaded from a file. The constructor puts the
 * copy into the file's "entity" sprite and looks up the path, scaling and rotation functions; the
 * setters then overwrite the end keys of those splines. Derived kinds set scale first, then path,
 * since SetPath uses the scales, and call Start when the flight should begin. A function the file
 * lacks leaves its pointer null, and the setters skip it.
 */
#include "game/world/movers/mover.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/math/float_math.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"

CMover::CMover(CEntity* entity, const std::string& file)
    : image_(entity && entity->GetModel() ? *entity->GetModel() : TBatchImage(nullptr, "", 0, 0, 0, 0)) {
  CQuestHost* quest = entity ? entity->GetQuest() : nullptr;
  animator_.SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator_.Load(file, false);
  start_ = end_ = TPoint(image_.x, image_.y);
  CSpriteAnimModel* sprite = FindSpriteModel(&animator_, "entity");
  if (sprite) {
    if (image_.textured) image_.ApplyTo(*sprite);
    // After ApplyTo, so that the flight starts unturned whatever the picture set.
    sprite->angle.SetValue(0.0f);
  }
  if (CAnimator::CAnim* move = animator_.GetAnimation("move")) {
    path_ = CastByTag<CAnimFunction2D>(move->GetFunction("moving"));
    scaling_ = CastByTag<CAnimFunction1D>(move->GetFunction("scaling"));
    rotation_ = CastByTag<CAnimFunction1D>(move->GetFunction("rotation"));
  }
  if (sprite) sprite->Update(0.0f);
  // Both ends at the picture's own place, so a kind that sets no path stays where it was.
  SetPath(start_, start_);
  SetScaleEnd(1.0);
  finished_ = false;
}

void CMover::Start() {
  if (CFloatHandle* trans = AsFloatHandle(animator_.GetHandle("entity.trans"))) trans->SetValue(1.0f);
  animator_.SetAnimation("move");
  started_ = true;
  // Virtual: the derived kind's Update runs at once with started_ already true, so a flight
  // without a path can arrive within this call.
  Update(0.0f);
}

void CMover::SetPath(const TPoint& from, const TPoint& to) {
  start_ = from;
  end_ = to;
  const double w = image_.width, h = image_.height;
  // The points given are top-left corners, the keys are centres at the scale of each end. With
  // width 40, a start x of 100 at scale 1 gives 120, and an end x of 300 at scale 0.5 gives 310.
  const TVec2 centreFrom(static_cast<float>(TruncToInt(from.x + w * startScale_ * 0.5)),
                         static_cast<float>(TruncToInt(from.y + h * startScale_ * 0.5)));
  const TVec2 centreTo(static_cast<float>(TruncToInt(to.x + w * endScale_ * 0.5)),
                       static_cast<float>(TruncToInt(to.y + h * endScale_ * 0.5)));
  if (path_) {
    EditSplineKeys(path_->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      if (keys.size() >= 3) {
        // Two equal keys at the start make the wait; with two keys in all, the flight begins at
        // once.
        keys[0].val = keys[1].val = centreFrom;
        keys[2].val = centreTo;
      } else if (keys.size() == 2) {
        keys[0].val = centreFrom;
        keys[1].val = centreTo;
      }
    });
  }
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(from.x + image_.width / 2), static_cast<float>(from.y + image_.height / 2)));
}

void CMover::SetScaling(double from, double to) {
  startScale_ = from;
  endScale_ = to;
  if (!scaling_) return;
  EditSplineKeys(scaling_->spline, [&](std::vector<TSplineKey<float>>& keys) {
    keys[0].val = static_cast<float>(from);
    if (keys.size() > 1) keys[1].val = static_cast<float>(to);
  });
}

void CMover::SetScaleEnd(double to) {
  endScale_ = to;
  if (!scaling_) return;
  // The last key, however many there are, so the start scale and any keys between keep the file's
  // values.
  EditSplineKeys(scaling_->spline, [&](std::vector<TSplineKey<float>>& keys) { keys.back().val = static_cast<float>(to); });
}

void CMover::SetRotation(double fromDegrees, double toDegrees) {
  startAngle_ = fromDegrees;
  endAngle_ = toDegrees;
  if (!rotation_) return;
  // 3.14, as the star's turn has always been a little short of a full one.
  EditSplineKeys(rotation_->spline, [&](std::vector<TSplineKey<float>>& keys) {
    // Degrees become radians: -135 gives -2.355.
    keys[0].val = static_cast<float>(fromDegrees * 3.14 / 180.0);
    if (keys.size() > 1) keys[1].val = static_cast<float>(toDegrees * 3.14 / 180.0);
  });
}

// A file without a "moving" function counts as arrived, so that kinds waiting for the path's end
// don't wait forever.
bool CMover::PathStopped() const { return !path_ || !path_->IsRunning(); }
