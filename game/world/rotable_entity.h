#pragma once
// A rotatable entity (ROTABLE): its picture turns in whole degrees about a pivot given
// in picture coordinates ("cent_x", "cent_y"; the middle by default). The moves place
// the pivot, not the middle, unless "repos" is "true"; hit tests follow the turn.

#include "engine/math/vec.h"
#include "game/world/entity.h"

class CRotableEntity : public CEntity {
 public:
  KV_CLASS_TAG(CRotableEntity, CEntity)

  CRotableEntity(TXmlNode& element, CView* view);
  CRotableEntity(const std::string& id, const TBatchImage& image, CView* view);
  ~CRotableEntity() override;

  bool HitTest(const TPoint& point) const override;
  void Save(TXmlNode& node) override;
  // A new picture or animator turns the entity back to 0.
  void SetModel(const TBatchImage* image, bool keepPlace) override;
  void SetAnimator(const std::string& file, const std::string& animation) override;
  void CenterOn(CDrawableEntity* other) override;
  void MoveCentreTo(float x, float y) override;
  void DragCentreTo(int32_t x, int32_t y) override;

  // Turns the picture by radians; the stored angle stays.
  virtual void SetRotation(float radians);
  // Exactly 360 is stored as 0; nothing else wraps.
  virtual void SetAngle(int32_t degrees);
  // Moves the pivot about (x, y) by the degrees; the angle is the caller's to set.
  virtual void RotateAround(float x, float y, int32_t degrees);

  void SetCenter(float x, float y);
  // A quarter turn, unless the entity is new this frame or "rotate" is "false".
  void Turn90();
  // Stretches the hit area about the pivot; 0, 0 means 1, 1.
  void SetHitScale(float x, float y) { hitScale_ = TVec2(x, y); }

  int32_t GetAngle() const { return angle_; }
  TVec2 GetPivot() const { return pivot_; }

 private:
  void InitRotation();
  void PlaceCentre(float x, float y);

  int32_t angle_ = 0;
  TVec2 pivot_;
  TVec2 hitScale_;
  TVec2 centreOffset_;
};

// The hit test of a picture turned by the angle (degrees) about the pivot (picture
// coordinates) with its top-left corner at topLeft; the hit area is stretched about the
// pivot by hitScale (0, 0: not at all).
bool HitTestTurned(const CDrawableEntity& entity, const TPoint& topLeft, const TVec2& pivot, int32_t angle,
                   const TVec2& hitScale, const TPoint& point);
