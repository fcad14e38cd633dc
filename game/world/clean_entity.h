#pragma once
// A cleaning spot (CLEANER): a dirty surface that the tool in the hand cleans with
// strokes of the mouse. It measures its stage, total and polish progress, wears the
// tool down, raises "OnReady", "OnClear" and "OnShine" once each and plays the
// finishing sound once. The view walks spots for strokes, hint shines and checks.

#include <string>

#include "anim/models/layered_cleaner.h"
#include "game/world/dyn_entity.h"

class CCleanEntity : public CDynEntity<CLayeredCleaner> {
 public:
  KV_CLASS_TAG(CCleanEntity, CEntity)

  CCleanEntity(TXmlNode& element, CView* view);

  // One movement of the pointer with the button down, in view coordinates; true when it
  // raised "OnReady", "OnClear" or "OnShine", so the view tests no further spot.
  virtual bool CleanStroke(const TPoint& from, const TPoint& to);
  // Cleans the model at the point with the brush kind, unless the spot above is still
  // dirty there.
  virtual bool CleanAt(const TPoint& point, int kind);
  // Whether this spot's cell under the point is (nearly) clear.
  bool IsClearAt(const TPoint& point) const;

  bool OnClick(const TPoint& point) override;
  void Save(TXmlNode& node) override;
  void FitStars() override;

  // The view's clean hint: wanted while the spot is not clear and shining; shown with
  // "show" and faded from its current brightness with "hide".
  virtual void RefreshShine();
  virtual void ShowHint();
  virtual void HideHint();

  bool IsHintWanted() const { return hintWanted_; }
  float GetTotalProgress() const { return totalProgress_; }
  float GetMarkProgress() const { return markProgress_; }

 private:
  // The strokes's sampled points, from `from` toward `to` at half the radius apart,
  // then `to` itself; the points on the way only where they hit the spot.
  void CleanAlong(const TPoint& from, const TPoint& to, int kind);
  // The hand's tool goes home (the quest decides whether it is done with).
  void PutToolBack();
  void TellBeautyDone();
  // heal := heal - dmg * gain, when the tool has a "heal" and the spot a "dmg".
  void WearTool(CEntity& tool, float gain) const;

  int32_t radius_ = 0;
  TSafePointer<CEntity*> above_;
  float stageProgress_ = 0;
  float totalProgress_ = 0;
  float markProgress_ = 0;
  bool hintWanted_ = false;
};
