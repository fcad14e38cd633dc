#pragma once
// A shine ray: a bright diagonal band that sweeps across its grid's columns and starts
// again from the left. Shown only once started (CPlant::Start); no file keyword.

#include <map>
#include <string>

#include "anim/models/plant.h"

class CShineRay : public CPlant {
 public:
  CShineRay(CAnimator* owner, const std::string& name) : CPlant(owner, name) {}

  void Update(float dt) override;
  void LoadFromTable(const std::map<std::string, std::string>& table) override;
  void LoadCells(TXmlNode& node) override;

  const TShineSweep& Sweep() const { return sweep_; }

 private:
  TShineSweep sweep_;
};
