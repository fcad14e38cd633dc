/*
 * Keeps a picture turned about a pivot by holding three records in step: the entity's whole-pixel
 * top-left corner, the sprite's own position and angle, and the animator's "pos.h" and "angle.h"
 * handles. The moves end in PlaceCentre, which derives the corner from the pivot's place; turns in
 * degrees go through SetAngle to SetRotation. A new picture or animator runs InitRotation again,
 * since the default pivot comes from the picture's size. Hit tests turn the clicked point instead
 * of the picture, so a plain rectangle check can come before the texel read.
 */
#include "game/world/rotable_entity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/world/turned_picture.h"

namespace {

void SetSpritePivot(CSpriteAnimModel* sprite, const TVec2& pivot) {
  if (!sprite) return;
  sprite->center.SetValue(pivot);
  if (sprite->sprite) sprite->sprite->SetCentre(pivot.x, pivot.y);
}

}  // namespace

// InitRotation runs inside the constructor, so the virtual calls it leads to stop at this class;
// an override in a derived class is not reached.
CRotableEntity::CRotableEntity(TXmlNode& element, CView* view) : CEntity(element, view) {
  InitRotation();
  kind_ = "ROTABLE";
}

CRotableEntity::CRotableEntity(const std::string& id, const TBatchImage& image, CView* view)
    : CEntity(id, image, view) {
  InitRotation();
  kind_ = "ROTABLE";
}

CRotableEntity::~CRotableEntity() { ClearSafePointers(); }

void CRotableEntity::InitRotation() {
  angle_ = 0;
  CDrawableEntity::SetValue("angle", "0");
  const int32_t centY = StringToInt(GetValue("cent_y"));
  const int32_t centX = StringToInt(GetValue("cent_x"));
  TVec2 pivot(static_cast<float>(model_ ? model_->width / 2 : 0), static_cast<float>(model_ ? model_->height / 2 : 0));
  // "cent_x" alone decides: when it is empty, "cent_y" is ignored and the middle stays, halved in
  // whole pixels (a width of 101 gives 50).
  if (!GetValue("cent_x").empty()) pivot = TVec2(static_cast<float>(centX), static_cast<float>(centY));
  SetCenter(pivot.x, pivot.y);
  // Must follow SetCenter, which has just written the sprite's centre that the light copies.
  if (CSpriteAnimModel* light = FindSpriteModel(animator_.get(), "light")) {
    if (CSpriteAnimModel* sprite = EntitySprite()) SetSpritePivot(light, sprite->center.GetValue());
  }
}

void CRotableEntity::SetCenter(float x, float y) {
  SetSpritePivot(EntitySprite(), TVec2(x, y));
  pivot_ = TVec2(x, y);
  // With "repos" the given position is where an unshifted picture's middle would be measured from.
  // A 100x60 picture at (200, 100) with pivot (10, 30) gets its pivot placed at (250, 130), so its
  // corner moves to (240, 100); without "repos" the corner stays.
  if (FlagFromText(GetValue("repos"), false) && model_) {
    centreOffset_ = TVec2(static_cast<float>(model_->width / 2), static_cast<float>(model_->height / 2));
  } else {
    centreOffset_ = pivot_;
  }
  const TPoint at = GetPosition();
  MoveCentreTo(static_cast<float>(at.x) + centreOffset_.x, static_cast<float>(at.y) + centreOffset_.y);
  Update(0.0f);
}

// ---- moves --------------------------------------------------------------------------------

void CRotableEntity::PlaceCentre(float x, float y) {
  // The corner is cut to whole pixels, while the sprite and the handle keep the fraction of the
  // pivot's place.
  SetPosition(TPoint(TruncToInt(x - pivot_.x), TruncToInt(y - pivot_.y)));
  if (CSpriteAnimModel* sprite = EntitySprite()) sprite->pos.SetValue(TVec2(x, y));
  if (CVectorHandle* posH = animator_ ? AsVectorHandle(animator_->GetHandle("pos.h")) : nullptr)
    posH->SetValue(TVec2(x, y));
  Update(0.0f);
}

void CRotableEntity::MoveCentreTo(float x, float y) { PlaceCentre(x, y); }

void CRotableEntity::DragCentreTo(int32_t x, int32_t y) { PlaceCentre(static_cast<float>(x), static_cast<float>(y)); }

void CRotableEntity::CenterOn(CDrawableEntity* other) {
  CEntity::CenterOn(other);
  if (model_)
    MoveCentreTo(static_cast<float>(model_->x) + centreOffset_.x, static_cast<float>(model_->y) + centreOffset_.y);
}

void CRotableEntity::SetModel(const TBatchImage* image, bool keepPlace) {
  // The base call goes first: InitRotation reads the new picture's size.
  CEntity::SetModel(image, keepPlace);
  InitRotation();
}

void CRotableEntity::SetAnimator(const std::string& file, const std::string& animation) {
  CEntity::SetAnimator(file, animation);
  InitRotation();
}

// ---- turning ------------------------------------------------------------------------------

void CRotableEntity::SetAngle(int32_t degrees) {
  // Stored before SetRotation, which writes the "angle" value from angle_ and not from its
  // radians.
  angle_ = degrees == 360 ? 0 : degrees;
  SetRotation(static_cast<float>(angle_) * kRadiansPerDegree);
}

void CRotableEntity::SetRotation(float radians) {
  CSpriteAnimModel* sprite = EntitySprite();
  if (sprite) sprite->angle.SetValue(-radians);
  CDrawableEntity::SetValue("angle", std::to_string(std::abs(angle_)));
  if (CFloatHandle* angleH = animator_ ? AsFloatHandle(animator_->GetHandle("angle.h")) : nullptr)
    angleH->SetValue(sprite ? sprite->angle.GetValue() : -radians);
  if (sprite) sprite->Update(0.0f);
}

void CRotableEntity::RotateAround(float x, float y, int32_t degrees) {
  const TPoint at = GetPosition();
  const TVec2 centre = TurnedAbout(TVec2(static_cast<float>(at.x) + pivot_.x, static_cast<float>(at.y) + pivot_.y),
                                   TVec2(x, y), degrees);
  DragCentreTo(TruncToInt(centre.x), TruncToInt(centre.y));
}

void CRotableEntity::Turn90() {
  if (fresh_ || !FlagFromText(GetValue("rotate"), true)) return;
  // From 270 the sum is 360, which SetAngle stores as 0, so quarter turns from 0 cycle through
  // four angles.
  SetAngle(angle_ + 90);
}

// ---- hit test and saving --------------------------------------------------------------

bool HitTestTurned(const CDrawableEntity& entity, const TPoint& topLeft, const TVec2& pivot, int32_t angle,
                   const TVec2& hitScale, const TPoint& point) {
  const TBatchImage* model = entity.GetModel();
  if (!model) return false;
  // The offset from the pivot, with y pointing up. For a corner at (200, 100) and pivot (50, 30),
  // the point (210, 110) gives (-40, 20).
  const float vx = static_cast<float>(point.x - topLeft.x) - pivot.x;
  const float vy = pivot.y - static_cast<float>(point.y - topLeft.y);
  const TVec2 turned = TurnedAbout(TVec2(vx, vy), TVec2(0.0f, 0.0f), angle);
  const float tx = turned.x, ty = turned.y;
  const bool unscaled = hitScale.x == 0.0f && hitScale.y == 0.0f;
  const float sx = unscaled ? 1.0f : hitScale.x;
  const float sy = unscaled ? 1.0f : hitScale.y;
  const float w = static_cast<float>(model->width), h = static_cast<float>(model->height);
  // At scale 1 and angle 0, a 100x60 picture with that pivot accepts x from -50 to 50 and y from
  // -30 to 30; scale 2 doubles both ranges.
  if (tx < -pivot.x * sx || tx > sx * (w - pivot.x) || ty < -(h - pivot.y) * sy || ty > pivot.y * sy) return false;
  if (entity.IsWholeRectClickable()) return true;
  const TTexture* texture = model->texture.Get();
  if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
  // The far edges count as hits, but the texel read stays on the picture: a scaled
  // hit area or the edge itself must not read the neighbour on the atlas page.
  const TRect& source = model->source;
  // tx is not divided by the scale, so a hit beyond the picture is judged by its edge texel. The
  // max keeps the upper bound from falling below the lower one, which std::clamp forbids.
  const int32_t column = std::clamp(source.left + TruncToInt(pivot.x + tx), source.left,
                                    std::max(source.left, source.right - 1));
  const int32_t row = std::clamp(source.top + TruncToInt(pivot.y - ty), source.top,
                                 std::max(source.top, source.bottom - 1));
  // Asked at the texel's centre as a fraction of the page: a pixel column or row of 1
  // would itself be read as a fraction, at the page's far edge.
  return texture->IsOpaqueAt((static_cast<float>(column) + 0.5f) / static_cast<float>(texture->GetWidth()),
                             (static_cast<float>(row) + 0.5f) / static_cast<float>(texture->GetHeight()));
}

bool CRotableEntity::HitTest(const TPoint& point) const {
  return HitTestTurned(*this, GetPosition(), pivot_, angle_, hitScale_, point);
}

void CRotableEntity::Save(TXmlNode& node) {
  CDrawableEntity::SetValue("rotable", "true");
  // A pivot at the middle is not written, as InitRotation finds it again from the picture's size.
  if (model_ && (TruncToInt(pivot_.x) != model_->width / 2 || TruncToInt(pivot_.y) != model_->height / 2)) {
    // A saturating cast: a pivot out of int range (or NaN) would make a plain cast undefined.
    CDrawableEntity::SetValue("cent_x", std::to_string(TruncToInt(pivot_.x)));
    CDrawableEntity::SetValue("cent_y", std::to_string(TruncToInt(pivot_.y)));
  }
  CEntity::Save(node);
}
