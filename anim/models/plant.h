#pragma once
// A plant whose rows wave with a travelling sine (a 4 s period whatever the grid). The
// plant entities create it, load it from their tables and start it; no file keyword.

#include <map>
#include <string>

#include "anim/effects/plant_wave.h"
#include "anim/models/cell_sprite_model.h"

class CPlant : public CCellSpriteModel {
 public:
  CPlant(CAnimator* owner, const std::string& name);

  // The wave starts; its step follows the height of the span the grid is cut from.
  void Start();
  // The cell model's loading, then Start when "auto_load" is set.
  void Load(TXmlNode& node) override;
  void Update(float dt) override;
  void LoadFromTable(const std::map<std::string, std::string>& table) override;
  void LoadCells(TXmlNode& node) override;

  const TPlantWave& Wave() const { return wave_; }
  bool replay = false;  // read from the files; changes nothing

 protected:
  TPlantWave wave_;
};
