#pragma once
// A structure (STRUCTURE): a container whose children are the parts of something the
// player assembles in the construct view. Missing parts (value "placed" not "true") are
// handed to the view, and a place marker stays at each part's home whose Apply hook
// takes exactly that part. The structure turns and moves as a whole with its parts.

#include <map>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "game/world/container.h"

class CStructure : public CContainer {
 public:
  KV_CLASS_TAG(CStructure, CContainer)

  CStructure(TXmlNode& element, CView* view);
  ~CStructure() override;

  bool HitTest(const TPoint& point) const override;
  void Save(TXmlNode& node) override;
  void CenterOn(CDrawableEntity* other) override;
  // A structure is moved only by dragging.
  void MoveCentreTo(float, float) override {}
  // Moves the structure and every part by its recorded offset.
  void DragCentreTo(int32_t x, int32_t y) override;
  // Counts the part and records its offset.
  void AddChild(CBaseEntity* entity) override;

  // Hands the missing parts (nested structures' first) to the list and leaves a marker
  // at each part's home; the structure then opens.
  void PreparePlaces(std::vector<CEntity*>& parts);
  // Every part its markers were waiting for is placed, in every nested structure too.
  bool IsComplete() const;
  // Turns the structure and its angled parts about its centre.
  void SetAngle(int32_t degrees);
  void SetCenter(float x, float y);

  int32_t GetAngle() const { return angle_; }
  int32_t GetRequiredCount() const { return requiredCount_; }
  CEntity* GetFootprint() const { return footprint_; }

 private:
  void RecordOffset(CEntity* child);
  void MakeFootprint();

  std::map<std::string, TPoint> offsets_;
  int32_t angle_ = 0;
  int32_t requiredCount_ = 0;
  TVec2 pivot_;
  CEntity* footprint_ = nullptr;  // the child "gab", owned through the child list
  std::vector<std::string> awaited_;  // ids of the parts handed out
};
