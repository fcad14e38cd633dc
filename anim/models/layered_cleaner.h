#pragma once
// The cleaning surface with its two decoration layers drawn over it: foam where the
// brush has touched and a smear over the dirt beneath, from the owner atlas's items
// id + "_bubble" and id + "_blur". Without them it behaves as the plain cleaner.

#include <string>

#include "anim/effects/cleaning_layers.h"
#include "anim/models/cleaner.h"

class CLayeredCleaner : public CCleaner {
 public:
  CLayeredCleaner(CAnimator* owner, const std::string& name) : CCleaner(owner, name) {}

  // Brings both layers' point in line with the surface's (force: full bubble).
  void UpdateLayers(int32_t row, int32_t column, bool force);
  const TCleaningLayers& Layers() const { return layers_; }

  void Draw() override;
  void Update(float dt) override;
  void SetCells() override;
  void FadeStep(int32_t row, int32_t column) override;
  void Mark(int32_t row, int32_t column) override;
  void SetCellColour(int32_t row, int32_t column, uint32_t colour) override;
  void OnCellAtLimit(int32_t row, int32_t column) override;

 private:
  TCleaningLayers layers_;
};
